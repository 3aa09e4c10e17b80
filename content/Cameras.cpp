// Camera paths of the production; see Cameras.h.
// Speeds are curve parameter per second: 1/d runs a curve once in d seconds of
// the camera's own windows (a camera only advances while its layer draws).
#include "content/Cameras.h"

#include "animation/Alternator.h"
#include "animation/Translation.h"
#include "animation/SplineTracker.h"
#include "content/BuildHelpers.h"
#include "content/CameraCuts.h"
#include "runtime/DemoClock.h"
#include "scene/Camera.h"
#include "scene/LightNode.h"

// Like the builders below, puts a Camera on a tracker over an eye curve and a target curve and
// hands its layer to the Demo. Both speeds here are 1 / 22.15, so eye and target each run their
// open curve once between 0 and TitleCut; a moved cut needs new speeds. The curves can differ in
// their number of points, nine and four here, because the speed counts whole curves.
void buildCameraA(Demo* demo) {
  CatmullRomSpline* eye = makeSpline({point(-30, 0, 22), point(-16, 0, 42), point(0, 0, 38), point(15, 0, 43),
                                      point(0, 8, 30), point(4, 10, 20), point(0, 7, 10), point(0, 8, 0),
                                      point(0, 0, -12)},
                                     false);
  CatmullRomSpline* target = makeSpline({point(0, 2, 32), point(2, 0, 20), point(2, -2, -50), point(0, 0, -50)}, false);
  Camera* camera = new Camera(keep(new SplineTracker(eye, target, 0.045146726f, 0.045146726f)));
  // A child of the camera: the light keeps its place relative to the viewer.
  camera->addChild(new LightNode(1, 1, 1, 1, keep(new Translation(0, 10, -80))));
  demo->cameraLayers.push_back(makeCameraLayer(camera, {{0.0f, TitleCut}}));
}

void buildCameraB(Demo* demo) {
  CatmullRomSpline* eye = makeSpline({point(0, 1, -60), point(0, 2, -60), point(0, 2, -60), point(0, 2, 0),
                                      point(0, 0, 15), point(0, 0, 20), point(0, 0, 40), point(0, 0, 100),
                                      point(0, 0, 120)},
                                     false);
  CatmullRomSpline* target = makeSpline({point(0, 2, -70), point(2, 0, -50), point(2, 0, 90), point(0, 0, 100)}, true);
  // 1 / 8.97 takes the eye along its whole curve between TitleCut and CorridorCut (31.12 - 22.15).
  // The target at 0.02 would need 50 s for a lap, so it covers only about 0.18 of its closed
  // curve.
  Camera* camera = new Camera(keep(new SplineTracker(eye, target, 0.111482717f, 0.02f)));
  demo->cameraLayers.push_back(makeCameraLayer(camera, {{TitleCut, CorridorCut}}));
}

void buildCameraC(Demo* demo) {
  CatmullRomSpline* eye = makeSpline({point(100, 0, 20), point(50, 23, -50), point(0, 17, -350), point(-3, 18, -400)}, false);
  CatmullRomSpline* target =
      makeSpline({point(-100, 2, 0), point(0, 2, -20), point(1, 5, -500), point(0, 1, -550)}, false);
  // The target runs its curve once in the 19.95 s window. The eye, at 1 / 35, has covered only
  // about 0.57 of its own when SpheresCut comes, so the rest of its path is not flown.
  Camera* camera = new Camera(keep(new SplineTracker(eye, target, 0.028571429f, 0.050125312f)));
  demo->cameraLayers.push_back(makeCameraLayer(camera, {{CorridorCut, SpheresCut}}));
}

void buildCameraD(Demo* demo) {
  CatmullRomSpline* eye = makeSpline({point(20, 8, 0), point(0, -8, 20), point(-20, 5, 0), point(0, -13, -20)}, true);
  CatmullRomSpline* target = makeSpline({point(10, 0, 0), point(0, 0, 10), point(-10, 0, 0), point(0, 0, -10)}, true);
  // The eye makes two laps for each one of the target. Both pause between the windows: the first,
  // 30 s long, ends after 1.8 eye laps, and the second goes on from there.
  Camera* camera = new Camera(keep(new SplineTracker(eye, target, 0.06f, 0.03f)));
  // 180.8 lies past the show's end at 180 s, so the last frames still have their camera.
  demo->layers.push_back(makeCameraLayer(camera, {{SpheresCut, TerrainCut}, {SpheresAgainCut, SpaceAgainCut}, {SmokeCut, 180.8f}}));
}

void buildCameraE(Demo* demo) {
  CatmullRomSpline* eyeA = makeSpline({point(-9, 14, 40), point(0, 18, 49), point(9, 48, 40), point(0, 55, 50)}, true);
  CatmullRomSpline* targetA =
      makeSpline({point(1, -6, -80), point(0, -60, -80), point(-1, -2, -90), point(0, 10, -200)}, true);
  SplineTracker* trackerA = keep(new SplineTracker(eyeA, targetA, 0.022650056f, 0.082304530f));
  CatmullRomSpline* eyeB =
      makeSpline({point(-90, 34, -200), point(0, 20, -20), point(90, 48, -200), point(-8, 55, -20)}, true);
  CatmullRomSpline* targetB =
      makeSpline({point(6, 10, -60), point(0, 5, -60), point(-1, 12, -60), point(0, 18, -200)}, true);
  // Equal speeds, one lap in 11.15 s, keep eye and target in step, so each eye position comes back
  // with the same target.
  SplineTracker* trackerB = keep(new SplineTracker(eyeB, targetB, 0.089686103f, 0.089686103f));
  // A hold far longer than the show makes the sync event a one-way switch.
  Camera* camera = new Camera(keep(new Alternator(trackerA, trackerB, SyncFlagCameraSwitch, 300.0f)));
  // The last window runs through SkyAndSpaceCut without a break, since only the scenes change
  // there.
  demo->layers.push_back(makeCameraLayer(camera, {{TerrainCut, CheckerCut}, {TerrainAgainCut, SpheresAgainCut}, {SpaceAgainCut, SmokeCut}}));
}

void buildCameraF(Demo* demo) {
  CatmullRomSpline* eye = makeSpline({point(50, 0, -520), point(-20, 0, -550), point(50, 0, -480), point(0, 0, -500)}, true);
  CatmullRomSpline* target =
      makeSpline({point(0, 10, -680), point(20, 0, -600), point(-48, -10, -540), point(-20, 1, -590)}, true);
  // A lap takes the eye 60.15 s and the target 20.15 s: in the 29.23 s window the eye covers about
  // half its curve, the target nearly one and a half laps.
  Camera* camera = new Camera(keep(new SplineTracker(eye, target, 0.016625103f, 0.049627792f)));
  camera->addChild(new LightNode(1, 1, 1, 1, keep(new Translation(0, 0, 10))));
  demo->layers.push_back(makeCameraLayer(camera, {{CheckerCut, TerrainAgainCut}}));
}
