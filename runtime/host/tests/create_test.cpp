// Create on the real host: the table of kinds (names without regard to case, the argument block
// that keeps what earlier calls left, too few arguments, unknown kinds, a program's own kinds),
// fonts measured through GetObject and a device context, and the controls of every family made
// by the GUI thread and queried through Win32.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/address32.h"
#include "core/errors.h"
#include "core/frames.h"
#include "core/sysvars.h"
#include "host/create.h"
#include "host/host.h"
#include "host/requests.h"
#include "host_checks.h"

namespace {

// Reads back the record behind a font cell. GetObjectA must fill the whole LOGFONTA, so a short or
// failed read fails the calling test.
LOGFONTA font_record(int32_t font) {
  LOGFONTA lf = {};
  EXPECT_EQ(GetObjectA(handle_from<HFONT>(font), sizeof lf, &lf), static_cast<int>(sizeof lf));
  return lf;
}

// ---- The table of kinds.

TEST(Kinds, NamesMatchWithoutRegardToCase) {
  // Every spelling of the kind must make a font from the same arguments: face Arial, height 12 and
  // zeros for the rest.
  for (const char* kind : {"font", "FONT", "Font", "fOnT"}) {
    int32_t font = p_create(kind, vs("Arial"), vi(12), vi(0), vi(0), vi(0), vi(0));
    EXPECT_NE(font, 0) << kind;
    p_delete_handle(font);
  }
}

TEST(Kinds, UnknownKindIsError261WithTheKindInCapitals) {
  failure_recorder failures;
  // An unknown kind returns 0 and raises exactly one message, with the kind in capitals: "Wolke7"
  // shows up as "WOLKE7".
  EXPECT_EQ(p_create("Wolke7", vi(1)), 0);
  EXPECT_EQ(failures.messages, std::vector<std::string>{"Unbekanntes Create-Objekt: WOLKE7"});
}

// Slots above the call's arguments keep what an earlier call left in them; a call with too few
// arguments raises error 212 and, when that returns, makes the kind from the block as it stands.
TEST(Kinds, TooFewArgumentsUseWhatEarlierCallsLeft) {
  // The first call fills three slots: a 2 by 2 picture in colour 0x0000FF.
  int32_t first = p_create("hNewPic", vi(2), vi(2), vi(0x0000FF));
  ASSERT_NE(first, 0);
  p_delete_handle(first);
  failure_recorder failures;
  // The second call gives only the width 5 and the height 3, so the colour slot still holds the
  // first call's value. The short call is still completed after error 212 is raised.
  int32_t second = p_create("hnewpic", vi(5), vi(3));
  EXPECT_EQ(failures.messages, std::vector<std::string>{"Zu wenig Parameter!"});
  ASSERT_NE(second, 0);
  pixels p = read_pixels(handle_from<HBITMAP>(second));
  EXPECT_EQ(p.width, 5);
  EXPECT_EQ(p.height, 3);
  EXPECT_EQ(p.at(4, 2), 0xFF0000u);  // the colour of the first call
  p_delete_handle(second);
  // p_create_args exposes the block itself, with the arguments counted from 1. Slot 1 now holds
  // the new width 5, while slot 3 keeps the first call's colour.
  const p_variant* block = p_create_args();
  EXPECT_EQ(block[1].int_value, 5);
  EXPECT_EQ(block[3].int_value, 0x0000FF);
}

// A program's own kind: its procedure gets the arguments in a frame of its own, the other slots
// of that frame reset to the integer 0, and the count; its result's integer is Create's result.
std::vector<std::string> g_seen;
// p_proc_enter opens the procedure's frame and returns the argument count n. The procedure records
// each argument's text, then the slot just above the arguments, then p_param_count, and returns
// twice the first argument. For WOLKE with 21 and "x", the result is 42 and the record is "21",
// "x", "1/0/", "2".
p_variant* cloud_kind(p_variant* result, int count, ...) {
  int n = p_proc_enter(count, nullptr);
  g_seen.clear();
  for (int i = 1; i <= n; ++i) g_seen.push_back(p_current_frame[i].text.c_str());
  const p_variant& above = p_current_frame[n + 1];
  g_seen.push_back(std::to_string(above.type) + "/" + std::to_string(above.int_value) + "/" + above.text.c_str());
  g_seen.push_back(std::to_string(p_param_count));
  p_return_int(p_param_long(1) * 2);
  return p_proc_exit(result, true);
}

TEST(Kinds, AProgramsOwnKindRunsAfterTheBuiltInOnes) {
  // The extension table is shared by the whole process, so it is swapped in only for this test.
  // Only EXPECT checks come before the restore, so the table is put back even when a check fails.
  p_create_extension rows[] = {{"Wolke", cloud_kind}, {"font", nullptr}};
  p_create_extension* saved = p_create_extensions;
  int32_t saved_count = p_create_extension_count;
  p_create_extensions = rows;
  p_create_extension_count = 2;
  EXPECT_EQ(p_create("WOLKE", vi(21), vs("x")), 42);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"21", "x", "1/0/", "2"}));
  int32_t font = p_create("font", vs("Arial"), vi(10), vi(0), vi(0), vi(0), vi(0));  // the built-in row wins
  EXPECT_NE(font, 0);
  p_delete_handle(font);
  p_create_extensions = saved;
  p_create_extension_count = saved_count;
}

