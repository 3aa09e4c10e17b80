// Where a sprite's corners and a beam's edges go on screen, and where their
// alpha map is read: one text for the sprite program and for its depth
// pre-pass stand-in, which must cover the very same pixels, or a grown rim
// takes the background's blur.
// Sprites grow by a fixed margin on screen: motes, stars and snow are a
// pixel or two wide at their distance; left alone they fall between pixel
// centres and flicker or vanish, so each corner moves one pixel further out
// (a large sprite does not notice). The texture coordinate says which corner
// a vertex is; the CPU sends no sprite size, so the margin is added, not a
// minimum. Black sprites are the dark smoke (black would add nothing
// additively), and grow further so the smoke reads as soft puffs rather than
// pellets.
// A beam quad carries s across the shaft and t along it. Each one is spread
// on screen to the shaft's full width whatever its angle, and weighs in by
// how squarely it faces the viewer, so two crossed quads read as one shaft
// of light as the rig turns; far away it keeps at least a pixel and a half
// of width, fainter in proportion.
#include "vertexMark.glsl"

// Eye units per pixel at this depth, for the scene targets the sprites are
// drawn into; works for orthographic views too (w = 1).
float unitsPerPixel(vec4 eye) {
  float w = max((gl_ProjectionMatrix * eye).w, 0.0);
  return 2.0 * w / (gl_ProjectionMatrix[1][1] * FULL_TARGET_HEIGHT);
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
  float alongY = hasVertexMark(VERTEX_MARK_BEAM_ALONG_Y) ? 1.0 : 0.0;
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
