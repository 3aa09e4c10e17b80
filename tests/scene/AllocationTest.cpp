// Traversal, update and the math must not allocate: a few thousand nodes are
// run through frames of update, layer steps and two render passes while a
// replaced global operator new counts every allocation.
#include <atomic>
#include <cstdlib>
#include <new>

#include "runtime/Layer.h"
#include "tests/scene/ManyNodes.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/GLTest.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// GCC sees malloc inside the replaced operator new and free inside the
// replaced delete and warns about a mismatch that is, here, the intent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
  counting = true;
  int* volatile probe = new int(3);  // volatile: the pair may not be elided
  delete probe;
  counting = false;
  ASSERT_EQ(allocations.load(), 1);
  allocations = 0;

  counting = true;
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
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(driver.clock.time, 2.0f);
}

}  // namespace
