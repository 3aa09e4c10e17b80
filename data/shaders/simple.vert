#version 110
// Vertex stage of the sky spheres, the screen quads and the post passes that
// read no more than the texture coordinate: fixed-function transform,
// texture unit 0 and the vertex colour forwarded, and, once per vertex, the
// sky's highlight shoulder. The blurs, the depth-of-field composite and the
// final pass have stages of their own (blurRows.vert, blurCols.vert,
// dof.vert, tv.vert), so that no program's vertex stage writes more
// varyings than its pass reads: GL 2.0 counts every written one against the
// 32 varying floats it guarantees.
varying vec2 texCoord;
varying vec4 tint;  // material colour, and the sky shoulder's base in alpha

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_FrontColor = gl_Color;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;

  // The sky is hundreds of units away; a post quad under the identity
  // modelview is never further than 1.5. Only the sky gets the shoulder
  // (simple.frag's min() never bites with the huge base of the copy). The
  // material colour goes along, constant per vertex: read per pixel it costs
  // the copy a good part of its time.
  float sky = step(2.0, length((gl_ModelViewMatrix * gl_Vertex).xyz));
  tint = vec4(gl_FrontMaterial.diffuse.rgb, mix(1.0e6, 0.5 - 0.5 * 0.45, sky));
}
