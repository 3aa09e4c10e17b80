// The programs with the production's own images (generated into the build
// tree's data folder): the river level is tuned to the real height map's
// valley, and the walls and bodies are looked at with the real cloud map.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

#include "gpu/ImageLoader.h"
#include "gpu/TextureTable.h"
#include "tests/shaders/ShaderHarness.h"

namespace {

// Each picture is 2 * Size by Size, 512 by 256 pixels, which matches the 2 passed to
// lookThroughLens. Two side by side take 1024 by 256 of the back buffer, the area the savePicture
// calls grab.
const int Size = 256;

class RealImages : public ShaderTest {
 protected:
  void SetUp() override {
    ShaderTest::SetUp();
    loadTextureImage(4, "data/cloud.BMP", GL_REPEAT);
    // Clamped, unlike the cloud map, because the grid's texture coordinates run exactly from 0 to
    // 1: with repeat, filtering at the border would mix in the opposite edge.
    loadTextureImage(13, "data/terrainalpha.BMP", GL_CLAMP_TO_EDGE);
    noise = makeNoiseVolume();
  }
  void TearDown() override {
    // Goes before the base TearDown, so the volume is deleted while the base's set-up still
    // stands.
    glDeleteTextures(1, &noise);
    ShaderTest::TearDown();
  }
  GLuint noise = 0;
};

void material(float r, float g, float b, float ambient, float shininess) {
  // Ambient is a fraction of the diffuse colour, so a factor of 1 makes the two equal; the
  // highlight is white whatever the surface colour.
  float a[] = {ambient * r, ambient * g, ambient * b, 1}, d[] = {r, g, b, 1}, s[] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

TEST_F(RealImages, RiverFillsTheValleyOfTheRealHeightMapOnly) {
  GLuint program = loadDemoProgram(HeightmapProgram);
  ASSERT_NE(program, 0u);
  int water[2] = {0, 0}, ground[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    drawInViewport(k * 2 * Size, 0, 2 * Size, Size, [&] {
      glClearColor(0.8f, 0.84f, 0.92f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      // The clear colour is context state that outlives this clear, and corridor() clears without
      // setting one.
      glClearColor(0, 0, 0, 1);
      lookThroughLens(60, 2, 1, 1000);
      glRotatef(k == 0 ? 35 : 90, 1, 0, 0);  // a viewer's view, then straight down
      // The transform issued last acts first. The grid's centre (100, 0, 100) scales to (300, 0,
      // 300) and moves to (0, -50, 0), directly below the eye, so the 90 degree turn puts it in
      // the middle of the second picture.
      glTranslatef(-300, -50, k == 0 ? -300 : -300);
      glScalef(3, 1, 3);
      glEnable(GL_DEPTH_TEST);
      glUseProgram(program);
      bindUnit(0, GL_TEXTURE_2D, gTextures.texture(4));
      bindUnit(1, GL_TEXTURE_2D, gTextures.texture(13));
      bindUnit(2, GL_TEXTURE_3D, noise);
      setUniform1i(program, "colorMap", 0);
      setUniform1i(program, "alphaMap", 1);
      setUniform1i(program, "noiseMap", 2);
      setUniform1f(program, "time", 12);
      setUniform1f(program, "riverness", 1);
      setUniform1f(program, "winterness", 0);
      material(0.5f, 0.6f, 0.4f, 1, 12);
      // Each strip is one row of 10-unit cells. Neighbouring rows repeat the same positions and
      // texture coordinates on their shared edge, so no seam opens. t runs against z: 1 at z = 0,
      // 0 at z = 200.
      for (int i = 0; i < 20; ++i) {
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= 20; ++j) {
          glNormal3f(0, 1, 0);
          glTexCoord2f(j / 20.0f, 1 - (i + 1) / 20.0f);
          glVertex3f(j * 10.0f, 0, (i + 1) * 10.0f);
          glTexCoord2f(j / 20.0f, 1 - i / 20.0f);
          glVertex3f(j * 10.0f, 0, i * 10.0f);
        }
        glEnd();
      }
    });
    Picture p = grab(k * 2 * Size, 0, 2 * Size, Size);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const uint8_t* c = p.at(x, y);
        // The clear colour in bytes: 0.8, 0.84 and 0.92 times 255 give about 204, 214 and 235.
        bool sky = std::abs(c[0] - 204) < 6 && std::abs(c[1] - 214) < 6 && std::abs(c[2] - 235) < 6;
        ground[k] += !sky;
        // Both margins are needed. The sky's blue exceeds its green by 21, which passes the first
        // test, but its red by only 31, so the second keeps sky out of the water count.
        water[k] += c[2] > c[1] + 15 && c[2] > c[0] + 40;
      }
  }
  savePicture(grab(0, 0, 4 * Size, Size), "terrain-real-river");
  // Seen from above, the river is a band through the map, not a flood.
  EXPECT_GT(water[1], ground[1] / 20);
  // If ground filled all 131072 pixels, the water would have to lie between 6553 and 43690 of
  // them.
  EXPECT_LT(water[1], ground[1] / 3);
  EXPECT_GT(water[0], 0) << "the viewer's view should see the river";
}

// The corridor as the camera sees it: two long low slabs and a floor strip
// between them, from 18 units up. The slabs' top faces carry the wave.
Picture corridor(GLuint walls, float time, int x, int y) {
  drawInViewport(x, y, 2 * Size, Size, [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    lookThroughLens(50, 2, 1, 500);
    glRotatef(25, 1, 0, 0);
    glTranslatef(0, -18, 0);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(walls);
    setUniform1i(walls, "colorMap", 0);
    setUniform1i(walls, "normalMap", 1);
    setUniform1i(walls, "heightMap", 2);
    setUniform1f(walls, "time", time);
    setUniform1f(walls, "waveFreq", 0.1f);
    setUniform1f(walls, "waveAmp", 1.9f);
    setUniform4f(walls, "lightPosition", 0, 10, -80, 1);
    setUniform4f(walls, "lightColor", 1, 1, 1, 1);
    struct Strip {
      float x, y, width, r, g, b;
    };
    // x is a strip's left edge: the slabs span -20 to -10 and 10 to 20, and the floor fills the
    // gap half a unit lower.
    for (Strip st : {Strip{-20, 0.5f, 10, 1, 0.9f, 0.7f}, Strip{10, 0.5f, 10, 1, 0.9f, 0.7f}, Strip{-10, 0, 20, 0.9f, 0.9f, 1}}) {
      material(st.r, st.g, st.b, 1, 32);
      glPushMatrix();
      glTranslatef(st.x, st.y, -200);
      // Stretches the unit quad to the strip's width and to z from -200 to 0. The y scale stays 1,
      // so the upward normal keeps its length.
      glScalef(st.width, 1, 200);
      glBegin(GL_QUADS);
      glNormal3f(0, 1, 0);
      glTexCoord2f(0, 1);
      glVertex3f(0, 0, 0);
      glTexCoord2f(0, 0);
      glVertex3f(0, 0, 1);
      glTexCoord2f(1, 0);
      glVertex3f(1, 0, 1);
      glTexCoord2f(1, 1);
      glVertex3f(1, 0, 0);
      glEnd();
      glPopMatrix();
    }
  });
  return grab(x, y, 2 * Size, Size);
}

TEST_F(RealImages, CorridorWallsWaveWithTime) {
  GLuint walls = loadDemoProgram(TerrainProgram);
  ASSERT_NE(walls, 0u);
  // corridor() only points its samplers at units 0 to 2, so these bindings must be in place before
  // it draws. The cloud image serves as both colour and normal map.
  bindUnit(0, GL_TEXTURE_2D, gTextures.texture(4));
  bindUnit(1, GL_TEXTURE_2D, gTextures.texture(4));
  bindUnit(2, GL_TEXTURE_2D, gTextures.texture(13));
  Picture a = corridor(walls, 0.0f, 0, 0);
  Picture b = corridor(walls, 1.5f, 2 * Size, 0);
  savePicture(grab(0, 0, 4 * Size, Size), "corridor-waving");
  double diff = 0;
  int lit = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      // Only time differs between the two draws, so the mean brightness change per pixel measures
      // the wave's motion.
      diff += std::fabs(a.lum(x, y) - b.lum(x, y));
      lit += a.lum(x, y) > 0.1f;
    }
  EXPECT_GT(lit, a.w * a.h / 3) << "the corridor should fill the lower picture";
  EXPECT_GT(diff / (a.w * a.h), 0.02) << "the walls do not wave";
  // Far down the corridor the surfaces melt into the backdrop's dusk.
  EXPECT_LT(a.lum(Size, Size - 34), 0.2f);
  // Column Size is the middle of the 512-pixel width, where the floor strip runs, and rows count
  // upward from the bottom.
  EXPECT_GT(a.lum(Size, Size / 4), 0.2f) << "the near floor should be clearly lit";
}

}  // namespace
