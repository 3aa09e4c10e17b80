// The post-chain programs on synthetic inputs: full-screen quads into a
// corner of the back buffer, each source a small texture. Checks the two
// traps of the chain (alpha 1 under leftover blending; the final pass writes
// only where it adds an effect) and what each pass is for.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

#include "gpu/ShaderLibrary.h"
#include "tests/shaders/ShaderHarness.h"
#include "tests/support/TestProgram.h"

namespace {

const int Size = 256;

class PostShader : public ShaderTest {
 protected:
  void SetUp() override {
    ShaderTest::SetUp();
    float white[] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  }
};

GLuint solid(float r, float g, float b) {
  return makeTexture(8, 8, [=](int, int, float* c) {
    c[0] = r;
    c[1] = g;
    c[2] = b;
  });
}

// Draws `program` over a background cleared to `clear`, with sources on
// units 0, 1, 2 (a 3D one on unit 2 when `noise` is given).
Picture pass(GLuint program, const std::vector<GLuint>& sources, const float* clear, bool blend,
             GLuint noise = 0, int x = 0) {
  drawInViewport(x, 0, Size, Size, [&] {
    glClearColor(clear[0], clear[1], clear[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    if (blend) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    const char* names[] = {"colorMap", nullptr, nullptr};
    if (sources.size() > 1) names[1] = (program && glGetUniformLocation(program, "normalMap") >= 0) ? "normalMap" : "alphaMap";
    if (sources.size() > 2) names[2] = "heightMap";
    // The depth-of-field composite names its pictures for what they are.
    if (program && glGetUniformLocation(program, "sharpScene") >= 0) {
      names[0] = "sharpScene";
      names[1] = "blurredScene";
      names[2] = "sharpnessMap";
    }
    glUseProgram(program);
    for (size_t i = 0; i < sources.size(); ++i) {
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, sources[i]);
      setUniform1i(program, names[i], static_cast<int>(i));
    }
    if (noise) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_3D, noise);
      setUniform1i(program, "noiseMap", 2);
    }
    glActiveTexture(GL_TEXTURE0);
    setUniform1f(program, "luminanceCutoff", 0.98f);
    unitQuad();
  });
  return grab(x, 0, Size, Size);
}

const float Red[] = {1, 0, 0};
const float Black[] = {0, 0, 0};

// Post passes 1-4 can run with the scene's SRC_ALPHA blending still on; a
// pass that writes alpha below 1 would mix in the target's old contents.
TEST_F(PostShader, PostPassesWriteOpaqueResultsEvenWithBlendingLeftOn) {
  GLuint grey = solid(0.5f, 0.5f, 0.5f), white = solid(1, 1, 1);
  for (int id : {BrightPassProgram, BlurRowsProgram, BlurColsProgram, CopyProgram, DofCompositeProgram}) {
    GLuint program = loadDemoProgram(id);
    ASSERT_NE(program, 0u);
    std::vector<GLuint> sources = {id == BrightPassProgram ? white : grey, grey, white};
    Picture plain = pass(program, sources, Black, false);
    Picture blended = pass(program, sources, Red, true);
    for (int y = 16; y < Size; y += 48)
      for (int x = 16; x < Size; x += 48)
        for (int k = 0; k < 3; ++k)
          ASSERT_NEAR(plain.at(x, y)[k], blended.at(x, y)[k], 1) << "program " << id << " at " << x << ", " << y;
  }
  GLuint t[] = {grey, white};
  glDeleteTextures(2, t);
}

TEST_F(PostShader, BrightPassKeepsOnlyLightNearTheCutoff) {
  GLuint program = loadDemoProgram(BrightPassProgram);
  ASSERT_NE(program, 0u);
  GLuint split = makeTexture(64, 64, [](int x, int, float* c) { c[0] = c[1] = c[2] = x < 32 ? 0.5f : 1.0f; });
  Picture p = pass(program, {split}, Black, false);
  EXPECT_LT(p.lum(Size / 4, Size / 2), 0.01f) << "mid grey must not bloom";
  EXPECT_GT(p.lum(3 * Size / 4, Size / 2), 0.95f) << "white must bloom at full strength";
  glDeleteTextures(1, &split);
}

