// The small vocabulary every scene builder shares: T/S/R transform nodes,
// control-point curves, particle settings that start from the defaults, layer
// registration with its windows, and keep(), which hands what no node owns to
// the Demo being built, to be freed with it.
// It builds nothing of its own and draws no random numbers, so calling these
// helpers never shifts the production's shared rand() sequence.
#pragma once

#include <initializer_list>
#include <utility>

#include "animation/CatmullRomSpline.h"
#include "animation/Vector3.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "runtime/Demo.h"
#include "runtime/Layer.h"
#include "scene/TransformNode.h"

// The Demo the builders are filling (buildShow sets it around its builders).
void setShowBeingBuilt(Demo* demo);
Demo* showBeingBuilt();

// Transformations, meshes, materials, emitters and curves are shared by
// pointer and owned by no node: each is made as keep(new ...), and the Demo
// being built frees it with itself. Nodes belong to their parents, roots
// and layers to the Demo.
template <class T>
T* keep(T* part) {
  if (Demo* demo = showBeingBuilt()) demo->keep(part);
  return part;
}

// Angles the recipes name, as the floats they are written with.
const float HalfPi = 1.5707963f;
const float Pi = 3.1415927f;
// One beat at 130 BPM (60/130 s) as the recipes' float.
const float OneBeat = 0.46153843f;

Vector3 point(float x, float y, float z);  // w = 1
Vector3 colour(float r, float g, float b, float a = 1.0f);

TransformNode* translateNode(float x, float y, float z);
TransformNode* scaleNode(float x, float y, float z);
TransformNode* rotateNode(float angle, float axisX, float axisY, float axisZ);

// A curve keeps a pointer to its control points: the array lives as long as
// the Demo being built.
CatmullRomSpline* makeSpline(std::initializer_list<Vector3> points, bool closed);

// The recipes name only what differs from the defaults; every system of the
// content is also bounce-free.
ParticleSettings defaultParticles(int count);

// Emitters are plain records: mode first, then their fields in order.
BoxEmitter* boxEmitter(int mode, float width, float height, float depth);
BoxEdgeEmitter* boxEdgeEmitter(int mode, float width, float height, float depth);
SphereEmitter* sphereEmitter(int mode, float radius);
SpiralEmitter* spiralEmitter(int mode, float angle, float phase);

typedef std::pair<float, float> Window;

// One layer per builder call: windows appended in the order given (time
// order), then the layer appended to demo->layers.
Layer* registerLayer(Demo* demo, SceneNode* root, std::initializer_list<Window> windows);
CameraLayer* makeCameraLayer(SceneNode* root, std::initializer_list<Window> windows);
