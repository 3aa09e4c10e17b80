// The comb lengths are mutually prime-ish sample counts so their echoes do not
// line up into a flutter; the right channel's lines are a little longer,
// which decorrelates the sides into width without a second algorithm.
#include "tools/music/Reverb.h"

#include <thread>
#include <vector>

namespace {

class Comb {
 public:
  explicit Comb(int length) : line(size_t(length), 0.0f) {}
  float process(float in, float feedback, float damp) {
    float out = line[pos];
    store = out * (1.0f - damp) + store * damp;
    line[pos] = in + store * feedback;
    if (++pos == line.size()) pos = 0;
    return out;
  }

 private:
  std::vector<float> line;
  size_t pos = 0;
  float store = 0.0f;
};

class AllPass {
 public:
  explicit AllPass(int length) : line(size_t(length), 0.0f) {}
  float process(float in) {
    float buffered = line[pos];
    line[pos] = in + buffered * 0.5f;
    if (++pos == line.size()) pos = 0;
    return buffered - in;
  }

 private:
  std::vector<float> line;
  size_t pos = 0;
};

void reverbChannel(std::vector<float>& samples, int spread, float feedback, float damp) {
  const int combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int allPassLengths[4] = {556, 441, 341, 225};
  std::vector<Comb> combs;
  std::vector<AllPass> allPasses;
  for (int n : combLengths) combs.emplace_back(n + spread);
  for (int n : allPassLengths) allPasses.emplace_back(n + spread);
  for (float& s : samples) {
    float in = s * 0.015f;
    float out = 0.0f;
    for (auto& c : combs) out += c.process(in, feedback, damp);
    for (auto& a : allPasses) out = a.process(out);
    s = out;
  }
}

}  // namespace

void Reverb::process(StereoBuffer& buffer) const {
  float feedback = 0.7f + 0.28f * roomSize;
  std::thread right([&] { reverbChannel(buffer.right, 23, feedback, damping); });
  reverbChannel(buffer.left, 0, feedback, damping);
  right.join();
}

void EchoDelay::process(StereoBuffer& buffer) const {
  std::vector<float> lineL(size_t(delay), 0.0f), lineR(size_t(delay), 0.0f);
  float toneL = 0.0f, toneR = 0.0f;
  size_t pos = 0;
  for (int64_t i = 0; i < buffer.frames(); ++i) {
    float inL = buffer.left[size_t(i)], inR = buffer.right[size_t(i)];
    float outL = lineL[pos], outR = lineR[pos];
    // Ping-pong: each side feeds the other, so repeats bounce across.
    toneL += 0.45f * (outR - toneL);
    toneR += 0.45f * (outL - toneR);
    lineL[pos] = (inL + inR) * 0.5f + toneL * feedback;
    lineR[pos] = toneR * feedback;
    if (++pos == size_t(delay)) pos = 0;
    buffer.left[size_t(i)] = outL;
    buffer.right[size_t(i)] = outR;
  }
}
