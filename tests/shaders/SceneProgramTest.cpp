// Pictures of the scene programs on small fixtures: a sprite, a lit sphere,
// a glyph, a checker plane and the terrain (solid, wireframe, depth stand-in).
// Each test reads the pixels back and checks what the program is for; the
// PNGs under build-test/shader-pictures are there to be looked at.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/shaders/ShaderHarness.h"

namespace {

const int Size = 256;

class SceneProgram : public ShaderTest {
 protected:
  void SetUp() override {
    ShaderTest::SetUp();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

void setMaterial(float r, float g, float b, float a, float shininess) {
  float ambient[] = {0.3f * r, 0.3f * g, 0.3f * b, 1};
  float diffuse[] = {r, g, b, a};
  float specular[] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

GLuint radialGlow() {
  return makeTexture(64, 64, [](int x, int y, float* c) {
    float dx = (x + 0.5f) / 32 - 1, dy = (y + 0.5f) / 32 - 1;
    float v = std::fmax(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
    c[0] = c[1] = c[2] = v * v;
  });
}

GLuint cloudish() {
  return makeTexture(64, 64, [](int x, int y, float* c) {
    float v = 0.75f + 0.2f * std::sin(x * 0.39f) * std::sin(y * 0.29f + 1);
    c[0] = v;
    c[1] = v;
    c[2] = v * 1.05f;
  });
}

void sprite(GLuint program, float r, float g, float b) {
  glUseProgram(program);
  setUniform1i(program, "colorMap", 0);
  setUniform1i(program, "alphaMap", 1);
  glBegin(GL_TRIANGLE_STRIP);
  glColor3f(r, g, b);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(1, 0);
  glTexCoord2f(0, 1);
  glVertex2f(0, 1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glEnd();
}

TEST_F(SceneProgram, SpriteGlowsInTheMiddleAndNeverShowsItsSquare) {
  GLuint program = loadDemoProgram(SpriteProgram);
  ASSERT_NE(program, 0u);
  GLuint colour = cloudish(), glow = radialGlow();
  GLuint white = makeTexture(4, 4, [](int, int, float* c) { c[0] = c[1] = c[2] = 1; });

  // Additive glow with a round alpha map filling the picture, the same as a
  // small 24-pixel sprite, and one whose alpha map is white right to its
  // border (as the galaxies' cloud alpha nearly is).
  auto additive = [&](int x, int y, int size, GLuint alpha) {
    bindUnit(0, GL_TEXTURE_2D, colour);
    bindUnit(1, GL_TEXTURE_2D, alpha);
    drawInViewport(x, y, size, size, [&] {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      sprite(program, 1.0f, 0.8f, 0.6f);
    });
  };
  drawInViewport(0, 0, 3 * Size, Size, [] { glClear(GL_COLOR_BUFFER_BIT); });
  additive(0, 0, Size, glow);
  additive(Size, 0, Size, white);
  additive(2 * Size + Size / 2 - 12, Size / 2 - 12, 24, glow);
  Picture p = grab(0, 0, 3 * Size, Size);
  savePicture(p, "sprite");
  const uint8_t* centre = p.at(Size / 2, Size / 2);
  EXPECT_GT(centre[0], 60) << "a big glow must still glow";
  EXPECT_LT(centre[0], 200) << "a big glow must leave room for others on top";
  EXPECT_GT(centre[0], centre[2]) << "the vertex colour tints the sprite";
  EXPECT_GT(p.lum(2 * Size + Size / 2, Size / 2), p.lum(Size / 2, Size / 2) * 1.5f)
      << "a small sprite should have a hot core";
  for (int i = 0; i < 2; ++i)
    for (int corner : {1, Size - 2}) {
      EXPECT_LT(p.lum(i * Size + corner, corner), 0.02f) << "sprite " << i << " shows its quad's corner";
      EXPECT_LT(p.lum(i * Size + corner, Size / 2), 0.02f) << "sprite " << i << " shows its quad's edge";
    }
  EXPECT_GT(p.lum(Size + Size / 2, Size / 2), 0.3f);

  // Dark smoke: black colour, normal blending over a light background.
  drawInViewport(0, 0, Size, Size, [&] {
    glClearColor(0.8f, 0.8f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bindUnit(0, GL_TEXTURE_2D, colour);
    bindUnit(1, GL_TEXTURE_2D, glow);
    sprite(program, 0, 0, 0);
  });
  Picture smoke = grab(0, 0, Size, Size);
  // The smoke darkens what is behind, but lets about a third of it show:
  // a dim grey puff, never a black hole.
  EXPECT_LT(smoke.lum(Size / 2, Size / 2), 0.45f);
  EXPECT_GT(smoke.lum(Size / 2, Size / 2), 0.15f);
  EXPECT_NEAR(smoke.lum(2, 2), 0.8f, 0.02f);
  GLuint textures[] = {colour, glow, white};
  glDeleteTextures(3, textures);
}

// Sprites a few pixels wide, in window pixels (the margin is one pixel of
// the 768-row targets): with a hot-cored alpha map whose average is a
// twentieth, each must still show as a bright point, and one narrower than
// a pixel that falls between pixel centres must still light one.
TEST_F(SceneProgram, TinySpritesShowAsBrightPoints) {
  GLuint program = loadDemoProgram(SpriteProgram);
  ASSERT_NE(program, 0u);
  GLuint colour = cloudish();
  GLuint core = makeTexture(64, 64, [](int x, int y, float* c) {
    float dx = (x + 0.5f) / 32 - 1, dy = (y + 0.5f) / 32 - 1;
    c[0] = c[1] = c[2] = std::exp(-(dx * dx + dy * dy) * 40);
  });
  struct Case {
    float width;  // pixels
    float minPeak;
  };
  const Case cases[] = {{0.4f, 0.35f}, {2.0f, 0.5f}, {4.0f, 0.6f}};
  for (const Case& c : cases) {
    drawInViewport(0, 0, 1024, 768, [&] {
      glClear(GL_COLOR_BUFFER_BIT);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, 1024, 0, 768, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      // Centred between pixel centres, the worst place for a tiny quad.
      glTranslatef(100.0f - c.width / 2, 100.0f - c.width / 2, 0);
      glScalef(c.width, c.width, 1);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      bindUnit(0, GL_TEXTURE_2D, colour);
      bindUnit(1, GL_TEXTURE_2D, core);
      sprite(program, 1, 1, 1);
    });
    Picture p = grab(90, 90, 20, 20);
    float peak = 0;
    int lit = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        peak = std::fmax(peak, p.lum(x, y));
        lit += p.lum(x, y) > 0.05f;
      }
    EXPECT_GT(peak, c.minPeak) << "a " << c.width << "-pixel sprite is too faint";
    EXPECT_LT(lit, 45) << "a " << c.width << "-pixel sprite must stay a point";
  }
  GLuint textures[] = {colour, core};
  glDeleteTextures(2, textures);
}

// Program 7 is both the sky spheres and the post chain's plain copy: the far
// sky gets its bright clouds toned down, the copy must stay exact.
TEST_F(SceneProgram, SkyTonesItsHighlightsButTheCopyStaysExact) {
  GLuint program = loadDemoProgram(SkyProgram);
  ASSERT_NE(program, 0u);
  GLuint pale = makeTexture(8, 8, [](int, int, float* c) { c[0] = c[1] = c[2] = 0.9f; });
  GLuint dim = makeTexture(8, 8, [](int, int, float* c) { c[0] = c[1] = c[2] = 0.3f; });
  auto draw = [&](GLuint texture, float distance, int x) {
    drawInViewport(x, 0, 64, 64, [&] {
      lookThroughLens(60, 1, 0.5, 1000);
      glTranslatef(0, 0, -distance);
      glScalef(distance, distance, 1);
      glTranslatef(-0.5f, -0.5f, 0);
      setMaterial(1, 1, 1, 1, 8);
      glUseProgram(program);
      bindUnit(0, GL_TEXTURE_2D, texture);
      setUniform1i(program, "colorMap", 0);
      unitQuad();
    });
    return grab(x, 0, 64, 64).lum(32, 32);
  };
  // The post copy: unit quad under an identity modelview.
  drawInViewport(256, 0, 64, 64, [&] {
    setMaterial(1, 1, 1, 1, 8);
    glUseProgram(program);
    bindUnit(0, GL_TEXTURE_2D, pale);
    setUniform1i(program, "colorMap", 0);
    unitQuad();
  });
  EXPECT_NEAR(grab(256, 0, 64, 64).lum(32, 32), 0.9f, 0.01f) << "the post copy must not be toned";
  EXPECT_LT(draw(pale, 500, 0), 0.78f) << "a pale sky glares at the bright pass's knee";
  EXPECT_GT(draw(pale, 500, 0), 0.55f) << "the sky must stay pale";
  EXPECT_NEAR(draw(dim, 500, 64), 0.3f, 0.01f) << "the dim space sky keeps its level";
  GLuint textures[] = {pale, dim};
  glDeleteTextures(2, textures);
}

// A textured sphere in perspective, light at the left: lit side brighter,
// a highlight, and without any light (lightColor zero) still a visible body.
Picture litSphere(GLuint program, GLuint texture, float lightR, float lightG, float lightB, int x) {
  drawInViewport(x, 0, Size, Size, [&] {
    lookThroughLens(45, 1, 1, 100);
    glTranslatef(0, 0, -5);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program);
    bindUnit(0, GL_TEXTURE_2D, texture);
    setUniform1i(program, "colorMap", 0);
    setUniform4f(program, "lightPosition", -20, 8, 5, 1);
    setUniform4f(program, "lightColor", lightR, lightG, lightB, lightR > 0 ? 1 : 0);
    setMaterial(0.8f, 0.8f, 1.0f, 1, 32);
    GLUquadric* q = gluNewQuadric();
    gluQuadricTexture(q, GL_TRUE);
    gluQuadricNormals(q, GLU_SMOOTH);
    gluSphere(q, 1.6, 48, 32);
    gluDeleteQuadric(q);
  });
  return grab(x, 0, Size, Size);
}

TEST_F(SceneProgram, PhongSphereIsLitFromTheLightsSide) {
  GLuint program = loadDemoProgram(LitSolidProgram);
  ASSERT_NE(program, 0u);
  GLuint texture = cloudish();
  Picture lit = litSphere(program, texture, 1, 1, 1, 0);
  Picture unlit = litSphere(program, texture, 0, 0, 0, Size);
  savePicture(grab(0, 0, 2 * Size, Size), "phong-sphere");

  // The table's light is at the left: with it the left half gains far more
  // than the right half, which mostly faces away.
  float litLeft = 0, unlitLeft = 0, litRight = 0, unlitRight = 0, brightest = 0;
  for (int y = 100; y < 156; ++y)
    for (int x = 60; x < 120; ++x) {
      litLeft += lit.lum(x, y);
      unlitLeft += unlit.lum(x, y);
      litRight += lit.lum(Size - 1 - x, y);
      unlitRight += unlit.lum(Size - 1 - x, y);
      brightest = std::fmax(brightest, lit.lum(x, y + 20));
    }
  EXPECT_GT(litLeft, unlitLeft * 1.5f) << "the side facing the light is not clearly brighter";
  EXPECT_GT(litLeft - unlitLeft, 3 * (litRight - unlitRight)) << "the light lights the side facing away as much";
  EXPECT_GT(brightest, 0.9f) << "no specular highlight on the lit side";
  EXPECT_GT(unlit.lum(Size / 2, Size / 2), 0.1f) << "a body without the table's light must still show";
  EXPECT_LT(lit.lum(5, 5), 0.01f);
  glDeleteTextures(1, &texture);
}

}  // namespace
