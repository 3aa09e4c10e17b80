#version 110
// Corridor walls (scaled boxes) and floor (a grid): builds a surface frame per
// vertex and planar texture coordinates in the mesh's scaled units, so the
// textures tile at one size however long the box is stretched.
// "Tangent" is used when it is a real tangent; boxes compiled without it and
// the grid, which has none, get a frame derived from the normal, so the
// texture coordinates always follow the frame the lighting uses.
attribute vec3 Tangent;
varying vec2 texCoord;
varying vec3 viewDir;   // surface frame (tangent, bitangent, normal)
varying vec3 lightDir;  // surface frame
varying float along;    // scaled units along the corridor axis
varying float eyeDist;

uniform vec4 lightPosition;

void main() {
  vec3 n = normalize(gl_Normal);
  vec3 t = Tangent - n * dot(n, Tangent);
  if (dot(t, t) < 0.25) t = abs(n.y) > 0.5 ? vec3(1.0, 0.0, 0.0) : normalize(cross(vec3(0.0, 1.0, 0.0), n));
  t = normalize(t);
  vec3 b = cross(n, t);

  // The modelview's column lengths are the node's scale (the view is rigid).
  vec3 scale = vec3(length(gl_ModelViewMatrix[0].xyz), length(gl_ModelViewMatrix[1].xyz),
                    length(gl_ModelViewMatrix[2].xyz));
  vec3 p = gl_Vertex.xyz * scale;
  texCoord = vec2(dot(p, t), dot(p, b)) / 16.0;
  along = p.z;

  vec3 eyePos = (gl_ModelViewMatrix * gl_Vertex).xyz;
  vec3 et = normalize(gl_NormalMatrix * t);
  vec3 eb = normalize(gl_NormalMatrix * b);
  vec3 en = normalize(gl_NormalMatrix * n);
  vec3 v = -eyePos;
  vec3 l = lightPosition.xyz - eyePos;
  viewDir = vec3(dot(v, et), dot(v, eb), dot(v, en));
  lightDir = vec3(dot(l, et), dot(l, eb), dot(l, en));
  eyeDist = length(eyePos);
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
