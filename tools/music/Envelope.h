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
      : attackStep(attack > 0.0f ? 1.0f / (attack * sampleRate) : 1.0f),
        decayCoef(std::exp(-1.0f / (std::fmax(decay, 1e-4f) * sampleRate))),
        releaseCoef(std::exp(-1.0f / (std::fmax(release, 1e-4f) * sampleRate))),
        sustain(sustain) {}

  float next() {
    if (releasing) {
      level = level > 1e-9f ? level * releaseCoef : 0.0f;
    } else if (attacking) {
      level += attackStep;
      if (level >= 1.0f) {
        level = 1.0f;
        attacking = false;
      }
    } else {
      level = sustain + (level - sustain) * decayCoef;
    }
    return level;
  }

  void release() { releasing = true; }

 private:
  float attackStep, decayCoef, releaseCoef, sustain;
  float level = 0.0f;
  bool attacking = true;
  bool releasing = false;
};

// A one-shot exponential decay from 1, for pitch sweeps and filter plucks.
class Decay {
 public:
  Decay(float timeConstant, float sampleRate)
      : coef(std::exp(-1.0f / (std::fmax(timeConstant, 1e-5f) * sampleRate))) {}
  float next() {
    float v = value;
    // Flushed before it turns denormal: denormal arithmetic is ~100x slower.
    value = value > 1e-9f ? value * coef : 0.0f;
    return v;
  }

 private:
  float coef;
  float value = 1.0f;
};