// ---- Fonts.

TEST(Fonts, RecordOfTheFontMade) {
  struct {
    const char* face;
    int32_t height, width, bold, italic, underline;
    LONG weight;
  } cases[] = {
      {"Arial", 48, 0, 0, 0, 0, 400},
      {"Courier New", -20, 10, 1, 1, 1, 700},
      {"Arial", 12, 0, -5, 0x101, 0x200, 700},  // bold is any non-zero; italic and underline their low byte
  };
  // Face, height (a negative one too) and width are kept as given. The weight is 700 for any
  // non-zero bold and 400 otherwise. In the third case -5 gives 700, while italic 0x101 and
  // underline 0x200 are stored as 1 and 0.
  for (const auto& c : cases) {
    int32_t font = p_create("Font", vs(c.face), vi(c.height), vi(c.width), vi(c.bold), vi(c.italic), vi(c.underline));
    ASSERT_NE(font, 0);
    LOGFONTA lf = font_record(font);
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWidth, c.width);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic, static_cast<BYTE>(c.italic));
    EXPECT_EQ(lf.lfUnderline, static_cast<BYTE>(c.underline));
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);  // charset at its start value
    EXPECT_EQ(lf.lfEscapement, 0);
    p_delete_handle(font);
  }
}

TEST(Fonts, CharsetAndOrientationSettings) {
  // Settings 0, 2 and 204 match ANSI, SYMBOL and RUSSIAN as they stand; 1 is mapped to OEM and -1
  // to DEFAULT.
  struct { int32_t set; BYTE expected; } cases[] = {{0, ANSI_CHARSET}, {1, OEM_CHARSET}, {-1, DEFAULT_CHARSET},
                                                    {2, SYMBOL_CHARSET}, {204, RUSSIAN_CHARSET}};
  for (const auto& c : cases) {
    p_set("charset", vi(c.set));
    int32_t font = p_create("font", vs("Arial"), vi(20), vi(0), vi(0), vi(0), vi(0));
    EXPECT_EQ(font_record(font).lfCharSet, c.expected) << c.set;
    p_delete_handle(font);
  }
  // Both settings stay in force for later creates, so they are reset to their start values:
  // charset -1 and orientation 0.
  p_set("charset", vi(-1));
  // Orientation 900, in the tenths of a degree that LOGFONT uses, is 90°, and it is written into
  // both lfEscapement and lfOrientation.
  p_set("orientation", vi(900));
  int32_t turned = p_create("font", vs("Arial"), vi(20), vi(0), vi(0), vi(0), vi(0));
  LOGFONTA lf = font_record(turned);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfOrientation, 900);
  p_delete_handle(turned);
  p_set("orientation", vi(0));
}

TEST(Fonts, LongFaceNameIsCutTo31Characters) {
  // lfFaceName holds LF_FACESIZE = 32 characters including the terminating zero, so 40 Fs are cut
  // to 31.
  const std::string face(40, 'F');
  int32_t font = p_create("font", vs(face), vi(20), vi(0), vi(0), vi(0), vi(0));
  ASSERT_NE(font, 0);
  EXPECT_EQ(std::string(font_record(font).lfFaceName), std::string(31, 'F'));
  p_delete_handle(font);
}

