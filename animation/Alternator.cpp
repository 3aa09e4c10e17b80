/*
 * Lets a timer pick which of two transformations is advanced and read; matrix and copyMatrix
 * follow the choice made by the latest update.
 */
#include "animation/Alternator.h"

#include "runtime/DemoClock.h"

Alternator::Alternator(Transformation* first, Transformation* second, uint32_t beatMask, float holdTime)
    : first(first), second(second), beatMask(beatMask), holdTime(holdTime) {}

void Alternator::update() {
  timer += gClock->frameDelta;
  // An event during the hold restarts it.
  if (static_cast<uint32_t>(gClock->beatFlags) & beatMask) {
    timer = 0.0f;
    useFirst = false;
  }
  // Strictly greater, so the frame that zeroed the timer still shows second even when holdTime is
  // 0.
  if (holdTime < timer) {
    timer = 0.0f;
    useFirst = true;
  }
  (useFirst ? first : second)->update();
}

const float* Alternator::matrix() { return (useFirst ? first : second)->matrix(); }

float* Alternator::copyMatrix(float* destination) {
  (useFirst ? first : second)->copyMatrix(destination);
  return destination;
}
