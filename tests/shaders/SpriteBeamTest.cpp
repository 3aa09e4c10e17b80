// SpriteProgram and its depth pre-pass stand-in DepthPassSpriteProgram on
// what the engine itself sends: the Beam node's crossed quads and the sprite
// emitter's corners, with the production's beam images. A beam must read as
// the same shaft of light however its rig turns and however far it is; and
// both passes must cover the same pixels for every sprite and beam, or the
// colour pass's grown rim takes the background's depth-of-field blur.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/SpriteBatch.h"
#include "gpu/ImageLoader.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "scene/Beam.h"
#include "tests/shaders/ShaderHarness.h"
#include "tests/support/Files.h"
#include "tests/support/SettableTransformation.h"
#include "tests/support/TestProgram.h"

namespace {

// The scene targets' size: the programs' one-pixel margins are pixels of a
// 768-row picture.
const int W = 1024, H = 768;

class SpriteBeam : public SpriteShaderTest {
 protected:
  void SetUp() override {
    SpriteShaderTest::SetUp();
    loadTextureImage(BlobSpriteSlot, "data/sprite3.BMP", GL_REPEAT);
    loadTextureImage(BeamStreakSlot, "data/blaumoln.BMP", GL_REPEAT);
    loadTextureImage(GlowSpriteSlot, "data/sprite1.BMP", GL_REPEAT);
  }
};

// What `draw` leaves in a cleared scene-sized picture seen through the
// show's 45-degree lens, from an identity modelview.
Picture perspectivePicture(const std::function<void()>& draw) {
  drawInViewport(0, 0, W, H, [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    lookThroughLens(45, double(W) / H, 1, 1000);
    draw();
  });
  return grab(0, 0, W, H);
}

// The beam from (0, 0, 190) to the origin seen from the side at `distance`,
// its axis across the picture, rolled about that axis by `roll` degrees (0:
// the quad spanning y faces the viewer, 90: the one spanning x).
void drawBeam(Beam& beam, float distance, float roll) {
  glTranslatef(0, 0.3f, -distance);
  glRotatef(90, 0, 1, 0);
  glRotatef(roll, 0, 0, 1);
  glTranslatef(0, 0, -95);
  beam.begin();
  beam.draw();
  beam.end();
}

Picture beamPicture(float roll, float distance) {
  SettableTransformation still(0, 0, 0);
  Beam beam(0, 0, 190, 1, 0, 0, 0, 1, &still);
  return perspectivePicture([&] { drawBeam(beam, distance, roll); });
}

struct Profile {
  float peak = 0, light = 0;
  int width = 0;
};

// Across the shaft in the picture column x.
Profile across(const Picture& p, int x) {
  Profile r;
  for (int y = 0; y < p.h; ++y) {
    float v = p.lum(x, y);
    r.peak = std::fmax(r.peak, v);
    r.light += v;
  }
  for (int y = 0; y < p.h; ++y) r.width += p.lum(x, y) > 0.25f * r.peak;
  return r;
}

TEST_F(SpriteBeam, BeamIsTheSameShaftOfLightFromEveryAngle) {
  ASSERT_NO_FATAL_FAILURE(gShaders.loadProgram(SpriteProgram, "sprite.vert", "sprite.frag"));
  struct Case {
    float distance;
    int minWidth;  // pixels across the shaft, face-on it is one unit
  };
  // Near, the shaft is about 30 pixels wide; far, a few, and the whole
  // beam is in the picture, its ends too.
  for (Case c : {Case{30, 14}, Case{200, 2}}) {
    Picture faceOn = beamPicture(0, c.distance);
    savePicture(faceOn, "beam-" + std::to_string(int(c.distance)));
    const Profile reference = across(faceOn, W / 2);
    EXPECT_GT(reference.peak, 0.2f) << "at " << c.distance << ": the shaft is too faint";
    EXPECT_GE(reference.width, c.minWidth) << "at " << c.distance << ": a line, not a shaft";
    for (float roll : {30.0f, 45.0f, 60.0f, 90.0f}) {
      Picture p = beamPicture(roll, c.distance);
      if (roll == 90.0f) savePicture(p, "beam-" + std::to_string(int(c.distance)) + "-turned");
      const Profile turned = across(p, W / 2);
      EXPECT_NEAR(turned.peak, reference.peak, 0.15f * reference.peak)
          << "at " << c.distance << ", rolled " << roll << " degrees: the shaft's core changes as it turns";
      EXPECT_NEAR(turned.light, reference.light, 0.2f * reference.light)
          << "at " << c.distance << ", rolled " << roll << " degrees: the shaft's light changes as it turns";
      // A shaft, not a glow: as bright a quarter of the picture either side.
      for (int x : {W / 4, 3 * W / 4}) {
        EXPECT_NEAR(across(p, x).light, turned.light, 0.2f * turned.light)
            << "at " << c.distance << ", rolled " << roll << " degrees: the light fades along the beam at x " << x;
      }
    }
  }
}

// A flat white fragment stage behind the real vertex stages: every pixel
// that a program's vertices cover is written, whatever the alpha map says.
const char* Covered = "void main() { gl_FragColor = vec4(1.0); }\n";

// The pixels lit by `draw`, drawn in the colour pass (SpriteProgram) or in
// the depth pre-pass, where the library puts DepthPassSpriteProgram in its
// place.
Picture footprint(bool depthPass, const std::function<void()>& draw) {
  gShaders.depthPass = depthPass;
  Picture p = perspectivePicture(draw);
  gShaders.depthPass = false;
  return p;
}

int lit(const Picture& p) {
  int n = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) n += p.at(x, y)[0] > 128;
  return n;
}

