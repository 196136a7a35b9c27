// recording_gl: the recording backend of the 3D layer: the three entries, the stand-in function
// addresses, scripted and default results, and the text forms of recorded calls.
#include "support/recording_gl.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <memory>

#include "core/errors.h"
#include "core/strbuiltins.h"
#include "gl3d/gl_backend.h"
#include "gl3d/gl_command.h"
#include "gl3d/gl_dispatch.h"
#include "gl3d/gl_layer_state.h"

namespace {

// The static backend entries reach the recorder only through this pointer; install sets it, and
// only the same instance's uninstall clears it.
recording_gl* g_installed = nullptr;

// The cast to unsigned char keeps tolower defined for bytes above 127. Scripts and find compare
// names through this function, so "EndTest" and "endtest" match.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Stand-in addresses: one byte of its own per function name, for the life of the process, so
// an address a program keeps in a static cell stays valid across recorders.
struct function_names {
  std::map<std::string, std::unique_ptr<char>> by_name;
  std::map<const void*, std::string> by_address;
};
function_names& functions() {
  static function_names names;
  return names;
}

// The shortest text that reads back as the same double; a whole number keeps a ".0" so that it
// differs from an integer argument.
std::string number_text(double x) {
  char text[40];
  // to_chars without a precision gives the shortest text that reads back exactly: 1.5 stays "1.5",
  // 2.0 gives "2" and then "2.0", and 1e+20 keeps its 'e'.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, x);
  std::string s(text, end.ptr);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";  // n: inf and nan
  return s;
}

// The "gl" test also accepts names starting "glu".
bool is_function_name(const std::string& name) { return name.compare(0, 2, "gl") == 0 || name.compare(0, 3, "wgl") == 0; }

// Known means a row in the command table, a gl/glu/wgl prefix, or an extension name compared
// without regard to case.
bool known_name(const std::string& name) {
  if (p_gl_find_row(name.c_str()) || is_function_name(name)) return true;
  for (int i = 0; i < p_gl_extension_count; ++i)
    if (_stricmp(name.c_str(), p_gl_extensions[i].name) == 0) return true;
  return false;
}

}  // namespace

// ---- Text forms ------------------------------------------------------------------------------

std::string recorded_value::str() const {
  switch (kind) {
    case integer: return std::to_string(i);
    case floating: return number_text(f);
    case text: return "\"" + s + "\"";
    default: return "none";
  }
}

std::string recorded_call::str() const {
  std::string line = name + "(";
  for (size_t n = 0; n < args.size(); ++n) {
    if (n) line += ", ";
    line += args[n].str();
  }
  return line + ")";
}

int32_t recorded_call::int_arg(size_t n) const { return n < args.size() ? args[n].i : 0; }
double recorded_call::num_arg(size_t n) const { return n < args.size() ? args[n].f : 0.0; }
std::string recorded_call::text_arg(size_t n) const { return n < args.size() ? args[n].s : std::string(); }

// ---- Installing ------------------------------------------------------------------------------

recording_gl::recording_gl() { install(); }
recording_gl::~recording_gl() { uninstall(); }

void recording_gl::install() {
  // The table is static, so the pointer handed to p_gl_set_backend stays valid after install
  // returns; a second recorder's install only repoints g_installed.
  static const p_gl_backend backend = {command_entry, resolve_entry, call_entry};
  g_installed = this;
  p_gl_set_backend(&backend);
}

void recording_gl::uninstall() {
  // A recorder that a later one has replaced must not remove the newer one's backend when it is
  // uninstalled or destroyed.
  if (g_installed != this) return;
  g_installed = nullptr;
  p_gl_set_backend(nullptr);
}

// ---- Scripts ---------------------------------------------------------------------------------

void recording_gl::script(const std::string& name, std::initializer_list<scripted_value> results) {
  // operator[] creates the entry on first use; calling script again appends to the existing queue
  // rather than replacing it.
  script_entry& entry = scripts_[lower(name)];
  for (const scripted_value& r : results) {
    // Each value is copied into its lambda, so nothing depends on the initializer_list outliving
    // this call.
    const p_variant value = r.value;
    entry.queued.push_back([value](p_variant& result, int, const p_variant* const*) { result = value; });
  }
}

void recording_gl::script(const std::string& name, handler compute) {
  // Replaces any earlier handler; values already queued are still used before it.
  scripts_[lower(name)].otherwise = std::move(compute);
}

void recording_gl::script_2d(std::initializer_list<scripted_point> points) {
  script_entry& entry = scripts_["2d"];
  for (const scripted_point& point : points) {
    entry.queued.push_back([point](p_variant& result, int argc, const p_variant* const* values) {
      // As the real "2d": only into an integer variable given in this call.
      const int32_t written[2] = {point.x, point.y};
      // Indices 3 and 4 are the fourth and fifth arguments; with argc 4 only x is written, and
      // with argc 3 nothing is.
      for (int n = 3; n <= 4 && n < argc; ++n) {
        const p_variant& v = *values[n];
        if (v.type == p_type_int && v.ref != 0) *reinterpret_cast<int32_t*>(v.ref) = written[n - 3];
      }
      p_variant_set_float(result, point.depth);
    });
  }
}

