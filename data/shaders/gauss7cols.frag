#version 110
// Vertical twin of gauss7rows (colTap0 to 3), the step one texel
// of a 192-high quarter-size image. Both sources it reads are 768 high; the
// taps then sit four full-size rows apart, which matches the magnified
// bright pass it blurs for the bloom.
uniform sampler2D colorMap;
varying vec2 colTap0, colTap1, colTap2, colTap3;

void main() {
  vec3 c = (texture2D(colorMap, colTap0).rgb + texture2D(colorMap, colTap1).rgb) * (25.0 / 64.0);
  c += (texture2D(colorMap, colTap2).rgb + texture2D(colorMap, colTap3).rgb) * (7.0 / 64.0);
  gl_FragColor = vec4(c, 1.0);
}
