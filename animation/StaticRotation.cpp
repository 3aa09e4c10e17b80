/*
 * The constructor does all the work, filling and publishing workMatrix once.
 */
#include "animation/StaticRotation.h"

StaticRotation::StaticRotation(float angle, Vector3 axis) {
  axisRotation(&axis, workMatrix.m, angle);
  publish();
}

void StaticRotation::update() {}
