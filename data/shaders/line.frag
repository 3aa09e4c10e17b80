#version 110
// Glowing wireframe over the terrain (and the never-selected program 10):
// a cool light tint of the material colour, faded by "alpha" (which flashes
// on bars) and by distance. It reads no varying of its own, only the window
// depth, so it links with both terrain.vert and heightmap.vert.
uniform float alpha;

void main() {
  float near = clamp(gl_FragCoord.w * 70.0, 0.0, 1.0);
  vec3 c = gl_FrontMaterial.diffuse.rgb * vec3(0.55, 0.85, 1.0);
  gl_FragColor = vec4(c, alpha * 0.8 * near);
}
