#version 110
// Final pass, drawn over the depth-of-field composite with blending off: the
// pixels it writes replace the finished picture with the bare scene, so it
// discards every fragment where it adds nothing. What it adds: sparse grain
// specks that change every frame, a faint interference line rolling up the
// screen, and torn, colour-split rows for a moment at each scene cut.
// The trap: llvmpipe runs a shader on 4x4 blocks and pays both sides of
// every branch, and a discard does not spare a block the code after it
// (measured on Mesa 22.3: the same time with every fragment discarded). The
// discard is there for the picture, not for speed; what keeps the pass cheap
// is a short shader: no branches, the per-frame values from tv.vert (the
// tear's strength, the distance from the line, the hash offsets, the torn
// rows' three coordinates), and short arithmetic hashes instead of sines or
// noise textures.
uniform sampler2D colorMap;
varying vec2 texCoord;
varying float tearStrength;
varying float lineDistance;
varying vec2 hashOffset;
varying vec2 tornLeft, tornMiddle, tornRight;

// Multiply-and-fract hashes, 0..1; inputs stay below a few thousand so that
// single precision keeps enough fraction bits.
float hash1(float p) {
  p = fract(p * 0.1031);
  p *= p + 33.33;
  return fract((p + p) * p);
}

float hash2(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

void main() {
  float glitch = tearStrength;
  // Interference line, 8 pixels thick.
  float line = 1.0 - min(abs(lineDistance), 1.0);

  // Glitch rows: 12-pixel strips, a share of them torn per frame. The
  // strips step through the golden-ratio sequence from a per-frame start, so
  // the torn ones spread evenly and change every frame, for three
  // operations where a hash takes a dozen.
  float torn = step(fract(floor(gl_FragCoord.y * (1.0 / 12.0)) * 0.618034 + hashOffset.y * 0.1713), glitch * 0.45 - 0.0001);

  // Sparse and light: a speck shows the bare scene, without the bloom and
  // blur around it, so dark or frequent specks read as dirt on the picture.
  float speck = hash2(gl_FragCoord.xy + hashOffset);
  float grain = step(0.996, speck);

  if (line <= 0.0 && torn + grain == 0.0) discard;

  // Between cuts tornMiddle is texCoord itself. Outside torn rows the line
  // wobbles the picture under it sideways, up to 2.5 pixels (two zigzags
  // drifting apart).
  float wobble = abs(fract(texCoord.x * 4.1 + hashOffset.x * 0.01) - 0.5) - abs(fract(texCoord.x * 9.3 - hashOffset.y * 0.013) - 0.5);
  float notTorn = 1.0 - torn;
  vec3 c = texture2D(colorMap, tornMiddle + vec2(wobble * 0.005 * line * notTorn, 0.0)).rgb;
  c.r = mix(c.r, texture2D(colorMap, tornRight).r, torn);
  c.b = mix(c.b, texture2D(colorMap, tornLeft).b, torn);
  c += torn * hash1(floor(texCoord.x * 48.0) + hashOffset.x) * 0.15 * glitch;
  c += notTorn * vec3(0.035, 0.04, 0.045) * line;
  // The speck's grey from the same hash: above the threshold its fraction
  // is as random as a fresh one.
  vec3 dirt = c * 0.8 + vec3(0.12 + 0.16 * fract(speck * 250.0));
  c = mix(c, dirt, grain * notTorn);
  gl_FragColor = vec4(c, 1.0);
}
