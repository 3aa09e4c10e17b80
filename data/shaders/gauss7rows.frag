#version 110
// Horizontal 7-tap binomial blur (1 6 15 20 15 6 1)/64 in four bilinear
// fetches at the coordinates blurRows.vert lays out (rowTap0 to 3).
// Reads both the 256-wide bright pass and the 1024-wide combined picture;
// the step is one texel of the former.
uniform sampler2D colorMap;
varying vec2 rowTap0, rowTap1, rowTap2, rowTap3;

void main() {
  vec3 c = (texture2D(colorMap, rowTap0).rgb + texture2D(colorMap, rowTap1).rgb) * (25.0 / 64.0);
  c += (texture2D(colorMap, rowTap2).rgb + texture2D(colorMap, rowTap3).rgb) * (7.0 / 64.0);
  gl_FragColor = vec4(c, 1.0);
}
