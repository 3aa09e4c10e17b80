// MeshNode: draws one mesh under its transformation.
// It sets no GL state itself: the mesh applies its own material.
#pragma once

#include "scene/TransformNode.h"

class Mesh;

class MeshNode : public TransformNode {
 public:
  MeshNode(Transformation* transformation, Mesh* mesh);

  void draw() override;

  Mesh* mesh;  // not owned; may be shared by several nodes
};
