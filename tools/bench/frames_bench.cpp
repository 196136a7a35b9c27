// frames_bench: what a game frame costs beside the bare reference scene. The game's own code is
// linked in and started as zelmora.exe starts it (records, arrays, the DLLs bound, the settings,
// the full-screen window, the scene initialisation over data\), then the game state is set for
// each case and drawScene timed (draw + "Show"), in short blocks that alternate with the
// reference scene (reference_scene.*) on the same window, so both see the same machine.
// Cases: the menu, a 36-card round, the round's end with its particles; and the pick pass of a
// 36-card round. Runs in the source folder, where data\ is.
#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "binding_table.h"
#include "gl3d/gl_backend.h"
#include "gl3d/gl_layer_state.h"
#include "program/bound_calls.h"
#include "program/game_main.h"
#include "program/game_state.h"
#include "program/main_loop.h"
#include "program/particles.h"
#include "program/procedure.h"
#include "program/round_setup.h"
#include "program/scene_init.h"
#include "program/settings.h"
#include "reference_scene.h"
#include "runtime.h"
#include "scene/frame_renderer.h"
#include "scene/pick_pass.h"
#include "scene/renderer_state.h"

namespace {

int g_exit = 0;

// The reference frame leaves the drawing state of the game as it found it.
void referenceFrame(const reference_textures& t) {
  const p_gl_state_record kept = p_gl_state;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  draw_reference_direct(t);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  p_gl_state = kept;
}

struct Pair {
  bench_stats game, reference;
  double gameCpu = 0, referenceCpu = 0;  // program thread, per frame
};

// One case of an alternating measurement: before() runs ahead of each of its frames (untimed).
struct Case {
  std::function<void()> frame, before;
};
struct Figures {
  bench_stats time;
  double cpu = 0;  // program thread, per frame
};

// blocks x 5 frames of each case, the cases taking turns block by block, so that all of them see
// the same machine.
std::vector<Figures> measureAlternating(int blocks, const std::vector<Case>& cases) {
  constexpr int kFrames = 5;
  std::vector<std::vector<double>> times(cases.size());
  std::vector<double> cpu(cases.size(), 0.0);
  for (int block = 0; block < blocks; ++block) {
    for (size_t c = 0; c < cases.size(); ++c) {
      // The thread's CPU clock moves in steps of 10 ms under Wine: it is read per block (the
      // untimed before() inside it costs the same in every case that has one).
      const double cpu0 = bench_thread_cpu_us();
      for (int f = 0; f < kFrames; ++f) {
        if (cases[c].before) cases[c].before();
        const double t0 = bench_now_us();
        cases[c].frame();
        times[c].push_back(bench_now_us() - t0);
      }
      cpu[c] += bench_thread_cpu_us() - cpu0;
    }
  }
  std::vector<Figures> figures(cases.size());
  for (size_t c = 0; c < cases.size(); ++c) {
    figures[c].time = bench_summarise(times[c]);
    figures[c].cpu = cpu[c] / static_cast<double>(times[c].size());
  }
  return figures;
}

// blocks x 5 frames of the case against as many reference frames, in alternating blocks of 5.
// before() runs ahead of each game frame (untimed).
Pair measure(const reference_textures& t, int blocks, const std::function<void()>& frame,
             const std::function<void()>& before = {}) {
  const std::vector<Figures> f = measureAlternating(blocks, {{frame, before}, {[&t] { referenceFrame(t); }, {}}});
  Pair p;
  p.game = f[0].time;
  p.reference = f[1].time;
  p.gameCpu = f[0].cpu;
  p.referenceCpu = f[1].cpu;
  return p;
}

void print(const char* what, const Pair& p, double target) {
  std::printf("  %-28s mean %7.3f ms  p95 %7.3f ms  CPU %6.3f ms | reference mean %7.3f ms  p95 %7.3f ms"
              "  | ratio mean %.2f  p95 %.2f",
              what, p.game.mean / 1000, p.game.p95 / 1000, p.gameCpu / 1000, p.reference.mean / 1000,
              p.reference.p95 / 1000, p.game.mean / p.reference.mean, p.game.p95 / p.reference.p95);
  if (target > 0) std::printf("  (target at most %.2f)", target);
  std::printf("\n");
}

void drawFrame() { gameCall(drawScene, 0); }

// Profile (tools/bench.sh frames --profile): each sub-command and each OpenGL function called by
// name is counted and timed with the work it gave OpenGL finished (glFinish after it), so the
// rasterising that the renderer's threads do at the swap is charged to the call that asked for it.
struct CallCost {
  int calls = 0;
  double us = 0;
};
std::map<std::string, CallCost> g_costs;
std::map<void*, std::string> g_names;
bool g_finish = true;  // glFinish around each profiled call

p_variant* profiledCommand(p_variant* result, const p_string& name, int argc, const p_variant* const* values) {
  if (g_finish) glFinish();
  const double t0 = bench_now_us();
  p_gl_real_backend()->command(result, name, argc, values);
  if (g_finish) glFinish();
  CallCost& c = g_costs[name.c_str()];
  ++c.calls;
  c.us += bench_now_us() - t0;
  return result;
}
void* profiledResolve(const char* name) {
  void* address = p_gl_real_backend()->resolve(name);
  g_names[address] = name;
  return address;
}
p_variant* profiledCall(p_variant* result, void* function, int argc, const p_variant* const* values) {
  if (g_finish) glFinish();
  const double t0 = bench_now_us();
  p_gl_real_backend()->call(result, function, argc, values);
  if (g_finish) glFinish();
  CallCost& c = g_costs[g_names.count(function) ? g_names[function] : std::string("(by address)")];
  ++c.calls;
  c.us += bench_now_us() - t0;
  return result;
}
const p_gl_backend profiledBackend = {profiledCommand, profiledResolve, profiledCall};

// What a part of the frame costs: the frame timed with the part left out (its sub-commands or
// OpenGL functions by name not passed on), beside reference frames.
struct LeftOut {
  const char* what;
  const char* names;  // ",Name,...," as the game spells them; "table" and "cards": the lists
};
const LeftOut* g_leftOut = nullptr;

bool leftOut(const std::string& name) {
  return g_leftOut != nullptr && std::strstr(g_leftOut->names, ("," + name + ",").c_str()) != nullptr;
}
p_variant* leavingOutCommand(p_variant* result, const p_string& name, int argc, const p_variant* const* values) {
  const std::string n = name.c_str();
  if (n == "DrawList" && argc >= 1) {
    if (leftOut(values[0]->int_value == tableList ? "table" : "cards")) return result;
  } else if (leftOut(n)) {
    return result;
  }
  return p_gl_real_backend()->command(result, name, argc, values);
}
p_variant* leavingOutCall(p_variant* result, void* function, int argc, const p_variant* const* values) {
  const auto found = g_names.find(function);
  if (found != g_names.end() && leftOut(found->second)) return result;
  return p_gl_real_backend()->call(result, function, argc, values);
}
const p_gl_backend leavingOutBackend = {leavingOutCommand, profiledResolve, leavingOutCall};

void learnGlNames() {
  // The game's cells of OpenGL functions by name (all of one type, in one struct).
  const GlFunction* cells = reinterpret_cast<const GlFunction*>(&glCallCache);
  for (size_t i = 0; i < sizeof glCallCache / sizeof(GlFunction); ++i)
    if (cells[i].address != nullptr) g_names[cells[i].address] = cells[i].name;
}

void leaveOut(const char* what, const reference_textures& t) {
  static const LeftOut parts[] = {
      {"nothing", ","},
      {"the table (its list)", ",table,"},
      {"the card bodies (their lists)", ",cards,"},
      {"every \"Quad\" (shadows, panels, buttons)", ",Quad,"},
      {"the texts (\"Print\")", ",Print,"},
      {"the decorations (meshes and the textured box)", ",Drawlist,glBegin,glEnd,glNormal3f,glTexCoord2f,glVertex3f,"},
  };
  learnGlNames();
  std::printf("Parts of a frame, %s (the frame with the part left out; 60 frames each, in blocks with the reference):\n",
              what);
  for (const LeftOut& part : parts) {
    g_leftOut = &part;
    const Pair p = measure(t, 12, drawFrame, [] { p_gl_set_backend(&leavingOutBackend); });
    p_gl_set_backend(nullptr);
    std::printf("  without %-46s mean %7.3f ms | reference %7.3f ms | ratio %.2f\n", part.what, p.game.mean / 1000,
                p.reference.mean / 1000, p.game.mean / p.reference.mean);
  }
  g_leftOut = nullptr;
}

// The profiled calls, most costly first, per unit (a frame); total_us > 0 adds what the calls
// left over of that total.
void printCosts(int units, double total_us) {
  std::vector<std::pair<std::string, CallCost>> rows(g_costs.begin(), g_costs.end());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.us > b.second.us; });
  double sum = 0;
  for (const auto& r : rows) sum += r.second.us;
  const double whole = total_us > 0 ? total_us : sum;
  for (const auto& r : rows)
    std::printf("  %-24s %8.1f calls  %8.3f ms  %5.1f %%\n", r.first.c_str(), static_cast<double>(r.second.calls) / units,
                r.second.us / units / 1000, 100 * r.second.us / whole);
  if (total_us > 0)
    std::printf("  %-24s %8s        %8.3f ms  %5.1f %%\n", "(everything else)", "", (total_us - sum) / units / 1000,
                100 * (total_us - sum) / whole);
}

