// Progressions: the main theme i-VI-III-VII (Am9 Fmaj9 Cadd9 G6), a brighter
// VI-VII-v-i for the space section, ii-V-I-vi for the terrain, a falling
// Fmaj7-Em7-Dm7-Cmaj7 for the breakdowns, and an E major bar as the
// dominant under the riser into the drop.
#include "Harmony.h"

namespace {

const Chord kAm9 = {33, {57, 60, 64, 67, 71}};
const Chord kFmaj9 = {41, {53, 57, 60, 64, 67}};
const Chord kCadd9 = {36, {55, 60, 62, 64, 67}};
const Chord kG6 = {31, {55, 59, 62, 64, 67}};

const Chord kF = {41, {53, 57, 60, 65, 69}};
const Chord kG = {31, {55, 59, 62, 67, 71}};
const Chord kEm7 = {40, {55, 59, 62, 64, 67}};
const Chord kAm = {33, {57, 60, 64, 69, 72}};

const Chord kDm7 = {38, {57, 60, 62, 65, 69}};
const Chord kG7 = {31, {55, 59, 62, 65, 67}};
const Chord kCmaj7 = {36, {55, 59, 60, 64, 67}};
const Chord kAm7 = {33, {55, 60, 64, 67, 69}};

const Chord kFmaj7Low = {41, {53, 57, 60, 64, 69}};
const Chord kEm7Low = {40, {52, 55, 59, 62, 67}};
const Chord kDm7Low = {38, {50, 57, 60, 62, 65}};
const Chord kCmaj7Low = {36, {52, 55, 59, 60, 64}};
const Chord kE = {40, {52, 56, 59, 64, 68}};

const Chord* const kMain[4] = {&kAm9, &kFmaj9, &kCadd9, &kG6};
const Chord* const kSpace[4] = {&kF, &kG, &kEm7, &kAm};
const Chord* const kTerrain[4] = {&kDm7, &kG7, &kCmaj7, &kAm7};
const Chord* const kFalling[4] = {&kFmaj7Low, &kEm7Low, &kDm7Low, &kCmaj7Low};

}  // namespace

const Chord& Harmony::chordAt(int bar) {
  if (bar < 28) return *kMain[bar % 4];          // intro and grooves, to beat 112
  if (bar < 44) return *kSpace[(bar - 28) % 4];  // space section, beats 112-176
  if (bar < 55) return *kTerrain[(bar - 44) % 4];
  if (bar < 59) return *kFalling[(bar - 55) % 4];
  if (bar < 60) return kE;                       // riser into the drop
  if (bar < 76) return *kMain[bar % 4];          // the drop
  if (bar < 84) return *kFalling[(bar - 76) % 4];
  if (bar < 92) return *kMain[bar % 4];          // last section
  return bar < 94 ? kFmaj9 : kAm9;               // wind-down and outro
}
