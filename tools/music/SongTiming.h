// The music's time grid: sample rate, tempo and length, shared by the
// generator and the tests that check the rendered file against the grid.
// Beat k lies at k * 60/130 s from sample 0, the same grid the demo clock
// counts, so the pictures' bar accents land on the music's bars.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/ShowTiming.h"

namespace song {

constexpr int SampleRate = 44100;
constexpr int Channels = 2;
constexpr double Bpm = ShowTempo;
constexpr double BeatSeconds = ::BeatSeconds;
constexpr int BeatsPerBar = 4;

// The track is silent from EndBeat on (180 s); the file runs one second
// longer so a decoder never cuts into the fade.
constexpr double EndBeat = 390.0;
constexpr int64_t TotalSamples = 181 * int64_t(SampleRate);

inline double beatToSeconds(double beat) { return beat * BeatSeconds; }

// Rounded, not truncated: an event on beat k starts on the sample nearest to
// its exact time, so no beat drifts by more than half a sample.
inline int64_t beatToSample(double beat) {
  return int64_t(std::llround(beat * BeatSeconds * SampleRate));
}

}  // namespace song
