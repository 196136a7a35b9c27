// sysvars: the cells of the system variables, Set's table (tested in order, first match wins)
// and what storing each variable does.
#include "core/sysvars.h"

#include <cctype>
#include <cstdarg>

#include "core/datetime.h"
#include "core/dll_call.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/random.h"
#include "core/strbuiltins.h"

namespace {

constexpr p_sysvar_cells kStartCells = {
    0,         // winproc
    0,         // fastmode
    1,         // messagemode
    0,         // pdc
    0, 0, 0,   // sqlwidth, sqlcolwidth, sqldbc
    0,         // truecolor
    2,         // autopaint
    0, 0,      // dbmemowidth, debugmode
    0,         // strwidth
    2,         // filemode
    10,        // printres
    1,         // charset
    100,       // ogldepth
    -1.0,      // oglw2h
    0,         // callconv_cdecl
    0xFFFFFF,  // picbackcol
    0,         // orientation
    0,         // subclassmode
};

p_sysvar_hooks hooks = {nullptr, nullptr};

constexpr int kArgSlots = 32;

bool same_name_ignoring_case(const p_string& name, const char* candidate) {
  int32_t i = 0;
  for (; i < name.length && candidate[i]; ++i)
    if (std::tolower(name.at(i)) != std::tolower(static_cast<unsigned char>(candidate[i]))) return false;
  return i == name.length && candidate[i] == 0;
}

// The program's charset values and the stored codes.
int32_t charset_to_code(int32_t v) {
  switch (v) {
    case -1: return 1;
    case 1: return 255;
    default: return v;  // 0, 2 and every other value unchanged
  }
}
int32_t charset_from_code(int32_t code) {
  switch (code) {
    case 1: return -1;
    case 255: return 1;
    default: return code;
  }
}

void append_log_header() {
  p_string header(" \r\n");
  p_string hyphens;
  for (int i = 0; i < 53; ++i) hyphens.append_char('-');
  header.append(hyphens);
  header.append_cstr("\r\n");
  header.append(p_date_text(2));
  header.append_cstr(" - ");
  header.append(p_time_text(0));
  header.append_cstr("\r\n");
  header.append(hyphens);
  p_log_line(header);
}

void post(uint32_t code) {
  if (hooks.post_gui_request) hooks.post_gui_request(code);
}

int fastmode_hook_get() { return p_sysvars.fastmode != 0 ? 1 : 0; }
void fastmode_hook_set(int on) { p_set_fastmode(on); }
const p_fastmode_hooks kFastmodeHooks = {fastmode_hook_get, fastmode_hook_set};

// The variables that do more than keep an integer: each stores value and gives back the old one.
// A variable another module keeps: the old value from its getter, the new one to its setter.
template <auto get, auto set>
p_variant store_through(const p_variant& value) {
  p_variant old = p_variant_from_int(get());
  set(value.int_value);
  return old;
}
// A text cell of this module, handed back with a reference to it.
template <p_string& (*cell)()>
p_variant store_text(const p_variant& value) {
  p_variant old = p_variant_from_text(cell(), &cell());
  cell().assign(value.text);
  return old;
}
p_variant store_fastmode(const p_variant& value) {
  p_variant old = p_variant_from_int(p_sysvars.fastmode, &p_sysvars.fastmode);
  p_set_fastmode(value.int_value);
  return old;
}
// messagemode and autopaint are read by the GUI thread: exchanged atomically.
p_variant store_messagemode(const p_variant& value) {
  return p_variant_from_int(InterlockedExchange(&p_sysvars.messagemode, value.int_value),
                            &p_sysvars.messagemode);
}
p_variant store_autopaint(const p_variant& value) {
  return p_variant_from_int(InterlockedExchange(&p_sysvars.autopaint, value.int_value),
                            &p_sysvars.autopaint);
}
p_variant store_randseed(const p_variant& value) {
  p_seed_random(value.int_value);
  return p_variant_from_int(0);
}
// pdc set to 0 sends drawing back to the main window's device context.
p_variant store_pdc(const p_variant& value) {
  p_variant old = p_variant_from_int(p_sysvars.pdc, &p_sysvars.pdc);
  p_sysvars.pdc = value.int_value;
  if (value.int_value == 0 && hooks.pdc_reset) hooks.pdc_reset();
  return old;
}
p_variant store_onerror(const p_variant& value) {
  p_variant old = p_variant_from_int(p_onerror());
  p_set_onerror(value.int_value != 0 ? 1 : 0);
  return old;
}
// sqldel: one character, or the first character and the rest as a second delimiter.
p_variant store_sqldel(const p_variant& value) {
  p_variant old = p_variant_from_text(p_sqldel(), &p_sqldel());
  if (value.text.length == 1) {
    p_sqldel().assign(value.text);
  } else if (value.text.length > 1) {
    p_sqldel().init_range(value.text.buffer, 0, 1);
    p_sqldel_rest().init_range(value.text.buffer, 1, value.text.length - 1);
  }
  return old;
}
// A new log file starts with a header of the date and time.
p_variant store_logfile(const p_variant& value) {
  p_variant old = p_variant_from_text(p_logfile());
  p_set_logfile(value.text);
  append_log_header();
  return old;
}
p_variant store_listdel(const p_variant& value) {
  p_variant old = p_variant_from_text(p_listdel(), &p_listdel());
  p_listdel().assign_cstr(value.text.buffer);  // up to the first NUL
  return old;
}
// The program's charset values differ from the stored codes.
p_variant store_charset(const p_variant& value) {
  p_variant old = p_variant_from_int(charset_from_code(p_sysvars.charset), &p_sysvars.charset);
  p_sysvars.charset = charset_to_code(value.int_value);
  return old;
}
p_variant store_oglw2h(const p_variant& value) {
  p_variant old = p_variant_from_float(p_sysvars.oglw2h, &p_sysvars.oglw2h);
  p_sysvars.oglw2h = value.float_value;
  return old;
}
// callconv takes a word ("cdecl", else stdcall) and gives back the empty value.
p_variant store_callconv(const p_variant& value) {
  const bool cdecl_call = same_name_ignoring_case(value.text, "cdecl");
  p_sysvars.callconv_cdecl = cdecl_call ? 1 : 0;
  p_dll_set_callconv(cdecl_call);
  return p_variant();
}

// One row per system variable, in the order Set tests the names. A row names either a plain
// integer cell (stored as given, the old value returned with a reference to the cell) or the
// function that stores it.
struct sysvar_row {
  const char* name;
  int32_t* cell;
  p_variant (*store)(const p_variant& value);
};

const sysvar_row kSysvarRows[] = {
    {"winproc", &p_sysvars.winproc, nullptr},
    {"errorlevel", nullptr, store_through<p_errorlevel, p_set_errorlevel>},
    {"fastmode", nullptr, store_fastmode},
    {"messagemode", nullptr, store_messagemode},
    {"randseed", nullptr, store_randseed},
    {"pdc", nullptr, store_pdc},
    {"sqlwidth", &p_sysvars.sqlwidth, nullptr},
    {"sqlcolwidth", &p_sysvars.sqlcolwidth, nullptr},
    {"sqldbc", &p_sysvars.sqldbc, nullptr},
    {"truecolor", &p_sysvars.truecolor, nullptr},
    {"autopaint", nullptr, store_autopaint},
    {"dbmemowidth", &p_sysvars.dbmemowidth, nullptr},
    {"debugmode", &p_sysvars.debugmode, nullptr},
    {"onerror", nullptr, store_onerror},
    {"decimals", nullptr, store_through<p_get_decimals, p_set_decimals>},
    {"numwidth", nullptr, store_through<p_get_numwidth, p_set_numwidth>},
    {"strwidth", &p_sysvars.strwidth, nullptr},
    {"filemode", &p_sysvars.filemode, nullptr},
    {"sqldel", nullptr, store_sqldel},
    {"sqlnull", nullptr, store_text<p_sqlnull>},
    {"sqlfile", nullptr, store_text<p_sqlfile>},
    {"logfile", nullptr, store_logfile},
    {"listdel", nullptr, store_listdel},
    {"regex", nullptr, store_through<p_get_regex, p_set_regex>},
    {"printres", &p_sysvars.printres, nullptr},
    {"charset", nullptr, store_charset},
    {"ogldepth", &p_sysvars.ogldepth, nullptr},
    {"oglw2h", nullptr, store_oglw2h},
    {"callconv", nullptr, store_callconv},
    {"picbackcol", &p_sysvars.picbackcol, nullptr},
    {"orientation", &p_sysvars.orientation, nullptr},
    {"subclassmode", &p_sysvars.subclassmode, nullptr},
};
constexpr int kSysvarCount = sizeof kSysvarRows / sizeof kSysvarRows[0];

p_variant store(const sysvar_row& row, const p_variant& value) {
  if (row.store) return row.store(value);
  p_variant old = p_variant_from_int(*row.cell, row.cell);
  *row.cell = value.int_value;
  return old;
}

}  // namespace

