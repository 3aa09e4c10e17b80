/*
 * Keeps an angle per object and rebuilds a pure axis rotation from it. Each kind's update calls
 * advance once per frame; a second call would toggle and turn again.
 */
#include "animation/Rotate.h"

#include "runtime/DemoClock.h"

Rotate::Rotate(float speed, bool pauseOnBeat) : speed(speed), pauseOnBeat(pauseOnBeat) {}

void Rotate::update() {}

bool Rotate::advance() {
  // The toggle happens whatever pauseOnBeat says; only the pause reads it.
  if (gClock->beatFlags & BeatFlagBeat) running = !running;
  // Tested after the toggle, so the pausing beat's own frame already stands still and the resuming
  // beat's frame already turns.
  if (!running && pauseOnBeat) return false;
  angle = gClock->frameDelta * speed + angle;
  return true;
}

RotateX::RotateX(float speed, bool pauseOnBeat) : Rotate(speed, pauseOnBeat) {}
RotateY::RotateY(float speed, bool pauseOnBeat) : Rotate(speed, pauseOnBeat) {}
RotateZ::RotateZ(float speed, bool pauseOnBeat) : Rotate(speed, pauseOnBeat) {}

void RotateX::update() {
  if (!advance()) return;
  rotationX(workMatrix.m, angle);
  publish();
}

void RotateY::update() {
  if (!advance()) return;
  rotationY(workMatrix.m, angle);
  publish();
}

void RotateZ::update() {
  if (!advance()) return;
  rotationZ(workMatrix.m, angle);
  publish();
}
