// prospeed_device_test: ProSpeed.dll with a sound device (ctest gives this program's Wine ALSA's
// null device, which accepts audio and discards it): the kit opens DirectSound for real instead
// of running silent, and a played sound holds its voice while it sounds and frees it when the
// device has played it out, and a looped one holds it until it is stopped. (The null device
// keeps no clock of its own: Wine's mixer feeds it faster than real time, so a sound's length
// is not measured here.)
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "stand_in_dll.h"
#include "wav_fixtures.h"

namespace zelmora_dlls_test {
namespace {

constexpr int kRate = 22050;
constexpr int kFrames = kRate / 2;  // half a second
constexpr DWORD kDeadline = 30000;  // generous: the machine may be busy

class ProSpeedDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = write_temp_file("prospeed-device.log", "");
    wav_ = write_temp_file("half-second.wav", pcm_wav(1, kRate, 16, kFrames));
    set_env("ZELMORA_PROSPEED_LOG", log_.c_str());
    dll_.reset(new stand_in_dll("ProSpeed.dll"));
    set_env("ZELMORA_PROSPEED_LOG", nullptr);
    ASSERT_TRUE(dll_->loaded());
  }
  void TearDown() override {
    if (dll_) dll_->call("DSoundDeInit");
    dll_.reset();
    DeleteFileA(log_.c_str());
    DeleteFileA(wav_.c_str());
  }
  // Polls the voice the next play would take until it is `voice`; false when the deadline
  // passed first.
  bool wait_for_next_voice(int32_t handle, int32_t voice) {
    const DWORD start = GetTickCount();
    while (dll_->call("DSoundGetNextBuffer", handle) != voice) {
      if (GetTickCount() - start > kDeadline) return false;
      Sleep(10);
    }
    return true;
  }

  std::string log_, wav_;
  std::unique_ptr<stand_in_dll> dll_;
};

TEST_F(ProSpeedDevice, StartsOnTheDeviceAndASoundPlaysOut) {
  ASSERT_EQ(1, dll_->call("DSoundInit", 0)) << "no sound device: the kit runs silent";
  EXPECT_NE(std::string::npos, read_file_text(log_).find("\tDSoundInit\t-> 1\tdevice\n"));
  low_text path(wav_);
  const int32_t h = dll_->call("DSoundLoad", path.arg());
  ASSERT_NE(0, h);
  EXPECT_EQ(0, dll_->call("DSoundGetNextBuffer", h));  // voice 0 is free
  EXPECT_EQ(1, dll_->call("DSoundPlay", h, 0));
  // While it sounds, another play would need a second voice.
  EXPECT_EQ(1, dll_->call("DSoundGetNextBuffer", h));
  EXPECT_TRUE(wait_for_next_voice(h, 0)) << "the sound never ends";
  EXPECT_EQ(1, dll_->call("DSoundPlay", h, 0));  // and plays again on the same voice
  EXPECT_EQ(1, dll_->call("DSoundGetNextBuffer", h));
}

TEST_F(ProSpeedDevice, ALoopedSoundHoldsItsVoiceUntilStopped) {
  ASSERT_EQ(1, dll_->call("DSoundInit", 0)) << "no sound device: the kit runs silent";
  low_text path(wav_);
  const int32_t h = dll_->call("DSoundLoad", path.arg());
  ASSERT_NE(0, h);
  EXPECT_EQ(1, dll_->call("DSoundPlay", h, 1));
  // A single play of the same length plays out meanwhile; the loop still sounds after it.
  const int32_t once = dll_->call("DSoundLoad", path.arg());
  ASSERT_NE(0, once);
  EXPECT_EQ(1, dll_->call("DSoundPlay", once, 0));
  EXPECT_TRUE(wait_for_next_voice(once, 0)) << "the single play never ends";
  EXPECT_EQ(1, dll_->call("DSoundPlay", once, 0));
  EXPECT_TRUE(wait_for_next_voice(once, 0)) << "the second single play never ends";
  EXPECT_EQ(1, dll_->call("DSoundGetNextBuffer", h)) << "the loop ended by itself";
  EXPECT_EQ(1, dll_->call("DSoundStop", h));
  EXPECT_EQ(0, dll_->call("DSoundGetNextBuffer", h));
}

}  // namespace
}  // namespace zelmora_dlls_test
