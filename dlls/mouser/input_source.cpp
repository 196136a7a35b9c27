// input_source: picks the source on first use (script file from the environment, else the hook
// thread), traces the steps to ZELMORA_MOUSER_LOG, and tears both down at unload.
#include "input_source.h"

#include <memory>
#include <string>
#include <vector>

#include "env_log.h"
#include "file_bytes.h"
#include "input_script.h"
#include "input_thread.h"
#include "key_state.h"

namespace zelmora_mouser {

namespace {
enum class source { none, hardware, scripted };

HMODULE g_module = nullptr;
CRITICAL_SECTION g_start_lock;
source g_source = source::none;
std::unique_ptr<script_player> g_script;
bool g_script_done_logged = false;
zelmora_dlls::env_log g_log;
bool g_cursor_traced = false;  // hardware trace: the cursor position last written
POINT g_traced_cursor{};

constexpr const char* kScriptVariable = "ZELMORA_MOUSER_SCRIPT";
constexpr const char* kLogVariable = "ZELMORA_MOUSER_LOG";
constexpr size_t kMaxScriptBytes = 16u << 20;

void trace(int step, const std::string& text) { g_log.line("step %d\t%s", step, text.c_str()); }

// Loads the script named by the variable. A script that cannot be read or has a bad line
// plays nothing at all (and says why in the log and the debugger output): a test must never
// fall back to the real keyboard.
void start_script(const char* path) {
  std::vector<unsigned char> bytes;
  std::string error;
  std::vector<script_command> commands;
  if (!zelmora_dlls::read_file_bytes(path, kMaxScriptBytes, bytes)) {
    error = "cannot read the file";
  } else if (!parse_script(std::string(bytes.begin(), bytes.end()), commands, error)) {
    commands.clear();
  }
  if (!error.empty()) {
    g_log.line("script error\t%s: %s", path, error.c_str());
    OutputDebugStringA(("mouser.dll: script " + std::string(path) + ": " + error + "\n").c_str());
  } else {
    g_log.line("script\t%s\t%u commands", path, static_cast<unsigned>(commands.size()));
  }
  g_script.reset(new script_player(std::move(commands)));
  g_source = source::scripted;
}

// One step with real input; with the trace on, what the game reads after this step that it did
// not read after the one before, in the words of a script: "down KEY", "up KEY", "move X Y"
// (and "wheel N", written by input_step).
void hardware_step(key_state& state) {
  if (!g_log.active()) {
    state.step(nullptr);
    return;
  }
  std::vector<key_state::shown_change> shown;
  state.step(&shown);
  for (const key_state::shown_change& c : shown) {
    trace(state.steps(), (c.down ? "down " : "up ") + key_name(c.vk));
  }
  POINT p;
  if (GetCursorPos(&p) && (!g_cursor_traced || p.x != g_traced_cursor.x || p.y != g_traced_cursor.y)) {
    g_cursor_traced = true;
    g_traced_cursor = p;
    trace(state.steps(), "move " + std::to_string(p.x) + " " + std::to_string(p.y));
  }
}
}  // namespace

void input_source_attach(HMODULE module) {
  g_module = module;
  InitializeCriticalSection(&g_start_lock);
}

void input_source_detach(bool process_ends) {
  // At process end every other thread is gone already and memory goes with the process.
  if (process_ends) return;
  if (g_source == source::hardware) input_thread_stop_for_unload();
  g_script.reset();
  g_log.close();
  mouser_state().destroy();
  g_source = source::none;
  DeleteCriticalSection(&g_start_lock);
}

key_state* input_started() {
  key_state& state = mouser_state();
  if (g_source != source::none) return state.cells() != nullptr ? &state : nullptr;
  EnterCriticalSection(&g_start_lock);
  if (g_source == source::none) {
    if (state.create()) {
      g_log.open_from(kLogVariable);
      char path[MAX_PATH];
      const DWORD n = GetEnvironmentVariableA(kScriptVariable, path, sizeof path);
      if (n > 0 && n < sizeof path) {
        start_script(path);
      } else {
        g_source = source::hardware;
        if (!input_thread_start(g_module)) g_log.line("hooks\tcould not be set: no input");
      }
    }
  }
  LeaveCriticalSection(&g_start_lock);
  return state.cells() != nullptr ? &state : nullptr;
}

int input_step() {
  key_state* state = input_started();
  if (state == nullptr) return 0;
  if (g_source == source::scripted) {
    g_script->step(*state, g_log.active() ? trace : nullptr);
    if (g_script->finished() && !g_script_done_logged) {
      g_script_done_logged = true;
      g_log.line("step %d\tscript done", g_script->steps_done());
    }
    return state->take_wheel();
  }
  hardware_step(*state);
  const int wheel = state->take_wheel();
  if (wheel != 0 && g_log.active()) trace(state->steps(), "wheel " + std::to_string(wheel));
  return wheel;
}

bool input_is_scripted() { return g_source == source::scripted; }

}  // namespace zelmora_mouser
