// native_low_memory: the runtime's low allocator for the native fuzz builds. On Linux there are
// no 32-bit cells to fill, so plain heap blocks stand in (and AddressSanitizer watches them).
#include <cstdlib>

#include "core/address32.h"

void* p_low_alloc(size_t size) { return std::malloc(size ? size : 1); }
void* p_low_calloc(size_t size) { return std::calloc(size ? size : 1, 1); }
void* p_low_realloc(void* block, size_t size) { return std::realloc(block, size ? size : 1); }
void p_low_free(void* block) { std::free(block); }
