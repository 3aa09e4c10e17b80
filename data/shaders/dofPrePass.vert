#version 110
// Vertex stage of the depth pre-pass and of the checker planes: transform,
// texture coordinate and the eye-space distance along the view axis, which
// both the blur amount and the checker's distance fade need.
// The sprite program's stand-in (953) runs this stage too, so sprites and
// beams are moved here exactly as sprite.vert moves them
// (spriteGeometry.glsl): both passes cover the same pixels. Only vertices
// with a sprite's or a beam's mark move (gpu/VertexMark.h); meshes send none.
#include "spriteGeometry.glsl"

varying vec2 texCoord;
varying vec2 coverageCoord;  // the alpha map's coordinate and the rim mask's, as in sprite.vert
varying vec2 rimCoord;
varying float coverageWeight;  // a beam quad's share of the shaft, else 1
varying float eyeDepth;

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  bool beam = isBeamVertex();
  bool sprite = hasVertexMark(VERTEX_MARK_SPRITE_CORNER);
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
