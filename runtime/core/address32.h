// address32: addresses that the runtime keeps in 32-bit cells (storage areas, values whose
// integer form is an address, DLL results). The one place that decides whether a block fits.
#pragma once
#include <cstddef>
#include <cstdint>

// Largest address a 32-bit cell may hold: the cells are signed, so everything must lie below 2 GB.
constexpr uintptr_t P_ADDR32_LIMIT = 0x7FFFFFFFu;

// True when p (null included) can be kept in a 32-bit cell.
inline bool p_addr_fits32(const void* p) { return reinterpret_cast<uintptr_t>(p) <= P_ADDR32_LIMIT; }

// Checked conversion of an address into a 32-bit cell. An address at or above 2 GB is never
// truncated: it raises run-time error 240 with the address as detail and gives 0.
int32_t p_addr32(const void* p);

// The address kept in a 32-bit cell (a cell is never sign-extended: it always names low memory).
inline void* p_addr_from32(int32_t cell) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(cell)));
}

// Blocks whose addresses may go into 32-bit cells. Every block these give lies below 2 GB
// (on the 64-bit build the heap's block is replaced by one from low virtual memory when it
// lies higher). They give null when no such memory is left. p_low_free(null) does nothing.
void* p_low_alloc(size_t size);
void* p_low_calloc(size_t size);  // zero-filled
void* p_low_realloc(void* block, size_t size);
void p_low_free(void* block);
// For blocks the runtime cannot do without (string bytes, array elements, object members):
// running out of low memory there has no numbered error and no way back to the caller, so the
// process ends (std::abort), as on any failed allocation. A size of 0 takes 1 byte.
void* p_low_alloc_or_abort(size_t size);
// Bytes a block from p_low_alloc can hold, when the allocator knows it: blocks of up to 256
// bytes come from a pool of fixed sizes (16, 32, ... 256), and a user of such a block may grow
// into the rest of it. 0 for every other block (its user must remember its size).
size_t p_low_block_room(const void* block);

// The fallback of p_low_alloc, exposed for tests: a block reserved and committed directly in
// free virtual memory below 2 GB. Freed through p_low_free like any other low block.
void* p_low_alloc_region(size_t size);

// What p_addr32 does with an address that does not fit: raise the run-time error. Tests and
// the runtime start may replace it; null restores the default.
using p_addr32_fault_fn = void (*)(const void* address);
void p_set_addr32_fault_handler(p_addr32_fault_fn handler);
