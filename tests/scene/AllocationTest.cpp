// Traversal, update and the math must not allocate: a few thousand nodes are
// run through frames of update, layer steps and two render passes while a
// replaced global operator new counts every allocation.
#include "runtime/Layer.h"
#include "tests/scene/ManyNodes.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GLTest.h"

namespace {

class AllocationTest : public GLTest {};

TEST_F(AllocationTest, FramesOverThousandsOfNodesAllocateNothing) {
  ClockDriver driver;
  ManyNodes graph = buildManyNodes(48, 63);
  ASSERT_GT(graph.nodeCount, 3000);
  CameraLayer cameraLayer(graph.root);
  cameraLayer.addWindow(0.0f, 1.0f);
  cameraLayer.addWindow(1.5f, 100.0f);
  cameraLayer.prime();
  Layer plain(graph.root->children.back());
  plain.addWindow(0.5f, 100.0f);
  plain.prime();

  // The counter itself must work, or a zero below proves nothing.
  gCountAllocations = true;
  int* volatile probe = new int(3);  // volatile: the pair may not be elided
  delete probe;
  gCountAllocations = false;
  ASSERT_EQ(gAllocations.load(), 1);
  gAllocations = 0;

  gCountAllocations = true;
  for (int frame = 0; frame < 120; ++frame) {
    cameraLayer.update();
    plain.update();
    for (int pass = 0; pass < 2; ++pass) {
      cameraLayer.render();
      plain.render();
      plain.finish();
      cameraLayer.finish();
    }
    driver.frame(17);
  }
  gCountAllocations = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_GT(driver.clock.time, 2.0f);
}

}  // namespace
