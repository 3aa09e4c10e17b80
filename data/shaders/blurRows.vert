#version 110
// Vertex stage of the row blur (gauss7rows.frag): its four taps along the
// row, one varying each.
#include "quarterTexel.glsl"

varying vec2 rowTap0, rowTap1, rowTap2, rowTap3;

void main() {
  vec2 texCoord = gl_MultiTexCoord0.xy;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
  rowTap0 = texCoord + vec2(innerTap.x, 0.0);
  rowTap1 = texCoord - vec2(innerTap.x, 0.0);
  rowTap2 = texCoord + vec2(outerTap.x, 0.0);
  rowTap3 = texCoord - vec2(outerTap.x, 0.0);
}
