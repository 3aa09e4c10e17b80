// Amplitude and modulation envelopes, stepped once per sample. Attack is a
// linear ramp (no click, no curve to tune); decay and release are
// exponential, so they are per-sample multiplications instead of exp() calls.
// An envelope does not know where its note ends: the caller calls release().
#pragma once

#include <cmath>

class Envelope {
 public:
  // Times in seconds; decay and release are time constants (to 1/e).
  Envelope(float attack, float decay, float sustain, float release, float sampleRate)
      : attackStep_(attack > 0.0f ? 1.0f / (attack * sampleRate) : 1.0f),
        decayCoef_(std::exp(-1.0f / (std::fmax(decay, 1e-4f) * sampleRate))),
        releaseCoef_(std::exp(-1.0f / (std::fmax(release, 1e-4f) * sampleRate))),
        sustain_(sustain) {}

  float next() {
    if (releasing_) {
      level_ = level_ > 1e-9f ? level_ * releaseCoef_ : 0.0f;
    } else if (attacking_) {
      level_ += attackStep_;
      if (level_ >= 1.0f) {
        level_ = 1.0f;
        attacking_ = false;
      }
    } else {
      level_ = sustain_ + (level_ - sustain_) * decayCoef_;
    }
    return level_;
  }

  void release() { releasing_ = true; }
  float level() const { return level_; }

 private:
  float attackStep_, decayCoef_, releaseCoef_, sustain_;
  float level_ = 0.0f;
  bool attacking_ = true;
  bool releasing_ = false;
};

// A one-shot exponential decay from 1, for pitch sweeps and filter plucks.
class Decay {
 public:
  Decay(float timeConstant, float sampleRate)
      : coef_(std::exp(-1.0f / (std::fmax(timeConstant, 1e-5f) * sampleRate))) {}
  float next() {
    float v = value_;
    // Flushed before it turns denormal: denormal arithmetic is ~100x slower.
    value_ = value_ > 1e-9f ? value_ * coef_ : 0.0f;
    return v;
  }

 private:
  float coef_;
  float value_ = 1.0f;
};
