// CatmullRomSpline: a uniform Catmull-Rom curve through control points,
// closed (a loop through all of them) or open (from points[1] to
// points[count-2]; the outer two only shape the tangents). Uniform means each
// segment gets the same share of t, so motion is faster on long segments.
// The points are not copied: the caller's array must outlive the curve.
#pragma once

#include <vector>

#include "animation/Interpolant.h"

class CatmullRomSpline : public Interpolant {
 public:
  // Needs count >= 3 closed, >= 4 open; the GL-checks build aborts with a
  // message otherwise, the release build does not look.
  CatmullRomSpline(Vector3* points, int count, bool closed);
  Vector3* evaluate(Vector3* out, float t) override;

  Vector3* points;
  int count;
  bool closed;
  std::vector<Vector3> tangents;  // one per point, computed once
};