// The game's outline font, added from its file as the game does, is the font a device context
// really selects for the face "Vividly", at the height asked for.
TEST(Fonts, TheGamesOutlineFont) {
  std::string file = source_path("data/fonts/Vividly-Regular.otf");
  // AddFontResourceA returns the number of fonts it added; 0 would mean the file was not loaded.
  ASSERT_GT(AddFontResourceA(file.c_str()), 0);
  int32_t font = p_create("Font", vs("Vividly"), vi(48), vi(0), vi(0), vi(0), vi(0));
  ASSERT_NE(font, 0);
  // A memory DC is enough to see which face the font mapper really chose; if it had fallen back to
  // another font, GetTextFaceA would name that font. The old font is selected back in before
  // DeleteDC.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, handle_from<HFONT>(font));
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, face);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_STREQ(face, "Vividly");
  EXPECT_NEAR(tm.tmHeight, 48, 1);  // the rasteriser rounds the cell
  p_delete_handle(font);
  // Removing the file's font again leaves the process's font table as it was before the test.
  RemoveFontResourceA(file.c_str());
}

// ---- Controls, made by the GUI thread and queried through Win32.

HWND as_window(int32_t cell) { return handle_from<HWND>(cell); }

// args holds the arguments that come after the parent. The window style is compared with the
// kShownOnDemand bits masked out, and ex_style lists only the bits that must be set; other
// extended bits may vary.
struct control_case {
  const char* kind;
  std::vector<p_variant> args;  // after the parent
  const char* class_name;
  DWORD style;
  DWORD ex_style;  // the bits that must be set
};

// Controls are owned by the GUI thread, so they are destroyed through a request to that thread.
void destroy(HWND window) {
  p_destroy_request r = {window, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&r));
}

std::string class_of(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Puts the main window's cell in front as the parent, then passes pointers to each variant. The
// pointers point into all, which is not resized after they are taken and lives until p_create_v
// returns.
int32_t create_in_main(const char* kind, const std::vector<p_variant>& args) {
  std::vector<p_variant> all;
  all.push_back(vi(cell_of(main_window())));
  all.insert(all.end(), args.begin(), args.end());
  std::vector<const p_variant*> pointers;
  for (const p_variant& v : all) pointers.push_back(&v);
  return p_create_v(p_string(kind), static_cast<int>(pointers.size()), pointers.data());
}

std::vector<p_variant> at(const char* text, int x, int y, int w, int h) {
  return {vs(text), vi(x), vi(y), vi(w), vi(h)};
}

// Besides the scroll bars, WS_VISIBLE is left out of the style comparison too.
constexpr DWORD kShownOnDemand = WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;

TEST(Controls, EachKindMakesItsClassWithItsStyleAndTheNextId) {
  const control_case cases[] = {
      {"button", at("Los", 5, 5, 80, 24), "Button", 0x50010000, 0},
      {"BUTTON", at("Los", 5, 5, 80, 24), "Button", 0x50010000, 0},
      {"defbutton", at("OK", 5, 5, 80, 24), "Button", 0x50010001, 0},
      {"checkbox", at("Ja", 5, 5, 80, 24), "Button", 0x50010003, 0},
      {"radiobutton", at("Eins", 5, 5, 80, 24), "Button", 0x50010009, 0},
      {"text", at("Hallo", 5, 5, 80, 24), "Static", 0x50000000, 0},
      {"edit", at("abc", 5, 5, 80, 24), "Edit", 0x50010080, WS_EX_CLIENTEDGE},
      {"edit", at("geheim", 5, 5, 80, -20), "Edit", 0x500100A0, WS_EX_CLIENTEDGE},
      {"multiedit", at("a", 5, 5, 80, 60), "Edit", 0x50311144, WS_EX_CLIENTEDGE},
      {"multiedit", at("a", 5, 5, 80, -60), "Edit", 0x50211144, WS_EX_CLIENTEDGE},
      {"listbox", at("", 5, 5, 80, 60), "ListBox", 0x503101C1, WS_EX_CLIENTEDGE},
      {"listbox", at("3", 5, 5, 80, 60), "ListBox", 0x503101CB, WS_EX_CLIENTEDGE},
      {"sortedlistbox", at("0", 5, 5, 80, 60), "ListBox", 0x50B101C3, WS_EX_CLIENTEDGE},
      {"choicebox", at("", 5, 5, 80, 100), "ComboBox", 0x54210703, 0},
      {"choicebox", at("0", 5, 5, 80, 100), "ComboBox", 0x54210603, 0},
      {"choicebox", at("2", 5, 5, 80, 100), "ComboBox", 0x54210602, 0},
      {"groupbox", at("Gruppe", 5, 5, 80, 60), "Button", 0x50020007, 0},
      {"hscroll", at("", 5, 5, 80, 16), "ScrollBar", 0x50010000, 0},
      {"vscroll", at("", 5, 5, 16, 80), "ScrollBar", 0x50010001, 0},
      {"dateedit", at("", 5, 5, 120, 24), "SysDateTimePick32", 0x50000000, WS_EX_CLIENTEDGE},
      {"timeedit", at("", 5, 5, 120, 24), "SysDateTimePick32", 0x50000009, WS_EX_CLIENTEDGE},
      {"treeview", {vi(0), vi(5), vi(5), vi(80), vi(80)}, "SysTreeView32", 0x50000027, WS_EX_CLIENTEDGE},
  };
  // The trace names the kind, the text and the height; for example "edit geheim -20" marks the row
  // where a negative height picks a second edit style.
  LONG last_id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.args[0].text.c_str() + " " + std::to_string(c.args[4].int_value));
    HWND control = as_window(create_in_main(c.kind, c.args));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(class_of(control), c.class_name);
    // List and combo boxes show their scroll bars only when needed and say so in their style.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & ~kShownOnDemand, c.style & ~kShownOnDemand);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)) & c.ex_style, c.ex_style);
    EXPECT_EQ(GetParent(control), main_window());
    EXPECT_EQ(GetWindowThreadProcessId(control, nullptr), p_gui_thread_id());
    // Every id must be greater than the one before it, even though each control is destroyed
    // first, so a destroyed control's id is not handed out again.
    LONG id = GetWindowLongA(control, GWL_ID);
    EXPECT_GT(id, last_id);
    last_id = id;
    destroy(control);
  }
}

