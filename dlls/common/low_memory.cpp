// low_memory: a first-fit search of the address space below 2 GB with VirtualQuery, then a
// VirtualAlloc at the found address (retried further up when another thread took it first).
#include "low_memory.h"

#include <windows.h>

#include <cstdint>

namespace zelmora_dlls {

namespace {
constexpr uintptr_t kLimit = 0x80000000u;       // first address that no longer fits
constexpr uintptr_t kSearchStart = 0x00100000u;  // leave the first megabyte alone
constexpr uintptr_t kGranularity = 0x10000u;     // allocation granularity of Windows

uintptr_t align_up(uintptr_t value, uintptr_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}
}  // namespace

void* low_alloc(size_t size) {
  if (size == 0 || size > kLimit) return nullptr;
  const uintptr_t bytes = align_up(size, 0x1000u);
  uintptr_t address = kSearchStart;
  while (address < kLimit && kLimit - address >= bytes) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info) == 0) break;
    const uintptr_t region_start = reinterpret_cast<uintptr_t>(info.BaseAddress);
    const uintptr_t region_end = region_start + info.RegionSize;
    if (info.State == MEM_FREE) {
      const uintptr_t start = align_up(address, kGranularity);
      if (start < region_end && region_end - start >= bytes && start + bytes <= kLimit) {
        void* block = VirtualAlloc(reinterpret_cast<void*>(start), bytes,
                                   MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (block != nullptr) return block;  // committed pages are zero-filled
        address = start + kGranularity;      // taken meanwhile: look further up
        continue;
      }
    }
    if (region_end <= address) break;
    address = region_end;
  }
  return nullptr;
}

void low_free(void* block) {
  if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace zelmora_dlls
