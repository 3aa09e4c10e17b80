// ParticleSystem: spawn's draw order, the three modes' life cycles, gravity,
// bounce and respawn, the half-life visibility and fade sizes, camera-facing
// quads, the blending of each pass and what end() restores. Drawn particles
// are counted and measured through GL feedback.
#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gpu/ShaderLibrary.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "tests/support/Feedback.h"
#include "tests/support/SettableTransformation.h"
#include "tests/support/GLTest.h"
#include "tests/support/PipelineState.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/TestProgram.h"

namespace {

const char* ColourVertex = "void main() { gl_Position = ftransform(); gl_FrontColor = gl_Color; }\n";
const char* ColourFragment = "void main() { gl_FragColor = gl_Color; }\n";

// Particles that never move: zero speed, no gravity, an emitter box of zero
// size, and a life of exactly one second.
ParticleSettings stillSettings(int count) {
  ParticleSettings s;
  s.count = count;
  s.gravity = 0;
  s.lifeRange = 0;
  s.lifeMin = 1;
  s.speedRange = 0;
  s.speedMin = 0;
  return s;
}

class ParticleSystemTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    registerTestProgram(SpriteProgram, ColourVertex, ColourFragment);
    registerTestProgram(DepthPassSpriteProgram, ColourVertex, ColourFragment);
    registerTestProgram(DepthPassProgram, ColourVertex, ColourFragment);
    gShaders.depthPass = false;
  }
  void TearDown() override {
    gShaders.depthPass = false;
    glUseProgram(0);
    disableTextureUnits();
    GLTest::TearDown();
  }

  // One demo frame: the update, then a render pass (whose end clears
  // `updated`) captured through feedback.
  std::vector<FeedbackPolygon> frame(ParticleSystem& ps, uint32_t ms) {
    clock.frame(ms);
    ps.update();
    return render(ps);
  }
  std::vector<FeedbackPolygon> render(ParticleSystem& ps) {
    return captureFeedback(50.0f, [&] {
      ps.begin();
      ps.draw();
      ps.renderChildren();
      ps.end();
    });
  }
  static size_t drawn(const std::vector<FeedbackPolygon>& polygons) { return polygons.size() / 2; }
  // 300 frames of a bouncing box stream seeded with `seed`: final positions.
  std::vector<Vector3> seededRun(unsigned seed);

  ClockDriver clock;
};

