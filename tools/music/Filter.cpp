// Topology-preserving (trapezoidal) state-variable filter: unlike the
// Chamberlin form it stays stable up to Nyquist and does not blow up when a
// note sweeps its cutoff sample by sample.
#include "tools/music/Filter.h"

#include <algorithm>
#include <cmath>

void StateVariableFilter::setCutoff(float hz, float q, float sampleRate) {
  hz = std::clamp(hz, 10.0f, 0.45f * sampleRate);
  float g = std::tan(3.14159265f * hz / sampleRate);
  k = 1.0f / std::max(q, 0.1f);
  a1 = 1.0f / (1.0f + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

DcBlocker::DcBlocker(float cutoffHz, float sampleRate)
    : r(1.0f - 6.28318530718f * cutoffHz / sampleRate) {}
