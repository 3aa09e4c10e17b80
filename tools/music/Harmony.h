// The chord of every bar of the track, in A minor: a bass root and a
// five-note pad voicing, voice-led so neighbouring chords share tones.
// Chords change on the bar lines of the beat grid (every 4 beats from 0),
// whatever the section boundaries do in between.
#pragma once

struct Chord {
  float root;      // MIDI note of the bass, in the G1..F2 octave
  float notes[5];  // pad voicing, ascending
};

class Harmony {
 public:
  static const Chord& chordAt(int bar);
};
