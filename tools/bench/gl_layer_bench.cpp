// gl_layer_bench: the 3D command's own cost, printed as figures. On the runtime host like the
// game (full-screen main window, "Init" with lighting): one sub-command and one OpenGL function
// called by name against the direct call, and the reference scene drawn through the command
// against the same OpenGL work called directly (mean and 95th percentile of draw + show).
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_clock.h"
#include "reference_scene.h"
#include "runtime.h"

namespace {

int g_exit = 0;

// Microseconds per call of body: the best of 10 runs of n / 10 calls each (after a warm-up of
// n / 10). On a shared machine a run is often cut by other work; the best run shows the cost.
template <class F>
double per_call_us(int n, F body) {
  const int run = n / 10;
  for (int i = 0; i < run; ++i) body(i);
  double best = 0;
  for (int r = 0; r < 10; ++r) {
    const double t0 = bench_now_us();
    for (int i = 0; i < run; ++i) body(r * run + i);
    const double us = (bench_now_us() - t0) / run;
    if (r == 0 || us < best) best = us;
  }
  return best;
}

void print_call(const char* what, double us, double direct_us) {
  if (direct_us > 0) std::printf("  %-46s %8.3f us   %6.1fx the direct call\n", what, us, us / direct_us);
  else std::printf("  %-46s %8.3f us\n", what, us);
}

void call_costs() {
  constexpr int n = 200000;
  const double r = 0.25, g = 0.5, b = 0.75, a = 1.0;
  std::printf("One call (best of 10 runs of %d calls):\n", n / 10);
  const double direct = per_call_us(n, [&](int i) { glColor4f(static_cast<float>(r + i * 1e-9), 0.5f, 0.75f, 1.0f); });
  print_call("glColor4f, direct call", direct, 0);

  const p_variant values[4] = {p_variant_from_float(r), p_variant_from_float(g), p_variant_from_float(b),
                               p_variant_from_float(a)};
  const p_variant* args[4] = {&values[0], &values[1], &values[2], &values[3]};
  const p_string color("Color"), by_name("glColor4f");
  p_variant result;
  print_call("\"Color\", values built before", per_call_us(n, [&](int) { p_gl_command_v(&result, color, 4, args); }),
             direct);
  print_call("\"Color\", values built at the call (the game)",
             per_call_us(n, [&](int i) {
               p_gl("Color", p_variant_from_float(r + i * 1e-9), p_variant_from_float(g), p_variant_from_float(b),
                    p_variant_from_float(a));
             }),
             direct);
  print_call("\"glColor4f\" by name, values built before",
             per_call_us(n, [&](int) { p_gl_command_v(&result, by_name, 4, args); }), direct);
  void* address = p_gl_resolve("glColor4f");
  print_call("glColor4f through its address cell (glCall)",
             per_call_us(n, [&](int) { p_gl_call_v(&result, address, 4, args); }), direct);
  print_call("building one floating value",
             per_call_us(n, [&](int i) {
               const p_variant v = p_variant_from_float(r + i * 1e-3);
               (void)v;
             }),
             0);
}

void scene_costs() {
  const reference_textures textures = make_reference_textures();
  // The same picture both ways, first.
  std::vector<uint8_t> via_command, direct;
  draw_reference_through_command(textures, &via_command);
  draw_reference_direct(textures, &direct);
  const bool same = via_command == direct;

  // Short alternating blocks of frames, so that both ways see the same machine.
  constexpr int kBlocks = 60, kFrames = 5;
  std::vector<double> command_us, direct_us;
  double command_cpu = 0, direct_cpu = 0;
  for (int block = 0; block < kBlocks; ++block) {
    double cpu = bench_thread_cpu_us();
    for (int f = 0; f < kFrames; ++f) {
      const double t0 = bench_now_us();
      draw_reference_through_command(textures);
      command_us.push_back(bench_now_us() - t0);
    }
    command_cpu += bench_thread_cpu_us() - cpu;
    cpu = bench_thread_cpu_us();
    for (int f = 0; f < kFrames; ++f) {
      const double t0 = bench_now_us();
      draw_reference_direct(textures);
      direct_us.push_back(bench_now_us() - t0);
    }
    direct_cpu += bench_thread_cpu_us() - cpu;
  }
  const int frames = kBlocks * kFrames;
  const bench_stats c = bench_summarise(command_us), d = bench_summarise(direct_us);
  RECT client = {};
  GetClientRect(p_main_window_handle(), &client);
  std::printf("Reference scene (table, 36 lit textured cards, blended shadows; %ldx%ld; %d frames each way):\n",
              client.right, client.bottom, frames);
  std::printf("  %-46s mean %7.3f ms   p95 %7.3f ms   program thread CPU %6.3f ms\n", "direct OpenGL calls",
              d.mean / 1000, d.p95 / 1000, direct_cpu / frames / 1000);
  std::printf("  %-46s mean %7.3f ms   p95 %7.3f ms   program thread CPU %6.3f ms\n", "through the 3D command",
              c.mean / 1000, c.p95 / 1000, command_cpu / frames / 1000);
  std::printf("  %-46s %.3f (target at most 1.05)   %+.3f ms a frame\n", "ratio of the means", c.mean / d.mean,
              (c.mean - d.mean) / 1000);
  std::printf("  %-46s %s\n", "same pixels both ways", same ? "yes" : "NO");
  if (!same) g_exit = 3;
}

void program() {
  p_program_handshake();
  p_window_title(p_string("Zelmora benchmark"));
  p_window_style(1 << 6);  // popup: the client area is the whole screen, as in the game
  p_window_place(0, 0, p_screen_width(), p_screen_height());
  const p_variant window = p_variant_from_int(static_cast<int32_t>(reinterpret_cast<intptr_t>(p_main_window_handle())));
  p_gl("Init", window, p_variant_from_float(0), p_variant_from_float(0), p_variant_from_float(0), p_variant_from_int(1));
  p_gl("PosMode", p_variant_from_int(1));
  std::printf("The 3D command's own cost\n");
  call_costs();
  scene_costs();
  std::fflush(stdout);
  p_gl("Done");
  p_end_program(g_exit);
}

}  // namespace

int main() { return p_host_run(program); }
