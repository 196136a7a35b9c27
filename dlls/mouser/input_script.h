// input_script: scripted input for tests: a text file of key, button, wheel and cursor events
// replayed one game step at a time instead of the real keyboard and mouse.
#pragma once
#include <string>
#include <vector>

namespace zelmora_mouser {

class key_state;

// One command of a script (the format is in dlls/README.md).
struct script_command {
  enum kind_t { wait, down, up, press, wheel, move } kind;
  int a = 0;  // wait: steps; down/up/press: key; wheel: delta; move: x
  int b = 0;  // press: steps held; move: y
  int line = 0;
  std::string text;  // the line as written, for the trace
};

// Reads a script text. On the first bad line: false, error says which line and why, and
// commands holds nothing.
bool parse_script(const std::string& source, std::vector<script_command>& commands, std::string& error);

// Virtual-key code of a key name ("RETURN", "A", "F1", "LBUTTON", "0x6B", "107"); 0 if unknown.
int key_code_from_name(const std::string& name);

// The name a script would use for a virtual-key code ("RETURN", "A", "F1", "LBUTTON"; a code
// without a name as "0xA0"): key_code_from_name gives the code back.
std::string key_name(int code);

// Plays a parsed script: each step() is one game step.
class script_player {
 public:
  explicit script_player(std::vector<script_command> commands) : commands_(std::move(commands)) {}
  // Runs one step: releases due presses, then the commands up to the next wait. Calls
  // `trace`(step, command text) for each command it runs (may be null).
  void step(key_state& state, void (*trace)(int step, const std::string& text));
  int steps_done() const { return step_; }
  bool finished() const { return next_ >= commands_.size() && releases_.empty() && waiting_ == 0; }

 private:
  struct release_at {
    int key;
    int step;
  };
  std::vector<script_command> commands_;
  std::vector<release_at> releases_;
  size_t next_ = 0;
  int waiting_ = 0;
  int step_ = 0;
};

}  // namespace zelmora_mouser
