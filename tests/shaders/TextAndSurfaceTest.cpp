// Pictures of the text program on one glyph, the checker planes and the
// terrain (solid, its wireframe and its depth stand-in), read back and saved
// under build-test/shader-pictures.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/shaders/ShaderHarness.h"

namespace {

const int Size = 256;

class TextAndSurface : public ShaderTest {
 protected:
  void SetUp() override {
    ShaderTest::SetUp();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    ShaderTest::TearDown();
  }
};

void diffuse(float r, float g, float b, float a) {
  float c[] = {r, g, b, a};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
}

// A ring glyph filling one 32-pixel cell with a 2-pixel margin.
GLuint ringGlyph() {
  return makeTexture(32, 32, [](int x, int y, float* c) {
    float r = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
    c[0] = c[1] = c[2] = (r > 7 && r < 12) ? 1.0f : 0.0f;
  });
}

// One glyph as the font draws it: the overlay's 640x480 space, the line at
// (50, 100) at scale 6, a 24-unit quad with the cell's texture square.
Picture drawGlyph(GLuint program, GLuint glyph, float progress) {
  drawInViewport(0, 0, Size, Size, [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(50, 100, 0);
    glScalef(6, 6, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    bindUnit(0, GL_TEXTURE_2D, glyph);
    setUniform1i(program, "colorMap", 0);
    setUniform1f(program, "time", progress);
    diffuse(1, 0.3f, 0.2f, 1);
    glBegin(GL_QUADS);
    glColor3f(1, 0.3f, 0.2f);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glTexCoord2f(1, 1);
    glVertex2f(24, 0);
    glTexCoord2f(1, 0);
    glVertex2f(24, 24);
    glTexCoord2f(0, 0);
    glVertex2f(0, 24);
    glEnd();
  });
  return grab(0, 0, Size, Size);
}

TEST_F(TextAndSurface, TextIsCrispMidLineAndSwirlsInAndOut) {
  GLuint program = loadDemoProgram(TextProgram);
  ASSERT_NE(program, 0u);
  GLuint glyph = ringGlyph();
  // The glyph spans x 50..194 and y 100..244 of the 640x480 space, that is
  // 20..77 by 53..130 pixels of the 256-square viewport.
  Picture settled = drawGlyph(program, glyph, 0.5f);
  savePicture(settled, "text-settled");
  auto litCount = [](const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) n += p.lum(x, y) > 0.2f;
    return n;
  };
  const uint8_t* onRing = settled.at(20 + 57 * 4 / 16, 53 + 77 / 2);  // left stroke of the ring
  EXPECT_GT(onRing[0], 200) << "the glyph takes the line colour";
  EXPECT_LT(onRing[2], 90);
  EXPECT_LT(settled.lum(20 + 57 / 2, 53 + 77 / 2), 0.05f) << "the ring's hole stays clear";

  int settledCount = litCount(settled);
  for (float progress : {0.0f, 1.0f})
    EXPECT_LT(litCount(drawGlyph(program, glyph, progress)), settledCount / 10)
        << "the line must be gone at progress " << progress;
  Picture arriving = drawGlyph(program, glyph, 0.04f);
  savePicture(arriving, "text-arriving");
  int moved = 0;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) moved += (settled.lum(x, y) > 0.2f) != (arriving.lum(x, y) > 0.2f);
  EXPECT_GT(moved, settledCount / 2) << "mid-swirl the glyph should be turned and displaced";
  glDeleteTextures(1, &glyph);
}

