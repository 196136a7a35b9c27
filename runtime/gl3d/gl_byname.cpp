// gl_byname: name prefixes, library look-up, and converting values to argument words.
#include "gl3d/gl_functions.h"

#include <windows.h>

#include <cstring>

#include "core/address32.h"
#include "core/errors.h"
#include "gl3d/gl_context.h"
#include "gl3d/gl_layer_state.h"
#include "gl3d/gl_thunk.h"

namespace {

enum class library { none, glu, opengl };

library library_for(const char* name) {
  if (std::strncmp(name, "glu", 3) == 0) return library::glu;
  if (std::strncmp(name, "gl", 2) == 0 || std::strncmp(name, "wgl", 3) == 0) return library::opengl;
  return library::none;
}

// Addresses already looked up, by name: GetProcAddress costs more than most of the calls it
// precedes. One table per thread (no lock on the way of a call), forgotten when the libraries
// change; names of 40 bytes or more, and names beyond the table's 256 cells, are looked up
// every time.
constexpr size_t kCachedNameBytes = 40;
constexpr uint32_t kCachedNames = 256;
struct cached_address {
  void* address;
  char name[kCachedNameBytes];  // "" for an empty cell
};
struct address_cache {
  HMODULE opengl32;
  HMODULE glu32;
  cached_address cells[kCachedNames];
};
thread_local address_cache cache;  // zero-initialised

void* look_up(library lib, const char* name) {
  p_gl_ensure_libraries();
  HMODULE module = lib == library::glu ? p_gl_state.glu32 : p_gl_state.opengl32;
  if (!module) return nullptr;
  address_cache& c = cache;
  if (c.opengl32 != p_gl_state.opengl32 || c.glu32 != p_gl_state.glu32) {
    std::memset(&c, 0, sizeof c);
    c.opengl32 = p_gl_state.opengl32;
    c.glu32 = p_gl_state.glu32;
  }
  uint32_t h = 2166136261u;
  size_t n = 0;
  for (; name[n] && n < kCachedNameBytes; ++n) h = (h ^ static_cast<uint8_t>(name[n])) * 16777619u;
  if (n == kCachedNameBytes) return reinterpret_cast<void*>(GetProcAddress(module, name));
  for (uint32_t probe = 0; probe < kCachedNames; ++probe) {
    cached_address& cell = c.cells[(h + probe) % kCachedNames];
    if (cell.name[0] == 0) {
      cell.address = reinterpret_cast<void*>(GetProcAddress(module, name));
      std::memcpy(cell.name, name, n + 1);
      return cell.address;
    }
    if (std::memcmp(cell.name, name, n + 1) == 0) return cell.address;
  }
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

uintptr_t call_with_values(void* fn, int argc, const p_variant* const* values) {
  if (argc < 0) argc = 0;
  if (argc > P_GL_THUNK_MAX_ARGS) argc = P_GL_THUNK_MAX_ARGS;
  uintptr_t words[P_GL_THUNK_MAX_ARGS] = {};
  uint32_t floats = 0;
  for (int i = 0; i < argc; ++i) {
    const p_variant& v = *values[i];
    if (v.type == p_type_float) {
      words[i] = p_gl_thunk_float_word(static_cast<float>(v.float_value));
      floats |= 1u << i;
    } else if (v.type == p_type_string) {
      words[i] = reinterpret_cast<uintptr_t>(v.text.buffer);
    } else {
      // An integer that holds an address names low memory: zero-extended, never sign-extended.
      words[i] = static_cast<uint32_t>(v.int_value);
    }
  }
  return p_gl_thunk_call(fn, argc, words, floats);
}

// The functions of the two libraries whose result is an address rather than a number.
constexpr const char* kAddressResults[] = {
    "glGetString",   "gluErrorString",      "gluGetString",        "gluNewQuadric",
    "gluNewTess",    "gluNewNurbsRenderer", "gluErrorUnicodeStringEXT", "wglGetProcAddress",
    "wglGetCurrentContext", "wglCreateContext", "wglCreateLayerContext", "wglGetCurrentDC"};

// Their entry points, looked up again only when the libraries change.
struct AddressResultCache {
  HMODULE opengl32 = nullptr;
  HMODULE glu32 = nullptr;
  void* entries[sizeof kAddressResults / sizeof kAddressResults[0]] = {};
};

bool returns_address(void* fn) {
  static AddressResultCache cache;
  if (!fn) return false;
  if (cache.opengl32 != p_gl_state.opengl32 || cache.glu32 != p_gl_state.glu32 || !cache.opengl32) {
    for (size_t i = 0; i < sizeof kAddressResults / sizeof kAddressResults[0]; ++i)
      cache.entries[i] = look_up(library_for(kAddressResults[i]), kAddressResults[i]);
    cache.opengl32 = p_gl_state.opengl32;
    cache.glu32 = p_gl_state.glu32;
  }
  for (void* entry : cache.entries) {
    if (entry == fn) return true;
  }
  return false;
}

}  // namespace

void* p_gl_look_up(const char* name) {
  const library lib = library_for(name);
  if (lib == library::none) {
    p_error(248, name);
    return nullptr;
  }
  return look_up(lib, name);
}

p_variant* p_gl_call_values(p_variant* result, void* function, int argc, const p_variant* const* values) {
  const uintptr_t r = function ? call_with_values(function, argc, values) : 0;
  // A number result is the register's low 32 bits; an address must fit the integer cell whole.
  const int32_t cell = returns_address(function) ? p_addr32(reinterpret_cast<void*>(r))
                                                 : static_cast<int32_t>(static_cast<uint32_t>(r));
  p_variant_set_int(*result, cell);
  return result;
}

bool p_gl_call_by_name(p_variant* result, const char* name, int argc, const p_variant* const* values) {
  const library lib = library_for(name);
  if (lib == library::none) return false;
  void* fn = look_up(lib, name);
  if (!fn) {
    p_error(248, name);
    p_variant_set_int(*result, 0);
    return true;
  }
  p_gl_call_values(result, fn, argc, values);
  return true;
}
