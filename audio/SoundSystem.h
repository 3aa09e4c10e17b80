// SoundSystem: the sound back-end of the Demo, SDL 1.2 audio output fed from
// memory. The Demo calls it at fixed moments: create (constructor), init and
// createSound (prepare), playSound (first frame, right after the clock
// starts), update (every frame), Channel::setFrequency (every frame). The
// live demo's studio also pauses it and resumes it at a chosen sample.
// It never fails the show: no device or bad music prints one line to stderr
// saying the music is off and why, and every later call does nothing. On the
// desktop it does not follow or report the playback position: demo time is
// the clock's alone. In the browser (audio/SoundSystemWeb.cpp, Web Audio in
// place of SDL's device) the clock follows the music instead, through
// heardMusicTicks below.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class Channel;
class Sound;

// Sample frames per device buffer. What is heard trails the picture by up to
// one buffer: 1,024 frames is 23 ms at 44.1 kHz (SDL's default 2,048 is 46).
const int AudioBufferFrames = 1024;

class SoundSystem {
 public:
  SoundSystem();
  // Closes the device and the audio subsystem. The demo never destroys its
  // sound system; tests do, to open the next one afresh.
  ~SoundSystem();

  // Opens the output device, paused, at 44.1 kHz 16-bit stereo (SDL converts
  // if the hardware differs). False, after its one line, when there is none.
  bool init();
  // Decodes the whole file into memory; nullptr, after its one line, when it
  // cannot. Silent when init failed (the device line already said it).
  Sound* createSound(const std::string& path);
  // Starts sound from its first sample (or the start frame) with the next
  // device buffer; while held, the channel is made but the device stays
  // paused. nullptr (and silence) without a device or a sound.
  Channel* playSound(Sound* sound);
  // Per-frame housekeeping: lets the device rest once the music has ended.
  void update();

  // Where playSound starts: sample frame `frame` of the music, or that many
  // frames of silence first when negative (the music later than the picture).
  void setStartFrame(int64_t frame) { startFrame = frame; }
  // The device stops taking music at once and playSound does not start it:
  // the position stands still until resumeAt.
  void pause();
  // Plays on from sample frame `frame` (negative: silence first) with the
  // next device buffer. Nothing without a playing channel.
  void resumeAt(int64_t frame);

  bool deviceOpen() const { return opened; }

 private:
  static void fill(void* self, unsigned char* stream, int length);

  bool opened = false;
  bool audioInitialised = false;
  bool paused = true;  // the device's own state
  bool held = false;
  int64_t startFrame = 0;
  // Written by the main thread before unpausing, read by the callback.
  std::atomic<Channel*> playingChannel{nullptr};
};

#ifdef __EMSCRIPTEN__
// The browser build's tick source for the DemoClock (gClock->ticks =
// heardMusicTicks): milliseconds that follow the music as it reaches the
// listener, that is the audio context's clock less its output latency.
// While the music plays, the count stands still until the sample the clock
// started at (or resumed at) is heard, then runs with the heard sample;
// before, between and after it (no sound, paused, ended, a suspended
// context) it runs with the wall clock, never backwards.
uint32_t heardMusicTicks();
#endif
