// A scene graph of a few thousand nodes using every transformation kind, for
// the allocation test and the traversal benchmark. Like the demo, it is built
// once and never freed: transformations have no virtual destructor, so they
// stay alive with the process.
#pragma once

#include "animation/Alternator.h"
#include "animation/CatmullRomSpline.h"
#include "animation/Combine.h"
#include "animation/FollowSpline.h"
#include "animation/HouseScale.h"
#include "animation/Move.h"
#include "animation/Rotate.h"
#include "animation/Scale.h"
#include "animation/Shaker.h"
#include "animation/SplineTracker.h"
#include "animation/StaticRotation.h"
#include "animation/Translation.h"
#include "scene/Camera.h"
#include "scene/FollowCameraNode.h"
#include "scene/TransformNode.h"

struct ManyNodes {
  SceneNode* root = nullptr;
  Camera* camera = nullptr;
  int nodeCount = 0;
};

inline Transformation* makeTransformation(int i, Interpolant* curve, Interpolant* inner) {
  switch (i % 13) {
    case 0: return new Translation(float(i % 7), 0.5f, -float(i % 5));
    case 1: return new Scale(1.0f, 1.0f + 0.01f * float(i % 9), 1.0f);
    case 2: return new StaticRotation(0.1f * float(i % 17), Vector3{0.3f, 1.0f, 0.2f});
    case 3: return new Move(0.0f, 1.0f, 0.0f, 1.0f, 0.5f);
    case 4: return new RotateX(1.0f, false);
    case 5: return new RotateY(0.7f, true);
    case 6: return new RotateZ(-0.4f, false);
    case 7: return new Shaker(0.0f, 1.0f, 0.0f, 0.05f, 0.2f);
    case 8: return new HouseScale(2.0f, 0.4f);
    case 9: return new Alternator(new Move(1, 0, 0, 1, 1), new RotateY(1.0f, false), 2u, 0.23f);
    case 10: return new Combine(new Translation(0, 2, 0), new RotateZ(0.3f, false));
    case 11: return new FollowSpline(curve, 0.1f);
    // The eye on the outer loop, the target on the inner one in the same
    // plane: they never meet and the view is never vertical.
    default: return new SplineTracker(curve, inner, 0.05f, 0.2f);
  }
}

// A camera root; under it a follow-camera node and `groups` groups of
// `perGroup` transform nodes, plus one small subtree shared by every group.
inline ManyNodes buildManyNodes(int groups, int perGroup) {
  static Vector3 points[4] = {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}};
  static CatmullRomSpline curve(points, 4, true);
  static Vector3 innerPoints[4] = {{5, 0, 0}, {0, 0, 5}, {-5, 0, 0}, {0, 0, -5}};
  static CatmullRomSpline inner(innerPoints, 4, true);
  ManyNodes graph;
  graph.camera = new Camera(new Move(0, 0, 1, 1, 0.1f));
  graph.root = graph.camera;
  FollowCameraNode* sky = new FollowCameraNode;
  sky->addChild(new TransformNode(new RotateY(0.05f, false)));
  graph.root->addChild(sky);
  graph.nodeCount = 3;

  TransformNode* shared = new TransformNode(new RotateX(2.0f, false));
  shared->addChild(new TransformNode(new Translation(0, 0, 1)));
  graph.nodeCount += 2;

  int k = 0;
  for (int g = 0; g < groups; ++g) {
    TransformNode* group = new TransformNode(makeTransformation(k++, &curve, &inner));
    for (int n = 0; n < perGroup; ++n) group->addChild(new TransformNode(makeTransformation(k++, &curve, &inner)));
    group->addChild(shared);
    graph.root->addChild(group);
    graph.nodeCount += 1 + perGroup;
  }
  return graph;
}
