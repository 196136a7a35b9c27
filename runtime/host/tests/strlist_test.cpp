// The string list on the real host: filling edit controls, list and combo boxes (through the GUI
// thread), list views with columns split at `listdel`, controls of other classes; and a
// rich-edit control saved and loaded again as RTF and as text, byte for byte.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/sysvars.h"
#include "host/create.h"
#include "host/host.h"
#include "host/requests.h"
#include "host/strlist.h"
#include "host_checks.h"

namespace {

// Creates a control of the given kind as a child of the main window at 5,5, sized 300 by 120, and
// turns the returned value into a window handle. The text argument is the create call's text: the
// tests pass "1" to a list box to get a sorted box, and "0" to a choice box to keep the list
// order.
HWND make(const char* kind, const char* text = "") {
  return handle_from<HWND>(
      p_create(kind, vi(cell_of(p_main_window_handle())), vs(text), vi(5), vi(5), vi(300), vi(120)));
}

void destroy(HWND window) {
  // The request record lives on this frame and is handed over by address as the LPARAM.
  p_destroy_request r = {window, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&r));
}

void fill_list(const std::vector<std::string>& items) {
  // The list is cleared first, so each case starts from exactly the given items, added in order.
  p_strlist_clear();
  for (const std::string& item : items) p_strlist_add(p_string(item.c_str()));
}

