// SplineTracker: the camera placement of the show. The eye runs along one
// curve while looking at a point running along a second; the matrix maps eye
// space to world space (a Camera inverts it). It also writes the eye-target
// distance into gShaders.focus, so depth of field follows whichever tracker
// updated last.
// TRAP: the side axis is up x forward, so the matrix has determinant -1 and
// the picture is mirrored left to right against a conventional look-at.
// Eye and target coinciding, or a vertical view, give a singular matrix;
// the GL-checks build aborts naming the eye and target, the release build
// does not look.
#pragma once

#include "animation/Interpolant.h"
#include "animation/Transformation.h"

class SplineTracker : public Transformation {
 public:
  // Both curves are not owned and may be shared with other trackers.
  SplineTracker(Interpolant* positionSpline, Interpolant* targetSpline, float positionSpeed, float targetSpeed);
  void update() override;

  float positionSpeed;
  float positionParam = 0.0f;
  Interpolant* positionSpline;
  Interpolant* targetSpline;
  float targetSpeed;
  float targetParam = 0.0f;
};
