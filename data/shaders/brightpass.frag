#version 110
// Bright pass: keeps what is near or above luminanceCutoff, with a soft knee
// so that bloom swells in instead of popping on when a sprite crosses it.
// Written into a quarter-size target from the full-size scene, which is
// sampled nearest: four taps spread over the 4x4 block one output pixel
// covers keep small bright sprites from flickering in and out of the bloom.
uniform sampler2D colorMap;
uniform float luminanceCutoff;
varying vec2 texCoord;

void main() {
  vec2 o = vec2(1.0 / FULL_TARGET_WIDTH, 1.0 / FULL_TARGET_HEIGHT);
  vec3 c = texture2D(colorMap, texCoord + vec2(-o.x, -o.y)).rgb;
  c += texture2D(colorMap, texCoord + vec2(o.x, -o.y)).rgb;
  c += texture2D(colorMap, texCoord + vec2(-o.x, o.y)).rgb;
  c += texture2D(colorMap, texCoord + vec2(o.x, o.y)).rgb;
  c *= 0.25;
  float peak = max(c.r, max(c.g, c.b));
  float keep = smoothstep(luminanceCutoff - 0.2, luminanceCutoff, peak);
  // Alpha 1: this pass can run with the scene's blending still enabled.
  gl_FragColor = vec4(c * keep, 1.0);
}