p_sysvar_cells p_sysvars = kStartCells;

const char* p_sysvar_name(int index) {
  return index >= 0 && index < kSysvarCount ? kSysvarRows[index].name : nullptr;
}

p_string& p_sqldel() { static p_string s; return s; }
p_string& p_sqldel_rest() { static p_string s; return s; }
p_string& p_sqlnull() { static p_string s; return s; }
p_string& p_sqlfile() { static p_string s; return s; }
p_string& p_listdel() { static p_string s("|"); return s; }

void p_sysvars_reset() {
  p_sysvars = kStartCells;
  p_sqldel().assign_cstr("");
  p_sqldel_rest().assign_cstr("");
  p_sqlnull().assign_cstr("");
  p_sqlfile().assign_cstr("");
  p_listdel().assign_cstr("|");
}

int32_t p_get_messagemode() { return InterlockedCompareExchange(&p_sysvars.messagemode, 0, 0); }
int32_t p_get_autopaint() { return InterlockedCompareExchange(&p_sysvars.autopaint, 0, 0); }
int32_t p_exchange_autopaint(int32_t value) { return InterlockedExchange(&p_sysvars.autopaint, value); }

void p_set_truecolor(int32_t value) { p_sysvars.truecolor = value; }

int32_t p_get_fastmode() { return p_sysvars.fastmode; }

