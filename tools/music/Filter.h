// Filters of the synthesizer: a state-variable filter (low, band and high
// pass from one state, stable under fast cutoff sweeps) and a one-pole
// high-pass used as DC blocker. Cutoff changes are the caller's job.
#pragma once

class StateVariableFilter {
 public:
  // Cutoff is clamped below Nyquist; resonance is Q (0.5 = soft, 8 = sharp).
  void setCutoff(float hz, float q, float sampleRate);

  void process(float in, float& low, float& band, float& high) {
    float v3 = in - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = in - k * v1 - v2;
  }

  float lowPass(float in) {
    float l, b, h;
    process(in, l, b, h);
    return l;
  }
  float bandPass(float in) {
    float l, b, h;
    process(in, l, b, h);
    return b;
  }
  float highPass(float in) {
    float l, b, h;
    process(in, l, b, h);
    return h;
  }

 private:
  float ic1 = 0.0f, ic2 = 0.0f;
  float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f, k = 2.0f;
};

class DcBlocker {
 public:
  explicit DcBlocker(float cutoffHz, float sampleRate);
  float process(float in) {
    float out = in - x1 + r * y1;
    x1 = in;
    y1 = out;
    return out;
  }

 private:
  float r;
  float x1 = 0.0f, y1 = 0.0f;
};
