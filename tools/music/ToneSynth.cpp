// Voice loops of the pitched instruments. Filter coefficients and pitch are
// refreshed every Block samples: tan() and exp2() per sample would dominate
// the render time, and 32 samples (0.7 ms) is far below audible stepping.
#include "tools/music/ToneSynth.h"

#include <cmath>
#include <vector>

#include "tools/music/Envelope.h"
#include "tools/music/FastMath.h"
#include "tools/music/Filter.h"
#include "tools/music/Oscillator.h"
#include "tools/music/Random.h"
#include "tools/music/SongTiming.h"

namespace {

// Turns single notes into sound added to the track buffer. A render places its note on the sample
// grid, sets up oscillators, filters and envelopes as locals, then loops over the gate, in most
// voices plus a tail in which the released envelope dies away. Where a cutoff curve is used, it is
// read at the position in the track, not in the note, so filter sweeps carry on across notes.
constexpr float Rate = float(song::SampleRate);
constexpr int Block = 32;

struct Span {
  int64_t start;
  int64_t gate;  // samples until release
};

// The gate is the difference of two rounded positions, not a rounded length, so a note ends on the
// very sample where the next one starts. One-beat notes on beats 2 and 3 start at 40708 and 61062
// and get gates of 20354 and 20353 samples.
Span spanOf(const Note& note) {
  int64_t start = song::beatToSample(note.beat);
  return {start, song::beatToSample(note.beat + note.lengthBeats) - start};
}

double beatAt(int64_t sample) { return double(sample) / (song::BeatSeconds * song::SampleRate); }

// Depends on the note alone, so its random draws are the same whatever the render order or thread.
// The unsigned product wraps by design, which scatters nearby beats over the seed range.
uint32_t seedOf(const Note& note) { return uint32_t(note.beat * 977.0) * 2654435761u + uint32_t(note.pitch * 131.0f); }

}  // namespace

void PadSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  const int64_t length = span.gate + int64_t(2.0f * Rate);
  Random random(seedOf(note));
  float tones[5];
  const int count = tonesOf(note, tones);
  // Two saws per tone, detuned apart and sent to opposite sides: the chorus
  // comes from the beating between the sides.
  std::vector<Oscillator> left, right;
  // Random start phases keep the saws from jumping together at the attack. The order of the draws
  // is part of the sound: swapping the two lines changes the rendered samples. At 440 Hz the
  // detuning gives about 437.7 and 442.5 Hz, a beat of 4.8 Hz.
  for (int k = 0; k < count; ++k) {
    left.emplace_back(Oscillator::Shape::Saw, random.unit());
    right.emplace_back(Oscillator::Shape::Saw, random.unit());
    left[k].setFrequency(noteToHz(tones[k] - 0.09f), Rate);
    right[k].setFrequency(noteToHz(tones[k] + 0.1f), Rate);
  }
  Envelope env(0.45f, 1.2f, 0.8f, 0.5f, Rate);
  StateVariableFilter filterL, filterR;
  const float gain = note.velocity * 0.2f;
  for (int64_t i = 0; i < length; ++i) {
    if (i % Block == 0) {
      float hz = cutoff.at(beatAt(span.start + i));
      filterL.setCutoff(hz, 0.8f, Rate);
      filterR.setCutoff(hz * 1.07f, 0.8f, Rate);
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
  const int64_t length = span.gate + int64_t((decay * 4.5f + 0.05f) * Rate);
  float tones[5];
  const int count = tonesOf(note, tones);
  // Fixed, evenly spread phases keep the jumps of a chord's saws apart at the attack without
  // needing a random source. Only the first count saws are tuned and run.
  Oscillator saws[5] = {Oscillator(Oscillator::Shape::Saw), Oscillator(Oscillator::Shape::Saw, 0.2f),
                        Oscillator(Oscillator::Shape::Saw, 0.4f), Oscillator(Oscillator::Shape::Saw, 0.6f),
                        Oscillator(Oscillator::Shape::Saw, 0.8f)};
  for (int k = 0; k < count; ++k) saws[k].setFrequency(noteToHz(tones[k]), Rate);
  Envelope env(0.002f, decay, 0.0f, 0.05f, Rate);
  Decay snap(0.09f, Rate);
  StateVariableFilter filter;
  float l, r;
  panGains(note.pan, l, r);
  const float gain = note.velocity * 0.3f;
  float snapLevel = 1.0f;
  for (int64_t i = 0; i < length; ++i) {
    // snapLevel starts at 1, so the first block opens the filter to six times the curve's cutoff
    // and later blocks fall back towards it. The snap advances per sample but is heard only at
    // block starts.
    if (i % Block == 0) filter.setCutoff(cutoff.at(beatAt(span.start + i)) * (1.0f + 5.0f * snapLevel), 1.4f, Rate);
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
  const int64_t length = span.gate + int64_t(0.15f * Rate);
  Oscillator sub(Oscillator::Shape::Sine), saw(Oscillator::Shape::Saw);
  float hz = noteToHz(note.pitch);
  sub.setFrequency(hz, Rate);
  saw.setFrequency(hz, Rate);
  Envelope env(0.003f, 0.25f, 0.75f, 0.025f, Rate);
  Decay snap(0.07f, Rate);
  StateVariableFilter filter;
  float snapLevel = 1.0f;
  for (int64_t i = 0; i < length; ++i) {
    if (i % Block == 0) filter.setCutoff(cutoff.at(beatAt(span.start + i)) * (1.0f + 3.0f * snapLevel), 1.2f, Rate);
    snapLevel = snap.next();
    if (i == span.gate) env.release();
    // The sine bypasses the filter, so the fundamental keeps its weight however low the cutoff
    // goes.
    float v = sub.next() * 0.9f + filter.lowPass(saw.next()) * 0.55f;
    // Clipping comes before the envelope and velocity, so quiet notes and fading tails keep the
    // same drive and colour as loud ones.
    v = softClip(1.4f * v) * env.next() * note.velocity * 0.55f;
    out.add(span.start + i, v, v);
  }
}

void LeadSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  const int64_t length = span.gate + int64_t(0.8f * Rate);
  Oscillator sawA(Oscillator::Shape::Saw), sawB(Oscillator::Shape::Saw, 0.37f), square(Oscillator::Shape::Square);
  Envelope env(0.012f, 0.4f, 0.7f, 0.14f, Rate);
  Decay snap(0.2f, Rate);
  StateVariableFilter filter;
  const float gain = note.velocity * 0.2f;
  float l, r;
  panGains(note.pan, l, r);
  float snapLevel = 1.0f;
  for (int64_t i = 0; i < length; ++i) {
    if (i % Block == 0) {
      float t = float(i) / Rate;
      // Vibrato only once the note has settled, as a player would.
      float depth = std::fmin(std::fmax((t - 0.2f) / 0.4f, 0.0f), 1.0f) * 0.18f;
      // The depth grows from 0 at 0.2 s to 0.18 semitones at 0.6 s, and is 0.09 at 0.4 s. The
      // sine's argument is not wrapped: after 2 s it is 11 cycles.
      float pitch = note.pitch + depth * sinCycles(5.5f * t);
      float hz = noteToHz(pitch);
      sawA.setFrequency(hz * 0.996f, Rate);
      sawB.setFrequency(hz * 1.004f, Rate);
      square.setFrequency(hz * 0.5f, Rate);
      filter.setCutoff(cutoff.at(beatAt(span.start + i)) * (1.0f + 1.5f * snapLevel), 1.1f, Rate);
    }
    snapLevel = snap.next();
    if (i == span.gate) env.release();
    float v = filter.lowPass((sawA.next() + sawB.next()) * 0.5f + square.next() * 0.3f) * env.next() * gain;
    out.add(span.start + i, v * l, v * r);
  }
}

void BellSynth::render(const Note& note, StereoBuffer& out) const {
  Span span = spanOf(note);
  const int64_t length = span.gate + int64_t(2.0f * Rate);
  const float hz = noteToHz(note.pitch);
  const float carrierStep = hz / Rate, modStep = hz * 3.5f / Rate;
  Envelope env(0.001f, 0.9f, 0.0f, 0.6f, Rate);
  Decay index(0.35f, Rate);
  float l, r;
  panGains(note.pan, l, r);
  float carrier = 0.0f, mod = 0.0f;
  const float gain = note.velocity * 0.22f;
  for (int64_t i = 0; i < length; ++i) {
    if (i == span.gate) env.release();
    // The modulator runs at 3.5 times the carrier, which puts partials at non-integer ratios such
    // as 2.5 and 4.5 and gives the metallic tone. The constant 0.05 keeps a little of it however
    // far the index decays.
    float m = sinCycles(mod) * (0.05f + 0.35f * index.next());  // index in cycles
    float v = sinCycles(carrier + m) * env.next() * gain;
    carrier += carrierStep;
    mod += modStep;
    // One subtraction is enough only while a step stays below one cycle, which for the modulator
    // means a pitch under 44100 / 3.5 = 12600 Hz.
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
  const int64_t fadeOut = int64_t(0.004f * Rate);
  // There is no tail: the sound stops at the gate. A zero gate skips the loop, so the division by
  // it never happens.
  for (int64_t i = 0; i < span.gate; ++i) {
    float f = float(i) / float(span.gate);
    if (i % Block == 0) {
      // Exponential, so the sweep covers equal musical intervals in equal times: 250 Hz at the
      // start, 1500 Hz halfway, close to 9000 Hz at the end.
      float hz = 250.0f * std::pow(36.0f, f);
      bandL.setCutoff(hz, 2.5f, Rate);
      bandR.setCutoff(hz * 1.1f, 2.5f, Rate);
      sawFilter.setCutoff(hz * 0.7f, 0.9f, Rate);
      saw.setFrequency(base * std::exp2(f * 1.5f), Rate);
    }
    float level = f * f * note.velocity * 0.5f;
    // A few milliseconds of fade keep the cut at the impact from clicking.
    if (i > span.gate - fadeOut) level *= float(span.gate - i) / float(fadeOut);
    float s = sawFilter.lowPass(saw.next()) * 0.3f;
    out.add(span.start + i, (bandL.bandPass(noise.bipolar()) + s) * level, (bandR.bandPass(noise.bipolar()) + s) * level);
  }
}
