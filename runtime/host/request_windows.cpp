// request_windows: the GUI thread's work for the requests that make windows and controls: the
// main window, controls, dialogs from templates, tab, up-down, status, tooltip, toolbar, image
// list and browser host; plus peeking, pumping, popup menus, accelerators and list filling.
#include <windows.h>
#include <commctrl.h>
#include <exdisp.h>
#include <ocidl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/dll_call.h"
#include "host/host_state.h"
#include "host/request_work.h"
#include "host/strlist.h"

namespace {

// When the control-font cell is set, new controls get the default control font (cell 1) or
// the font in the cell.
void font_step(HWND control) {
  // Cell value 0 leaves the control's font alone; 1 picks the stored default control font; any
  // other value is passed to WM_SETFONT as the font handle itself, with TRUE so the control
  // redraws at once.
  if (g_host.control_font == 0) return;
  WPARAM font = g_host.control_font == 1 ? reinterpret_cast<WPARAM>(g_host.default_control_font)
                                         : static_cast<WPARAM>(g_host.control_font);
  SendMessageA(control, WM_SETFONT, font, TRUE);
}

// Post-increment of the shared counter: a counter of 100 gives id 100 and leaves 101. The up-down,
// status and toolbar servers take ids from the same counter directly, so all controls draw from
// one sequence.
HMENU next_control_id() { return reinterpret_cast<HMENU>(static_cast<intptr_t>(g_host.next_control_id++)); }

void show(HWND window) {
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
}

}  // namespace

// The rectangle record is deleted here once its fields are read, so the requester must allocate it
// with new and not touch it after issuing the request. A failed creation ends the whole process
// with exit code 1.
HWND p_serve_main_window(p_window_rect* rect) {
  HMENU menu = g_window.no_menu ? nullptr : LoadMenuA(g_host.instance, "LEER");
  HWND window = CreateWindowExA(p_window_settings.ex_style, "FENSTER", p_window_settings.title.c_str(),
                                p_window_settings.style, rect->x, rect->y, rect->width, rect->height, nullptr,
                                menu, g_host.instance, nullptr);
  delete rect;
  if (!window) ExitProcess(1);
  // The handle goes into the main-window cell before the window is shown; a set 0x800 bit in the
  // window flags leaves it hidden.
  p_cell_set(g_window.main_window, p_handle_cell(window));
  if (!(p_window_settings.flags & 0x800)) show(window);
  return window;
}

// With use_given_id, the record's own id and instance are used; otherwise the next sequential id
// and the host's instance. The font step is skipped when no_font is set.
void p_serve_create_control(p_create_request* r) {
  HMENU id = r->use_given_id ? reinterpret_cast<HMENU>(r->id) : next_control_id();
  HINSTANCE instance = r->use_given_id ? r->instance : g_host.instance;
  r->result = CreateWindowExA(r->ex_style, r->class_name, r->text, r->style, r->x, r->y, r->width, r->height,
                              r->parent, id, instance, nullptr);
  if (!r->no_font) font_step(r->result);
}

// The message is looked at without removing it, so it stays queued for the normal loop. When one
// is there, it is published and its message number is stored in the peeked-message cell; result
// holds PeekMessage's nonzero return.
void p_serve_peek_message(p_result_request* r) {
  MSG m = {};
  r->result = PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  if (r->result) {
    p_publish_message(m);
    p_cell_set(p_input_cells.peeked_message, m.message);
  }
}

// The request record itself is the dialog's creation parameter, so p_dialog_wndproc receives it
// with WM_INITDIALOG during this call.
void p_serve_ldialog(p_dialog_request* r) {
  r->result = CreateDialogParamA(g_host.instance, "LDIALOG", r->parent, p_dialog_wndproc,
                                 reinterpret_cast<LPARAM>(r));
  show(r->result);
}

void p_serve_named_dialog(p_template_request* r) {
  // A template pointer at or above 0x10000 is a string name; below that, it is a resource number
  // in MAKEINTRESOURCE form.
  bool is_name = reinterpret_cast<uintptr_t>(r->tmpl) >= 0x10000;
  r->result = CreateDialogParamA(r->instance, r->tmpl, r->parent, p_dialog_wndproc, 0);
  // A name that fails is retried as a decimal number, cut to 16 bits: "101" tries template 101,
  // "70000" tries 4464, and a name with no leading digits tries 0.
  if (!r->result && is_name && r->tmpl) {
    long number = std::strtol(r->tmpl, nullptr, 10);  // blanks and a sign allowed, stops at a non-digit
    r->result = CreateDialogParamA(r->instance, MAKEINTRESOURCEA(static_cast<WORD>(number)), r->parent,
                                   p_dialog_wndproc, 0);
  }
  show(r->result);
}

