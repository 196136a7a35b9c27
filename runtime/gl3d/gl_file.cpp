// gl_file: the whole-file read shared by the layer's loaders.
#include "gl3d/gl_file.h"

#include <windows.h>

// Returns false only when the file cannot be opened. An unreadable size, or one over 2 GB, gives
// an empty vector with true. A read that stops early keeps the bytes received so far.
bool p_gl_read_file(const char* name, std::vector<uint8_t>* bytes) {
  bytes->clear();
  HANDLE f = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(f, &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF) size.QuadPart = 0;
  bytes->resize(static_cast<size_t>(size.QuadPart));
  size_t got = 0;
  while (got < bytes->size()) {
    DWORD n = 0;
    if (!ReadFile(f, bytes->data() + got, static_cast<DWORD>(bytes->size() - got), &n, nullptr) || n == 0)
      break;
    got += n;
  }
  bytes->resize(got);
  CloseHandle(f);
  return true;
}
