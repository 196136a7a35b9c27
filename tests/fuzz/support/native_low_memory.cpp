// native_low_memory: the runtime's low allocator for the native fuzz builds. On Linux there are
// no 32-bit cells to fill, so heap blocks stand in (and AddressSanitizer watches them). Small
// blocks are rounded up to the pool's sizes, as in the game, so the code that grows into a
// block's room runs here too, with the sanitizer watching the room's end.
#include <malloc.h>

#include <cstdlib>

#include "core/address32.h"

namespace {
constexpr size_t kSmallLimit = 256;
size_t rounded(size_t size) {
  if (size == 0) size = 1;
  if (size > kSmallLimit) return size;
  size_t room = 16;
  while (room < size) room *= 2;
  return room;
}
}  // namespace

void* p_low_alloc(size_t size) { return std::malloc(rounded(size)); }
void* p_low_alloc_or_abort(size_t size) {
  void* block = p_low_alloc(size);
  if (!block) std::abort();
  return block;
}
void* p_low_calloc(size_t size) { return std::calloc(rounded(size), 1); }
void* p_low_realloc(void* block, size_t size) { return std::realloc(block, rounded(size)); }
void p_low_free(void* block) { std::free(block); }
size_t p_low_block_room(const void* block) {
  if (!block) return 0;
  const size_t room = malloc_usable_size(const_cast<void*>(block));
  return room <= kSmallLimit ? room : 0;
}
