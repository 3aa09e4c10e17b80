#version 110
// Vertical twin of gauss7rows: the same 7-tap binomial in four bilinear
// fetches, with the step fixed at one texel of a 192-high quarter-size image.
// Both sources it reads are 768 high; the taps then sit four full-size rows
// apart, which matches the magnified bright pass it blurs for the bloom.
uniform sampler2D colorMap;
varying vec2 texCoord;

void main() {
  const float texel = 1.0 / 192.0;
  vec2 inner = vec2(0.0, 0.6 * texel);
  vec2 outer = vec2(0.0, 2.142857 * texel);
  vec3 c = (texture2D(colorMap, texCoord + inner).rgb + texture2D(colorMap, texCoord - inner).rgb) * (25.0 / 64.0);
  c += (texture2D(colorMap, texCoord + outer).rgb + texture2D(colorMap, texCoord - outer).rgb) * (7.0 / 64.0);
  gl_FragColor = vec4(c, 1.0);
}
