// One-shot voice loops of the drums. Each hit is seeded from its own time, so
// a hit sounds the same wherever the rest of the arrangement changes.
#include "tools/music/DrumSynth.h"

#include <cmath>

#include "tools/music/Envelope.h"
#include "tools/music/FastMath.h"
#include "tools/music/Filter.h"
#include "tools/music/Oscillator.h"
#include "tools/music/Random.h"
#include "tools/music/SongTiming.h"

namespace {

constexpr float Rate = float(song::SampleRate);

// Beats at least 1/4096 apart get different seeds, because multiplying by an odd constant keeps
// distinct 32-bit values distinct. Beat 0.5 becomes 2048 + 17 = 2065 before the multiply. Beats
// must not be negative, as converting a negative double to unsigned is undefined.
uint32_t seedOf(const Note& note) { return uint32_t(note.beat * 4096.0 + 17.0) * 2246822519u + 1u; }

// Equal-power gains for the note's pan.
struct Pan {
  explicit Pan(const Note& note) { panGains(note.pan, l, r); }
  float l, r;
};

}  // namespace

void KickDrum::render(const Note& note, StereoBuffer& out) const {
  const int64_t start = song::beatToSample(note.beat);
  const int64_t length = int64_t(0.42f * Rate);
  Random noise(seedOf(note));
  StateVariableFilter clickFilter;
  clickFilter.setCutoff(3500.0f, 0.7f, Rate);
  // The pitch envelope takes the sine from 47 + 150 = 197 Hz to about 102 Hz after 0.03 s, then on
  // towards 47 Hz.
  Decay pitch(0.03f, Rate), body(0.2f, Rate), click(0.0015f, Rate);
  float phase = 0.0f;
  const float tailStart = 0.35f * Rate;
  for (int64_t i = 0; i < length; ++i) {
    float hz = 47.0f + 150.0f * pitch.next();
    float v = sinCycles(phase) * body.next() + clickFilter.highPass(noise.bipolar()) * 0.3f * click.next();
    // The frequency changes on each sample, so phase is accumulated instead of computed from i. A
    // step is far below one cycle, so a single subtraction is enough to wrap it.
    phase += hz / Rate;
    if (phase >= 1.0f) phase -= 1.0f;
    // Velocity is applied after the saturator, so it changes loudness but not the amount of
    // distortion.
    v = softClip(1.8f * v) * note.velocity * 0.9f;
    // At 0.35 s the body is still at about 17% (e^-1.75). This linear fade over the last 0.07 s
    // brings it down to zero, where a plain cut would click.
    if (i > tailStart) v *= 1.0f - (float(i) - tailStart) / (float(length) - tailStart);
    out.add(start + i, v, v);
  }
}

void ClapDrum::render(const Note& note, StereoBuffer& out) const {
  const int64_t start = song::beatToSample(note.beat);
  const int64_t length = int64_t(0.35f * Rate);
  Random noise(seedOf(note));
  StateVariableFilter band, high;
  band.setCutoff(1250.0f, 1.1f, Rate);
  high.setCutoff(600.0f, 0.7f, Rate);
  // Three short bursts, then the fourth rings out as the tail.
  const int64_t burst = int64_t(0.0095f * Rate);
  Decay flutter(0.0035f, Rate), tail(0.11f, Rate);
  Pan pan(note);
  for (int64_t i = 0; i < length; ++i) {
    // Assigning a new Decay restarts the envelope at 1, which gives bursts at 0, 9.5 and 19 ms.
    // The tail is not stepped until the bursts are over, so it too begins at full level, at 28.5
    // ms.
    if (i < 3 * burst && i % burst == 0) flutter = Decay(0.0035f, Rate);
    float env = i < 3 * burst ? flutter.next() : tail.next();
    float v = high.highPass(band.bandPass(noise.bipolar())) * env * note.velocity * 1.6f;
    out.add(start + i, v * pan.l, v * pan.r);
  }
}

void SnareDrum::render(const Note& note, StereoBuffer& out) const {
  const int64_t start = song::beatToSample(note.beat);
  const int64_t length = int64_t(0.3f * Rate);
  Random noise(seedOf(note));
  StateVariableFilter high;
  high.setCutoff(1800.0f, 0.8f, Rate);
  Decay body(0.045f, Rate), rattle(0.09f, Rate);
  // Pitch is in semitones relative to 190 Hz: 0 leaves the tuning alone and 12 would give 380 Hz.
  const float hz = 190.0f * std::exp2(note.pitch / 12.0f);
  float phase = 0.0f;
  Pan pan(note);
  for (int64_t i = 0; i < length; ++i) {
    // The noise has twice the body's time constant, so it outlasts the tone.
    float v = sinCycles(phase) * body.next() * 0.6f + high.highPass(noise.bipolar()) * rattle.next() * 0.7f;
    phase += hz / Rate;
    if (phase >= 1.0f) phase -= 1.0f;
    v *= note.velocity;
    out.add(start + i, v * pan.l, v * pan.r);
  }
}