// The record as every builder starts from it, seen through a running
// system: a pool of 100, gravity pulling 9.82 per second, additive blending in
// the colour pass, no bounce and no fade (a particle falls through the floor
// at its size). Life, speed, size and colour defaults are in the spawn test.
TEST_F(ParticleSystemTest, UntouchedSettingsFallAdditivelyThroughTheFloor) {
  BoxEmitter point;
  point.mode = 1;
  SettableTransformation still;
  ParticleSystem ps(ParticleSettings(), 1, 1, &point, &still);
  for (int i = 0; i < 100; ++i) {
    ps.particles[i].waiting = false;
    ps.particles[i].life = 100;
    ps.particles[i].age = 0;
  }
  EXPECT_EQ(drawn(render(ps)), 100u) << "the whole pool";
  Particle& p = ps.particles[0];
  p.size = 0.5f;
  p.position = Vector3{0, 0.1f, 0, 1};
  p.velocity = Vector3{0, 0, 0, 1};
  frame(ps, 100);
  EXPECT_FLOAT_EQ(p.velocity.y, -0.982f);
  EXPECT_FLOAT_EQ(p.position.y, 0.1f - 0.0982f);
  frame(ps, 100);
  EXPECT_FLOAT_EQ(p.velocity.y, -1.964f) << "below the floor and still falling: no bounce";
  EXPECT_LT(p.position.y, 0.0f);
  EXPECT_EQ(p.size, 0.5f) << "no fade";
  ps.begin();
  EXPECT_EQ(glInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(glInteger(GL_BLEND_DST), GL_ONE);
  ps.end();
}

TEST_F(ParticleSystemTest, SpawnDrawsLifeTwoDiscardedSpeedEmitterColourSize) {
  clock.frame(0);
  SpiralEmitter heading;  // draws nothing itself; heading (0, 0, 1)
  ParticleSettings s;
  s.colourVariation = Vector3{0.5f, 0.25f, 0.125f, 1};
  s.sizeRange = 0.3f;
  srand(21);
  int v[9];
  for (int& x : v) x = rand() % 1000;
  srand(21);
  s.count = 1;
  SettableTransformation still;
  ParticleSystem ps(s, 1, 1, &heading, &still);
  const Particle& p = ps.particles[0];
  EXPECT_FLOAT_EQ(p.life, v[0] / 1000.0f * 2 + 2);
  EXPECT_FLOAT_EQ(p.velocity.z, v[3] / 1000.0f * 5 + 1) << "draws 1 and 2 are discarded";
  EXPECT_EQ(p.velocity.x, 0.0f);
  EXPECT_FLOAT_EQ(p.colour.x, 1 + v[4] / 1000.0f * 0.5f);
  EXPECT_FLOAT_EQ(p.colour.y, 1 + v[5] / 1000.0f * 0.25f);
  EXPECT_FLOAT_EQ(p.colour.z, 1 + v[6] / 1000.0f * 0.125f);
  EXPECT_FLOAT_EQ(p.size, v[7] / 1000.0f * 0.3f + 0.5f);
  EXPECT_EQ(p.age, 0.0f);
  EXPECT_FALSE(p.waiting) << "mode 0 starts visible";
  srand(21);
  for (int i = 0; i < 8; ++i) rand();
  const int next = rand();
  srand(21);
  ParticleSystem again(s, 1, 1, &heading, &still);
  EXPECT_EQ(rand(), next) << "eight draws per spawn with an emitter that draws none";
}

struct CycleStep {
  size_t streamDrawn;   // mode 1
  size_t oneShotDrawn;  // mode 2
};

TEST_F(ParticleSystemTest, StreamAndOneShotLifeCycles) {
  // Life exactly 1 s, 250 ms frames: life reaches exactly 0 on frame 4.
  const CycleStep steps[] = {
      {0, 0}, {0, 0}, {0, 0},  // waiting out the first life, hidden
      {3, 3},                  // life 0 exactly: (re)spawned
      {3, 3}, {3, 3},          // first half of the life (life >= age)
      {0, 0},                  // second half hidden
      {3, 0},                  // stream respawns; the one-shot is dead
      {3, 0}, {3, 0}, {0, 0}, {3, 0},
  };
  BoxEmitter stream, oneShot;
  stream.mode = 1;
  oneShot.mode = 2;
  SettableTransformation a, b;
  ParticleSystem streaming(stillSettings(3), 1, 1, &stream, &a);
  ParticleSystem once(stillSettings(3), 1, 1, &oneShot, &b);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(streaming.particles[i].waiting);
  EXPECT_EQ(drawn(render(streaming)), 0u);
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    EXPECT_EQ(drawn(frame(streaming, 250)), steps[i].streamDrawn) << "stream frame " << i + 1;
    EXPECT_EQ(drawn(frame(once, 250)), steps[i].oneShotDrawn) << "one-shot frame " << i + 1;
  }
  EXPECT_LT(once.particles[0].life, -0.9f) << "dead for good, never respawned";
  EXPECT_EQ(a.updates, 12) << "the transformation advances once per frame";
}

