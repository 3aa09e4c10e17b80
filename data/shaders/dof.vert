#version 110
// Vertex stage of the depth-of-field composite (dof.frag): the texture
// coordinate and its two taps into the 256 x 192 blurred picture, two window
// pixels apart along the diagonal.
#include "quarterTexel.glsl"

varying vec2 texCoord;
varying vec2 softTap0, softTap1;

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
  softTap0 = texCoord - 0.25 * quarterTexel;
  softTap1 = texCoord + 0.25 * quarterTexel;
}
