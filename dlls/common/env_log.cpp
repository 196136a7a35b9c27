// env_log: the trace file behind ZELMORA_MOUSER_LOG and ZELMORA_PROSPEED_LOG, opened for
// appending and shared, written one whole line per WriteFile.
#include "env_log.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace zelmora_dlls {

// Closing first lets a second call switch files, or turn the log off when the variable is gone.
void env_log::open_from(const char* variable) {
  close();
  char path[MAX_PATH];
  const DWORD n = GetEnvironmentVariableA(variable, path, sizeof path);
  // Zero means there is no variable; a count at least the buffer size is the size the path would
  // need, so a path that long opens no log.
  if (n == 0 || n >= sizeof path) return;
  HANDLE h = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) file_ = h;
}

void env_log::close() {
  if (file_ != nullptr) CloseHandle(static_cast<HANDLE>(file_));
  file_ = nullptr;
}

void env_log::line(const char* format, ...) {
  if (file_ == nullptr) return;
  char text[1024];
  int used = std::snprintf(text, sizeof text, "%lu\t", static_cast<unsigned long>(GetTickCount()));
  va_list args;
  va_start(args, format);
  const int more = std::vsnprintf(text + used, sizeof text - used - 1, format, args);
  va_end(args);
  used += more < 0 ? 0 : more;
  // vsnprintf returns the length it wanted, not what it wrote, so used can run past the buffer;
  // clamping to 1022 puts the newline over the terminator and writes 1023 bytes.
  if (used > static_cast<int>(sizeof text) - 2) used = sizeof text - 2;  // cut a long line
  text[used++] = '\n';
  DWORD written = 0;
  WriteFile(static_cast<HANDLE>(file_), text, static_cast<DWORD>(used), &written, nullptr);
}

}  // namespace zelmora_dlls
