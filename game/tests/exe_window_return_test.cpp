// The real zelmora.exe after a click on a credits line, driven by a mouser.dll input script: the
// window minimises and the shell is asked for the page. The program for web pages is this test:
// a DDE server that the prefix's registry names for http and https pages, so the shell hands it
// the page and the game's shell call waits for its answer. Meanwhile its window takes the front,
// as a browser's would, and then the game's window is switched to (activated, as a task switcher
// or a window manager does): it comes back restored. Only then does the game step its script
// again: it answers the mouse (the sound button), and Escape saves the settings. (A click on the
// minimised window is the other way back: tools/play's real X input,
// game/tests/credits_return_test.py.)
#include <gtest/gtest.h>
#include <windows.h>
#include <ddeml.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/exe_runner.h"

namespace {

// Places on a 16:9 screen as fractions of its width and height: a point on the top credits line
// and the sound button's centre.
constexpr double creditsX = 104 / 1280.0, creditsY = 608 / 720.0;
constexpr double soundX = 640 / 1280.0, soundY = 454 / 720.0;

// Waits until `done` holds, answering the messages other threads send to this thread's windows
// meanwhile (but taking no posted message: this runs inside the page server's answer, and the
// server's own messages wait until it has answered); false after `ms`.
template <typename Condition>
bool waitFor(Condition done, DWORD ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    Sleep(20);
  }
  return true;
}

HWND gameWindow() { return FindWindowA("FENSTER", "Zelmora"); }

std::string at(double x, double y) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  return std::to_string(static_cast<int>(x * width)) + " " + std::to_string(static_cast<int>(y * height));
}

// Whether the script already moved to the sound button: the mouser.dll trace lists each command
// it ran.
bool movedToSound(const std::string& inputLog) {
  return readFile(inputLog).find("move " + at(soundX, soundY)) != std::string::npos;
}

// ---- The program for web pages: a DDE server for the shell's "open" of http and https pages,
// on a thread of its own that serves its windows the whole time (the game's shell call also
// sends to them while it connects and after it has been answered).
const char* const pageService = "ZelmoraTestPages";
const char* const pageTopic = "WWW_OpenURL";
const char* const pageSchemes[] = {"http", "https"};

std::string ddeexecKey(const char* scheme) {
  return std::string("Software\\Classes\\") + scheme + "\\shell\\open\\ddeexec";
}

bool setDefaultValue(const std::string& key, const char* text) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const LONG set = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                  static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(handle);
  return set == ERROR_SUCCESS;
}

// What happened while the game waited for its page.
struct PageVisit {
  bool asked = false;                  // the shell handed the page program a page
  std::string page;                    // the page it handed over
  bool minimised = false;              // the game's window, when the page was asked for
  bool otherInFront = false;           // the page's window became the foreground window
  bool cameBack = false;               // switched to, the game's window is restored
  bool scriptWentOnWhileAway = false;  // the script reached the sound button before the return
};

struct PageProgram {
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  HANDLE ready = nullptr;     // set when the server runs (or failed to start)
  HANDLE logKnown = nullptr;  // set when inputLog names the run's mouser.dll trace
  bool running = false;
  std::string inputLog;
  HWND other = nullptr;  // the page's window
  DWORD instance = 0;
  HSZ service = nullptr, topic = nullptr;
  PageVisit visit;
};
PageProgram pages;

// The shell asks for the page: the page's window takes the front, then the game's window is
// switched to. The game's program waits in its shell call until this returns, so its script
// cannot step on before its window is back.
void openPage(HDDEDATA data) {
  PageVisit& visit = pages.visit;
  std::vector<char> text(DdeGetData(data, nullptr, 0, 0) + 1, '\0');
  DdeGetData(data, reinterpret_cast<BYTE*>(text.data()), static_cast<DWORD>(text.size() - 1), 0);
  visit.asked = true;
  visit.page = text.data();
  visit.minimised = gameWindow() != nullptr && IsIconic(gameWindow());
  ShowWindow(pages.other, SW_SHOW);
  SetForegroundWindow(pages.other);
  visit.otherInFront = waitFor([] { return GetForegroundWindow() == pages.other; }, 5000);
  if (!visit.otherInFront) return;
  SetForegroundWindow(gameWindow());
  visit.cameBack = waitFor([] { return !IsIconic(gameWindow()); }, 20000);
  if (WaitForSingleObject(pages.logKnown, 5000) == WAIT_OBJECT_0)
    visit.scriptWentOnWhileAway = movedToSound(pages.inputLog);
}

