#include "animation/HouseScale.h"

#include <cstdlib>

#include "runtime/DemoClock.h"

HouseScale::HouseScale(float height, float growthPeriod) : height(height), growthRate(1.0f / growthPeriod) {}

void HouseScale::update() {
  float dt = gClock->frameDelta;
  currentScale = growthRate * growthRate * dt + currentScale;
  if (currentScale >= height && !reached) {
    // Growth stops; the scale keeps the value it had when it passed height.
    reached = true;
    shakeTimer = 0.3f;
    growthRate = 0.0f;
  }
  float s = currentScale;
  if (shakeTimer >= 0.0f) {
    s = static_cast<float>(s + ((rand() % 1000) / 1000.0 * 2.0 - 1.0) * 0.1);
    shakeTimer -= dt;
  }
  identityMatrix(workMatrix.m);
  workMatrix.m[5] = s;
  publish();
}
