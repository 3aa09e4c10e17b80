// The track as a score: every part (instrument, notes, mix settings) laid
// out along the demo's cue sheet, in beats. Section changes sit on the beats
// where the pictures change: intro to 44, riser and impact at 48, groove to
// 106, break and new section at 111 with an accent on every flash (111 + 4k
// up to 147), terrain at 176 with a fill into the camera switch at 195,
// breakdown at 219, riser into the drop at 240, breakdown at 303 with fills
// into 312, 320 and 329, last section at 336, wind-down from 368, outro and
// silence by beat 390 (180 s). It makes no sound itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/music/Instrument.h"

struct Part {
  std::string name;
  std::unique_ptr<Instrument> instrument;
  std::vector<Note> notes;
  float gain = 1.0f;        // fader, linear
  float reverbSend = 0.0f;  // linear send levels
  float delaySend = 0.0f;
  float duck = 0.0f;        // sidechain depth from the kick, 0..1
};

class Arrangement {
 public:
  Arrangement();

  std::vector<Part> parts;
  // Beats on which the kick plays: the sidechain follows them.
  std::vector<double> kickBeats;

 private:
  Part& add(std::string name, std::unique_ptr<Instrument> instrument, float gain, float reverb, float delay,
            float duck);
  void writeDrums();
  void writeBass();
  void writeChords();
  void writeMelodies();
  void writeEffects();
};
