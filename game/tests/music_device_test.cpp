// The game's music on a real sound device: its own procedures (the menu's set-up, the main
// loop's fading and looping) driven through the rule harness, with their MCI commands sent to
// the system's MCI instead of the harness's fake (and recorded on the way). ctest gives this
// test's Wine ALSA's null device for a sound device; it runs in the source folder (data\music\).
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "program/game_state.h"
#include "runtime.h"
#include "support/rule_harness.h"

namespace {

constexpr DWORD kDeadline = 60000;  // generous: the machine may be busy

// Every MCI command the game sends, with the system's answer (code and reply).
struct SentCommand {
  std::string command;
  uint32_t code;
  std::string reply;
};
std::vector<SentCommand> sent;

uint32_t systemMci(const char* command, char* reply, uint32_t size) {
  const uint32_t code = static_cast<uint32_t>(mciSendStringA(command, reply, size, nullptr));
  sent.push_back({command, code, reply});
  return code;
}

std::string status(const char* what) {
  return p_mci_send(p_string((std::string("status MP3 ") + what).c_str())).c_str();
}
long position() { return std::strtol(status("position").c_str(), nullptr, 10); }

// Runs main-loop iterations (with a short pause between them, as the real loop's pacing would)
// until `done` holds; false when the deadline passed first.
bool stepUntil(RuleHarness& game, const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > kDeadline) return false;
    game.step();
    Sleep(5);
  }
  return true;
}

// The first `seconds` of an MPEG-1 layer III file (CBR, as the game's music is): its frames
// from the second on (the first carries the encoder's tag, which states the whole length).
std::string firstSecondsOf(const std::string& mp3, double seconds) {
  static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int rates[4] = {44100, 48000, 32000, 0};
  std::string out;
  size_t at = 0;
  for (int frame = 0; at + 4 <= mp3.size(); ++frame) {
    const auto* h = reinterpret_cast<const unsigned char*>(mp3.data() + at);
    const int bitrate = kbps[h[2] >> 4] * 1000, rate = rates[(h[2] >> 2) & 3];
    if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFA || bitrate == 0 || rate == 0) break;
    const size_t length = 144 * bitrate / rate + ((h[2] >> 1) & 1);
    if (frame > 0 && out.size() < seconds * bitrate / 8) out.append(mp3, at, length);
    at += length;
  }
  return out;
}

std::string readFile(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

class MusicOnTheDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    sent.clear();
    p_set_mci_sender(systemMci);  // after the harness's own fake
    musicOn = 1;
    GetCurrentDirectoryA(MAX_PATH, here);
  }
  void TearDown() override {
    p_mci_send(p_string("close MP3"));
    p_set_mci_sender(nullptr);
    SetCurrentDirectoryA(here);
  }
  // The commands sent so far that begin with `prefix`, all answered without an error.
  std::vector<std::string> commands(const std::string& prefix) {
    std::vector<std::string> found;
    for (const SentCommand& c : sent) {
      if (c.command.rfind(prefix, 0) != 0) continue;
      EXPECT_EQ(c.code, 0u) << c.command;
      found.push_back(c.command.substr(prefix.size()));
    }
    return found;
  }
  RuleHarness game;
  char here[MAX_PATH] = {};  // the source folder
};

TEST_F(MusicOnTheDevice, TheMenuMusicPlaysAndFadesOutAndInWithTheMusicButton) {
  game.menu();
  ASSERT_EQ(commands("OPEN "), std::vector<std::string>{"\"data\\music\\jinglebells.mp3\" TYPE MPEGVIDEO ALIAS MP3"});
  ASSERT_EQ(status("mode"), "playing") << "the music does not play: no MP3 decoder or no sound device";
  const long first = position();
  EXPECT_TRUE(stepUntil(game, [&] { return position() >= first + 500; })) << "the position stays at " << position();

  for (int32_t target : {0, 250}) {  // the music button: out, then in again
    sent.clear();
    game.click(pick::music);
    EXPECT_EQ(musicOn, target == 0 ? 0 : 1);
    EXPECT_TRUE(stepUntil(game, [&] { return musicVolume == target; })) << "stopped at " << musicVolume;
    // Every step of the fade reached the device, 2 at a time, and the music played on.
    const std::vector<std::string> volumes = commands("setaudio MP3 Volume to ");
    ASSERT_EQ(volumes.size(), 125u);
    for (int i = 0; i < 125; ++i) EXPECT_EQ(volumes[i], std::to_string(target == 0 ? 248 - 2 * i : 2 + 2 * i));
    EXPECT_EQ(status("mode"), "playing");
  }
}

TEST_F(MusicOnTheDevice, TheMusicStartsAgainWhenItHasEnded) {
  // A working folder whose menu music is the first two seconds of the game's.
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "zelmora-music-" + std::to_string(GetCurrentProcessId());
  for (const char* sub : {"", "\\data", "\\data\\music"}) CreateDirectoryA((folder + sub).c_str(), nullptr);
  const std::string shortMusic = folder + "\\data\\music\\jinglebells.mp3";
  const std::string cut = firstSecondsOf(readFile(std::string(here) + "\\data\\music\\jinglebells.mp3"), 2.0);
  ASSERT_GT(cut.size(), 20000u);
  FILE* f = std::fopen(shortMusic.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(cut.data(), 1, cut.size(), f);
  std::fclose(f);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));

  game.menu();
  ASSERT_EQ(status("mode"), "playing") << "the music does not play: no MP3 decoder or no sound device";
  EXPECT_LT(std::strtol(status("length").c_str(), nullptr, 10), 3000);
  // The loop's look every 60th iteration finds it stopped at its end and plays it again.
  auto restarted = [&] {
    bool stopped = false;
    for (const SentCommand& c : sent) {
      if (c.command == "status MP3 mode" && std::strcmp(c.reply.c_str(), "stopped") == 0) stopped = true;
      if (stopped && c.command == "play MP3" && c.code == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(stepUntil(game, restarted)) << "the music was not started again";
  EXPECT_EQ(status("mode"), "playing");
  EXPECT_TRUE(stepUntil(game, [&] { return position() >= 300; })) << "the position stays at " << position();

  p_mci_send(p_string("close MP3"));  // before its file goes
  DeleteFileA(shortMusic.c_str());
  for (const char* sub : {"\\data\\music", "\\data", ""}) RemoveDirectoryA((folder + sub).c_str());
}

}  // namespace
