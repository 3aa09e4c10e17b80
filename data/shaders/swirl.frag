#version 110
// Text glyphs: coverage is the glyph image's luminance (white on black),
// colour the line's material colour. While the line swirls in or out it also
// dissolves through a per-pixel threshold, so glyphs grain in as they settle.
// Glyphs on their way in or out fly far from the line and would spill into
// the black letterbox bars (the overlay is drawn without the scissor box):
// while swirling they fade out over the last few rows of the picture band
// (between the letterbox bars' LETTERBOX_ROWS rows), so the bars stay
// black; settled text is never clipped.
// Only texCoord is read, so this stage also links with simple.vert.
uniform sampler2D colorMap;
uniform float time;
varying vec2 texCoord;

void main() {
  float e = max(1.0 - smoothstep(0.0, 0.1, time), smoothstep(0.9, 1.0, time));
  float coverage = dot(texture2D(colorMap, texCoord).rgb, vec3(0.299, 0.587, 0.114));
  float grain = fract(sin(dot(floor(gl_FragCoord.xy), vec2(12.9898, 78.233))) * 43758.547);
  float present = smoothstep(e - 0.15, e + 0.15, grain * 0.7 + 0.3 * (1.0 - e));
  float band = min(gl_FragCoord.y - LETTERBOX_ROWS, (WINDOW_HEIGHT - LETTERBOX_ROWS) - gl_FragCoord.y);
  float inBand = mix(1.0, clamp(band / 12.0, 0.0, 1.0), min(e * 20.0, 1.0));
  gl_FragColor = vec4(gl_FrontMaterial.diffuse.rgb, coverage * present * (1.0 - e * e) * inBand);
}
