// A piecewise-linear automation curve over beats (filter cutoffs, levels,
// fades). Before the first point and after the last the end values hold.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

class Curve {
 public:
  Curve(std::initializer_list<std::pair<double, float>> points) : points(points) {}

  float at(double beat) const {
    if (points.empty()) return 0.0f;
    if (beat <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
      if (beat < points[i].first) {
        const auto& a = points[i - 1];
        const auto& b = points[i];
        double f = (beat - a.first) / (b.first - a.first);
        return float(a.second + (b.second - a.second) * f);
      }
    }
    return points.back().second;
  }

 private:
  std::vector<std::pair<double, float>> points;
};
