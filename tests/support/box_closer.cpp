// box_closer: the test helper that closes message boxes by caption (boxes under Wine are real
// modal dialogs: a test that raises one must close it).
#include "box_closer.h"

bool p_test_close_box(const char* caption, int button, DWORD timeout_ms, std::string* text, DWORD* owner_thread) {
  for (DWORD waited = 0; waited <= timeout_ms; waited += 50) {
    HWND box = FindWindowA("#32770", caption);
    if (box && IsWindowVisible(box)) {
      if (text) {
        char buffer[512] = {};
        GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
        *text = buffer;
      }
      if (owner_thread) *owner_thread = GetWindowThreadProcessId(box, nullptr);
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      return true;
    }
    Sleep(50);
  }
  return false;
}
