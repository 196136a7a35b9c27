// host_loop_program: a program on the runtime host that uses the stand-ins the way the game's
// start-up, main loop and shutdown do: DLLs loaded, bound and freed on the GUI thread, calls
// marshalled to it, the key array read on the program thread. Exit code 0 when every check
// held, else the number of the first check that failed (its text goes to stderr).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "binding_table.h"
#include "core/address32.h"
#include "core/dll_call.h"
#include "host/host.h"

namespace {

int g_failed = 0;

void check(bool ok, int number, const char* what) {
  if (!ok && g_failed == 0) {
    g_failed = number;
    std::fprintf(stderr, "check %d failed: %s\n", number, what);
  }
}

int32_t call(const char* key, std::initializer_list<int32_t> args = {}) {
  return p_dll_callers.call_proc(p_find_import(key), static_cast<int>(args.size()), args.begin());
}

// A text in low memory (left to the process end, as the game's strings are to its runtime).
int32_t low_text(const std::string& s) {
  char* block = static_cast<char*>(p_low_alloc(s.size() + 1));
  std::memcpy(block, s.c_str(), s.size() + 1);
  return p_addr32(block);
}

std::string temp_file(const char* name, const std::string& bytes) {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  const std::string path = std::string(folder) + "zelmora_host_loop_" + name;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
  return path;
}

// As the game's start-up does it: load the DLLs, bind every row in table order.
std::map<std::string, uintptr_t> load_and_bind() {
  std::map<std::string, uintptr_t> modules;
  for (const char* dll : {"ProSpeed.dll", "mouser.dll", "user32.dll", "kernel32.dll"}) {
    modules[dll] = p_load_library(p_string(dll));
  }
  for (const auto& row : zelmora_dlls::dll_bindings) {
    check(p_import_function(modules[row.dll], p_string(row.export_name), p_string(row.alias)) != 0, 1,
          row.export_name);
  }
  return modules;
}

void scripted_loop() {
  // Step 4 moves the cursor; step 6 presses Escape for one step and turns the wheel back.
  const std::string script = temp_file("script.txt", "wait 3\nmove 200 150\nwait 2\npress ESCAPE\nwheel -120\n");
  SetEnvironmentVariableA("ZELMORA_MOUSER_SCRIPT", script.c_str());
  std::map<std::string, uintptr_t> modules = load_and_bind();
  const auto* keys = static_cast<const volatile int32_t*>(p_addr_from32(call("getallkeysaddr")));
  check(keys != nullptr, 2, "key array");
  if (keys == nullptr) return;
  for (int step = 1; step <= 8; ++step) {
    const int32_t wheel = call("getwheel");  // mouser.dll's step, as the game's loop takes it
    const bool escape = keys[VK_ESCAPE] > 0;  // then the key array, read directly on the program thread
    check(escape == (step == 6), 3, "Escape down in step 6 only");
    check(wheel == (step == 6 ? -120 : 0), 4, "wheel -120 in step 6 only");
    check(call("getbutton", {3}) == 0, 5, "button 3 up");
    if (step == 4) {
      check(p_mouse_x() == 200 && p_mouse_y() == 150, 6, "the runtime's mouse position follows the script");
    }
    call("sleepw", {15});
  }

  // Sounds, as the start-up loads them, and a picture.
  call("dsoundinit", {static_cast<int32_t>(reinterpret_cast<intptr_t>(p_main_window_handle()))});
  const unsigned char fmt[20] = {16, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
  const std::string wav = std::string("RIFF\x2c\0\0\0WAVEfmt ", 16) + std::string(reinterpret_cast<const char*>(fmt), 20) +
        std::string("data\x08\0\0\0", 8) + std::string(8, '\x10');
  const int32_t sound = call("dsoundload", {low_text(temp_file("click.wav", wav))});
  check(sound != 0, 7, "sound loads");
  call("dsoundsetglobalvolume", {0});
  check(call("dsoundplay", {sound, 0}) == 1, 8, "sound plays");
  const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
      0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
      0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  auto* cells = static_cast<int32_t*>(p_low_calloc(3 * sizeof(int32_t)));
  const int32_t pixels = call("importpng", {low_text(temp_file("red.png", std::string(reinterpret_cast<const char*>(png), sizeof png))),
                                            p_addr32(&cells[0]), p_addr32(&cells[1]), p_addr32(&cells[2])});
  check(pixels > 0 && cells[0] == 1 && cells[1] == 1 && cells[2] == 3, 9, "ImportPng");

  // As the game's shutdown does it: unload the sound, end the kit, free the DLLs.
  call("dsoundunload", {sound});
  call("dsounddeinit");
  p_free_library(modules["ProSpeed.dll"]);
  p_free_library(modules["mouser.dll"]);
  check(GetModuleHandleA("mouser.dll") == nullptr && GetModuleHandleA("ProSpeed.dll") == nullptr, 10,
        "both DLLs unloaded");
  SetEnvironmentVariableA("ZELMORA_MOUSER_SCRIPT", nullptr);
}

// The hardware input thread, started by a call on the GUI thread and stopped by FreeLibrary on
// the GUI thread, while the loop runs.
void hardware_rounds() {
  for (int round = 0; round < 3; ++round) {
    const uintptr_t mouser = p_load_library(p_string("mouser.dll"));
    p_import_function(mouser, p_string("GetAllKeysAddr"), p_string(""));
    p_import_function(mouser, p_string("GetWheel"), p_string(""));
    check(call("getallkeysaddr") > 0, 11, "key array with hardware input");
    for (int step = 0; step < 5; ++step) {
      call("getwheel");
      call("sleepw", {5});
    }
    p_free_library(mouser);
    check(GetModuleHandleA("mouser.dll") == nullptr, 12, "mouser.dll unloaded with its input thread");
  }
}

void program() {
  p_program_handshake();
  // The game's full-screen window, in front.
  const int32_t width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  p_window_title(p_string("dlls host loop"));
  p_window_style(0x50);
  p_window_place(0, 0, width, height);
  p_set_window_long_style(p_main_window_handle(), WS_VISIBLE, 0);
  scripted_loop();
  hardware_rounds();
  p_end_program(g_failed);
}

}  // namespace

int main() { return p_host_run(program); }
