// script_parser_test: the mouser script format: key names (both ways), commands, and the line
// that a bad script is rejected at.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "input_script.h"

namespace zelmora_mouser {
namespace {

struct key_name_case {
  const char* name;
  int code;
};

class KeyName : public ::testing::TestWithParam<key_name_case> {};

// Each case checks one name on its own, and the streamed name labels any failure.
TEST_P(KeyName, GivesItsVirtualKeyCode) {
  EXPECT_EQ(GetParam().code, key_code_from_name(GetParam().name)) << GetParam().name;
}

// The cases show that letters match in either case ("rbutton", "w"), that "Enter" is read like
// "RETURN", and that a single digit is a key ("7" gives 55). Longer numbers are codes: decimal
// "13", hex "0x6B" gives 107, and "01" gives 1. The generator names the cases by index because
// names such as "0x6B" or "7" don't make good test names.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyName,
    ::testing::Values(key_name_case{"LBUTTON", 1}, key_name_case{"rbutton", 2}, key_name_case{"MBUTTON", 4},
                      key_name_case{"RETURN", 13}, key_name_case{"Enter", 13}, key_name_case{"ESCAPE", 27},
                      key_name_case{"SPACE", 32}, key_name_case{"LEFT", 37}, key_name_case{"UP", 38},
                      key_name_case{"RIGHT", 39}, key_name_case{"DOWN", 40}, key_name_case{"A", 65},
                      key_name_case{"w", 87}, key_name_case{"7", 55}, key_name_case{"F1", 112},
                      key_name_case{"F24", 135}, key_name_case{"ADD", 107}, key_name_case{"SUBTRACT", 109},
                      key_name_case{"OEM_PLUS", 187}, key_name_case{"OEM_MINUS", 189},
                      key_name_case{"NUMPAD5", 101}, key_name_case{"13", 13}, key_name_case{"0x6B", 107},
                      key_name_case{"01", 1}, key_name_case{"255", 255}),
    [](const ::testing::TestParamInfo<key_name_case>& info) { return "case" + std::to_string(info.index); });

// Every rejection gives 0: the empty name, function keys outside F1..F24, codes above 255 ("256",
// "0x100"), zero ("00"), a negative number and unknown words.
TEST(KeyName, RejectsUnknownNamesAndCodesOutOfRange) {
  for (const char* bad : {"", "F0", "F25", "BUTTON", "256", "00", "0x100", "-5", "AB"}) {
    EXPECT_EQ(0, key_code_from_name(bad)) << bad;
  }
}

// The trace of real input names keys as a script would: every code reads back as itself.
TEST(KeyName, OfEveryCodeReadsBackAsThatCode) {
  // Code 0 is left out because 0 is the rejection result; every other byte value must survive
  // key_name followed by key_code_from_name.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(code, key_code_from_name(key_name(code))) << key_name(code);
  }
  EXPECT_EQ("LBUTTON", key_name(VK_LBUTTON));
  EXPECT_EQ("RETURN", key_name(VK_RETURN));
  EXPECT_EQ("Q", key_name('Q'));
  EXPECT_EQ("F12", key_name(VK_F12));
  EXPECT_EQ("NUMPAD0", key_name(VK_NUMPAD0));
  // A code with no name comes out as hex with upper-case digits, the same form that "0x6B" in the
  // Names cases shows is read back.
  EXPECT_EQ("0xA0", key_name(VK_LSHIFT));
}

TEST(ScriptParser, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  // The text mixes upper- and lower-case command words, a trailing "#" comment, leading spaces and
  // a final "\r\n". All of these must parse.
  const std::string text =
      "# a test script\n"
      "\n"
      "wait 10\n"
      "  DOWN return   # enter down\n"
      "up 13\n"
      "press lbutton\n"
      "press SPACE 3\n"
      "wheel -120\n"
      "move 640 360\r\n";
  std::vector<script_command> c;
  std::string error;
  ASSERT_TRUE(parse_script(text, c, error)) << error;
  // There are nine lines; the comment line and the blank line are skipped, which leaves seven
  // commands.
  ASSERT_EQ(7u, c.size());
  EXPECT_EQ(script_command::wait, c[0].kind);
  EXPECT_EQ(10, c[0].a);
  EXPECT_EQ(script_command::down, c[1].kind);
  EXPECT_EQ(13, c[1].a);
  EXPECT_EQ(4, c[1].line);
  // text is the line trimmed of its spaces and its trailing comment.
  EXPECT_EQ("DOWN return", c[1].text);
  EXPECT_EQ(script_command::up, c[2].kind);
  EXPECT_EQ(script_command::press, c[3].kind);
  EXPECT_EQ(1, c[3].a);
  // When a press has no count it takes 1; "press SPACE 3" gives 3.
  EXPECT_EQ(1, c[3].b);
  EXPECT_EQ(3, c[4].b);
  EXPECT_EQ(script_command::wheel, c[5].kind);
  EXPECT_EQ(-120, c[5].a);
  EXPECT_EQ(script_command::move, c[6].kind);
  EXPECT_EQ(640, c[6].a);
  EXPECT_EQ(360, c[6].b);
}

struct bad_script_case {
  const char* text;
  // The error message must begin with this prefix; what follows it is not checked.
  const char* error_start;
};

class BadScript : public ::testing::TestWithParam<bad_script_case> {};

TEST_P(BadScript, IsRejectedAtItsLine) {
  std::vector<script_command> c;
  std::string error;
  EXPECT_FALSE(parse_script(GetParam().text, c, error));
  // A failed parse leaves no commands, even when earlier lines were valid (the "wait 1\nwait 0"
  // case).
  EXPECT_TRUE(c.empty());
  // rfind(prefix, 0) looks only at position 0, so it gives 0 only when error starts with the
  // prefix.
  EXPECT_EQ(0u, error.rfind(GetParam().error_start, 0)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadScript,
    ::testing::Values(bad_script_case{"jump 3\n", "line 1: unknown command"},
                      bad_script_case{"wait 1\nwait 0\n", "line 2: wait"},
                      bad_script_case{"wait\n", "line 1: wait"},
                      bad_script_case{"wait 2x\n", "line 1: wait"},
                      bad_script_case{"down\n", "line 1: DOWN takes a key"},
                      bad_script_case{"down A B\n", "line 1: DOWN takes a key"},
                      bad_script_case{"\n\npress NOKEY\n", "line 3: unknown key 'NOKEY'"},
                      bad_script_case{"press A 0\n", "line 1: press"},
                      bad_script_case{"wheel\n", "line 1: wheel"},
                      bad_script_case{"move 1\n", "line 1: move"}),
    [](const ::testing::TestParamInfo<bad_script_case>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace zelmora_mouser
