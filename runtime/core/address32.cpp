// address32: the checked address conversion and the allocator of blocks below 2 GB.
// On the 32-bit build every user address fits; the checks then never fire.
#include "core/address32.h"

#include <windows.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

void p_error(int number, const char* detail);  // the run-time error module

namespace {

// Blocks taken from virtual memory by the fallback, with their sizes. Neither the table nor
// its lock is ever destroyed: static destructors may still free low blocks at exit.
SRWLOCK region_lock = SRWLOCK_INIT;
std::map<void*, size_t>& regions() {
  static auto* blocks = new std::map<void*, size_t>;
  return *blocks;
}

struct RegionGuard {
  RegionGuard() { AcquireSRWLockExclusive(&region_lock); }
  ~RegionGuard() { ReleaseSRWLockExclusive(&region_lock); }
};

void default_fault(const void* address) {
  char detail[64];
  std::snprintf(detail, sizeof detail, "address 0x%llx above 2 GB",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
  p_error(240, detail);
}

p_addr32_fault_fn fault_handler = default_fault;

bool is_region(void* block, size_t* size) {
  RegionGuard guard;
  auto it = regions().find(block);
  if (it == regions().end()) return false;
  if (size) *size = it->second;
  return true;
}

}  // namespace

int32_t p_addr32(const void* p) {
  if (!p_addr_fits32(p)) {
    fault_handler(p);
    return 0;
  }
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p));
}

void p_set_addr32_fault_handler(p_addr32_fault_fn handler) {
  fault_handler = handler ? handler : default_fault;
}

void* p_low_alloc_region(size_t size) {
  if (size == 0) size = 1;
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const uintptr_t granularity = info.dwAllocationGranularity;
  const size_t span = (size + granularity - 1) / granularity * granularity;
  uintptr_t address = 0x10000;
  MEMORY_BASIC_INFORMATION mbi;
  while (address < P_ADDR32_LIMIT &&
         VirtualQuery(reinterpret_cast<void*>(address), &mbi, sizeof mbi) == sizeof mbi) {
    const uintptr_t region_end = reinterpret_cast<uintptr_t>(mbi.BaseAddress) + mbi.RegionSize;
    if (mbi.State == MEM_FREE) {
      uintptr_t start = (reinterpret_cast<uintptr_t>(mbi.BaseAddress) + granularity - 1) /
                        granularity * granularity;
      if (start + span <= region_end && start + span - 1 <= P_ADDR32_LIMIT) {
        void* block = VirtualAlloc(reinterpret_cast<void*>(start), span, MEM_RESERVE | MEM_COMMIT,
                                   PAGE_READWRITE);
        if (block) {
          RegionGuard guard;
          regions()[block] = size;
          return block;
        }
      }
    }
    if (region_end <= address) break;
    address = region_end;
  }
  return nullptr;
}

void* p_low_alloc(size_t size) {
  void* block = std::malloc(size ? size : 1);
  // Compared as a number: GCC 12 at -O0 takes a pointer argument for a read of the block.
  if (!block || reinterpret_cast<uintptr_t>(block) <= P_ADDR32_LIMIT) return block;
  std::free(block);
  return p_low_alloc_region(size);
}

void* p_low_alloc_or_abort(size_t size) {
  void* block = p_low_alloc(size);
  if (!block) std::abort();
  return block;
}

void* p_low_calloc(size_t size) {
  void* block = p_low_alloc(size);
  if (block) std::memset(block, 0, size ? size : 1);
  return block;
}

// Always a fresh low block and a copy: a heap realloc could move the block above 2 GB, and
// then the caller's block would be gone. On failure the caller's block stays valid.
void* p_low_realloc(void* block, size_t size) {
  if (!block) return p_low_alloc(size);
  size_t old_size = 0;
  if (!is_region(block, &old_size)) old_size = _msize(block);
  void* low = p_low_alloc(size);
  if (!low) return nullptr;
  std::memcpy(low, block, old_size < size ? old_size : size);
  p_low_free(block);
  return low;
}

void p_low_free(void* block) {
  if (!block) return;
  {
    RegionGuard guard;
    auto it = regions().find(block);
    if (it != regions().end()) {
      regions().erase(it);
      VirtualFree(block, 0, MEM_RELEASE);
      return;
    }
  }
  std::free(block);
}
