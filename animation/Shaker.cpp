#include "animation/Shaker.h"

#include <cstdlib>

#include "runtime/DemoClock.h"

Shaker::Shaker(float x, float y, float z, float interval, float amplitude)
    : origin{x, y, z}, interval(interval), amplitude(amplitude) {
  shake();
}

void Shaker::shake() {
  for (int i = 0; i < 3; ++i)
    workMatrix.m[12 + i] = static_cast<float>((rand() % 1000) / 1000.0 * amplitude + origin[i]);
  publish();
}

void Shaker::update() {
  timer += gClock->frameDelta;
  // Strictly greater, and at most one shake per frame however long it was.
  if (interval < timer) {
    shake();
    timer = 0.0f;
  }
}