// finish: each call with glFinish before and after (the rasterising charged to the call that
// asked for it); without, each call costs what the program thread spends in it, and what the
// calls leave over of the frames' time is the game's own work, the values built for the calls
// and the renderer's waiting. before() runs ahead of each frame, untimed.
void profile(const char* what, int frames, const std::function<void()>& before = {}, bool finish = true) {
  g_costs.clear();
  learnGlNames();
  g_finish = finish;
  double total = 0;
  for (int i = 0; i < frames; ++i) {
    if (before) before();
    p_gl_set_backend(&profiledBackend);
    const double t0 = bench_now_us();
    drawFrame();
    total += bench_now_us() - t0;
    p_gl_set_backend(nullptr);
  }
  g_finish = true;
  std::printf("Profile of a frame, %s (%d frames; %s):\n", what, frames,
              finish ? "each call with glFinish before and after" : "program-thread time of each call, no glFinish");
  printCosts(frames, finish ? 0 : total);
}

// Every pair taken: the cards on their players' stacks, face down, in turn order.
void endRound() {
  double height[5] = {0, 0, 0, 0, 0};
  for (int32_t i = 1; i <= cardsInPlay; ++i) {
    Card& card = cardAt(i);
    const int32_t owner = 1 + ((i - 1) / 2) % numPlayer;
    Player& player = playerAt(owner);
    card.taken = 1;
    card.owner = static_cast<uint16_t>(owner);
    card.moveState = 0;
    card.moveProgress = 0.0;
    card.angleY = card.baseAngleY - 180.0;
    card.baseAngleY = card.angleY;
    card.z = (height[owner] - 2.0) * 0.5;
    card.x = player.stackX / cardScale;
    card.y = player.stackY / cardScale;
    height[owner] += 1.0;
  }
  for (int32_t p = 1; p <= numPlayer; ++p) {
    playerAt(p).stackHeight = height[p];
    playerAt(p).pairs = static_cast<uint16_t>(height[p] / 2);
  }
  takenCards = cardsInPlay;
}

