// MeshNode, LightNode and BackgroundColorNode in a real context: what reaches
// GL and the light table, and the matrix stacks around them.
#include <GL/glew.h>

#include "geometry/Box.h"
#include "gpu/ShaderLibrary.h"
#include "materials/Diffuse.h"
#include "scene/BackgroundColorNode.h"
#include "scene/LightNode.h"
#include "scene/LightTable.h"
#include "scene/MeshNode.h"
#include "scene/SceneNode.h"
#include "tests/support/Feedback.h"
#include "tests/support/SettableTransformation.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestProgram.h"

namespace {

// The nodes under test write to the program, blending, the clear colour and the global light
// table. Each is put back here, before the base TearDown runs, so that one test's lights do not
// show up in the next.
class NodeTest : public GLTest {
 protected:
  void TearDown() override {
    glUseProgram(0);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
    gLights = LightTable();
    GLTest::TearDown();
  }
};

// Renders one node the way a parent's renderChildren does.
void renderNode(SceneNode& node) {
  node.begin();
  node.draw();
  node.renderChildren();
  node.end();
}

TEST_F(NodeTest, MeshNodeDrawsItsMeshUnderItsTransformation) {
  // ftransform applies the fixed-function matrices, so the captured vertices depend on what the
  // node left on the modelview stack. The id 44 ties this program to the Diffuse below.
  registerTestProgram(44, "void main() { gl_Position = ftransform(); }", "void main() { gl_FragColor = vec4(1.0); }");
  Diffuse plain(44, Vector3{1, 1, 1, 1});
  Box box(&plain);
  SettableTransformation place(2, -1, 0.5f);
  MeshNode node(&place, &box);
  const GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
  std::vector<FeedbackPolygon> polygons = captureFeedback(4.0f, [&] {
    node.begin();
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + 2) << "the capture's push and the node's";
    node.draw();
    node.end();
  });
  // Six box faces of two triangles each.
  ASSERT_EQ(polygons.size(), 12u);
  for (const FeedbackPolygon& p : polygons)
    for (const FeedbackVertex& v : p) {
      // The box spans 0 to 1 on each axis, so the offset (2, -1, 0.5) puts it at x 2 to 3, y -1 to
      // 0 and z 0.5 to 1.5. The 1e-4 allows for rounding in the transform.
      EXPECT_GE(v.position[0], 2.0f - 1e-4f);
      EXPECT_LE(v.position[0], 3.0f + 1e-4f);
      EXPECT_GE(v.position[1], -1.0f - 1e-4f);
      EXPECT_LE(v.position[1], 0.0f + 1e-4f);
      EXPECT_GE(v.position[2], 0.5f - 1e-4f);
      EXPECT_LE(v.position[2], 1.5f + 1e-4f);
    }
}

struct LightCase {
  const char* name;
  float parentRotationDeg;  // about z, applied before the parent translation
  float parent[3];          // the view and ancestors, as one modelview
  float own[3];             // the light's transformation
  float expected[3];
};

// The light's position is the modelview's translation plus its own offset, not a full matrix
// product. In the rotating case the sum gives (0,5,0) + (1,0,0) = (1,5,0), where a product would
// give (0,6,0).
TEST_F(NodeTest, LightPositionIsModelviewOriginPlusUnrotatedOffset) {
  const LightCase cases[] = {
      {"camera at z 10", 0, {0, 0, -10}, {0, 10, -80}, {0, 10, -90}},
      // The parent's rotation moves its origin (5,0,0) to (0,5,0) but leaves
      // the light's own offset unturned.
      {"rotating parent", 90, {5, 0, 0}, {1, 0, 0}, {1, 5, 0}},
  };
  // Both cases write entry 0 and the table is not reset between them; the differing expected
  // positions show that the second light replaced the first.
  for (const LightCase& c : cases) {
    SettableTransformation own(c.own[0], c.own[1], c.own[2]);
    LightNode light(0.5f, 0.25f, 1.0f, 0.75f, &own);
    EXPECT_EQ(light.lightIndex, 0);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(c.parentRotationDeg, 0, 0, 1);
    // GL multiplies on the right, so a point is translated first and then rotated: the origin goes
    // to (5,0,0) and from there to (0,5,0).
    glTranslatef(c.parent[0], c.parent[1], c.parent[2]);
    const GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
    light.begin();
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth) << "a light pushes nothing";
    light.draw();
    // No update has run, so the flag is raised by hand to make its clearing in end visible.
    light.updated = true;
    light.end();
    EXPECT_FALSE(light.updated);
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth) << "and pops nothing";
    glPopMatrix();
    EXPECT_TRUE(gLights.enabled[0]) << c.name;
    EXPECT_NEAR(gLights.positions[0].x, c.expected[0], 1e-4f) << c.name;
    EXPECT_NEAR(gLights.positions[0].y, c.expected[1], 1e-4f) << c.name;
    EXPECT_NEAR(gLights.positions[0].z, c.expected[2], 1e-4f) << c.name;
    EXPECT_EQ(gLights.positions[0].w, 1.0f);
    EXPECT_EQ(gLights.colors[0].x, 0.5f);
    EXPECT_EQ(gLights.colors[0].w, 0.75f);
  }
}

TEST_F(NodeTest, LightWritesItsOwnEntryOnly) {
  SettableTransformation own(1, 2, 3);
  LightNode light(1, 1, 1, 1, &own);
  // The index starts at 0 and is changed before rendering, because the entry is written while the
  // node renders. Entry 0 must then still hold its start values.
  light.lightIndex = 3;
  renderNode(light);
  EXPECT_TRUE(gLights.enabled[3]);
  EXPECT_FALSE(gLights.enabled[0]);
  EXPECT_EQ(gLights.colors[0].x, 0.0f);
}

TEST_F(NodeTest, BackgroundClearsOpaque) {
  const float colours[][3] = {{0, 0, 0}, {0.2f, 0.4f, 0.6f}};
  for (const auto& c : colours) {
    // Alpha goes back to 0 in each round, so the 1 read below can come from this round's node and
    // not from the one before. The black case differs from this reset in alpha alone.
    glClearColor(0, 0, 0, 0);
    BackgroundColorNode background(c[0], c[1], c[2]);
    renderNode(background);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], c[0]);
    EXPECT_FLOAT_EQ(clear[1], c[1]);
    EXPECT_FLOAT_EQ(clear[2], c[2]);
    EXPECT_EQ(clear[3], 1.0f) << "opaque, unlike the start-up clear colour";
  }
}

}  // namespace
