// The production built once per test process, exactly as the entry builds
// it (seed 1337, then the start-up script), for the structural tests to
// inspect, and the fixture that hands it to them. Building is real:
// programs, images, noise, font, post stage.
#pragma once

#include <vector>

#include "runtime/Demo.h"
#include "runtime/Layer.h"
#include "tests/support/GLTest.h"

Demo* production();

// Fixture for the tests that inspect the built production: the GL context and
// the production exist in SetUp, with demo pointing at it.
class ProductionTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    demo = production();
  }
  Demo* demo = nullptr;
};

// Scene number (1..20) of every entry of demo->layers, in the registration
// order the timeline fixes, written out independently of the script.
std::vector<int> expectedLayerScenes();

// The layers of one scene number, in registration order.
std::vector<Layer*> layersOfScene(Demo* demo, int scene);

// Start <= t < end for some window of the layer.
bool inWindow(const Layer* layer, float t);
