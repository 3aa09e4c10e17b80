#include "runtime/Layer.h"

#include "runtime/DemoClock.h"

Layer::Layer(SceneNode* root) : root(root) {}

void Layer::addWindow(float start, float end) {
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
  root->begin();
  root->draw();
  root->renderChildren();
  root->end();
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
}

void CameraLayer::finish() {
  if (active) root->end();
}

void CameraLayer::update() {
  if (!stepWindow()) return;
  root->update();
}
