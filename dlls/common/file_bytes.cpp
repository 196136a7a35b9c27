// file_bytes: CreateFileA (others may go on reading and writing the file) and one ReadFile
// of the whole size, refused above the caller's limit.
#include "file_bytes.h"

#include <windows.h>

namespace zelmora_dlls {

bool read_file_bytes(const char* path, size_t limit, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (path == nullptr || path[0] == '\0') return false;
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart >= 0 && static_cast<unsigned long long>(size.QuadPart) <= limit;
  if (ok && size.QuadPart > 0) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    ok = ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size();
  }
  CloseHandle(h);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace zelmora_dlls
