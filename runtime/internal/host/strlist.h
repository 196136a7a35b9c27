// strlist: the runtime's one string list (`p_strlist`), which the program dialogs fill and read,
// and copying it into a control by the control's class (list and combo boxes through the GUI
// thread, edit controls as one text, list views row by row with columns split at `listdel`);
// loading and saving a rich-edit control's contents as RTF or text through its streams.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/values.h"

// The list: nodes in order, each owning a copy of its text (the items are destroyed by
// p_strlist_clear; free_nodes and the destructor free the nodes only).
class CStringList {
 public:
  struct node {
    node* next;
    node* previous;
    p_string* item;
  };
  CStringList() = default;
  CStringList(const CStringList&) = delete;
  CStringList& operator=(const CStringList&) = delete;
  virtual ~CStringList();

  node* append(p_string* item);  // a new last node holding item
  void free_nodes();             // every node freed (not the items); the list empty

  node* first = nullptr;
  node* last = nullptr;
  int32_t count = 0;
};
extern CStringList p_strlist;

// Appends a copy of text; the list exists from then on. Returns the new item's index.
int32_t p_strlist_add(const p_string& text);
// Destroys every item and node: "no list" again. Nothing happens when there is no list.
void p_strlist_clear();
// The index of the last item added, -1 when there is no list.
int32_t p_strlist_last_index();

// Fills the control with the list, by its class name's beginning (without regard to case):
// "LISTBOX" and "COMBOBOX" item by item on the GUI thread (the caller waits), "EDIT" one text
// with the items joined by "\r\n", "SYSLISTVIEW" one row per item. Any other class: error 280,
// the control untouched. Returns the number of items; 0 and nothing done when there is no list.
int32_t p_strlist_to_control(HWND window);
// Adds a row to a list view (row -1: after the last) from item, its columns split at `listdel`
// (an empty separator: the whole item in the first column). Returns the new row's index.
int32_t p_listview_add_row(HWND list_view, int32_t row, const p_string& item);

// ---- Rich edit streaming. The results are 0 or a system error code: 87 when the window is no
// rich-edit control, the open's error, or the last error when the control took or gave nothing.
constexpr int P_SF_TEXT = 1;  // SF_TEXT
constexpr int P_SF_RTF = 2;   // SF_RTF
bool p_is_richedit(HWND window);
int32_t p_richedit_load(HWND window, const char* file, int format);
int32_t p_richedit_save(HWND window, const char* file, int format);
int32_t p_richedit_load_rtf(HWND window, const char* file);
int32_t p_richedit_load_text(HWND window, const char* file);
int32_t p_richedit_save_rtf(HWND window, const char* file);
int32_t p_richedit_save_text(HWND window, const char* file);
// The runtime's table of the four routines, in this order: load RTF, load text, save RTF, save
// text (filled at the GUI start).
using p_richedit_routine = int32_t (*)(HWND window, const char* file);
extern p_richedit_routine p_richedit_routines[4];
void p_richedit_routines_install();
