// sound_kit: DirectSound loaded at run time (dsound.dll stays loaded once used), a table of
// sounds whose samples stay in memory, and up to kMaxVoices buffers per sound for overlapping
// plays.
#include "sound_kit.h"

#include <mmsystem.h>
#include <dsound.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "env_log.h"
#include "file_bytes.h"
#include "wav_file.h"

namespace zelmora_prospeed {

namespace {

// Cap on buffers per sound: pick_voice duplicates voice 0 until a sound has this many, then hands
// them out in turn.
constexpr int kMaxVoices = 8;
// 1 << 20 = 1,048,576 slots. Unloaded slots still count toward the cap, because kit_unload resets
// a slot instead of removing it.
constexpr int kMaxHandles = 1 << 20;
// 256u << 20 = 268,435,456 bytes, the largest file kit_load asks read_file_bytes to read.
constexpr size_t kMaxFileBytes = 256u << 20;

// One loaded sound. The parsed samples stay here so that a lost buffer can be refilled in
// kit_play. Every voice plays these same samples.
struct sound {
  std::string path;
  wav_sound wav;
  std::vector<IDirectSoundBuffer*> voices;  // voice 0 made at load, the others duplicated
  // Used by pick_voice only when every voice is busy and no further duplicate is made. It is taken
  // modulo the voice count.
  int next_voice = 0;                       // taken when every voice is busy
  // Per-sound offsets. apply_mix adds them to the kit-wide values and clamps the sum.
  int volume = 0;
  int pan = 0;
};

// All state behind the exported functions. Every kit_* entry point except attach, detach and log
// holds lock while it runs.
struct kit {
  CRITICAL_SECTION lock;
  // Set by kit_init even when no device opens, so that kit_load still works silently. Only
  // close_all clears it.
  bool started = false;
  HMODULE dsound = nullptr;  // never freed: a device left open at unload still runs in it
  IDirectSound8* device = nullptr;
  // Handle h lives at index h - 1. Unloading nulls the slot, so later handles keep their index.
  std::vector<std::unique_ptr<sound>> sounds;  // handle - 1
  int global_volume = 0;
  int global_pan = 0;
  zelmora_dlls::env_log log;
};

// Created by kit_attach and deleted by kit_detach. The locked guard and find dereference it
// unchecked, so every other call must come between those two.
kit* g_kit = nullptr;

// Scoped hold on the kit's critical section. It cannot be copied, so each guard leaves the section
// exactly once.
class locked {
 public:
  locked() { EnterCriticalSection(&g_kit->lock); }
  ~locked() { LeaveCriticalSection(&g_kit->lock); }
  locked(const locked&) = delete;
  locked& operator=(const locked&) = delete;
};

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Points into path's own buffer just past the last slash or backslash, e.g. "C:\snd\a.wav" gives
// "a.wav". The pointer is valid only while path is unchanged.
const char* file_part(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return path.c_str() + (cut == std::string::npos ? 0 : cut + 1);
}

// Gives null for handles outside 1..size and for unloaded slots, whose unique_ptr is null.
sound* find(int handle) {
  if (handle < 1 || handle > static_cast<int>(g_kit->sounds.size())) return nullptr;
  return g_kit->sounds[handle - 1].get();
}

// Each voice is stopped before it is released. The emptied vector then makes kit_play and
// kit_next_voice treat the sound as silent.
void release_voices(sound& s) {
  for (IDirectSoundBuffer* v : s.voices) {
    v->Stop();
    v->Release();
  }
  s.voices.clear();
}

// Lock can split the block into two regions when it wraps around. The second region is filled from
// sample offset na onward. Returns false only when Lock fails.
bool fill(IDirectSoundBuffer* buffer, const wav_sound& wav) {
  void* a = nullptr;
  void* b = nullptr;
  DWORD na = 0, nb = 0;
  const DWORD size = static_cast<DWORD>(wav.samples.size());
  if (FAILED(buffer->Lock(0, size, &a, &na, &b, &nb, 0))) return false;
  std::memcpy(a, wav.samples.data(), na);
  if (b != nullptr) std::memcpy(b, wav.samples.data() + na, nb);
  buffer->Unlock(a, na, b, nb);
  return true;
}

// The buffer is exactly as long as the samples. The caller owns the returned reference. Returns
// null if both creation attempts fail or if the fill fails.
IDirectSoundBuffer* make_buffer(const wav_sound& wav) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = wav.format.channels;
  format.nSamplesPerSec = wav.format.samples_per_second;
  format.nAvgBytesPerSec = wav.format.bytes_per_second;
  format.nBlockAlign = wav.format.block_align;
  format.wBitsPerSample = wav.format.bits_per_sample;
  format.cbSize = 0;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  // The volume and pan controls are what apply_mix adjusts on every voice. Global focus keeps the
  // buffer audible when another window has focus.
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
  desc.dwBufferBytes = static_cast<DWORD>(wav.samples.size());
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(g_kit->device->CreateSoundBuffer(&desc, &buffer, nullptr))) {
    desc.dwFlags &= ~DSBCAPS_CTRLPAN;  // pan is refused for some channel layouts
    buffer = nullptr;
    if (FAILED(g_kit->device->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
  }
  // A buffer that cannot be filled is released here, so no half-filled voice is ever kept.
  if (!fill(buffer, wav)) {
    buffer->Release();
    return nullptr;
  }
  return buffer;
}

// Example: global -6000 plus sound -6000 gives -12000, which is clamped to DSBVOLUME_MIN (-10000).
// SetPan's result goes unchecked, so a voice made without pan control still gets its volume.
void apply_mix(sound& s, IDirectSoundBuffer* v) {
  v->SetVolume(clamp(g_kit->global_volume + s.volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
  v->SetPan(clamp(g_kit->global_pan + s.pan, DSBPAN_LEFT, DSBPAN_RIGHT));
}

// Called after a kit-wide change. It reapplies the mix to every voice of every loaded sound and
// skips unloaded slots.
void apply_mix_all() {
  for (auto& s : g_kit->sounds) {
    if (s == nullptr) continue;
    for (IDirectSoundBuffer* v : s->voices) apply_mix(*s, v);
  }
}

// A voice whose status query fails counts as free.
bool busy(IDirectSoundBuffer* v) {
  DWORD status = 0;
  return SUCCEEDED(v->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

// The voice the next play takes: a silent one, else a new duplicate, else the oldest.
int pick_voice(sound& s, bool make) {
  for (size_t i = 0; i < s.voices.size(); ++i) {
    if (!busy(s.voices[i])) return static_cast<int>(i);
  }
  // DirectSound duplicates share voice 0's sample memory, so a new voice needs no fill. When make
  // is false, this returns the index a duplicate would get without creating it: with 3 busy voices
  // it returns 3.
  if (s.voices.size() < kMaxVoices && !s.voices.empty()) {
    if (!make) return static_cast<int>(s.voices.size());
    IDirectSoundBuffer* copy = nullptr;
    if (SUCCEEDED(g_kit->device->DuplicateSoundBuffer(s.voices[0], &copy)) && copy != nullptr) {
      s.voices.push_back(copy);
      return static_cast<int>(s.voices.size()) - 1;
    }
  }
  // Reached when the sound has no voices, when the duplicate fails, or when all kMaxVoices voices
  // are busy.
  if (s.voices.empty()) return 0;
  // Example: 8 busy voices and next_voice 9 give voice 1, and next_voice becomes 2. Only a real
  // play advances the cursor, so kit_next_voice can predict the voice without changing it.
  const int oldest = s.next_voice % static_cast<int>(s.voices.size());
  if (make) s.next_voice = oldest + 1;
  return oldest;
}

// Any failure leaves device null, which every other function treats as silent mode. dsound.dll is
// kept loaded after a failure, so a later init does not load it again.
void open_device(HWND window) {
  if (g_kit->dsound == nullptr) g_kit->dsound = LoadLibraryA("dsound.dll");
  if (g_kit->dsound == nullptr) return;
  using create_fn = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND8*, LPUNKNOWN);
  auto create = reinterpret_cast<create_fn>(
      reinterpret_cast<void*>(GetProcAddress(g_kit->dsound, "DirectSoundCreate8")));
  IDirectSound8* device = nullptr;
  if (create == nullptr || FAILED(create(nullptr, &device, nullptr)) || device == nullptr) return;
  // A missing or destroyed window falls back to the desktop window.
  if (window == nullptr || !IsWindow(window)) window = GetDesktopWindow();
  // Priority level is tried first and normal level second. If both fail, the device is released
  // and the kit stays silent.
  if (FAILED(device->SetCooperativeLevel(window, DSSCL_PRIORITY)) &&
      FAILED(device->SetCooperativeLevel(window, DSSCL_NORMAL))) {
    device->Release();
    return;
  }
  g_kit->device = device;
}

// kit_deinit passes true to release every buffer and the device. kit_detach passes false to only
// stop them and drop the pointers. Either way the table empties and started clears, so the next
// kit_init opens a device again.
void close_all(bool release) {
  for (auto& s : g_kit->sounds) {
    if (s == nullptr) continue;
    if (release) {
      release_voices(*s);
    } else {
      // Silenced (Stop waits for no thread) but left to the sound system, not released.
      for (IDirectSoundBuffer* v : s->voices) v->Stop();
      s->voices.clear();
    }
  }
  g_kit->sounds.clear();
  if (g_kit->device != nullptr && release) g_kit->device->Release();
  g_kit->device = nullptr;
  g_kit->started = false;
}

}  // namespace

// Text is formatted into 900 bytes, and vsnprintf cuts anything longer. Does nothing before
// kit_attach or when the log is inactive.
void kit_log(const char* format, ...) {
  if (g_kit == nullptr || !g_kit->log.active()) return;
  char text[900];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_kit->log.line("%s", text);
}

// Must run before any other kit call.
void kit_attach() {
  g_kit = new kit();
  InitializeCriticalSection(&g_kit->lock);
  g_kit->log.open_from("ZELMORA_PROSPEED_LOG");
}

// At process end this returns at once and leaves everything to the system.
void kit_detach(bool process_ends) {
  if (process_ends || g_kit == nullptr) return;
  // Under the loader lock: no release of DirectSound objects, which may wait for the mixer
  // thread; the voices are only stopped. The objects stay alive in dsound.dll, which we never
  // free, so nothing that still runs needs code of ours.
  close_all(false);
  g_kit->log.close();
  DeleteCriticalSection(&g_kit->lock);
  delete g_kit;
  g_kit = nullptr;
}

// Only the first call after start-up or kit_deinit tries to open a device. Later calls ignore
// window and report the current state, so a failed open stays silent until kit_deinit.
int kit_init(HWND window) {
  locked guard;
  if (!g_kit->started) {
    g_kit->started = true;
    open_device(window);
  }
  const int result = g_kit->device != nullptr ? 1 : 0;
  kit_log("DSoundInit\t-> %d\t%s", result, result != 0 ? "device" : "silent");
  return result;
}

// Returns 1 even when the kit was never started.
int kit_deinit() {
  locked guard;
  close_all(true);
  kit_log("DSoundDeInit\t-> 1");
  return 1;
}

// The handle is the table size after the push, so the third load returns 3. A WAV that parses gets
// a handle even without a device or a buffer.
int kit_load(const char* path) {
  locked guard;
  const std::string name = path != nullptr ? path : "";
  std::string error;
  int handle = 0;
  if (!g_kit->started) {
    error = "kit not started";
  } else if (g_kit->sounds.size() >= kMaxHandles) {
    error = "too many sounds";
  } else {
    std::vector<unsigned char> bytes;
    std::unique_ptr<sound> s(new sound());
    s->path = name;
    if (!zelmora_dlls::read_file_bytes(path, kMaxFileBytes, bytes)) {
      error = "cannot read the file";
    } else if (parse_wav(bytes, s->wav, error)) {
      if (g_kit->device != nullptr) {
        IDirectSoundBuffer* first = make_buffer(s->wav);
        if (first != nullptr) s->voices.push_back(first);  // none: the sound stays silent
      }
      g_kit->sounds.push_back(std::move(s));
      handle = static_cast<int>(g_kit->sounds.size());
    }
  }
  if (handle != 0) {
    kit_log("DSoundLoad\t%s\t-> %d", name.c_str(), handle);
  } else {
    kit_log("DSoundLoad\t%s\t-> 0\t%s", name.c_str(), error.c_str());
  }
  return handle;
}

// The chosen voice is restarted from its first sample with the current mix. A sound with no voices
// still returns 1, logged as voice 0.
int kit_play(int handle, int flags) {
  locked guard;
  sound* s = find(handle);
  if (s == nullptr) {
    kit_log("DSoundPlay\t%d\t%d\t-> 0", handle, flags);
    return 0;
  }
  int voice = 0;
  if (!s->voices.empty()) {
    voice = pick_voice(*s, true);
    IDirectSoundBuffer* v = s->voices[voice];
    v->Stop();
    v->SetCurrentPosition(0);
    apply_mix(*s, v);
    const DWORD play_flags = (flags & 1) != 0 ? DSBPLAY_LOOPING : 0;
    // On DSERR_BUFFERLOST the buffer is restored, refilled from the kept samples and played once
    // more. Other play errors are not checked.
    if (v->Play(0, 0, play_flags) == DSERR_BUFFERLOST && SUCCEEDED(v->Restore()) && fill(v, s->wav)) {
      v->Play(0, 0, play_flags);
    }
  }
  kit_log("DSoundPlay\t%d\t%d\t-> 1\t%s\tvoice %d", handle, flags, file_part(s->path), voice);
  return 1;
}

// Handle 0 stops every loaded sound and returns 1 even when none is loaded. Any other handle
// returns 1 only if it is loaded. Stopped voices are rewound to the start.
int kit_stop(int handle) {
  locked guard;
  int result = 0;
  for (int h = 1; h <= static_cast<int>(g_kit->sounds.size()); ++h) {
    sound* s = find(h);
    if (s == nullptr || (handle != 0 && h != handle)) continue;
    for (IDirectSoundBuffer* v : s->voices) {
      v->Stop();
      v->SetCurrentPosition(0);
    }
    result = 1;
  }
  if (handle == 0) result = 1;
  kit_log("DSoundStop\t%d\t-> %d", handle, result);
  return result;
}

// The slot is reset, not erased, so the handle number stays taken.
int kit_unload(int handle) {
  locked guard;
  sound* s = find(handle);
  if (s != nullptr) {
    release_voices(*s);
    g_kit->sounds[handle - 1].reset();
  }
  kit_log("DSoundUnLoad\t%d\t-> %d", handle, s != nullptr ? 1 : 0);
  return s != nullptr ? 1 : 0;
}

// Neither creates a voice nor moves the cursor. Returns the index kit_play would use, or 0 when
// the sound has no voices.
int kit_next_voice(int handle) {
  locked guard;
  sound* s = find(handle);
  if (s == nullptr) return -1;
  return s->voices.empty() ? 0 : pick_voice(*s, false);
}

// The log shows the argument as given, before clamping.
int kit_set_global_volume(int volume) {
  locked guard;
  g_kit->global_volume = clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  apply_mix_all();
  kit_log("DSoundSetGlobalVolume\t%d\t-> 1", volume);
  return 1;
}

// The change reaches voices that are already playing. Unlike the global setters, this one writes
// no log line.
int kit_set_volume(int handle, int volume) {
  locked guard;
  sound* s = find(handle);
  if (s == nullptr) return 0;
  s->volume = clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  for (IDirectSoundBuffer* v : s->voices) apply_mix(*s, v);
  return 1;
}

int kit_set_global_pan(int pan) {
  locked guard;
  g_kit->global_pan = clamp(pan, DSBPAN_LEFT, DSBPAN_RIGHT);
  apply_mix_all();
  return 1;
}

int kit_set_pan(int handle, int pan) {
  locked guard;
  sound* s = find(handle);
  if (s == nullptr) return 0;
  s->pan = clamp(pan, DSBPAN_LEFT, DSBPAN_RIGHT);
  for (IDirectSoundBuffer* v : s->voices) apply_mix(*s, v);
  return 1;
}

int kit_has_device() {
  locked guard;
  return g_kit->device != nullptr ? 1 : 0;
}

}  // namespace zelmora_prospeed
