// Sphere and checker-plane scenes; see ShapeScenes.h.
#include "content/ShapeScenes.h"

#include "animation/Alternator.h"
#include "animation/Rotate.h"
#include "animation/Scale.h"
#include "animation/Translation.h"
#include "content/BuildHelpers.h"
#include "geometry/Grid.h"
#include "geometry/Sphere.h"
#include "gpu/ResourceIds.h"
#include "materials/Diffuse.h"
#include "materials/DiffuseTexture.h"
#include "runtime/DemoClock.h"
#include "scene/MeshNode.h"
#include "scene/ScreenQuad.h"

namespace {
struct PulsingSphere {
  float x, z;
  float first[3], second[3];
  int shininess;
  float r, g, b;
};
}  // namespace

// The steady RotateY hangs under the RotateZ, so the spheres circle the frame's own y axis while
// that axis is itself tipped about z. Swapping the two nodes would give a different motion.
void buildPulsingSpheres(Demo* demo) {
  // The outer spin stops and restarts on every beat; the inner one is steady.
  TransformNode* root = new TransformNode(keep(new RotateZ(3.4033923f, true)));
  TransformNode* spin = new TransformNode(keep(new RotateY(3.4033923f, false)));
  root->addChild(spin);

  // Each row holds x and z on the frame, the resting scale, the beat scale, the shininess and the
  // colour. The first sphere goes from tall (2, 4, 2) to flat (4, 1, 4).
  const PulsingSphere spheres[4] = {
      {-4, -5, {2, 4, 2}, {4, 1, 4}, 64, 1, 1, 1},
      {4, -5, {2, 2, 2}, {3, 1, 3}, 32, 0.8f, 0.8f, 1},
      {-4, 5, {2, 1, 2}, {1, 4, 1}, 32, 1, 0, 0},
      {4, 5, {1, 4, 1}, {4, 1, 4}, 8, 1, 1, 1},
  };
  for (const PulsingSphere& p : spheres) {
    TransformNode* place = translateNode(p.x, -2, p.z);
    // Each sphere has an Alternator of its own, but all four share the same flag and duration, so
    // they change shape together.
    Alternator* pulse = keep(new Alternator(keep(new Scale(p.first[0], p.first[1], p.first[2])),
                                       keep(new Scale(p.second[0], p.second[1], p.second[2])), BeatFlagBar, OneBeat));
    // The scale belongs to the mesh below the placement, so a pulse changes the sphere's shape and
    // leaves its centre where it is.
    place->addChild(new MeshNode(
        pulse, keep(new Sphere(3, keep(new DiffuseTexture(LitSolidProgram, CloudSlot, p.shininess, colour(p.r, p.g, p.b, 1)))))));
    spin->addChild(place);
  }
  // The first window starts and ends where two white fades meet in the start-up script (51.07 s
  // and 81.07 s). Move the fades with it.
  registerLayer(demo, root, {{51.07f, 81.07f}, {144.1f, 147.8f}});
}

// A Grid starts at its corner, not its centre: shifting 5000 units by -2500 in x and -4800 in z
// makes each plane span x -2500 to 2500 and z -4800 to 200.
void buildCheckerPlanes(Demo* demo) {
  TransformNode* root = translateNode(0, 0, 0);
  root->addChild(new ScreenQuad(keep(new Diffuse(FlatProgram, colour(0.95f, 0.95f, 0.95f, 1))), false));
  // Each plane has a material of its own.
  root->addChild(new MeshNode(keep(new Translation(-2500, 10, -4800)),
                              keep(new Grid(keep(new Diffuse(CheckerProgram, colour(0.8f, 0.8f, 0.8f, 1))), 1, 5000))));
  root->addChild(new MeshNode(keep(new Translation(-2500, -10, -4800)),
                              keep(new Grid(keep(new Diffuse(CheckerProgram, colour(0.8f, 0.8f, 0.8f, 1))), 1, 5000))));
  // This window fills the gap between the first two windows of the sky dome, 110.77 s to 140 s.
  registerLayer(demo, root, {{110.77f, 140.0f}});
}
