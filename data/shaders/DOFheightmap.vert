#version 110
// Depth pre-pass stand-in for the solid terrain: the same displacement as
// heightmap.vert (keep terrainHeight identical), and the eye depth that
// dofPrePass.frag turns into a blur amount.
uniform sampler2D alphaMap;
uniform float riverness;
varying vec2 texCoord;
varying float eyeDepth;

const float heightScale = 34.0;

float waterLevel() {
  return riverness * 0.2 - 0.03;
}

// Vertex stages have no derivatives: this reads the base level.
float groundHeight(vec2 uv) {
  return texture2D(alphaMap, uv).r;
}

float terrainHeight(vec2 uv) {
  return max(groundHeight(uv), waterLevel()) * heightScale;
}

void main() {
  vec4 p = gl_Vertex;
  p.y += terrainHeight(gl_MultiTexCoord0.xy);
  texCoord = gl_MultiTexCoord0.xy;
  eyeDepth = -(gl_ModelViewMatrix * p).z;
  gl_Position = gl_ModelViewProjectionMatrix * p;
}