TEST_F(ParticleSystemTest, StaticParticlesFollowTheNodeMatrixAndNeverMove) {
  BoxEmitter fixed;
  fixed.mode = 0;
  fixed.width = fixed.height = fixed.depth = 2;
  ParticleSettings s;  // default gravity and speed: would move if updated
  s.count = 20;
  s.fade = true;
  s.fadeInTime = 100;  // ignored in mode 0
  SettableTransformation place(3, 4, 5);
  ParticleSystem ps(s, 1, 1, &fixed, &place);
  std::vector<Particle> before(ps.particles, ps.particles + 20);
  for (int i = 0; i < 5; ++i) frame(ps, 100);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(std::memcmp(&before[i].position, &ps.particles[i].position, sizeof(Vector3)), 0);
    EXPECT_EQ(ps.particles[i].age, 0.0f);
  }
  std::vector<FeedbackPolygon> polygons = render(ps);
  ASSERT_EQ(drawn(polygons), 20u);
  // Strip order (0,0) (1,0) (0,1) (1,1): the first triangle's first vertex is
  // the bottom-left corner, p - (right + up) * size, placed by the node.
  for (int i = 0; i < 20; ++i) {
    const FeedbackVertex& corner = polygons[2 * i][0];
    EXPECT_NEAR(corner.position[0], 3 + ps.particles[i].position.x - 0.5f, 1e-3f);
    EXPECT_NEAR(corner.position[1], 4 + ps.particles[i].position.y - 0.5f, 1e-3f);
    EXPECT_NEAR(corner.position[2], 5 + ps.particles[i].position.z, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, MovingParticlesRespawnAtTheNodeTranslationDrawnUnmoved) {
  BoxEmitter point;
  point.mode = 1;
  SettableTransformation place(3, 4, 5);
  ParticleSystem ps(stillSettings(2), 1, 1, &point, &place);
  for (int i = 0; i < 3; ++i) frame(ps, 250);
  std::vector<FeedbackPolygon> polygons = frame(ps, 250);
  ASSERT_EQ(drawn(polygons), 2u);
  EXPECT_EQ(ps.particles[0].position.x, 3.0f);
  EXPECT_EQ(ps.particles[0].position.y, 4.0f);
  EXPECT_EQ(ps.particles[0].position.z, 5.0f);
  // The node's matrix is not applied at drawing: centred at (3, 4, 5).
  EXPECT_NEAR(polygons[0][0].position[0], 2.5f, 1e-3f);
  EXPECT_NEAR(polygons[0][0].position[1], 3.5f, 1e-3f);
  EXPECT_NEAR(polygons[0][0].position[2], 5.0f, 1e-3f);

  // Moving the node leaves the old particles where they were.
  place.setTranslation(-10, 0, 0);
  frame(ps, 250);
  EXPECT_EQ(ps.particles[0].position.x, 3.0f);
}

TEST_F(ParticleSystemTest, GravityThenPositionWithTheNewVelocity) {
  BoxEmitter point;
  point.mode = 1;
  SettableTransformation still;
  ParticleSettings s = stillSettings(1);
  s.gravity = -10;
  ParticleSystem ps(s, 1, 1, &point, &still);
  Particle& p = ps.particles[0];
  p.waiting = false;
  p.life = 100;
  p.position = Vector3{0, 10, 0, 1};
  p.velocity = Vector3{1, 2, 3, 1};
  clock.frame(250);
  ps.update();
  EXPECT_FLOAT_EQ(p.velocity.y, -0.5f);
  EXPECT_FLOAT_EQ(p.position.x, 0.25f);
  EXPECT_FLOAT_EQ(p.position.y, 10 - 0.125f);
  EXPECT_FLOAT_EQ(p.position.z, 0.75f);
  EXPECT_FLOAT_EQ(p.life, 99.75f);
  EXPECT_FLOAT_EQ(p.age, 0.25f);
  ps.update();
  EXPECT_FLOAT_EQ(p.age, 0.25f) << "a second update in the same frame does nothing";
}

TEST_F(ParticleSystemTest, BounceOnTheFloorIncludingAFreshRespawn) {
  BoxEmitter point;
  point.mode = 1;
  ParticleSettings s = stillSettings(1);
  s.bounce = true;
  s.floorHeight = 0;
  SettableTransformation below(0, -5, 0);
  ParticleSystem ps(s, 1, 1, &point, &below);
  Particle& p = ps.particles[0];
  p.waiting = false;
  p.life = 100;
  p.position = Vector3{0, 0.1f, 0, 1};
  p.velocity = Vector3{0, -4, 0, 1};
  frame(ps, 250);
  EXPECT_EQ(p.position.y, 0.0f);
  EXPECT_FLOAT_EQ(p.velocity.y, 2.4f);

  // Respawned at y = -5 and put on the floor in the same frame.
  p.life = 0.1f;
  frame(ps, 250);
  EXPECT_EQ(p.age, 0.0f) << "respawned";
  EXPECT_EQ(p.position.y, 0.0f);
}

struct FadeCase {
  const char* name;
  int mode;
  bool fade;
  float fadeInTime, fadeOutTime, life, age;
  float halfSide;  // of a particle of size 1
};

TEST_F(ParticleSystemTest, FadeSizes) {
  const FadeCase cases[] = {
      {"fading in at half time", 1, true, 0.3f, 0, 2, 0.15f, 0.5f},
      {"fully grown", 1, true, 0.3f, 0, 2, 0.3f, 1.0f},
      {"fading out", 1, true, 0, 1, 0.75f, 0.5f, 0.25f},
      {"fade-out edge is strict", 1, true, 0.3f, 1, 1, 0.5f, 1.0f},
      {"fade-out wins over fade-in", 1, true, 0.3f, 1, 0.75f, 0.1f, 0.25f},
      {"fade off", 1, false, 0.3f, 1, 0.75f, 0.1f, 1.0f},
      {"static systems never fade", 0, true, 0.3f, 1, 0.75f, 0.1f, 1.0f},
  };
  for (const FadeCase& c : cases) {
    SpiralEmitter e;
    e.mode = c.mode;
    ParticleSettings s = stillSettings(1);
    s.fade = c.fade;
    s.fadeInTime = c.fadeInTime;
    s.fadeOutTime = c.fadeOutTime;
    SettableTransformation still;
    ParticleSystem ps(s, 1, 1, &e, &still);
    Particle& p = ps.particles[0];
    p.waiting = false;
    p.life = c.life;
    p.age = c.age;
    p.size = 1;
    p.position = Vector3{0, 0, 0, 1};
    std::vector<FeedbackPolygon> polygons = render(ps);
    ASSERT_EQ(drawn(polygons), 1u) << c.name;
    for (const FeedbackPolygon& poly : polygons)
      for (const FeedbackVertex& v : poly) {
        EXPECT_NEAR(std::fabs(v.position[0]), c.halfSide, 1e-4f) << c.name;
        EXPECT_NEAR(std::fabs(v.position[1]), c.halfSide, 1e-4f) << c.name;
      }
  }
}

TEST_F(ParticleSystemTest, HiddenWhileWaitingOrPastHalfLife) {
  SpiralEmitter e;
  e.mode = 1;
  SettableTransformation still;
  ParticleSystem ps(stillSettings(4), 1, 1, &e, &still);
  const struct {
    bool waiting;
    float life, age;
  } states[] = {{true, 1, 0}, {false, 0.5f, 0.5f}, {false, 0.4f, 0.6f}, {false, -0.1f, 0}};
  for (int i = 0; i < 4; ++i) {
    ps.particles[i].waiting = states[i].waiting;
    ps.particles[i].life = states[i].life;
    ps.particles[i].age = states[i].age;
  }
  EXPECT_EQ(drawn(render(ps)), 1u) << "only life == age is still shown";
}

TEST_F(ParticleSystemTest, QuadsFaceTheViewer) {
  SpiralEmitter e;
  e.mode = 1;
  SettableTransformation still;
  ParticleSystem ps(stillSettings(1), 1, 1, &e, &still);
  Particle& p = ps.particles[0];
  p.waiting = false;
  p.position = Vector3{1, 2, 3, 1};
  p.size = 0.5f;
  std::vector<FeedbackPolygon> polygons = captureFeedback(50.0f, [&] {
    glRotatef(30, 1, 2, 3);
    ps.begin();
    ps.draw();
    ps.end();
  });
  ASSERT_EQ(drawn(polygons), 1u);
  GLfloat m[16];
  glPushMatrix();
  glLoadIdentity();
  glRotatef(30, 1, 2, 3);
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glPopMatrix();
  const float c[3] = {m[0] + 2 * m[4] + 3 * m[8], m[1] + 2 * m[5] + 3 * m[9], m[2] + 2 * m[6] + 3 * m[10]};
  for (const FeedbackPolygon& poly : polygons)
    for (const FeedbackVertex& v : poly) {
      EXPECT_NEAR(std::fabs(v.position[0] - c[0]), 0.5f, 1e-4f);
      EXPECT_NEAR(std::fabs(v.position[1] - c[1]), 0.5f, 1e-4f);
      EXPECT_NEAR(v.position[2], c[2], 1e-4f);
    }
}

// Each visible sprite, in pool order, is exactly the two triangles of the
// strip (0,0) (1,0) (0,1) (1,1): (v0 v1 v2) then (v2 v1 v3), corners and
// texture coordinates as listed, in its own colour; hidden sprites leave no
// gap in the order. The current colour and texture coordinate afterwards are
// the last drawn sprite's, and a pool with nothing visible leaves them alone.
TEST_F(ParticleSystemTest, SpritesAreTheirStripTrianglesInPoolOrder) {
  // Feedback reports the texture coordinate the vertex stage writes; the
  // fragment stage must read it or the linker drops it.
  registerTestProgram(SpriteProgram,
                      "void main() { gl_Position = ftransform(); gl_FrontColor = gl_Color;"
                      " gl_TexCoord[0] = gl_MultiTexCoord0; }\n",
                      "void main() { gl_FragColor = gl_Color + 0.001 * gl_TexCoord[0]; }\n");
  SpiralEmitter e;
  e.mode = 1;
  SettableTransformation still;
  ParticleSystem ps(stillSettings(4), 1, 1, &e, &still);
  const struct {
    bool waiting;
    float x, y, size, red;
  } sprites[] = {{false, -10, 5, 1, 0.25f}, {true, 0, 0, 1, 0.5f}, {false, 20, -5, 2, 0.75f}, {false, 0, 30, 0.5f, 1}};
  for (int i = 0; i < 4; ++i) {
    Particle& p = ps.particles[i];
    p.waiting = sprites[i].waiting;
    p.life = 1;
    p.age = 0;
    p.position = Vector3{sprites[i].x, sprites[i].y, 0, 1};
    p.size = sprites[i].size;
    p.colour = Vector3{sprites[i].red, 0.5f, 0.125f, 1};
  }
  // Strip corner k: x sign, y sign, texture s, t (right and up are x and y).
  const float corner[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}};
  const int triangles[2][3] = {{0, 1, 2}, {2, 1, 3}};
  std::vector<FeedbackPolygon> polygons = render(ps);
  ASSERT_EQ(polygons.size(), 6u);
  size_t next = 0;
  for (const auto& sprite : sprites) {
    if (sprite.waiting) continue;
    for (const auto& triangle : triangles) {
      const FeedbackPolygon& poly = polygons[next++];
      ASSERT_EQ(poly.size(), 3u);
      for (int k = 0; k < 3; ++k) {
        const float* c = corner[triangle[k]];
        EXPECT_NEAR(poly[k].position[0], sprite.x + c[0] * sprite.size, 1e-4f) << "sprite at x " << sprite.x;
        EXPECT_NEAR(poly[k].position[1], sprite.y + c[1] * sprite.size, 1e-4f) << "sprite at x " << sprite.x;
        EXPECT_EQ(poly[k].texCoord[0], c[2]);
        EXPECT_EQ(poly[k].texCoord[1], c[3]);
        EXPECT_NEAR(poly[k].color[0], sprite.red, 1e-3f);
      }
    }
  }

  // glTexCoord feeds unit 0; begin() leaves unit 1 active.
  glActiveTexture(GL_TEXTURE0);
  GLfloat colour[4], texCoord[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
  EXPECT_EQ(colour[0], 1.0f) << "the last sprite's red";
  EXPECT_EQ(texCoord[0], 1.0f);
  EXPECT_EQ(texCoord[1], 1.0f);
  EXPECT_EQ(texCoord[2], 1.0f) << "the sprite-corner mark";
  // The batch's client arrays must not outlive its draw: a later array
  // draw would read them.
  for (GLenum array : {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY}) EXPECT_FALSE(glIsEnabled(array));

  for (int i = 0; i < 4; ++i) ps.particles[i].waiting = true;
  glColor3f(0.5f, 0.25f, 0.75f);
  glTexCoord2f(0.5f, 0.5f);
  EXPECT_EQ(render(ps).size(), 0u);
  glActiveTexture(GL_TEXTURE0);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
  EXPECT_EQ(colour[0], 0.5f);
  EXPECT_EQ(colour[2], 0.75f);
  EXPECT_EQ(texCoord[0], 0.5f);
}

TEST_F(ParticleSystemTest, BlendingPerPassAndStateAfterEnd) {
  const struct {
    int mode;
    bool depthPass;
    GLenum src, dst;            // settings
    GLenum wantSrc, wantDst;    // after begin
  } cases[] = {
      {1, false, GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE},
      {1, true, GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {0, false, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_COLOR},
      {0, true, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
  };
  for (const auto& c : cases) {
    SpiralEmitter e;
    e.mode = c.mode;
    ParticleSettings s = stillSettings(5);
    s.blendSrc = c.src;
    s.blendDst = c.dst;
    SettableTransformation still;
    ParticleSystem ps(s, 1, 1, &e, &still);
    gShaders.depthPass = c.depthPass;
    const GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
    ps.begin();
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + (c.mode == 0 ? 1 : 0));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC), static_cast<GLint>(c.wantSrc));
    EXPECT_EQ(glInteger(GL_BLEND_DST), static_cast<GLint>(c.wantDst));
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    const int selected = c.depthPass ? DepthPassSpriteProgram : SpriteProgram;
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[selected]));
    ps.draw();
    ps.updated = true;
    ps.end();
    EXPECT_FALSE(ps.updated);
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    // useProgram(0) in the depth pass selects the depth program instead.
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[c.depthPass ? DepthPassProgram : 0]));
    gShaders.depthPass = false;
  }
}

