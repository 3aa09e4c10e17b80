// Texture uploads and the binders, read back from llvmpipe: which texture is
// on which unit, which unit is left active, what each sampler is told.
#include "gpu/TextureTable.h"

#include <SDL/SDL.h>

#include <string>

#include "gpu/ShaderLibrary.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestProgram.h"

namespace {

// Each test calls a binder or an upload and reads the result back from GL. The fixture copies the
// global gTextures and gShaders, installs a program with the sampler names and puts a stray
// texture on units 0 to 2, so a unit that a binder leaves alone differs from one it clears. The
// last test builds an SDL surface from quadrant(), uploads it and compares the texels with the
// same function. Reading a unit's binding changes the active unit, so the active unit has to be
// checked first.
const int SamplerProgram = 77;

class TextureTableTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // The tests write to both global tables, so TearDown puts these copies back and no slot or
    // program registered here outlives the test.
    savedTextures = gTextures;
    savedShaders = gShaders;
    // One program that reads every sampler name a binder sets.
    const char* vs = "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n";
    const char* fs =
        "uniform sampler2D colorMap, alphaMap, normalMap, heightMap, sharpScene, blurredScene, sharpnessMap;\n"
        "uniform sampler3D noiseMap;\n"
        "void main() { vec2 t = gl_TexCoord[0].st;\n"
        "  gl_FragColor = texture2D(colorMap, t) + texture2D(alphaMap, t) + texture2D(normalMap, t)\n"
        "    + texture2D(heightMap, t) + texture3D(noiseMap, vec3(t, 0.0))\n"
        "    + texture2D(sharpScene, t) + texture2D(blurredScene, t) + texture2D(sharpnessMap, t); }\n";
    program = buildTestProgram(vs, fs);
    ASSERT_NE(program, 0u);
    gShaders.programs[SamplerProgram] = program;
    // glUniform1i writes to the program in use, and the binder test relies on that when it resets
    // the samplers.
    gShaders.useProgram(SamplerProgram);
    // Start every unit with a stray texture so a binder that forgets one shows.
    glGenTextures(1, &stray);
    for (int unit = 0; unit < 3; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, stray);
      gShaders.setProgramUniform1i(SamplerProgram, "colorMap", 7);
    }
    // glGenTextures only reserves a name; its first bind fixes the target. That lets the same loop
    // serve the 2D slots and the noise slot, which is bound as GL_TEXTURE_3D.
    for (int slot : {1, 2, 3, NoiseTextureSlot}) {
      GLuint t = 0;
      glGenTextures(1, &t);
      gTextures.registerTexture(slot, t);
    }
  }
  void TearDown() override {
    // Counting down leaves unit 0 active at the end.
    for (int unit = 2; unit >= 0; --unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, 0);
      glBindTexture(GL_TEXTURE_3D, 0);
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_TEXTURE_3D);
    }
    glUseProgram(0);
    gTextures = savedTextures;
    gShaders = savedShaders;
    GLTest::TearDown();
  }

  // Leaves the queried unit active. Callers that care about the active unit must read it before
  // calling this.
  GLint bound2D(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    return glInteger(GL_TEXTURE_BINDING_2D);
  }
  GLint sampler(const char* name) {
    // If the name has no location, the query fails and leaves v alone. The -1 then matches no
    // expected unit.
    GLint v = -1;
    glGetUniformiv(program, glGetUniformLocation(program, name), &v);
    return v;
  }
  GLint slot(int s) { return static_cast<GLint>(gTextures.textures[s]); }

  GLuint program = 0;
  GLuint stray = 0;
  TextureTable savedTextures;
  ShaderLibrary savedShaders;
};

// One row of the binder table. The bind member is a plain function pointer, so the lambdas in the
// table cannot capture anything.
struct BinderCase {
  const char* name;
  void (*bind)();
  int activeUnit;
  int slots[3];  // expected slot per unit, -1 for texture 0
  std::vector<std::pair<const char*, int>> samplers;
};

TEST_F(TextureTableTest, BindersPutSlotsOnFixedUnitsAndTellTheSamplers) {
  const BinderCase cases[] = {
      {"bindTexture", [] { bindTexture(1); }, 0, {1, -1, -1}, {{"colorMap", 0}}},
      {"bindTexturePair", [] { bindTexturePair(1, 2); }, 1, {1, 2, -1}, {{"colorMap", 0}, {"alphaMap", 1}}},
      {"bindTexturePairWithNoise",
       [] { bindTexturePairWithNoise(1, 2); },
       2,
       {1, 2, -1},
       {{"colorMap", 0}, {"alphaMap", 1}, {"noiseMap", 2}}},
      {"bindBumpTextures",
       [] { bindBumpTextures(1, 2, 3); },
       2,
       {1, 2, 3},
       {{"colorMap", 0}, {"normalMap", 1}, {"heightMap", 2}}},
      {"bindDepthOfFieldTextures",
       [] { bindDepthOfFieldTextures(1, 2, 3); },
       2,
       {1, 2, 3},
       {{"sharpScene", 0}, {"blurredScene", 1}, {"sharpnessMap", 2}}},
      {"unbindTextures", [] { unbindTextures(); }, 0, {-1, -1, -1}, {}},
  };
  for (const BinderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left its own textures behind, so the strays go back on before each binder
    // runs.
    for (int unit = 0; unit < 3; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, stray);
    }
    // No case expects unit 5, so a sampler the binder fails to set still reads 5 and shows up.
    for (const char* name :
         {"colorMap", "alphaMap", "normalMap", "heightMap", "noiseMap", "sharpScene", "blurredScene", "sharpnessMap"})
      glUniform1i(glGetUniformLocation(program, name), 5);
    // Entering on unit 1 means a binder cannot pass by assuming that unit 0 is already active.
    glActiveTexture(GL_TEXTURE1);
    c.bind();
    // Checked before the loop below, because bound2D changes the active unit.
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), static_cast<GLint>(GL_TEXTURE0 + c.activeUnit));
    // For bindTexturePair the slots are {1, 2, -1}: units 0 and 1 hold slots 1 and 2, and unit 2
    // must read 0 rather than the stray.
    for (int unit = 0; unit < 3; ++unit)
      EXPECT_EQ(bound2D(unit), c.slots[unit] < 0 ? 0 : slot(c.slots[unit])) << "unit " << unit;
    for (auto [name, unit] : c.samplers) EXPECT_EQ(sampler(name), unit) << name;
  }
}

