// Filters of the synthesizer: a state-variable filter (low, band and high
// pass from one state, stable under fast cutoff sweeps) and a one-pole
// high-pass used as DC blocker. Cutoff changes are the caller's job.
#pragma once

class StateVariableFilter {
 public:
  // Cutoff is clamped below Nyquist; resonance is Q (0.5 = soft, 8 = sharp).
  void setCutoff(float hz, float q, float sampleRate);

  void process(float in, float& low, float& band, float& high) {
    float v3 = in - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low = v2;
    band = v1;
    high = in - k_ * v1 - v2;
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
  float ic1_ = 0.0f, ic2_ = 0.0f;
  float a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 2.0f;
};

class DcBlocker {
 public:
  explicit DcBlocker(float cutoffHz, float sampleRate);
  float process(float in) {
    float out = in - x1_ + r_ * y1_;
    x1_ = in;
    y1_ = out;
    return out;
  }

 private:
  float r_;
  float x1_ = 0.0f, y1_ = 0.0f;
};
