// Mesh: a drawable shape that a MeshNode draws in its node's frame. Every mesh
// applies its own material before its geometry.
// It does not push matrices or own a transformation; the Demo a builder made
// a mesh for frees it.
#pragma once

class Mesh {
 public:
  virtual void draw() = 0;
  virtual ~Mesh() = default;
};
