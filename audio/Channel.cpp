/*
 * Turns decoded sound into output buffers at an adjustable rate. A call to mix goes through up to
 * three stages: silence while position is negative, music by exact copy or interpolation, then
 * silence for what is left. position and fraction carry the read point from one call to the next.
 */
#include "audio/Channel.h"

#include <cstring>

#include "audio/Sound.h"

Channel::Channel(const Sound* sound) : sound(sound), frequencyHz(static_cast<float>(MusicRate)) {}

void Channel::setFrequency(float hz) { frequencyHz.store(hz, std::memory_order_relaxed); }

void Channel::seek(int64_t frame) {
  position = frame;
  fraction = 0.0;
  // Recomputed, not just set, so seeking back from the end clears it.
  ended.store(frame >= static_cast<int64_t>(sound->frames()), std::memory_order_release);
}

void Channel::mix(int16_t* out, int frames) {
  const int64_t total = static_cast<int64_t>(sound->frames());
  const int16_t* pcm = sound->samples.data();
  // Sound frames per output frame: half of MusicRate gives 0.5, so each sound frame spans two
  // output frames.
  const double step = frequencyHz.load(std::memory_order_relaxed) / static_cast<double>(MusicRate);
  int written = 0;
  // A delayed start: silence up to sample 0, which then comes at its exact
  // frame of the buffer. The silence takes the playback rate like music would.
  while (position < 0 && written < frames && step > 0.0) {
    out[written * MusicChannels] = 0;
    out[written * MusicChannels + 1] = 0;
    ++written;
    // Whole frames move from fraction into position: at step 1.5, a fraction of 0.5 becomes 2.0,
    // which advances position by 2 and leaves 0.
    fraction += step;
    const double whole = static_cast<double>(static_cast<int64_t>(fraction));
    position += static_cast<int64_t>(whole);
    fraction -= whole;
  }
  if (written == frames) return;
  out += written * MusicChannels;
  frames -= written;
  written = 0;
  // fraction must be 0 as well: after a rate change the read point can lie between two frames,
  // which a plain copy would ignore.
  if (step == 1.0 && fraction == 0.0) {
    // position may lie beyond total after a seek or a large step; left is then 0, not negative.
    const int64_t left = position < total ? total - position : 0;
    written = static_cast<int>(left < frames ? left : frames);
    if (written > 0)
      std::memcpy(out, pcm + position * MusicChannels, static_cast<size_t>(written) * MusicChannels * sizeof(int16_t));
    position += written;
  } else if (step > 0.0) {
    for (; written < frames && position < total; ++written) {
      const int16_t* a = pcm + position * MusicChannels;
      // The last frame has no successor, so it is blended with itself instead of reading past the
      // samples.
      const int16_t* b = position + 1 < total ? a + MusicChannels : a;
      for (int c = 0; c < MusicChannels; ++c)
        out[written * MusicChannels + c] = static_cast<int16_t>(a[c] + (b[c] - a[c]) * fraction);
      fraction += step;
      const double whole = static_cast<double>(static_cast<uint64_t>(fraction));
      position += static_cast<int64_t>(whole);
      fraction -= whole;
    }
  }
  // Rate 0 holds the position and plays silence, like a paused channel.
  std::memset(out + written * MusicChannels, 0, static_cast<size_t>(frames - written) * MusicChannels * sizeof(int16_t));
  if (position >= total) ended.store(true, std::memory_order_release);
}
