// Tests of the command-line split (blanks only, quoted tokens), the parameter list, parameter n
// with error 208, and parameter 0, which never raises, also from inside the error path.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/params.h"

namespace {

std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// Builds each string from the given length, so no terminator is needed after a token; the context
// pointer carries the vector into the capture-less lambda.
std::vector<std::string> split(const char* line) {
  std::vector<std::string> tokens;
  p_split_command_line(
      line,
      [](const char* token, int32_t length, void* context) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(token, static_cast<size_t>(length));
      },
      &tokens);
  return tokens;
}

using tokens = std::vector<std::string>;

TEST(CommandLine, Split) {
  struct { const char* line; tokens expected; } cases[] = {
      {"prog", {"prog"}},
      {"prog a b", {"prog", "a", "b"}},
      {"prog   a    b   ", {"prog", "a", "b"}},
      {"   prog", {"prog"}},
      {"\"C:\\Program Files\\z.exe\" skipmenu", {"C:\\Program Files\\z.exe", "skipmenu"}},
      {"prog a\tb", {"prog", "a\tb"}},                  // only 0x20 separates
      {"prog a\"b c", {"prog", "a\"b", "c"}},           // a quote inside a token belongs to it
      {"prog \"ab\"cd", {"prog", "ab", "cd"}},          // the quote ends the token
      {"prog \"a b", {"prog", "a b"}},                  // missing closing quote: to the end
      {"prog \"\" x", {"prog", "", "x"}},               // an empty quoted token
      {"prog  a \"b c\" d", {"prog", "a", "b c", "d"}},
      {"prog a\"b c\"", {"prog", "a\"b", "c\""}},       // quotes inside unquoted tokens stay
      {"prog\ta", {"prog\ta"}},                          // a tab separates nothing
      {"\"C:\\My Games\\z.exe\"", {"C:\\My Games\\z.exe"}},
      {"\"a\"\"b\"", {"a", "b"}},                        // a quoted token right after another
      {"prog \"", {"prog", ""}},
      {"", {}},
      {"    ", {}},
  };
  // The line is shown in brackets so that leading and trailing blanks are visible when a case
  // fails.
  for (const auto& c : cases) EXPECT_EQ(split(c.line), c.expected) << "[" << c.line << "]";
}

TEST(CommandLine, SplitLeavesTheTextUnchanged) {
  // Checks that the split returns quoted tokens without their quotes and without writing into the
  // line it reads.
  const char original[] = "prog \"a b\" c";
  char line[sizeof original];
  std::memcpy(line, original, sizeof original);
  split(line);
  EXPECT_EQ(std::memcmp(line, original, sizeof original), 0);
}

class Params : public ::testing::Test {
 protected:
  void SetUp() override {
    p_set_errorlevel(-1);
    p_last_error_code();
  }
  // The parameter list is shared state, so it is freed after each test.
  void TearDown() override { p_params_free(); }
};

TEST_F(Params, ListInCommandLineOrder) {
  p_params_read("prog.exe skipmenu \"two words\" x");
  // The count leaves out the program token, while the list's own count includes it: 3 against 4.
  EXPECT_EQ(p_command_param_count(), 3);
  EXPECT_EQ(p_params().count, 4);
  EXPECT_EQ(T(*p_params().oldest->text), "prog.exe");
  EXPECT_EQ(T(*p_params().newest->text), "x");
  EXPECT_EQ(T(p_command_param(1)), "skipmenu");
  EXPECT_EQ(T(p_command_param(2)), "two words");
  EXPECT_EQ(T(p_command_param(3)), "x");
  // An index below 0 gives empty text with no error, while one past the count raises 208.
  EXPECT_EQ(T(p_command_param(-1)), "");
  EXPECT_EQ(p_last_error_code(), 0);
  EXPECT_EQ(T(p_command_param(4)), "");
  EXPECT_EQ(p_last_error_code(), 208);
}

