#version 110
// Depth pre-pass: writes how sharp this surface should look, 1 in focus down
// to 0 fully blurred. Storing sharpness rather than blur makes a cleared
// (black) target mean "background, blurred", whatever the scene leaves empty.
#include "depthBlur.glsl"

varying float eyeDepth;


void main() {
  float blur = blurAt(eyeDepth);
  // Alpha 1: the pre-pass draws with whatever blending the nodes switch on.
  gl_FragColor = vec4(vec3(1.0 - blur), 1.0);
}
