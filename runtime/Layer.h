// Layer and CameraLayer: switch one scene graph on and off along the
// timeline. A layer holds a root and a list of time windows [start, end);
// inside the current window it updates and draws its root, past its end it
// steps to the next window (one per frame at most), and after the last one it
// stays off for good.
// A CameraLayer leaves its camera's view pushed after render so the layers
// drawn after it are seen through it; finish() pops it. Registration with the
// Demo and the pass order belong to the Demo, not here.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/SceneNode.h"

class Layer {
 public:
  // root is not owned: the Demo that registered the layer frees it.
  explicit Layer(SceneNode* root);

  // Slot order: render, finish, update.
  // If active: begin, draw, renderChildren, end on the root. Leaves the
  // matrix stack as it found it.
  virtual void render();
  // Nothing for a plain layer.
  virtual void finish();
  // The window step; then, if active, the root's update. An inactive layer
  // does not update: its animation pauses and later resumes where it stopped.
  virtual void update();
  // After the three slots, which keep their order.
  virtual ~Layer() = default;

  // Appends one window. Windows go in time order, none starting before the
  // previous one ends (the GL-checks build aborts naming the window); a
  // window whose start is not below its end is never active, the layer just
  // waits it out.
  void addWindow(float start, float end);
  // Before the first frame: loads the first window and resets the root's
  // updated flags. A layer without windows is finished at once.
  void prime();

  SceneNode* root;
  bool finished = false;
  bool active = true;
  float windowStart = 0.0f;
  float windowEnd = 0.0f;
  uint32_t windowIndex = 0;
  std::vector<float> startTimes;
  std::vector<float> endTimes;

 protected:
  // Decides active for this frame at the clock's time and steps past an
  // expired window. Returns false in the one frame the layer becomes
  // finished: that frame updates nothing.
  bool stepWindow();
};

class CameraLayer : public Layer {
 public:
  explicit CameraLayer(SceneNode* root);

  // If active: begin, draw, renderChildren on the root, but not end: the view
  // stays pushed and loaded until finish().
  void render() override;
  // If active: the root's end (pops the view).
  void finish() override;
  // The window step, then the root's update whether active or not (except
  // in the frame it becomes finished). Since only begin/end clear the flag,
  // an inactive camera advances once more after its last drawn frame and
  // then stands still until drawn again.
  void update() override;
};
