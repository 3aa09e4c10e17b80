#version 110
// Vertex stage of the final pass (tv.frag): its per-frame values, worked out
// once per vertex instead of on every pixel. All are constant or linear over
// the quad, which interpolation reproduces exactly.
#include "cameraCuts.glsl"

uniform float time;  // the final pass's clock
varying vec2 texCoord;
varying float tearStrength;  // the cut glitch: 1 at a cut, 0 a quarter second away
varying float lineDistance;  // from the interference line, in quarter pixels
varying vec2 hashOffset;     // per frame, for the grain's and the torn rows' hashes
varying vec2 tornLeft, tornMiddle, tornRight;

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;

  // The interference line passes up the picture once every 9 s; the pass
  // draws into the window, so window y is linear over the quad. The hash
  // offsets are folded so that the hashes' inputs stay small.
  float frame = floor(time * 25.0);
  float lineY = fract(time / 9.0) * 1100.0 - 150.0;
  float windowY = (gl_Position.y / gl_Position.w * 0.5 + 0.5) * WINDOW_HEIGHT;
  float glitch = cutGlitch(time);
  tearStrength = glitch;
  lineDistance = (windowY - lineY) * 0.25;
  hashOffset = vec2(mod(frame, 97.0) * 7.13, mod(frame, 89.0) * 3.71);
  // The torn rows of this frame slide sideways by one random amount (zero
  // away from the cuts) and split red and blue apart.
  float shift = (fract(sin(dot(vec2(mod(frame, 1009.0), 1.0), vec2(12.9898, 78.233))) * 43758.547) - 0.5) * 0.08 * glitch;
  tornMiddle = texCoord + vec2(shift, 0.0);
  tornLeft = tornMiddle - vec2(0.006, 0.0);
  tornRight = tornMiddle + vec2(0.006, 0.0);
}
