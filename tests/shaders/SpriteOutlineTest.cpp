// Sprites drawn as their alpha map's outline (CoverageOutline) instead of
// their whole quad, with the show's sprite programs and the production's
// puff map (black towards its border): the outline must hold every pixel
// whose alpha-map sample is not black, at every size and so at every mip
// level the sampler picks, in both passes; it must leave a good part of a big
// sprite's quad out; and the blended picture must stay what the whole quad
// gives, up to the interpolation's last bit.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "geometry/SpriteBatch.h"
#include "gpu/ImageLoader.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "tests/shaders/ShaderHarness.h"
#include "tests/support/SettableTransformation.h"
#include "tests/support/TestProgram.h"

namespace {

const int W = 1024, H = 768;

// White wherever the sprite's alpha-map sample is not black, else nothing.
const char* NonBlack =
    "uniform sampler2D alphaMap;\n"
    "varying vec2 coverageCoord;\n"
    "void main() {\n"
    "  vec3 a = texture2D(alphaMap, coverageCoord).rgb;\n"
    "  gl_FragColor = vec4(max(a.r, max(a.g, a.b)) > 0.0 ? 1.0 : 0.0);\n"
    "}\n";

class StaticEmitter : public ParticleEmitter {
 public:
  void emit(Vector3&, Vector3&) override {}
};

class SpriteOutline : public SpriteShaderTest {
 protected:
  void SetUp() override {
    SpriteShaderTest::SetUp();
    loadTextureImage(PuffSpriteSlot, "data/sprite2.BMP", GL_REPEAT);
    loadTextureImage(GlowSpriteSlot, "data/sprite1.BMP", GL_REPEAT);
  }
};

struct Drawn {
  Picture picture;
  GLuint samples = 0;  // fragments that passed, the rasteriser's own count
};

// One static sprite of half-size `size` at depth `z`, over a grey background
// so that "adds nothing" means "leaves the grey exactly": either through the
// particle system (outlined when big enough) or as its whole quad through
// the same batch with the same corners.
Drawn drawSprite(float x, float y, float z, float size, bool depthPass, bool wholeQuad) {
  StaticEmitter emitter;
  SettableTransformation still(0, 0, 0);
  ParticleSettings s;
  s.count = 1;
  s.colour = Vector3{0.9f, 0.7f, 0.5f, 1.0f};
  ParticleSystem system(s, GlowSpriteSlot, PuffSpriteSlot, &emitter, &still);
  system.particles[0].position = Vector3{x, y, z, 1.0f};
  system.particles[0].size = size;
  system.particles[0].colour = s.colour;
  Drawn d;
  GLuint query = 0;
  glGenQueries(1, &query);
  drawInViewport(0, 0, W, H, [&] {
    glClearColor(0.2f, 0.2f, 0.2f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    lookThroughLens(45, double(W) / H, 1, 1000);
    gShaders.depthPass = depthPass;
    system.begin();
    glBeginQuery(GL_SAMPLES_PASSED, query);
    if (wholeQuad) {
      const float k = size;
      const GLfloat v0[] = {x - k, y - k, z}, v1[] = {x + k, y - k, z}, v2[] = {x - k, y + k, z},
                    v3[] = {x + k, y + k, z};
      const GLfloat colour[] = {s.colour.x, s.colour.y, s.colour.z};
      SpriteBatch batch(1);
      batch.add(colour, v0, v1, v2, v3);
      batch.draw();
    } else {
      system.draw();
    }
    glEndQuery(GL_SAMPLES_PASSED);
    system.end();
    gShaders.depthPass = false;
  });
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &d.samples);
  glDeleteQueries(1, &query);
  d.picture = grab(0, 0, W, H);
  return d;
}

struct Case {
  const char* what;
  float x, y, z, size;
  double mostKept;  // of the whole quad's fragments, at most
};
// Sizes on screen from about 900 pixels (level 0, magnified) down to 30
// (level 2 and 3), and one below the size the program draws as a point.
const Case Cases[] = {
    {"a sprite filling the picture", 0.3f, -0.2f, -6, 3.0f, 0.8},
    {"a 200-pixel sprite", -2.0f, 1.0f, -20, 2.2f, 0.75},
    {"a 90-pixel sprite", 1.0f, 0.5f, -20, 0.98f, 0.8},
    {"a 45-pixel sprite", -1.5f, 0.0f, -25, 0.61f, 0.85},
    {"a 30-pixel sprite, off centre", 4.0f, -2.5f, -30, 0.5f, 0.9},
    {"a 12-pixel sprite (drawn whole)", 1.0f, 1.0f, -40, 0.25f, 1.0},
};

TEST_F(SpriteOutline, OutlineHoldsEveryPixelTheAlphaMapCoversInBothPasses) {
  ASSERT_NE(registerTestProgram(SpriteProgram, gShaders.expandedSource("sprite.vert").c_str(), NonBlack), 0u);
  ASSERT_NE(
      registerTestProgram(DepthPassSpriteProgram, gShaders.expandedSource("dofPrePass.vert").c_str(), NonBlack), 0u);
  for (bool depthPass : {false, true})
    for (const Case& c : Cases) {
      const Drawn whole = drawSprite(c.x, c.y, c.z, c.size, depthPass, true);
      const Drawn cut = drawSprite(c.x, c.y, c.z, c.size, depthPass, false);
      int covered = 0, lost = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const bool in = whole.picture.at(x, y)[0] > 128;
          covered += in;
          lost += in && cut.picture.at(x, y)[0] <= 128;
        }
      const std::string where = std::string(c.what) + (depthPass ? ", depth pre-pass" : ", colour pass");
      EXPECT_GT(covered, 50) << where;
      EXPECT_EQ(lost, 0) << where << ": pixels the alpha map covers fall outside the outline";
      EXPECT_LE(cut.samples, whole.samples * c.mostKept) << where << ": " << cut.samples << " of " << whole.samples;
    }
}

TEST_F(SpriteOutline, BlendedPictureIsTheWholeQuadsToTheLastBit) {
  ASSERT_NO_FATAL_FAILURE(gShaders.loadProgram(SpriteProgram, "sprite.vert", "sprite.frag"));
  ASSERT_NO_FATAL_FAILURE(gShaders.loadProgram(DepthPassSpriteProgram, "dofPrePass.vert", "dofPrePassPart.frag"));
  gShaders.focus = 26.0f;
  for (bool depthPass : {false, true})
    for (const Case& c : Cases) {
      const Drawn whole = drawSprite(c.x, c.y, c.z, c.size, depthPass, true);
      const Drawn cut = drawSprite(c.x, c.y, c.z, c.size, depthPass, false);
      if (!depthPass && c.size == 3.0f) savePicture(cut.picture, "sprite-outlined");
      int lit = 0, off = 0, worst = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          for (int k = 0; k < 3; ++k) {
            const int a = whole.picture.at(x, y)[k], b = cut.picture.at(x, y)[k];
            lit += k == 0 && a != 51;
            off += a != b;
            worst = std::max(worst, std::abs(a - b));
          }
      const std::string where = std::string(c.what) + (depthPass ? ", depth pre-pass" : ", colour pass");
      EXPECT_GT(lit, 50) << where << ": the sprite shows nothing";
      EXPECT_LE(worst, 1) << where;
      EXPECT_LE(off, lit / 50) << where << ": " << off << " channels differ";
    }
}

}  // namespace