TEST(Controls, PasswordEditIsAsHighAsTheHeightGiven) {
  // The negative height picks the style, and its absolute value still sets the size: -20 gives a
  // window 20 high.
  HWND edit = as_window(create_in_main("edit", at("x", 5, 5, 80, -20)));
  RECT r = {};
  GetWindowRect(edit, &r);
  EXPECT_EQ(r.bottom - r.top, 20);
  destroy(edit);
}

TEST(Controls, ScrollBarsRunFrom0To100) {
  // A new scroll bar runs from 0 to 100 and starts at position 0.
  HWND bar = as_window(create_in_main("hscroll", at("", 5, 5, 80, 16)));
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS;
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 100);
  EXPECT_EQ(info.nPos, 0);
  destroy(bar);
}

// The up-down control is a sibling of the edit. It is found by walking the parent's children for
// an msctls_updown32 whose buddy is this edit; if there is none, the result is null.
HWND up_down_of(HWND edit) {
  for (HWND w = GetWindow(GetParent(edit), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (class_of(w) == "msctls_updown32" && reinterpret_cast<HWND>(SendMessageA(w, UDM_GETBUDDY, 0, 0)) == edit)
      return w;
  return nullptr;
}

TEST(Controls, SpinEditTakesPositionAndLimitsFromItsText) {
  // The text is read as position;lower;upper, and a missing limit defaults to -32767 or 32767.
  // "4;-2", for example, gives position 4, lower -2 and upper 32767. An integer argument works
  // like its text.
  struct { p_variant text; int pos, lower, upper; } cases[] = {
      {vs("5;0;10"), 5, 0, 10}, {vi(7), 7, -32767, 32767}, {vs("3"), 3, -32767, 32767}, {vs("4;-2"), 4, -2, 32767}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.text.c_str());
    HWND edit = as_window(create_in_main("spinedit", {c.text, vi(5), vi(5), vi(60), vi(24)}));
    ASSERT_EQ(class_of(edit), "Edit");
    HWND spin = up_down_of(edit);
    ASSERT_NE(spin, nullptr);
    int lower = 0, upper = 0;
    SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(static_cast<int>(SendMessageA(spin, UDM_GETPOS32, 0, 0)), c.pos);
    // The up-down control is a window of its own, so it is destroyed separately from its edit.
    destroy(spin);
    destroy(edit);
  }
}

TEST(Controls, GridBoxColumnsFromTriples) {
  // The column text is read as triples of title;alignment;width, with alignment 0 for left and 1
  // for right. "Rest;0" lacks its width, so only two columns are made.
  HWND grid = as_window(p_create("gridbox", vi(cell_of(main_window())), vs("Vorname;0;120;Nachname;1;60;Rest;0"),
                                 vi(0), vi(5), vi(5), vi(300), vi(100)));
  ASSERT_EQ(class_of(grid), "SysListView32");
  HWND header = reinterpret_cast<HWND>(SendMessageA(grid, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);  // the incomplete triple makes none
  struct { const char* text; int fmt, cx; } columns[] = {{"Vorname", LVCFMT_LEFT, 120}, {"Nachname", LVCFMT_RIGHT, 60}};
  for (int i = 0; i < 2; ++i) {
    char text[32] = {};
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(grid, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(text, columns[i].text);
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, columns[i].fmt);
    EXPECT_EQ(column.cx, columns[i].cx);
  }
  DWORD extended = static_cast<DWORD>(SendMessageA(grid, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  // The extended style must have all the bits in 0x31 set.
  EXPECT_EQ(extended & 0x31u, 0x31u);
  EXPECT_EQ(GetWindowLongA(grid, GWL_STYLE) & (LVS_SORTASCENDING | LVS_SINGLESEL), LVS_SINGLESEL);
  destroy(grid);
  // With 3 in place of 0, the grid is sorted ascending and not single-selection; the empty column
  // text makes no columns.
  HWND sorted = as_window(p_create("gridbox", vi(cell_of(main_window())), vs(""), vi(3), vi(5), vi(5), vi(300), vi(100)));
  EXPECT_EQ(GetWindowLongA(sorted, GWL_STYLE) & (LVS_SORTASCENDING | LVS_SINGLESEL), LVS_SORTASCENDING);
  EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(SendMessageA(sorted, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0), 0);
  destroy(sorted);
}

TEST(Controls, HiddenGridAndList) {
  // A grid made with no parent stays hidden and parentless. It has 3 columns, each 100 wide and
  // left-aligned; index 2 checks the last one.
  HWND grid = as_window(p_create("grid", vi(3), vi(0)));
  ASSERT_EQ(class_of(grid), "SysListView32");
  EXPECT_FALSE(IsWindowVisible(grid));
  EXPECT_EQ(GetParent(grid), nullptr);
  EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(SendMessageA(grid, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0), 3);
  LVCOLUMNA column = {};
  column.mask = LVCF_WIDTH | LVCF_FMT;
  ASSERT_TRUE(SendMessageA(grid, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&column)));
  EXPECT_EQ(column.cx, 100);
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
  destroy(grid);
  // A hidden list box is both sorted and multiple-selection.
  HWND list = as_window(p_create("LIST", vi(3)));
  ASSERT_EQ(class_of(list), "ListBox");
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & (LBS_SORT | LBS_MULTIPLESEL), LBS_SORT | LBS_MULTIPLESEL);
  destroy(list);
}

// A toolbar keeps its creation style unless a sixth argument is given, whatever an earlier
// call left in the sixth slot.
TEST(Controls, ToolbarStyleOnlyFromASixthArgument) {
  HWND parent = main_window();
  p_create("button", vi(cell_of(parent)), vs("x"), vi(0), vi(0), vi(1), vi(2));  // leaves 2 in slot 6
  HWND plain = as_window(p_create("toolbar", vi(cell_of(parent)), vi(0), vi(3), vi(1), vi(100)));
  ASSERT_EQ(class_of(plain), "ToolbarWindow32");
  EXPECT_EQ(SendMessageA(plain, TB_BUTTONCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(plain, TB_GETSTYLE, 0, 0) & 0xFF0, 0x100);  // not the 0x140 that code 2 would give
  // With a sixth argument of 1, the style reads 0xB41 and the second button's command id is -101.
  HWND styled = as_window(p_create("toolbar", vi(cell_of(parent)), vi(0), vi(2), vi(1), vi(100), vi(1)));
  EXPECT_EQ(SendMessageA(styled, TB_GETSTYLE, 0, 0) & 0xFFFF, 0xB41);
  TBBUTTON button = {};
  SendMessageA(styled, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&button));
  EXPECT_EQ(button.idCommand, -101);
  destroy(plain);
  destroy(styled);
}

TEST(Controls, TabsRichEditStatusTreeAndImages) {
  HWND parent = main_window();
  // Text given to a tab control becomes its one tab.
  HWND tabs = as_window(create_in_main("tabctrl", at("Erste", 5, 5, 200, 100)));
  ASSERT_EQ(class_of(tabs), "SysTabControl32");
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 1);
  char text[16] = {};
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(tabs, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, "Erste");
  destroy(tabs);

  int32_t images = p_create("imagelist", vi(16), vi(16));
  ASSERT_NE(images, 0);
  // The 32-bit cell is turned back into the image list's address with p_addr_from32.
  HIMAGELIST list = static_cast<HIMAGELIST>(p_addr_from32(images));
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 16);
  int32_t bitmap = p_create("hnewpic", vi(32), vi(16), vi(0xFF));
  // A 32 by 16 bitmap added to a 16 by 16 list is split into 32 / 16 = 2 images.
  int32_t strip = p_create("imagelist", vi(16), vi(16), vi(bitmap), vi(0xFF));
  EXPECT_EQ(ImageList_GetImageCount(static_cast<HIMAGELIST>(p_addr_from32(strip))), 2);
  // When an image list cell is passed instead of text, the tab control takes it as its image list
  // and makes no tab; the tree view takes it as its normal image list.
  HWND image_tabs = as_window(create_in_main("tabctrl", {vi(images), vi(5), vi(5), vi(200), vi(100)}));
  EXPECT_EQ(SendMessageA(image_tabs, TCM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(image_tabs, TCM_GETIMAGELIST, 0, 0)), list);
  destroy(image_tabs);
  HWND tree = as_window(create_in_main("treeview", {vi(images), vi(5), vi(5), vi(100), vi(100)}));
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)), list);
  destroy(tree);

  HWND rich = as_window(create_in_main("richedit", at("reich", 5, 5, 200, 100)));
  EXPECT_EQ(class_of(rich), "RichEdit20A");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(rich, GWL_STYLE)) & ~kShownOnDemand, 0x543150C4u & ~kShownOnDemand);
  // A negative height gives the rich edit a different style, while the window is still 40 high.
  HWND flat = as_window(create_in_main("richedit", at("", 5, 5, 200, -40)));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(flat, GWL_STYLE)) & ~kShownOnDemand, 0x54215044u & ~kShownOnDemand);
  RECT r = {};
  GetWindowRect(flat, &r);
  EXPECT_EQ(r.bottom - r.top, 40);
  destroy(rich);
  destroy(flat);

  // The widths array goes to Create as a 32-bit address from p_addr32, and the count of 2 gives
  // two parts. The array is freed only after the status bar has been destroyed.
  int32_t* widths = static_cast<int32_t*>(p_low_alloc(2 * sizeof(int32_t)));
  widths[0] = 100;
  widths[1] = -1;
  HWND status = as_window(p_create("statuswindow", vi(cell_of(parent)), vs("Bereit"), vi(2), vi(p_addr32(widths))));
  ASSERT_EQ(class_of(status), "msctls_statusbar32");
  EXPECT_EQ(SendMessageA(status, SB_GETPARTS, 0, 0), 2);
  char status_text[16] = {};
  SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(status_text));
  EXPECT_STREQ(status_text, "Bereit");
  destroy(status);
  p_low_free(widths);
  p_delete_handle(bitmap);
}

