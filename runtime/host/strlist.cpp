// strlist: the string list, and filling a control from it by the control's class.
#include "host/strlist.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/sysvars.h"
#include "host/host_state.h"

// The one list that p_strlist_add fills, p_strlist_clear empties and p_strlist_to_control reads.
CStringList p_strlist;

namespace {

// Index of the last added item, equal to the list count minus one; -1 makes clearing and filling
// return early.
int32_t g_last_index = -1;  // -1: no list

// Case-insensitive prefix test, so "ListBox" matches, and so does any longer class name that
// begins with LISTBOX.
bool class_begins(const char* name, const char* prefix) {
  size_t n = std::strlen(prefix);
  return std::strlen(name) >= n && _strnicmp(name, prefix, n) == 0;
}

void post_items(HWND window, UINT message) {
  p_list_to_control_request* r = new p_list_to_control_request{window, message, &p_strlist};
  p_request_post(req_list_to_control, reinterpret_cast<LPARAM>(r));
  delete r;
}

// Items are joined with CRLF and the final separator is trimmed, so items a and b give "a\r\nb".
// Each item adds its stored length, but SetWindowTextA stops at the first NUL.
void set_edit_text(HWND window) {
  std::string text;
  for (CStringList::node* n = p_strlist.first; n; n = n->next) {
    if (!n->item) continue;
    text.append(n->item->c_str(), static_cast<size_t>(n->item->length));
    text.append("\r\n");
  }
  if (text.size() >= 2) text.resize(text.size() - 2);
  SetWindowTextA(window, text.c_str());
}

void set_row_text(HWND list_view, UINT message, int32_t row, int column, const char* text) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text);
  SendMessageA(list_view, message, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

CStringList::~CStringList() { free_nodes(); }

// Appends at the tail and links both ways. Items are not freed by the list; p_strlist_clear
// deletes them.
CStringList::node* CStringList::append(p_string* item) {
  node* n = new node{nullptr, last, item};
  if (last) last->next = n;
  if (!first) first = n;
  last = n;
  ++count;
  return n;
}

// Deletes only the nodes, not their items, then resets the list to empty.
void CStringList::free_nodes() {
  if (count != 0 && first) {
    for (node* n = first; n;) {
      node* next = n->next;
      delete n;
      n = next;
    }
  }
  first = nullptr;
  last = nullptr;
  count = 0;
}

// Stores a heap copy of the text and returns its zero-based index, so the third add returns 2.
int32_t p_strlist_add(const p_string& text) {
  p_strlist.append(new p_string(text));
  g_last_index = p_strlist.count - 1;
  return g_last_index;
}

void p_strlist_clear() {
  if (g_last_index == -1) return;
  for (CStringList::node* n = p_strlist.first; n && n->item; n = n->next) {
    delete n->item;
    n->item = nullptr;
  }
  p_strlist.free_nodes();
  g_last_index = -1;
}

int32_t p_strlist_last_index() { return g_last_index; }

// Chooses by the window's class: list and combo boxes receive the items through the GUI thread's
// list request, an edit gets the joined text, and a list view gets one row per item; any other
// class raises error 280. The return value is the item count, or 0 when the list is empty.
int32_t p_strlist_to_control(HWND window) {
  if (g_last_index == -1) return 0;
  char name[128] = "";
  GetClassNameA(window, name, sizeof name);
  if (class_begins(name, "LISTBOX")) {
    post_items(window, LB_ADDSTRING);
  } else if (class_begins(name, "COMBOBOX")) {
    post_items(window, CB_ADDSTRING);
  } else if (class_begins(name, "EDIT")) {
    set_edit_text(window);
  } else if (class_begins(name, "SYSLISTVIEW")) {
    for (CStringList::node* n = p_strlist.first; n; n = n->next)
      if (n->item) p_listview_add_row(window, -1, *n->item);
  } else {
    p_error(280, nullptr);
  }
  return g_last_index + 1;
}

int32_t p_listview_add_row(HWND list_view, int32_t row, const p_string& item) {
  const std::string text(item.c_str());  // up to the first NUL, as the control reads it
  const std::string separator(p_listdel().c_str(), static_cast<size_t>(p_listdel().length));
  // An empty separator splits nothing: the whole item is the first column.
  size_t end = separator.empty() ? std::string::npos : text.find(separator);
  if (row == -1) row = static_cast<int32_t>(SendMessageA(list_view, LVM_GETITEMCOUNT, 0, 0));
  const std::string first = text.substr(0, end);
  int32_t index = static_cast<int32_t>([&] {
    LVITEMA entry = {};
    entry.mask = LVIF_TEXT;
    entry.iItem = row;
    entry.pszText = const_cast<char*>(first.c_str());
    return SendMessageA(list_view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&entry));
  }());
  for (int column = 1; end != std::string::npos; ++column) {
    size_t start = end + separator.size();
    end = text.find(separator, start);
    std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    set_row_text(list_view, LVM_SETITEMTEXTA, index, column, field.c_str());
  }
  return index;
}
