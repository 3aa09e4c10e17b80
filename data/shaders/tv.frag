#version 110
// Final pass, drawn over the depth-of-field composite with blending off: the
// pixels it writes replace the finished picture with the bare scene, so it
// discards every fragment where it adds nothing. What it adds: sparse grain
// specks that change every frame, a faint interference line rolling up the
// screen, and torn, colour-split rows for a moment at each scene cut.
// Cheap tests come first so most fragments leave before any texture fetch.
uniform sampler2D colorMap;
uniform sampler2D alphaMap;
uniform sampler3D noiseMap;
uniform float time;
varying vec2 texCoord;

float hash(vec2 p) {
  return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.547);
}

// 1 at a cut, falling to 0 a quarter second either side.
float cutPulse(float t, float cut) {
  return max(0.0, 1.0 - abs(t - cut) * 4.0);
}

float cutGlitch(float t) {
  float g = cutPulse(t, 22.15);
  g = max(g, cutPulse(t, 31.12));
  g = max(g, cutPulse(t, 51.07));
  g = max(g, cutPulse(t, 81.07));
  g = max(g, cutPulse(t, 90.0));
  g = max(g, cutPulse(t, 110.77));
  g = max(g, cutPulse(t, 140.0));
  g = max(g, cutPulse(t, 144.1));
  g = max(g, cutPulse(t, 147.8));
  g = max(g, cutPulse(t, 151.9));
  g = max(g, cutPulse(t, 155.2));
  return g;
}

void main() {
  float frame = floor(time * 25.0);
  vec2 pixel = floor(gl_FragCoord.xy);

  // Interference line: one pass up the picture every 9 s, 8 pixels thick.
  float lineY = fract(time / 9.0) * 1100.0 - 150.0;
  float line = 1.0 - clamp(abs(gl_FragCoord.y - lineY) / 4.0, 0.0, 1.0);

  // Glitch rows: 12-pixel strips, a random share of them torn per frame.
  float glitch = cutGlitch(time);
  float strip = hash(vec2(floor(gl_FragCoord.y / 12.0), frame));
  bool torn = strip < glitch * 0.45;

  float speck = hash(pixel + vec2(frame * 7.13, frame * 3.71));
  // Sparse and light: a speck shows the bare scene, without the bloom and
  // blur around it, so dark or frequent specks read as dirt on the picture.
  bool grain = speck > 0.996;

  if (line <= 0.0 && !torn && !grain) discard;

  vec3 c;
  if (torn) {
    float shift = (hash(vec2(strip, frame)) - 0.5) * 0.08 * glitch;
    vec2 uv = texCoord + vec2(shift, 0.0);
    c.r = texture2D(colorMap, uv + vec2(0.006, 0.0)).r;
    c.g = texture2D(colorMap, uv).g;
    c.b = texture2D(colorMap, uv - vec2(0.006, 0.0)).b;
    c += texture2D(alphaMap, vec2(uv.x * 3.0, frame * 0.37)).rgb * 0.15 * glitch;
  } else {
    c = texture2D(colorMap, texCoord).rgb;
    if (line > 0.0) {
      float wobble = texture3D(noiseMap, vec3(texCoord.x * 2.0, time * 0.05, 0.3)).r - 0.25;
      c = texture2D(colorMap, texCoord + vec2(wobble * 0.01 * line, 0.0)).rgb;
      c += vec3(0.035, 0.04, 0.045) * line;
    }
    if (grain) {
      c = c * 0.8 + vec3(0.12 + 0.16 * hash(pixel.yx + frame));
    }
  }
  gl_FragColor = vec4(c, 1.0);
}