void HiHat::render(const Note& note, StereoBuffer& out) const {
  const int64_t start = song::beatToSample(note.beat);
  // Six time constants bring the level down to about 0.25% (e^-6) before the loop stops. A decay
  // of 0.022 gives about 0.14 s, and 0.13 about 0.79 s.
  const int64_t length = int64_t((decay * 6.0f + 0.005f) * Rate);
  Random noise(seedOf(note));
  // Inharmonic square partials give the metallic ring noise alone lacks.
  const float partials[6] = {2.0f * 205.3f, 2.0f * 304.4f, 2.0f * 369.6f, 2.0f * 522.7f, 2.0f * 540.0f, 2.0f * 800.0f};
  // Plain (aliasing) squares: under the high-pass their fold-back is just
  // more metal, and they cost a fraction of band-limited ones.
  float phases[6] = {0.0f, 0.3f, 0.6f, 0.1f, 0.8f, 0.45f}, steps[6];
  for (int k = 0; k < 6; ++k) steps[k] = partials[k] * std::exp2(note.pitch / 12.0f) / Rate;
  StateVariableFilter high, band;
  high.setCutoff(7500.0f, 0.7f, Rate);
  band.setCutoff(10500.0f, 0.9f, Rate);
  Decay env(decay, Rate);
  Pan pan(note);
  for (int64_t i = 0; i < length; ++i) {
    float metal = 0.0f;
    for (int k = 0; k < 6; ++k) {
      metal += phases[k] < 0.5f ? 1.0f : -1.0f;
      phases[k] += steps[k];
      if (phases[k] >= 1.0f) phases[k] -= 1.0f;
    }
    // The six squares add up to at most 6, so the metal stays within 0.48 before filtering, below
    // the noise's factor of 0.8.
    float v = high.highPass(metal * 0.08f + noise.bipolar() * 0.8f);
    // The band-pass is fed the high-passed signal, so it lifts the region around 10.5 kHz without
    // bringing the lows back.
    v = (v + band.bandPass(v) * 0.6f) * env.next() * note.velocity * 0.5f;
    out.add(start + i, v * pan.l, v * pan.r);
  }
}

void CrashCymbal::render(const Note& note, StereoBuffer& out) const {
  const int64_t start = song::beatToSample(note.beat);
  const int64_t length = int64_t(3.2f * Rate);
  // Each channel needs its own generator and filters; a shared noise stream would collapse the
  // wash towards the centre.
  Random noiseL(seedOf(note)), noiseR(seedOf(note) ^ 0x5bd1e995u);
  StateVariableFilter highL, highR, toneL, toneR;
  highL.setCutoff(4200.0f, 0.7f, Rate);
  highR.setCutoff(4400.0f, 0.7f, Rate);
  toneL.setCutoff(6800.0f, 0.6f, Rate);
  toneR.setCutoff(7100.0f, 0.6f, Rate);
  Decay wash(0.75f, Rate), splash(0.06f, Rate);
  for (int64_t i = 0; i < length; ++i) {
    // A 40-sample ramp from zero, since filtered noise could otherwise start with a jump.
    float attack = i < 40 ? float(i) / 40.0f : 1.0f;
    float e = (wash.next() * 0.7f + splash.next() * 0.6f) * attack * note.velocity * 0.45f;
    float l = highL.highPass(noiseL.bipolar());
    float r = highR.highPass(noiseR.bipolar());
    out.add(start + i, (l + toneL.bandPass(l)) * e, (r + toneR.bandPass(r)) * e);
  }
}

void TomDrum::render(const Note& note, StereoBuffer& out) const {
  const int64_t start = song::beatToSample(note.beat);
  const int64_t length = int64_t(0.5f * Rate);
  const float hz = noteToHz(note.pitch);
  Decay pitch(0.04f, Rate), body(0.16f, Rate);
  float phase = 0.0f;
  Pan pan(note);
  for (int64_t i = 0; i < length; ++i) {
    float v = sinCycles(phase) * body.next();
    // The sweep scales the note's own frequency, from 1.5 times down to 1, so toms of different
    // pitch bend by the same interval.
    phase += hz * (1.0f + 0.5f * pitch.next()) / Rate;
    if (phase >= 1.0f) phase -= 1.0f;
    v = softClip(1.5f * v) * note.velocity * 0.7f;
    out.add(start + i, v * pan.l, v * pan.r);
  }
}

void ImpactBoom::render(const Note& note, StereoBuffer& out) const {
  const int64_t start = song::beatToSample(note.beat);
  const int64_t length = int64_t(3.0f * Rate);
  Random noise(seedOf(note));
  StateVariableFilter low;
  low.setCutoff(350.0f, 0.7f, Rate);
  Decay pitch(0.18f, Rate), body(0.8f, Rate), thump(0.12f, Rate);
  float phase = 0.0f;
  for (int64_t i = 0; i < length; ++i) {
    // The sine starts at zero but the noise thump does not, so the first 120 samples are ramped
    // up.
    float attack = i < 120 ? float(i) / 120.0f : 1.0f;
    // Sweeps from 74 Hz towards 34 Hz, with a time constant six times the kick's.
    float hz = 34.0f + 40.0f * pitch.next();
    float v = sinCycles(phase) * body.next() + low.lowPass(noise.bipolar()) * thump.next() * 1.5f;
    phase += hz / Rate;
    if (phase >= 1.0f) phase -= 1.0f;
    v = softClip(1.3f * v) * attack * note.velocity * 0.8f;
    out.add(start + i, v, v);
  }
}
