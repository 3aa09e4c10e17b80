// The final pass's tear: 1 at a scene cut, falling to 0 a quarter second
// either side. The cuts are the show's own (content/CameraCuts.h), folded
// over by the CAMERA_CUTS_MAX define.
float cutPulse(float t, float cut) {
  return max(0.0, 1.0 - abs(t - cut) * 4.0);
}

float cutGlitch(float t) {
  return CAMERA_CUTS_MAX(cutPulse, t);
}
