#version 110
// Vertex stage of the column blur (gauss7cols.frag): its four taps down the
// column, one varying each.
#include "quarterTexel.glsl"

varying vec2 colTap0, colTap1, colTap2, colTap3;

void main() {
  vec2 texCoord = gl_MultiTexCoord0.xy;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
  colTap0 = texCoord + vec2(0.0, innerTap.y);
  colTap1 = texCoord - vec2(0.0, innerTap.y);
  colTap2 = texCoord + vec2(0.0, outerTap.y);
  colTap3 = texCoord - vec2(0.0, outerTap.y);
}
