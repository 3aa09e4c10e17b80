// Voice loops of the pitched instruments. Filter coefficients and pitch are
// refreshed every kBlock samples: tan() and exp2() per sample would dominate
// the render time, and 32 samples (0.7 ms) is far below audible stepping.
#include "ToneSynth.h"

#include <cmath>
#include <vector>

#include "Envelope.h"
#include "FastMath.h"
#include "Filter.h"
#include "Oscillator.h"
#include "Random.h"
#include "SongTiming.h"

namespace {

constexpr float kRate = float(song::kSampleRate);
constexpr int kBlock = 32;

struct Span {
  int64_t start;
  int64_t gate;  // samples until release
};

Span spanOf(const Note& note) {
  int64_t start = song::beatToSample(note.beat);
  return {start, song::beatToSample(note.beat + note.lengthBeats) - start};
}

double beatAt(int64_t sample) { return double(sample) / (song::kBeatSeconds * song::kSampleRate); }

uint32_t seedOf(const Note& note) { return uint32_t(note.beat * 977.0) * 2654435761u + uint32_t(note.pitch * 131.0f); }

}  // namespace

void PadSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  const int64_t length = span.gate + int64_t(2.0f * kRate);
  Random random(seedOf(note));
  float tones[5];
  const int count = tonesOf(note, tones);
  // Two saws per tone, detuned apart and sent to opposite sides: the chorus
  // comes from the beating between the sides.
  std::vector<Oscillator> left, right;
  for (int k = 0; k < count; ++k) {
    left.emplace_back(Oscillator::Shape::Saw, random.unit());
    right.emplace_back(Oscillator::Shape::Saw, random.unit());
    left[k].setFrequency(noteToHz(tones[k] - 0.09f), kRate);
    right[k].setFrequency(noteToHz(tones[k] + 0.1f), kRate);
  }
  Envelope env(0.45f, 1.2f, 0.8f, 0.5f, kRate);
  StateVariableFilter filterL, filterR;
  const float gain = note.velocity * 0.2f;
  for (int64_t i = 0; i < length; ++i) {
    if (i % kBlock == 0) {
      float hz = cutoff_.at(beatAt(span.start + i));
      filterL.setCutoff(hz, 0.8f, kRate);
      filterR.setCutoff(hz * 1.07f, 0.8f, kRate);
    }
    if (i == span.gate) env.release();
    float l = 0.0f, r = 0.0f;
    for (int k = 0; k < count; ++k) {
      l += left[size_t(k)].next();
      r += right[size_t(k)].next();
    }
    float e = env.next() * gain;
    out.add(span.start + i, filterL.lowPass(l) * e, filterR.lowPass(r) * e);
  }
}

void PluckSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  const int64_t length = span.gate + int64_t((decay_ * 4.5f + 0.05f) * kRate);
  float tones[5];
  const int count = tonesOf(note, tones);
  Oscillator saws[5] = {Oscillator(Oscillator::Shape::Saw), Oscillator(Oscillator::Shape::Saw, 0.2f),
                        Oscillator(Oscillator::Shape::Saw, 0.4f), Oscillator(Oscillator::Shape::Saw, 0.6f),
                        Oscillator(Oscillator::Shape::Saw, 0.8f)};
  for (int k = 0; k < count; ++k) saws[k].setFrequency(noteToHz(tones[k]), kRate);
  Envelope env(0.002f, decay_, 0.0f, 0.05f, kRate);
  Decay snap(0.09f, kRate);
  StateVariableFilter filter;
  float l, r;
  panGains(note.pan, l, r);
  const float gain = note.velocity * 0.3f;
  float snapLevel = 1.0f;
  for (int64_t i = 0; i < length; ++i) {
    if (i % kBlock == 0) filter.setCutoff(cutoff_.at(beatAt(span.start + i)) * (1.0f + 5.0f * snapLevel), 1.4f, kRate);
    snapLevel = snap.next();
    if (i == span.gate) env.release();
    float sum = 0.0f;
    for (int k = 0; k < count; ++k) sum += saws[k].next();
    float v = filter.lowPass(sum) * env.next() * gain;
    out.add(span.start + i, v * l, v * r);
  }
}

void BassSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  const int64_t length = span.gate + int64_t(0.15f * kRate);
  Oscillator sub(Oscillator::Shape::Sine), saw(Oscillator::Shape::Saw);
  float hz = noteToHz(note.pitch);
  sub.setFrequency(hz, kRate);
  saw.setFrequency(hz, kRate);
  Envelope env(0.003f, 0.25f, 0.75f, 0.025f, kRate);
  Decay snap(0.07f, kRate);
  StateVariableFilter filter;
  float snapLevel = 1.0f;
  for (int64_t i = 0; i < length; ++i) {
    if (i % kBlock == 0) filter.setCutoff(cutoff_.at(beatAt(span.start + i)) * (1.0f + 3.0f * snapLevel), 1.2f, kRate);
    snapLevel = snap.next();
    if (i == span.gate) env.release();
    float v = sub.next() * 0.9f + filter.lowPass(saw.next()) * 0.55f;
    v = softClip(1.4f * v) * env.next() * note.velocity * 0.55f;
    out.add(span.start + i, v, v);
  }
}

void LeadSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  const int64_t length = span.gate + int64_t(0.8f * kRate);
  Oscillator sawA(Oscillator::Shape::Saw), sawB(Oscillator::Shape::Saw, 0.37f), square(Oscillator::Shape::Square);
  Envelope env(0.012f, 0.4f, 0.7f, 0.14f, kRate);
  Decay snap(0.2f, kRate);
  StateVariableFilter filter;
  const float gain = note.velocity * 0.2f;
  float l, r;
  panGains(note.pan, l, r);
  float snapLevel = 1.0f;
  for (int64_t i = 0; i < length; ++i) {
    if (i % kBlock == 0) {
      float t = float(i) / kRate;
      // Vibrato only once the note has settled, as a player would.
      float depth = std::fmin(std::fmax((t - 0.2f) / 0.4f, 0.0f), 1.0f) * 0.18f;
      float pitch = note.pitch + depth * sinCycles(5.5f * t);
      float hz = noteToHz(pitch);
      sawA.setFrequency(hz * 0.996f, kRate);
      sawB.setFrequency(hz * 1.004f, kRate);
      square.setFrequency(hz * 0.5f, kRate);
      filter.setCutoff(cutoff_.at(beatAt(span.start + i)) * (1.0f + 1.5f * snapLevel), 1.1f, kRate);
    }
    snapLevel = snap.next();
    if (i == span.gate) env.release();
    float v = filter.lowPass((sawA.next() + sawB.next()) * 0.5f + square.next() * 0.3f) * env.next() * gain;
    out.add(span.start + i, v * l, v * r);
  }
}

void BellSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  const int64_t length = span.gate + int64_t(2.0f * kRate);
  const float hz = noteToHz(note.pitch);
  const float carrierStep = hz / kRate, modStep = hz * 3.5f / kRate;
  Envelope env(0.001f, 0.9f, 0.0f, 0.6f, kRate);
  Decay index(0.35f, kRate);
  float l, r;
  panGains(note.pan, l, r);
  float carrier = 0.0f, mod = 0.0f;
  const float gain = note.velocity * 0.22f;
  for (int64_t i = 0; i < length; ++i) {
    if (i == span.gate) env.release();
    float m = sinCycles(mod) * (0.05f + 0.35f * index.next());  // index in cycles
    float v = sinCycles(carrier + m) * env.next() * gain;
    carrier += carrierStep;
    mod += modStep;
    if (carrier >= 1.0f) carrier -= 1.0f;
    if (mod >= 1.0f) mod -= 1.0f;
    out.add(span.start + i, v * l, v * r);
  }
}

void RiserSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  Random noise(seedOf(note));
  StateVariableFilter bandL, bandR, sawFilter;
  Oscillator saw(Oscillator::Shape::Saw);
  const float base = noteToHz(note.pitch);
  const int64_t fadeOut = int64_t(0.004f * kRate);
  for (int64_t i = 0; i < span.gate; ++i) {
    float f = float(i) / float(span.gate);
    if (i % kBlock == 0) {
      float hz = 250.0f * std::pow(36.0f, f);
      bandL.setCutoff(hz, 2.5f, kRate);
      bandR.setCutoff(hz * 1.1f, 2.5f, kRate);
      sawFilter.setCutoff(hz * 0.7f, 0.9f, kRate);
      saw.setFrequency(base * std::exp2(f * 1.5f), kRate);
    }
    float level = f * f * note.velocity * 0.5f;
    // A few milliseconds of fade keep the cut at the impact from clicking.
    if (i > span.gate - fadeOut) level *= float(span.gate - i) / float(fadeOut);
    float s = sawFilter.lowPass(saw.next()) * 0.3f;
    out.add(span.start + i, (bandL.bandPass(noise.bipolar()) + s) * level, (bandR.bandPass(noise.bipolar()) + s) * level);
  }
}
