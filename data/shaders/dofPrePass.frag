#version 110
// Depth pre-pass: writes how sharp this surface should look, 1 in focus down
// to 0 fully blurred. Storing sharpness rather than blur makes a cleared
// (black) target mean "background, blurred", whatever the scene leaves empty.
uniform float focus;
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
  float blur = blurAt(eyeDepth);
  // Alpha 1: the pre-pass draws with whatever blending the nodes switch on.
  gl_FragColor = vec4(vec3(1.0 - blur), 1.0);
}
