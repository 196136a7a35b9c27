// builtins: drive directories, colours, MCI, the shell, the screen size and two number helpers,
// each a thin layer over the system call it names.
#include "core/builtins.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cctype>
#include <cstring>

#include "core/checkpoint.h"
#include "core/sysvars.h"

namespace {

// GetCurrentDirectoryA returns the size it needs when the buffer is too small, so a result at or
// above this size gives an empty text.
constexpr DWORD kDirBuffer = 292;
int32_t mci_status = 0;
bool mci_used = false;  // a command went through p_mci_send since the last close

uint32_t system_mci_sender(const char* command, char* reply, uint32_t reply_size) {
  return static_cast<uint32_t>(mciSendStringA(command, reply, reply_size, nullptr));
}

intptr_t system_shell_opener(const char* verb, const char* file, int32_t show) {
  return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, verb, file, nullptr, nullptr, show));
}

// The calls in use, replaced through p_set_mci_sender and p_set_shell_opener.
p_mci_sender_fn mci_sender = system_mci_sender;
p_shell_opener_fn shell_opener = system_shell_opener;

}  // namespace

p_string p_drive_dir(const p_string& drive) {
  char dir[kDirBuffer] = {0};
  // "c" gives 'C' - 64 = 3 and "@" gives 0, the current drive.
  const int d = std::toupper(drive.at(0)) - 64;  // the NUL of "" gives -64: no drive
  if (d != 0) {
    char previous[kDirBuffer] = {0};
    GetCurrentDirectoryA(kDirBuffer, previous);
    // "C:" with no backslash selects that drive's own current directory. For the NUL of "" the
    // text is empty.
    const char change[3] = {static_cast<char>(d + 64), d + 64 ? ':' : '\0', 0};
    SetCurrentDirectoryA(change);
    if (GetCurrentDirectoryA(kDirBuffer, dir) >= kDirBuffer) dir[0] = 0;
    // The previous directory is put back because the current directory belongs to the whole
    // process.
    SetCurrentDirectoryA(previous);
  } else if (GetCurrentDirectoryA(kDirBuffer, dir) >= kDirBuffer) {
    dir[0] = 0;
  }
  return p_string(dir);
}

int32_t p_rgb(int32_t r, int32_t g, int32_t b) {
  if (p_sysvars.truecolor != 0) {
    // Truecolor: (300, 128, 0) gives 255 + 128 * 256 = 33023, and -1 is masked to 255. Off: (31,
    // 31, 31) gives 32767, and negative components are not clamped.
    r = (r > 255 ? 255 : r) & 0xFF;
    g = (g > 255 ? 255 : g) & 0xFF;
    b = (b > 255 ? 255 : b) & 0xFF;
    return r + g * 256 + b * 65536;
  }
  if (r > 31) r = 31;
  if (g > 31) g = 31;
  if (b > 31) b = 31;
  return r + g * 32 + b * 1024;
}

p_string p_mci_send(const p_string& command) {
  char reply[256] = {0};
  p_checkpoint();
  mci_used = true;
  // 255 leaves the last byte for the terminator that is set again below.
  const uint32_t code = mci_sender(command.buffer, reply, 255);
  p_checkpoint();  // a device opened while the program was being closed is closed again at once
  mci_status = static_cast<int32_t>(code & 0xFFFF);
  reply[255] = 0;
  return p_string(reply);
}

int32_t p_mci_status() { return mci_status; }

void p_mci_close_opened() {
  // The flag keeps "close all" from being sent when p_mci_send was never used.
  if (!mci_used) return;
  mci_used = false;
  char reply[256] = {0};
  mci_sender("close all", reply, 255);
}

int32_t p_shell_execute(const p_string& file, const p_string& verb, int32_t show) {
  // An empty verb is passed as null, for the default action.
  return static_cast<int32_t>(shell_opener(verb.length ? verb.buffer : nullptr, file.buffer, show));
}

void p_set_mci_sender(p_mci_sender_fn sender) {
  mci_sender = sender != nullptr ? sender : system_mci_sender;
}

void p_set_shell_opener(p_shell_opener_fn opener) {
  shell_opener = opener != nullptr ? opener : system_shell_opener;
}

int32_t p_screen_width() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t p_screen_height() { return GetSystemMetrics(SM_CYSCREEN); }

double p_abs(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // Only bit 63 changes, so -0.0 becomes 0.0 and a NaN keeps its payload.
  bits &= ~(uint64_t{1} << 63);
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

int32_t p_float_bits(double x) {
  const float f = static_cast<float>(x);
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
