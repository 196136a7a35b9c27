// create: the Create command: its argument block, the table of kinds, the dispatch by name, the
// program's extra kinds, and the font and picture kinds (made on the calling thread).
#include "host/create.h"

#include <cstdarg>
#include <cstring>

#include "core/errors.h"
#include "core/strbuiltins.h"
#include "core/sysvars.h"
#include "host/create_kinds.h"
#include "host/pictures.h"

namespace {

p_variant g_args[P_CREATE_SLOTS];

p_create_extension g_no_extension = {"", nullptr};

int32_t create_font(int) {
  return p_handle_value(p_font_create(p_create_text(1), p_create_int(2), p_create_int(3), p_create_int(4),
                                      p_create_int(5), p_create_int(6)));
}
int32_t create_hpic(int) { return p_pic_create(p_create_int(1), p_create_text(2)); }
int32_t create_hsizedpic(int) {
  return p_pic_create_sized(p_create_int(1), p_create_text(2), p_create_int(3), p_create_int(4), p_create_int(5));
}
// With only the bitmap, a full copy. A part whose position or size the call leaves out starts at
// 0 and runs to the bitmap's edge (the slots above the call's arguments are not read).
int32_t create_hpiccopy(int n) {
  if (n <= 1) return p_pic_copy(p_create_int(1), true, 0, 0, 0, 0);
  BITMAP info = {};
  GetObjectA(p_create_handle<HBITMAP>(1), sizeof info, &info);
  int32_t x = p_create_int(2);
  int32_t y = n >= 3 ? p_create_int(3) : 0;
  int32_t w = n >= 4 ? p_create_int(4) : info.bmWidth - x;
  int32_t h = n >= 5 ? p_create_int(5) : info.bmHeight - y;
  return p_pic_copy(p_create_int(1), false, x, y, w, h);
}
int32_t create_hnewpic(int) { return p_pic_new(p_create_int(1), p_create_int(2), p_create_int(3)); }
int32_t create_hicon(int n) { return p_icon_create(p_create_text(1), n >= 2, p_create_int(2)); }
int32_t create_hmetafile(int) { return p_metafile_create(p_create_text(1)); }

struct kind_row {
  const char* name;
  int min;  // the fewest arguments the kind accepts
  int32_t (*make)(int n);
};

// In this order; the first name that matches wins.
const kind_row kKinds[] = {
    {"button", 6, p_create_button},
    {"defbutton", 6, p_create_defbutton},
    {"checkbox", 6, p_create_checkbox},
    {"radiobutton", 6, p_create_radiobutton},
    {"text", 6, p_create_text_control},
    {"edit", 6, p_create_edit},
    {"multiedit", 6, p_create_multiedit},
    {"listbox", 6, p_create_listbox},
    {"sortedlistbox", 6, p_create_sortedlistbox},
    {"choicebox", 6, p_create_choicebox},
    {"groupbox", 6, p_create_groupbox},
    {"hscroll", 6, p_create_hscroll},
    {"vscroll", 6, p_create_vscroll},
    {"dialog", 6, p_create_dialog},
    {"window", 6, p_create_window},
    {"icon", 4, p_create_icon_control},
    {"font", 6, create_font},
    {"tabctrl", 6, p_create_tabctrl},
    {"richedit", 6, p_create_richedit},
    {"spinedit", 6, p_create_spinedit},
    {"dateedit", 6, p_create_dateedit},
    {"timeedit", 6, p_create_timeedit},
    {"iconbutton", 6, p_create_iconbutton},
    {"picbutton", 6, p_create_picbutton},
    {"toolbar", 5, p_create_toolbar},
    {"statuswindow", 2, p_create_statuswindow},
    {"treeview", 6, p_create_treeview},
    {"imagelist", 2, p_create_imagelist},
    {"htmlwin", 7, p_create_htmlwin},
    {"hpic", 2, create_hpic},
    {"hsizedpic", 5, create_hsizedpic},
    {"hpiccopy", 1, create_hpiccopy},
    {"hnewpic", 3, create_hnewpic},
    {"hicon", 1, create_hicon},
    {"hmetafile", 0, create_hmetafile},
    {"extdialog", 3, p_create_extdialog},
    {"tooltip", 3, p_create_tooltip},
    {"gridbox", 7, p_create_gridbox},
    {"grid", 2, p_create_grid},
    {"list", 1, p_create_list},
    {"bitmap", 4, p_create_bitmap_control},
};

// A program's kind: its procedure runs with the arguments in a frame of its own (the other
// parameter slots of that frame reset to the integer 0) and the argument count n.
int32_t run_extension(p_proc_fn handler, int n) {
  p_variant result = p_variant_from_int(0);
  if (n > 0) {
    p_enter_proc_args();
    for (int i = 1; i < P_FRAME_SLOTS; ++i) {
      if (i <= n) {
        p_current_frame[i] = g_args[i];
      } else {
        p_current_frame[i] = p_variant();
        p_current_frame[i].type = p_type_int;
      }
    }
    p_param_count = n;
    if (handler)
      handler(&result, -n);
    else
      p_leave_proc();  // nobody else gives the frame back
  } else {
    p_param_count = 0;
    if (handler) handler(&result, 0);
  }
  return result.int_value;
}

}  // namespace

p_create_extension* p_create_extensions = &g_no_extension;
int32_t p_create_extension_count = 0;

p_variant* p_create_args() { return g_args; }
int32_t p_create_int(int slot) { return g_args[slot].int_value; }
const p_string& p_create_text(int slot) { return g_args[slot].text; }
bool p_create_is_text(int slot) { return g_args[slot].type == p_type_string; }

int32_t p_create_v(const p_string& kind, int n, const p_variant* const* args) {
  if (n < 0) n = 0;
  if (n > P_CREATE_SLOTS - 1) n = P_CREATE_SLOTS - 1;
  for (int i = 0; i < n; ++i) g_args[i + 1] = *args[i];
  const char* name = kind.c_str();
  for (const kind_row& row : kKinds) {
    if (lstrcmpiA(name, row.name) != 0) continue;
    if (n < row.min) p_error(212, nullptr);
    return row.make(n);
  }
  for (int i = 0; i < p_create_extension_count; ++i)
    if (lstrcmpiA(name, p_create_extensions[i].name) == 0) return run_extension(p_create_extensions[i].handler, n);
  p_error(261, p_upper(p_string(name)).c_str());
  return 0;
}

int32_t Create(const p_string* kind, int n, ...) {
  if (n < 0) n = 0;
  if (n > P_CREATE_SLOTS - 1) n = P_CREATE_SLOTS - 1;
  const p_variant* values[P_CREATE_SLOTS] = {};
  va_list ap;
  va_start(ap, n);
  for (int i = 0; i < n; ++i) values[i] = va_arg(ap, const p_variant*);
  va_end(ap);
  return p_create_v(*kind, n, values);
}

HFONT p_font_create(const p_string& face, int32_t height, int32_t width, int32_t bold, int32_t italic,
                    int32_t underline) {
  LOGFONTA font = {};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = p_sysvars.orientation;
  font.lfOrientation = p_sysvars.orientation;
  font.lfWeight = bold != 0 ? FW_BOLD : FW_NORMAL;
  font.lfItalic = static_cast<BYTE>(italic);
  font.lfUnderline = static_cast<BYTE>(underline);
  font.lfCharSet = static_cast<BYTE>(p_sysvars.charset);
  // The face field holds 31 characters and the terminating zero: a longer name is cut.
  std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  font.lfFaceName[LF_FACESIZE - 1] = '\0';
  return CreateFontIndirectA(&font);
}
