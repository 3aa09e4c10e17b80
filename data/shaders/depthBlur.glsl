// How blurred a surface at this eye depth looks, 0 sharp to 1 fully soft: the
// thin-lens circle of confusion |d - focus| / d past a small in-focus band.
// In front of the focus the blur stops at 0.6: a floor or a body close to the
// viewer keeps its shape (the near checker plane turned to grey mush), while
// the background can go fully soft. Meshes and sprites of the depth pre-pass
// both read it, so neither comes out sharper than the other.
uniform float focus;

float blurAt(float depth) {
  float d = max(depth, 0.01);
  return clamp((abs(d - focus) / d - 0.12) * 1.3, 0.0, d < focus ? 0.6 : 1.0);
}
