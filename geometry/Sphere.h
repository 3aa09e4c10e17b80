// Sphere: the unit sphere from a regular tetrahedron subdivided depth times
// (4 * 4^depth triangles, corners not shared), with a spherical texture
// mapping and a per-corner "Tangent" derived from it. Built once, drawn in
// immediate mode every time.
// It does not use a display list: the "Tangent" location is taken from the
// program its material has just selected, on every draw.
#pragma once

#include <vector>

#include "animation/Vector3.h"
#include "geometry/Mesh.h"

class Material;

class Sphere : public Mesh {
 public:
  // Pure CPU work; needs no GL context.
  Sphere(int depth, Material* material);

  // Applies the material (its release() is not called) and sends every
  // corner. A program without a "Tangent" attribute gets no tangent at all.
  void draw() override;

  // Corner i of triangle k is entry 3k + i of every list below. The Refs
  // arrays point into the blocks, three floats (two for texture coordinates)
  // per corner, in the form glVertex3fv and friends take.
  std::vector<const float*> vertexRefs;
  std::vector<const float*> normalRefs;
  std::vector<const float*> texCoordRefs;
  int triangleCount;
  std::vector<Vector3> cornerPositions;
  std::vector<Vector3> cornerNormals;
  std::vector<Vector3> cornerTangents;
  std::vector<Vector3> cornerBitangents;
  Material* material;

  // Recomputes cornerTangents and cornerBitangents from cornerPositions,
  // cornerNormals and texCoordRefs (the constructor's last step). A triangle
  // whose texture coordinates have zero area gets zero tangents.
  void computeTangents();

 private:
  void subdivide(const Vector3& u, const Vector3& v, const Vector3& w, int depth);

  std::vector<float> vertexBlocks;
  std::vector<float> normalBlocks;
  std::vector<float> texCoordBlocks;
};
