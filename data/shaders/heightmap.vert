#version 110
// Terrain grid (solid program 8 and wireframe program 9): lifts every vertex
// by the height map on "alphaMap" and computes the slope normal from it.
// The ground and the river's level are terrainHeight.glsl.
// The wireframe binds only one texture, so there this sampler reads unit 0,
// where the height map then is; the shader therefore must not touch any
// other sampler. DOFheightmap.vert includes the same terrainHeight: the
// depth pre-pass and the colour pass must put the ground in the same place.
#include "terrainHeight.glsl"

varying vec2 texCoord;
varying vec3 terrainPos;
varying vec3 terrainNormal;
varying float height;
varying float eyeDist;

void main() {
  vec2 uv = gl_MultiTexCoord0.xy;
  // One texel of the 256-wide map each side; the grid is 200 units square
  // with s along +x and t along -z.
  const float e = 1.0 / 256.0;
  float dx = (terrainHeight(uv + vec2(e, 0.0)) - terrainHeight(uv - vec2(e, 0.0))) / (2.0 * e * 200.0);
  float dz = -(terrainHeight(uv + vec2(0.0, e)) - terrainHeight(uv - vec2(0.0, e))) / (2.0 * e * 200.0);
  vec4 p = gl_Vertex;
  p.y += terrainHeight(uv);

  texCoord = uv;
  height = groundHeight(uv);
  terrainPos = p.xyz;
  terrainNormal = normalize(vec3(-dx, 1.0, -dz));
  eyeDist = length((gl_ModelViewMatrix * p).xyz);
  gl_Position = gl_ModelViewProjectionMatrix * p;
}
