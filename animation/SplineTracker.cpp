#include "animation/SplineTracker.h"

#include "gpu/ShaderLibrary.h"
#include "runtime/DemoClock.h"

#ifdef DEMO_GL_CHECKS
#include <cmath>
#include <cstdio>
#include <cstdlib>
#endif

SplineTracker::SplineTracker(Interpolant* positionSpline, Interpolant* targetSpline, float positionSpeed,
                             float targetSpeed)
    : positionSpeed(positionSpeed),
      positionSpline(positionSpline),
      targetSpline(targetSpline),
      targetSpeed(targetSpeed) {}

void SplineTracker::update() {
  float dt = gClock->frameDelta;
  positionParam = positionSpeed * dt + positionParam;
  targetParam = targetSpeed * dt + targetParam;
  if (targetParam > 1.0f) targetParam -= 1.0f;
  if (positionParam > 1.0f) positionParam -= 1.0f;

  Vector3 eye, target;
  positionSpline->evaluate(&eye, positionParam);
  targetSpline->evaluate(&target, targetParam);

  Vector3 d{target.x - eye.x, target.y - eye.y, target.z - eye.z, 1.0f};
  gShaders.focus = length(&d);

  Vector3 f = d;
  normalize(&f);
  // World up with its component along f removed. Looking straight up or down
  // leaves u zero and the matrix singular; only the GL-checks build looks.
  float k = f.x * 0.0f + f.y * 1.0f + f.z * 0.0f;
  Vector3 u{0.0f - f.x * k, 1.0f - f.y * k, 0.0f - f.z * k, 1.0f};
  normalize(&u);
  // u x f, not f x u: the mirrored side axis the show is framed with.
  Vector3 side;
  cross(&side, &u, &f);
  normalize(&side);

#ifdef DEMO_GL_CHECKS
  // A sound frame has determinant -1 (see the header); the camera inverts
  // it, so a singular one would send the whole view to NaN. The test is
  // written so that NaN fails it too.
  Vector3 back{-f.x, -f.y, -f.z, 1.0f};
  Vector3 upCrossBack;
  cross(&upCrossBack, &u, &back);
  float det = side.x * upCrossBack.x + side.y * upCrossBack.y + side.z * upCrossBack.z;
  if (!(std::fabs(det) > 0.5f)) {
    fprintf(stderr,
            "SplineTracker: singular camera frame with the eye at (%g, %g, %g) and the target at (%g, %g, %g) "
            "(parameters %g, %g): the eye must not sit on the target or look straight up or down\n",
            eye.x, eye.y, eye.z, target.x, target.y, target.z, positionParam, targetParam);
    abort();
  }
#endif

  float* m = workMatrix.m;
  m[0] = side.x;
  m[1] = side.y;
  m[2] = side.z;
  m[4] = u.x;
  m[5] = u.y;
  m[6] = u.z;
  m[8] = -f.x;
  m[9] = -f.y;
  m[10] = -f.z;
  m[12] = eye.x;
  m[13] = eye.y;
  m[14] = eye.z;
  publish();
}
