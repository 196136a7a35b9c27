// file_bytes: reading a whole (small) file named by an ANSI path, for scripts, sounds and
// pictures.
#pragma once
#include <cstddef>
#include <vector>

namespace zelmora_dlls {

// The file's bytes; false (and no bytes) when the path is null or empty, the file cannot be
// opened or read, or it is longer than limit bytes.
bool read_file_bytes(const char* path, size_t limit, std::vector<unsigned char>& bytes);

}  // namespace zelmora_dlls
