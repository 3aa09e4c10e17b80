// The instrument interface: a note (when, how long, which pitch, how loud,
// where in the stereo field) is rendered, tail included, into a buffer.
// Instruments are stateless between notes, so the notes of one part can be
// rendered in any order and every part on its own thread.
#pragma once

#include "tools/music/StereoBuffer.h"

struct Note {
  double beat;         // start, in beats from sample 0
  double lengthBeats;  // gate length; the release tail follows it
  float pitch;         // MIDI note number (drums: tuning offset in semitones)
  float velocity;      // linear amplitude, about 0..1
  float pan;           // -1 left .. 1 right
  // Chord tones sounded together through one filter and one envelope (pads,
  // stabs), which costs a fifth of five separate notes. When chordSize is 0
  // the note sounds its pitch alone.
  float chord[5] = {};
  int chordSize = 0;
};

// The pitches a note sounds: its chord tones, or its one pitch.
inline int tonesOf(const Note& note, float* out) {
  if (note.chordSize == 0) {
    out[0] = note.pitch;
    return 1;
  }
  for (int i = 0; i < note.chordSize; ++i) out[i] = note.chord[i];
  return note.chordSize;
}

class Instrument {
 public:
  virtual ~Instrument() = default;
  virtual void render(const Note& note, StereoBuffer& out) const = 0;
};
