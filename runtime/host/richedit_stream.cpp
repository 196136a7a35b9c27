// richedit_stream: loading a file into a rich-edit control and saving its contents, as RTF or as
// plain text, through the control's stream messages.
#include <windows.h>
#include <richedit.h>

#include "host/strlist.h"

// p_richedit_routines_install fills these slots in the order load RTF, load text, save RTF, save
// text; they stay empty until it runs.
p_richedit_routine p_richedit_routines[4] = {};

namespace {

// The cookie is the open file handle. The byte count read or written is reported back, and a
// nonzero return makes the control stop streaming.
DWORD CALLBACK read_cb(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  DWORD got = 0;
  BOOL ok = ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(count), &got, nullptr);
  *done = static_cast<LONG>(got);
  return ok ? 0 : 1;
}

DWORD CALLBACK write_cb(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  DWORD put = 0;
  BOOL ok = WriteFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(count), &put, nullptr);
  *done = static_cast<LONG>(put);
  return ok ? 0 : 1;
}

// Opens the file, streams it in or out, closes it. The answer is the number of characters moved.
int32_t stream(HWND window, const char* file, int format, bool save) {
  // A window that is not a rich-edit control gives ERROR_INVALID_PARAMETER. Saving creates or
  // truncates the file, loading needs an existing one, and a failed open returns GetLastError.
  if (!p_is_richedit(window)) return ERROR_INVALID_PARAMETER;  // 87
  HANDLE h = save ? CreateFileA(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr)
                  : CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int32_t>(GetLastError());
  EDITSTREAM es = {};
  es.dwCookie = reinterpret_cast<DWORD_PTR>(h);
  es.pfnCallback = save ? write_cb : read_cb;
  LRESULT moved = SendMessageA(window, save ? EM_STREAMOUT : EM_STREAMIN, static_cast<WPARAM>(format),
                               reinterpret_cast<LPARAM>(&es));
  // A positive count returns 0, and after a load the modify flag is cleared so the freshly loaded
  // text counts as unchanged. A count of 0, as from an empty file, returns whatever GetLastError
  // holds at that point.
  if (moved > 0) {
    CloseHandle(h);
    if (!save) SendMessageA(window, EM_SETMODIFY, 0, 0);
    return 0;
  }
  int32_t code = static_cast<int32_t>(GetLastError());
  CloseHandle(h);
  return code;
}

}  // namespace

bool p_is_richedit(HWND window) { return IsWindow(window) && SendMessageA(window, EM_GETOPTIONS, 0, 0) != 0; }

int32_t p_richedit_load(HWND window, const char* file, int format) { return stream(window, file, format, false); }
int32_t p_richedit_save(HWND window, const char* file, int format) { return stream(window, file, format, true); }
int32_t p_richedit_load_rtf(HWND window, const char* file) { return p_richedit_load(window, file, P_SF_RTF); }
int32_t p_richedit_load_text(HWND window, const char* file) { return p_richedit_load(window, file, P_SF_TEXT); }
int32_t p_richedit_save_rtf(HWND window, const char* file) { return p_richedit_save(window, file, P_SF_RTF); }
int32_t p_richedit_save_text(HWND window, const char* file) { return p_richedit_save(window, file, P_SF_TEXT); }

void p_richedit_routines_install() {
  p_richedit_routines[0] = p_richedit_load_rtf;
  p_richedit_routines[1] = p_richedit_load_text;
  p_richedit_routines[2] = p_richedit_save_rtf;
  p_richedit_routines[3] = p_richedit_save_text;
}
