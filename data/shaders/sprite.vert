#version 110
// Camera-facing sprites (particles, star sphere) and beams: the quads are
// built on the CPU; this transforms them and forwards texture and colour.
// The vertex mark tells them apart (gpu/VertexMark.h): a beam's two crossed
// quads carry BeamAlongX and BeamAlongY, everything else is drawn as a
// sprite (the sprite emitter marks its corners SpriteCorner; a plain
// glTexCoord2f sends None). How sprites grow and beams spread on screen is
// spriteGeometry.glsl, which the depth pre-pass runs too.
#include "spriteGeometry.glsl"

varying vec2 texCoord;
varying vec2 coverageCoord;  // where the alpha map is read: a beam's profile is its middle row
varying vec2 rimCoord;       // where the rim mask is measured: a beam's only across
varying vec3 beamWeight;     // x: 1 on beams; y: a beam quad's share of the shaft's light; z: eye units per pixel

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_FrontColor = gl_Color;
  bool beam = isBeamVertex();
  alphaMapCoords(texCoord, beam, coverageCoord, rimCoord);
  vec4 eye = gl_ModelViewMatrix * gl_Vertex;
  // At the vertex as sent: the fragment stage interpolates it to thin out a
  // shaft that passes the viewer.
  float pixel = unitsPerPixel(eye);
  float share = 1.0;
  // Selections, not blends: the depth pre-pass must reach bit-equal corners.
  eye = beam ? spreadBeamEdge(eye, share) : grownSpriteCorner(eye);
  beamWeight = vec3(beam ? 1.0 : 0.0, share, pixel);
  gl_Position = gl_ProjectionMatrix * eye;
}