// A flat source stays flat (the weights sum to 1); a thin bright line
// spreads evenly to both sides along the blur's own axis only.
TEST_F(PostShader, SeparableBlurPreservesLevelAndSpreadsSymmetrically) {
  struct Case {
    int id;
    bool rows;
  };
  for (Case c : {Case{BlurRowsProgram, true}, Case{BlurColsProgram, false}}) {
    GLuint program = loadDemoProgram(c.id);
    ASSERT_NE(program, 0u);
    GLuint flat = solid(0.6f, 0.6f, 0.6f);
    Picture f = pass(program, {flat}, Black, false);
    EXPECT_NEAR(f.lum(Size / 2, Size / 2), 0.6f, 0.01f) << "program " << c.id;
    // A one-texel line through the middle of a texture one texel per pixel.
    GLuint line = makeTexture(Size, Size, [&](int x, int y, float* v) {
      v[0] = v[1] = v[2] = (c.rows ? x : y) == Size / 2 ? 1.0f : 0.0f;
    }, true);
    glBindTexture(GL_TEXTURE_2D, line);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Picture l = pass(program, {line}, Black, false);
    // Along the blur axis, around the line's screen position: the energy of
    // the line is kept (sum of the spread, in texels), the spread is even on
    // both sides and stays within the 7 taps.
    int cx = Size / 2, cy = Size / 2;
    auto at = [&](int d) { return c.rows ? l.lum(cx + d, cy) : l.lum(cx, cy + d); };
    float energy = 0;
    for (int d = -12; d <= 12; ++d) energy += at(d);
    EXPECT_NEAR(energy, 1.0f, 0.12f) << "program " << c.id;
    EXPECT_LT(at(0), 0.5f) << "program " << c.id << " does not spread the line";
    float below = at(-1) + at(-2) + at(-3), above = at(1) + at(2) + at(3);
    EXPECT_GT(above, 0.25f) << "program " << c.id;
    EXPECT_NEAR(below, above, 0.03f) << "program " << c.id;
    EXPECT_LT(at(7), 0.01f) << "program " << c.id << " reaches too far";
    float alongLine = c.rows ? l.lum(cx, cy + 40) : l.lum(cx + 40, cy);
    EXPECT_NEAR(alongLine, at(0), 0.02f) << "program " << c.id << " blurs across its axis";
    GLuint t[] = {flat, line};
    glDeleteTextures(2, t);
  }
}

// The composite reads the pre-pass picture texel for texel where the context
// has an integer fetch, and through the bilinear filter at the texel centres
// where it has not: both must give the same picture, texel for texel, on a
// sharpness picture as large as the pass (as the depth target is the
// window's size) that changes from every texel to the next.
TEST_F(PostShader, DepthOfFieldFetchesThePrePassAsTheFilterWould) {
  GLuint fetching = loadDemoProgram(DofCompositeProgram);
  ASSERT_NE(fetching, 0u);
  std::string fragment = gShaders.expandedSource(programFiles(DofCompositeProgram).fragmentFile);
  const std::string fetchPath = "#ifdef GL_EXT_gpu_shader4";
  const size_t at = fragment.find(fetchPath);
  ASSERT_NE(at, std::string::npos) << "the composite has no integer-fetch path";
  fragment.replace(at, fetchPath.size(), "#if 0");
  GLuint filtering =
      buildTestProgram(gShaders.expandedSource(programFiles(DofCompositeProgram).vertexFile).c_str(), fragment.c_str());
  ASSERT_NE(filtering, 0u);
  GLuint scene = makeTexture(Size, Size, [](int x, int y, float* c) {
    c[0] = (x % 7) / 7.0f;
    c[1] = (y % 5) / 5.0f;
    c[2] = 0.5f;
  });
  GLuint blurred = solid(0.1f, 0.3f, 0.6f);
  GLuint sharpness = makeTexture(Size, Size, [](int x, int y, float* c) { c[0] = c[1] = c[2] = ((x * 3 + y * 5) % 11) / 10.0f; });
  glBindTexture(GL_TEXTURE_2D, sharpness);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  Picture fetched = pass(fetching, {scene, blurred, sharpness}, Black, false);
  Picture filtered = pass(filtering, {scene, blurred, sharpness}, Black, false);
  int worst = 0, steps = 0;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      for (int k = 0; k < 3; ++k) {
        worst = std::max(worst, std::abs(fetched.at(x, y)[k] - filtered.at(x, y)[k]));
        steps += x > 0 && k == 2 && std::abs(fetched.at(x, y)[2] - fetched.at(x - 1, y)[2]) > 8;
      }
  EXPECT_LE(worst, 1) << "the fetch reads another texel than the filter";
  EXPECT_GT(steps, Size * Size / 4) << "the sharpness picture does not show texel by texel";
  GLuint t[] = {scene, blurred, sharpness};
  glDeleteTextures(3, t);
  glDeleteProgram(filtering);
}

