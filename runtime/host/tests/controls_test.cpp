// Controls made by the GUI thread through the protocol (ids, a toolbar's buttons, subclassing,
// date and time pickers, dialog templates by name and number), the executable's icon and
// cursors, and freeing handles.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "host_checks.h"
#include "core/errors.h"
#include "core/sysvars.h"
#include "host/host.h"
#include "host/host_state.h"

namespace {

// ---- Controls.

TEST(Controls, IdsCountUpFrom1000UnlessGiven) {
  HWND main = main_window();
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) {
    p_create_request c = {0, WS_CHILD, 0, "STATIC", "s", 0, 0, 5, 5, main, 0, nullptr, 0, nullptr};
    p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
    ASSERT_NE(c.result, nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(c.result, nullptr), p_gui_thread_id());
    ids.push_back(GetDlgCtrlID(c.result));
  }
  // The first id is only bounded from below, because controls made earlier in the same run have
  // already moved the counter on; what is fixed is that the next two automatic ids follow it by
  // one each.
  EXPECT_GE(ids[0], 1000);
  EXPECT_EQ(ids[1], ids[0] + 1);
  EXPECT_EQ(ids[2], ids[0] + 2);
  // An id given in the request (77 here) is kept exactly, and it does not move the automatic
  // counter: the next request with 0 in that slot still gets ids[2] + 1.
  p_create_request given = {1, WS_CHILD, 0, "STATIC", "g", 0, 0, 5, 5, main, 77, p_program_instance(), 0, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&given));
  EXPECT_EQ(GetDlgCtrlID(given.result), 77);
  p_create_request next = {0, WS_CHILD, 0, "STATIC", "n", 0, 0, 5, 5, main, 0, nullptr, 0, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&next));
  EXPECT_EQ(GetDlgCtrlID(next.result), ids[2] + 1);
}

// The request asks for more buttons than the toolbar may hold. Both the count reported back in
// r.buttons and TB_BUTTONCOUNT on the toolbar that was made stop at 99.
TEST(Controls, ToolbarKeepsAtMost99Buttons) {
  p_toolbar_request r = {main_window(), 0x50000100, 0, 150, 1, 100, nullptr};
  p_request_send(req_toolbar, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.buttons, 99);
  ASSERT_NE(r.result, nullptr);
  EXPECT_EQ(SendMessageA(r.result, TB_BUTTONCOUNT, 0, 0), 99);
  // The toolbar is destroyed through a request rather than by DestroyWindow here, because Win32
  // lets only the owning thread destroy a window, and the owner is the GUI thread.
  p_destroy_request d = {r.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

TEST(Controls, SubclassingSetsWinprocAndKeepsTheWindowsOwnProcedure) {
  HWND main = main_window();
  p_create_request c = {0, WS_CHILD, 0, "STATIC", "vorher", 0, 0, 50, 10, main, 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  // The control's own procedure is saved first, so that unsubclassing can later be checked for
  // putting back exactly this value.
  LONG_PTR own = GetWindowLongPtrA(c.result, GWLP_WNDPROC);
  p_subclass_window(c.result, 1);
  EXPECT_NE(GetWindowLongPtrA(c.result, GWLP_WNDPROC), own);
  // winproc is cleared before the text is set, so finding it at 1 afterwards shows that the
  // WM_SETTEXT went through the runtime's procedure.
  p_sysvars.winproc = 0;
  SetWindowTextA(c.result, "nachher");  // through the runtime's procedure to the control's own
  EXPECT_EQ(p_sysvars.winproc, 1);
  // Reading back "nachher" shows that the message still reached the control's own procedure.
  char text[16] = {};
  GetWindowTextA(c.result, text, sizeof text);
  EXPECT_STREQ(text, "nachher");
  // Passing 0 removes the runtime's procedure again.
  p_subclass_window(c.result, 0);
  EXPECT_EQ(GetWindowLongPtrA(c.result, GWLP_WNDPROC), own);
  p_destroy_request d = {c.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

// Date and time pickers set from text: the date in the locale's order and separator.
TEST(Controls, DateAndTimePickersFromText) {
  HWND main = main_window();
  p_create_request c = {0, WS_CHILD, 0, DATETIMEPICK_CLASSA, "", 0, 0, 120, 20, main, 0, nullptr, 1, nullptr};
  p_request_send(req_create_control, reinterpret_cast<LPARAM>(&c));
  ASSERT_NE(c.result, nullptr);
  // The date text must follow the user locale. LOCALE_IDATE's first character is '0' for
  // month-day-year, '1' for day-month-year and '2' for year-month-day; with separator "." and
  // order '1', for example, the text becomes "24.12.2023".
  char separator[17] = {}, order[4] = {};
  GetLocaleInfoA(0x400, LOCALE_SDATE, separator, 16);
  GetLocaleInfoA(0x400, LOCALE_IDATE, order, 4);
  std::string s = separator;
  std::string text = order[0] == '0' ? "12" + s + "24" + s + "2023"
                     : order[0] == '1' ? "24" + s + "12" + s + "2023"
                                       : "2023" + s + "12" + s + "24";
  p_date_control_set(c.result, p_string(text.c_str()));
  SYSTEMTIME t = {};
  // GDT_VALID shows that the picker now holds a date rather than no value.
  EXPECT_EQ(SendMessageA(c.result, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
  EXPECT_EQ(t.wYear, 2023);
  EXPECT_EQ(t.wMonth, 12);
  EXPECT_EQ(t.wDay, 24);
  p_time_control_set(c.result, p_string("13:45"));
  t = {};
  SendMessageA(c.result, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(t.wHour, 13);
  EXPECT_EQ(t.wMinute, 45);
  EXPECT_EQ(t.wSecond, 0);  // a missing field: the seconds are 0
  // A single-digit hour and zero-padded minutes and seconds are accepted as well; all three fields
  // are read back.
  p_time_control_set(c.result, p_string("7:08:09"));
  SendMessageA(c.result, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(t.wHour, 7);
  EXPECT_EQ(t.wMinute, 8);
  EXPECT_EQ(t.wSecond, 9);
  p_destroy_request d = {c.result, 0};
  p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
}

// The test program carries one dialog template, numbered 4711 (test_dialogs.rc).
TEST(Controls, NamedDialogReadsADigitNameAsTheTemplateNumber) {
  HWND main = main_window();
  const struct {
    const char* what;
    const char* tmpl;
    bool found;
  } cases[] = {
      {"the number itself", MAKEINTRESOURCEA(4711), true},
      {"digits", "4711", true},
      {"leading blanks, a sign, trailing text", "  +4711 Vorlage", true},
      {"cut to 16 bits", "70247", true},  // 65536 + 4711
      {"another number", MAKEINTRESOURCEA(4712), false},
      {"no digits", "Vorlage", false},
  };
  // Each case asks for the template named by tmpl. A MAKEINTRESOURCE number and digit texts both
  // reach template 4711; in the digit text, blanks, a sign and trailing words around the digits do
  // not matter.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p_template_request r = {c.tmpl, main, p_program_instance(), nullptr};
    p_request_send(req_named_dialog, reinterpret_cast<LPARAM>(&r));
    // Only whether a dialog was found is compared; a template that is missing simply yields a null
    // result.
    EXPECT_EQ(r.result != nullptr, c.found);
    if (r.result) {
      // A dialog made from a template belongs to the GUI thread and is shown at once; destroying
      // it through the request reports result 1.
      EXPECT_EQ(GetWindowThreadProcessId(r.result, nullptr), p_gui_thread_id());
      EXPECT_TRUE(IsWindowVisible(r.result));
      p_destroy_request d = {r.result, 0};
      p_request_send(req_destroy_window, reinterpret_cast<LPARAM>(&d));
      EXPECT_EQ(d.result, 1);
    }
  }
}

// ---- Resources, cursor, errors silenced.

TEST(Resources, IconAndCursorsFromTheExecutable) {
  HWND main = main_window();
  // The icon named "A" is loaded from the executable and set as the main window's class icon.
  p_window_icon(p_string("A"));
  EXPECT_NE(GetClassLongPtrA(main, GCLP_HICON), 0u);
  // The class cursor must equal what LoadCursorA returns for the same name. This comparison works
  // because LoadCursor hands back the shared handle of a resource.
  p_set_cursor_resource(p_program_instance(), p_string("HAND"));
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(main, GCLP_HCURSOR)), LoadCursorA(p_program_instance(), "HAND"));
  p_set_cursor_resource(p_program_instance(), p_string("ARROW"));
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(main, GCLP_HCURSOR)), LoadCursorA(p_program_instance(), "ARROW"));
  // Cursor number 14 maps to the system's IDC_NO cursor, which is loaded with a null instance.
  p_set_cursor(14);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(main, GCLP_HCURSOR)), LoadCursorA(nullptr, IDC_NO));
  p_set_cursor(12);  // no resource "SCHIEBEN": nothing changes
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(main, GCLP_HCURSOR)), LoadCursorA(nullptr, IDC_NO));
}

