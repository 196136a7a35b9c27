// create_controls: the control and window kinds of Create. Each fills a request record, sends it
// to the command window (the GUI thread makes the window) and returns the window it made.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/address32.h"
#include "core/dll_call.h"
#include "core/errors.h"
#include "host/create_kinds.h"
#include "host/host_state.h"
#include "host/window_commands.h"

namespace {

// The usual control row: parent = argument 1, window text = argument 2, x, y, width, height =
// arguments 3 to 6, the next control id, the control font.
struct control_spec {
  // Window class passed to the GUI thread, for example "BUTTON" or "SysTreeView32".
  const char* class_name;
  DWORD style;
  DWORD ex_style;
};

// Blocks until the command window has served the request; the GUI thread writes the created
// window, or 0, into r.result, and that is returned.
HWND send_create(p_create_request& r, UINT code = req_create_control) {
  p_request_send(code, reinterpret_cast<LPARAM>(&r));
  return r.result;
}

// x, y, width and height of a record from four slots in a row, starting at `first`.
template <typename R>
void take_rectangle(R& r, int first) {
  // Slot first is x and the next three are y, width and height, so take_rectangle(r, 3) reads
  // slots 3 to 6 and take_rectangle(r, 4) reads slots 4 to 7.
  r.x = p_create_int(first);
  r.y = p_create_int(first + 1);
  r.width = p_create_int(first + 2);
  r.height = p_create_int(first + 3);
}

// Every other field stays zero from the value-initialised record; callers overwrite text, style or
// size afterwards when their kind reads slot 2 differently.
p_create_request usual_request(const control_spec& spec) {
  p_create_request r = {};
  r.style = spec.style;
  r.ex_style = spec.ex_style;
  r.class_name = spec.class_name;
  r.parent = p_create_handle<HWND>(1);
  r.text = p_create_text(2).c_str();
  take_rectangle(r, 3);
  return r;
}

// Result is the created window as the 32-bit handle value.
int32_t usual(const control_spec& spec) {
  p_create_request r = usual_request(spec);
  return p_handle_value(send_create(r));
}

// A flags text read as a decimal number; an empty text counts as `empty`.
long flags_of(const p_string& text, long empty) { return text.empty() ? empty : std::atol(text.c_str()); }

// Slot 2 is read as decimal flags, not as window text: "3" adds both sort and multiple selection,
// and "" adds nothing.
DWORD list_box_style(DWORD style) {
  long flags = flags_of(p_create_text(2), 0);
  if (flags & 1) style |= LBS_SORT;
  if (flags & 2) style |= LBS_MULTIPLESEL;
  return style;
}

// An edit control as "edit" makes it (a negative height: a password field of that height).
HWND make_edit(const char* text) {
  // Same slot layout as the usual row, but the window text is the caller's, so spinedit can pass
  // an empty one.
  p_create_request r = usual_request({"EDIT", 0x50010080, 0x200});
  r.text = text;
  // A height of -20, for example, gives a password field 20 high; a height of 0 or more leaves the
  // style as it is.
  if (r.height < 0) {
    r.style |= ES_PASSWORD;
    r.height = -r.height;
  }
  return send_create(r);
}

int32_t scroll_bar(DWORD style) {
  // The bar is made first; its range is set afterwards on the calling thread with the returned
  // handle.
  HWND bar = reinterpret_cast<HWND>(static_cast<intptr_t>(usual({"SCROLLBAR", style, 0})));
  // Range 0 to 100 with the thumb at 0, redrawn at once because the last argument is TRUE.
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 100;
  info.nPos = 0;
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  return p_handle_value(bar);
}

// Same slots as a control (parent, title, rectangle in 3 to 6), but in a dialog record; the
// request code alone decides between a dialog and a plain window.
int32_t dialog_window(UINT code) {
  p_dialog_request r = {};
  r.parent = p_create_handle<HWND>(1);
  r.title = p_create_text(2).c_str();
  take_rectangle(r, 3);
  p_request_send(code, reinterpret_cast<LPARAM>(&r));
  return p_handle_value(r.result);
}

// Slot 2 is the image handle, not text, so the button is made with empty text and the image is
// attached after creation.
int32_t button_with_image(DWORD style, WPARAM image_type) {
  p_create_request r = usual_request({"BUTTON", style, 0});
  r.text = "";
  HWND button = send_create(r);
  SendMessageA(button, BM_SETIMAGE, image_type, static_cast<LPARAM>(p_create_int(2)));
  return p_handle_value(button);
}

// A hidden control of the program's module with id 0, no parent and no control font.
int32_t hidden_control(const char* class_name, DWORD style) {
  // Only the class and style come from the caller; the rectangle stays zero and the parent null.
  p_create_request r = {};
  r.use_given_id = 1;
  r.id = 0;
  r.instance = p_program_instance();
  r.class_name = class_name;
  r.style = style;
  r.text = "";
  r.no_font = 1;
  return p_handle_value(send_create(r));
}

// List-view flags: bit 0 sorts ascending, bit 1 toggles single selection.
DWORD list_view_style(DWORD style, int32_t flags) {
  // Bit 1 uses XOR, so it clears LVS_SINGLESEL when the base style has it and sets it when it does
  // not.
  if (flags & 1) style |= LVS_SORTASCENDING;
  if (flags & 2) style ^= LVS_SINGLESEL;
  return style;
}

// Format, width and text go to the control in one LVM_INSERTCOLUMNA message; a null text, as grid
// passes, inserts a column without a caption.
void insert_column(HWND list_view, int index, int format, int width, const char* text) {
  LVCOLUMNA column = {};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  column.fmt = format;
  column.cx = width;
  column.pszText = const_cast<char*>(text);
  SendMessageA(list_view, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// "text;format;width" triples, one column each; an incomplete last triple makes none.
void insert_columns(HWND list_view, const p_string& spec) {
  // Empty fields are kept, so "A;;80" is three fields and its format parses as 0.
  std::vector<std::string> fields;
  if (!spec.empty()) {
    std::string all(spec.c_str());
    size_t start = 0;
    for (;;) {
      size_t end = all.find(';', start);
      fields.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  // "Name;0;120;Age;1" splits into five fields: i = 0 inserts column 0 "Name" with format 0 and
  // width 120; at i = 3 the test 5 < 5 fails and "Age;1" makes nothing.
  for (size_t i = 0; i + 2 < fields.size(); i += 3)
    insert_column(list_view, static_cast<int>(i / 3), std::atoi(fields[i + 1].c_str()),
                  std::atoi(fields[i + 2].c_str()), fields[i].c_str());
}

}  // namespace

// These six kinds share the usual slot layout and differ only in class and style.
int32_t p_create_button(int) { return usual({"BUTTON", 0x50010000, 0}); }
int32_t p_create_defbutton(int) { return usual({"BUTTON", 0x50010001, 0}); }
int32_t p_create_checkbox(int) { return usual({"BUTTON", 0x50010003, 0}); }
int32_t p_create_radiobutton(int) { return usual({"BUTTON", 0x50010009, 0}); }
int32_t p_create_text_control(int) { return usual({"STATIC", 0x50000000, 0}); }
int32_t p_create_groupbox(int) { return usual({"BUTTON", 0x50020007, 0}); }

// The text of slot 2 becomes the edit's initial content.
int32_t p_create_edit(int) { return p_handle_value(make_edit(p_create_text(2).c_str())); }

// A negative height is turned positive here exactly as in an edit.
int32_t p_create_multiedit(int) {
  p_create_request r = usual_request({"EDIT", 0x50311144, 0x200});
  if (r.height < 0) {
    r.style &= ~static_cast<DWORD>(WS_HSCROLL);  // the text wraps
    r.height = -r.height;
  }
  return p_handle_value(send_create(r));
}

// Slot 2 holds the flags that list_box_style reads, so the window text is cleared rather than
// taken from it.
int32_t p_create_listbox(int) {
  p_create_request r = usual_request({"LISTBOX", list_box_style(0x503101C1), 0x200});
  r.text = "";
  return p_handle_value(send_create(r));
}

// Unlike listbox, the text of slot 2 is also sent as window text.
int32_t p_create_sortedlistbox(int) { return usual({"LISTBOX", list_box_style(0x50B101C3), 0x200}); }

// An empty slot 2 counts as flags 1, so the list is sorted by default; "0" turns sorting off.
int32_t p_create_choicebox(int) {
  DWORD style = 0x54210603;
  long flags = flags_of(p_create_text(2), 1);
  if (flags & 1) style |= CBS_SORT;
  // The low two style bits are replaced: "2" gives an unsorted CBS_DROPDOWN, and "3" a sorted one.
  if (flags & 2) style = (style & ~3u) | CBS_DROPDOWN;
  return usual({"COMBOBOX", style, 0});
}

// The two bars differ only in the lowest style bit.
int32_t p_create_hscroll(int) { return scroll_bar(0x50010000); }
int32_t p_create_vscroll(int) { return scroll_bar(0x50010001); }
int32_t p_create_dialog(int) { return dialog_window(req_ldialog); }
int32_t p_create_window(int) { return dialog_window(req_dialog_window); }

// A zero width and height are sent whatever slots 5 and 6 held.
int32_t p_create_icon_control(int) {
  p_create_request r = usual_request({"STATIC", 0x50000003, 0});
  r.width = 0;
  r.height = 0;
  return p_handle_value(send_create(r));
}

// The request's id field carries either 0 or the image list's address, depending on whether slot 2
// is text; req_tab_control reads it accordingly.
int32_t p_create_tabctrl(int) {
  p_create_request r = usual_request({"SysTabControl32", 0x54010000, 0});
  if (p_create_is_text(2)) {
    r.id = 0;  // one first tab with the text
  } else {
    r.text = nullptr;
    r.id = reinterpret_cast<intptr_t>(p_addr_from32(p_create_int(2)));  // an image list
  }
  return p_handle_value(send_create(r, req_tab_control));
}

// rich_class keeps the class of the library that loaded, across calls.
int32_t p_create_richedit(int) {
  static const char* rich_class = nullptr;
  // Loading is tried only while g_host.richedit is null; if both libraries fail, the next call
  // tries again, and the class name last set is used.
  if (!g_host.richedit) {
    g_host.richedit = LoadLibraryA("RICHED20.DLL");
    rich_class = "RichEdit20A";
    if (!g_host.richedit) {
      g_host.richedit = LoadLibraryA("RICHED32.DLL");
      rich_class = "RichEdit";
    }
  }
  p_create_request r = usual_request({rich_class ? rich_class : "RichEdit20A", 0, 0x200});
  // The height's sign picks one of two styles; a height of 0 takes the negative-height style.
  r.style = r.height > 0 ? 0x543150C4 : 0x54215044;
  if (r.height < 0) r.height = -r.height;
  HWND control = send_create(r);
  // The whole parent is invalidated and erased after the control appears.
  InvalidateRect(r.parent, nullptr, TRUE);
  return p_handle_value(control);
}

// The buddy edit is made with empty text because slot 2 holds the up-down settings, not the edit's
// content.
int32_t p_create_spinedit(int) {
  HWND edit = make_edit("");
  p_updown_request r = {};
  r.parent = p_create_handle<HWND>(1);
  r.buddy = edit;
  // Defaults: range -32767 to 32767, position 0.
  r.upper = 32767;
  r.lower = -32767;
  r.position = 0;
  if (p_create_is_text(2)) {
    // "position;lower;upper": fields that are missing keep their defaults.
    std::string text(p_create_text(2).c_str());
    int32_t* targets[3] = {&r.position, &r.lower, &r.upper};
    size_t start = 0;
    // "5;0;10" gives position 5, lower 0 and upper 10; "5" leaves the range at its defaults;
    // "5;;10" gives lower 0, because atol reads the empty field as 0.
    for (int field = 0; field < 3 && start <= text.size(); ++field) {
      size_t end = text.find(';', start);
      *targets[field] = std::atol(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
  } else {
    // A number in slot 2 sets only the position.
    r.position = p_create_int(2);
  }
  p_request_send(req_updown_control, reinterpret_cast<LPARAM>(&r));
  // The program gets the edit, not the up-down control.
  return p_handle_value(edit);
}

// A non-empty slot 2 text is handed to p_date_control_set after creation; an empty one leaves the
// control's own value.
int32_t p_create_dateedit(int) {
  HWND control = reinterpret_cast<HWND>(static_cast<intptr_t>(usual({"SysDateTimePick32", 0x50000000, 0x200})));
  if (!p_create_text(2).empty()) p_date_control_set(control, p_create_text(2));
  return p_handle_value(control);
}

// Same as dateedit but with a different picker style and the time setter.
int32_t p_create_timeedit(int) {
  HWND control = reinterpret_cast<HWND>(static_cast<intptr_t>(usual({"SysDateTimePick32", 0x50000009, 0x200})));
  if (!p_create_text(2).empty()) p_time_control_set(control, p_create_text(2));
  return p_handle_value(control);
}

// Icon and picture buttons differ in style and in the image type given to BM_SETIMAGE.
int32_t p_create_iconbutton(int) { return button_with_image(0x50000040, IMAGE_ICON); }
int32_t p_create_picbutton(int) { return button_with_image(0x50000080, IMAGE_BITMAP); }

int32_t p_create_toolbar(int n) {
  p_toolbar_request r = {};
  r.parent = p_create_handle<HWND>(1);
  r.style = 0x50000100;
  // Slot 2 is a 32-bit cell that is converted back to the image list's address.
  r.image_list = reinterpret_cast<intptr_t>(p_addr_from32(p_create_int(2)));
  r.buttons = p_create_int(3);
  r.size_code = p_create_int(4);
  r.first_command = p_create_int(5);
  p_request_send(req_toolbar, reinterpret_cast<LPARAM>(&r));
  // Slots above n keep values from earlier calls, so slot 6 is only read when it was passed.
  if (n >= 6) {
    static const DWORD styles[] = {0x50000141, 0x50000B41, 0x50000140, 0x50000B40};
    int32_t code = p_create_int(6);
    // Codes 0 to 3 pick one of four styles after creation; any other code keeps the style the
    // toolbar was made with.
    if (code >= 0 && code <= 3) SendMessageA(r.result, TB_SETSTYLE, 0, styles[code]);
  }
  return p_handle_value(r.result);
}

// Parts are set only when both slot 3 (the part count) and slot 4 were passed, since older slots
// may hold leftovers.
int32_t p_create_statuswindow(int n) {
  p_status_request r = {};
  r.parent = p_create_handle<HWND>(1);
  r.text = p_create_text(2).c_str();
  p_request_send(req_status_window, reinterpret_cast<LPARAM>(&r));
  // The part widths: the address of the program's int array (a 32-bit cell).
  if (n >= 4)
    SendMessageA(r.result, SB_SETPARTS, static_cast<WPARAM>(p_create_int(3)),
                 static_cast<LPARAM>(static_cast<uint32_t>(p_create_int(4))));
  return p_handle_value(r.result);
}

int32_t p_create_treeview(int) {
  p_create_request r = usual_request({"SysTreeView32", 0x50000027, 0x200});
  r.text = "";
  HWND tree = send_create(r);
  // Only a positive slot 2 is taken as an image list cell; 0 or less leaves the tree without one.
  if (p_create_int(2) > 0)
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(p_addr_from32(p_create_int(2))));
  return p_handle_value(tree);
}

int32_t p_create_imagelist(int n) {
  p_image_list_request r = {};
  r.width = p_create_int(1);
  r.height = p_create_int(2);
  // Bitmap 0 and mask -1 are the values used when those slots were not passed.
  r.bitmap = n >= 3 ? p_create_int(3) : 0;
  r.mask = n >= 4 ? p_create_int(4) : -1;
  p_request_send(req_image_list, reinterpret_cast<LPARAM>(&r));
  // An image list is a block of the control library: its address goes into the 32-bit cell.
  return p_addr32(reinterpret_cast<void*>(r.result));
}

// ATL.DLL is loaded once; if loading fails, error 247 is raised with the library's name.
int32_t p_create_htmlwin(int) {
  if (!g_host.atl) {
    g_host.atl = LoadLibraryA("ATL.DLL");
    if (!g_host.atl) p_error(247, "ATL.DLL");
  }
  if (g_host.atl) p_call_dll(p_string("ATL.DLL"), p_string("AtlAxWinInit"), 0, nullptr);
  p_create_request r = {};
  r.class_name = "AtlAxWin";
  r.style = 0x50300105;
  // Bit 0 of slot 3 chooses the extended style; the rectangle therefore starts one slot later, at
  // 4.
  r.ex_style = (p_create_int(3) & 1) ? 0x200 : 0;
  r.text = p_create_text(2).c_str();
  r.parent = p_create_handle<HWND>(1);
  take_rectangle(r, 4);
  r.no_font = 1;
  return p_handle_value(send_create(r, req_html_window));
}

// Here slot 1 is a module instance and slot 2 the parent.
int32_t p_create_extdialog(int) {
  p_template_request r = {};
  r.instance = p_create_handle<HINSTANCE>(1);
  r.parent = p_create_handle<HWND>(2);
  // A number is passed as a resource id in its low 16 bits: 101 and 65637 both name template 101.
  r.tmpl = p_create_is_text(3) ? p_create_text(3).c_str() : MAKEINTRESOURCEA(static_cast<WORD>(p_create_int(3)));
  p_request_send(req_named_dialog, reinterpret_cast<LPARAM>(&r));
  return p_handle_value(r.result);
}

int32_t p_create_tooltip(int) {
  p_tooltip_request r = {};
  HWND main = p_main_window_handle();
  // Once the main window exists it always takes the tool and slot 1 is ignored.
  r.window = main ? main : p_create_handle<HWND>(1);
  r.tool_id = p_create_int(2);
  r.text = p_create_text(3).c_str();
  p_request_send(req_tooltip, reinterpret_cast<LPARAM>(&r));
  return p_handle_value(r.result);
}

int32_t p_create_gridbox(int) {
  p_create_request r = {};
  r.class_name = "SysListView32";
  // Slot 3 holds the list-view flags, slot 2 the column text, and the rectangle sits in slots 4 to
  // 7.
  r.style = list_view_style(0x5421800D, p_create_int(3));
  r.ex_style = 0x200;
  r.text = "";
  r.parent = p_create_handle<HWND>(1);
  take_rectangle(r, 4);
  r.no_font = 1;
  HWND grid = send_create(r);
  SendMessageA(grid, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  insert_columns(grid, p_create_text(2));
  return p_handle_value(grid);
}

int32_t p_create_grid(int) {
  HWND grid = reinterpret_cast<HWND>(
      static_cast<intptr_t>(hidden_control("SysListView32", list_view_style(0x4004, p_create_int(2)))));
  // Slot 1 is the column count; each column is 100 wide with no caption, and a count of 0 or less
  // inserts none.
  for (int32_t i = 0; i < p_create_int(1); ++i) insert_column(grid, i, 0, 100, nullptr);
  return p_handle_value(grid);
}

int32_t p_create_list(int) {
  DWORD style = 0;
  // The flag bits are those of listbox, but taken from an integer in slot 1 instead of text.
  if (p_create_int(1) & 1) style |= LBS_SORT;
  if (p_create_int(1) & 2) style |= LBS_MULTIPLESEL;
  return hidden_control("LISTBOX", style);
}

// Slot 2 is the bitmap handle, attached after creation; the size is sent as zero.
int32_t p_create_bitmap_control(int) {
  p_create_request r = usual_request({"STATIC", 0x5000000E, 0x10000});
  r.text = "";
  r.width = 0;
  r.height = 0;
  HWND control = send_create(r);
  SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(p_create_int(2)));
  return p_handle_value(control);
}
