/*
 * Writes the offset over the base constructor's identity and publishes once.
 */
#include "animation/Translation.h"

Translation::Translation(float x, float y, float z) {
  workMatrix.m[12] = x;
  workMatrix.m[13] = y;
  workMatrix.m[14] = z;
  publish();
}

void Translation::update() {}