TEST_F(Params, CountIsTheNumberOfTokensAfterTheProgram) {
  struct { const char* line; int32_t count; int32_t tokens; } cases[] = {
      {"    ", -1, 0}, {"", -1, 0}, {"prog", 0, 1}, {"prog  a \"b c\" d", 3, 4}, {"prog \"\"", 1, 2},
  };
  for (const auto& c : cases) {
    p_params_read(c.line);
    EXPECT_EQ(p_command_param_count(), c.count) << "[" << c.line << "]";
    EXPECT_EQ(p_params().count, c.tokens) << "[" << c.line << "]";
    // oldest is null exactly when the list has no tokens.
    EXPECT_EQ(p_params().oldest == nullptr, c.tokens == 0) << "[" << c.line << "]";
  }
  p_params_read("prog  a \"b c\" d");
  EXPECT_EQ(T(p_command_param(2)), "b c");
  EXPECT_EQ(T(p_command_param(3)), "d");
  EXPECT_EQ(p_last_error_code(), 0);
}

TEST_F(Params, ReadingAgainStartsAfresh) {
  p_params_read("a b c");
  // A second read replaces the first list: only "d" is left, so the count is 0.
  p_params_read("d");
  EXPECT_EQ(p_command_param_count(), 0);
  p_params_free();
  // Freeing returns to the unread state, count -1.
  EXPECT_EQ(p_command_param_count(), -1);
  EXPECT_EQ(p_params().oldest, nullptr);
}

TEST_F(Params, ParameterZeroIsTheFullPathWithoutError) {
  char module[MAX_PATH] = {0};
  // Parameter 0 is expected to be the module path made absolute, not a token from the command
  // line.
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  char full[MAX_PATH] = {0};
  GetFullPathNameA(module, MAX_PATH, full, nullptr);
  p_params_free();  // the command line not read yet: count -1
  EXPECT_EQ(T(p_command_param(0)), full);
  EXPECT_EQ(p_last_error_code(), 0);
  // p_program_full_path and p_program_path both give the same text.
  EXPECT_EQ(T(p_program_full_path()), full);
  EXPECT_EQ(T(p_program_path()), full);  // the error module's log line reads the same source
}

TEST_F(Params, ErrorBeforeTheCommandLineIsReadLogsParameterZeroOnce) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  // The log goes to the temp folder and is deleted first, so only this test's lines are read.
  const std::string log = std::string(dir) + "zelmora_params_test.log";
  DeleteFileA(log.c_str());
  p_set_logfile(p_string(log.c_str()));
  p_params_free();
  EXPECT_EQ(T(p_command_param(1)), "");  // count -1: error 208, whose log line reads parameter 0
  EXPECT_EQ(p_last_error_code(), 208);
  p_set_logfile(p_string(""));
  std::ifstream in(log, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // One line: "ERROR:", a tab, the full program path, then the fixed message and CRLF. The path
  // comes from parameter 0, which raises nothing itself, so the file holds exactly this one line.
  const std::string expected = "ERROR:\t" + T(p_program_full_path()) + " (?) :Kommandozeilenparameter fehlt!\r\n";
  EXPECT_EQ(content.str(), expected);
  in.close();
  DeleteFileA(log.c_str());
}

TEST_F(Params, ProcessCommandLineIsReadFromAPrivateCopy) {
  const std::string before = GetCommandLineA();
  // Without an argument the process command line is read; it is compared before and after to show
  // it is not altered.
  p_params_read();
  EXPECT_EQ(std::string(GetCommandLineA()), before);
  ASSERT_GE(p_command_param_count(), 0);
  // The first token names this test's executable.
  EXPECT_NE(T(*p_params().oldest->text).find("core_params"), std::string::npos);
  // Plain words as ctest passes them come back unchanged.
  for (int i = 1; i <= p_command_param_count(); ++i)
    EXPECT_NE(before.find(T(p_command_param(i))), std::string::npos);
}

}  // namespace