// In focus (sharpness 1) the composite shows the scene; blurred (0) the
// blurred picture; and bright blurred light still glows over a sharp scene.
TEST_F(PostShader, DepthOfFieldFollowsTheSharpnessPicture) {
  GLuint program = loadDemoProgram(DofCompositeProgram);
  ASSERT_NE(program, 0u);
  GLuint scene = solid(0.8f, 0.1f, 0.1f), blurred = solid(0.1f, 0.1f, 0.5f);
  GLuint sharpness = makeTexture(64, 64, [](int x, int, float* c) { c[0] = c[1] = c[2] = x < 32 ? 1.0f : 0.0f; });
  Picture p = pass(program, {scene, blurred, sharpness}, Black, false);
  savePicture(p, "dof-split");
  const uint8_t* inFocus = p.at(Size / 4, Size / 2);
  const uint8_t* outOfFocus = p.at(3 * Size / 4, Size / 2);
  EXPECT_GT(inFocus[0], 180);
  EXPECT_LT(inFocus[2], 60);
  EXPECT_GT(outOfFocus[2], 100);
  EXPECT_LT(outOfFocus[0], 60);

  GLuint dark = solid(0.05f, 0.05f, 0.05f), glow = solid(1, 0.9f, 0.7f), sharp = solid(1, 1, 1);
  Picture g = pass(program, {dark, glow, sharp}, Black, false);
  EXPECT_GT(g.lum(Size / 2, Size / 2), 0.6f) << "bloom must show on in-focus parts";

  // Out of focus, a point of light far brighter than its blurred
  // surroundings keeps most of itself; an ordinary surface takes the blur.
  GLuint point = solid(1, 1, 1), grey = solid(0.3f, 0.3f, 0.3f), dim = solid(0.1f, 0.1f, 0.1f), blurredOut = solid(0, 0, 0);
  Picture kept = pass(program, {point, dim, blurredOut}, Black, false);
  EXPECT_GT(kept.lum(Size / 2, Size / 2), 0.6f) << "a bright point vanishes out of focus";
  Picture taken = pass(program, {grey, dim, blurredOut}, Black, false);
  EXPECT_LT(taken.lum(Size / 2, Size / 2), 0.13f) << "an ordinary surface must take the blur";
  GLuint more[] = {point, grey, dim, blurredOut};
  glDeleteTextures(4, more);
  GLuint t[] = {scene, blurred, sharpness, dark, glow, sharp};
  glDeleteTextures(6, t);
}

int changedPixels(const Picture& p, const float* clear) {
  int n = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const uint8_t* c = p.at(x, y);
      n += std::abs(c[0] - clear[0] * 255) > 2 || std::abs(c[1] - clear[1] * 255) > 2 ||
           std::abs(c[2] - clear[2] * 255) > 2;
    }
  return n;
}

// The final pass replaces the depth-of-field picture wherever it writes, so
// between effects almost every fragment must be discarded; at a scene cut
// whole rows are torn.
TEST_F(PostShader, FinalPassWritesOnlyWhereItAddsAnEffect) {
  GLuint program = loadDemoProgram(FinalPassProgram);
  ASSERT_NE(program, 0u);
  GLuint scene = solid(0.2f, 0.2f, 0.9f), cloud = solid(0.7f, 0.7f, 0.7f);
  GLuint noise = makeNoiseVolume();
  const float green[] = {0, 1, 0};
  auto at = [&](float time) {
    glUseProgram(program);
    setUniform1f(program, "time", time);
    return pass(program, {scene, cloud}, green, false, noise);
  };
  const int all = Size * Size;
  Picture quiet = at(5.0f);
  int written = changedPixels(quiet, green);
  EXPECT_GT(written, 0) << "grain should show";
  EXPECT_LT(written, all / 50) << "the final pass hides the bloom and depth of field";
  Picture cut = at(51.07f);
  savePicture(cut, "tv-at-a-cut");
  EXPECT_GT(changedPixels(cut, green), all / 8) << "no glitch at the scene cut";
  EXPECT_LT(changedPixels(at(51.6f), green), all / 50) << "the glitch must end";
  GLuint t[] = {scene, cloud, noise};
  glDeleteTextures(3, t);
}

}  // namespace
