// create: Create, the runtime's one command for making things with a Windows handle: controls,
// dialogs and child windows, common controls, a browser host, fonts, bitmaps, icons and
// metafiles. Windows are made by the GUI thread through requests; fonts and pictures on the
// calling (program) thread. The result is the handle as a 32-bit integer, 0 when nothing was made.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/frames.h"
#include "core/values.h"

// kind: compared without regard to case with the kinds' names, in table order; n: the number of
// value arguments that follow (pointers to p_variant). Fewer than the kind needs: error 212 "Zu
// wenig Parameter!", and the kind is made from the argument block as it stands when the error
// returns. Unknown kind: error 261 with the kind in capitals, result 0.
int32_t Create(const p_string* kind, int n, ...);
int32_t p_create_v(const p_string& kind, int n, const p_variant* const* args);

// Convenience for C++ callers: p_create("hPic", p_variant_from_int(-1), p_variant_from_cstr(f)).
template <typename... V>
int32_t p_create(const char* kind, const V&... values) {
  const p_string k(kind);
  const p_variant* args[sizeof...(V) + 1] = {&values..., nullptr};
  return p_create_v(k, static_cast<int>(sizeof...(V)), args);
}

// The argument block: slots 1..31 (slot 0 stays free). A call copies its arguments into slots
// 1..n; slots above n keep what earlier calls left there.
constexpr int P_CREATE_SLOTS = 32;
p_variant* p_create_args();

// A font: height, width, weight 700 when bold is not 0 (else 400), italic and underline (their
// low bytes), escapement and orientation from the `orientation` setting, character set from
// `charset`; the face name is cut to the 31 characters the font record holds.
HFONT p_font_create(const p_string& face, int32_t height, int32_t width, int32_t bold, int32_t italic,
                    int32_t underline);

// Kinds a program adds: rows tried after the built-in ones. A handler is a program procedure: it
// finds the arguments in a frame of its own and its result's integer is Create's result. This
// system adds none.
struct p_create_extension {
  const char* name;
  p_proc_fn handler;  // may be null
};
extern p_create_extension* p_create_extensions;
extern int32_t p_create_extension_count;