TEST(Controls, PicturesOnButtonsAndStatics) {
  int32_t icon = p_create("hicon", vs("A"));
  int32_t bitmap = p_create("hnewpic", vi(8), vi(8), vi(0));
  HWND icon_button = as_window(create_in_main("iconbutton", {vi(icon), vi(5), vi(5), vi(40), vi(40)}));
  // BM_GETIMAGE returns the same value as the icon cell, so for this kind the cell holds the
  // handle itself.
  EXPECT_EQ(SendMessageA(icon_button, BM_GETIMAGE, IMAGE_ICON, 0), static_cast<LRESULT>(icon));
  EXPECT_EQ(GetWindowLongA(icon_button, GWL_STYLE) & BS_ICON, BS_ICON);
  HWND picture_button = as_window(create_in_main("picbutton", {vi(bitmap), vi(5), vi(5), vi(40), vi(40)}));
  EXPECT_EQ(SendMessageA(picture_button, BM_GETIMAGE, IMAGE_BITMAP, 0), static_cast<LRESULT>(bitmap));
  HWND picture = as_window(create_in_main("bitmap", {vi(bitmap), vi(50), vi(5)}));
  EXPECT_EQ(class_of(picture), "Static");
  EXPECT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  EXPECT_EQ(GetWindowLongA(picture, GWL_EXSTYLE) & 0x10000, 0x10000);
  HWND icon_static = as_window(create_in_main("icon", {vs("A"), vi(90), vi(5)}));
  EXPECT_EQ(class_of(icon_static), "Static");
  EXPECT_NE(SendMessageA(icon_static, STM_GETICON, 0, 0), 0);
  for (HWND w : {icon_button, picture_button, picture, icon_static}) destroy(w);
  p_delete_handle(icon);
}

