#version 110
// Depth pre-pass for sprites: the same sharpness as dofPrePass.frag, laid
// over what is behind with the sprite's coverage as alpha (the particle
// nodes blend SRC_ALPHA, ONE_MINUS_SRC_ALPHA in this pass), so a soft glow
// only claims the pixels it really covers. A beam's coverage is its alpha
// map's middle row (coverageCoord and rimCoord, from dofPrePass.vert), as
// in sprite.frag.
uniform sampler2D alphaMap;
uniform float focus;
varying vec2 coverageCoord;
varying vec2 rimCoord;
varying float coverageWeight;
varying float eyeDepth;

// How blurred a surface at this eye depth looks, 0 sharp to 1 fully soft: the
// thin-lens circle of confusion |d - focus| / d past a small in-focus band.
// In front of the focus the blur stops at 0.6: a floor or a body close to the
// viewer keeps its shape (the near checker plane turned to grey mush), while
// the background can go fully soft. dofPrePassPart.frag and dofPrePass.frag
// hold the same function (a test keeps them equal).
float blurAt(float depth) {
  float d = max(depth, 0.01);
  return clamp((abs(d - focus) / d - 0.12) * 1.3, 0.0, d < focus ? 0.6 : 1.0);
}

void main() {
  float coverage = dot(texture2D(alphaMap, coverageCoord).rgb, vec3(0.299, 0.587, 0.114));
  vec2 edge = min(rimCoord, 1.0 - rimCoord);
  coverage *= smoothstep(0.0, 0.12, edge.x) * smoothstep(0.0, 0.12, edge.y);
  float blur = blurAt(eyeDepth);
  gl_FragColor = vec4(vec3(1.0 - blur), coverage * coverageWeight);
}
