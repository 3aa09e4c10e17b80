/*
 * Writes the three factors onto the diagonal once, at construction.
 */
#include "animation/Scale.h"

Scale::Scale(float x, float y, float z) {
  workMatrix.m[0] = x;
  workMatrix.m[5] = y;
  workMatrix.m[10] = z;
  publish();
}

void Scale::update() {}
