// The whole music path through the runtime's MCI command, as the game drives it: the game's MP3
// opened under the alias "MP3", played, its position advancing, its volume set, its end seen as
// "stopped" and a seek to 0 playing it again. Needs a sound device: ctest gives this test's Wine
// a HOME whose ALSA default device is the null device (it accepts audio and discards it). Runs
// in the source folder, where data\music\ lies.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "core/builtins.h"

namespace {

std::string T(const p_string& s) { return std::string(s.buffer, static_cast<size_t>(s.length)); }

// Sends the command; a failure shows its MCI error code.
std::string mci(const std::string& command) {
  const std::string reply = T(p_mci_send(p_string(command.c_str())));
  EXPECT_EQ(p_mci_status(), 0) << command;
  return reply;
}

long number(const std::string& reply) { return std::strtol(reply.c_str(), nullptr, 10); }

// Polls the reply of an MCI status query until it satisfies `done` or the deadline (generous:
// the machine may be busy) has passed; gives the last reply.
template <class Done>
std::string wait_for(const std::string& query, Done done, DWORD deadline_ms = 60000) {
  const DWORD start = GetTickCount();
  std::string reply;
  for (;;) {
    reply = T(p_mci_send(p_string(query.c_str())));
    if (done(reply) || GetTickCount() - start > deadline_ms) return reply;
    Sleep(20);
  }
}

class MciMusic : public ::testing::Test {
 protected:
  void TearDown() override { p_mci_send(p_string("CLOSE MP3")); }
};

TEST_F(MciMusic, TheGamesMusicPlaysUnderItsAliasWithAnAdvancingPosition) {
  for (const char* name : {"jinglebells", "winteryloop"}) {
    SCOPED_TRACE(name);
    mci(std::string("OPEN \"data\\music\\") + name + ".mp3\" TYPE MPEGVIDEO ALIAS MP3");
    ASSERT_EQ(p_mci_status(), 0) << "the music does not open: no MP3 decoder or no sound device";
    EXPECT_GT(number(mci("STATUS MP3 LENGTH")), 50000);  // both loops last about a minute
    mci("SETAUDIO MP3 VOLUME TO 250");
    mci("PLAY MP3");
    EXPECT_EQ(mci("STATUS MP3 MODE"), "playing");
    const long first = number(mci("STATUS MP3 POSITION"));
    const std::string later =
        wait_for("STATUS MP3 POSITION", [&](const std::string& r) { return number(r) >= first + 500; });
    EXPECT_GE(number(later), first + 500) << "the position stays at " << later;
    EXPECT_EQ(mci("STATUS MP3 MODE"), "playing");
    mci("SETAUDIO MP3 VOLUME TO 0");  // the fade's last step: silent, still playing
    EXPECT_EQ(mci("STATUS MP3 MODE"), "playing");
    mci("STOP MP3");
    EXPECT_EQ(mci("STATUS MP3 MODE"), "stopped");
    mci("CLOSE MP3");
    p_mci_send(p_string("STATUS MP3 MODE"));
    EXPECT_NE(p_mci_status(), 0) << "the alias outlives its CLOSE";
  }
}

TEST_F(MciMusic, TheEndOfTheMusicReadsStoppedAndPlayStartsItAgain) {
  // What the game's main loop relies on to loop the music: at its end the music reads
  // "stopped", and its "seek MP3 to 0" and "play MP3" then play it again: "playing", with a
  // position that advances. Neither the seek's reply nor where the music plays from is checked:
  // Wine's MCI refuses a seek to a number on these files (error 277) and plays on from where the
  // last play started.
  mci("OPEN \"data\\music\\winteryloop.mp3\" TYPE MPEGVIDEO ALIAS MP3");
  ASSERT_EQ(p_mci_status(), 0) << "the music does not open: no MP3 decoder or no sound device";
  const long length = number(mci("STATUS MP3 LENGTH"));
  const long near_end = length - 1500;
  mci("PLAY MP3 FROM " + std::to_string(near_end));
  EXPECT_EQ(mci("STATUS MP3 MODE"), "playing");
  EXPECT_EQ(wait_for("STATUS MP3 MODE", [](const std::string& r) { return r == "stopped"; }), "stopped");
  p_mci_send(p_string("seek MP3 to 0"));
  mci("play MP3");
  EXPECT_EQ(mci("STATUS MP3 MODE"), "playing");
  const long first = number(mci("STATUS MP3 POSITION"));
  const std::string position =
      wait_for("STATUS MP3 POSITION", [&](const std::string& r) { return number(r) > first; });
  EXPECT_GT(number(position), first) << "not playing again: the position stays at " << position;
  EXPECT_LT(number(position), length);
}

}  // namespace
