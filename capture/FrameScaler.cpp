#include "capture/FrameScaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

const int WeightBits = 14;
// Fraction bits kept between the two passes: rounding to whole levels after
// the first pass would band smooth gradients.
const int CarryBits = 7;
const int Lobes = 3;

double lanczos(double x) {
  if (x == 0.0) return 1.0;
  if (x <= -Lobes || x >= Lobes) return 0.0;
  const double pix = M_PI * x;
  return Lobes * std::sin(pix) * std::sin(pix / Lobes) / (pix * pix);
}

}  // namespace

PictureBox fitPicture(int width, int height) {
  PictureBox box;
  // Compared in integers: 1920x1065 must come out as a fit, not as a
  // rounding either way.
  if (static_cast<long>(width) * PictureHeight <= static_cast<long>(height) * PictureWidth) {
    box.width = width;
    box.height = static_cast<int>((static_cast<long>(width) * PictureHeight * 2 + PictureWidth) / (2 * PictureWidth));
  } else {
    box.height = height;
    box.width = static_cast<int>((static_cast<long>(height) * PictureWidth * 2 + PictureHeight) / (2 * PictureHeight));
  }
  box.width = std::max(box.width, 1);
  box.height = std::max(box.height, 1);
  box.x = (width - box.width) / 2;
  box.y = (height - box.height) / 2;
  return box;
}

void FrameScaler::build(int source, int target, std::vector<Taps>& taps, std::vector<int32_t>& weights) {
  const double ratio = static_cast<double>(target) / source;
  // Shrinking widens the filter, so every source sample still counts.
  const double stretch = std::min(1.0, ratio);
  const double reach = Lobes / stretch;
  taps.resize(static_cast<size_t>(target));
  for (int i = 0; i < target; ++i) {
    const double centre = (i + 0.5) / ratio - 0.5;
    const int lo = static_cast<int>(std::floor(centre - reach)) + 1;
    const int hi = static_cast<int>(std::floor(centre + reach));
    // Samples past the picture's edge repeat the edge, so the letterbox's
    // black never bleeds into the picture's first and last rows.
    const int first = std::clamp(lo, 0, source - 1);
    const int last = std::clamp(hi, 0, source - 1);
    std::vector<double> w(static_cast<size_t>(last - first + 1), 0.0);
    double sum = 0.0;
    for (int j = lo; j <= hi; ++j) {
      const double v = lanczos((j - centre) * stretch);
      w[static_cast<size_t>(std::clamp(j, 0, source - 1) - first)] += v;
      sum += v;
    }
    Taps& t = taps[static_cast<size_t>(i)];
    t.first = first;
    t.count = last - first + 1;
    t.weights = weights.size();
    int32_t total = 0;
    size_t biggest = 0;
    for (size_t k = 0; k < w.size(); ++k) {
      const int32_t q = static_cast<int32_t>(std::lround(w[k] / sum * (1 << WeightBits)));
      weights.push_back(q);
      total += q;
      if (w[k] > w[biggest]) biggest = k;
    }
    // Rounding left over goes to the largest tap: flat areas stay exactly flat.
    weights[t.weights + biggest] += (1 << WeightBits) - total;
  }
}

FrameScaler::FrameScaler(int width, int height) : outWidth(width), outHeight(height), place(fitPicture(width, height)) {
  build(PictureWidth, place.width, columns, columnWeights);
  build(PictureHeight, place.height, rows, rowWeights);
  across.resize(static_cast<size_t>(PictureHeight) * place.width * 3);
  out.assign(static_cast<size_t>(width) * height * 3, 0);
}

const std::vector<uint8_t>& FrameScaler::scale(const std::vector<uint8_t>& frame) {
  if (outWidth == WindowWidth && outHeight == WindowHeight) return frame;
  const size_t boxRow = static_cast<size_t>(place.width) * 3;
  for (int y = 0; y < PictureHeight; ++y) {
    const uint8_t* src = &frame[static_cast<size_t>(y + LetterboxRows) * WindowWidth * 3];
    int32_t* dst = &across[static_cast<size_t>(y) * boxRow];
    for (int x = 0; x < place.width; ++x) {
      const Taps& t = columns[static_cast<size_t>(x)];
      const int32_t* w = &columnWeights[t.weights];
      const uint8_t* s = src + static_cast<size_t>(t.first) * 3;
      int32_t r = 0, g = 0, b = 0;
      for (int k = 0; k < t.count; ++k) {
        r += s[k * 3] * w[k];
        g += s[k * 3 + 1] * w[k];
        b += s[k * 3 + 2] * w[k];
      }
      const int32_t half = 1 << (WeightBits - CarryBits - 1);
      dst[x * 3] = (r + half) >> (WeightBits - CarryBits);
      dst[x * 3 + 1] = (g + half) >> (WeightBits - CarryBits);
      dst[x * 3 + 2] = (b + half) >> (WeightBits - CarryBits);
    }
  }
  std::vector<int32_t> sum(boxRow);
  const int shift = WeightBits + CarryBits;
  const int32_t half = 1 << (shift - 1);
  for (int y = 0; y < place.height; ++y) {
    const Taps& t = rows[static_cast<size_t>(y)];
    const int32_t* w = &rowWeights[t.weights];
    std::fill(sum.begin(), sum.end(), half);
    for (int k = 0; k < t.count; ++k) {
      const int32_t* s = &across[static_cast<size_t>(t.first + k) * boxRow];
      const int32_t wk = w[k];
      for (size_t i = 0; i < boxRow; ++i) sum[i] += s[i] * wk;
    }
    uint8_t* dst = &out[(static_cast<size_t>(place.y + y) * outWidth + place.x) * 3];
    // Arithmetic shift of a negative sum rounds down, then the clamp to 0.
    for (size_t i = 0; i < boxRow; ++i) dst[i] = static_cast<uint8_t>(std::clamp(sum[i] >> shift, 0, 255));
  }
  return out;
}
