// The program dialogs, user messages, the notification queue and the text output on the real
// host. The dialogs come from this program's own templates and are driven from a second thread
// with posted commands (OK, Cancel, a double click, nothing selected) while the program thread
// waits for its request; the text output is read back from the main window's back buffer.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/dll_call.h"
#include "core/sysvars.h"
#include "host/host.h"
#include "host/host_state.h"
#include "host/request_work.h"
#include "host/requests.h"
#include "host/strlist.h"
#include "host/text_output.h"
#include "host_checks.h"
#include "support/calling_conventions.h"

namespace {

// ---- Driving a modal dialog from a second thread.

// Waits for the dialog with the title (up to a minute: a busy machine may be slow to show it),
// then runs `act` on it (on the driver's thread).
class dialog_driver {
 public:
  dialog_driver(const char* title, std::function<void(HWND)> act)
      : thread_([title, act, this] {
          const DWORD start = GetTickCount();
          while (GetTickCount() - start < 60000) {
            HWND dialog = FindWindowA("#32770", title);
            if (dialog && IsWindowVisible(dialog)) {
              found_ = true;
              act(dialog);
              return;
            }
            Sleep(20);
          }
        }) {}
  ~dialog_driver() { thread_.join(); }
  bool found() {
    thread_.join();
    thread_ = std::thread([] {});
    return found_;
  }

