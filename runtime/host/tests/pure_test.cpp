// Plain table tests of the host's pure pieces: the style bits of the main window, the 15-bit
// colour conversion, the placement of a new main window, the file-dialog filter, and the
// command-line split the runtime start uses. What the request codes do is tested through the
// real protocol (request_codes_test.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/params.h"
#include "host/host.h"
#include "host/request_work.h"
#include "host/window_rules.h"

namespace {

struct style_case {
  int32_t flags;
  DWORD style, ex_style;
  bool no_menu, screen_copy, system_commands, key_mode, not_shown;
};

// Each row sets one bit or a mix; for example 0x400 alone adds 0x80 to the default ex_style 0x100,
// giving 0x180, and 0x40 alone adds 0x80000000 to the style and clears ex_style to 0.
TEST(StyleBits, EachFlagAppliedInOrder) {
  const style_case cases[] = {
      {0, 0x2000, 0x100, false, false, false, false, false},
      {15, 0x2000 | 0xF0000, 0x100, false, false, false, false, false},
      {0x10, 0x2000, 0x100, true, false, false, false, false},
      {0x20, 0x2000, 0x100, false, true, false, false, false},
      {0x40, 0x80002000, 0, false, false, false, false, false},
      {0x50, 0x80002000, 0, true, false, false, false, false},  // the game's flags
      {0x80, 0x2000, 0x100, false, false, true, false, false},
      {0x100, 0x2000, 0x100, false, false, true, false, false},
      {0x200, 0x2000, 0x100, false, false, false, true, false},
      {0x400, 0x2000, 0x180, false, false, false, false, false},
      {0x800, 0x2000, 0x100, false, false, false, false, true},
      {0x440, 0x80002000, 0x80, false, false, false, false, false},  // popup removes 0x100 first
      {0x1000, 0x2000, 0x100, false, false, false, false, false},    // bits 12 and above: nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Every row is checked against every field of the result, so a bit that leaks into an
    // unrelated field fails its row.
    p_style_result r = p_style_from_flags(c.flags);
    EXPECT_EQ(r.style, c.style);
    EXPECT_EQ(r.ex_style, c.ex_style);
    EXPECT_EQ(r.no_menu, c.no_menu);
    EXPECT_EQ(r.screen_copy, c.screen_copy);
    EXPECT_EQ(r.system_commands, c.system_commands);
    EXPECT_EQ(r.key_mode, c.key_mode);
    EXPECT_EQ(r.not_shown, c.not_shown);
  }
}

// Every expected part matches n * 8226 / 1000 truncated. In the last row the low part 16 gives 131
// in the low byte, the middle part 2 gives 16, and the high part 30 gives 246 in the top byte.
TEST(Colour15Bit, EachPartScaledBy8226) {
  const struct { int32_t in; uint32_t out; } cases[] = {
      {0, 0x000000}, {0x7FFF, 0xFFFFFF}, {31, 0x0000FF}, {31 << 5, 0x00FF00}, {31 << 10, 0xFF0000},
      {1, 0x000008}, {16 | 2 << 5 | 30 << 10, (246u << 16) | (16u << 8) | 131u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(p_colour_from_15bit(c.in), c.out);
  }
}

// All rows use a 1280x720 screen. With width 0, the first row's 640x480 is centred at x = (1280 -
// 640) / 2 = 320 and y = (720 - 480) / 2 = 120, and the height of 99 in the last row is ignored.
TEST(WindowRect, ZeroWidthCentresTheFirstTwoValuesAsSize) {
  const struct { int32_t x, y, w, h; p_window_rect r; } cases[] = {
      {640, 480, 0, 0, {320, 120, 640, 480}},
      {0, 0, 1024, 768, {0, 0, 1024, 768}},
      {10, 20, 30, 40, {10, 20, 30, 40}},
      {1281, 721, 0, 99, {0, 0, 1281, 721}},  // truncates towards zero
  };
  for (const auto& c : cases) {
    p_window_rect r = p_window_rect_for(c.x, c.y, c.w, c.h, 1280, 720);
    EXPECT_EQ(r.x, c.r.x);
    EXPECT_EQ(r.y, c.r.y);
    EXPECT_EQ(r.width, c.r.width);
    EXPECT_EQ(r.height, c.r.height);
  }
}

// The filter as a list of NUL-separated parts up to the double NUL.
std::vector<std::string> parts(const char* filter) {
  std::vector<std::string> v;
  // Each step copies up to the next NUL and moves past it by that length plus one. The loop stops
  // at the empty part that marks the double NUL, so a filter starting with NUL gives no parts.
  for (const char* p = filter; *p; p += v.back().size() + 1) v.emplace_back(p);
  return v;
}

// A filter without bars becomes one pair only when it holds a dot, so "alles" gives none. An empty
// filter on save takes the file name's extension, which also becomes default_ext; open rows expect
// null.
TEST(FileFilter, BarsBecomeNulsOtherwiseTheExtensionMakesOnePair) {
  const struct {
    const char* filter;
    const char* file;
    bool save;
    std::vector<std::string> expected;
    const char* default_ext;  // null: none
  } cases[] = {
      {"Bilder|*.bmp|", "x", false, {"Bilder", "*.bmp"}, nullptr},
      {"Bilder|*.bmp|", "x", true, {"Bilder", "*.bmp"}, ""},
      {"*.txt", "", false, {"*.txt", "*.txt"}, nullptr},
      {"alles", "", false, {}, nullptr},
      {"", "name.dat", true, {"*.dat", "*.dat"}, "dat"},
      {"", "name", true, {}, ""},
      // The pair needs 2 * (length + 3) + 1 bytes of the 2 * (filter length) + 32 the buffer has.
      {".abcdefghijklmnopqrst", "", false, {"*.abcdefghijklmnopqrst", "*.abcdefghijklmnopqrst"}, nullptr},
      {"", "n.abcdefghijkl", true, {"*.abcdefghijkl", "*.abcdefghijkl"}, "abcdefghijkl"},
      {"", "n.abcdefghijklm", true, {}, "abcdefghijklm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    // Each case copies its name into a fresh zeroed buffer, so nothing from the previous row
    // remains.
    char file[292] = {};
    std::strcpy(file, c.file);
    p_file_filter f = p_build_file_filter(c.filter, file, c.save);
    EXPECT_EQ(parts(f.filter), c.expected);
    if (c.default_ext) {
      EXPECT_STREQ(f.default_ext, c.default_ext);
    } else {
      EXPECT_EQ(f.default_ext, nullptr);
    }
    // Freed only after both the parts and default_ext were read.
    p_free_file_filter(f);
  }
}

// Here the pair would need 2 * 203 + 1 = 407 bytes against 32, so no pair is written, yet the
// whole 200-letter extension still comes back as default_ext.
TEST(FileFilter, LongSaveExtensionDoesNotOverrunTheBuffer) {
  char file[292] = {};
  std::string name = "n." + std::string(200, 'e');
  std::strcpy(file, name.c_str());
  p_file_filter f = p_build_file_filter("", file, true);
  EXPECT_EQ(parts(f.filter), std::vector<std::string>());
  EXPECT_EQ(std::string(f.default_ext), std::string(200, 'e'));
  p_free_file_filter(f);
}

std::vector<std::string> split(const char* line) {
  std::vector<std::string> tokens;
  p_split_command_line(
      line, [](const char* t, int32_t n, void* c) { static_cast<std::vector<std::string>*>(c)->emplace_back(t, n); },
      &tokens);
  return tokens;
}

// Only spaces separate tokens, so a tab stays inside one. A quote groups only at a token's start:
// "a\"b c\"" splits at the space with its quotes kept, and an unclosed quote runs to the end
// without the quote.
TEST(CommandLine, SplitAtBlanksQuotedTokensWhole) {
  const struct { const char* line; std::vector<std::string> tokens; } cases[] = {
      {"   ", {}},
      {"prog  a \"b c\" d", {"prog", "a", "b c", "d"}},
      {"\"C:\\Program Files\\z.exe\" x", {"C:\\Program Files\\z.exe", "x"}},
      {"a\"b c\"", {"a\"b", "c\""}},
      {"one\ttwo", {"one\ttwo"}},
      {"\"open", {"open"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The split works on a writable copy, which the next check compares with the original text.
    std::string copy = c.line;
    EXPECT_EQ(split(copy.c_str()), c.tokens);
    EXPECT_EQ(copy, c.line);  // the text split is never changed
  }
}

}  // namespace
