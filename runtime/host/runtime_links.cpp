// runtime_links: the other modules' parts of the runtime start and stop. Each step calls the
// module that owns the setting; the host only keeps the order.
#include "host/runtime_links.h"

#include "core/arrays.h"
#include "core/files.h"
#include "core/frames.h"
#include "core/numtext.h"
#include "core/objects.h"
#include "core/random.h"
#include "core/registry.h"
#include "core/storage.h"
#include "core/sysvars.h"
#include "host/host_state.h"

namespace {

void post_gui_request(uint32_t code) { p_request_post(code, 0); }
void pdc_reset() { g_window.draw_dc = g_window.window_dc; }

}  // namespace

void p_links_core_defaults() {
  p_sysvars_reset();  // every system variable at its start value (strwidth 0, fastmode 0, ...)
  p_sysvars_install_hooks();
  static const p_sysvar_hooks hooks = {post_gui_request, pdc_reset};
  p_set_sysvar_hooks(&hooks);
  p_set_decimals(6);
  p_set_numwidth(0);
  p_seed_random(0);
  p_frames_runtime_start();
}

void p_links_strings_startup() { p_strings_startup(); }
void p_links_gui_defaults() {}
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
