// The pitched instruments: pads, plucked arpeggio, bass, lead, FM bells and
// the noise riser. Each turns one note into samples with its own oscillators,
// filter and envelopes; cutoff automation comes in as a Curve over beats.
// They do not mix, pan across parts or apply effects: the Mixer does.
#pragma once

#include "tools/music/Curve.h"
#include "tools/music/Instrument.h"

// Detuned saw pairs per chord tone, spread wide, through a slow low-pass.
class PadSynth : public Instrument {
 public:
  explicit PadSynth(Curve cutoff) : cutoff(std::move(cutoff)) {}
  void render(const Note& note, StereoBuffer& out) const override;

 private:
  Curve cutoff;
};

// Saws with a fast filter snap: the arpeggio, and the chord stabs.
class PluckSynth : public Instrument {
 public:
  PluckSynth(Curve cutoff, float decay) : cutoff(std::move(cutoff)), decay(decay) {}
  void render(const Note& note, StereoBuffer& out) const override;

 private:
  Curve cutoff;
  float decay;
};

// Sine sub under a filtered saw, softly saturated; mono in the centre.
class BassSynth : public Instrument {
 public:
  explicit BassSynth(Curve cutoff) : cutoff(std::move(cutoff)) {}
  void render(const Note& note, StereoBuffer& out) const override;

 private:
  Curve cutoff;
};

// Two detuned saws and a square an octave down, with delayed vibrato.
class LeadSynth : public Instrument {
 public:
  explicit LeadSynth(Curve cutoff) : cutoff(std::move(cutoff)) {}
  void render(const Note& note, StereoBuffer& out) const override;

 private:
  Curve cutoff;
};

// Two-operator FM with an inharmonic ratio: glassy bells for the snow.
class BellSynth : public Instrument {
 public:
  void render(const Note& note, StereoBuffer& out) const override;
};

// Stereo noise through a band-pass sweeping up, plus a rising saw; it grows
// over the whole gate and stops dead at its end, where the impact lands.
class RiserSynth : public Instrument {
 public:
  void render(const Note& note, StereoBuffer& out) const override;
};
