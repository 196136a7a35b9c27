// runtime_links: the steps of the runtime start and stop that belong to other modules (number
// settings, random numbers, locale, files, OpenGL), called in the host's fixed order.
#pragma once

void p_links_core_defaults();    // decimals 6, numwidth 0, strwidth 0, randseed 0
void p_links_strings_startup();  // locale and decimal point
void p_links_gui_defaults();     // settings of the GUI start that other modules keep
void p_links_files_start();      // file-mode defaults, I/O result 0, registry/INI start
void p_links_stop_opengl();      // the 3D layer's "done"
void p_links_files_close();
void p_links_strings_shutdown();
void p_links_core_shutdown();    // arrays, storage areas, temporaries, struct tables
