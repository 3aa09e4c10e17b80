// Mastering tools: a look-ahead brick-wall limiter driven by an inter-sample
// (4x oversampled) peak estimate, and an integrated loudness meter (ITU-R
// BS.1770 K-weighting with the EBU R128 gates). The limiter works on the
// whole track at once; it is not a streaming effect.
#pragma once

#include <vector>

#include "tools/music/StereoBuffer.h"

class Limiter {
 public:
  Limiter(float ceilingDb, float lookaheadSeconds, float releaseSeconds);

  // Per-frame peak of both channels including the peaks between samples,
  // which a D/A converter (or a decoder) reconstructs above the samples.
  static std::vector<float> detectPeaks(const StereoBuffer& in);

  // Per-frame gain (inputGain included) that keeps inputGain * peaks at or
  // below the ceiling. peaks comes from detectPeaks.
  std::vector<float> gains(const std::vector<float>& peaks, float inputGain) const;

  static StereoBuffer apply(const StereoBuffer& in, const std::vector<float>& gains);

 private:
  float ceiling;
  int lookahead;
  float releaseCoef;
};

class LoudnessMeter {
 public:
  // Integrated loudness in LUFS of in * gains (per frame); -70 for silence.
  static double integrated(const StereoBuffer& in, const std::vector<float>& gains);
};
