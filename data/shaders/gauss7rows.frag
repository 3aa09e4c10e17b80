#version 110
// Horizontal 7-tap binomial blur (1 6 15 20 15 6 1)/64 in four bilinear
// fetches: each fetch lands between two texels so that the filter adds them
// with the right pair of weights (centre texel split over the two inner ones).
// There is no size uniform and this pass reads both a 256- and a 1024-wide
// source, so the step is fixed in texture units: one texel of the 256-wide
// bright pass, which sets the reach of the bloom.
uniform sampler2D colorMap;
varying vec2 texCoord;

void main() {
  const float texel = 1.0 / 256.0;
  vec2 inner = vec2(0.6 * texel, 0.0);
  vec2 outer = vec2(2.142857 * texel, 0.0);
  vec3 c = (texture2D(colorMap, texCoord + inner).rgb + texture2D(colorMap, texCoord - inner).rgb) * (25.0 / 64.0);
  c += (texture2D(colorMap, texCoord + outer).rgb + texture2D(colorMap, texCoord - outer).rgb) * (7.0 / 64.0);
  gl_FragColor = vec4(c, 1.0);
}
