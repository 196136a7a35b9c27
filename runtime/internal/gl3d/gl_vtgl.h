// gl_vtgl: VTGL models: the model table and the sub-commands that add models (from blocks the
// program made, from record-form and text-form files), write them back, make one current,
// draw from it and query them. File forms: vtgl_format.h.
#pragma once
#include <cstdint>

#include "core/values.h"
#include "gl3d/vtgl_format.h"

// Models are numbered 1 to 1998 in the order they are taken; numbers never come back.
constexpr int32_t P_GL_VTGL_RECORDS = 1999;  // record 0 is never filled
extern int32_t p_gl_model_count;             // number of the last record taken
extern int32_t p_gl_current_model;           // made current by "usevtgl"; 0 none

// "createvtgl": a model of the caller's blocks (of the global heap; freed by "done"). The type
// is upper-cased; one that is no type code raises 410 (stored all the same when that returns).
int32_t p_gl_create_vtgl(const p_string& type, const p_string& letters, int32_t count,
                         intptr_t v, intptr_t c, intptr_t t, intptr_t n);
// "loadvtgldata" (record form) and "loadvtgl" (text form): the new model's number. 300 when the
// file does not open (the record stays empty), 407 for a damaged file (vtgl_format.h).
int32_t p_gl_load_vtgl_data(const char* file_name);
int32_t p_gl_load_vtgl(const char* file_name);
// "savevtgldata": the file's length. 412 for a number above the last taken, 408 for a model
// one of whose lettered blocks is gone ("done"), 301 when the file cannot be made; then 0.
int32_t p_gl_save_vtgl_data(int32_t model, const char* file_name);
// "usevtgl": points the client arrays at the model's blocks and enables them. A number that
// holds no model, or one whose lettered blocks are gone, raises 408 and changes nothing.
void p_gl_use_vtgl(int32_t model);
// "drawvtgl": vertices first .. first + count - 1 of the current model in its primitive mode,
// cut to the vertices that every enabled array the layer set up holds. 408 without a current
// model or when its blocks are gone, 410 for a type that is no type code.
void p_gl_draw_vtgl(int32_t first, int32_t count);
// Queries: 408 (and 0 or "") when the record holds no model (letters empty; for the type
// query, type empty) or the number is outside the table.
int32_t p_gl_vtgl_count(int32_t model);
p_string p_gl_vtgl_objtype(int32_t model);
p_string p_gl_vtgl_type(int32_t model);

// A record of the table (null outside 0 .. 1998), for reading.
const p_vtgl_model* p_gl_vtgl_record(int32_t model);

// "done": frees every model's data blocks, each block once (type, letters and counts stay).
void p_gl_vtgl_free_blocks();
// Module set-up and tear-down: every record empty, no model taken, none current. Blocks are
// not freed here.
void p_gl_vtgl_static_init();
void p_gl_vtgl_static_exit();
