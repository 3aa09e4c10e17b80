#include "animation/CatmullRomSpline.h"

#ifdef DEMO_GL_CHECKS
#include <cstdio>
#include <cstdlib>
#endif

namespace {
Vector3 halfDifference(const Vector3& to, const Vector3& from) {
  return Vector3{(to.x - from.x) * 0.5f, (to.y - from.y) * 0.5f, (to.z - from.z) * 0.5f, 1.0f};
}
}  // namespace

CatmullRomSpline::CatmullRomSpline(Vector3* points, int count, bool closed)
    : points(points), count(count), closed(closed), tangents(count > 0 ? count : 0, Vector3{0, 0, 0, 1}) {
#ifdef DEMO_GL_CHECKS
  // Fewer points leave evaluate without a segment to read: an open curve
  // runs between its inner points, a closed one needs a loop.
  const int minimum = closed ? 3 : 4;
  if (count < minimum) {
    fprintf(stderr, "CatmullRomSpline: a%s curve needs at least %d points, got %d\n", closed ? " closed" : "n open",
            minimum, count);
    abort();
  }
#endif
  for (int i = 1; i <= count - 2; ++i) tangents[i] = halfDifference(points[i + 1], points[i - 1]);
  if (closed && count >= 2) {
    tangents[0] = halfDifference(points[1], points[count - 1]);
    tangents[count - 1] = halfDifference(points[0], points[count - 2]);
  }
  // Open: the end tangents stay zero. The last one is read at t = 1 with
  // weight 0, and 0 * garbage could be NaN, so it must be a real number.
}

Vector3* CatmullRomSpline::evaluate(Vector3* out, float t) {
  int i, j;
  float s;
  if (closed) {
    float b = t * static_cast<float>(count);
    int whole = static_cast<int>(b);
    s = b - static_cast<float>(whole);
    // A positive modulo: t = 1 lands on point 0 again, and a parameter
    // outside [0, 1] still picks a real segment instead of reading past the
    // array.
    i = whole % count;
    if (i < 0) i += count;
    j = (i + 1) % count;
  } else {
    float b = t * static_cast<float>(count - 3);
    i = static_cast<int>(b) + 1;
    // t in [0, 1] gives i in [1, count - 2] (t = 1 is i = count - 2 with
    // s = 0). Outside that range the end segments are extended instead of
    // indexing past the points.
    if (i < 1) i = 1;
    if (i > count - 2) i = count - 2;
    s = (b + 1.0f) - static_cast<float>(i);
    j = i + 1;
  }
  float u = 1.0f - s;
  float h00 = 3.0f * u * u - 2.0f * u * u * u;
  float h01 = 3.0f * s * s - 2.0f * s * s * s;
  float h10 = u * u - u * u * u;
  float h11 = s * s - s * s * s;
  const Vector3& p0 = points[i];
  const Vector3& p1 = points[j];
  const Vector3& t0 = tangents[i];
  const Vector3& t1 = tangents[j];
  out->x = h00 * p0.x + h01 * p1.x + h10 * t0.x - h11 * t1.x;
  out->y = h00 * p0.y + h01 * p1.y + h10 * t0.y - h11 * t1.y;
  out->z = h00 * p0.z + h01 * p1.z + h10 * t0.z - h11 * t1.z;
  out->w = 1.0f;
  return out;
}
