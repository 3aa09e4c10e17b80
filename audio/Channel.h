// Channel: the playing music. The audio callback pulls frames from a decoded
// Sound at a playback rate (frequency / 44.1 kHz) set from the main thread.
// At the natural rate it copies the decoded samples exactly; other rates are
// resampled linearly.
// It does not open devices or decode, and nothing in it blocks: the two
// threads share only atomics, so a slow frame on the main thread can never
// hold up the callback. The one exception is seek, which the caller must run
// with the callback locked out (SoundSystem does).
#pragma once

#include <atomic>
#include <cstdint>

class Sound;

class Channel {
 public:
  // Starts at sample 0 of sound, which must outlive the channel.
  explicit Channel(const Sound* sound);

  // Audio thread: fills frames stereo frames, silence past the end.
  void mix(int16_t* out, int frames);

  // Main thread: playback frequency in Hz; MusicRate plays at the natural rate.
  void setFrequency(float hz);
  float frequency() const { return frequencyHz.load(std::memory_order_relaxed); }
  // True once the callback has run past the last sample.
  bool finished() const { return ended.load(std::memory_order_acquire); }
  // The next frame mixed is sample frame `frame` of the sound; a negative one
  // is that many frames of silence before sample 0. Not thread-safe: the
  // audio callback must not run meanwhile.
  void seek(int64_t frame);

 private:
  const Sound* sound;
  std::atomic<float> frequencyHz;
  std::atomic<bool> ended{false};
  // Audio thread only (but for seek): the read position in frames, whole and
  // fraction apart so the natural rate stays an exact copy however long the
  // music. Below 0 while a delayed start plays its silence.
  int64_t position = 0;
  double fraction = 0.0;
};
