/*
 * Turns frame time into a curve parameter and writes the point there as a translation.
 */
#include "animation/FollowSpline.h"

#include "runtime/DemoClock.h"

FollowSpline::FollowSpline(Interpolant* spline, float speed) : speed(speed), spline(spline) {}

void FollowSpline::update() {
  param = gClock->frameDelta * speed + param;
  // Keeps the overshoot: 1.25 becomes 0.25.
  if (param > 1.0f) param = param - 1.0f;
  Vector3 p;
  spline->evaluate(&p, param);
  workMatrix.m[12] = p.x;
  workMatrix.m[13] = p.y;
  workMatrix.m[14] = p.z;
  publish();
}