TEST(Resources, BadCursorNumbersAndMissingIconsRaise) {
  main_window();
  // An error level of -1 lets the failing calls return, so that each call's code can be read right
  // after it. Level 1 is put back at the end.
  p_set_errorlevel(-1);
  p_last_error_code();
  // Cursor numbers 17 and -1 both record error 230.
  p_set_cursor(17);
  EXPECT_EQ(p_last_error_code(), 230);
  p_set_cursor(-1);
  EXPECT_EQ(p_last_error_code(), 230);
  p_window_icon(p_string("KEINS"));
  EXPECT_EQ(p_last_error_code(), 224);
  // p_window_place with -1 as its first argument records error 223.
  p_window_place(-1, 0, 640, 480);
  EXPECT_EQ(p_last_error_code(), 223);
  p_set_errorlevel(1);
}

TEST(Handles, DeleteFreesIconsMetafilesAndBitmaps) {
  // CopyIcon gives an icon of the test's own, so deleting it leaves LoadIconA's shared icon alone.
  // After the delete, GetIconInfo fails on the freed handle.
  HICON icon = CopyIcon(LoadIconA(p_program_instance(), "A"));
  ASSERT_NE(icon, nullptr);
  p_delete_handle(reinterpret_cast<intptr_t>(icon));
  ICONINFO info;
  EXPECT_FALSE(GetIconInfo(icon, &info));
  HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  HENHMETAFILE emf = CloseEnhMetaFile(meta);
  p_delete_handle(reinterpret_cast<intptr_t>(emf));
  // GetObjectType returning 0 shows that the handle no longer names a GDI object; the same check
  // is made for the bitmap.
  EXPECT_EQ(GetObjectType(emf), 0u);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  p_delete_handle(reinterpret_cast<intptr_t>(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), 0u);
}
}  // namespace

int main(int argc, char** argv) { return run_checks_on_host(argc, argv, 0, 0); }
