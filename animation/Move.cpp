/*
 * Adds speed * direction * dt to the translation on each update, so workMatrix itself is the
 * record of the distance travelled.
 */
#include "animation/Move.h"

#include "runtime/DemoClock.h"

Move::Move(float directionX, float directionY, float directionZ, float directionW, float speed)
    : direction{directionX, directionY, directionZ, directionW}, speed(speed) {}

void Move::update() {
  float dt = gClock->frameDelta;
  workMatrix.m[12] += speed * (direction.x * dt);
  workMatrix.m[13] += speed * (direction.y * dt);
  workMatrix.m[14] += speed * (direction.z * dt);
  publish();
}
