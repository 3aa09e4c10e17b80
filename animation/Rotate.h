// Rotate and its three kinds: a continuous rotation about one coordinate axis
// at speed radians per second. Every beat toggles running; a rotation made
// with pauseOnBeat stops on one beat and resumes on the next, one without it
// ignores the toggle (but still flips the flag).
#pragma once

#include "animation/Transformation.h"

class Rotate : public Transformation {
 public:
  // Abstract: its own update does nothing.
  void update() override;

  float speed;
  float angle = 0.0f;
  bool pauseOnBeat;
  bool running = true;

 protected:
  Rotate(float speed, bool pauseOnBeat);
  // The shared step of the three kinds: toggles on beat and advances angle.
  // False when paused, in which case the matrix must stay as it is.
  bool advance();
};

class RotateX : public Rotate {
 public:
  RotateX(float speed, bool pauseOnBeat);
  void update() override;
};

class RotateY : public Rotate {
 public:
  RotateY(float speed, bool pauseOnBeat);
  void update() override;
};

class RotateZ : public Rotate {
 public:
  RotateZ(float speed, bool pauseOnBeat);
  void update() override;
};
