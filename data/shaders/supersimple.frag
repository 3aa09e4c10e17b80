#version 110
// Flat material colour for faders, flashes and the grey backdrop. The fade
// travels in the diffuse alpha; nothing is textured or lit.
void main() {
  gl_FragColor = gl_FrontMaterial.diffuse;
}
