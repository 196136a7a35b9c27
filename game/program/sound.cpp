// sound: effects through the ProSpeed kit's DSound functions, music through MCI.
#include "program/sound.h"

#include <string>

#include "program/bound_calls.h"
#include "program/game_state.h"
#include "program/procedure.h"

namespace {

struct Effect {
  const char* name;
  int32_t* handle;
};
// In loading order; playSound compares the names in this order.
const Effect effects[] = {
    {"click", &soundClick}, {"uncover", &soundUncover}, {"cover", &soundCover}, {"stack", &soundStack}};

}  // namespace

p_string mciCommand(const char* command) { return p_mci_send(p_string(command)); }

void soundEffect(const char* name) {
  if (soundOn == 1) gameCall(playSound, name);
}

p_variant* loadSounds(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const HWND window = p_main_window_handle();
  callBound("dsoundinit", {static_cast<int32_t>(reinterpret_cast<intptr_t>(window))});
  for (const Effect& effect : effects) {
    const p_string path((std::string("data\\sounds\\") + effect.name + ".wav").c_str());
    *effect.handle = callBound("dsoundload", {textArgument(path)});
  }
  callBound("dsoundsetglobalvolume", {0});
  return procedureResult(result, 0);
}

p_variant* playSound(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string name = p_param_string(1);
  int32_t handle = soundClick;
  for (const Effect& effect : effects) {
    if (p_string_equal(name, p_string(effect.name))) {
      handle = *effect.handle;
      break;
    }
  }
  if (handle != 0) callBound("dsoundplay", {handle, 0});
  return procedureResult(result, 0);
}

p_variant* playMusic(p_variant* result, int count, ...) {
  GAME_PROCEDURE_ENTER(count);
  const p_string name = p_param_string(1);
  // Whatever state the music is in (playing, or just ended and not yet restarted), it is
  // stopped and closed, so the alias is free for the new file and the old one cannot play on.
  // MCI ignores both when nothing is open.
  mciCommand("STOP MP3");
  mciCommand("CLOSE MP3");
  const std::string open =
      std::string("OPEN \"data\\music\\") + name.c_str() + ".mp3\" TYPE MPEGVIDEO ALIAS MP3";
  mciCommand(open.c_str());
  musicVolume = musicOn == 1 ? musicVolumeMax : 0;
  mciCommand(("SETAUDIO MP3 VOLUME TO " + std::to_string(musicVolume)).c_str());
  mciCommand("SET MP3 VIDEO OFF");
  mciCommand("PLAY MP3");
  return procedureResult(result, 0);
}
