// The terrain's ground: the height map on "alphaMap", lifted to heightScale
// units, and held at the water level where the valley lies below it (the
// river rises with riverness, so the water lies flat). The colour pass and
// the depth pre-pass put the ground in the same place from this one text.
uniform sampler2D alphaMap;
uniform float riverness;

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
