// The light table's start state and the fixed-function light and material
// state that initLighting leaves for the shaders to read.
#include "scene/LightTable.h"

#include <vector>

#include "tests/support/GLTest.h"

namespace {

using LightTableTest = GLTest;

// The vector starts at -1, a value no expectation here uses, so a query that writes nothing fails
// the comparison instead of matching by luck.
std::vector<float> light(GLenum name) {
  std::vector<float> v(4, -1.0f);
  glGetLightfv(GL_LIGHT0, name, v.data());
  return v;
}
std::vector<float> material(GLenum name) {
  std::vector<float> v(4, -1.0f);
  glGetMaterialfv(GL_FRONT, name, v.data());
  return v;
}

// A plain TEST, since it reads just the global table. It relies on earlier tests in the process
// having put gLights back, as NodeTest's TearDown does.
TEST(LightTableStart, EveryEntryDisabledBlackAtTheOrigin) {
  for (int i = 0; i < LightCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(gLights.enabled[i]);
    const Vector3& c = gLights.colors[i];
    const Vector3& p = gLights.positions[i];
    EXPECT_EQ((std::vector<float>{c.x, c.y, c.z, c.w}), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z, p.w}), (std::vector<float>{0, 0, 0, 1}));
  }
}

TEST_F(LightTableTest, InitLightingSetsLightAndMaterialButNotLighting) {
  // Saves lights, materials and the light model, so glPopAttrib undoes initLighting. The EXPECT
  // checks do not return on failure, so the pop is still reached.
  glPushAttrib(GL_LIGHTING_BIT);
  initLighting();
  EXPECT_EQ(light(GL_DIFFUSE), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(light(GL_SPECULAR), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(light(GL_POSITION), (std::vector<float>{0, 0, 0, 1}));
  // Light 0 starts with black ambient and the light model with 0.2 grey in GL; the expected values
  // are the other way round, so untouched defaults fail both checks.
  EXPECT_EQ(light(GL_AMBIENT), (std::vector<float>{0.2f, 0.2f, 0.2f, 1}));
  std::vector<float> model(4, -1.0f);
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model.data());
  EXPECT_EQ(model, (std::vector<float>{0, 0, 0, 1}));
  EXPECT_EQ(material(GL_DIFFUSE), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(material(GL_SPECULAR), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(material(GL_AMBIENT), (std::vector<float>{1, 1, 1, 1}));
  GLfloat shininess = 0;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  EXPECT_EQ(shininess, 32.0f);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  glPopAttrib();
}

}  // namespace
