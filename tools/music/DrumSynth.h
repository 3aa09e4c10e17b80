// Drum synthesis: kick, clap, snare, hats, crash, toms and the low impact
// boom, each a one-shot rendered from oscillators and noise. A drum ignores
// the note length except where it says so; pitch shifts its tuning.
#pragma once

#include "tools/music/Instrument.h"

// Sine with a fast downward pitch sweep and a click. It starts at phase 0 on
// the note's exact sample, so the onset sits on the beat grid.
class KickDrum : public Instrument {
 public:
  void render(const Note& note, StereoBuffer& out) const override;
};

// Four quick band-passed noise bursts and a short tail.
class ClapDrum : public Instrument {
 public:
  void render(const Note& note, StereoBuffer& out) const override;
};

// Tuned body plus bright noise; used for rolls and fills.
class SnareDrum : public Instrument {
 public:
  void render(const Note& note, StereoBuffer& out) const override;
};

// Metallic partials plus high-passed noise; decay sets closed or open.
class HiHat : public Instrument {
 public:
  explicit HiHat(float decay) : decay(decay) {}
  void render(const Note& note, StereoBuffer& out) const override;

 private:
  float decay;
};

// Wide decorrelated noise wash with a long decay.
class CrashCymbal : public Instrument {
 public:
  void render(const Note& note, StereoBuffer& out) const override;
};

// Pitched sine tom; the note's pitch is its MIDI note.
class TomDrum : public Instrument {
 public:
  void render(const Note& note, StereoBuffer& out) const override;
};

// Deep sweeping sub boom with a noise thump, for section impacts.
class ImpactBoom : public Instrument {
 public:
  void render(const Note& note, StereoBuffer& out) const override;
};
