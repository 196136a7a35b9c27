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

// In the order of P_SYSVAR_NAMES, which is the order Set tests the names in.
enum class var {
  winproc, errorlevel, fastmode, messagemode, randseed, pdc, sqlwidth, sqlcolwidth, sqldbc,
  truecolor, autopaint, dbmemowidth, debugmode, onerror, decimals, numwidth, strwidth, filemode,
  sqldel, sqlnull, sqlfile, logfile, listdel, regex, printres, charset, ogldepth, oglw2h,
  callconv, picbackcol, orientation, subclassmode,
};

constexpr int kArgSlots = 32;

// The plain integer cells: stored as given, old value as an integer.
int32_t* plain_cell(var which) {
  switch (which) {
    case var::winproc: return &p_sysvars.winproc;
    case var::pdc: return &p_sysvars.pdc;
    case var::sqlwidth: return &p_sysvars.sqlwidth;
    case var::sqlcolwidth: return &p_sysvars.sqlcolwidth;
    case var::sqldbc: return &p_sysvars.sqldbc;
    case var::truecolor: return &p_sysvars.truecolor;
    case var::dbmemowidth: return &p_sysvars.dbmemowidth;
    case var::debugmode: return &p_sysvars.debugmode;
    case var::strwidth: return &p_sysvars.strwidth;
    case var::filemode: return &p_sysvars.filemode;
    case var::printres: return &p_sysvars.printres;
    case var::ogldepth: return &p_sysvars.ogldepth;
    case var::picbackcol: return &p_sysvars.picbackcol;
    case var::orientation: return &p_sysvars.orientation;
    case var::subclassmode: return &p_sysvars.subclassmode;
    default: return nullptr;
  }
}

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

// Stores the new value of one variable from value and gives back the old one.
p_variant store(var which, const p_variant& value) {
  if (int32_t* cell = plain_cell(which)) {
    p_variant old = p_variant_from_int(*cell, cell);
    *cell = value.int_value;
    return old;
  }
  switch (which) {
    case var::errorlevel: {
      p_variant old = p_variant_from_int(p_errorlevel());
      p_set_errorlevel(value.int_value);
      return old;
    }
    case var::fastmode: {
      p_variant old = p_variant_from_int(p_sysvars.fastmode, &p_sysvars.fastmode);
      p_set_fastmode(value.int_value);
      return old;
    }
    case var::messagemode:
      return p_variant_from_int(InterlockedExchange(&p_sysvars.messagemode, value.int_value),
                                &p_sysvars.messagemode);
    case var::autopaint:
      return p_variant_from_int(InterlockedExchange(&p_sysvars.autopaint, value.int_value),
                                &p_sysvars.autopaint);
    case var::randseed:
      p_seed_random(value.int_value);
      return p_variant_from_int(0);
    case var::onerror: {
      p_variant old = p_variant_from_int(p_onerror());
      p_set_onerror(value.int_value != 0 ? 1 : 0);
      return old;
    }
    case var::decimals: {
      p_variant old = p_variant_from_int(p_get_decimals());
      p_set_decimals(value.int_value);
      return old;
    }
    case var::numwidth: {
      p_variant old = p_variant_from_int(p_get_numwidth());
      p_set_numwidth(value.int_value);
      return old;
    }
    case var::sqldel: {
      p_variant old = p_variant_from_text(p_sqldel(), &p_sqldel());
      if (value.text.length == 1) {
        p_sqldel().assign(value.text);
      } else if (value.text.length > 1) {
        p_sqldel().init_range(value.text.buffer, 0, 1);
        p_sqldel_rest().init_range(value.text.buffer, 1, value.text.length - 1);
      }
      return old;
    }
    case var::sqlnull: {
      p_variant old = p_variant_from_text(p_sqlnull(), &p_sqlnull());
      p_sqlnull().assign(value.text);
      return old;
    }
    case var::sqlfile: {
      p_variant old = p_variant_from_text(p_sqlfile(), &p_sqlfile());
      p_sqlfile().assign(value.text);
      return old;
    }
    case var::logfile: {
      p_variant old = p_variant_from_text(p_logfile());
      p_set_logfile(value.text);
      append_log_header();
      return old;
    }
    case var::listdel: {
      p_variant old = p_variant_from_text(p_listdel(), &p_listdel());
      p_listdel().assign_cstr(value.text.buffer);  // up to the first NUL
      return old;
    }
    case var::regex: {
      p_variant old = p_variant_from_int(p_get_regex());
      p_set_regex(value.int_value);
      return old;
    }
    case var::charset: {
      p_variant old = p_variant_from_int(charset_from_code(p_sysvars.charset), &p_sysvars.charset);
      p_sysvars.charset = charset_to_code(value.int_value);
      return old;
    }
    case var::oglw2h: {
      p_variant old = p_variant_from_float(p_sysvars.oglw2h, &p_sysvars.oglw2h);
      p_sysvars.oglw2h = value.float_value;
      return old;
    }
    case var::callconv: {
      const bool cdecl_call = same_name_ignoring_case(value.text, "cdecl");
      p_sysvars.callconv_cdecl = cdecl_call ? 1 : 0;
      p_dll_set_callconv(cdecl_call);
      return p_variant();  // the empty value
    }
    default:
      return p_variant();
  }
}

}  // namespace

p_sysvar_cells p_sysvars = kStartCells;

const char* const P_SYSVAR_NAMES[] = {
    "winproc",  "errorlevel", "fastmode", "messagemode", "randseed",   "pdc",         "sqlwidth",
    "sqlcolwidth", "sqldbc",  "truecolor", "autopaint",  "dbmemowidth", "debugmode",  "onerror",
    "decimals", "numwidth",   "strwidth", "filemode",    "sqldel",     "sqlnull",     "sqlfile",
    "logfile",  "listdel",    "regex",    "printres",    "charset",    "ogldepth",    "oglw2h",
    "callconv", "picbackcol", "orientation", "subclassmode", nullptr};
static_assert(sizeof P_SYSVAR_NAMES / sizeof P_SYSVAR_NAMES[0] == static_cast<int>(var::subclassmode) + 2,
              "one name per variable, in the order of the enumeration");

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

  for (int i = 0; P_SYSVAR_NAMES[i]; ++i) {
    if (!same_name_ignoring_case(name, P_SYSVAR_NAMES[i])) continue;
    const var which = static_cast<var>(i);
    p_variant old = store(which, slots[1]);
    if (which == var::pdc && slots[1].int_value == 0 && hooks.pdc_reset) hooks.pdc_reset();
    *result = old;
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