TEST(Controls, TooltipDialogsAndWindows) {
  HWND parent = main_window();
  HWND button = as_window(create_in_main("button", at("Tipp", 5, 5, 60, 24)));
  HWND tip = as_window(p_create("tooltip", vi(cell_of(parent)), vi(cell_of(button)), vs("Ein Hinweis")));
  ASSERT_EQ(class_of(tip), "tooltips_class32");
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  HWND same = as_window(p_create("tooltip", vi(cell_of(parent)), vi(cell_of(button)), vs("Noch einer")));
  // The second tooltip request gives back the same window; this shared window is not destroyed
  // here.
  EXPECT_EQ(same, tip);  // one tooltip window for the process
  destroy(button);

  failure_recorder failures;  // the product carries no dialog template "LDIALOG"
  EXPECT_EQ(create_in_main("dialog", at("Dialog", 10, 10, 100, 80)), 0);
  // The "window" kind makes a child of class DIALOG under the parent, with the given text as its
  // title.
  HWND child = as_window(create_in_main("window", at("Kind", 10, 10, 100, 80)));
  EXPECT_EQ(class_of(child), "DIALOG");
  EXPECT_EQ(GetParent(child), parent);
  char title[16] = {};
  GetWindowTextA(child, title, sizeof title);
  EXPECT_STREQ(title, "Kind");
  destroy(child);
  // extdialog accepts the template number as an integer or as digit text alike; either way, the
  // template's title is "Vorlage 4711".
  for (p_variant name : {vi(4711), vs("4711")}) {
    HWND from_template = as_window(p_create("extdialog", vi(cell_of(p_program_instance())), vi(cell_of(parent)), name));
    ASSERT_NE(from_template, nullptr) << name.text.c_str();
    GetWindowTextA(from_template, title, sizeof title);
    EXPECT_STREQ(title, "Vorlage 4711");
    destroy(from_template);
  }
  // The missing "dialog" template above gave 0 without raising any message, so the recorder stays
  // empty.
  EXPECT_TRUE(failures.messages.empty());
}

TEST(Controls, BrowserHostWindow) {
  failure_recorder failures;
  // An empty address still makes an AtlAxWin host window, and no failure is raised. Its style is
  // compared with WS_VISIBLE masked out.
  HWND host = as_window(p_create("htmlwin", vi(cell_of(main_window())), vs(""), vi(1), vi(5), vi(5), vi(100), vi(80)));
  EXPECT_TRUE(failures.messages.empty());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(class_of(host), "AtlAxWin");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(host, GWL_STYLE)) & ~WS_VISIBLE, 0x50300105u & ~WS_VISIBLE);
  EXPECT_EQ(GetWindowLongA(host, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
  destroy(host);
}

}  // namespace

int main(int argc, char** argv) { return run_checks_on_host(argc, argv, 640, 480); }
