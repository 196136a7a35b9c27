// address32: the checked address conversion and the allocator of blocks below 2 GB: small
// blocks from a pool of their own, larger ones from the heap, and a fallback in free virtual
// memory. On the 32-bit build every user address fits; the checks then never fire.
#include "core/address32.h"

#include <windows.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

void p_error(int number, const char* detail);  // the run-time error module

namespace {

// Blocks taken from virtual memory by the fallback, with their sizes. Neither the table nor
// its lock is ever destroyed: static destructors may still free low blocks at exit. The count
// lets a free skip the table while there are none (nearly always).
SRWLOCK region_lock = SRWLOCK_INIT;
std::atomic<int> region_count{0};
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
  if (region_count.load() == 0) return false;
  RegionGuard guard;
  auto it = regions().find(block);
  if (it == regions().end()) return false;
  if (size) *size = it->second;
  return true;
}

// span bytes (rounded up to the allocation granularity) of free virtual memory below 2 GB,
// reserved (and committed, when asked) at the lowest place that has room; null when none has.
void* reserve_low(size_t span, DWORD allocation) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const uintptr_t granularity = info.dwAllocationGranularity;
  span = (span + granularity - 1) / granularity * granularity;
  uintptr_t address = 0x10000;
  MEMORY_BASIC_INFORMATION mbi;
  while (address < P_ADDR32_LIMIT &&
         VirtualQuery(reinterpret_cast<void*>(address), &mbi, sizeof mbi) == sizeof mbi) {
    const uintptr_t region_end = reinterpret_cast<uintptr_t>(mbi.BaseAddress) + mbi.RegionSize;
    if (mbi.State == MEM_FREE) {
      uintptr_t start = (reinterpret_cast<uintptr_t>(mbi.BaseAddress) + granularity - 1) /
                        granularity * granularity;
      if (start + span <= region_end && start + span - 1 <= P_ADDR32_LIMIT) {
        void* block = VirtualAlloc(reinterpret_cast<void*>(start), span, allocation, PAGE_READWRITE);
        if (block) return block;
      }
    }
    if (region_end <= address) break;
    address = region_end;
  }
  return nullptr;
}

// --- small blocks ---------------------------------------------------------------------------
// Texts and values take and give back small blocks all the time, and the heap (with its lock)
// costs several times the work they do with them. Blocks of up to 256 bytes come from one
// reserved low region instead: five sizes, each carved from chunks of 64 KB committed as
// needed and kept on a free list of its own. The region's bounds tell a small block from a heap
// block when it is freed. When the region is full (or could not be reserved) the heap serves.
constexpr size_t kSmallLimit = 256;
constexpr int kSizes = 5;  // 16, 32, 64, 128, 256 bytes
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kPoolBytes = 64u << 20;

struct small_pool {
  std::atomic_flag busy = ATOMIC_FLAG_INIT;
  std::atomic<char*> base{nullptr};  // the reserved region; null until the first small block
  bool tried = false;                // the reservation was tried (it is tried once)
  size_t used = 0;                   // bytes of the region handed out to chunks
  void* free_list[kSizes] = {};
  char* next[kSizes] = {};           // the rest of the size's current chunk
  char* end[kSizes] = {};
  uint8_t chunk_size[kPoolBytes / kChunk] = {};  // the size of each chunk's blocks
};
small_pool pool;  // constant-initialised: usable before any static constructor has run

struct PoolGuard {
  PoolGuard() {
    while (pool.busy.test_and_set(std::memory_order_acquire)) SwitchToThread();
  }
  ~PoolGuard() { pool.busy.clear(std::memory_order_release); }
};

int size_index(size_t size) {
  int k = 0;
  while ((size_t(16) << k) < size) ++k;
  return k;
}

void* small_alloc(size_t size) {
  const int k = size_index(size);
  PoolGuard guard;
  if (void* block = pool.free_list[k]) {
    pool.free_list[k] = *static_cast<void**>(block);
    return block;
  }
  if (pool.next[k] == pool.end[k]) {
    if (!pool.tried) {
      pool.tried = true;
      pool.base.store(static_cast<char*>(reserve_low(kPoolBytes, MEM_RESERVE)), std::memory_order_release);
    }
    char* base = pool.base.load(std::memory_order_relaxed);
    if (!base || pool.used == kPoolBytes) return nullptr;
    char* chunk = base + pool.used;
    if (!VirtualAlloc(chunk, kChunk, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
    pool.chunk_size[pool.used / kChunk] = static_cast<uint8_t>(k);
    pool.used += kChunk;
    pool.next[k] = chunk;
    pool.end[k] = chunk + kChunk;
  }
  void* block = pool.next[k];
  pool.next[k] += size_t(16) << k;
  return block;
}

// The size of the pool's block, or 0 when block is no small block.
size_t small_size(const void* block) {
  const char* base = pool.base.load(std::memory_order_acquire);
  const char* p = static_cast<const char*>(block);
  if (!base || p < base || p >= base + kPoolBytes) return 0;
  return size_t(16) << pool.chunk_size[static_cast<size_t>(p - base) / kChunk];
}

void small_free(void* block, size_t size) {
  const int k = size_index(size);
  PoolGuard guard;
  *static_cast<void**>(block) = pool.free_list[k];
  pool.free_list[k] = block;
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
  void* block = reserve_low(size, MEM_RESERVE | MEM_COMMIT);
  if (block) {
    RegionGuard guard;
    regions()[block] = size;
    region_count.fetch_add(1);
  }
  return block;
}

void* p_low_alloc(size_t size) {
  if (size <= kSmallLimit) {
    if (void* block = small_alloc(size ? size : 1)) return block;
  }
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
  size_t old_size = small_size(block);
  if (old_size == 0 && !is_region(block, &old_size)) old_size = _msize(block);
  void* low = p_low_alloc(size);
  if (!low) return nullptr;
  std::memcpy(low, block, old_size < size ? old_size : size);
  p_low_free(block);
  return low;
}

size_t p_low_block_room(const void* block) { return block ? small_size(block) : 0; }

void p_low_free(void* block) {
  if (!block) return;
  if (const size_t size = small_size(block)) {
    small_free(block, size);
    return;
  }
  if (region_count.load() != 0) {
    RegionGuard guard;
    auto it = regions().find(block);
    if (it != regions().end()) {
      regions().erase(it);
      region_count.fetch_sub(1);
      VirtualFree(block, 0, MEM_RELEASE);
      return;
    }
  }
  std::free(block);
}
