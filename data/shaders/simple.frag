#version 110
// Texture times the material's diffuse colour: the sky spheres, and the plain
// copy of the post chain (whose quads set the material to white).
// Alpha is always 1: the copy can run while the scene's blending is still on,
// and anything less would let the cleared target show through.
uniform sampler2D colorMap;
varying vec2 texCoord;

void main() {
  vec3 c = texture2D(colorMap, texCoord).rgb * gl_FrontMaterial.diffuse.rgb;
  gl_FragColor = vec4(c, 1.0);
}