bool g_profile = false;
double g_initSceneUs = 0;

// The start-up of the game up to its first frame, through the game's own phases, without the
// sounds and the menu; the scene's set-up timed (and profiled with --profile).
void startLikeTheGame() {
  prepareGame();
  openGameWindow();
  const double t0 = bench_now_us();
  if (g_profile) {
    g_finish = false;
    g_costs.clear();
    p_gl_set_backend(&profiledBackend);
  }
  setUpScene();
  p_gl_set_backend(nullptr);
  g_finish = true;
  g_initSceneUs = bench_now_us() - t0;
}

// The round's end with a full shower: the particles of a round end brought up to about
// kShowerParticles in flight and kept there, the records (and the start counters) put back
// before every frame, so that every measured frame draws the same particles; beside it the same
// round-end frame with none in play (none started, none drawn) and the reference scene.
constexpr int32_t kShowerParticles = 100;

struct Shower {
  std::vector<OglSprite> records;  // sprites 1..spriteCount
  int32_t next = 0, waves = 0;
};

Shower takeShower() {
  Shower s;
  for (int32_t i = 1; i <= spriteCount; ++i) s.records.push_back(spriteAt(i));
  s.next = spriteNext;
  s.waves = spriteWaves;
  return s;
}

void putShowerBack(const Shower& s, bool particles) {
  for (int32_t i = 1; i <= spriteCount; ++i) {
    OglSprite& sprite = spriteAt(i);
    sprite = s.records[static_cast<size_t>(i - 1)];
    if (!particles) sprite.active = 0;
  }
  spriteNext = s.next;
  spriteWaves = particles ? s.waves : 0;
}