 private:
  bool found_ = false;
  std::thread thread_;
};

void press(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string item_text(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void fill_list(const std::vector<std::string>& items) {
  p_strlist_clear();
  for (const std::string& item : items) p_strlist_add(p_string(item.c_str()));
}

std::vector<std::string> list_now() {
  std::vector<std::string> items;
  for (CStringList::node* n = p_strlist.first; n; n = n->next) items.push_back(n->item->c_str());
  return items;
}

// ---- The input box.

TEST(InputBox, OkGivesTheTypedTextAndCancelAnEmptyOne) {
  char given[] = "Vorgabe";
  std::string prompt_seen, text_seen;
  p_input_request r = {"Wie heisst du?", "Eingabe eins", given};
  dialog_driver ok("Eingabe eins", [&](HWND dialog) {
    prompt_seen = item_text(dialog, 100);
    text_seen = item_text(dialog, 101);
    SetDlgItemTextA(dialog, 101, "Zelmora");
    press(dialog, IDOK);
  });
  p_request_post(req_input_dialog, reinterpret_cast<LPARAM>(&r));
  ASSERT_TRUE(ok.found());
  EXPECT_EQ(prompt_seen, "Wie heisst du?");
  EXPECT_EQ(text_seen, "Vorgabe");
  ASSERT_NE(r.text, given);  // a new buffer the issuer frees
  EXPECT_STREQ(r.text, "Zelmora");
  EXPECT_EQ(p_input_cells.dialog_result, 1);
  std::free(r.text);

  p_input_request c = {"Noch einmal?", "Eingabe zwei", given};
  dialog_driver cancel("Eingabe zwei", [](HWND dialog) { press(dialog, IDCANCEL); });
  p_request_post(req_input_dialog, reinterpret_cast<LPARAM>(&c));
  ASSERT_TRUE(cancel.found());
  ASSERT_NE(c.text, given);
  EXPECT_STREQ(c.text, "");
  EXPECT_EQ(p_input_cells.dialog_result, 2);
  std::free(c.text);
}

// ---- The edit-text dialog.

// The dialog shows the list; OK stores the lines typed (an empty control still has one empty
// line, read into a buffer that exists before the first line); Cancel keeps the list.
TEST(EditBox, ShowsTheListAndStoresTheLinesOnOk) {
  struct {
    const char* title;
    std::vector<std::string> before;
    const char* shown;
    const char* typed;
    int button;
    int32_t result;
    std::vector<std::string> after;
  } cases[] = {
      {"Text eins", {"a", "b"}, "a\r\nb", "eins\r\n\r\ndrei", IDOK, 1, {"eins", "", "drei"}},
      {"Text leer", {"weg"}, "weg", "", IDOK, 1, {""}},
      {"Text drei", {"bleibt"}, "bleibt", "anders", IDCANCEL, 0, {"bleibt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    fill_list(c.before);
    std::string shown;
    p_editbox_request r = {c.title, 1, -5};
    dialog_driver driver(c.title, [&](HWND dialog) {
      shown = item_text(dialog, 101);
      SetDlgItemTextA(dialog, 101, c.typed);
      press(dialog, c.button);
    });
    p_request_post(req_editbox_dialog, reinterpret_cast<LPARAM>(&r));
    ASSERT_TRUE(driver.found());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(list_now(), c.after);
  }
}

TEST(EditBox, AMissingTemplateOpensNothing) {
  p_editbox_request missing = {"Text zwei", 2, -5};  // "EDITBOX2": not among this program's templates
  p_request_post(req_editbox_dialog, reinterpret_cast<LPARAM>(&missing));
  EXPECT_EQ(missing.result, -1);
}

// ---- The list-choose dialog.

struct choose_case {
  const char* title;
  std::function<void(HWND dialog, HWND list)> act;
  const char* chosen;
  LONG dialog_result;
};

TEST(ListBox, ChoosingByOkDoubleClickNothingAndCancel) {
  fill_list({"Birne", "Apfel", "Kirsche"});
  const choose_case cases[] = {
      {"Wahl eins", [](HWND d, HWND l) { SendMessageA(l, LB_SETCURSEL, 1, 0); press(d, IDOK); }, "Apfel", 1},
      {"Wahl zwei",
       [](HWND d, HWND l) {
         SendMessageA(l, LB_SETCURSEL, 2, 0);
         PostMessageA(d, WM_COMMAND, MAKEWPARAM(101, LBN_DBLCLK), reinterpret_cast<LPARAM>(l));
       },
       "Kirsche", 1},
      {"Wahl drei", [](HWND d, HWND) { press(d, IDOK); }, "", 1},
      {"Wahl vier", [](HWND d, HWND l) { SendMessageA(l, LB_SETCURSEL, 0, 0); press(d, IDCANCEL); }, "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    LRESULT count = 0, extent = 0;
    p_listbox_request r = {c.title, 1, nullptr};
    dialog_driver driver(c.title, [&](HWND dialog) {
      HWND list = GetDlgItem(dialog, 101);
      count = SendMessageA(list, LB_GETCOUNT, 0, 0);
      extent = SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0);
      c.act(dialog, list);
    });
    p_request_post(req_listbox_dialog, reinterpret_cast<LPARAM>(&r));
    ASSERT_TRUE(driver.found());
    EXPECT_EQ(count, 3);
    EXPECT_GT(extent, 0);  // wide enough for the longest item: the list scrolls sideways
    ASSERT_NE(r.chosen, nullptr);
    EXPECT_STREQ(r.chosen, c.chosen);
    EXPECT_EQ(p_input_cells.dialog_result, c.dialog_result);
    std::free(r.chosen);
  }
  p_listbox_request missing = {"Wahl fuenf", 3, nullptr};  // "LISTBOX3" is not in this program
  p_request_post(req_listbox_dialog, reinterpret_cast<LPARAM>(&missing));
  EXPECT_EQ(missing.chosen, nullptr);
  p_strlist_clear();
}

// ---- User messages and the notification queue.

TEST(UserMessages, RegisteredMessagesAreQueuedAndAnswered) {
  HWND main = p_main_window_handle();
  EXPECT_EQ(p_request_send(req_user_messages, 0), 0);
  EXPECT_EQ(p_request_send(req_user_messages, 0x401), 1);
  EXPECT_EQ(p_request_send(req_user_messages, 0x402), 2);
  EXPECT_EQ(p_user_message_result(0x401), 0x401);  // nothing stored: the number itself
  p_user_result_request stored = {0x402, 77, 0};
  EXPECT_EQ(p_request_send(req_user_message_result, reinterpret_cast<LPARAM>(&stored)), 1);
  g_window.user_message_mode = 1;
  EXPECT_EQ(SendMessageA(main, 0x401, 5, 6), 0x401);
  EXPECT_EQ(SendMessageA(main, 0x402, 7, 8), 77);
  g_window.user_message_mode = 0;
  p_user_message_record record = {};
  EXPECT_EQ(p_request_send(req_user_message_fetch, reinterpret_cast<LPARAM>(&record)), 1);
  EXPECT_EQ(record.message, 0x401u);
  EXPECT_EQ(record.wparam, 5u);
  EXPECT_EQ(p_request_send(req_user_message_fetch, reinterpret_cast<LPARAM>(&record)), 1);
  EXPECT_EQ(record.lparam, 8);
  EXPECT_EQ(p_request_send(req_user_message_fetch, reinterpret_cast<LPARAM>(&record)), 0);
  p_request_send(req_user_messages, 0);
}

TEST(Notifications, OnlyTwoFitTheQueue) {
  HWND main = p_main_window_handle();
  p_notify_queue_enable(true);
  for (int i = 1; i <= 3; ++i) {
    NMHDR header = {reinterpret_cast<HWND>(static_cast<intptr_t>(0x100 * i)), static_cast<UINT_PTR>(i),
                    static_cast<UINT>(NM_CLICK)};
    SendMessageA(main, WM_NOTIFY, i, reinterpret_cast<LPARAM>(&header));
  }
  p_notify_queue_enable(false);
  const LONG m = p_handle_cell(main), click = static_cast<LONG>(NM_CLICK);
  EXPECT_EQ(p_notify_queue_values(), (std::vector<LONG>{0x100, click, m, 0x200, click, m}));
}

// ---- Text output, read back from the back buffer.

void print(const char* text, int mode, int wrap = 0, int pad = 0) {
  on_gui([=] { p_window_print(p_string(text), mode, wrap, pad); });
}

int cw() { return g_host.char_width; }
int ch() { return g_host.char_height; }

// The colours of character cell (column, line) in the back buffer, read on the GUI thread: it
// paints from the back buffer whenever the window needs it, and a device context serves one
// thread at a time (a read from the program thread meanwhile fails and gives CLR_INVALID).
std::vector<COLORREF> cell_colours(int column, int line) {
  std::vector<COLORREF> colours;
  on_gui([&] {
    for (int y = line * ch(); y < (line + 1) * ch(); ++y)
      for (int x = column * cw(); x < (column + 1) * cw(); ++x)
        colours.push_back(GetPixel(g_window.buffer_dc, x, y));
  });
  return colours;
}

// The pixels of character cell (column, line) in the back buffer that are not `background`.
int ink(int column, int line, COLORREF background = 0xFFFFFF) {
  int n = 0;
  for (COLORREF c : cell_colours(column, line)) n += c != background;
  return n;
}

struct position {
  int column, line;
  bool operator==(const position& o) const { return column == o.column && line == o.line; }
};
std::ostream& operator<<(std::ostream& out, const position& p) { return out << p.column << "," << p.line; }
position now() { return {g_window.text_column, g_window.text_line}; }

class TextOutput : public ::testing::Test {
 protected:
  void SetUp() override { p_cls(); }  // white, position 0, 0
  int columns() { return p_client_width(p_main_window_handle()) / cw(); }
};

TEST_F(TextOutput, ModesLeaveThePositionAfterTheText) {
  struct { const char* text; int mode; position after; } cases[] = {
      {"AB", 1, {2, 0}}, {"AB", 0, {3, 0}}, {"AB", 2, {0, 1}}, {"A\r\nB\n", 1, {2, 0}}, {"", 2, {0, 1}}};
  for (const auto& c : cases) {
    p_cls();
    print(c.text, c.mode);
    EXPECT_EQ(now(), c.after) << c.text << " mode " << c.mode;
    if (c.text[0]) {
      EXPECT_GT(ink(0, 0), 0);
      EXPECT_GT(ink(1, 0), 0);
      EXPECT_EQ(ink(2, 0), 0);  // mode 0's blank is white on white
    }
  }
}

TEST_F(TextOutput, PaddingToStrwidth) {
  p_variant old = p_set("strwidth", vi(5));
  print("ab", 1, 0, 1);
  EXPECT_EQ(now(), (position{5, 0}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ink(i, 0), 0) << i;
  EXPECT_GT(ink(3, 0), 0);
  EXPECT_GT(ink(4, 0), 0);
  print("cd", 1, 0, 0);  // without pad: as it is
  EXPECT_EQ(now(), (position{7, 0}));
  p_set("strwidth", old);
}

TEST_F(TextOutput, WrapPutsTheRestOnTheNextLine) {
  const int n = columns();
  g_window.text_column = n - 3;
  print("ABCDEF", 1, 1);
  EXPECT_EQ(now(), (position{3, 1}));
  for (int i = n - 3; i < n; ++i) EXPECT_GT(ink(i, 0), 0) << i;
  for (int i = 0; i < 3; ++i) EXPECT_GT(ink(i, 1), 0) << i;
  EXPECT_EQ(ink(3, 1), 0);
  // A column already at the edge: everything goes on the next line.
  p_cls();
  g_window.text_column = n;
  print("xy", 1, 1);
  EXPECT_EQ(now(), (position{2, 1}));
  EXPECT_GT(ink(0, 1), 0);
}

// A client area narrower than one character: one character per line, and the print ends.
TEST_F(TextOutput, NarrowWindowPrintsOneCharacterPerLine) {
  p_window_place(0, 0, cw() / 2, 480);
  print("abc", 1, 1);
  EXPECT_EQ(now(), (position{1, 2}));
  p_window_place(0, 0, 640, 480);
}

TEST_F(TextOutput, ColoursFromTheTable) {
  g_host.fg_index = 12;  // 0x0000FF
  g_host.bg_index = 14;  // 0x00FFFF
  print("W", 1);
  g_host.fg_index = 0;
  g_host.bg_index = 15;
  // Red ink on yellow paper, and the edges of the glyph between the two: red full, blue none.
  int red = 0, yellow = 0, other = 0;
  for (COLORREF c : cell_colours(0, 0)) {
    red += c == 0x0000FF;
    yellow += c == 0x00FFFF;
    other += GetRValue(c) != 255 || GetBValue(c) != 0;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(yellow, 0);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(p_text_colour(7), 0xCCCCCCu);
}

TEST_F(TextOutput, TheLastLineScrollsTheWindowUp) {
  const int last = p_client_height(p_main_window_handle()) / ch() - 1;
  g_window.text_line = last - 1;
  print("S", 2);  // on the line before the last; the position moves to the last
  ASSERT_EQ(now(), (position{0, last}));
  print("T", 1);
  EXPECT_EQ(now(), (position{1, last - 1}));
  EXPECT_GT(ink(0, last - 2), 0);  // S moved up one line
  EXPECT_GT(ink(0, last - 1), 0);  // T where S was
  EXPECT_EQ(ink(1, last - 1), 0);
}

// ---- Typed line input, echoed through the text output.

void type(const std::vector<WPARAM>& keys) {
  HWND main = p_main_window_handle();
  for (WPARAM k : keys) PostMessageA(main, WM_CHAR, k, 1);
  p_result_request q = {};
  p_request_post(req_queue_status, reinterpret_cast<LPARAM>(&q));  // after the characters
}

TEST_F(TextOutput, TypedLineIsEchoedAndEditedUntilReturn) {
  on_gui([] { p_line_input_begin(); });
  type({'\b', 'H', 'i', 27, '\t', '\b', '!'});
  EXPECT_TRUE(p_line_input_on());
  EXPECT_STREQ(p_line_input_text().c_str(), "H!");
  EXPECT_EQ(now(), (position{2, 0}));
  type({'\r'});
  EXPECT_FALSE(p_line_input_on());
  EXPECT_STREQ(p_line_input_text().c_str(), "H!");
  EXPECT_EQ(now(), (position{0, 1}));
  EXPECT_GT(ink(0, 0), 0);
  EXPECT_GT(ink(1, 0), 0);
  EXPECT_EQ(ink(2, 0), 0);  // the "i" was wiped by Backspace
}

}  // namespace

int main(int argc, char** argv) { return run_checks_on_host(argc, argv, 640, 480); }
