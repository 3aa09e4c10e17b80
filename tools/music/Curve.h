// A piecewise-linear automation curve over beats (filter cutoffs, levels,
// fades). Before the first point and after the last the end values hold.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

class Curve {
 public:
  Curve(std::initializer_list<std::pair<double, float>> points) : points_(points) {}

  float at(double beat) const {
    if (points_.empty()) return 0.0f;
    if (beat <= points_.front().first) return points_.front().second;
    for (size_t i = 1; i < points_.size(); ++i) {
      if (beat < points_[i].first) {
        const auto& a = points_[i - 1];
        const auto& b = points_[i];
        double f = (beat - a.first) / (b.first - a.first);
        return float(a.second + (b.second - a.second) * f);
      }
    }
    return points_.back().second;
  }

 private:
  std::vector<std::pair<double, float>> points_;
};
