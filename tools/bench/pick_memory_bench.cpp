// pick_memory_bench: what the game's pick pass costs in memory. The game's own code is started
// as zelmora.exe starts it (as in frames_bench), then for the menu and a 36-card round the pass
// runs as the main loop runs it ("StartTest" at a window point, drawPickScene, "EndTest", the
// answer kept as the hovered name) over a round of points (on cards, edges, buttons, the
// credits lines and empty table), and the growth of the process's resident memory per pass is
// printed: the whole pass, and the same pass with its shapes left out (its quads and lists not
// passed on to the 3D layer: what the runtime and the game cost without the driver's drawing).
// Also what each pass gives the driver: the quads drawn by "Quad" and the card lists (six quads
// each) called; and the growth per frame (draw and show) of the menu and of the round with its
// view turning. Runs in the source folder, where data\ is.
//   bench_pick_memory.exe [PASSES] [--parts]   passes a case (default 4000; a quarter as many
//                                              frames); --parts: the frames again with each
//                                              part of them left out in turn
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gl3d/gl_backend.h"
#include "program/game_main.h"
#include "program/game_state.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "runtime.h"
#include "scene/frame_renderer.h"
#include "scene/pick_pass.h"

namespace {

int g_passes = 4000;
bool g_parts = false;  // --parts: the frames also with each part left out

// Resident memory (VmRSS) in KiB: Wine fills the working set from the Unix process's status.
long residentKib() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

// What a pass hands the layer, counted; with g_bare the shapes are not passed on.
int g_quads = 0, g_lists = 0;
bool g_bare = false;
p_variant* countingCommand(p_variant* result, const p_string& name, int argc, const p_variant* const* values) {
  const bool quad = _stricmp(name.c_str(), "Quad") == 0, list = _stricmp(name.c_str(), "DrawList") == 0;
  g_quads += quad ? 1 : 0;
  g_lists += list ? 1 : 0;
  if (g_bare && (quad || list)) return result;
  return p_gl_real_backend()->command(result, name, argc, values);
}
void* passResolve(const char* name) { return p_gl_real_backend()->resolve(name); }
p_variant* passCall(p_variant* result, void* function, int argc, const p_variant* const* values) {
  return p_gl_real_backend()->call(result, function, argc, values);
}
const p_gl_backend countingBackend = {countingCommand, passResolve, passCall};

// A frame with a part left out: the sub-commands and OpenGL functions by name listed in
// g_leftOut (",Name,...,"; "lists" for the "DrawList" of the card bodies and the table) are
// not passed on.
const char* g_leftOut = ",";
std::map<void*, std::string> g_glNames;
bool leftOut(const std::string& name) { return std::strstr(g_leftOut, ("," + name + ",").c_str()) != nullptr; }
p_variant* leavingOutCommand(p_variant* result, const p_string& name, int argc, const p_variant* const* values) {
  const std::string n = name.c_str();
  if (leftOut(n == "DrawList" ? "lists" : n)) return result;
  return p_gl_real_backend()->command(result, name, argc, values);
}
p_variant* leavingOutCall(p_variant* result, void* function, int argc, const p_variant* const* values) {
  const auto found = g_glNames.find(function);
  if (found != g_glNames.end() && leftOut(found->second)) return result;
  return p_gl_real_backend()->call(result, function, argc, values);
}
const p_gl_backend leavingOutBackend = {leavingOutCommand, passResolve, leavingOutCall};

struct Point {
  int x, y;
};

// The pass as the main loop's hover runs it; the answer becomes the hovered name.
int32_t pickAt(const Point& p) {
  gl("StartTest", p.x, p.y);
  gameCall(drawPickScene);
  hoverName = gl("EndTest").int_value;
  return hoverName;
}

// Points over the window: a grid of 9 x 5 and the places given.
std::vector<Point> pointsOver(const RECT& client, std::vector<Point> extra) {
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 9; ++i)
      extra.push_back({static_cast<int>(client.right * (i + 0.5) / 9), static_cast<int>(client.bottom * (j + 0.5) / 5)});
  return extra;
}

void measure(const char* what, const std::vector<Point>& points) {
  // What one round of the points gives the layer.
  p_gl_set_backend(&countingBackend);
  g_quads = g_lists = 0;
  std::vector<int32_t> names;
  for (const Point& p : points) names.push_back(pickAt(p));
  const double quads = static_cast<double>(g_quads) / points.size(), lists = static_cast<double>(g_lists) / points.size();
  int named = 0;
  for (int32_t n : names) named += n > 0 ? 1 : 0;
  std::printf("%s: %zu points (%d of them on something); a pass gives the 3D layer %.1f quads by \"Quad\" and %.1f "
              "lists by \"DrawList\" (card bodies: 6 quads each), %.0f primitives\n",
              what, points.size(), named, quads, lists, quads + 6 * lists);
  for (bool bare : {false, true}) {
    g_bare = bare;
    for (int i = 0; i < 300; ++i) pickAt(points[i % points.size()]);
    const long before = residentKib();
    const DWORD t0 = GetTickCount();
    for (int i = 0; i < g_passes; ++i) pickAt(points[i % points.size()]);
    const DWORD t1 = GetTickCount();
    const long after = residentKib();
    std::printf("  %-34s %d passes: resident %ld -> %ld KiB, %7.1f bytes a pass (%.2f ms a pass)\n",
                bare ? "the pass without its shapes" : "the whole pass", g_passes, before, after,
                (after - before) * 1024.0 / g_passes, static_cast<double>(t1 - t0) / g_passes);
    std::fflush(stdout);
  }
  g_bare = false;
  p_gl_set_backend(nullptr);
}

