// TransformNode: applies a Transformation's matrix to the current GL matrix
// around its own drawing and its children's (push + multiply in begin, pop in
// end). Most drawable kinds derive from it. It selects no matrix mode: during
// scene rendering the current matrix is the modelview.
#pragma once

#include "animation/Transformation.h"
#include "scene/SceneNode.h"

class TransformNode : public SceneNode {
 public:
  // Not owned, never null; may be shared with other nodes.
  explicit TransformNode(Transformation* transformation);

  // Advances the transformation, then the children, once per frame per node.
  // TRAP: the guard is per node, so a transformation referenced by two nodes
  // advances twice per frame.
  void update() override;
  // glPushMatrix, then current = current * transformation.
  void begin() override;
  // Clears updated and pops the one matrix begin pushed.
  void end() override;

  Transformation* transformation;
};
