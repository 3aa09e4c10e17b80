#version 110
// Depth pre-pass for sprites: the same sharpness as dofPrePass.frag, laid
// over what is behind with the sprite's coverage as alpha (the particle
// nodes blend SRC_ALPHA, ONE_MINUS_SRC_ALPHA in this pass), so a soft glow
// only claims the pixels it really covers: spriteCoverage.glsl, as in
// sprite.frag, with the coordinates dofPrePass.vert lays out.
#include "depthBlur.glsl"
#include "spriteCoverage.glsl"

uniform sampler2D alphaMap;
varying vec2 coverageCoord;
varying vec2 rimCoord;
varying float coverageWeight;
varying float eyeDepth;

void main() {
  float coverage = spriteCoverage(alphaMap, coverageCoord, rimCoord);
  float blur = blurAt(eyeDepth);
  gl_FragColor = vec4(vec3(1.0 - blur), coverage * coverageWeight);
}
