// Shared builder vocabulary; see BuildHelpers.h.
#include "content/BuildHelpers.h"

#include "animation/Scale.h"
#include "animation/StaticRotation.h"
#include "animation/Translation.h"

namespace {
// Null when no build is under way: keep() and makeSpline() then still return their objects but
// hand them to no Demo, which leaves freeing them to the caller.
Demo* gBuilding = nullptr;
}

// Stores only the pointer, so it must be cleared or replaced before that Demo is destroyed; a
// later keep() would otherwise reach a dead object.
void setShowBeingBuilt(Demo* demo) { gBuilding = demo; }
Demo* showBeingBuilt() { return gBuilding; }

Vector3 point(float x, float y, float z) {
  Vector3 v;
  v.x = x;
  v.y = y;
  v.z = z;
  v.w = 1.0f;
  return v;
}

Vector3 colour(float r, float g, float b, float a) {
  Vector3 v;
  v.x = r;
  v.y = g;
  v.z = b;
  v.w = a;
  return v;
}

// Only the Translation goes through keep(): the node belongs to its parent, and keeping it too
// would give it two owners. scaleNode and rotateNode follow the same rule.
TransformNode* translateNode(float x, float y, float z) { return new TransformNode(keep(new Translation(x, y, z))); }

TransformNode* scaleNode(float x, float y, float z) { return new TransformNode(keep(new Scale(x, y, z))); }

TransformNode* rotateNode(float angle, float axisX, float axisY, float axisZ) {
  return new TransformNode(keep(new StaticRotation(angle, point(axisX, axisY, axisZ))));
}

CatmullRomSpline* makeSpline(std::initializer_list<Vector3> points, bool closed) {
  // The list's elements last only for the call, while the curve goes on using its control points,
  // so they are copied to the heap.
  Vector3* array = new Vector3[points.size()];
  // Memory from new[] needs delete[], so the array is handed over apart from the curve, which goes
  // through keep().
  if (Demo* demo = showBeingBuilt()) demo->keepArray(array);
  int count = 0;
  for (const Vector3& p : points) array[count++] = p;
  return keep(new CatmullRomSpline(array, count, closed));
}

ParticleSettings defaultParticles(int count) {
  ParticleSettings settings;
  settings.count = count;
  settings.bounce = false;
  return settings;
}

BoxEmitter* boxEmitter(int mode, float width, float height, float depth) {
  BoxEmitter* e = keep(new BoxEmitter());
  e->mode = mode;
  e->width = width;
  e->height = height;
  e->depth = depth;
  return e;
}

BoxEdgeEmitter* boxEdgeEmitter(int mode, float width, float height, float depth) {
  BoxEdgeEmitter* e = keep(new BoxEdgeEmitter());
  e->mode = mode;
  e->width = width;
  e->height = height;
  e->depth = depth;
  return e;
}

SphereEmitter* sphereEmitter(int mode, float radius) {
  SphereEmitter* e = keep(new SphereEmitter());
  e->mode = mode;
  e->radius = radius;
  return e;
}

SpiralEmitter* spiralEmitter(int mode, float angle, float phase) {
  SpiralEmitter* e = keep(new SpiralEmitter());
  e->mode = mode;
  e->angle = angle;
  e->phase = phase;
  return e;
}

static void addWindows(Layer* layer, std::initializer_list<Window> windows) {
  for (const Window& w : windows) layer->addWindow(w.first, w.second);
}

Layer* registerLayer(Demo* demo, SceneNode* root, std::initializer_list<Window> windows) {
  Layer* layer = new Layer(root);
  addWindows(layer, windows);
  // Appending makes the order of the builder calls the order of the layers.
  demo->layers.push_back(layer);
  return layer;
}

// Leaves the layer unregistered: the caller has to push it into demo->layers or
// demo->cameraLayers, and until then the Demo does not know it.
CameraLayer* makeCameraLayer(SceneNode* root, std::initializer_list<Window> windows) {
  CameraLayer* layer = new CameraLayer(root);
  addWindows(layer, windows);
  return layer;
}
