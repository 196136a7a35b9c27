// runtime_links: the other modules' parts of the runtime start and stop. Each step calls the
// module that owns the setting; the host only keeps the order.
#include "host/runtime_links.h"

#include "core/arrays.h"
#include "core/checkpoint.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/frames.h"
#include "core/numtext.h"
#include "core/objects.h"
#include "core/params.h"
#include "core/random.h"
#include "core/registry.h"
#include "core/storage.h"
#include "core/sysvars.h"
#include "gl3d/gl_picking.h"
#include "gl3d/gl_host_calls.h"
#include "host/host_state.h"

namespace {

void post_gui_request(uint32_t code) { p_request_post(code, 0); }
void pdc_reset() { g_window.draw_dc = g_window.window_dc; }

// "testmouse" measures from the pointer in client coordinates of the main window.
p_gl_point pointer_in_main_window() {
  POINT p = {0, 0};
  GetCursorPos(&p);
  if (HWND main = p_main_window_now()) ScreenToClient(main, &p);
  return {p.x, p.y};
}

}  // namespace

void p_links_core_defaults() {
  // Every system variable at its start value (strwidth 0, fastmode 0, and those the GUI start
  // names: ogldepth 100, oglw2h -1, printres 10, subclassmode 0, listdel "|").
  p_sysvars_reset();
  // The core's modules meet through hooks that are set here, in this order, and nowhere else:
  // fast mode for errorlevel -2, parameter 0 for the error log, the host's side of Set.
  p_sysvars_install_hooks();
  p_set_program_path_source(&p_program_full_path);
  p_set_checkpoint(p_program_thread_checkpoint);  // where a closed-down program thread ends
  static const p_sysvar_hooks hooks = {post_gui_request, pdc_reset};
  p_set_sysvar_hooks(&hooks);
  p_set_decimals(6);
  p_set_numwidth(0);
  p_seed_random(0);
  p_frames_runtime_start();
}

void p_links_strings_startup() { p_strings_startup(); }
void p_links_gui_start() { p_gl_set_mouse_source(pointer_in_main_window); }
void p_links_files_start() {
  p_file_state_reset();
  p_files_start();
}
void p_links_stop_opengl() { p_stop_opengl(); }
void p_links_files_close() { p_file_state_close(); }
void p_links_strings_shutdown() { p_strings_shutdown(); }
void p_links_core_shutdown() {
  p_arrays_shutdown();
  p_storage_maps_clear();
  p_frames_runtime_stop();
  p_free_struct_tables();
}