HDDEDATA CALLBACK pageServer(UINT type, UINT, HCONV, HSZ topic, HSZ service, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
  switch (type) {
    case XTYP_CONNECT:
      return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(DdeCmpStringHandles(topic, pages.topic) == 0 &&
                                                             DdeCmpStringHandles(service, pages.service) == 0));
    case XTYP_EXECUTE:
      openPage(data);
      return reinterpret_cast<HDDEDATA>(static_cast<INT_PTR>(DDE_FACK));
    default: return nullptr;
  }
}

DWORD WINAPI pageThread(void*) {
  pages.other = CreateWindowExA(0, "STATIC", "another program", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                nullptr);
  if (DdeInitializeA(&pages.instance, pageServer,
                     APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS, 0) == DMLERR_NO_ERROR) {
    pages.service = DdeCreateStringHandleA(pages.instance, pageService, CP_WINANSI);
    pages.topic = DdeCreateStringHandleA(pages.instance, pageTopic, CP_WINANSI);
    pages.running = DdeNameService(pages.instance, pages.service, nullptr, DNS_REGISTER) != nullptr;
  }
  SetEvent(pages.ready);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  if (pages.instance != 0) {
    DdeNameService(pages.instance, nullptr, nullptr, DNS_UNREGISTER);
    DdeFreeStringHandle(pages.instance, pages.service);
    DdeFreeStringHandle(pages.instance, pages.topic);
    DdeUninitialize(pages.instance);
  }
  DestroyWindow(pages.other);
  return 0;
}

// Starts the page program and names it in the registry as the shell's way to open web pages.
bool startPageProgram() {
  pages.ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  pages.logKnown = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  pages.thread = CreateThread(nullptr, 0, pageThread, nullptr, 0, &pages.threadId);
  if (pages.thread == nullptr || WaitForSingleObject(pages.ready, 30000) != WAIT_OBJECT_0 || !pages.running)
    return false;
  bool named = true;
  for (const char* scheme : pageSchemes) {
    named = setDefaultValue(ddeexecKey(scheme), "%1") && named;
    named = setDefaultValue(ddeexecKey(scheme) + "\\Application", pageService) && named;
    named = setDefaultValue(ddeexecKey(scheme) + "\\Topic", pageTopic) && named;
  }
  return named;
}

void endPageProgram() {
  for (const char* scheme : pageSchemes) RegDeleteTreeA(HKEY_LOCAL_MACHINE, ddeexecKey(scheme).c_str());
  if (pages.thread != nullptr) {
    // Posted again until the thread has ended: a thread still starting has no queue yet.
    do PostThreadMessageA(pages.threadId, WM_QUIT, 0, 0);
    while (WaitForSingleObject(pages.thread, 100) == WAIT_TIMEOUT);
    CloseHandle(pages.thread);
  }
  CloseHandle(pages.ready);
  CloseHandle(pages.logKnown);
}

// While the game runs: the page program learns where the run's mouser.dll trace is.
void knowTrace(const PROCESS_INFORMATION&, const std::string& inputLog) {
  pages.inputLog = inputLog;
  SetEvent(pages.logKnown);
}

TEST(ZelmoraExeWindowReturn, SwitchedToAfterACreditsClickTheGameComesBackAndAnswers) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width * 9 != height * 16) GTEST_SKIP() << "the menu's places are known for 16:9 screens";
  // The script steps only while the game's window is in front (or minimised with nothing in
  // front) and the game is in its main loop, not while it waits for the shell: what follows the
  // credits click runs once the window is back. The sound button then switches the sound off.
  const std::string script = "wait 60\nmove " + at(creditsX, creditsY) + "\nwait 4\npress LBUTTON\nwait 10\n" +
                             "move " + at(soundX, soundY) + "\nwait 4\npress LBUTTON\nwait 10\npress ESCAPE\n";
  resetSettings();
  const bool pageProgram = startPageProgram();
  GameRun run;
  if (pageProgram) run = runGame(script, "", knowTrace);
  endPageProgram();
  ASSERT_TRUE(pageProgram) << "the page program did not start";
  const PageVisit& visit = pages.visit;
  ASSERT_TRUE(visit.asked) << "the shell did not hand the page to the page program";
  EXPECT_EQ(visit.page.rfind("http", 0), 0u) << visit.page;
  EXPECT_TRUE(visit.minimised);
  EXPECT_TRUE(visit.otherInFront);
  EXPECT_TRUE(visit.cameBack);
  EXPECT_FALSE(visit.scriptWentOnWhileAway);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  Settings saved = storedSettings();
  EXPECT_EQ(saved["notFirst"], "1");
  EXPECT_EQ(saved["soundOn"], "0");  // the click after the return reached the sound button
  EXPECT_EQ(saved["musicOn"], "1");
  EXPECT_EQ(saved["numPlayer"], "1");
  resetSettings();
}

}  // namespace
