// gl_vtgl: the layer's entry points for VTGL models (record-form and text-form model files,
// the model table, drawing from the current model). The command rows reach models only here.
#pragma once
#include <cstdint>

#include "core/values.h"

// Row operations. Numbers are model numbers (1 .. the models taken), blocks are addresses.
int32_t p_gl_create_vtgl(const p_string& type, const p_string& letters, int32_t count,
                         intptr_t v, intptr_t c, intptr_t t, intptr_t n);
int32_t p_gl_load_vtgl_data(const char* file_name);
int32_t p_gl_save_vtgl_data(int32_t model, const char* file_name);
int32_t p_gl_load_vtgl(const char* file_name);
void p_gl_use_vtgl(int32_t model);
void p_gl_draw_vtgl(int32_t first, int32_t count);
int32_t p_gl_vtgl_count(int32_t model);
p_string p_gl_vtgl_objtype(int32_t model);
p_string p_gl_vtgl_type(int32_t model);

// "done": frees every model's data blocks (type, letters and counts stay).
void p_gl_vtgl_free_blocks();
// Module set-up and tear-down of the model table.
void p_gl_vtgl_static_init();
void p_gl_vtgl_static_exit();
