// The node protocol: traversal order, the updated guard along shared paths,
// transform nodes on the real GL matrix stack, ownership, and the debug
// checks that catch a node leaving the stacks or GL error state dirty.
#include <algorithm>
#include <cstdlib>

#include "animation/Translation.h"
#include "tests/scene/SceneFixtures.h"
#include "tests/support/GLTest.h"
#include "tests/support/StateBreakers.h"

namespace {

typedef std::vector<std::string> Log;

class SceneNodeTest : public SceneGLTest {};

TEST_F(SceneNodeTest, RenderIsDepthFirstWithOwnDrawBeforeChildren) {
  RecordingNode* root = new RecordingNode("root", &log);
  RecordingNode* a = new RecordingNode("a", &log);
  RecordingNode* b = new RecordingNode("b", &log);
  root->addChild(a);
  root->addChild(b);
  a->addChild(new RecordingNode("a1", &log));
  renderPass(root);
  // The whole subtree of a is closed before b begins, and siblings run in the order they were
  // added. The root's end comes last, so its state spans everything below it.
  Log expected = {"begin root", "draw root", "begin a", "draw a", "begin a1", "draw a1", "end a1",
                  "end a",      "begin b",   "draw b",  "end b",   "end root"};
  EXPECT_EQ(log, expected);
  // Nodes own their children, so this frees a, b and a1 as well; that is why children are created
  // with new.
  delete root;
}

TEST_F(SceneNodeTest, LeafUpdateOnlySetsTheFlagAndEndClearsIt) {
  SceneNode leaf;
  leaf.renderChildren();
  leaf.update();
  EXPECT_TRUE(leaf.updated);
  leaf.end();
  EXPECT_FALSE(leaf.updated);
}

// One subtree hangs under two parents. The updated flag keeps its transformation from advancing
// twice, while rendering still visits it once per parent. The transformations are declared before
// root, so they outlive the nodes that point to them.
TEST_F(SceneNodeTest, SharedChildIsDrawnPerParentButUpdatedOncePerFrame) {
  Translation left(5, 0, 0), up(0, 7, 0);
  CountingTransformation spin;
  std::vector<DrawRecord> draws;
  SceneNode root;
  TransformNode* parentA = new TransformNode(&left);
  TransformNode* parentB = new TransformNode(&up);
  TransformNode* shared = new TransformNode(&spin);
  shared->addChild(new RecordingNode("leaf", &log, &draws));
  parentA->addChild(shared);
  parentB->addChild(shared);
  root.addChild(parentA);
  root.addChild(parentB);

  for (int frame = 1; frame <= 3; ++frame) {
    // The first call raises the flag and the second stops at it. The end calls of the render
    // passes below lower it again, which lets the next frame advance.
    root.update();
    root.update();  // a second update in the same frame changes nothing
    EXPECT_EQ(spin.updates, frame);
    draws.clear();
    renderPass(&root);  // the depth pre-pass
    renderPass(&root);  // the colour pass
    // Two parents times two passes. In frame 2 the x translation is 5 + 2 = 7 under the left
    // parent and 2 under the other, whose y is 7.
    ASSERT_EQ(draws.size(), 4u);
    // Under each parent's matrix, then the shared transformation on top.
    EXPECT_FLOAT_EQ(draws[0].modelview[12], 5.0f + frame);
    EXPECT_FLOAT_EQ(draws[0].modelview[13], 0.0f);
    EXPECT_FLOAT_EQ(draws[1].modelview[12], float(frame));
    EXPECT_FLOAT_EQ(draws[1].modelview[13], 7.0f);
  }
  // The log is not cleared between frames, and RecordingNode logs an update just when its flag is
  // down, so this counts one effective update per frame.
  EXPECT_EQ(std::count(log.begin(), log.end(), "update leaf"), 3);
}

// The guard belongs to the node, not to the transformation: each of the two nodes has its own
// flag, so each one advances the shared object.
TEST_F(SceneNodeTest, TransformationSharedByTwoNodesAdvancesTwice) {
  CountingTransformation shared;
  SceneNode root;
  root.addChild(new TransformNode(&shared));
  root.addChild(new TransformNode(&shared));
  root.update();
  EXPECT_EQ(shared.updates, 2);
}

TEST_F(SceneNodeTest, UpdatedButNotRenderedSubtreeStandsStill) {
  CountingTransformation motion;
  TransformNode root(&motion);
  root.update();
  // Nothing has lowered the flag since the first update, so these five calls return without
  // advancing. Either resetUpdate or a render pass is needed before the next step, as the counts 2
  // and 3 below show.
  for (int i = 0; i < 5; ++i) root.update();  // frames without a render
  EXPECT_EQ(motion.updates, 1);

  root.resetUpdate();
  root.update();
  EXPECT_EQ(motion.updates, 2);

  renderPass(&root);
  root.update();
  EXPECT_EQ(motion.updates, 3);
}

TEST_F(SceneNodeTest, ResetUpdateReachesTheWholeSubtreeWhateverTheFlags) {
  SceneNode root;
  SceneNode* child = new SceneNode;
  SceneNode* grandchild = new SceneNode;
  root.addChild(child);
  child->addChild(grandchild);
  root.update();
  // With the root's flag down and those below still up, a reset that stopped at a lowered flag
  // would leave the descendants stuck.
  root.updated = false;  // as if only the root had been ended
  root.resetUpdate();
  EXPECT_FALSE(child->updated);
  EXPECT_FALSE(grandchild->updated);
}

TEST_F(SceneNodeTest, RenderPassRestoresStackDepthAndMatrix) {
  Translation a(1, 2, 3), b(0, -4, 0);
  SceneNode root;
  TransformNode* outer = new TransformNode(&a);
  outer->addChild(new TransformNode(&b));
  outer->addChild(new TransformNode(&a));
  root.addChild(outer);
  // Starts from a matrix other than identity; otherwise a node that reset the matrix instead of
  // popping it would pass.
  glTranslatef(0.5f, 0.0f, 0.0f);
  float before[16], after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
  renderPass(&root);
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  // Exact comparison is right here, because a pop brings back the saved matrix, while undoing the
  // transformation by its inverse could leave rounding errors.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]);

  // Inside, begin pushes one matrix and multiplies on the right.
  outer->begin();
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + 1);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  // The starting 0.5 plus the node's 1 gives 1.5 in x.
  EXPECT_FLOAT_EQ(after[12], 1.5f);
  EXPECT_FLOAT_EQ(after[13], 2.0f);
  outer->end();
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
}

