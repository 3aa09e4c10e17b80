// FaderQuad: a single-colour screen quad whose opacity ramps linearly over
// `duration` seconds (0 to 1, or 1 to 0 with fadeOut): beat flashes and fades.
// It runs once: its clock advances only while something updates it, and once
// finished it never draws or resets again.
#pragma once

#include "animation/Vector3.h"
#include "scene/ScreenQuad.h"

class Diffuse;

class FaderQuad : public ScreenQuad {
 public:
  // Creates its own Diffuse material with program 11 and the same colour.
  FaderQuad(float duration, float red, float green, float blue, float alpha, bool fadeOut);
  // Deletes the material it made.
  ~FaderQuad() override;

  // Advances `elapsed` by the frame delta; does not visit children and does
  // not touch `updated`.
  void update() override;
  void begin() override;
  // In the depth pass still switches blending on (and leaves it on) but
  // draws nothing.
  void draw() override;
  void end() override;

  float elapsed;
  float duration;
  Vector3 color;
  bool fadeOut;
  bool finished;
};
