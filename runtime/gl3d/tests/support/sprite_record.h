// sprite_record: an `oglsprite` record for the tests of "draw": zero-filled bytes in low memory,
// as a struct object's member buffer is, with typed access by byte offset.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/address32.h"
#include "gl3d/gl_sprite.h"

struct sprite_record {
  uint8_t* bytes;
  sprite_record() : bytes(static_cast<uint8_t*>(p_low_calloc(p_gl_sprite_offset::record_size + 4))) {}
  ~sprite_record() { p_low_free(bytes); }
  sprite_record(const sprite_record&) = delete;
  sprite_record& operator=(const sprite_record&) = delete;
  void d(int off, double v) { std::memcpy(bytes + off, &v, 8); }
  double d(int off) const {
    double v;
    std::memcpy(&v, bytes + off, 8);
    return v;
  }
  void l(int off, int32_t v) { std::memcpy(bytes + off, &v, 4); }
  int32_t l(int off) const {
    int32_t v;
    std::memcpy(&v, bytes + off, 4);
    return v;
  }
  void name(const char* s) { std::memcpy(bytes + p_gl_sprite_offset::shape, s, std::strlen(s) + 1); }
  int32_t address() const { return p_addr32(bytes); }
};
