#version 110
// Vertex stage of the depth pre-pass and of the checker planes: transform,
// texture coordinate and the eye-space distance along the view axis, which
// both the blur amount and the checker's distance fade need.
// The sprite program's stand-in (953) runs this stage too, so sprites and
// beams are moved here exactly as sprite.vert moves them (unitsPerPixel,
// grownSpriteCorner, spreadBeamEdge and alphaMapCoords are copies of its
// own, held equal by a test): both passes cover the same pixels. Only vertices marked in the
// third texture coordinate move (1 a sprite's corner, 2 or 3 a beam's
// edge); meshes send none.
varying vec2 texCoord;
varying vec2 coverageCoord;  // the alpha map's coordinate and the rim mask's, as in sprite.vert
varying vec2 rimCoord;
varying float coverageWeight;  // a beam quad's share of the shaft, else 1
varying float eyeDepth;

// Eye units per pixel at this depth, for the 768-row scene targets; works
// for orthographic views too (w = 1).
float unitsPerPixel(vec4 eye) {
  float w = max((gl_ProjectionMatrix * eye).w, 0.0);
  return 2.0 * w / (gl_ProjectionMatrix[1][1] * 768.0);
}

vec4 grownSpriteCorner(vec4 eye) {
  float smoke = 1.0 - step(0.004, max(gl_Color.r, max(gl_Color.g, gl_Color.b)));
  vec2 corner = gl_MultiTexCoord0.xy * 2.0 - 1.0;
  eye.xy += corner * (unitsPerPixel(eye) + smoke * 0.35);
  return eye;
}

// Moves a beam vertex (half a unit off the axis, on side s * 2 - 1) so that
// its quad shows the full half unit on screen, and at least 0.75 pixel;
// `share` is how much of the shaft's light the quad then carries: facing
// to the power 1.75, so that the two crossed quads of a translucent shaft
// add up to about one whatever the angle.
vec4 spreadBeamEdge(vec4 eye, out float share) {
  float alongY = step(2.5, gl_MultiTexCoord0.z);
  vec3 across = mat3(gl_ModelViewMatrix[0].xyz, gl_ModelViewMatrix[1].xyz, gl_ModelViewMatrix[2].xyz) *
                vec3(1.0 - alongY, alongY, 0.0);
  float facing = length(across.xy);  // 1 face-on, 0 edge-on
  vec2 direction = across.xy / max(facing, 1.0e-4);
  float halfWidth = 0.5 * min(1.0, facing * 4.0);  // stretched up to 4 times
  float shown = max(halfWidth, 0.75 * unitsPerPixel(eye));
  eye.xy += (gl_MultiTexCoord0.x * 2.0 - 1.0) * direction * (shown - 0.5 * facing);
  share = pow(facing, 1.75) * halfWidth / shown;
  return eye;
}

// Where the alpha map is read and where the rim mask is measured. A beam
// reads the middle 70 % of its map's middle row, so the map's glow spans the
// shaft's width, not only its middle, and nothing fades along the shaft.
void alphaMapCoords(vec2 st, bool beam, out vec2 coverage, out vec2 rim) {
  coverage = beam ? vec2(0.5 + (st.x - 0.5) * 0.7, 0.5) : st;
  rim = beam ? vec2(st.x, 0.5) : st;
}

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  float marker = gl_MultiTexCoord0.z;
  bool beam = marker > 1.5;
  bool sprite = marker > 0.5 && !beam;
  alphaMapCoords(texCoord, beam, coverageCoord, rimCoord);
  vec4 eye = gl_ModelViewMatrix * gl_Vertex;
  float share = 1.0;
  // Selections, not blends, as in sprite.vert: bit-equal corners.
  if (beam) eye = spreadBeamEdge(eye, share);
  if (sprite) eye = grownSpriteCorner(eye);
  coverageWeight = share;
  eyeDepth = -eye.z;
  gl_FrontColor = gl_Color;
  gl_Position = gl_ProjectionMatrix * eye;
}
