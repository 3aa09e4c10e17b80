#include "audio/Channel.h"

#include <cstring>

#include "audio/Sound.h"

Channel::Channel(const Sound* sound) : sound_(sound), hz_(static_cast<float>(MusicRate)) {}

void Channel::setFrequency(float hz) { hz_.store(hz, std::memory_order_relaxed); }

void Channel::mix(int16_t* out, int frames) {
  const uint64_t total = sound_->frames();
  const int16_t* pcm = sound_->samples.data();
  const double step = hz_.load(std::memory_order_relaxed) / static_cast<double>(MusicRate);
  int written = 0;
  if (step == 1.0 && fraction_ == 0.0) {
    const uint64_t left = frame_ < total ? total - frame_ : 0;
    written = static_cast<int>(left < static_cast<uint64_t>(frames) ? left : frames);
    if (written > 0)
      std::memcpy(out, pcm + frame_ * MusicChannels, static_cast<size_t>(written) * MusicChannels * sizeof(int16_t));
    frame_ += written;
  } else if (step > 0.0) {
    for (; written < frames && frame_ < total; ++written) {
      const int16_t* a = pcm + frame_ * MusicChannels;
      const int16_t* b = frame_ + 1 < total ? a + MusicChannels : a;
      for (int c = 0; c < MusicChannels; ++c)
        out[written * MusicChannels + c] = static_cast<int16_t>(a[c] + (b[c] - a[c]) * fraction_);
      fraction_ += step;
      const double whole = static_cast<double>(static_cast<uint64_t>(fraction_));
      frame_ += static_cast<uint64_t>(whole);
      fraction_ -= whole;
    }
  }
  // Rate 0 holds the position and plays silence, like a paused channel.
  std::memset(out + written * MusicChannels, 0, static_cast<size_t>(frames - written) * MusicChannels * sizeof(int16_t));
  if (frame_ >= total) finished_.store(true, std::memory_order_release);
}