int32_t p_set_fastmode(int32_t value) {
  const int32_t old = p_sysvars.fastmode;
  p_sysvars.fastmode = value;
  if (value != old) {
    if (value != 0) {
      post(P_REQ_FAST_ENTER);
    } else {
      post(P_REQ_FAST_PUMP_END);
      post(P_REQ_FAST_LEAVE);
    }
  }
  return old;
}

void p_set_sysvar_hooks(const p_sysvar_hooks* h) { hooks = h ? *h : p_sysvar_hooks{nullptr, nullptr}; }

void p_sysvars_install_hooks() { p_set_fastmode_hooks(&kFastmodeHooks); }

p_variant* p_set_args() {
  static p_variant slots[kArgSlots];
  return slots;
}

p_variant* p_set_by_name(p_variant* result, const p_string& name, int n, const p_variant* const* args) {
  p_variant* slots = p_set_args();
  if (n > kArgSlots - 1) n = kArgSlots - 1;
  for (int i = 1; i <= n; ++i)
    if (args[i - 1]) slots[i] = *args[i - 1];

  for (const sysvar_row& row : kSysvarRows) {
    if (!same_name_ignoring_case(name, row.name)) continue;
    *result = store(row, slots[1]);
    return result;
  }
  // No extension procedures are registered: the name is unknown.
  p_error(262, p_upper(name).buffer);
  *result = p_variant_from_text(p_string());
  return result;
}

p_variant* Set(p_variant* result, const p_string* name, int n, ...) {
  const p_variant* args[kArgSlots] = {};
  if (n > kArgSlots - 1) n = kArgSlots - 1;
  va_list list;
  va_start(list, n);
  for (int i = 0; i < n; ++i) args[i] = va_arg(list, const p_variant*);
  va_end(list);
  return p_set_by_name(result, *name, n, args);
}

p_variant p_set(const char* name, const p_variant& value) {
  p_variant result;
  const p_variant* args[1] = {&value};
  p_set_by_name(&result, p_string(name), 1, args);
  return result;
}
