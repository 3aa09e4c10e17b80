#version 110
// Per-pixel Phong with the front material (ambient, diffuse, white specular,
// shininess), the one light of the light table and a fixed key light, plus a
// bump taken from the colour map's luminance and a faint rim so bodies read
// against black space. lightColor is all zero until a light node has been
// drawn; the key light, the rim and the ambient term then carry the picture.
// The tangent may be missing (the current attribute value, often zero) or
// nearly parallel to the normal; the frame then comes from the normal alone.
uniform sampler2D colorMap;
uniform vec4 lightPosition;
uniform vec4 lightColor;
varying vec3 eyePos;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
varying vec2 texCoord;

float luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

void main() {
  vec3 n = normalize(eyeNormal);
  vec3 t = eyeTangent - n * dot(n, eyeTangent);
  if (dot(t, t) < 0.01) t = cross(n, abs(n.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0));
  t = normalize(t);
  vec3 b = cross(n, t);

  vec3 albedo = texture2D(colorMap, texCoord).rgb;
  const float e = 1.0 / 256.0;
  float h = luma(albedo);
  float hs = luma(texture2D(colorMap, texCoord + vec2(e, 0.0)).rgb);
  float ht = luma(texture2D(colorMap, texCoord + vec2(0.0, e)).rgb);
  n = normalize(n + (t * (h - hs) + b * (h - ht)) * 3.0);

  vec3 v = normalize(-eyePos);
  vec3 l = normalize(lightPosition.xyz - eyePos);
  float diffuse = max(dot(n, l), 0.0);
  float specular = 0.0;
  if (diffuse > 0.0) specular = pow(max(dot(reflect(-l, n), v), 0.0), gl_FrontMaterial.shininess);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);

  // A fixed key light from the viewer's upper left: the table's light often
  // sits behind the bodies or far off, and the spheres must still read as
  // glossy, phonged bodies.
  vec3 key = normalize(vec3(-0.45, 0.6, 0.65));
  float keyDiffuse = max(dot(n, key), 0.0);
  float keySpecular = pow(max(dot(reflect(-key, n), v), 0.0), gl_FrontMaterial.shininess);

  vec3 c = albedo * (gl_FrontMaterial.ambient.rgb + gl_FrontMaterial.diffuse.rgb * (lightColor.rgb * diffuse + 0.55 * keyDiffuse));
  c += gl_FrontMaterial.specular.rgb * (lightColor.rgb * specular + 0.6 * keySpecular);
  c += gl_FrontMaterial.diffuse.rgb * rim * 0.35;
  gl_FragColor = vec4(c, gl_FrontMaterial.diffuse.a);
}