bool recording_gl::run_script(const std::string& name, p_variant& result, int argc,
                              const p_variant* const* values) {
  auto found = scripts_.find(lower(name));
  if (found == scripts_.end()) return false;
  script_entry& entry = found->second;
  if (!entry.queued.empty()) {
    // The handler is moved out before pop_front destroys its slot, and it is consumed even if it
    // writes nothing.
    const handler next = std::move(entry.queued.front());
    entry.queued.pop_front();
    next(result, argc, values);
    return true;
  }
  // With an empty queue and no handler, the caller applies its default.
  if (!entry.otherwise) return false;
  entry.otherwise(result, argc, values);
  return true;
}

// ---- Reading the record ------------------------------------------------------------------------

std::vector<std::string> recording_gl::names() const {
  std::vector<std::string> out;
  for (const recorded_call& c : calls_) out.push_back(c.name);
  return out;
}

std::vector<std::string> recording_gl::lines() const {
  std::vector<std::string> out;
  for (const recorded_call& c : calls_) out.push_back(c.str());
  return out;
}

std::vector<recorded_call> recording_gl::find(const std::string& name) const {
  const std::string key = lower(name);
  std::vector<recorded_call> out;
  for (const recorded_call& c : calls_)
    if (lower(c.name) == key) out.push_back(c);
  return out;
}

// Builds the full vector of matching calls just to count them.
int recording_gl::count(const std::string& name) const { return static_cast<int>(find(name).size()); }

void recording_gl::clear() { calls_.clear(); }

void* recording_gl::address_of(const std::string& function_name) {
  function_names& names = functions();
  // operator[] inserts an empty pointer on the first lookup of a name; the byte is allocated then,
  // and every later lookup returns the same address. Names are compared with case.
  std::unique_ptr<char>& token = names.by_name[function_name];
  if (!token) {
    token.reset(new char(0));
    names.by_address[token.get()] = function_name;
  }
  return token.get();
}

// ---- The backend -------------------------------------------------------------------------------

void recording_gl::record(recorded_call::origin_t origin, const std::string& name, int argc,
                          const p_variant* const* values) {
  recorded_call c;
  c.origin = origin;
  c.name = name;
  for (int n = 0; n < argc; ++n) {
    const p_variant& v = *values[n];
    recorded_value a;
    switch (v.type) {
      case p_type_int: a.kind = recorded_value::integer; break;
      case p_type_float: a.kind = recorded_value::floating; break;
      case p_type_string: a.kind = recorded_value::text; break;
      default: a.kind = recorded_value::none; break;
    }
    // All three forms are copied whatever the type, so int_arg on a floating argument returns
    // whatever int_value held.
    a.i = v.int_value;
    a.f = v.float_value;
    // The text is copied with its length, so embedded zero bytes are kept.
    a.s.assign(v.text.buffer, static_cast<size_t>(v.text.length));
    c.args.push_back(std::move(a));
  }
  calls_.push_back(std::move(c));
}

p_variant* recording_gl::command(p_variant* result, const std::string& name, int argc,
                                 const p_variant* const* values) {
  // The call is recorded before the name is checked, so unknown names also show up in calls().
  record(recorded_call::command, name, argc, values);
  if (!known_name(name)) {
    p_error(263, p_upper(p_string(name.c_str())).c_str());
    p_variant_set_int(*result, 0);
    return result;
  }
  // The first argument is read before the result is written: a caller may pass one value as
  // both.
  const bool has_first = argc > 0;
  // Captured now because a script or the default below may overwrite *result, which can be the
  // same value as values[0].
  const int32_t first = has_first ? values[0]->int_value : 0;
  if (run_script(name, *result, argc, values)) return result;
  const std::string key = lower(name);
  // next_list_ is shared by all "StartList" calls without an argument, and clear() does not reset
  // it: after ids 1 and 2, the next id is 3.
  if (key == "startlist")
    p_variant_set_int(*result, has_first ? first : next_list_++);
  else if (key == "endtest")
    p_variant_set_int(*result, -1);
  else if (!p_gl_find_row(name.c_str()) && is_function_name(name))
    p_variant_set_int(*result, 0);  // a function called through the command, as by p_gl_call
  else
    p_variant_set_int(*result, 1);
  return result;
}

p_variant* recording_gl::command_entry(p_variant* result, const p_string& name, int argc,
                                       const p_variant* const* values) {
  // A negative argc is clamped, so record and the scripts see no arguments.
  if (argc < 0) argc = 0;
  return g_installed->command(result, std::string(name.c_str()), argc, values);
}

void* recording_gl::resolve_entry(const char* name) {
  const std::string text(name);
  if (!is_function_name(text)) {
    p_error(248, name);
    return nullptr;
  }
  return address_of(text);
}

p_variant* recording_gl::call_entry(p_variant* result, void* function, int argc,
                                    const p_variant* const* values) {
  if (argc < 0) argc = 0;
  // A null function gives 0 and is not recorded.
  if (!function) {  // the real layer calls nothing either
    p_variant_set_int(*result, 0);
    return result;
  }
  const function_names& names = functions();
  auto found = names.by_address.find(function);
  char unknown[40];
  // An address that address_of never handed out is recorded under "?" followed by the pointer, so
  // the call still shows up in calls().
  std::snprintf(unknown, sizeof unknown, "?%p", function);
  const std::string name = found != names.by_address.end() ? found->second : std::string(unknown);
  recording_gl& self = *g_installed;
  self.record(recorded_call::function, name, argc, values);
  // Functions default to 0 when no script applies, unlike sub-commands, which default to 1.
  if (!self.run_script(name, *result, argc, values)) p_variant_set_int(*result, 0);
  return result;
}