TEST_F(ParticleSystemTest, EmptyPoolDrawsNothing) {
  for (int count : {0, -4}) {
    BoxEmitter e;
    e.mode = 1;
    SettableTransformation still;
    ParticleSettings s;
    s.count = count;
    ParticleSystem ps(s, 1, 1, &e, &still);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn(frame(ps, 500)), 0u) << count;
  }
}

std::vector<Vector3> ParticleSystemTest::seededRun(unsigned seed) {
  srand(seed);
  BoxEmitter box;
  box.mode = 1;
  box.width = 20;
  box.height = 5;
  box.depth = 20;
  ParticleSettings s;
  s.count = 200;
  s.bounce = true;
  SettableTransformation still(1, 2, 3);
  ParticleSystem ps(s, 1, 1, &box, &still);
  for (int i = 0; i < 300; ++i) {
    clock.frame(16);
    ps.update();
    ps.updated = false;
  }
  std::vector<Vector3> positions;
  for (int i = 0; i < 200; ++i) positions.push_back(ps.particles[i].position);
  return positions;
}

TEST_F(ParticleSystemTest, SameSeedSameShow) {
  const std::vector<Vector3> first = seededRun(1337);
  const std::vector<Vector3> second = seededRun(1337);
  const std::vector<Vector3> other = seededRun(1338);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
  EXPECT_NE(std::memcmp(first.data(), other.data(), first.size() * sizeof(Vector3)), 0);
}

}  // namespace
