// Band-limited oscillators: a phase accumulator with polyBLEP-corrected saw
// and square, and plain sine and triangle. Pitch is set in Hz per sample
// block; the oscillator knows nothing about notes or envelopes. Naive saw
// and square alias badly at 44.1 kHz in the upper octaves, hence polyBLEP.
#pragma once

#include <cmath>

#include "tools/music/FastMath.h"

class Oscillator {
 public:
  enum class Shape { Sine, Saw, Square, Triangle };

  explicit Oscillator(Shape shape, float phase = 0.0f) : shape(shape), phase(phase) {}

  void setFrequency(float hz, float sampleRate) { increment = hz / sampleRate; }

  float next() {
    float value = sample();
    phase += increment;
    if (phase >= 1.0f) phase -= 1.0f;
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
    switch (shape) {
      case Shape::Sine:
        return sinCycles(phase);
      case Shape::Saw:
        return 2.0f * phase - 1.0f - polyBlep(phase, increment);
      case Shape::Square: {
        float value = phase < 0.5f ? 1.0f : -1.0f;
        float shifted = phase + 0.5f;
        if (shifted >= 1.0f) shifted -= 1.0f;
        return value + polyBlep(phase, increment) - polyBlep(shifted, increment);
      }
      case Shape::Triangle:
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    }
    return 0.0f;
  }

  Shape shape;
  float phase;
  float increment = 0.0f;
};

// Hz of a MIDI note number (69 = A4 = 440 Hz); fractional notes detune.
inline float noteToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