// The overlay draws over the letterbox bars (rows below 100 and from 668 of
// the window): a glyph flying in or out must not spill into them, while
// settled text placed there still shows.
TEST_F(TextAndSurface, SwirlingGlyphsStayOutOfTheLetterboxBars) {
  GLuint program = loadDemoProgram(TextProgram);
  ASSERT_NE(program, 0u);
  GLuint glyph = ringGlyph();
  struct Case {
    float y;  // line position in the 640x480 space
    int rowFrom, rowTo;  // the bar it reaches into, window rows
  };
  for (Case c : {Case{20, 0, 100}, Case{400, 668, 768}}) {
    auto litInBar = [&](float progress) {
      drawInViewport(0, 0, 1024, 768, [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 640, 0, 480, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(300, c.y, 0);
        glScalef(3, 3, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        bindUnit(0, GL_TEXTURE_2D, glyph);
        setUniform1i(program, "colorMap", 0);
        setUniform1f(program, "time", progress);
        diffuse(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex2f(0, 0);
        glTexCoord2f(1, 1);
        glVertex2f(24, 0);
        glTexCoord2f(1, 0);
        glVertex2f(24, 24);
        glTexCoord2f(0, 0);
        glVertex2f(0, 24);
        glEnd();
      });
      Picture p = grab(0, c.rowFrom, 1024, c.rowTo - c.rowFrom);
      int n = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) n += p.lum(x, y) > 0.1f;
      return n;
    };
    EXPECT_GT(litInBar(0.5f), 50) << "settled text at y " << c.y << " must not be clipped";
    for (float progress : {0.03f, 0.06f, 0.94f, 0.97f})
      EXPECT_EQ(litInBar(progress), 0) << "glyph spills into the bar at progress " << progress << ", y " << c.y;
  }
  glDeleteTextures(1, &glyph);
}

TEST_F(TextAndSurface, CheckerIsSharpNearAndFadesIntoTheBackdropFarAway) {
  GLuint program = loadDemoProgram(CheckerProgram);
  ASSERT_NE(program, 0u);
  drawInViewport(0, 0, Size, Size, [&] {
    glClearColor(0.95f, 0.95f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    lookThroughLens(60, 1, 1, 6000);
    glTranslatef(-2500, -10, -4800);  // the content's lower plane
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    diffuse(0.8f, 0.8f, 0.8f, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, 5000);
    glTexCoord2f(1, 0);
    glVertex3f(5000, 0, 5000);
    glTexCoord2f(1, 1);
    glVertex3f(5000, 0, 0);
    glTexCoord2f(0, 1);
    glVertex3f(0, 0, 0);
    glEnd();
  });
  Picture p = grab(0, 0, Size, Size);
  savePicture(p, "checker");
  float lo = 1, hi = 0;
  for (int x = 0; x < Size; ++x) {
    lo = std::fmin(lo, p.lum(x, 2));
    hi = std::fmax(hi, p.lum(x, 2));
  }
  EXPECT_LT(lo, 0.15f) << "dark cells near the viewer";
  EXPECT_GT(hi, 0.75f) << "light cells near the viewer";
  // Just below the horizon, cells are far smaller than a pixel: the filter
  // and the fade leave the backdrop, not moire.
  for (int x = 0; x < Size; x += 16) EXPECT_NEAR(p.lum(x, Size / 2 - 3), 0.95f, 0.08f) << "x " << x;
}

// A 256-square height map: rolling hills with a valley down the middle
// (low, not zero) and dark edges, like the real one.
GLuint valleyMap() {
  return makeTexture(256, 256, [](int x, int y, float* c) {
    float s = x / 255.0f, t = y / 255.0f;
    float valley = std::fabs(s - 0.5f - 0.08f * std::sin(t * 9));
    float h = 0.12f + 0.6f * std::fmin(1.0f, valley * 4) * (0.7f + 0.3f * std::sin(t * 13) * std::sin(s * 11));
    float edge = std::fmin(std::fmin(s, 1 - s), std::fmin(t, 1 - t));
    c[0] = c[1] = c[2] = h * std::fmin(1.0f, edge * 12);
  }, true);
}

void terrainGrid() {
  const int cells = 20;
  const float step = 10;
  for (int i = 0; i < cells; ++i) {
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= cells; ++j) {
      glNormal3f(0, 1, 0);
      glTexCoord2f(j / float(cells), 1 - (i + 1) / float(cells));
      glVertex3f(j * step, 0, (i + 1) * step);
      glTexCoord2f(j / float(cells), 1 - i / float(cells));
      glVertex3f(j * step, 0, i * step);
    }
    glEnd();
  }
}

// The content's view: the terrain 600 wide, 50 below the eye, looked at
// from its middle towards -z, a little down.
void terrainView() {
  lookThroughLens(60, 1, 1, 1000);
  glRotatef(20, 1, 0, 0);
  glTranslatef(-300, -50, -300);
  glScalef(3, 1, 3);
  glEnable(GL_DEPTH_TEST);
}

struct TerrainTextures {
  GLuint height = valleyMap();
  GLuint colour = makeTexture(64, 64, [](int x, int y, float* c) {
    c[0] = c[1] = c[2] = 0.6f + 0.3f * std::sin(x * 0.7f) * std::cos(y * 0.5f);
  });
  GLuint noise = makeNoiseVolume();
  ~TerrainTextures() {
    GLuint t[] = {height, colour, noise};
    glDeleteTextures(3, t);
  }
};

Picture solidTerrain(GLuint program, const TerrainTextures& tex, float riverness, float winterness, int x) {
  drawInViewport(x, 0, Size, Size, [&] {
    glClearColor(0.8f, 0.85f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    terrainView();
    glUseProgram(program);
    bindUnit(0, GL_TEXTURE_2D, tex.colour);
    bindUnit(1, GL_TEXTURE_2D, tex.height);
    bindUnit(2, GL_TEXTURE_3D, tex.noise);
    setUniform1i(program, "colorMap", 0);
    setUniform1i(program, "alphaMap", 1);
    setUniform1i(program, "noiseMap", 2);
    setUniform1f(program, "time", 10);
    setUniform1f(program, "riverness", riverness);
    setUniform1f(program, "winterness", winterness);
    diffuse(0.5f, 0.6f, 0.4f, 1);
    terrainGrid();
  });
  return grab(x, 0, Size, Size);
}

TEST_F(TextAndSurface, TerrainGrowsARiverThenSnow) {
  GLuint program = loadDemoProgram(HeightmapProgram);
  ASSERT_NE(program, 0u);
  TerrainTextures tex;
  Picture green = solidTerrain(program, tex, 0, 0, 0);
  Picture river = solidTerrain(program, tex, 1, 0, Size);
  Picture winter = solidTerrain(program, tex, 1, 1, 2 * Size);
  savePicture(grab(0, 0, 3 * Size, Size), "terrain-spring-river-winter");
  auto count = [](const Picture& p, bool (*test)(const uint8_t*)) {
    int n = 0;
    for (int y = 0; y < p.h / 2; ++y)  // the ground, below the horizon
      for (int x = 0; x < p.w; ++x) n += test(p.at(x, y));
    return n;
  };
  auto blue = [](const uint8_t* c) { return c[2] > c[1] + 20 && c[2] > c[0] + 40; };
  // Snow: light and nearly grey (it stays shaded, so not pure white).
  auto snowy = [](const uint8_t* c) {
    int lo = std::min({c[0], c[1], c[2]}), hi = std::max({c[0], c[1], c[2]});
    return lo > 120 && hi - lo < 45;
  };
  auto grassy = [](const uint8_t* c) { return c[1] > c[0] + 10 && c[1] > c[2] + 10; };
  const int half = Size * Size / 2;
  EXPECT_LT(count(green, blue), half / 100) << "no water before the river rises";
  EXPECT_GT(count(green, grassy), half / 3);
  EXPECT_GT(count(river, blue), half / 20) << "the valley should hold a river";
  EXPECT_LT(count(green, snowy), half / 100);
  EXPECT_GT(count(winter, snowy), half / 4) << "winter should whiten the ground";
}

// The depth pre-pass stand-in must put the ground exactly where the colour
// pass does, or the blur amounts would belong to the wrong pixels.
TEST_F(TextAndSurface, TerrainDepthStandInMatchesTheColourPassGround) {
  TerrainTextures tex;
  std::vector<float> depth[2];
  int ids[] = {HeightmapProgram, DepthPassHeightmapProgram};
  for (int k = 0; k < 2; ++k) {
    GLuint program = loadDemoProgram(ids[k]);
    ASSERT_NE(program, 0u);
    drawInViewport(0, 0, Size, Size, [&] {
      terrainView();
      glUseProgram(program);
      bindUnit(0, GL_TEXTURE_2D, tex.colour);
      bindUnit(1, GL_TEXTURE_2D, tex.height);
      bindUnit(2, GL_TEXTURE_3D, tex.noise);
      setUniform1i(program, "colorMap", 0);
      setUniform1i(program, "alphaMap", 1);
      setUniform1i(program, "noiseMap", 2);
      setUniform1f(program, "riverness", 0.6f);
      setUniform1f(program, "focus", 26);
      terrainGrid();
      depth[k].resize(Size * Size);
      glReadPixels(0, 0, Size, Size, GL_DEPTH_COMPONENT, GL_FLOAT, depth[k].data());
    });
  }
  int ground = 0;
  for (int i = 0; i < Size * Size; ++i) {
    ground += depth[0][i] < 1.0f;
    ASSERT_NEAR(depth[0][i], depth[1][i], 1e-6f) << "pixel " << i % Size << ", " << i / Size;
  }
  EXPECT_GT(ground, Size * Size / 4);
}

// The wireframe binds only the height map, on unit 0, and sets no sampler.
TEST_F(TextAndSurface, WireframeDrawsWithOnlyUnitZeroBound) {
  GLuint program = loadDemoProgram(HeightmapLineProgram);
  ASSERT_NE(program, 0u);
  TerrainTextures tex;
  drawInViewport(0, 0, Size, Size, [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    terrainView();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(2);  // as the wireframe material draws it
    glUseProgram(program);
    bindUnit(0, GL_TEXTURE_2D, tex.height);
    setUniform1f(program, "alpha", 1);
    diffuse(1, 1, 1, 1);
    terrainGrid();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1);
  });
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  Picture p = grab(0, 0, Size, Size);
  savePicture(p, "terrain-wireframe");
  int lit = 0;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) lit += p.at(x, y)[2] > 100;
  EXPECT_GT(lit, Size * Size / 50) << "no wireframe lines drawn";
  EXPECT_LT(lit, Size * Size / 2) << "lines, not a filled surface";
}

}  // namespace