// The callback gate event is set only while TrackPopupMenu runs its modal loop, and is reset when
// the menu closes. The menu shown is the main window's own menu bar, and its commands go to the
// main window.
void p_serve_popup_menu(p_point_request* r) {
  SetEvent(g_events.callback_gate);
  HWND main = p_main_window_now();
  TrackPopupMenu(GetMenu(main), TPM_RIGHTBUTTON, r->x, r->y, 0, main, nullptr);
  ResetEvent(g_events.callback_gate);
}

// The window is created with empty text. A non-null text becomes tab 0; a null text means the id
// field carries an image list handle for TCM_SETIMAGELIST.
void p_serve_tab_control(p_create_request* r) {
  r->result = CreateWindowExA(r->ex_style, r->class_name, "", r->style, r->x, r->y, r->width, r->height,
                              r->parent, next_control_id(), g_host.instance, nullptr);
  if (r->text) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(r->text);
    item.cchTextMax = static_cast<int>(std::strlen(r->text));
    SendMessageA(r->result, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  } else {
    SendMessageA(r->result, TCM_SETIMAGELIST, 0, static_cast<LPARAM>(r->id));
  }
  font_step(r->result);
}

// Drains every queued message without blocking. A message the accelerator table translates is
// consumed there and not dispatched. Mouse moves are relayed to the shared tooltip before dispatch
// so it can track hovering.
void p_serve_pump_messages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (g_host.accelerators && TranslateAcceleratorA(p_main_window_now(), g_host.accelerators, &m)) continue;
    if (g_host.tooltip && m.message == WM_MOUSEMOVE)
      SendMessageA(g_host.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// Uses the main window's style and extended style from the window settings, but with the class
// DIALOG and the request's own title, position and parent.
void p_serve_dialog_window(p_dialog_request* r) {
  r->result = CreateWindowExA(p_window_settings.ex_style, "DIALOG", r->title, p_window_settings.style, r->x,
                              r->y, r->width, r->height, r->parent, nullptr, g_host.instance, nullptr);
  show(r->result);
}

// Sends each non-null item to the window with the request's message, such as LB_ADDSTRING or
// CB_ADDSTRING; a null list does nothing.
void p_serve_list_to_control(p_list_to_control_request* r) {
  if (!r->list) return;
  for (CStringList::node* n = r->list->first; n; n = n->next)
    if (n->item) SendMessageA(r->window, r->message, 0, reinterpret_cast<LPARAM>(n->item->c_str()));
}

// The record is the creation parameter, so the caller's procedure receives it with WM_INITDIALOG.
// The dialog is owned by the current main window, and its handle is not written back.
void p_serve_custom_dialog(p_custom_dialog_request* r) {
  HWND dialog = CreateDialogParamA(g_host.instance, "LDIALOG", p_main_window_now(), r->procedure,
                                   reinterpret_cast<LPARAM>(r));
  show(dialog);
}

// Neither the created handle nor a font step comes out of this server; only the id counter
// changes.
void p_serve_updown(p_updown_request* r) {
  CreateUpDownControl(0x54000126, r->x, r->y, r->width, r->height, r->parent, g_host.next_control_id++,
                      g_host.instance, r->buddy, r->upper, r->lower, r->position);
}

void p_serve_status_window(p_status_request* r) {
  r->result = CreateStatusWindowA(0x50000020, r->text, r->parent, static_cast<UINT>(g_host.next_control_id++));
  font_step(r->result);
}

// One tooltip window is shared: it is created on the first request, owned by that request's
// window, and later requests add tools to it. TTF_IDISHWND makes tool_id a window handle, and
// TTF_SUBCLASS subclasses that window so its mouse messages reach the tooltip.
void p_serve_tooltip(p_tooltip_request* r) {
  if (!g_host.tooltip)
    g_host.tooltip = CreateWindowExA(0x80080, "tooltips_class32", nullptr, 0x94800000, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, r->window, nullptr,
                                     g_host.instance, nullptr);
  r->result = g_host.tooltip;
  SendMessageA(g_host.tooltip, TTM_SETMAXTIPWIDTH, 0, 300);
  TOOLINFOA info = {};
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = r->window;
  info.uId = static_cast<UINT_PTR>(r->tool_id);
  info.lpszText = const_cast<char*>(r->text);
  SendMessageA(g_host.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void p_serve_toolbar(p_toolbar_request* r) {
  // The button count is clamped to 0..99. Button i shows image i with command id -first_command -
  // i, so first_command 5 and three buttons give -5, -6 and -7.
  if (r->buttons > 99) r->buttons = 99;
  int count = r->buttons < 0 ? 0 : r->buttons;
  std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    buttons[i] = TBBUTTON{};
    buttons[i].iBitmap = i;
    buttons[i].idCommand = -r->first_command - i;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = TBSTYLE_GROUP;
  }
  UINT id = static_cast<UINT>(g_host.next_control_id++);
  int s = r->size_code;
  HIMAGELIST list = reinterpret_cast<HIMAGELIST>(r->image_list);
  int cx = 0, cy = 0;
  const TBBUTTON* b = count ? buttons.data() : nullptr;
  // If the image list's icon size can be read, the toolbar starts with the common-control bitmaps
  // and is then switched to that list. A list whose size cannot be read is passed as a bitmap id,
  // with size_code for every size.
  if (list && ImageList_GetIconSize(list, &cx, &cy)) {
    r->result = CreateToolbarEx(r->parent, r->style, id, 99, HINST_COMMCTRL, 4, b, count, 0, 0, 0, 0, 20);
    SendMessageA(r->result, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
  } else if (list) {
    r->result = CreateToolbarEx(r->parent, r->style, id, 99, nullptr, reinterpret_cast<UINT_PTR>(list), b, count,
                                s, s, s, s, 20);
  } else {
    // Without a list, size_code 1, 2 and 3 pick common-control bitmaps 0, 1 and 4; anything else
    // picks 5.
    UINT_PTR bitmap = s == 1 ? 0 : s == 2 ? 1 : s == 3 ? 4 : 5;
    r->result = CreateToolbarEx(r->parent, r->style, id, 99, HINST_COMMCTRL, bitmap, b, count, s, s, s, s, 20);
  }
  font_step(r->result);
}

// An accelerator table cannot be resized, so the current one is copied out, destroyed and rebuilt
// with the new entry appended; a count of 0 starts from a one-entry array. Modifier bits 1, 2 and
// 4 add Shift, Ctrl and Alt, so modifiers 3 with key 'S' gives Ctrl+Shift+S.
void p_serve_add_accelerator(p_accelerator_request* r) {
  int count = g_host.accelerator_count;
  std::vector<ACCEL> entries(static_cast<size_t>(count) + 1);
  if (count != 0) {
    CopyAcceleratorTableA(g_host.accelerators, entries.data(), count);
    DestroyAcceleratorTable(g_host.accelerators);
  }
  BYTE virt = FVIRTKEY;
  if (r->modifiers & 1) virt |= FSHIFT;
  if (r->modifiers & 2) virt |= FCONTROL;
  if (r->modifiers & 4) virt |= FALT;
  entries[count] = ACCEL{virt, static_cast<WORD>(r->key), static_cast<WORD>(r->command)};
  g_host.accelerator_count = count + 1;
  g_host.accelerators = CreateAcceleratorTableA(entries.data(), count + 1);
}

// The list handle is written to result before anything is added. A mask of -1 adds the bitmap
// without a mask colour; any other value is the colour made transparent. CLR_NONE lets icons draw
// through their masks.
void p_serve_image_list(p_image_list_request* r) {
  HIMAGELIST list = ImageList_Create(r->width, r->height, ILC_COLOR32 | ILC_MASK, 1, 1);
  r->result = reinterpret_cast<intptr_t>(list);
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(r->bitmap);
  if (bitmap) {
    if (r->mask != -1)
      ImageList_AddMasked(list, bitmap, static_cast<COLORREF>(r->mask));
    else
      ImageList_Add(list, bitmap, nullptr);
  }
  ImageList_SetBkColor(list, CLR_NONE);
}

void p_serve_html_window(p_create_request* r) {
  r->result = CreateWindowExA(r->ex_style, r->class_name, r->text, r->style, r->x, r->y, r->width, r->height,
                              r->parent, next_control_id(), g_host.instance, nullptr);
  if (!r->result) return;
  IUnknown* control = nullptr;
  intptr_t args[2] = {reinterpret_cast<intptr_t>(r->result), reinterpret_cast<intptr_t>(&control)};
  // The hosted control is fetched through the ATL export, called directly on this thread. If it
  // exposes IWebBrowser2, the browser is made silent so it shows no dialog boxes; both references
  // are then released.
  p_call_dll_wide("ATL.DLL", "AtlAxGetControl", 2, args, p_call_mode::direct);
  if (!control) return;
  IWebBrowser2* browser = nullptr;
  if (SUCCEEDED(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))) && browser) {
    browser->put_Silent(VARIANT_TRUE);
    browser->Release();
  }
  control->Release();
}
