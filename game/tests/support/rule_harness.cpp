// rule_harness: fakes for the DLL functions, MCI, the shell, the clock and the window; the game
// state set up once per process and started over for each harness.
#include "support/rule_harness.h"

#include <windows.h>

#include <algorithm>
#include <set>

#include "core/dll_call.h"
#include "host/host_state.h"
#include "program/bound_calls.h"
#include "program/game_main.h"
#include "program/game_state.h"
#include "program/main_loop.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "support/running_game.h"

namespace {

// What the fakes see and record; one harness at a time.
struct FakeWorld {
  uint32_t clock = 0;
  int32_t* keys = nullptr;         // mouser.dll's key array (low memory, 256 entries)
  std::vector<int32_t> pressed;    // keys to let go after the next iteration
  int32_t wheel = 0;
  uint32_t iterationCost = 0;      // added to the clock at each wheel read (once per iteration)
  int32_t button3 = 0;
  int32_t inFront = 1;             // the main window is the foreground window (also while minimised)
  int32_t minimised = 0;
  intptr_t shellAnswer = 2;        // no program opens pages here: the shell opens nothing
  int wheelReads = 0;
  int32_t mouseX = 0, mouseY = 0;
  int32_t pointed = -1;
  std::string musicMode = "playing";
  std::set<std::string> failingLoads;
  std::vector<std::string> soundNames;  // by handle - 1
  std::vector<std::string> sounds, dllCalls, mci, pages, windowCalls;
  std::vector<int32_t> sleeps;
};
FakeWorld world;

std::string textAt(int32_t address) {
  const char* text = static_cast<const char*>(p_addr_from32(address));
  return text != nullptr ? text : "";
}

void record(const std::string& call) { world.dllCalls.push_back(call); }

// ---- mouser.dll
int32_t WINAPI fakeGetButton(int32_t button) { return button == 3 ? world.button3 : 0; }
int32_t WINAPI fakeGetWheel() {
  ++world.wheelReads;
  world.clock += world.iterationCost;
  const int32_t wheel = world.wheel;
  world.wheel = 0;
  return wheel;
}
int32_t WINAPI fakeGetAllKeysAddr() { return p_addr32(world.keys); }

// ---- the ProSpeed kit
int32_t WINAPI fakeDSoundInit(int32_t) {
  record("DSoundInit");
  return 1;
}
int32_t WINAPI fakeDSoundLoad(int32_t path) {
  const std::string file = textAt(path);
  record("DSoundLoad " + file);
  const size_t slash = file.find_last_of('\\');
  std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
  name = name.substr(0, name.find('.'));
  if (world.failingLoads.count(name) != 0) return 0;
  world.soundNames.push_back(name);
  return static_cast<int32_t>(world.soundNames.size());
}
int32_t WINAPI fakeDSoundPlay(int32_t handle, int32_t flags) {
  record("DSoundPlay " + std::to_string(handle) + " " + std::to_string(flags));
  const bool known = handle >= 1 && handle <= static_cast<int32_t>(world.soundNames.size());
  world.sounds.push_back(known ? world.soundNames[handle - 1] : "?" + std::to_string(handle));
  return 1;
}
int32_t WINAPI fakeDSoundSetGlobalVolume(int32_t volume) {
  record("DSoundSetGlobalVolume " + std::to_string(volume));
  return 1;
}
int32_t WINAPI fakeDSoundUnLoad(int32_t handle) {
  record("DSoundUnLoad " + std::to_string(handle));
  return 1;
}
int32_t WINAPI fakeDSoundDeInit() {
  record("DSoundDeInit");
  return 1;
}

// ---- user32, kernel32
int32_t WINAPI fakeSetCursorPos(int32_t x, int32_t y) {
  record("SetCursorPos " + std::to_string(x) + " " + std::to_string(y));
  return 1;
}
int32_t WINAPI fakeSleepW(int32_t ms) {
  world.sleeps.push_back(ms);
  world.clock += static_cast<uint32_t>(ms);
  return 0;
}

void bindFakes() {
  struct Fake {
    const char* key;
    const void* function;
  };
  const Fake fakes[] = {
      {"getbutton", reinterpret_cast<const void*>(&fakeGetButton)},
      {"getwheel", reinterpret_cast<const void*>(&fakeGetWheel)},
      {"getallkeysaddr", reinterpret_cast<const void*>(&fakeGetAllKeysAddr)},
      {"dsoundinit", reinterpret_cast<const void*>(&fakeDSoundInit)},
      {"dsoundload", reinterpret_cast<const void*>(&fakeDSoundLoad)},
      {"dsoundplay", reinterpret_cast<const void*>(&fakeDSoundPlay)},
      {"dsoundsetglobalvolume", reinterpret_cast<const void*>(&fakeDSoundSetGlobalVolume)},
      {"dsoundunload", reinterpret_cast<const void*>(&fakeDSoundUnLoad)},
      {"dsounddeinit", reinterpret_cast<const void*>(&fakeDSoundDeInit)},
      {"setcursorpos", reinterpret_cast<const void*>(&fakeSetCursorPos)},
      {"sleepw", reinterpret_cast<const void*>(&fakeSleepW)},
  };
  for (const Fake& fake : fakes) p_import_address(p_string(fake.key), fake.function);
}

// ---- clock, MCI, shell, window
uint32_t fakeTick() { return world.clock; }

uint32_t fakeMci(const char* command, char* reply, uint32_t size) {
  world.mci.push_back(command);
  if (_stricmp(command, "status MP3 mode") == 0) lstrcpynA(reply, world.musicMode.c_str(), static_cast<int>(size));
  return 0;
}

intptr_t fakeShell(const char*, const char* file, int32_t) {
  world.pages.push_back(file);
  world.windowCalls.push_back(std::string("open ") + file);
  return world.shellAnswer;
}

// Every call through the DLL layer runs in place on this thread, as without a host; the
// runtime's ShowWindow (there is no window) is recorded instead.
bool notOnGuiThread() { return false; }
void callInPlace(uint32_t code, p_call_request* request) {
  static const uintptr_t showWindow =
      reinterpret_cast<uintptr_t>(GetProcAddress(GetModuleHandleA("user32.dll"), "ShowWindow"));
  if (request->function == showWindow && request->count == 2) {
    world.windowCalls.push_back("ShowWindow " + std::to_string(request->args[1]));
    if (request->args[1] == SW_MINIMIZE) world.minimised = 1;
    request->result = 0;
    return;
  }
  request->result = p_dll_invoke(request->function, request->count, request->args, code == P_REQ_CALL_CDECL);
}
const p_dll_host_hooks inPlaceCalls = {notOnGuiThread, nullptr, nullptr, callInPlace};

// The window as the runtime reports it under Wine with no window manager: minimised, it stays
// the foreground window, yet is not in front.
int32_t fakeInFront() { return world.inFront == 1 && world.minimised == 0 ? 1 : 0; }
int32_t fakeMouseX() { return world.mouseX; }
int32_t fakeMouseY() { return world.mouseY; }
int32_t fakeMinimised() { return world.minimised; }
int32_t fakeOtherInFront() { return world.inFront == 1 ? 0 : 1; }
void fakeRestore() {
  world.windowCalls.push_back("restore");
  world.minimised = 0;
  world.inFront = 1;
}
const LoopWindowSource fakeWindow = {fakeInFront, fakeMouseX, fakeMouseY, fakeMinimised, fakeOtherInFront,
                                     fakeRestore};

// The game's state and the bindings are made once per process, as the start-up makes them once.
void setUpProcess() {
  static bool done = false;
  if (done) return;
  done = true;
  running_game::start();
  world.keys = static_cast<int32_t*>(p_low_calloc(256 * sizeof(int32_t)));
  // The program's module, as the host's start sets it: cursors the test program carries (the
  // game's "ARROW" and "HAND") are set on this thread.
  g_host.instance = GetModuleHandleA(nullptr);
  bindFakes();
  mouserKeys = callBound("getallkeysaddr");
}

// The game state as the start-up leaves it (the start values, the loop's and the round's state),
// with what the harness stands in for: the scene's 16:9 window (initScene), the four sound
// handles (loadSounds) and the game's arrow cursor (showFirstScreen).
void startOver() {
  setStartValues();
  resetPlayState();
  referenceAspect = 16.0 / 9.0;
  aspectRatio = 16.0 / 9.0;
  soundClick = 1;
  soundUncover = 2;
  soundCover = 3;
  soundStack = 4;
  cursorShape = 1;
}

}  // namespace

