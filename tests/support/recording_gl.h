// recording_gl: a stand-in for the 3D layer that draws nothing and writes down what a program
// asked of it: every sub-command of the 3D command and every gl/glu/wgl function called by
// name, in order, with each argument's type and value. Results the program reads can be
// scripted by name. For test programs of the game and the scene; needs no window and no OpenGL.
//
//   recording_gl rec;             // installed while it lives
//   rec.script("EndTest", {5, -1});
//   drawPickScene(...);
//   EXPECT_EQ(rec.count("SetName"), 12);
//   EXPECT_EQ(rec.lines()[0], "Clear()");
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/values.h"

// One argument as the layer received it.
struct recorded_value {
  enum kind_t { none, integer, floating, text };
  kind_t kind = none;
  int32_t i = 0;     // the integer form (every kind has one)
  double f = 0.0;    // the floating form
  std::string s;     // the text form (bytes)
  // 3, 1.5, 2.0 (a floating value with no fraction), "text" (quoted), none.
  std::string str() const;
};

// One sub-command (origin command) or one function called by name (origin function).
struct recorded_call {
  enum origin_t { command, function };
  origin_t origin = command;
  std::string name;  // as the program wrote it; functions by the name they were resolved under
  std::vector<recorded_value> args;
  // Move(0, 1.5, "x"): the name and the arguments as recorded_value::str gives them.
  std::string str() const;
  // Argument n (0-based) in one of its forms; a missing argument gives 0 or "".
  int32_t int_arg(size_t n) const;
  double num_arg(size_t n) const;
  std::string text_arg(size_t n) const;
};

// A scripted result: an integer, a floating value or a text.
struct scripted_value {
  scripted_value(int v) : value(p_variant_from_int(v)) {}
  scripted_value(double v) : value(p_variant_from_float(v)) {}
  scripted_value(const char* v) : value(p_variant_from_cstr(v)) {}
  p_variant value;
};

// What "2d" gives: the window point written into the integer variables passed by reference as
// its fourth and fifth arguments, and the depth as its result.
struct scripted_point {
  int32_t x = 0;
  int32_t y = 0;
  double depth = 0.0;
};

class recording_gl {
 public:
  // Computes the result of one call: argc values as the program passed them.
  using handler = std::function<void(p_variant& result, int argc, const p_variant* const* values)>;

  recording_gl();   // installs itself
  ~recording_gl();  // puts the real layer back when it is still installed
  recording_gl(const recording_gl&) = delete;
  recording_gl& operator=(const recording_gl&) = delete;

  void install();    // replaces the layer (and any other recorder) with this one
  void uninstall();  // puts the real layer back, when this one is installed

  // Results by name (compared without regard to case). Each call of that name takes the next
  // queued value; when the queue is empty the handler (if any) decides, else the default.
  void script(const std::string& name, std::initializer_list<scripted_value> results);
  void script(const std::string& name, handler compute);
  void script_2d(std::initializer_list<scripted_point> points);

  // What was recorded, in order.
  const std::vector<recorded_call>& calls() const { return calls_; }
  std::vector<std::string> names() const;  // the calls' names
  std::vector<std::string> lines() const;  // the calls as recorded_call::str gives them
  // The calls of one name (compared without regard to case), and how many there were.
  std::vector<recorded_call> find(const std::string& name) const;
  int count(const std::string& name) const;
  void clear();  // forgets the calls; scripts and list ids stay

  // The stable stand-in address of a function name (what p_gl_resolve gives while a recorder
  // is installed); the same name gives the same address in every recorder of the process.
  static void* address_of(const std::string& function_name);

  // Defaults when nothing is scripted: "StartList" its argument, or without one the next id of
  // 1, 2, 3 ...; "EndTest" -1 (nothing under the mouse); every other sub-command the integer 1;
  // a function called by name the integer 0. A name the real layer does not know (no row, no
  // gl/glu/wgl prefix, no extension) raises error 263 as the real layer does and gives 0.

 private:
  struct script_entry {
    std::deque<handler> queued;  // each used once, in order
    handler otherwise;           // after the queue, when set
  };
  static p_variant* command_entry(p_variant* result, const p_string& name, int argc,
                                  const p_variant* const* values);
  static void* resolve_entry(const char* name);
  static p_variant* call_entry(p_variant* result, void* function, int argc, const p_variant* const* values);

  void record(recorded_call::origin_t origin, const std::string& name, int argc, const p_variant* const* values);
  // Runs the script of name, when it has one left; false when the default applies.
  bool run_script(const std::string& name, p_variant& result, int argc, const p_variant* const* values);
  p_variant* command(p_variant* result, const std::string& name, int argc, const p_variant* const* values);

  std::vector<recorded_call> calls_;
  std::map<std::string, script_entry> scripts_;  // by lower-cased name
  int32_t next_list_ = 1;
};
