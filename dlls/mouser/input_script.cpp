// input_script: the script parser (one command per line, names or numbers for keys) and the
// player that the game's steps drive.
#include "input_script.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "key_state.h"

namespace zelmora_mouser {

namespace {

// One row of kKeyNames; lookups go front to back in both directions, so for a code with two names
// (RETURN and ENTER) key_name gives the first.
struct named_key {
  const char* name;
  int code;
};

constexpr named_key kKeyNames[] = {
    {"LBUTTON", VK_LBUTTON}, {"RBUTTON", VK_RBUTTON}, {"MBUTTON", VK_MBUTTON},
    {"XBUTTON1", VK_XBUTTON1}, {"XBUTTON2", VK_XBUTTON2}, {"BACK", VK_BACK},
    {"TAB", VK_TAB}, {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL}, {"MENU", VK_MENU}, {"PAUSE", VK_PAUSE}, {"ESCAPE", VK_ESCAPE},
    {"SPACE", VK_SPACE}, {"PRIOR", VK_PRIOR}, {"NEXT", VK_NEXT}, {"END", VK_END},
    {"HOME", VK_HOME}, {"LEFT", VK_LEFT}, {"UP", VK_UP}, {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN}, {"INSERT", VK_INSERT}, {"DELETE", VK_DELETE},
    {"MULTIPLY", VK_MULTIPLY}, {"ADD", VK_ADD}, {"SUBTRACT", VK_SUBTRACT},
    {"DECIMAL", VK_DECIMAL}, {"DIVIDE", VK_DIVIDE}, {"OEM_PLUS", VK_OEM_PLUS},
    {"OEM_MINUS", VK_OEM_MINUS},
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Whole-text integer in decimal or 0x hexadecimal, with an optional sign.
bool parse_int(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const char* digits = text.c_str();
  // Base 16 is chosen only for an explicit 0x after the optional sign, so "010" is 10 and "-0x10"
  // is -16; the whole text must be digits, and the bound also rejects values that strtol clamped
  // on overflow.
  const bool sign = *digits == '-' || *digits == '+';
  const bool hex = digits[sign] == '0' && (digits[sign + 1] == 'x' || digits[sign + 1] == 'X');
  const long v = std::strtol(digits, &end, hex ? 16 : 10);
  if (end == text.c_str() || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  value = static_cast<int>(v);
  return true;
}

// Always false, so a failing check can return it directly.
bool fail(std::string& error, int line, const std::string& why) {
  error = "line " + std::to_string(line) + ": " + why;
  return false;
}

}  // namespace

int key_code_from_name(const std::string& raw) {
  const std::string name = upper(raw);
  if (name.empty()) return 0;
  // A leading digit with more than one character means a code: "107" and "0x6B" both give 107,
  // while a lone "1" falls to the next case as the 1 key, code 49.
  if (std::isdigit(static_cast<unsigned char>(name[0])) && name.size() > 1) {
    int code = 0;  // a number: a virtual-key code
    return parse_int(name, code) && code > 0 && code < 256 ? code : 0;
  }
  if (name.size() == 1 && (std::isalnum(static_cast<unsigned char>(name[0])))) {
    return name[0];  // 'A'..'Z', '0'..'9' are their own codes
  }
  // A lone "F" was taken above as the F key; F1 to F24 count up from VK_F1 (F12 is VK_F1 + 11),
  // and F0 or F25 give 0 without reaching the table.
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = 0;
    if (parse_int(name.substr(1), n) && n >= 1 && n <= 24) return VK_F1 + n - 1;
    return 0;
  }
  // Exactly one digit after NUMPAD: NUMPAD5 is VK_NUMPAD0 + 5, while NUMPAD10 reaches the table
  // and gives 0.
  if (name.rfind("NUMPAD", 0) == 0 && name.size() == 7 && std::isdigit(static_cast<unsigned char>(name[6]))) {
    return VK_NUMPAD0 + (name[6] - '0');
  }
  for (const named_key& k : kKeyNames) {
    if (name == k.name) return k.code;
  }
  return 0;
}

std::string key_name(int code) {
  // Table first, then letters, digits, F keys and numpad keys; any other code becomes two hex
  // digits, which key_code_from_name reads back because the text starts with a digit: 160 gives
  // "0xA0" and back 160.
  for (const named_key& k : kKeyNames) {
    if (k.code == code) return k.name;
  }
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
  if (code >= VK_F1 && code <= VK_F24) return "F" + std::to_string(code - VK_F1 + 1);
  if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9) return "NUMPAD" + std::to_string(code - VK_NUMPAD0);
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", code & 0xFF);
  return hex;
}

bool parse_script(const std::string& source, std::vector<script_command>& commands, std::string& error) {
  commands.clear();
  std::istringstream in(source);
  std::string raw;
  int line_no = 0;
  while (std::getline(in, raw)) {
    ++line_no;
    // Everything from the first # on is dropped, even inside a word; the trim below also removes
    // the carriage return of CRLF lines from text.
    std::string line = raw.substr(0, raw.find('#'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    script_command c{};
    c.line = line_no;
    // w is not empty, so the line has a character that is neither blank nor tab and
    // find_first_not_of finds it.
    c.text = line.substr(line.find_first_not_of(" \t"));
    const std::string verb = upper(w[0]);
    const size_t args = w.size() - 1;
    if (verb == "WAIT") {
      c.kind = script_command::wait;
      if (args != 1 || !parse_int(w[1], c.a) || c.a < 1) {
        commands.clear();
        return fail(error, line_no, "wait takes one step count of at least 1");
      }
    } else if (verb == "DOWN" || verb == "UP" || verb == "PRESS") {
      c.kind = verb == "DOWN" ? script_command::down : verb == "UP" ? script_command::up : script_command::press;
      // press may add how many steps the key stays down; down and up take only the key.
      const size_t most = c.kind == script_command::press ? 2 : 1;
      if (args < 1 || args > most) {
        commands.clear();
        return fail(error, line_no, upper(w[0]) + " takes a key" + (most == 2 ? " and an optional step count" : ""));
      }
      c.a = key_code_from_name(w[1]);
      if (c.a == 0) {
        commands.clear();
        return fail(error, line_no, "unknown key '" + w[1] + "'");
      }
      // Without that count a press is held for one step.
      c.b = 1;
      if (args == 2 && (!parse_int(w[2], c.b) || c.b < 1)) {
        commands.clear();
        return fail(error, line_no, "press: the step count must be at least 1");
      }
    } else if (verb == "WHEEL") {
      c.kind = script_command::wheel;
      if (args != 1 || !parse_int(w[1], c.a)) {
        commands.clear();
        return fail(error, line_no, "wheel takes one signed amount");
      }
    } else if (verb == "MOVE") {
      c.kind = script_command::move;
      if (args != 2 || !parse_int(w[1], c.a) || !parse_int(w[2], c.b)) {
        commands.clear();
        return fail(error, line_no, "move takes x and y");
      }
    } else {
      commands.clear();
      return fail(error, line_no, "unknown command '" + w[0] + "'");
    }
    commands.push_back(c);
  }
  return true;
}

void script_player::step(key_state& state, void (*trace)(int, const std::string&)) {
  ++step_;
  // Due releases go first: "press A 2" run in step 5 shows A down in steps 5 and 6 and releases it
  // at the start of step 7. Erasing leaves i in place because the next entry moves into it.
  for (size_t i = 0; i < releases_.size();) {
    if (releases_[i].step <= step_) {
      state.set_direct(releases_[i].key, false);
      releases_.erase(releases_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // "wait 3" run in step 2 is counted down in steps 3, 4 and 5, and the command after it runs in
  // step 5; commands with no wait between them all run in the same step.
  if (waiting_ > 0) --waiting_;
  while (waiting_ == 0 && next_ < commands_.size()) {
    const script_command& c = commands_[next_++];
    if (trace != nullptr) trace(step_, c.text);
    switch (c.kind) {
      case script_command::wait: waiting_ = c.a; break;
      case script_command::down: state.set_direct(c.a, true); break;
      case script_command::up: state.set_direct(c.a, false); break;
      case script_command::press:
        state.set_direct(c.a, true);
        releases_.push_back({c.a, step_ + c.b});
        break;
      case script_command::wheel: state.add_wheel(c.a); break;
      case script_command::move:
        // The real cursor moves as well as the recorded position.
        SetCursorPos(c.a, c.b);
        state.move_mouse(c.a, c.b);
        break;
    }
  }
}

}  // namespace zelmora_mouser