void fullShower(const reference_textures& t) {
  gameCall(resetSprites);
  spriteNext = 0;
  spriteWaves = 1;
  int frames = 0;
  do {
    drawFrame();
    ++frames;
  } while (spritesDrawn < kShowerParticles && frames < 1000);
  const Shower shower = takeShower();
  const auto withParticles = [&shower] { putShowerBack(shower, true); };
  const auto withoutParticles = [&shower] { putShowerBack(shower, false); };
  withParticles();
  drawFrame();
  const int32_t drawn = spritesDrawn;
  if (g_profile) {
    profile("round end, full shower", 20, withParticles);
    profile("round end, full shower", 20, withParticles, false);
    const CallCost& draws = g_costs["draw"];
    if (draws.calls > 0)
      std::printf("  (one \"draw\" on the program thread: %.1f us)\n", draws.us / draws.calls);
    profile("round end, no particles", 20, withoutParticles, false);
  }
  const std::vector<Figures> f =
      measureAlternating(40, {{drawFrame, withParticles}, {drawFrame, withoutParticles}, {[&t] { referenceFrame(t); }, {}}});
  const auto pair = [&f](size_t c) {
    Pair p;
    p.game = f[c].time;
    p.gameCpu = f[c].cpu;
    p.reference = f[2].time;
    p.referenceCpu = f[2].cpu;
    return p;
  };
  std::printf("Round end with a full shower (%d particles drawn a frame, after %d frames of the shower; the same "
              "particles in every frame), beside the same frame without them:\n",
              drawn, frames);
  print("round end, full shower", pair(0), 0);
  print("round end, no particles", pair(1), 0);
  const double n = drawn > 0 ? drawn : 1;
  std::printf("  full shower / no particles: frame mean %.2f  p95 %.2f (target at most 1.30)  program-thread CPU "
              "%.2f\n",
              f[0].time.mean / f[1].time.mean, f[0].time.p95 / f[1].time.p95, f[0].cpu / f[1].cpu);
  std::printf("  per particle: program-thread CPU %.1f us (target at most 20)  frame time %.1f us\n",
              (f[0].cpu - f[1].cpu) / n, (f[0].time.mean - f[1].time.mean) / n);
}

void program() {
  startLikeTheGame();
  RECT client = {};
  GetClientRect(p_main_window_handle(), &client);
  const reference_textures textures = make_reference_textures();
  frameSkip = 1;
  std::printf("Scene initialisation (initScene: fonts, meshes, textures, each with its loading frame): %.0f ms\n",
              g_initSceneUs / 1000);
  if (g_profile) {
    std::printf("Profile of the scene initialisation (calls as they come, no glFinish):\n");
    printCosts(1, g_initSceneUs);
  }

  std::printf("Frames (draw + show, %ldx%ld, game state set by the harness, in alternating blocks of 5 with the "
              "reference scene):\n",
              client.right, client.bottom);

  {
    // What the start-up does between its last loading frame and the first menu frame.
    const double t0 = bench_now_us();
    gameCall(setupMenu);
    const double t1 = bench_now_us();
    drawFrame();
    const double t2 = bench_now_us();
    drawFrame();
    const double t3 = bench_now_us();
    std::printf("First menu frame: setupMenu %.1f ms, first frame %.1f ms (the next one %.1f ms)\n", (t1 - t0) / 1000,
                (t2 - t1) / 1000, (t3 - t2) / 1000);
  }
  for (int i = 0; i < 3; ++i) drawFrame();
  if (g_profile) profile("menu", 20);
  print("menu", measure(textures, 40, drawFrame), 0);

  numPlayer = 2;
  gameCall(newGame, 36);
  for (int i = 0; i < 5; ++i) drawFrame();
  if (g_profile) profile("36-card round", 20);
  if (g_profile) leaveOut("36-card round", textures);
  print("36-card round", measure(textures, 40, drawFrame), 1.5);

  // The pick pass of the round, at the middle of the screen (over a card).
  std::vector<double> picks;
  int32_t picked = 0;
  for (int i = 0; i < 200; ++i) {
    const double t0 = bench_now_us();
    gl("StartTest", client.right / 2, client.bottom / 2);
    gameCall(drawPickScene);
    picked = gl("EndTest").int_value;
    picks.push_back(bench_now_us() - t0);
  }
  const bench_stats pick = bench_summarise(picks);
  std::printf("  %-28s mean %7.3f ms  p95 %7.3f ms  (name under the middle of the screen: %d)\n",
              "pick pass, 36-card round", pick.mean / 1000, pick.p95 / 1000, picked);

  // The round's end: the first 200 frames of the particles (they start one a frame until the
  // pool has been used up).
  endRound();
  gameCall(resetSprites);
  spriteNext = 0;
  spriteWaves = 1;
  if (g_profile) {
    profile("round end, first 20 frames", 20);
    gameCall(resetSprites);
    spriteNext = 0;
    spriteWaves = 1;
  }
  print("round end with particles", measure(textures, 40, drawFrame), 0);
  std::printf("  (particles drawn in the last round-end frame: %d)\n", spritesDrawn);
  fullShower(textures);
  std::fflush(stdout);
  p_end_program(g_exit);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) g_profile = g_profile || std::strcmp(argv[i], "--profile") == 0;
  return p_host_run(program);
}
