// prospeed_sound_test: the sound kit as the game uses it (init, four loads, global volume,
// plays, unloads, deinit), WAV files it takes and refuses, the call trace, and unloading the
// DLL while a sound plays. Runs with or without a sound device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "stand_in_dll.h"
#include "wav_fixtures.h"

namespace zelmora_dlls_test {
namespace {

// Builds a WAVE_FORMAT_EXTENSIBLE (0xFFFE) stereo header whose sub-format tag is `sub_tag`; cbSize
// 22 counts the 2 + 4 + 16 bytes that follow it. Tag 1 (PCM) is accepted and 3 (float) is refused
// in the cases below.
std::string extensible_wav(uint16_t sub_tag) {
  std::string f = format_body(0xFFFE, 2, 44100, 16);
  put16(f, 22);      // cbSize
  put16(f, 16);      // valid bits
  put32(f, 3);       // channel mask
  put16(f, sub_tag);  // sub-format GUID: tag, then the fixed tail
  f += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return riff(chunk("fmt ", f) + chunk("data", samples(400)));
}

class ProSpeedSound : public ::testing::Test {
 protected:
  // The log variable is set only while the DLL is being constructed and is cleared right after, so
  // the DLL has to read it during loading, and later tests start without it.
  void SetUp() override {
    log_ = write_temp_file("prospeed.log", "");
    set_env("ZELMORA_PROSPEED_LOG", log_.c_str());
    dll_.reset(new stand_in_dll("ProSpeed.dll"));
    set_env("ZELMORA_PROSPEED_LOG", nullptr);
    ASSERT_TRUE(dll_->loaded());
  }
  // The DLL is unloaded before the log and sound files it was given are deleted; nothing calls
  // DSoundDeInit here.
  void TearDown() override {
    dll_.reset();
    DeleteFileA(log_.c_str());
    for (const std::string& f : files_) DeleteFileA(f.c_str());
  }
  // Writes the sound to a temp file, records it for deletion in TearDown, and returns the handle
  // DSoundLoad gives, or 0.
  int32_t load(const std::string& name, const std::string& bytes) {
    const std::string path = write_temp_file(name, bytes);
    files_.push_back(path);
    // The low copy of the path lives until the call has returned.
    low_text text(path);
    return dll_->call("DSoundLoad", text.arg());
  }
  int32_t load_missing() {
    low_text text("C:\\no\\such\\sound.wav");
    return dll_->call("DSoundLoad", text.arg());
  }
  std::string log() const { return read_file_text(log_); }

