#include "runtime/Layer.h"

#include "runtime/DemoClock.h"

#ifdef DEMO_GL_CHECKS
#include <cstdio>
#include <cstdlib>

#include "gpu/StateCheck.h"
#endif

Layer::Layer(SceneNode* root) : root(root) {}

void Layer::addWindow(float start, float end) {
#ifdef DEMO_GL_CHECKS
  // The step only ever moves forward: a window that starts before the
  // previous one ends would be entered late or skipped outright.
  if (!endTimes.empty() && start < endTimes.back()) {
    fprintf(stderr, "Layer::addWindow: window (%g, %g) starts before the previous window ends at %g: add windows in time order\n",
            start, end, endTimes.back());
    abort();
  }
#endif
  startTimes.push_back(start);
  endTimes.push_back(end);
}

void Layer::prime() {
  if (startTimes.empty()) {
    // Nothing to show: reading a first window here would run off the list.
    finished = true;
    active = false;
  } else {
    windowStart = startTimes[0];
    windowEnd = endTimes[0];
  }
  root->resetUpdate();
}

bool Layer::stepWindow() {
  float t = gClock->time;
  active = windowStart <= t && t < windowEnd;
  if (!finished && windowEnd < t) {
    windowIndex += 1;
    // >= size rather than > size - 1: the unsigned size - 1 of an empty list
    // would wrap and let the index run past the end.
    if (windowIndex >= startTimes.size()) {
      finished = true;
      active = false;
      return false;
    }
    // The new window takes effect at the next update; this frame stays off.
    windowStart = startTimes[windowIndex];
    windowEnd = endTimes[windowIndex];
  }
  return true;
}

void Layer::render() {
  if (!active) return;
#ifdef DEMO_GL_CHECKS
  // The root's own begin and end are nobody's child: only this sees them.
  StateCheck depths;
#endif
  root->begin();
  root->draw();
  root->renderChildren();
  root->end();
#ifdef DEMO_GL_CHECKS
  StateCheck::expectNoError("layer root", &typeid(*root), "check the GL calls of its begin, draw and end");
  depths.expectSameDepths("layer root", &typeid(*root), "a layer must leave the stacks as it found them");
#endif
}

void Layer::finish() {}

void Layer::update() {
  if (!stepWindow()) return;
  if (active) root->update();
}

CameraLayer::CameraLayer(SceneNode* root) : Layer(root) {}

void CameraLayer::render() {
  if (!active) return;
  root->begin();
  root->draw();
  root->renderChildren();
#ifdef DEMO_GL_CHECKS
  // The depths are left changed on purpose until finish; the Demo checks
  // them over the whole pass.
  StateCheck::expectNoError("camera layer root", &typeid(*root), "check the GL calls of its begin and draw");
#endif
}

void CameraLayer::finish() {
  if (!active) return;
  root->end();
#ifdef DEMO_GL_CHECKS
  StateCheck::expectNoError("camera layer root", &typeid(*root), "check the GL calls of its end");
#endif
}

void CameraLayer::update() {
  if (!stepWindow()) return;
  root->update();
}
