// The desktop's device: SDL 1.2 audio. The browser build compiles
// audio/SoundSystemWeb.cpp in its place (Web Audio).
#ifndef __EMSCRIPTEN__
#include "audio/SoundSystem.h"

#include <SDL/SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/Channel.h"
#include "audio/Sound.h"

namespace {

void musicOff(const std::string& why) { fprintf(stderr, "Music off, the show runs silently: %s\n", why.c_str()); }

// The driver asked for, named in the line: SDL's own words for a driver it
// does not have differ between SDL 1.2 and sdl12-compat (and so does the step
// that fails), so they alone do not say which setting to change.
std::string withDriver() {
  const char* driver = getenv("SDL_AUDIODRIVER");
  return driver && *driver ? std::string("with SDL_AUDIODRIVER=") + driver + ", " : "";
}
// ALSA's library prints its own complaints while SDL probes it: eight
// "ALSA lib ... cannot find card '0'" lines on a machine without a sound card,
// before the one line of ours that says the same. ALSA's own hook for that
// output is silenced while the device is opened and put back afterwards, so
// later ALSA messages still reach stderr. SDL loads the library at run time
// (both SDL 1.2 and SDL 2 under sdl12-compat), so it is found the same way;
// where it is absent there is nothing to silence.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
 public:
  QuietAlsa() {
    library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library) set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (set) set(ignoreAlsaError);
  }
  ~QuietAlsa() {
    // Null puts ALSA's default printer back. SDL holds a handle of its own
    // while its device is open, so closing ours unloads nothing under it.
    if (set) set(nullptr);
    if (library) dlclose(library);
  }

 private:
  void* library = nullptr;
  SetAlsaErrorHandler set = nullptr;
};

}  // namespace

SoundSystem::SoundSystem() {}

SoundSystem::~SoundSystem() {
  if (opened) SDL_CloseAudio();
  if (audioInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete playingChannel.load();
}

bool SoundSystem::init() {
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    musicOff(withDriver() + "no audio device (" + SDL_GetError() + "); connect one or set SDL_AUDIODRIVER");
    return false;
  }
  audioInitialised = true;
  SDL_AudioSpec desired;
  std::memset(&desired, 0, sizeof desired);
  desired.freq = 44100;
  desired.format = AUDIO_S16SYS;
  desired.channels = 2;
  desired.samples = AudioBufferFrames;
  desired.callback = &SoundSystem::fill;
  desired.userdata = this;
  // No second format asked back: SDL then converts to what the device takes, so the
  // callback always sees exactly the decoded format.
  if (SDL_OpenAudio(&desired, nullptr) < 0) {
    musicOff(withDriver() + "cannot open the audio device (" + SDL_GetError() + "); check SDL_AUDIODRIVER");
    return false;
  }
  opened = true;
  return true;
}

Sound* SoundSystem::createSound(const std::string& path) {
  if (!opened) return nullptr;
  return Sound::decodeForShow(path);
}

Channel* SoundSystem::playSound(Sound* sound) {
  if (!opened || !sound) return nullptr;
  Channel* channel = new Channel(sound);
  // No callback runs yet: the channel is not published.
  channel->seek(startFrame);
  // Published before unpausing: the first callback already sees it.
  playingChannel.store(channel, std::memory_order_release);
  if (held) return channel;
  SDL_PauseAudio(0);
  paused = false;
  return channel;
}

void SoundSystem::pause() {
  held = true;
  if (!opened || paused) return;
  SDL_PauseAudio(1);
  paused = true;
}

void SoundSystem::resumeAt(int64_t frame) {
  Channel* channel = playingChannel.load(std::memory_order_acquire);
  if (!opened || !channel) return;
  held = false;
  // The callback holds this lock while it mixes: the position never moves
  // under it.
  SDL_LockAudio();
  channel->seek(frame);
  SDL_UnlockAudio();
  if (channel->finished()) return;
  SDL_PauseAudio(0);
  paused = false;
}

void SoundSystem::update() {
  Channel* channel = playingChannel.load(std::memory_order_acquire);
  if (!paused && channel && channel->finished()) {
    SDL_PauseAudio(1);
    paused = true;
  }
}

void SoundSystem::fill(void* self, unsigned char* stream, int length) {
  // Audio thread. No lock, no allocation, no I/O: the PCM is in memory.
  Channel* channel = static_cast<SoundSystem*>(self)->playingChannel.load(std::memory_order_acquire);
  const int frames = length / static_cast<int>(MusicChannels * sizeof(int16_t));
  if (!channel) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  channel->mix(reinterpret_cast<int16_t*>(stream), frames);
}

#endif  // __EMSCRIPTEN__