  std::string log_;
  std::vector<std::string> files_;
  std::unique_ptr<stand_in_dll> dll_;
};

TEST_F(ProSpeedSound, GameSequenceWorksWithOrWithoutADevice) {
  // 1 means a device was opened, and 0 means the kit runs silent; either one is accepted, and
  // DSoundGetInterfaces must report the same state.
  const int32_t started = dll_->call("DSoundInit", 0);
  EXPECT_TRUE(started == 0 || started == 1);
  EXPECT_EQ(started, dll_->call("DSoundGetInterfaces"));
  const char* names[4] = {"click.wav", "uncover.wav", "cover.wav", "stack.wav"};
  int32_t handles[4];
  for (int i = 0; i < 4; ++i) {
    // The sizes are 2000, 2100, 2200 and 2300 frames, so each of the four sounds differs.
    handles[i] = load(names[i], pcm_wav(1, 22050, 16, 2000 + 100 * i));
    EXPECT_NE(0, handles[i]) << names[i];
  }
  EXPECT_EQ(1, dll_->call("DSoundSetGlobalVolume", 0));
  EXPECT_EQ(1, dll_->call("DSoundPlay", handles[0], 0));
  EXPECT_EQ(1, dll_->call("DSoundPlay", handles[0], 0));  // over itself
  EXPECT_EQ(1, dll_->call("DSoundPlay", handles[3], 0));
  for (int32_t h : handles) EXPECT_EQ(1, dll_->call("DSoundUnLoad", h));
  EXPECT_EQ(1, dll_->call("DSoundDeInit"));

  const std::string text = log();
  EXPECT_NE(std::string::npos, text.find("\tDSoundInit\t-> ")) << text;
  // A load line ends with the file name, then the handle it returned.
  EXPECT_NE(std::string::npos, text.find("click.wav\t-> " + std::to_string(handles[0]) + "\n")) << text;
  // Plays name the handle, the flags, the result and the sound's file name.
  const size_t play = text.find("\tDSoundPlay\t" + std::to_string(handles[3]) + "\t0\t-> 1\t");
  ASSERT_NE(std::string::npos, play) << text;
  const std::string line = text.substr(play, text.find('\n', play) - play);
  // The line must end with "stack.wav\tvoice 0", which is 9 + 1 + 7 = 17 characters, so that text
  // is found at size - 17.
  EXPECT_EQ(line.size() - std::strlen("stack.wav\tvoice 0"), line.find("stack.wav\tvoice 0")) << line;
  EXPECT_NE(std::string::npos, text.find("\tDSoundDeInit\t-> 1\n")) << text;
  // The log keeps the order of the calls.
  EXPECT_LT(text.find("DSoundSetGlobalVolume"), text.find("DSoundPlay"));
}

TEST_F(ProSpeedSound, LoadBeforeInitGivesZero) {
  EXPECT_EQ(0, load("early.wav", pcm_wav(1, 22050, 16, 100)));
  // The refusal before DSoundInit leaves a reason in the log.
  EXPECT_NE(std::string::npos, log().find("kit not started")) << log();
}

// An unloaded handle is refused a second time and cannot be played, and a later load never gets
// that number back.
TEST_F(ProSpeedSound, HandlesAreDistinctAndNeverReused) {
  dll_->call("DSoundInit", 0);
  const int32_t a = load("a.wav", pcm_wav(1, 8000, 8, 50));
  const int32_t b = load("b.wav", pcm_wav(2, 44100, 16, 50));
  EXPECT_NE(0, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(1, dll_->call("DSoundUnLoad", a));
  EXPECT_EQ(0, dll_->call("DSoundUnLoad", a));
  EXPECT_EQ(0, dll_->call("DSoundPlay", a, 0));
  const int32_t c = load("c.wav", pcm_wav(1, 8000, 8, 50));
  EXPECT_NE(a, c);
  EXPECT_NE(b, c);
}

TEST_F(ProSpeedSound, UnknownHandlesAreRefused) {
  dll_->call("DSoundInit", 0);
  for (int32_t h : {0, -1, 5, 99999}) {
    EXPECT_EQ(0, dll_->call("DSoundPlay", h, 0)) << h;
    EXPECT_EQ(0, dll_->call("DSoundUnLoad", h)) << h;
    EXPECT_EQ(0, dll_->call("DSoundSetVolume", h, -100)) << h;
    EXPECT_EQ(0, dll_->call("DSoundSetPan", h, 100)) << h;
    // Unknown handles give -1 here, because 0 is a valid voice number.
    EXPECT_EQ(-1, dll_->call("DSoundGetNextBuffer", h)) << h;
  }
  EXPECT_EQ(0, dll_->call("DSoundStop", 5));
  // Stop with handle 5 is refused, but handle 0 means every sound and succeeds.
  EXPECT_EQ(1, dll_->call("DSoundStop", 0));  // 0: every sound
}

TEST_F(ProSpeedSound, VolumePanStopAndVoicesOfAKnownSound) {
  dll_->call("DSoundInit", 0);
  const int32_t h = load("mix.wav", pcm_wav(2, 22050, 16, 5000));
  ASSERT_NE(0, h);
  EXPECT_EQ(1, dll_->call("DSoundSetVolume", h, -600));
  EXPECT_EQ(1, dll_->call("DSoundSetPan", h, 2000));
  EXPECT_EQ(1, dll_->call("DSoundSetGlobalVolume", -20000));  // clamped to silent
  EXPECT_EQ(1, dll_->call("DSoundSetGlobalPan", -3000));
  // Twelve plays, the first one looped, ask for more voices than the range 0..7 holds, and every
  // voice reported must stay inside it.
  for (int i = 0; i < 12; ++i) {
    const int32_t voice = dll_->call("DSoundGetNextBuffer", h);
    EXPECT_GE(voice, 0);
    EXPECT_LT(voice, 8);
    EXPECT_EQ(1, dll_->call("DSoundPlay", h, i == 0 ? 1 : 0));
  }
  EXPECT_EQ(1, dll_->call("DSoundStop", h));
}

struct wav_case {
  const char* name;
  std::string bytes;
  bool loads;
};

// The same fixture as ProSpeedSound, run once per WAV case.
class ProSpeedWav : public ProSpeedSound, public ::testing::WithParamInterface<wav_case> {};

// Every sound that loads must also play.
TEST_P(ProSpeedWav, LoadsOnlyPcm) {
  dll_->call("DSoundInit", 0);
  const int32_t h = load(std::string(GetParam().name) + ".wav", GetParam().bytes);
  EXPECT_EQ(GetParam().loads, h != 0) << log();
  if (h != 0) {
    EXPECT_EQ(1, dll_->call("DSoundPlay", h, 0));
  }
}

// DataCutShort cuts the file at 300 bytes and must still load. A frame of two 16-bit channels
// takes 4 bytes, and NoFrames expects data that short to be refused.
INSTANTIATE_TEST_SUITE_P(
    Files, ProSpeedWav,
    ::testing::Values(
        wav_case{"Mono8", pcm_wav(1, 11025, 8, 300), true},
        wav_case{"Stereo16", pcm_wav(2, 44100, 16, 300), true},
        wav_case{"Mono24", pcm_wav(1, 48000, 24, 300), true},
        wav_case{"ExtensiblePcm", extensible_wav(1), true},
        wav_case{"ChunkBeforeData", riff(chunk("fmt ", format_body(1, 1, 22050, 16)) + chunk("LIST", "odd") +
                                         chunk("data", samples(200))), true},
        wav_case{"DataCutShort", pcm_wav(1, 22050, 16, 1000).substr(0, 300), true},
        wav_case{"Empty", "", false},
        wav_case{"NotRiff", "hello, this is text and no sound at all", false},
        wav_case{"FloatSamples", riff(chunk("fmt ", format_body(3, 1, 22050, 32)) + chunk("data", samples(200))), false},
        wav_case{"ExtensibleFloat", extensible_wav(3), false},
        wav_case{"NoData", riff(chunk("fmt ", format_body(1, 1, 22050, 16))), false},
        wav_case{"NoFormat", riff(chunk("data", samples(200))), false},
        wav_case{"NoChannels", riff(chunk("fmt ", format_body(1, 0, 22050, 16)) + chunk("data", samples(200))), false},
        wav_case{"TwelveBits", riff(chunk("fmt ", format_body(1, 1, 22050, 12)) + chunk("data", samples(200))), false},
        wav_case{"NoFrames", riff(chunk("fmt ", format_body(1, 2, 22050, 16)) + chunk("data", samples(3))), false}),
    [](const ::testing::TestParamInfo<wav_case>& info) { return std::string(info.param.name); });

TEST_F(ProSpeedSound, MissingFileGivesZero) {
  dll_->call("DSoundInit", 0);
  EXPECT_EQ(0, load_missing());
  // A zero path address is refused like a missing file.
  EXPECT_EQ(0, dll_->call("DSoundLoad", 0));  // no text at all
}

// DeInit invalidates old handles and refuses loads until DSoundInit runs again; a second DeInit
// still returns 1.
TEST_F(ProSpeedSound, DeInitEndsEveryHandleAndInitStartsAgain) {
  dll_->call("DSoundInit", 0);
  const int32_t h = load("x.wav", pcm_wav(1, 22050, 16, 100));
  ASSERT_NE(0, h);
  EXPECT_EQ(1, dll_->call("DSoundDeInit"));
  EXPECT_EQ(0, dll_->call("DSoundPlay", h, 0));
  EXPECT_EQ(0, load("y.wav", pcm_wav(1, 22050, 16, 100)));
  dll_->call("DSoundInit", 0);
  EXPECT_NE(0, load("z.wav", pcm_wav(1, 22050, 16, 100)));
  EXPECT_EQ(1, dll_->call("DSoundDeInit"));
  EXPECT_EQ(1, dll_->call("DSoundDeInit"));  // twice is harmless
}

TEST(ProSpeedUnload, UnloadsWhileASoundPlaysAndLoadsAgain) {
  // 44100 stereo frames at 44100 Hz is one second, long enough to still be sounding when the DLL
  // is freed.
  const std::string path = write_temp_file("loop.wav", pcm_wav(2, 44100, 16, 44100));
  // The path lives in the test's own memory, so one copy serves all four rounds.
  low_text text(path);
  for (int round = 0; round < 4; ++round) {
    {
      stand_in_dll dll("ProSpeed.dll");
      ASSERT_TRUE(dll.loaded());
      dll.call("DSoundInit", 0);
      const int32_t h = dll.call("DSoundLoad", text.arg());
      ASSERT_NE(0, h);
      EXPECT_EQ(1, dll.call("DSoundPlay", h, 1));  // looping, never stopped
      EXPECT_EQ(1, dll.call("DSoundPlay", h, 0));
    }  // FreeLibrary without DSoundDeInit
    // No module handle is left, so each round really unloads the DLL and the next round loads it
    // fresh.
    EXPECT_EQ(nullptr, GetModuleHandleA("ProSpeed.dll")) << "round " << round;
  }
  DeleteFileA(path.c_str());
}

}  // namespace
}  // namespace zelmora_dlls_test
