// Tests of the small built-ins: drive directories, colour packing in both modes, MCI replies
// (no sound is played), the shell's result for a missing file, screen size, abs, float bits.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/builtins.h"
#include "core/sysvars.h"

namespace {

std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

std::string current_dir() {
  char dir[MAX_PATH] = {0};
  GetCurrentDirectoryA(MAX_PATH, dir);
  return dir;
}

TEST(DriveDir, CurrentDriveAndOthers) {
  const std::string here = current_dir();
  EXPECT_EQ(T(p_drive_dir(p_string("@"))), here);
  EXPECT_EQ(T(p_drive_dir(p_string(""))), here);          // no drive: the current directory
  EXPECT_EQ(T(p_drive_dir(p_string("1"))), here);         // not a drive: the change fails
  const std::string c = T(p_drive_dir(p_string("c")));
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(c.substr(0, 3), "C:\\");
  EXPECT_EQ(current_dir(), here);                          // changed back
  EXPECT_EQ(T(p_drive_dir(p_string("Q"))), here);         // a drive that does not exist
  EXPECT_EQ(current_dir(), here);
}

TEST(DriveDir, NoTrailingBackslashExceptAtTheRoot) {
  const std::string here = current_dir();
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  ASSERT_TRUE(SetCurrentDirectoryA(temp));
  const std::string dir = T(p_drive_dir(p_string("@")));
  EXPECT_NE(dir.back(), '\\');
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  EXPECT_EQ(T(p_drive_dir(p_string("@"))), "C:\\");
  SetCurrentDirectoryA(here.c_str());
}

TEST(Rgb, BothPackings) {
  struct { int truecolor, r, g, b, packed; } cases[] = {
      {1, 0, 0, 0, 0},          {1, 255, 0, 0, 255},      {1, 300, 0, 0, 255},
      {1, 0, 255, 0, 0xFF00},   {1, 0, 0, 256, 0xFF0000}, {1, 1, 2, 3, 0x030201},
      {1, -1, 0, 0, 255},       // not clamped from below: the low 8 bits of -1
      {0, 300, 0, 0, 31},       {0, 31, 31, 31, 32767},   {0, 1, 2, 3, 1 + 2 * 32 + 3 * 1024},
      {0, 0, 40, 0, 31 * 32},
  };
  for (const auto& c : cases) {
    p_set_truecolor(c.truecolor);
    EXPECT_EQ(p_rgb(c.r, c.g, c.b), c.packed) << c.truecolor << ": " << c.r << "," << c.g << "," << c.b;
  }
  p_set_truecolor(0);
}

TEST(Mci, RepliesAndStatus) {
  EXPECT_EQ(T(p_mci_send(p_string("no such command at all"))), "");
  EXPECT_NE(p_mci_status(), 0);
  EXPECT_EQ(T(p_mci_send(p_string("status nosuchalias mode"))), "");
  EXPECT_NE(p_mci_status(), 0);
}

TEST(ShellExecute, MissingFileGivesAnErrorResult) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string missing = std::string(temp) + "zelmora-no-such-file.zzq";
  const int32_t result = p_shell_execute(p_string(missing.c_str()), p_string(""), 0);
  EXPECT_LE(result, 32);
  EXPECT_GE(result, 0);
}

// What the replaceable MCI sender and shell opener were handed, and what they give back.
struct FakeSystem {
  static inline std::vector<std::string> commands;
  static inline std::vector<std::string> opened;  // "verb|file|show", verb "(null)" when none
  static inline std::string reply;
  static inline uint32_t code = 0;
  static uint32_t send(const char* command, char* buffer, uint32_t size) {
    commands.push_back(command);
    EXPECT_EQ(buffer[0], 0);  // the reply buffer starts empty
    // Fills the whole buffer when the reply is that long, without a terminating NUL.
    const size_t n = reply.size() < size ? reply.size() : size;
    std::memcpy(buffer, reply.data(), n);
    if (n < size) buffer[n] = 0;
    return code;
  }
  static intptr_t open(const char* verb, const char* file, int32_t show) {
    opened.push_back(std::string(verb ? verb : "(null)") + "|" + file + "|" + std::to_string(show));
    return 42;
  }
};

TEST(Mci, ReplacedSenderGetsTheCommandAndGivesTheReplyAndStatus) {
  FakeSystem::commands.clear();
  FakeSystem::reply = "playing";
  FakeSystem::code = 0;
  p_set_mci_sender(&FakeSystem::send);
  EXPECT_EQ(T(p_mci_send(p_string("STATUS MP3 MODE"))), "playing");
  EXPECT_EQ(p_mci_status(), 0);
  FakeSystem::reply = std::string(300, 'x');  // MCI writes at most 255 characters
  FakeSystem::code = 0x10113;
  EXPECT_EQ(T(p_mci_send(p_string("PLAY MP3"))), std::string(255, 'x'));
  EXPECT_EQ(p_mci_status(), 0x0113);  // the low 16 bits of the code
  p_set_mci_sender(nullptr);          // the real MCI again: the fake sees nothing more
  EXPECT_EQ(T(p_mci_send(p_string("status nosuchalias mode"))), "");
  EXPECT_NE(p_mci_status(), 0);
  EXPECT_EQ(FakeSystem::commands, (std::vector<std::string>{"STATUS MP3 MODE", "PLAY MP3"}));
}

TEST(ShellExecute, ReplacedOpenerGetsVerbFileAndShowMode) {
  FakeSystem::opened.clear();
  p_set_shell_opener(&FakeSystem::open);
  EXPECT_EQ(p_shell_execute(p_string("http://example.org/"), p_string(""), 0), 42);
  EXPECT_EQ(p_shell_execute(p_string("readme.txt"), p_string("open"), 1), 42);
  p_set_shell_opener(nullptr);  // the real shell again
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string missing = std::string(temp) + "zelmora-no-such-file.zzq";
  EXPECT_LE(p_shell_execute(p_string(missing.c_str()), p_string(""), 0), 32);
  EXPECT_EQ(FakeSystem::opened,
            (std::vector<std::string>{"(null)|http://example.org/|0", "open|readme.txt|1"}));
}

TEST(Screen, SizeIsTheSystemMetric) {
  EXPECT_EQ(p_screen_width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(p_screen_height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_GT(p_screen_width(), 0);
}

TEST(Numbers, AbsAndFloatBits) {
  EXPECT_EQ(p_abs(-2.5), 2.5);
  EXPECT_EQ(p_abs(2.5), 2.5);
  EXPECT_FALSE(std::signbit(p_abs(-0.0)));
  EXPECT_TRUE(std::isnan(p_abs(-NAN)));
  EXPECT_FALSE(std::signbit(p_abs(-NAN)));
  EXPECT_EQ(p_abs(-INFINITY), INFINITY);
  struct { double x; uint32_t bits; } cases[] = {
      {1.0, 0x3F800000u}, {-2.0, 0xC0000000u}, {0.5, 0x3F000000u}, {0.0, 0u},
      {-0.0, 0x80000000u}, {0.1, 0x3DCCCCCDu}, {1e300, 0x7F800000u},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<uint32_t>(p_float_bits(c.x)), c.bits) << c.x;
}

}  // namespace
