// create_kinds: what the kinds of Create share: reading the argument block, and the handlers of
// the control kinds. Internal to runtime/host.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/values.h"

// Slot i of the argument block: its integer, its text, whether it holds a text.
int32_t p_create_int(int slot);
const p_string& p_create_text(int slot);
bool p_create_is_text(int slot);
// A slot's integer as a handle (USER and GDI handles are 32-bit values, sign-extended).
template <typename H>
H p_create_handle(int slot) { return reinterpret_cast<H>(static_cast<intptr_t>(p_create_int(slot))); }
template <typename H>
int32_t p_handle_value(H handle) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle)); }

// The control kinds (create_controls.cpp); n is the call's argument count.
int32_t p_create_button(int n);
int32_t p_create_defbutton(int n);
int32_t p_create_checkbox(int n);
int32_t p_create_radiobutton(int n);
int32_t p_create_text_control(int n);
int32_t p_create_edit(int n);
int32_t p_create_multiedit(int n);
int32_t p_create_listbox(int n);
int32_t p_create_sortedlistbox(int n);
int32_t p_create_choicebox(int n);
int32_t p_create_groupbox(int n);
int32_t p_create_hscroll(int n);
int32_t p_create_vscroll(int n);
int32_t p_create_dialog(int n);
int32_t p_create_window(int n);
int32_t p_create_icon_control(int n);
int32_t p_create_tabctrl(int n);
int32_t p_create_richedit(int n);
int32_t p_create_spinedit(int n);
int32_t p_create_dateedit(int n);
int32_t p_create_timeedit(int n);
int32_t p_create_iconbutton(int n);
int32_t p_create_picbutton(int n);
int32_t p_create_toolbar(int n);
int32_t p_create_statuswindow(int n);
int32_t p_create_treeview(int n);
int32_t p_create_imagelist(int n);
int32_t p_create_htmlwin(int n);
int32_t p_create_extdialog(int n);
int32_t p_create_tooltip(int n);
int32_t p_create_gridbox(int n);
int32_t p_create_grid(int n);
int32_t p_create_list(int n);
int32_t p_create_bitmap_control(int n);