// Frames (draw and show) of the current state, the view turned a little each frame when asked,
// and with a pick pass at the middle of the window before every fourth frame when asked.
void measureFrames(const char* what, int frames, bool turn, bool picks = false) {
  const double turnAtStart = viewTurn;
  RECT client = {};
  GetClientRect(p_main_window_handle(), &client);
  const Point middle{client.right / 2, client.bottom / 2};
  auto frame = [turn, picks, middle](int i) {
    if (turn) viewTurn = 20.0 * ((i / 100) % 2 == 0 ? (i % 100) : 100 - (i % 100)) / 100.0;
    if (picks && i % 4 == 0) pickAt(middle);
    gameCall(drawScene, 0);
  };
  for (int i = 0; i < 500; ++i) frame(i);
  const long before = residentKib();
  const DWORD t0 = GetTickCount();
  for (int i = 0; i < frames; ++i) frame(i);
  const DWORD t1 = GetTickCount();
  const long after = residentKib();
  std::printf("  %-34s %d frames: resident %ld -> %ld KiB, %7.1f bytes a frame (%.2f ms a frame)\n", what, frames,
              before, after, (after - before) * 1024.0 / frames, static_cast<double>(t1 - t0) / frames);
  std::fflush(stdout);
  viewTurn = turnAtStart;
}

// The growth per frame with each part of the frame left out in turn.
void measureFrameParts(int frames, bool turn) {
  const GlFunction* cells = reinterpret_cast<const GlFunction*>(&glCallCache);
  for (size_t i = 0; i < sizeof glCallCache / sizeof(GlFunction); ++i)
    if (cells[i].address != nullptr) g_glNames[cells[i].address] = cells[i].name;
  static const struct {
    const char* what;
    const char* names;
  } parts[] = {
      {"nothing left out", ","},
      {"without the texts (\"Print\")", ",Print,"},
      {"without \"Quad\" (shadows, panels, buttons)", ",Quad,"},
      {"without the card and table lists", ",lists,"},
      {"without the decorations", ",Drawlist,glBegin,glEnd,glNormal3f,glTexCoord2f,glVertex3f,"},
      {"without the particles (\"draw\")", ",draw,"},
      {"without the light (glLightfv, glMaterialfv)", ",glLightfv,glMaterialfv,"},
  };
  p_gl_set_backend(&leavingOutBackend);
  for (const auto& part : parts) {
    g_leftOut = part.names;
    measureFrames(part.what, frames, turn);
  }
  g_leftOut = ",";
  p_gl_set_backend(nullptr);
}

void program() {
  prepareGame();
  openGameWindow();
  setUpScene();
  RECT client = {};
  GetClientRect(p_main_window_handle(), &client);
  const int w = client.right, h = client.bottom;
  std::printf("Pick passes of the game (%dx%d), growth of resident memory (VmRSS) after 300 passes to warm up\n", w, h);

  gameCall(setupMenu);
  for (int i = 0; i < 5; ++i) gameCall(drawScene, 0);
  // The menu cards, the icons, the corner button, the credits lines.
  measure("menu", pointsOver(client, {{w * 3 / 10, h * 4 / 10},
                                      {w / 2 - w / 20, h * 63 / 100},
                                      {w / 2, h * 63 / 100},
                                      {w - w / 30, h / 20},
                                      {w / 9, h * 85 / 100},
                                      {w / 9, h * 91 / 100}}));
  measureFrames("menu frames", g_passes / 4, false);
  measureFrames("the same, a pick pass every 4th frame", g_passes / 4, false, true);
  if (g_parts) measureFrameParts(g_passes / 4, false);

  numPlayer = 2;
  gameCall(newGame, 36);
  for (int i = 0; i < 5; ++i) gameCall(drawScene, 0);
  measure("36-card round", pointsOver(client, {{w / 2, h / 2}, {w - w / 30, h / 20}}));
  measureFrames("round frames, the view turning", g_passes / 4, true);
  measureFrames("the same, a pick pass every 4th frame", g_passes / 4, true, true);
  if (g_parts) measureFrameParts(g_passes / 4, true);
  std::fflush(stdout);
  p_end_program(0);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--parts") == 0) g_parts = true;
    if (std::atoi(argv[i]) > 0) g_passes = std::atoi(argv[i]);
  }
  return p_host_run(program);
}