RuleHarness::RuleHarness(uint32_t seed) {
  setUpProcess();
  const uint32_t clock = world.clock;
  int32_t* keys = world.keys;
  world = FakeWorld();
  world.keys = keys;
  std::fill(keys, keys + 256, 0);
  // Time goes on from harness to harness, so a pair hold left by an earlier test is long over.
  world.clock = clock + 1000000u;
  world.soundNames = {"click", "uncover", "cover", "stack"};
  p_set_tick_source(fakeTick);
  p_set_mci_sender(fakeMci);
  p_set_shell_opener(fakeShell);
  setLoopWindowSource(&fakeWindow);
  p_dll_set_host_hooks(&inPlaceCalls);
  gl_.script("EndTest", [](p_variant& result, int, const p_variant* const*) {
    p_variant_set_int(result, world.pointed);
  });
  p_seed_random(static_cast<int32_t>(seed));
  startOver();  // no pair hold of an earlier test reaches this one
}

RuleHarness::~RuleHarness() {
  p_dll_set_host_hooks(nullptr);
  setLoopWindowSource(nullptr);
  p_set_shell_opener(nullptr);
  p_set_mci_sender(nullptr);
  p_set_tick_source(nullptr);
}

void RuleHarness::menu(int32_t players, int32_t cardIndex, int32_t cards) {
  numPlayer = players;
  numCardsIndex = cardIndex;
  numCards = cards;
  gameCall(setupMenu);
}

