#version 110
// Vertex stage shared by the sky spheres, the screen quads and every
// full-screen post pass: fixed-function transform, texture unit 0 and the
// vertex colour forwarded. It also works out, once per vertex, what the post
// fragment stages would otherwise compute on every pixel: the blur taps'
// texture coordinates, the final pass's per-frame values, and the sky's
// highlight shoulder. A varying that a program's fragment stage does not
// read is dropped when the program links, so each program pays only for its
// own; everything here is constant or linear over a quad, which is what
// interpolation reproduces exactly.
uniform float time;  // the final pass's clock; the other users never set it
varying vec2 texCoord;
varying vec4 tint;  // material colour, and the sky shoulder's base in alpha
varying vec2 rowTap0, rowTap1, rowTap2, rowTap3;
varying vec2 colTap0, colTap1, colTap2, colTap3;
varying vec4 finalPass;
varying vec2 tornLeft, tornMiddle, tornRight;
varying vec2 softTap0, softTap1;

#include "cameraCuts.glsl"

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_FrontColor = gl_Color;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;

  // The sky is hundreds of units away; a post quad under the identity
  // modelview is never further than 1.5. Only the sky gets the shoulder
  // (simple.frag's min() never bites with the huge base of the copy). The
  // material colour goes along, constant per vertex: read per pixel it costs
  // the copy a good part of its time.
  float sky = step(2.0, length((gl_ModelViewMatrix * gl_Vertex).xyz));
  tint = vec4(gl_FrontMaterial.diffuse.rgb, mix(1.0e6, 0.5 - 0.5 * 0.45, sky));

  // The 7-tap binomial in four bilinear fetches: each fetch lands between
  // two texels so the filter adds them with the right pair of weights. The
  // blurs have no size uniform and read both quarter- and full-size sources,
  // so the step is fixed: one texel of the 256 x 192 bright pass, which sets
  // the reach of the bloom. One varying per tap, so both blur programs
  // read the same taps from this one place (on llvmpipe a coordinate the
  // fragment stage computes costs no more than an interpolated one).
  const vec2 quarterTexel = vec2(1.0 / QUARTER_TARGET_WIDTH, 1.0 / QUARTER_TARGET_HEIGHT);  // one texel of a quarter-size target
  const vec2 inner = 0.6 * quarterTexel;
  const vec2 outer = 2.142857 * quarterTexel;
  rowTap0 = texCoord + vec2(inner.x, 0.0);
  rowTap1 = texCoord - vec2(inner.x, 0.0);
  rowTap2 = texCoord + vec2(outer.x, 0.0);
  rowTap3 = texCoord - vec2(outer.x, 0.0);
  colTap0 = texCoord + vec2(0.0, inner.y);
  colTap1 = texCoord - vec2(0.0, inner.y);
  colTap2 = texCoord + vec2(0.0, outer.y);
  colTap3 = texCoord - vec2(0.0, outer.y);

  // Depth-of-field composite: its two taps into the 256 x 192 blurred
  // picture, two window pixels apart along the diagonal.
  softTap0 = texCoord - 0.25 * quarterTexel;
  softTap1 = texCoord + 0.25 * quarterTexel;

  // Final pass: the glitch strength, the distance in quarter pixels from the
  // interference line (one pass up the picture every 9 s; the pass draws
  // into the 768-row window, so window y is linear over the quad), and a
  // per-frame offset for its hashes, folded so that their inputs stay small.
  float frame = floor(time * 25.0);
  float lineY = fract(time / 9.0) * 1100.0 - 150.0;
  float windowY = (gl_Position.y / gl_Position.w * 0.5 + 0.5) * WINDOW_HEIGHT;
  float glitch = cutGlitch(time);
  finalPass = vec4(glitch, (windowY - lineY) * 0.25, mod(frame, 97.0) * 7.13, mod(frame, 89.0) * 3.71);
  // The torn rows of this frame slide sideways by one random amount (zero
  // away from the cuts) and split red and blue apart.
  float shift = (fract(sin(dot(vec2(mod(frame, 1009.0), 1.0), vec2(12.9898, 78.233))) * 43758.547) - 0.5) * 0.08 * glitch;
  tornMiddle = texCoord + vec2(shift, 0.0);
  tornLeft = tornMiddle - vec2(0.006, 0.0);
  tornRight = tornMiddle + vec2(0.006, 0.0);
}
