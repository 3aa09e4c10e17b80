// Band-limited oscillators: a phase accumulator with polyBLEP-corrected saw
// and square, and plain sine and triangle. Pitch is set in Hz per sample
// block; the oscillator knows nothing about notes or envelopes. Naive saw
// and square alias badly at 44.1 kHz in the upper octaves, hence polyBLEP.
#pragma once

#include <cmath>

#include "FastMath.h"

class Oscillator {
 public:
  enum class Shape { Sine, Saw, Square, Triangle };

  explicit Oscillator(Shape shape, float phase = 0.0f) : shape_(shape), phase_(phase) {}

  void setFrequency(float hz, float sampleRate) { increment_ = hz / sampleRate; }

  float next() {
    float value = sample();
    phase_ += increment_;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return value;
  }

 private:
  // Residual to subtract at a unit step located at phase 0, for phase t
  // and increment dt (both in cycles): smooths each discontinuity over one
  // sample either side, which removes most of the audible fold-back.
  static float polyBlep(float t, float dt) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }

  float sample() const {
    switch (shape_) {
      case Shape::Sine:
        return sinCycles(phase_);
      case Shape::Saw:
        return 2.0f * phase_ - 1.0f - polyBlep(phase_, increment_);
      case Shape::Square: {
        float value = phase_ < 0.5f ? 1.0f : -1.0f;
        float shifted = phase_ + 0.5f;
        if (shifted >= 1.0f) shifted -= 1.0f;
        return value + polyBlep(phase_, increment_) - polyBlep(shifted, increment_);
      }
      case Shape::Triangle:
        return phase_ < 0.5f ? 4.0f * phase_ - 1.0f : 3.0f - 4.0f * phase_;
    }
    return 0.0f;
  }

  Shape shape_;
  float phase_;
  float increment_ = 0.0f;
};

// Hz of a MIDI note number (69 = A4 = 440 Hz); fractional notes detune.
inline float noteToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