// The counter rises in RecordingNode's destructor, and the plain nodes do not count. The result is
// 2, for shared and onlyA; deleting shared once per parent would raise it further.
TEST_F(SceneNodeTest, DestroyingAParentDestroysItsSubtreeAndSharedChildrenOnce) {
  int destroyed = 0;
  SceneNode* root = new SceneNode;
  SceneNode* a = new SceneNode;
  SceneNode* b = new SceneNode;
  RecordingNode* shared = new RecordingNode("shared", &log, nullptr, &destroyed);
  a->addChild(shared);
  b->addChild(shared);
  a->addChild(new RecordingNode("onlyA", &log, nullptr, &destroyed));
  root->addChild(a);
  root->addChild(b);
  delete root;
  EXPECT_EQ(destroyed, 2);
}

#ifdef DEMO_GL_CHECKS
// Runs in the child process of a death test. If no check stops the render, exit(0) ends the
// process with success, which EXPECT_DEATH reports as a failure and the last EXPECT_EXIT requires.
void renderUnder(SceneNode* child) {
  SceneNode root;
  root.addChild(child);
  renderPass(&root);
  exit(0);
}

TEST_F(SceneNodeTest, DebugChecksNameTheNodeThatBrokeTheState) {
  // The threadsafe style runs the test binary again for each death test, so the child sets up its
  // own GL context instead of using one inherited through fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The depth is 2 before the node runs: the stack's initial matrix plus the one pushed in SetUp.
  EXPECT_DEATH(renderUnder(new PushesWithoutPop), "PushesWithoutPop changed the modelview stack depth from 2 to 3");
  EXPECT_DEATH(renderUnder(new PushesProjection), "PushesProjection changed the projection stack depth");
  EXPECT_DEATH(renderUnder(new PushesAttrib), "PushesAttrib changed the attribute stack depth from 0 to 1");
  EXPECT_DEATH(renderUnder(new LeavesGLError), "LeavesGLError left GL error 0x0500 pending");
  // A well-behaved subtree passes the same checks.
  EXPECT_EXIT(renderUnder(new SceneNode), testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