TEST_F(SpriteBeam, DepthPrePassCoversEverySpriteAndBeamAsTheColourPass) {
  ASSERT_NE(registerTestProgram(SpriteProgram, gShaders.expandedSource("sprite.vert").c_str(), Covered), 0u);
  ASSERT_NE(registerTestProgram(DepthPassSpriteProgram, gShaders.expandedSource("dofPrePass.vert").c_str(), Covered),
            0u);
  // A sprite as the particle systems send it: its centre, half-size and
  // colour (black is the smoke), camera-facing under the identity view.
  auto sprite = [](float x, float y, float z, float k, float grey) {
    return [=] {
      gShaders.useProgram(SpriteProgram);
      bindTexturePair(GlowSpriteSlot, GlowSpriteSlot);
      GLfloat v0[] = {x - k, y - k, z}, v1[] = {x + k, y - k, z}, v2[] = {x - k, y + k, z}, v3[] = {x + k, y + k, z};
      const GLfloat colour[] = {grey, grey, grey};
      SpriteBatch batch(1);
      batch.add(colour, v0, v1, v2, v3);
      batch.draw();
      gShaders.useProgram(0);
    };
  };
  SettableTransformation still(0, 0, 0);
  Beam beam(0, 0, 190, 1, 0, 0, 0, 1, &still);
  auto beamAt = [&](float distance, float roll) {
    return [&beam, distance, roll] {
      drawBeam(beam, distance, roll);
      gShaders.useProgram(0);
    };
  };
  struct Case {
    const char* what;
    std::function<void()> draw;
    int minLit;  // what the one-pixel growth alone guarantees
  };
  const Case cases[] = {
      {"a sprite far narrower than a pixel", sprite(0.013f, 0.007f, -40, 0.004f, 1), 4},
      {"a three-pixel sprite", sprite(-1.3f, 0.41f, -20, 0.05f, 0.8f), 16},
      {"a smoke puff", sprite(0.7f, -0.2f, -15, 0.1f, 0), 100},
      {"a far beam", beamAt(300, 20), 200},
      {"a near beam, rolled", beamAt(14, 35), 2000},
  };
  for (const Case& c : cases) {
    Picture colour = footprint(false, c.draw);
    Picture depth = footprint(true, c.draw);
    EXPECT_GE(lit(colour), c.minLit) << c.what << " is not grown in the colour pass";
    int differ = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) differ += (colour.at(x, y)[0] > 128) != (depth.at(x, y)[0] > 128);
    EXPECT_EQ(differ, 0) << c.what << ": the depth pre-pass covers " << lit(depth) << " pixels, the colour pass "
                         << lit(colour);
  }
}

}  // namespace
