// low_memory: blocks whose addresses a caller may keep in a signed 32-bit cell (below 2 GB in
// the 64-bit build), reserved directly in free virtual memory.
#pragma once
#include <cstddef>

namespace zelmora_dlls {

// A zero-filled block of at least size bytes lying wholly below 2 GB; null when no such free
// range is left (or size is 0). Blocks are whole pages: use them for few, long-lived things.
void* low_alloc(size_t size);

// Gives a block of low_alloc back; null does nothing.
void low_free(void* block);

}  // namespace zelmora_dlls
