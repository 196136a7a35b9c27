// runtime_links: the steps of the runtime start and stop that belong to other modules (number
// settings, random numbers, locale, files, OpenGL), called in the host's fixed order.
#pragma once

void p_links_core_defaults();    // system variables, the core's hooks, decimals 6, randseed 0
void p_links_strings_startup();  // locale and decimal point, match record, regex off
void p_links_gui_start();        // the 3D layer's mouse: the pointer over the main window
void p_links_files_start();      // file-mode defaults, I/O result 0, registry/INI start
void p_links_stop_opengl();      // the 3D layer's "done"
void p_links_files_close();
void p_links_strings_shutdown();
void p_links_core_shutdown();    // arrays, storage areas, temporaries, struct tables
