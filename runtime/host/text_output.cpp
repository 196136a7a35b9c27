// text_output: printing into the main window at the text position, and the typed line input.
#include "host/text_output.h"

#include <string>

#include "core/sysvars.h"
#include "host/host_state.h"
#include "host/window_commands.h"

namespace {

constexpr COLORREF kColours[16] = {0x000000, 0x880000, 0x008800, 0x880088, 0x000088, 0x888800,
                                   0x008888, 0xCCCCCC, 0x444444, 0xFF0000, 0x00FF00, 0xFF00FF,
                                   0x0000FF, 0xFFFF00, 0x00FFFF, 0xFFFFFF};

// The text typed so far, plus the line and column where input began, which bound how far backspace
// may go.
struct line_input_state {
  p_string text;
  int32_t start_line = 0;
  int32_t start_column = 0;
  HANDLE done_event = nullptr;  // no event is made for it in this system
};
// Function-local static, created on first use.
line_input_state& input() {
  static line_input_state state;
  return state;
}

// Falls back to 1, so the divisions and caret positions below never use a zero size.
int32_t char_width() { return g_host.char_width > 0 ? g_host.char_width : 1; }
int32_t char_height() { return g_host.char_height > 0 ? g_host.char_height : 1; }

// Removes every CR and LF and keeps all other characters in order, so one print never breaks the
// line by itself.
p_string without_line_breaks(const p_string& text) {
  p_string out;
  for (int32_t i = 0; i < text.length; ++i)
    if (text.buffer[i] != '\n' && text.buffer[i] != '\r') out.append_char(text.buffer[i]);
  return out;
}

void caret_to_text_position() {
  // The caret's position in pixels is the text column times the character width and the text line
  // times the character height.
  SetCaretPos(g_window.text_column * char_width(), g_window.text_line * char_height());
}

}  // namespace

// index & 15 maps any index to 0..15: 17 gives 1, and -1 gives 15.
COLORREF p_text_colour(int32_t index) { return kColours[index & 15]; }

// Each pass of the loop prints one piece of the text on one line, into both the window DC and the
// buffer DC; each DC's state is saved before and restored after. Mode 0 adds a trailing space,
// mode 2 ends the line, and any other mode stays on the line. wrap 1 cuts the text at the right
// edge and prints the rest on the next pass.
void p_window_print(p_string text, int32_t mode, int32_t wrap, int32_t pad) {
  for (;;) {
    // Without a main window, p_cls creates one first.
    if (!p_main_window_now()) p_cls();
    HWND window = p_main_window_now();
    HDC dcs[2] = {g_window.window_dc, g_window.buffer_dc};
    int saved[2];
    for (int i = 0; i < 2; ++i) {
      saved[i] = SaveDC(dcs[i]);
      SelectObject(dcs[i], g_host.text_font);
      SetBkMode(dcs[i], OPAQUE);
      SetTextAlign(dcs[i], 0);
      SetTextColor(dcs[i], p_text_colour(g_host.fg_index));
      SetBkColor(dcs[i], p_text_colour(g_host.bg_index));
    }
    text = without_line_breaks(text);
    // Pads on the left up to strwidth: with strwidth 5, "ab" becomes "   ab". Longer text is left
    // as it is.
    if (pad == 1 && p_sysvars.strwidth != 0 && text.length < p_sysvars.strwidth) {
      p_string padded;
      for (int32_t i = text.length; i < p_sysvars.strwidth; ++i) padded.append_char(' ');
      padded.append(text);
      text = padded;
    }
    RECT client = {};
    GetClientRect(window, &client);
    const int32_t cw = char_width(), ch = char_height();
    // For example, a client area 300 pixels wide with 8-pixel characters has 37 columns.
    const int32_t columns = client.right / cw;
    p_string rest;
    bool held = false;
    if (wrap == 1) {
      // With 37 columns at column 35, room is 2: "abcd" prints "ab" here and keeps "cd" for the
      // next line.
      int32_t room = columns - g_window.text_column;
      if (room < 1) {
        if (g_window.text_column > 0) {
          // At the edge: everything goes on the next line.
          rest = text;
          text = p_string();
          held = true;
        } else {
          room = 1;  // narrower than one character: one per line
        }
      }
      if (!held && text.length > room) {
        rest = p_string(text.buffer + room, text.length - room);
        text = p_string(text.buffer, room);
        held = true;
      }
    }
    // The space is added after any wrap cut, so it counts toward the column advance.
    if (mode == 0) text.append_char(' ');
    // Once at or below the last full line, the window scrolls up by one line. The line at the
    // current column is blanked, and the window is copied into the buffer so the buffer matches
    // the scrolled view.
    if (g_window.text_line >= client.bottom / ch - 1) {
      ScrollWindowEx(window, 0, -ch, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
      g_window.text_line -= 1;
      std::string blanks(static_cast<size_t>(columns + 1), ' ');
      TextOutA(g_window.window_dc, g_window.text_column * cw, g_window.text_line * ch, blanks.c_str(),
               static_cast<int>(blanks.size()));
      BitBlt(g_window.buffer_dc, 0, 0, client.right, client.bottom, g_window.window_dc, 0, 0, SRCCOPY);
    }
    for (HDC dc : dcs) TextOutA(dc, g_window.text_column * cw, g_window.text_line * ch, text.c_str(), text.length);
    // A piece that was cut always moves to column 0 of the next line, so the rest starts there.
    if (mode == 2 || held) {
      g_window.text_column = 0;
      g_window.text_line += 1;
    } else {
      g_window.text_column += text.length;
    }
    for (int i = 0; i < 2; ++i) RestoreDC(dcs[i], saved[i]);
    if (!held) return;
    text = rest;
  }
}

void p_line_input_begin() {
  // Clears earlier input and records where it begins.
  input().text = p_string();
  input().start_line = g_window.text_line;
  input().start_column = g_window.text_column;
  g_window.line_input = 1;
}

bool p_line_input_on() { return g_window.line_input != 0; }
const p_string& p_line_input_text() { return input().text; }

void p_line_input_char(HWND window, WPARAM character) {
  line_input_state& in = input();
  // CR ends input and moves to the next line. Backspace erases one cell, but never before the
  // start on the start line or before column 0 on later lines. Escape and tab are ignored; any
  // other character is echoed and stored.
  switch (character) {
    case '\r':
      g_window.line_input = 0;
      HideCaret(window);
      p_window_print(p_string(), 2, 1, 0);
      // Only set when an event exists.
      if (in.done_event) SetEvent(in.done_event);
      return;
    case '\b': {
      bool on_start_line = g_window.text_line == in.start_line;
      if (on_start_line ? g_window.text_column <= in.start_column : g_window.text_column <= 0) return;
      HideCaret(window);
      g_window.text_column -= 1;
      // Printing the space over the erased cell moves the column forward again; the second step
      // back below puts the caret on that cell.
      p_window_print(p_string(" "), 1, 1, 0);
      // The stored text loses its last character only when it has one.
      if (in.text.length > 0) in.text = p_string(in.text.buffer, in.text.length - 1);
      ShowCaret(window);
      g_window.text_column -= 1;
      caret_to_text_position();
      return;
    }
    case 27:
    case '\t': return;
    default: {
      HideCaret(window);
      char typed = static_cast<char>(character);
      p_window_print(p_string(&typed, 1), 1, 1, 0);
      ShowCaret(window);
      caret_to_text_position();
      in.text.append_char(typed);
      return;
    }
  }
}