TEST_F(TextureTableTest, BindersEnableTexturingOnTheUnitActiveOnEntry) {
  glActiveTexture(GL_TEXTURE3);
  bindTexturePair(1, 2);
  // The GL_TEXTURE_2D enable belongs to a unit, and bindTexturePair ends on unit 1, so unit 3 must
  // be selected again before asking.
  glActiveTexture(GL_TEXTURE3);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  glActiveTexture(GL_TEXTURE0);
  bindTexture(1);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  unbindTextures();
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  // TearDown resets units 0 to 2 only, so unit 3 is cleaned up here.
  glActiveTexture(GL_TEXTURE3);
  glDisable(GL_TEXTURE_2D);
}

// A unit has separate 2D and 3D bindings. unbindTextures clears the 2D ones and leaves the noise
// bound and enabled on unit 2.
TEST_F(TextureTableTest, NoiseSurvivesUnbindTextures) {
  bindTexturePairWithNoise(1, 2);
  unbindTextures();
  EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), static_cast<GLint>(GL_TEXTURE0));
  glActiveTexture(GL_TEXTURE2);
  EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_3D), slot(NoiseTextureSlot));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_3D));
  EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);
}

TEST_F(TextureTableTest, SlotNeverLoadedBindsTextureZeroAndIsRecorded) {
  gTextures.textures.erase(8);
  bindTexture(8);
  EXPECT_EQ(bound2D(0), 0);
  // The count must come first: operator[] on the next line would itself insert a missing slot.
  ASSERT_EQ(gTextures.textures.count(8), 1u);
  EXPECT_EQ(gTextures.textures[8], 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
Rgb quadrant(int x, int y, int w, int h) {
  // Integer division puts the middle column of an odd width on the right: for 25 the split is at
  // 12, giving 12 left and 13 right columns.
  bool right = x >= w / 2, bottom = y >= h / 2;
  if (!right && !bottom) return {255, 0, 0};
  if (right && !bottom) return {0, 255, 0};
  if (!right) return {0, 0, 255};
  return {255, 255, 255};
}

// The caller owns the surface and frees it.
SDL_Surface* quadrantSurface(int w, int h) {
  // 24-bit BGR as SDL's BMP loader gives it: rows top-down, padded to 4.
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = quadrant(x, y, w, h);
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + 3 * x;
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  return s;
}

TEST_F(TextureTableTest, UploadsPaddedRowsTopRowFirst) {
  // Rows of 32 and 24 pixels take 96 and 72 bytes and need no padding; 25 pixels take 75 bytes,
  // padded to 76.
  for (int width : {32, 24, 25}) {
    SCOPED_TRACE(width);
    SDL_Surface* s = quadrantSurface(width, 16);
    ASSERT_EQ(s->pitch, (width * 3 + 3) / 4 * 4);
    glActiveTexture(GL_TEXTURE0);
    gTextures.uploadTexture(20, s, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(s);
    GLuint name = gTextures.textures[20];
    ASSERT_NE(name, 0u);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
    GLint minFilter = 0, wrapS = 0, wrapT = 0, w = 0, h = 0, levels = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // A level that was never defined reports width 0, so a positive width shows that level 1
    // exists.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levels);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, 16);
    EXPECT_GT(levels, 0) << "no mipmap chain";
    // Every texel of level 0 in its quadrant's colour: a wrong row stride
    // shears the rows, a flip swaps top and bottom, a lost row shows black.
    std::vector<uint8_t> texels(static_cast<size_t>(w) * h * 3);
    // The vector has no row padding. With the default alignment of 4, a 25-pixel row would take 76
    // bytes and the readback would overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // Written before the comparison, so the picture is there when a texel fails.
    writePng("texture_upload_" + std::to_string(width) + ".png", w, h, texels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgb want = quadrant(x, y, w, h);
        const uint8_t* p = &texels[(static_cast<size_t>(y) * w + x) * 3];
        ASSERT_EQ(p[0], want.r) << x << "," << y;
        ASSERT_EQ(p[1], want.g) << x << "," << y;
        ASSERT_EQ(p[2], want.b) << x << "," << y;
      }
  }
}

}  // namespace
