// env_log: an optional trace file named by an environment variable; each line is appended in
// one write, so several DLLs (or processes) writing to the same file interleave whole lines.
#pragma once

namespace zelmora_dlls {

class env_log {
 public:
  // Opens (appending, creating) the file named by the variable; no variable, no log.
  void open_from(const char* variable);
  // Closes the file; lines after it are dropped.
  void close();
  bool active() const { return file_ != nullptr; }
  // Appends "<tick count>\t<text>\n" (GetTickCount, milliseconds); printf-style text.
  void line(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  void* file_ = nullptr;  // HANDLE of the open file, null when off
};

}  // namespace zelmora_dlls
