// ScreenQuad: one full-screen quad in the fixed 640x480 orthographic space,
// shaded by its material, independent of the camera.
// It does nothing at all in the depth pre-pass (no matrices, no depth test,
// not even clearing `updated`).
#pragma once

#include "scene/SceneNode.h"

class Material;

class ScreenQuad : public SceneNode {
 public:
  ScreenQuad(Material* material, bool keepDepthTest);

  // Pushes both matrix stacks (ortho projection, identity modelview), blends
  // with src alpha, and unless keepDepthTest switches depth testing off.
  void begin() override;
  // Applies the material and draws the quad; the material is not released.
  void draw() override;
  // Pops both stacks (modelview mode current afterwards), blending off, and
  // unless keepDepthTest depth testing back on, whatever it was before.
  void end() override;

  bool keepDepthTest;
  Material* material;  // not owned

 protected:
  // The four corners with their texture coordinates, in the screen space.
  static void emitCorners();
};