void RuleHarness::round(int32_t cards, int32_t players) {
  numPlayer = players;
  gameCall(newGame, cards);
}

void RuleHarness::pointAt(int32_t name) { world.pointed = name; }
void RuleHarness::press(int32_t key) {
  world.keys[key] = 1;
  world.pressed.push_back(key);
}
void RuleHarness::hold(int32_t key) { world.keys[key] = 1; }
void RuleHarness::release(int32_t key) { world.keys[key] = 0; }
void RuleHarness::wheel(int32_t delta) { world.wheel = delta; }
void RuleHarness::holdButton3(bool down) { world.button3 = down ? 1 : 0; }
void RuleHarness::setInFront(bool front) { world.inFront = front ? 1 : 0; }
void RuleHarness::moveMouse(int32_t x, int32_t y) {
  world.mouseX = x;
  world.mouseY = y;
}

void RuleHarness::step(int count) {
  for (int i = 0; i < count; ++i) {
    mainLoopIteration();
    for (int32_t key : world.pressed) world.keys[key] = 0;
    world.pressed.clear();
  }
}

void RuleHarness::click(int32_t name) {
  // A click is the button going down: after one in the previous iteration it is let go first.
  if (keyNow->at(VK_LBUTTON) != 0) step();
  pointAt(name);
  press(VK_LBUTTON);
  step();
}

int RuleHarness::settle(int limit) {
  int ran = 0;
  auto busy = [] {
    for (int32_t i = 1; i <= cardsInPlay; ++i)
      if (cardAt(i).moveState != 0) return true;
    // Two picked cards at rest wait one more iteration for their comparison or their pair.
    const bool waiting = firstPick != 0 && secondPick != 0 &&
                         (comparePending == 1 || cardAt(firstPick).motif == cardAt(secondPick).motif);
    return movingCards != 0 || waiting;
  };
  while (ran < limit && busy()) {
    step();
    ++ran;
  }
  return ran;
}

uint32_t RuleHarness::tick() const { return world.clock; }
void RuleHarness::setTick(uint32_t tick) { world.clock = tick; }
void RuleHarness::advance(uint32_t ms) { world.clock += ms; }
void RuleHarness::setIterationCost(uint32_t ms) { world.iterationCost = ms; }

const std::vector<std::string>& RuleHarness::sounds() const { return world.sounds; }
const std::vector<std::string>& RuleHarness::dllCalls() const { return world.dllCalls; }
const std::vector<std::string>& RuleHarness::mci() const { return world.mci; }
const std::vector<std::string>& RuleHarness::pages() const { return world.pages; }
const std::vector<std::string>& RuleHarness::windowCalls() const { return world.windowCalls; }
const std::vector<int32_t>& RuleHarness::sleeps() const { return world.sleeps; }

void RuleHarness::clearRecords() {
  world.sounds.clear();
  world.dllCalls.clear();
  world.mci.clear();
  world.pages.clear();
  world.windowCalls.clear();
  world.sleeps.clear();
  gl_.clear();
}

void RuleHarness::setMusicMode(const std::string& mode) { world.musicMode = mode; }
void RuleHarness::setShellAnswer(intptr_t answer) { world.shellAnswer = answer; }
int RuleHarness::wheelReads() const { return world.wheelReads; }
void RuleHarness::failSoundLoad(const std::string& effect) { world.failingLoads.insert(effect); }

int32_t RuleHarness::partnerOf(int32_t k) const {
  for (int32_t i = 1; i <= cardsInPlay; ++i)
    if (i != k && cardAt(i).taken == 0 && cardAt(i).motif == cardAt(k).motif) return i;
  return 0;
}

int32_t RuleHarness::otherThan(int32_t k) const {
  for (int32_t i = 1; i <= cardsInPlay; ++i)
    if (i != k && cardAt(i).taken == 0 && cardAt(i).motif != cardAt(k).motif) return i;
  return 0;
}
