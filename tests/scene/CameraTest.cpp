// Cameras and follow-camera nodes on the real GL matrix stack, and one
// rendered picture through a camera to see which way the view faces.
#include <cmath>

#include "animation/Translation.h"
#include "scene/Camera.h"
#include "scene/FollowCameraNode.h"
#include "tests/scene/SceneFixtures.h"
#include "tests/support/GLTest.h"

namespace {

const float Pi = 3.14159265f;

Vector3 apply(const float* m, float x, float y, float z) {
  return Vector3{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                 m[2] * x + m[6] * y + m[10] * z + m[14], 1.0f};
}

void expectMatrixNear(const float* expected, const float* actual, float tolerance = 1e-6f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

class CameraTest : public SceneGLTest {
 protected:
  void modelview(float* out) { glGetFloatv(GL_MODELVIEW_MATRIX, out); }
};

TEST_F(CameraTest, ViewIsTheInverseOfTheEyePlacementAndIsLoadedNotMultiplied) {
  Translation eye(0, 0, 10);
  Camera camera(&eye);
  glTranslatef(3.0f, -2.0f, 1.0f);  // whatever a parent left: no effect on the view
  float before[16], view[16], after[16];
  modelview(before);
  GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);

  camera.updated = true;
  camera.begin();
  EXPECT_FALSE(camera.updated);
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + 1);
  modelview(view);
  float expected[16];
  identityMatrix(expected);
  expected[14] = -10.0f;
  expectMatrixNear(expected, view);
  expectMatrixNear(expected, camera.viewMatrix.m);
  Vector3 origin = apply(view, 0, 0, 0);
  EXPECT_NEAR(origin.z, -10.0f, 1e-6f);  // 10 units in front of the eye

  camera.end();
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
  modelview(after);
  expectMatrixNear(before, after, 0.0f);
}

TEST_F(CameraTest, EyeLookingAlongNegativeX) {
  float turn[16];
  rotationY(turn, Pi / 2);
  FixedTransformation eye(turn);
  Camera camera(&eye);
  camera.begin();
  float view[16];
  modelview(view);
  camera.end();
  Vector3 p = apply(view, -5, 0, 0);
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  EXPECT_NEAR(p.z, -5.0f, 1e-5f);
}

TEST_F(CameraTest, CameraAdvancesItsTransformationOncePerDrawnFrame) {
  CountingTransformation eye;
  Camera camera(&eye);
  camera.update();
  camera.update();
  EXPECT_EQ(eye.updates, 1);
  camera.begin();  // begin alone clears the guard
  camera.update();
  EXPECT_EQ(eye.updates, 2);
  camera.end();
}

TEST_F(CameraTest, FollowCameraKeepsTheRotationAndDropsTheTranslation) {
  std::vector<DrawRecord> draws;
  FollowCameraNode follow;
  follow.addChild(new RecordingNode("sky", &log, &draws));

  glTranslatef(4.0f, 5.0f, -6.0f);
  GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
  renderPass(&follow);
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
  ASSERT_EQ(draws.size(), 1u);
  float identity[16];
  identityMatrix(identity);
  expectMatrixNear(identity, draws[0].modelview, 0.0f);

  // A view that rotates by R and translates by t: children see R alone, and
  // the same R after the eye moves.
  float rotation[16];
  Vector3 axis{0.2f, 1.0f, 0.3f};
  axisRotation(&axis, rotation, 0.8f);
  for (float eyeX : {0.0f, 12.0f}) {
    draws.clear();
    glLoadIdentity();
    glMultMatrixf(rotation);
    glTranslatef(-eyeX, 2.0f, 3.0f);
    renderPass(&follow);
    ASSERT_EQ(draws.size(), 1u);
    expectMatrixNear(rotation, draws[0].modelview, 1e-6f);
  }
}

// A flat quad of one colour at x, facing +z.
class QuadNode : public SceneNode {
 public:
  QuadNode(float x, float r, float g, float b) : x_(x), r_(r), g_(g), b_(b) {}
  void draw() override {
    glColor3f(r_, g_, b_);
    glBegin(GL_QUADS);
    glVertex3f(x_ - 1.5f, -1.5f, 0.0f);
    glVertex3f(x_ + 1.5f, -1.5f, 0.0f);
    glVertex3f(x_ + 1.5f, 1.5f, 0.0f);
    glVertex3f(x_ - 1.5f, 1.5f, 0.0f);
    glEnd();
  }

 private:
  float x_, r_, g_, b_;
};

TEST_F(CameraTest, ConventionalAndMirroredEyePlacementsSeeTheSceneFlipped) {
  // Red at world -x, green at world +x, seen from (0, 0, 10).
  Translation conventional(0, 0, 10);
  // What the spline tracker builds for the same eye and target: side = u x f.
  float mirrored[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
  FixedTransformation mirror(mirrored);
  struct {
    Transformation* eye;
    const char* png;
    bool redOnLeft;
  } cases[] = {{&conventional, "camera-conventional.png", true}, {&mirror, "camera-mirrored.png", false}};

  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  for (const auto& c : cases) {
    Camera camera(c.eye);
    camera.addChild(new QuadNode(-3.0f, 1, 0, 0));
    camera.addChild(new QuadNode(3.0f, 0, 1, 0));
    glClearColor(0, 0, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderPass(&camera);
    glFinish();

    std::vector<uint8_t> rgb = readPixels(0, 0, 1024, 768);
    writePng(c.png, 1024, 768, flipRows(rgb, 1024, 768));
    Rgb left = readPixel(512 - 160, 384), right = readPixel(512 + 160, 384), middle = readPixel(512, 384);
    SCOPED_TRACE(c.png);
    EXPECT_EQ(middle.r, 0);
    EXPECT_EQ(middle.b, 76);
    if (c.redOnLeft) {
      EXPECT_EQ(left.r, 255);
      EXPECT_EQ(right.g, 255);
    } else {
      EXPECT_EQ(left.g, 255);
      EXPECT_EQ(right.r, 255);
    }
  }
  glColor3f(1, 1, 1);
  glClearColor(0, 0, 0, 1);
}

}  // namespace
