// storage: storage areas (raw blocks owned by 32-bit area variables), the area map and the size
// map that tie variables, blocks and struct objects together, and the area operations.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "core/values.h"

// An area variable is a 32-bit cell holding the address of the block it owns (0: none), or of
// a struct object. Blocks and objects lie below 2 GB (core/address32.h). The cell is a `long`
// (32 bits on Windows), the element type of the arrays that hold areas and objects.
using p_area_cell = long;
static_assert(sizeof(p_area_cell) == 4, "area cells are 32 bits");

// Size-map codes besides sizes.
constexpr int32_t p_kind_object = -1;  // the address is a struct object
constexpr int32_t p_kind_struct = -2;  // the address is a struct object's member buffer

// --- maps ------------------------------------------------------------------------------------
void p_areamap_set(const p_area_cell* variable, int32_t block);
int32_t p_areamap_get(const p_area_cell* variable);  // 0 when none
void p_sizemap_set(int32_t block, int32_t size);       // 0 erases the entry
int32_t p_sizemap_get(int32_t block);                  // size, -1, -2, or 0 when not recorded

// --- areas ------------------------------------------------------------------------------------
// n > 0: a new zeroed block of n bytes, the old contents copied (up to the smaller size) and the
// old block freed; n = 0: p_area_dispose; n < 0: nothing. No memory: error 240, no change.
void p_area_dim(p_area_cell* variable, int32_t n);
// Deletes the struct object the variable holds, or frees its block; forgets the size; 0.
void p_area_dispose(p_area_cell* variable);
// Size in bytes of what the variable holds (an object's struct size for an object).
int32_t p_area_size(const p_area_cell* variable);
// The object's size for a struct object, else the size-map entry.
int32_t p_block_size(int32_t block);
// The bytes an area value designates: a struct object's member bytes, else the value itself.
void* p_area_bytes(int32_t value);
// Bytes available from address on inside the block or object buffer that contains it;
// -1 when the address lies in no block the maps know.
int64_t p_area_room(const void* address);

// Writes n doubles from area + offset (8 bytes each); returns n (0 when n <= 0). A write that
// would pass the end of a known block raises error 207 and writes nothing.
int32_t p_area_put_doubles(void* area, int32_t offset, int32_t n, ...);
int32_t p_area_put_doubles_v(void* area, int32_t offset, int32_t n, const double* values);
// Copies the string's bytes (and its NUL when terminator is set) to area + offset. A text that
// would pass the end of a known block raises error 244 and writes nothing.
void p_area_put_string(void* area, int32_t offset, p_string s, int terminator);
// Copies the contents of the source variable's area or object into the target's (errors 272,
// 275, 276 when it cannot; nothing is copied then).
void p_area_assign(p_area_cell* target, const p_area_cell* source);

// The value in which an area or struct-object variable is passed to a procedure: the integer
// value of the cell with the same number as its reference word (see p_param_area).
p_variant p_variant_from_area(p_area_cell value);

// Forgets every map entry (for tests; blocks are not freed).
void p_storage_maps_clear();
