#include "geometry/Sphere.h"

#include <GL/glew.h>

#include <cmath>

#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "materials/Material.h"

namespace {

Vector3 normalisedSum(const Vector3& a, const Vector3& b) {
  Vector3 s{a.x + b.x, a.y + b.y, a.z + b.z, 1.0f};
  normalize(&s);
  return s;
}

// 6.28 and 3.14 rather than 2 pi and pi: s runs from 0 at the top to just
// over 0.5 at the bottom, t from 0 to just over 1, mirrored across y = 0.
void sphereTexCoord(const Vector3& p, float* st) {
  const float r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  st[0] = std::acos(p.z / r) / 6.28f;
  const float rxy = std::sqrt(p.x * p.x + p.y * p.y);
  // On the z axis x / rxy is 0 / 0; the pole gets t = 0 like the y = 0 seam.
  st[1] = rxy > 0.0f ? std::acos(p.x / rxy) / 3.14f : 0.0f;
}

}  // namespace

Sphere::Sphere(int depth, Material* material) : triangleCount(0), material(material) {
  const Vector3 t1{0.0f, 0.0f, 1.0f, 1.0f};
  const Vector3 t2{0.0f, 0.942809f, -0.333333f, 1.0f};
  const Vector3 t3{0.816497f, -0.471405f, -0.333333f, 1.0f};
  const Vector3 t4{-0.816497f, -0.471405f, -0.333333f, 1.0f};
  subdivide(t1, t2, t4, depth);
  subdivide(t3, t4, t2, depth);
  subdivide(t1, t3, t2, depth);
  subdivide(t1, t4, t3, depth);

  const size_t n = cornerPositions.size();
  // Blocks are sized once before any pointer into them is taken.
  vertexBlocks.resize(3 * n);
  normalBlocks.resize(3 * n);
  texCoordBlocks.resize(2 * n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = cornerPositions[i];
    const Vector3& nm = cornerNormals[i];
    float* v = &vertexBlocks[3 * i];
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
    float* nb = &normalBlocks[3 * i];
    nb[0] = nm.x, nb[1] = nm.y, nb[2] = nm.z;
    float* st = &texCoordBlocks[2 * i];
    sphereTexCoord(p, st);
    vertexRefs.push_back(v);
    normalRefs.push_back(nb);
    texCoordRefs.push_back(st);
  }
  triangleCount = static_cast<int>(n / 3);
  cornerTangents.assign(n, Vector3{0.0f, 0.0f, 0.0f, 1.0f});
  cornerBitangents.assign(n, Vector3{0.0f, 0.0f, 0.0f, 1.0f});
  computeTangents();
}

// Every level reverses the winding of what it produces; with culling off
// nothing depends on it.
void Sphere::subdivide(const Vector3& u, const Vector3& v, const Vector3& w, int depth) {
  if (depth > 0) {
    const Vector3 uv = normalisedSum(u, v);
    const Vector3 uw = normalisedSum(u, w);
    const Vector3 vw = normalisedSum(v, w);
    subdivide(u, uw, uv, depth - 1);
    subdivide(w, vw, uw, depth - 1);
    subdivide(v, uv, vw, depth - 1);
    subdivide(uv, uw, vw, depth - 1);
    return;
  }
  cornerNormals.push_back(u);
  cornerNormals.push_back(v);
  cornerNormals.push_back(w);
  cornerPositions.push_back(u);
  cornerPositions.push_back(v);
  cornerPositions.push_back(w);
}

void Sphere::computeTangents() {
  for (size_t i = 0; i + 2 < cornerPositions.size(); i += 3) {
    const Vector3& q0 = cornerPositions[i];
    const Vector3& q1 = cornerPositions[i + 1];
    const Vector3& q2 = cornerPositions[i + 2];
    const float* st0 = texCoordRefs[i];
    const float* st1 = texCoordRefs[i + 1];
    const float* st2 = texCoordRefs[i + 2];
    const float ds1 = st1[0] - st0[0], dt1 = st1[1] - st0[1];
    const float ds2 = st2[0] - st0[0], dt2 = st2[1] - st0[1];
    const float d1[3] = {q1.x - q0.x, q1.y - q0.y, q1.z - q0.z};
    const float d2[3] = {q2.x - q0.x, q2.y - q0.y, q2.z - q0.z};
    float tangent[3] = {0.0f, 0.0f, 0.0f};
    float bitangent[3] = {0.0f, 0.0f, 0.0f};
    for (int a = 0; a < 3; ++a) {
      // k = (d1[a], ds1, dt1) x (d2[a], ds2, dt2); k.x does not depend on a.
      const float kx = ds1 * dt2 - dt1 * ds2;
      const float ky = dt1 * d2[a] - d1[a] * dt2;
      const float kz = d1[a] * ds2 - ds1 * d2[a];
      if (kx != 0.0f) {
        tangent[a] = -ky / kx;
        bitangent[a] = -kz / kx;
      }
    }
    Vector3& t = cornerTangents[i];
    Vector3& b = cornerBitangents[i];
    t.x = tangent[0], t.y = tangent[1], t.z = tangent[2];
    b.x = bitangent[0], b.y = bitangent[1], b.z = bitangent[2];
    normalize(&t);
    normalize(&b);
    cornerTangents[i + 1] = cornerTangents[i + 2] = t;
    cornerBitangents[i + 1] = cornerBitangents[i + 2] = b;
    for (size_t j = i; j < i + 3; ++j) {
      Vector3& tj = cornerTangents[j];
      cross(&tj, &tj, &cornerBitangents[j]);
      const Vector3& nj = cornerNormals[j];
      if (tj.x * nj.x + tj.y * nj.y + tj.z * nj.z < 0.0f) {
        tj.x = -tj.x, tj.y = -tj.y, tj.z = -tj.z;
      }
    }
  }
}

void Sphere::draw() {
  material->apply();
  if (!gFrame.drawing()) return;
  const int tangent = gShaders.attribLocation("Tangent");
  glBegin(GL_TRIANGLES);
  for (size_t i = 0; i < cornerPositions.size(); ++i) {
    glNormal3fv(normalRefs[i]);
    glTexCoord2fv(texCoordRefs[i]);
    // Location -1 (fixed function, or a program without the attribute) would
    // be GL_INVALID_VALUE on every corner.
    if (tangent >= 0) {
      const Vector3& t = cornerTangents[i];
      glVertexAttrib3f(static_cast<GLuint>(tangent), t.x, t.y, t.z);
    }
    glVertex3fv(vertexRefs[i]);
  }
  glEnd();
}