std::string window_text(HWND window) {
  // The buffer is zeroed and holds at most 255 characters, so longer text comes back cut short.
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Reads the item count, then each item's text by index. It serves list boxes and combo boxes
// alike: the caller passes the matching pair of count and text messages (LB_ or CB_).
std::vector<std::string> list_items(HWND list, UINT count_message, UINT text_message) {
  std::vector<std::string> items;
  LRESULT n = SendMessageA(list, count_message, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[128] = {};
    SendMessageA(list, text_message, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// The rows of a list view, each as its columns joined by "/".
std::vector<std::string> rows_of(HWND view, int columns) {
  std::vector<std::string> rows;
  LRESULT n = SendMessageA(view, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT row = 0; row < n; ++row) {
    std::string joined;
    // Each column is read through its sub-item index. An empty column comes back as empty text, so
    // the row "nur" in three columns reads as "nur//".
    for (int column = 0; column < columns; ++column) {
      char text[64] = {};
      LVITEMA item = {};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(view, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      // A "/" goes before every column but the first.
      joined += (column ? "/" : "") + std::string(text);
    }
    rows.push_back(joined);
  }
  return rows;
}

// ---- The list itself.

TEST(StringList, AddClearAndTheLastIndex) {
  // An empty list has -1 as its last index.
  p_strlist_clear();
  EXPECT_EQ(p_strlist_last_index(), -1);
  p_strlist_clear();  // already cleared: nothing
  // The add call returns the new item's index: 0 for the first, then 1.
  EXPECT_EQ(p_strlist_add(p_string("a")), 0);
  EXPECT_EQ(p_strlist_add(p_string("b")), 1);
  EXPECT_EQ(p_strlist.count, 2);
  EXPECT_STREQ(p_strlist.first->item->c_str(), "a");
  EXPECT_STREQ(p_strlist.last->item->c_str(), "b");
  // The last item links back to the first, so with two items the list runs both ways.
  EXPECT_EQ(p_strlist.last->previous, p_strlist.first);
  p_strlist_clear();
  EXPECT_EQ(p_strlist.count, 0);
  // After clearing, the count is 0, there is no first item, and indices start again at 0.
  EXPECT_EQ(p_strlist.first, nullptr);
  EXPECT_EQ(p_strlist_add(p_string("c")), 0);
  p_strlist_clear();
}

// ---- Into controls.

TEST(StringList, EditControlGetsTheItemsJoinedByLineBreaks) {
  // The edit starts with text of its own, so each case shows that the list replaces it.
  HWND edit = make("multiedit", "vorher");
  // Items are joined with CRLF and no break at the end. Two empty items give a single "\r\n"; one
  // empty item gives empty text.
  struct { std::vector<std::string> items; const char* text; } cases[] = {
      {{"x"}, "x"}, {{"a", "b"}, "a\r\nb"}, {{"", ""}, "\r\n"}, {{""}, ""}};
  for (const auto& c : cases) {
    fill_list(c.items);
    // The return value is the number of items in the list.
    EXPECT_EQ(p_strlist_to_control(edit), static_cast<int32_t>(c.items.size()));
    EXPECT_EQ(window_text(edit), c.text);
  }
  p_strlist_clear();
  // A marker text shows that an empty list leaves the control as it was.
  SetWindowTextA(edit, "bleibt");
  EXPECT_EQ(p_strlist_to_control(edit), 0);  // no list: nothing done
  EXPECT_EQ(window_text(edit), "bleibt");
  destroy(edit);
}

TEST(StringList, ListAndComboBoxesAreFilledInListOrder) {
  fill_list({"Birne", "Apfel", "Kirsche"});
  HWND list = make("listbox");
  EXPECT_EQ(p_strlist_to_control(list), 3);
  EXPECT_EQ(list_items(list, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"Birne", "Apfel", "Kirsche"}));
  // The items go in in list order, and this box orders them itself: Apfel, Birne, Kirsche.
  HWND sorted = make("listbox", "1");
  p_strlist_to_control(sorted);
  EXPECT_EQ(list_items(sorted, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"Apfel", "Birne", "Kirsche"}));
  HWND combo = make("choicebox", "0");
  EXPECT_EQ(p_strlist_to_control(combo), 3);
  EXPECT_EQ(list_items(combo, CB_GETCOUNT, CB_GETLBTEXT), (std::vector<std::string>{"Birne", "Apfel", "Kirsche"}));
  for (HWND w : {list, sorted, combo}) destroy(w);
  p_strlist_clear();
}

// A class name that only begins with a known prefix counts: the combo-box-ex class takes the
// combo-box path; a rich edit's class matches none and is error 280, the control untouched.
TEST(StringList, ClassPrefixesDecideAndOtherClassesAreError280) {
  fill_list({"eins", "zwei"});
  // The combo-box-ex control is built directly through a create request, because its class name is
  // set here rather than chosen by a kind.
  p_create_request r = {};
  r.style = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST;
  r.class_name = WC_COMBOBOXEXA;
  r.text = "";
  r.parent = p_main_window_handle();
  r.width = 100;
  r.height = 100;
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&r));
  ASSERT_NE(r.result, nullptr);
  {
    // The recorder collects failure messages only while this block is open.
    failure_recorder failures;
    EXPECT_EQ(p_strlist_to_control(r.result), 2);
    EXPECT_TRUE(failures.messages.empty());
  }
  HWND rich = make("richedit", "reich");
  HWND button = make("button", "Knopf");
  for (HWND w : {rich, button}) {
    failure_recorder failures;
    // Even with error 280, the item count comes back.
    EXPECT_EQ(p_strlist_to_control(w), 2);
    EXPECT_EQ(failures.messages, std::vector<std::string>{"Funktion nicht auf dieses Fensterobjekt anwendbar!"});
  }
  // Neither control's text was changed by the failed call.
  EXPECT_EQ(window_text(rich), "reich");
  EXPECT_EQ(window_text(button), "Knopf");
  for (HWND w : {r.result, rich, button}) destroy(w);
  p_strlist_clear();
}

TEST(StringList, ListViewRowsWithColumnsSplitAtListdel) {
  // The spec string names three column groups; the rows are read back as three columns.
  HWND view = handle_from<HWND>(p_create("gridbox", vi(cell_of(p_main_window_handle())),
                                         vs("A;0;50;B;0;50;C;0;50"), vi(0), vi(5), vi(5), vi(300), vi(120)));
  // With "|", "a|b|c" fills three columns, "nur" only the first, and "a|b|" leaves the third
  // empty. With "||", a single bar stays inside a column: "p|q||r" gives "p|q" and "r".
  struct { const char* separator; std::vector<std::string> items; std::vector<std::string> rows; } cases[] = {
      {"|", {"a|b|c", "nur", "a|b|"}, {"a/b/c", "nur//", "a/b/"}},
      {"||", {"x||y", "p|q||r"}, {"x/y/", "p|q/r/"}},
      {"", {"a|b"}, {"a|b//"}},  // an empty separator splits nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.separator);
    // Rows are removed between cases; otherwise they would pile up across cases.
    SendMessageA(view, LVM_DELETEALLITEMS, 0, 0);
    // p_set returns the old value, which is put back after each case so later code sees the
    // original listdel.
    p_variant old = p_set("listdel", vs(c.separator));
    fill_list(c.items);
    EXPECT_EQ(p_strlist_to_control(view), static_cast<int32_t>(c.items.size()));
    EXPECT_EQ(rows_of(view, 3), c.rows);
    p_set("listdel", old);
  }
  // A row at a given index goes in there; -1 goes after the last.
  SendMessageA(view, LVM_DELETEALLITEMS, 0, 0);
  // With -1 the row goes after the last one, so the first two rows land at 0 and 1.
  EXPECT_EQ(p_listview_add_row(view, -1, p_string("erste")), 0);
  EXPECT_EQ(p_listview_add_row(view, -1, p_string("dritte")), 1);
  // Inserting at index 1 pushes "dritte" down to index 2. This row splits at "|" under the
  // restored listdel.
  EXPECT_EQ(p_listview_add_row(view, 1, p_string("zweite|2")), 1);
  EXPECT_EQ(rows_of(view, 2), (std::vector<std::string>{"erste/", "zweite/2", "dritte/"}));
  destroy(view);
  p_strlist_clear();
}

// ---- Rich edit streaming.

TEST(RichEdit, RtfAndTextSurviveSaveAndLoadByteForByte) {
  // The first control is saved; the second one loads what was saved and is saved again.
  HWND first = make("richedit");
  HWND second = make("richedit");
  ASSERT_TRUE(p_is_richedit(first));
  // The text includes bytes above 127, to check that they survive the round trip.
  SetWindowTextA(first, "Erste Zeile\r\nZweite Zeile mit \xE4\xF6\xFC");
  const std::string a = path_in("a.rtf"), b = path_in("b.rtf");
  ASSERT_EQ(p_richedit_save_rtf(first, a.c_str()), 0);
  std::string saved = read_file(a);
  // A saved file must begin with the RTF header.
  EXPECT_EQ(saved.compare(0, 5, "{\\rtf"), 0) << saved;
  // The modified flag is set before loading, so the check below shows that loading clears it.
  SendMessageA(second, EM_SETMODIFY, 1, 0);
  ASSERT_EQ(p_richedit_load_rtf(second, a.c_str()), 0);
  EXPECT_EQ(SendMessageA(second, EM_GETMODIFY, 0, 0), 0);
  ASSERT_EQ(p_richedit_save_rtf(second, b.c_str()), 0);
  // Saving the loaded content again must give exactly the same bytes as the first save.
  EXPECT_EQ(read_file(b), saved);

  // A plain-text round trip, with CRLF line breaks and a byte above 127.
  const std::string text = "Eins\r\nZwei \xDF\r\nDrei", t = path_in("t.txt"), u = path_in("u.txt");
  write_file(t, text);
  ASSERT_EQ(p_richedit_load_text(first, t.c_str()), 0);
  ASSERT_EQ(p_richedit_save_text(first, u.c_str()), 0);
  EXPECT_EQ(read_file(u), text);

  // The routines' table, in its order.
  EXPECT_EQ(p_richedit_routines[0], p_richedit_load_rtf);
  EXPECT_EQ(p_richedit_routines[1], p_richedit_load_text);
  EXPECT_EQ(p_richedit_routines[2], p_richedit_save_rtf);
  EXPECT_EQ(p_richedit_routines[3], p_richedit_save_text);
  destroy(first);
  destroy(second);
}

TEST(RichEdit, FailuresGiveTheSystemsCode) {
  // A plain edit is not a rich edit, so each routine returns 87 without touching the file.
  HWND edit = make("edit", "kein reiches");
  const std::string absent = path_in("gibt-es-nicht.rtf");
  EXPECT_EQ(p_richedit_load_rtf(edit, absent.c_str()), 87);
  EXPECT_EQ(p_richedit_save_text(edit, path_in("nie.txt").c_str()), 87);
  EXPECT_EQ(GetFileAttributesA(path_in("nie.txt").c_str()), INVALID_FILE_ATTRIBUTES);  // nothing opened
  HWND rich = make("richedit", "x");
  // For a real rich edit, a missing file gives the system's own code.
  EXPECT_EQ(p_richedit_load_rtf(rich, absent.c_str()), ERROR_FILE_NOT_FOUND);
  destroy(rich);
  EXPECT_EQ(p_richedit_load_text(rich, absent.c_str()), 87);  // a destroyed window
  destroy(edit);
}

}  // namespace

int main(int argc, char** argv) { return run_checks_on_host(argc, argv, 640, 480); }
