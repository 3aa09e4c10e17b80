// Progressions: the main theme i-VI-III-VII (Am9 Fmaj9 Cadd9 G6), a brighter
// VI-VII-v-i for the space section, ii-V-I-vi for the terrain, a falling
// Fmaj7-Em7-Dm7-Cmaj7 for the breakdowns, and an E major bar as the
// dominant under the riser into the drop.
#include "tools/music/Harmony.h"

namespace {

const Chord Am9 = {33, {57, 60, 64, 67, 71}};
const Chord Fmaj9 = {41, {53, 57, 60, 64, 67}};
const Chord Cadd9 = {36, {55, 60, 62, 64, 67}};
const Chord G6 = {31, {55, 59, 62, 64, 67}};

const Chord F = {41, {53, 57, 60, 65, 69}};
const Chord G = {31, {55, 59, 62, 67, 71}};
const Chord Em7 = {40, {55, 59, 62, 64, 67}};
const Chord Am = {33, {57, 60, 64, 69, 72}};

const Chord Dm7 = {38, {57, 60, 62, 65, 69}};
const Chord G7 = {31, {55, 59, 62, 65, 67}};
const Chord Cmaj7 = {36, {55, 59, 60, 64, 67}};
const Chord Am7 = {33, {55, 60, 64, 67, 69}};

const Chord Fmaj7Low = {41, {53, 57, 60, 64, 69}};
const Chord Em7Low = {40, {52, 55, 59, 62, 67}};
const Chord Dm7Low = {38, {50, 57, 60, 62, 65}};
const Chord Cmaj7Low = {36, {52, 55, 59, 60, 64}};
const Chord E = {40, {52, 56, 59, 64, 68}};

const Chord* const Main[4] = {&Am9, &Fmaj9, &Cadd9, &G6};
const Chord* const Space[4] = {&F, &G, &Em7, &Am};
const Chord* const Terrain[4] = {&Dm7, &G7, &Cmaj7, &Am7};
const Chord* const Falling[4] = {&Fmaj7Low, &Em7Low, &Dm7Low, &Cmaj7Low};

}  // namespace

const Chord& Harmony::chordAt(int bar) {
  if (bar < 28) return *Main[bar % 4];          // intro and grooves, to beat 112
  if (bar < 44) return *Space[(bar - 28) % 4];  // space section, beats 112-176
  if (bar < 55) return *Terrain[(bar - 44) % 4];
  if (bar < 59) return *Falling[(bar - 55) % 4];
  if (bar < 60) return E;                       // riser into the drop
  if (bar < 76) return *Main[bar % 4];          // the drop
  if (bar < 84) return *Falling[(bar - 76) % 4];
  if (bar < 92) return *Main[bar % 4];          // last section
  return bar < 94 ? Fmaj9 : Am9;                // wind-down and outro
}
