#version 110
// Checker planes: a 400 x 400 board over the 0-1 texture square, box
// filtered over the pixel footprint (fwidth), so it stays crisp near and
// turns to an even grey instead of moire far away; it also fades out with
// distance into the backdrop (the material switches blending on).
varying vec2 texCoord;
varying float eyeDepth;

void main() {
  vec2 p = texCoord * 400.0;
  vec2 w = fwidth(p) + 0.0001;
  // Integral of the square wave over [p - w/2, p + w/2], per axis.
  vec2 i = 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) - abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
  float check = 0.5 - 0.5 * i.x * i.y;
  vec3 dark = vec3(0.08, 0.08, 0.1);
  vec3 light = gl_FrontMaterial.diffuse.rgb * 1.15;
  vec3 c = mix(dark, light, check);
  float fade = 1.0 - smoothstep(150.0, 900.0, eyeDepth);
  gl_FragColor = vec4(c, gl_FrontMaterial.diffuse.a * fade);
}
