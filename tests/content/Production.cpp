/*
 * Builds the production on the first call and returns that same one afterwards, and finds a
 * scene's layers by pairing the expected scene list with the registered layers index by index.
 */
#include "tests/content/Production.h"

#include <cstdlib>

#include "content/Startup.h"
#include "tests/support/GLTest.h"

Demo* production() {
  static Demo* demo = nullptr;
  if (!demo) {
    ensureGLContext();
    // Seeded right before the script, so that its first draw is the first of the sequence.
    srand(1337);
    demo = runStartupScript();
  }
  return demo;
}

std::vector<int> expectedLayerScenes() {
  std::vector<int> scenes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10, 10, 10, 11};
  // This insert takes the count first: 110 entries of scene 12.
  scenes.insert(scenes.end(), 110, 12);
  scenes.insert(scenes.end(), {9, 9, 13, 14, 15, 15, 15});
  scenes.insert(scenes.end(), 25, 16);
  scenes.insert(scenes.end(), {17, 18, 19, 9, 9, 9, 9, 9});
  scenes.insert(scenes.end(), 10, 20);
  return scenes;
}

std::vector<Layer*> layersOfScene(Demo* demo, int scene) {
  std::vector<int> scenes = expectedLayerScenes();
  std::vector<Layer*> found;
  for (size_t i = 0; i < scenes.size() && i < demo->layers.size(); ++i)
    if (scenes[i] == scene) found.push_back(demo->layers[i]);
  return found;
}

bool inWindow(const Layer* layer, float t) {
  for (size_t i = 0; i < layer->startTimes.size(); ++i)
    if (layer->startTimes[i] <= t && t < layer->endTimes[i]) return true;
  return false;
}
