// The ways a program on the host ends, each in a child program (end_child): the exit code of the
// program's own end from either thread, of a procedure that returns, of the window closed through
// the system (also while the program thread is busy; one that makes requests ends at one, never
// inside its work, as does one that enters the runtime without requests; one that sits in a call
// holding the heap's lock still ends), of fatal run-time errors after their boxes (closed here by
// caption), of a cancelled warning, of fast mode at the end, of a start-up failure; and a
// first-window check that only a fresh process can make (clearing before any window).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/box_closer.h"

namespace {

struct box_step {
  const char* caption;
  int button;
  const char* text;  // the box's message, null: not checked
};

struct end_case {
  const char* mode;
  std::vector<box_step> boxes;
  bool close_window;  // the test closes the child's window through the system
  DWORD expected;
  bool marks = false;  // the child marks its work in a shared cell: 0 (or -1) at its end
  LONG mark_at_end = 0;
};

std::string child_path() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p = path;
  return p.substr(0, p.find_last_of("\\/") + 1) + "host_end_child.exe";
}

const char* const box_text = "Zeilennummer nicht verf\xFC" "gbar.";

DWORD run_child(const end_case& c) {
  HANDLE shared = c.marks ? CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                               "host-end-child-mark")
                          : nullptr;
  volatile LONG* mark = shared ? static_cast<volatile LONG*>(MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
  if (mark) *mark = -1;
  std::string line = "\"" + child_path() + "\" " + c.mode;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ADD_FAILURE() << "cannot start " << line;
    return 0xFFFFFFFF;
  }
  for (const auto& step : c.boxes) {
    std::string text;
    EXPECT_TRUE(p_test_close_box(step.caption, step.button, 30000, &text)) << "no box " << step.caption;
    if (step.text) {
      EXPECT_EQ(text, step.text);
    }
  }
  if (c.close_window) {
    HWND window = nullptr;
    for (int i = 0; i < 400 && !window; ++i) {
      window = FindWindowA("FENSTER", "host-end-child");
      if (!window) Sleep(50);
    }
    EXPECT_NE(window, nullptr);
    // A child that marks its work is closed once that work has begun: ending before it is right
    // too, but would show nothing.
    for (int i = 0; mark && *mark == -1 && i < 1200; ++i) Sleep(50);
    PostMessageA(window, WM_CLOSE, 0, 0);  // the system's close: the close-down runs at once
  }
  DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
  EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << c.mode << " did not end";
  if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 0xDEAD);
  if (mark) {
    EXPECT_EQ(*mark, c.mark_at_end) << "the mark of the child's work when it ended";
    UnmapViewOfFile(const_cast<LONG*>(mark));
  }
  if (shared) CloseHandle(shared);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return code;
}

TEST(Ends, EachWayEndsWithItsExitCode) {
  const end_case cases[] = {
      {"end5", {}, false, 5},
      {"return", {}, false, 0},
      {"gui-end", {}, false, 7},
      {"close-by-parent", {}, true, 0},
      {"close-busy", {}, false, 0},
      {"close-between-requests", {}, true, 0, true},  // never stopped inside its work
      {"close-at-checkpoint", {}, false, 0, true},    // ends at an entry of the runtime
      // Stopped in a call that holds the heap's lock (1: before the call returned); nothing is
      // freed after that, so nothing waits for the lock.
      {"close-in-locked-call", {}, false, 0, true, 1},
      {"bind-missing", {{"Funktion in DLL nicht vohanden: DSoundInit", IDOK, box_text}}, false, 2},
      {"error-gui", {{"Funktion in DLL nicht vohanden: AufDemGuiThread", IDOK, box_text}}, false, 2},
      {"warning-cancel",
       {{"Negative Fenstergr\xF6\xDF" "e!", IDCANCEL, box_text}, {"Programm abgebrochen!", IDOK, box_text}},
       false, 2},
      {"warning-ok", {{"Negative Fenstergr\xF6\xDF" "e!", IDOK, box_text}}, false, 4},
      {"fastmode-end", {}, false, 6},
      {"startup-fail", {}, false, 1},
      {"cls-first", {}, false, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(run_child(c), c.expected);
  }
}

}  // namespace
