// Run-time errors: the texts as code-page-1252 bytes, read-and-clear, the errorlevel policy
// (boxes and program end seen through a recording host hook), the log line and the fast-mode
// switch of p_set_errorlevel.
#include "core/errors.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/address32.h"

namespace {

// Checks the run-time error module through a recording host: SetUp installs box, end, GUI-thread
// and subclass hooks plus fast-mode hooks that write into the file-scope vectors and counters
// below. Each test therefore raises p_error or p_warning and then inspects what was recorded,
// instead of seeing a message box or the process ending. The tests cover the code-page-1252 texts
// by number, the read-and-clear queries for kind and code, the policy each errorlevel applies to
// errors and warnings, and the onerror procedure call. They also cover the -2 fast-mode switch of
// p_set_errorlevel and the lines written to the log file. TearDown removes the host, fast-mode and
// path hooks and leaves the level at -1, and the last two tests run with no host at all.
std::string bytes(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// --- a host that records instead of showing and ending -----------------------------------------

struct Box {
  std::string text, caption;
  int style;
};
// Every box shown through the host, in order; the policy test compares their styles.
std::vector<Box> boxes;
// Exit codes passed to the end hook; an empty vector means the program was not ended.
std::vector<int> ends;
// Answer given to the first recorded box only.
int answer = IDOK;
// What is_gui reports to the module; the subclass hook is expected to run only when this is true.
bool gui_thread = false;
// Number of calls to the subclass hook.
int subclass_removed = 0;

int record_box(const char* text, const char* caption, int style) {
  boxes.push_back({text, caption, style});
  // Only the first box gets the configured answer and every later one gets IDOK, so IDCANCEL on a
  // warning box is followed by a second box that is simply acknowledged.
  return boxes.size() == 1 ? answer : IDOK;
}
void record_end(int code) { ends.push_back(code); }
bool is_gui() { return gui_thread; }
void remove_subclass() { ++subclass_removed; }

int fastmode_on = 0;
// Each value passed to set_fastmode, so a test can see whether p_set_errorlevel switched fast mode
// on or off.
std::vector<int> fastmode_sets;
int get_fastmode() { return fastmode_on; }
void set_fastmode(int on) { fastmode_sets.push_back(on); fastmode_on = on; }

int onerror_calls = 0;
// Stays -1 until error_proc runs, then holds the onerror flag as seen from inside the procedure.
int onerror_seen_during_call = -1;
// Counts its calls and hands the result back unchanged.
p_variant* error_proc(p_variant* result) {
  ++onerror_calls;
  onerror_seen_during_call = p_onerror();
  return result;
}

// A program path source with a fixed answer, so the expected log line can be written out in full.
p_string fixed_path() { return p_string("C:\\game\\zelmora.exe"); }

struct Errors : ::testing::Test {
  void SetUp() override {
    boxes.clear();
    ends.clear();
    answer = IDOK;
    gui_thread = false;
    subclass_removed = 0;
    fastmode_on = 0;
    fastmode_sets.clear();
    onerror_calls = 0;
    onerror_seen_during_call = -1;
    const p_error_host host = {record_box, record_end, is_gui, remove_subclass};
    p_set_error_host(&host);
    const p_fastmode_hooks fast = {get_fastmode, set_fastmode};
    p_set_fastmode_hooks(&fast);
    // Onerror off and no procedure, so a silent raise calls nothing unless a test asks for it.
    p_set_onerror(0);
    p_set_onerror_proc(nullptr);
    p_set_logfile(p_string());
    // Level 1 is the start for every test: an error shows the stop box and ends, and a warning
    // asks with OK/Cancel.
    p_set_errorlevel(1);
    // Reads kind and code once to clear values left by an earlier test, since each query clears
    // what it returns.
    p_last_error_kind();
    p_last_error_code();
  }
  void TearDown() override {
    p_set_error_host(nullptr);
    p_set_fastmode_hooks(nullptr);
    p_set_program_path_source(nullptr);
    p_set_logfile(p_string());
    p_set_onerror(0);
    p_set_onerror_proc(nullptr);
    // At -1 errors and warnings neither show a box nor end the program.
    p_set_errorlevel(-1);
  }
};

TEST_F(Errors, TextsAreCodePage1252Bytes) {
  struct Case { int number; std::string text; };
  const Case cases[] = {
      {240, "Zu wenig Speicher f\xFCr Bereichs-Variable!"},
      {262, "Unbekannter Schalter: "},
      {223, "Negative Fenstergr\xF6\xDF" "e!"},
      {244, "Der Text pa\xDFt nicht komplett in die Bereichsvariable!"},
      {248, "Funktion in DLL nicht vohanden: "},
      {407, "Fehler in VTGL-Datei:"},
      {504, " S\xE4tze bearbeitet!"},
      {617, "Ung\xFCltige Eingabe: "},
      {0, ""}, {1, ""}, {999, ""}, {-240, ""},
  };
  // Numbers without a text, including 0, 1, 999 and a negative number, give an empty string.
  for (const Case& c : cases) EXPECT_EQ(std::string(p_error_text(c.number)), c.text) << c.number;
  // The fixed body text of every box.
  EXPECT_EQ(std::string(P_ERROR_BOX_TEXT), "Zeilennummer nicht verf\xFCgbar.");
}

TEST_F(Errors, TableHasAllEightySixNumbers) {
  int count = 0;
  // Counts the numbers 0 to 999 whose text is not empty.
  for (int n = 0; n < 1000; ++n)
    if (*p_error_text(n)) ++count;
  EXPECT_EQ(count, 86);
}

TEST_F(Errors, ReadAndClear) {
  // Silent level, so only the recorded kind and code change.
  p_set_errorlevel(-1);
  p_error(262, "X");
  EXPECT_EQ(p_last_error_kind(), P_ERROR_KIND_ERROR);
  // The second read gives 0, so each query clears its own value; reading the kind has not cleared
  // the code, which is still 262 below.
  EXPECT_EQ(p_last_error_kind(), 0);
  EXPECT_EQ(p_last_error_code(), 262);
  EXPECT_EQ(p_last_error_code(), 0);
  p_warning(209, "f.txt");
  EXPECT_EQ(p_last_error_kind(), P_ERROR_KIND_WARNING);
  EXPECT_EQ(p_last_error_code(), 209);
}

TEST_F(Errors, DetailIsKeptAndClearedByARaiseWithout) {
  p_set_errorlevel(-1);
  p_error(300, "data.bin");
  EXPECT_EQ(bytes(p_error_detail()), "data.bin");
  // A raise with a null detail empties the detail left by the previous raise.
  p_error(400, nullptr);
  EXPECT_EQ(bytes(p_error_detail()), "");
}

// The policy table: what each errorlevel does with an error and with a warning.
struct PolicyCase {
  int level;
  bool warning;
  int answer;               // the first box's answer
  std::vector<int> styles;  // boxes shown
  // Whether the end hook must have been called exactly once with P_EXIT_RUNTIME_ERROR.
  bool ends;
};

TEST_F(Errors, PolicyByErrorlevel) {
  // At -1 nothing shows; at 0 and -3 an error shows the stop box and ends while a warning is
  // silent; at 1 and 3 an error ends, a warning asks and ends only after Cancel, which adds the
  // stop box; at 2 a warning is handled as an error. Style 16 is MB_ICONHAND | MB_OK and 49 is
  // MB_ICONEXCLAMATION | MB_OKCANCEL, as the box tests below check.
  const PolicyCase cases[] = {
      {-1, false, IDOK, {}, false},
      {-1, true, IDOK, {}, false},
      {0, false, IDOK, {16}, true},
      {0, true, IDOK, {}, false},
      {-3, false, IDOK, {16}, true},
      {-3, true, IDOK, {}, false},
      {1, false, IDOK, {16}, true},
      {1, true, IDOK, {49}, false},
      {1, true, IDCANCEL, {49, 16}, true},
      {2, false, IDOK, {16}, true},
      {2, true, IDOK, {16}, true},
      {3, false, IDOK, {16}, true},
      {3, true, IDOK, {49}, false},
      {3, true, IDCANCEL, {49, 16}, true},
  };
  for (const PolicyCase& c : cases) {
    // Recorders are reset per case, since the fixture clears them only once per test.
    boxes.clear();
    ends.clear();
    answer = c.answer;
    p_set_errorlevel(c.level);
    // Each level in the table is stored as given; -2 is left out because it switches fast mode
    // instead.
    ASSERT_EQ(p_errorlevel(), c.level);
    if (c.warning) p_warning(224, "icon.ico"); else p_error(237, nullptr);
    std::vector<int> styles;
    for (const Box& b : boxes) styles.push_back(b.style);
    EXPECT_EQ(styles, c.styles) << "level " << c.level << (c.warning ? " warning" : " error");
    if (c.ends) {
      ASSERT_EQ(ends.size(), 1u) << "level " << c.level;
      EXPECT_EQ(ends[0], P_EXIT_RUNTIME_ERROR);
      // The run-time error code must differ from 0, the code of a normal end.
      EXPECT_NE(ends[0], 0);
    } else {
      EXPECT_TRUE(ends.empty()) << "level " << c.level;
    }
  }
}

// At the default level 1 the body is the fixed line-number text and the caption is the number's
// text with the detail appended.
TEST_F(Errors, BoxShowsFixedTextWithMessageAsCaption) {
  p_error(262, "FOO");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Zeilennummer nicht verf\xFCgbar.");
  EXPECT_EQ(boxes[0].caption, "Unbekannter Schalter: FOO");
  EXPECT_EQ(boxes[0].style, MB_ICONHAND | MB_OK);
}

TEST_F(Errors, CancelShowsSecondBoxProgramAborted) {
  answer = IDCANCEL;
  // Cancel on the warning's OK/Cancel box leads to a stop box captioned "Programm abgebrochen!"
  // and then to the end.
  p_warning(228, "pic.bmp");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Bitmap nicht ladbar: pic.bmp");
  EXPECT_EQ(boxes[0].style, MB_ICONEXCLAMATION | MB_OKCANCEL);
  EXPECT_EQ(boxes[1].text, "Zeilennummer nicht verf\xFCgbar.");
  EXPECT_EQ(boxes[1].caption, "Programm abgebrochen!");
  EXPECT_EQ(boxes[1].style, MB_ICONHAND | MB_OK);
  EXPECT_EQ(ends, std::vector<int>{P_EXIT_RUNTIME_ERROR});
}

TEST_F(Errors, UnknownNumberWithDetailShowsDetailAlone) {
  // 12345 has no text, so the caption is the detail with nothing in front of it.
  p_error(12345, "just this");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "just this");
}

TEST_F(Errors, SubclassIsRemovedOnlyOnTheGuiThread) {
  // Not on the GUI thread: the box is shown but the subclass hook is not called.
  p_error(400, nullptr);
  EXPECT_EQ(subclass_removed, 0);
  gui_thread = true;
  p_error(400, nullptr);
  EXPECT_EQ(subclass_removed, 1);
  p_set_errorlevel(-1);
  p_error(400, nullptr);  // silent: no box, nothing removed
  EXPECT_EQ(subclass_removed, 1);
}

TEST_F(Errors, SilencedFailureCallsErrorProcedureWhenOnerrorIsSet) {
  p_set_onerror_proc(error_proc);
  p_set_errorlevel(0);
  p_warning(209, "x");  // silent, but onerror is 0
  EXPECT_EQ(onerror_calls, 0);
  p_set_onerror(1);
  p_warning(209, "x");
  EXPECT_EQ(onerror_calls, 1);
  EXPECT_EQ(onerror_seen_during_call, 0);  // switched off while the procedure runs
  // The flag is back at 1 once the procedure has returned.
  EXPECT_EQ(p_onerror(), 1);
  p_error(400, nullptr);  // at 0 an error is not silent: box, no procedure
  EXPECT_EQ(onerror_calls, 1);
  EXPECT_EQ(boxes.size(), 1u);
  p_set_errorlevel(-1);
  // At -1 an error is silent too, so with onerror set the procedure runs.
  p_error(400, nullptr);
  EXPECT_EQ(onerror_calls, 2);
}

// --- fast mode ----------------------------------------------------------------------------------

TEST_F(Errors, MinusTwoSwitchesFastModeOnInsteadOfStoring) {
  p_set_errorlevel(1);
  // -2 while fast mode is off is not stored: it switches fast mode on through the hook and the
  // level stays 1.
  p_set_errorlevel(-2);
  EXPECT_EQ(fastmode_sets, std::vector<int>{1});
  EXPECT_EQ(p_errorlevel(), 1);
  // The current level again switches it off.
  p_set_errorlevel(1);
  EXPECT_EQ(fastmode_sets, (std::vector<int>{1, 0}));
  EXPECT_EQ(p_errorlevel(), 1);
  // -2 while fast mode is on is stored: it then silences warnings and not errors.
  fastmode_on = 1;
  p_set_errorlevel(-2);
  EXPECT_EQ(p_errorlevel(), -2);
  // The hook reports fast mode off again, so the raises below go through the stored level -2.
  fastmode_on = 0;
  p_warning(224, nullptr);
  EXPECT_TRUE(boxes.empty());
  p_error(224, nullptr);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Errors, StandInFastModeCellWithoutHooks) {
  p_set_fastmode_hooks(nullptr);
  // Without hooks the module keeps its own fast-mode cell, which an earlier test may have left on;
  // setting the current level once more switches it off first.
  const int before = p_fastmode();
  p_set_errorlevel(1);
  if (before) p_set_errorlevel(1);  // off first
  EXPECT_EQ(p_fastmode(), 0);
  p_set_errorlevel(-2);
  EXPECT_EQ(p_fastmode(), 1);
  p_set_errorlevel(1);
  EXPECT_EQ(p_fastmode(), 0);
}

// --- the log file -----------------------------------------------------------------------------

std::string temp_path(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

std::string read_file(const std::string& path) {
  // Binary mode, so the CR LF line ends are compared exactly as written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST_F(Errors, LogLineOfAnErrorWithDetail) {
  const std::string path = temp_path("zelmora_errors_test.log");
  // Deleted first, since the log is appended to and an earlier run's lines would remain.
  DeleteFileA(path.c_str());
  p_set_program_path_source(fixed_path);
  p_set_logfile(p_string(path.c_str()));
  p_set_errorlevel(-1);
  p_error(262, "FOO");
  // A warning without detail still gets the text's trailing space before the line end.
  p_warning(209, nullptr);
  // Each line is the kind tag, a tab, the program path, " (?) :", the message and CR LF; p_error
  // writes ERROR and p_warning writes WARN.
  EXPECT_EQ(read_file(path),
            "ERROR:\tC:\\game\\zelmora.exe (?) :Unbekannter Schalter: FOO\r\n"
            "WARN:\tC:\\game\\zelmora.exe (?) :Datei nicht gefunden: \r\n");
  DeleteFileA(path.c_str());
}

TEST_F(Errors, WarningAtZeroLogsSetsKindAndReturns) {
  const std::string path = temp_path("zelmora_errors_warn.log");
  DeleteFileA(path.c_str());
  p_set_logfile(p_string(path.c_str()));
  p_set_errorlevel(0);
  // At 0 a warning is silent, with no box and no end, but it is still logged and its kind and code
  // are kept.
  p_warning(303, "key");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(p_last_error_kind(), P_ERROR_KIND_WARNING);
  EXPECT_EQ(p_last_error_code(), 303);
  // The default program path is this program's own file.
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  EXPECT_EQ(read_file(path), std::string("WARN:\t") + self + " (?) :Fehler beim Schreiben: key\r\n");
  DeleteFileA(path.c_str());
}

TEST_F(Errors, UnopenableLogFileIsSkipped) {
  // A folder that does not exist: the log write is skipped and the raise still records its code.
  p_set_logfile(p_string("Z:\\no\\such\\folder\\x.log"));
  p_set_errorlevel(-1);
  p_error(262, "x");
  EXPECT_EQ(p_last_error_code(), 262);
}

TEST_F(Errors, LogLineAppends) {
  const std::string path = temp_path("zelmora_errors_append.log");
  DeleteFileA(path.c_str());
  p_set_logfile(p_string(path.c_str()));
  // Each call appends the text plus CR LF without truncating what is there.
  p_log_line(p_string("one"));
  p_log_line(p_string("two"));
  EXPECT_EQ(read_file(path), "one\r\ntwo\r\n");
  DeleteFileA(path.c_str());
}

}  // namespace

namespace {

// Without a host, a fatal error ends the process with the run-time error code, never 0.
TEST(ErrorsDefaultHost, FatalErrorEndsWithCodeTwo) {
  // With no host a fatal error really ends the process, so EXPECT_EXIT runs the raise in a child
  // process and checks its exit code.
  p_set_error_host(nullptr);
  p_set_errorlevel(0);
  EXPECT_EXIT(p_error(240, nullptr), ::testing::ExitedWithCode(P_EXIT_RUNTIME_ERROR), "");
  // Back to the silent level for the tests that follow.
  p_set_errorlevel(-1);
}


// The low allocator's fault handler raises error 240 through this module.
TEST(ErrorsDefaultHost, AddressAboveTwoGigabytesRaises240) {
  // On a 32-bit build no pointer lies at or above 2 GB.
  if (sizeof(void*) == 4) GTEST_SKIP() << "every address fits on the 32-bit build";
  p_set_errorlevel(-1);
  p_last_error_code();
  // 0x80000000 is the address at exactly 2 GB; p_addr32 gives 0 for it and raises 240, which stays
  // silent at -1.
  EXPECT_EQ(p_addr32(reinterpret_cast<const void*>(static_cast<uintptr_t>(0x80000000u))), 0);
  EXPECT_EQ(p_last_error_code(), 240);
  // The detail names the reason.
  EXPECT_NE(std::string(p_error_detail().c_str()).find("above 2 GB"), std::string::npos);
}

}  // namespace
