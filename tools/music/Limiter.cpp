// The limiter's guarantee: the gain at a peak is the mean of look-ahead
// window minima that all contain that peak, so it is never above the gain
// that peak needs. Release smoothing only lowers gains further, which keeps
// the guarantee.
#include "tools/music/Limiter.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "tools/music/SongTiming.h"

namespace {

constexpr int Taps = 16;  // interpolation taps around each fractional point

// Hann-windowed sinc kernels for the points a quarter, half and three
// quarters of the way to the next sample.
struct Interpolator {
  Interpolator() {
    for (int phase = 0; phase < 3; ++phase) {
      double f = 0.25 * (phase + 1);
      for (int k = 0; k < Taps; ++k) {
        double x = double(k - Taps / 2 + 1) - f;
        double sinc = std::sin(M_PI * x) / (M_PI * x);
        double window = 0.5 + 0.5 * std::cos(M_PI * x / (Taps / 2));
        kernel[phase][k] = float(sinc * window);
      }
    }
  }
  float kernel[3][Taps];
};

float channelPeak(const std::vector<float>& s, int64_t n, const Interpolator& ip) {
  float peak = std::fabs(s[size_t(n)]);
  const int64_t first = n - Taps / 2 + 1;
  if (first < 0 || first + Taps > int64_t(s.size())) return peak;
  for (const auto& kernel : ip.kernel) {
    float v = 0.0f;
    for (int k = 0; k < Taps; ++k) v += kernel[k] * s[size_t(first + k)];
    peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

}  // namespace

Limiter::Limiter(float ceilingDb, float lookaheadSeconds, float releaseSeconds)
    : ceiling(std::pow(10.0f, ceilingDb / 20.0f)),
      lookahead(std::max(1, int(lookaheadSeconds * song::SampleRate))),
      releaseCoef(1.0f - std::exp(-1.0f / (releaseSeconds * song::SampleRate))) {}

std::vector<float> Limiter::detectPeaks(const StereoBuffer& in) {
  static const Interpolator ip;
  std::vector<float> peaks(static_cast<size_t>(in.frames()));
  // Disjoint ranges per thread: each value depends only on the input, so the
  // split cannot change the result.
  const int threads = 4;
  const int64_t span = (in.frames() + threads - 1) / threads;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      int64_t end = std::min(in.frames(), (t + 1) * span);
      for (int64_t n = t * span; n < end; ++n)
        peaks[size_t(n)] = std::max(channelPeak(in.left, n, ip), channelPeak(in.right, n, ip));
    });
  }
  for (auto& w : workers) w.join();
  return peaks;
}

std::vector<float> Limiter::gains(const std::vector<float>& peaks, float inputGain) const {
  const size_t frames = peaks.size();
  const size_t window = size_t(lookahead);
  // Minimum of the needed gain over [n, n + window), van Herk / Gil-Werman:
  // prefix minima within each block of the window length and suffix minima,
  // combined, cost three passes whatever the window.
  std::vector<float> need(frames), prefix(frames), suffix(frames);
  for (size_t n = 0; n < frames; ++n) {
    float p = peaks[n] * inputGain;
    need[n] = p > ceiling ? ceiling / p : 1.0f;
  }
  for (size_t n = 0; n < frames; ++n) prefix[n] = n % window == 0 ? need[n] : std::min(prefix[n - 1], need[n]);
  for (size_t n = frames; n-- > 0;)
    suffix[n] = (n % window == window - 1 || n == frames - 1) ? need[n] : std::min(suffix[n + 1], need[n]);
  // Instant attack, exponential release, then a box average as long as the
  // look-ahead so the gain ramps down over it instead of stepping.
  std::vector<float> out(frames);
  std::vector<float> history(window, 1.0f);
  double boxSum = double(window);
  float released = 1.0f;
  for (size_t n = 0; n < frames; ++n) {
    size_t last = std::min(frames - 1, n + window - 1);
    float target = std::min(suffix[n], prefix[last]);
    released = target < released ? target : released + (target - released) * releaseCoef;
    size_t slot = n % window;
    boxSum += double(released) - double(history[slot]);
    history[slot] = released;
    out[n] = float(boxSum / double(window)) * inputGain;
  }
  return out;
}

StereoBuffer Limiter::apply(const StereoBuffer& in, const std::vector<float>& gains) {
  StereoBuffer out(in.frames());
  for (size_t n = 0; n < gains.size(); ++n) {
    out.left[n] = in.left[n] * gains[n];
    out.right[n] = in.right[n] * gains[n];
  }
  return out;
}

namespace {

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0.0, z2 = 0.0;
  double process(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages (head shelf, then the RLB high-pass), derived
// for the actual sample rate rather than the 48 kHz table.
void Weighting(double rate, Biquad& shelf, Biquad& highPass) {
  {
    double g = 3.999843853973347, q = 0.7071752369554196, fc = 1681.974450955533;
    double a = std::pow(10.0, g / 40.0), w = 2.0 * M_PI * fc / rate, alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w), sa = 2.0 * std::sqrt(a) * alpha;
    double a0 = (a + 1) - (a - 1) * c + sa;
    shelf = {a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
             a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0, ((a + 1) - (a - 1) * c - sa) / a0};
  }
  {
    double q = 0.5003270373238773, fc = 38.13547087602444;
    double w = 2.0 * M_PI * fc / rate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    highPass = {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
  }
}

}  // namespace

double LoudnessMeter::integrated(const StereoBuffer& in, const std::vector<float>& gains) {
  const double rate = song::SampleRate;
  Biquad shelfL, highL, shelfR, highR;
  Weighting(rate, shelfL, highL);
  Weighting(rate, shelfR, highR);
  // Energy per 100 ms hop; a 400 ms block is four consecutive hops.
  const int64_t hop = int64_t(0.1 * rate);
  std::vector<double> hops;
  double sum = 0.0;
  for (int64_t n = 0; n < in.frames(); ++n) {
    double g = gains[size_t(n)];
    double l = highL.process(shelfL.process(in.left[size_t(n)] * g));
    double r = highR.process(shelfR.process(in.right[size_t(n)] * g));
    sum += l * l + r * r;
    if ((n + 1) % hop == 0) {
      hops.push_back(sum);
      sum = 0.0;
    }
  }
  std::vector<double> blocks;
  for (size_t i = 3; i < hops.size(); ++i) blocks.push_back((hops[i - 3] + hops[i - 2] + hops[i - 1] + hops[i]) / double(4 * hop));
  // Absolute gate at -70 LUFS, then relative gate 10 LU below the mean of
  // the blocks that passed it.
  auto lufs = [](double e) { return -0.691 + 10.0 * std::log10(std::max(e, 1e-20)); };
  auto gatedMean = [&](double threshold) {
    double total = 0.0;
    int count = 0;
    for (double e : blocks)
      if (lufs(e) > threshold) total += e, ++count;
    return count ? total / count : 0.0;
  };
  double absolute = gatedMean(-70.0);
  if (absolute <= 0.0) return -70.0;
  return lufs(gatedMean(lufs(absolute) - 10.0));
}
