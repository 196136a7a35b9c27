// program_dialogs: the input box, the edit-text dialog and the list-choose dialog.
#include "host/program_dialogs.h"

#include <cstdlib>
#include <cstring>

#include "host/host_state.h"
#include "host/strlist.h"

namespace {

// Each dialog keeps its request record in DWLP_USER: keep_record stores the DialogBoxParam lparam
// at WM_INITDIALOG and record_of reads it back for later messages, so the record must outlive the
// dialog.
template <typename R>
R* record_of(HWND dialog) {
  return reinterpret_cast<R*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

template <typename R>
R* keep_record(HWND dialog, LPARAM lparam) {
  SetWindowLongPtrA(dialog, DWLP_USER, lparam);
  return reinterpret_cast<R*>(lparam);
}

// The block is zeroed by calloc, so any byte not written terminates the text; it is released with
// free.
char* empty_text(size_t size) { return static_cast<char*>(std::calloc(size, 1)); }

// OK (dialog result 1, the box ends with 1) or Cancel (2, ends with 0).
INT_PTR finish(HWND dialog, bool ok) {
  p_cell_set(p_input_cells.dialog_result, ok ? 1 : 2);
  EndDialog(dialog, ok ? 1 : 0);
  return TRUE;
}

// The edit control's lines into the string list, one item per line. The line buffer exists
// before the first line, so that an empty first line is written into a real buffer.
void store_lines(HWND edit) {
  p_strlist_clear();
  int lines = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
  size_t capacity = 4;
  char* line = static_cast<char*>(std::malloc(capacity));
  for (int i = 0; i < lines; ++i) {
    LRESULT start = SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    // EM_LINELENGTH takes a character index, not a line number, hence the start from EM_LINEINDEX.
    // Example: the line "abc" gives n 3, so the buffer grows to 7 bytes, room is 5, and the
    // terminator lands at byte 3.
    size_t n = static_cast<size_t>(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    if (n + 4 > capacity) {
      std::free(line);
      capacity = n + 4;
      line = static_cast<char*>(std::malloc(capacity));
    }
    // The first 16 bits tell the control how much room there is.
    WORD room = static_cast<WORD>(n + 2 > 0xFFFF ? 0xFFFF : n + 2);
    std::memcpy(line, &room, sizeof room);
    size_t got = static_cast<size_t>(SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line)));
    // Clamping to the measured length keeps the terminator inside the n + 4 bytes.
    if (got > n) got = n;
    line[got] = '\0';
    p_strlist_add(p_string(line, static_cast<int32_t>(got)));
  }
  std::free(line);
}

// The list box's horizontal extent: the longest item (in bytes; the first of equal lengths) as
// the list box's font draws it, and an eighth more.
void set_horizontal_extent(HWND list, const p_string* longest) {
  if (!longest) return;
  HDC dc = GetDC(list);
  // The list's own font is selected so that the measure matches what it draws; a longest item of
  // 200 pixels gives an extent of 225.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32A(dc, longest->c_str(), longest->length, &size);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(size.cx * 1.125), 0);
}

}  // namespace

// Control 100 shows the prompt and 101 holds the text. On both OK and Cancel a new buffer replaces
// r->text, and the result cell gets 1 or 2.
INT_PTR CALLBACK p_input_dlgproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* r = keep_record<p_input_request>(dialog, lparam);
    SetWindowTextA(dialog, r->title);
    SetDlgItemTextA(dialog, 100, r->prompt);
    SetDlgItemTextA(dialog, 101, r->text);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* r = record_of<p_input_request>(dialog);
  switch (LOWORD(wparam)) {
    case IDOK: {
      HWND edit = GetDlgItem(dialog, 101);
      int length = GetWindowTextLengthA(edit);
      // Example: "hello" has length 5, so it gets a 9-byte buffer and a limit of 7, which is room
      // for the text and its terminator.
      r->text = empty_text(static_cast<size_t>(length) + 4);
      GetWindowTextA(edit, r->text, length + 2);
      return finish(dialog, true);
    }
    case IDCANCEL:
      r->text = empty_text(2);
      return finish(dialog, false);
    default:
      return FALSE;
  }
}

// Unlike the other two dialogs, this one leaves the result cell alone: its outcome is only the
// EndDialog value, 1 for OK and 0 for Cancel. Buttons 102 to 104 pass copy, cut and paste on to
// the edit control.
INT_PTR CALLBACK p_editbox_dlgproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* r = keep_record<p_editbox_request>(dialog, lparam);
    SetWindowTextA(dialog, r->title);
    p_strlist_to_control(GetDlgItem(dialog, 101));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  HWND edit = GetDlgItem(dialog, 101);
  switch (LOWORD(wparam)) {
    case IDOK:
      store_lines(edit);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case 102: SendMessageA(edit, WM_COPY, 0, 0); return TRUE;
    case 103: SendMessageA(edit, WM_CUT, 0, 0); return TRUE;
    case 104: SendMessageA(edit, WM_PASTE, 0, 0); return TRUE;
    default: return FALSE;
  }
}

INT_PTR CALLBACK p_listbox_dlgproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* r = keep_record<p_listbox_request>(dialog, lparam);
    SetWindowTextA(dialog, r->title);
    HWND list = GetDlgItem(dialog, 101);
    // The horizontal scroll bar is added after creation; SWP_FRAMECHANGED makes the list recompute
    // its frame so the new style takes effect.
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | WS_HSCROLL);
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    const p_string* longest = nullptr;
    for (CStringList::node* n = p_strlist.first; n; n = n->next) {
      // Items without text are skipped, both in the list and when the longest item is chosen.
      if (!n->item) continue;
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n->item->c_str()));
      if (!longest || n->item->length > longest->length) longest = n->item;
    }
    set_horizontal_extent(list, longest);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  // A double click in the list chooses, as OK does.
  if (HIWORD(wparam) == LBN_DBLCLK) {
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  auto* r = record_of<p_listbox_request>(dialog);
  switch (LOWORD(wparam)) {
    case IDOK: {
      HWND list = GetDlgItem(dialog, 101);
      LRESULT selection = SendMessageA(list, LB_GETCURSEL, 0, 0);
      // Having no selection still counts as OK, with an empty choice and result 1.
      if (selection == LB_ERR) {
        r->chosen = empty_text(4);
      } else {
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(selection), 0);
        // A negative length is taken as 0; the spare bytes hold the terminator that LB_GETTEXT
        // writes.
        r->chosen = empty_text(static_cast<size_t>(length < 0 ? 0 : length) + 4);
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(r->chosen));
      }
      return finish(dialog, true);
    }
    case IDCANCEL:
      r->chosen = empty_text(4);
      return finish(dialog, false);
    default:
      return FALSE;
  }
}
