// Mesh: a drawable shape that a MeshNode draws in its node's frame. Every mesh
// applies its own material before its geometry.
// It does not push matrices or own a transformation; meshes live until the
// program ends and are never deleted through the base.
#pragma once

class Mesh {
 public:
  virtual void draw() = 0;

 protected:
  ~Mesh() = default;
};
