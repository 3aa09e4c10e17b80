// SpriteBatch as GL receives it, against the immediate-mode batch it stands
// in for: the triangles of every sprite corner for corner (captured through
// feedback), the sprite mark on every corner, one batch reused over frames of
// changing size and capacity, the allocation promise of its capacity, the
// state a draw leaves behind, and the same pixels under an order-dependent
// blend.
#include <GL/glew.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/SpriteBatch.h"
#include "gpu/CoverageOutline.h"
#include "runtime/Window.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/Feedback.h"
#include "tests/support/GLTest.h"
#include "tests/support/Ortho.h"
#include "tests/support/TempDir.h"

namespace {

// The third texture coordinate the sprite programs grow by a pixel on
// screen; meshes send 0 and the beams 2.
const GLfloat SpriteMark = 1;

struct Sprite {
  GLfloat colour[3];
  GLfloat corners[4][3];  // v0 v1 v2 v3 of the strip
};

// Sprite k of a frame: a small quad somewhere inside [-1, 1]^3, not axis
// aligned and not square, so that a swapped pair of corners changes what is
// drawn, with a colour of its own.
Sprite spriteAt(int k) {
  const float x = -0.8f + 0.13f * static_cast<float>(k % 12);
  const float y = -0.7f + 0.21f * static_cast<float>(k / 12 % 7);
  const float z = -0.5f + 0.05f * static_cast<float>(k % 9);
  const float a = 0.06f, b = 0.09f, shear = 0.02f;
  Sprite s = {{0.1f + 0.07f * static_cast<float>(k % 13), 0.9f - 0.05f * static_cast<float>(k % 17),
               0.25f + 0.5f * static_cast<float>(k % 2)},
              {{x, y, z}, {x + a, y + shear, z}, {x - shear, y + b, z + 0.01f}, {x + a - shear, y + b + shear, z}}};
  return s;
}

std::vector<Sprite> frameOf(int count, int first) {
  std::vector<Sprite> sprites;
  for (int k = 0; k < count; ++k) sprites.push_back(spriteAt(first + k));
  return sprites;
}

void fill(SpriteBatch& batch, const std::vector<Sprite>& sprites) {
  batch.clear();
  for (const Sprite& s : sprites) batch.add(s.colour, s.corners[0], s.corners[1], s.corners[2], s.corners[3]);
}

// What the batch replaces, written out call by call: per sprite the strip's
// triangles (v0 v1 v2) (v2 v1 v3), corners at texture coordinates (0,0)
// (1,0) (0,1) (1,1) with the mark, one colour.
void drawImmediate(const std::vector<Sprite>& sprites) {
  const int order[6] = {0, 1, 2, 2, 1, 3};
  const GLfloat st[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  glBegin(GL_TRIANGLES);
  for (const Sprite& s : sprites)
    for (int corner : order) {
      glColor3fv(s.colour);
      glTexCoord3f(st[corner][0], st[corner][1], SpriteMark);
      glVertex3fv(s.corners[corner]);
    }
  glEnd();
}

class SpriteBatchTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    glUseProgram(0);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
  }
  void TearDown() override {
    glPopAttrib();
    GLTest::TearDown();
  }
};

void expectSameVertex(const FeedbackVertex& got, const FeedbackVertex& want, const char* what, size_t polygon,
                      size_t vertex) {
  for (int c = 0; c < 3; ++c)
    EXPECT_FLOAT_EQ(got.position[c], want.position[c]) << what << ": triangle " << polygon << " corner " << vertex;
  for (int c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(got.color[c], want.color[c]) << what << ": triangle " << polygon << " corner " << vertex;
    EXPECT_FLOAT_EQ(got.texCoord[c], want.texCoord[c]) << what << ": triangle " << polygon << " corner " << vertex;
  }
}

// The batch's triangles equal the immediate-mode ones in number, order and
// every vertex value, and every corner carries the sprite mark.
void expectSameTriangles(const SpriteBatch& batch, const std::vector<Sprite>& sprites, const char* what) {
  const std::vector<FeedbackPolygon> got = captureFeedback(1, [&] { batch.draw(); });
  const std::vector<FeedbackPolygon> want = captureFeedback(1, [&] { drawImmediate(sprites); });
  ASSERT_EQ(want.size(), 2 * sprites.size()) << what << ": the reference lost a triangle to clipping";
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t p = 0; p < got.size(); ++p) {
    ASSERT_EQ(got[p].size(), 3u) << what << ": triangle " << p;
    for (size_t v = 0; v < 3; ++v) {
      expectSameVertex(got[p][v], want[p][v], what, p, v);
      EXPECT_EQ(got[p][v].texCoord[2], SpriteMark) << what << ": triangle " << p << " corner " << v;
    }
  }
}

TEST_F(SpriteBatchTest, SendsTheImmediateModeTrianglesCornerForCorner) {
  // One sprite, spelled out: the strip's triangles in their order and winding.
  const Sprite s = spriteAt(5);
  SpriteBatch one(1);
  fill(one, {s});
  const std::vector<FeedbackPolygon> got = captureFeedback(1, [&] { one.draw(); });
  ASSERT_EQ(got.size(), 2u);
  const int order[2][3] = {{0, 1, 2}, {2, 1, 3}};
  const float st[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int t = 0; t < 2; ++t)
    for (int v = 0; v < 3; ++v) {
      const int corner = order[t][v];
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[t][v].position[c], s.corners[corner][c], 1e-5f) << t << " " << v;
      for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(got[t][v].color[c], s.colour[c]) << t << " " << v;
      EXPECT_FLOAT_EQ(got[t][v].color[3], 1.0f);
      EXPECT_FLOAT_EQ(got[t][v].texCoord[0], st[corner][0]) << t << " " << v;
      EXPECT_FLOAT_EQ(got[t][v].texCoord[1], st[corner][1]) << t << " " << v;
      EXPECT_FLOAT_EQ(got[t][v].texCoord[2], SpriteMark) << t << " " << v;
      EXPECT_FLOAT_EQ(got[t][v].texCoord[3], 1.0f) << t << " " << v;
    }

  // Many sprites: the indices of every later sprite point at its own corners.
  const std::vector<Sprite> many = frameOf(40, 0);
  SpriteBatch batch(40);
  fill(batch, many);
  EXPECT_EQ(batch.size(), 40);
  expectSameTriangles(batch, many, "40 sprites");
}

// One batch, cleared and refilled as a particle system does every frame:
// frames that shrink, empty out and grow past what was ever drawn before (and
// past the capacity, which only reserves), each drawing exactly its own
// sprites.
TEST_F(SpriteBatchTest, ReusedOverFramesDrawsEachFrameAlone) {
  const int capacities[] = {-3, 0, 2, 8};
  const int frames[] = {3, 1, 0, 5, 12, 4};
  for (int capacity : capacities) {
    SpriteBatch batch(capacity);
    for (size_t f = 0; f < std::size(frames); ++f) {
      const std::vector<Sprite> sprites = frameOf(frames[f], static_cast<int>(f) * 7);
      fill(batch, sprites);
      ASSERT_EQ(batch.size(), frames[f]);
      const std::string what = "capacity " + std::to_string(capacity) + ", frame " + std::to_string(f) + " of " +
                               std::to_string(frames[f]) + " sprites";
      expectSameTriangles(batch, sprites, what.c_str());
    }
  }
}

// Room reserved up front: frames of up to `capacity` sprites never allocate,
// from the very first one on, quads or outlines of as many corners as a
// CoverageOutline gives at most.
TEST_F(SpriteBatchTest, FramesWithinTheCapacityNeverAllocate) {
  const int capacity = 64;
  const std::vector<Sprite> full = frameOf(capacity, 0), fewer = frameOf(capacity / 2, 3);
  SpriteBatch batch(capacity);

  // The counter itself must work, or the zero below proves nothing.
  gAllocations = 0;
  gCountAllocations = true;
  int* volatile probe = new int(1);  // volatile: the pair may not be elided
  delete probe;
  gCountAllocations = false;
  ASSERT_EQ(gAllocations.load(), 1);

  const int most = CoverageOutline::MaxCorners;
  GLfloat corners[most * 3], coords[most * 2];
  for (int k = 0; k < most; ++k) {
    const float a = 6.2831853f * k / most;
    coords[2 * k] = 0.5f + 0.5f * std::cos(a);
    coords[2 * k + 1] = 0.5f + 0.5f * std::sin(a);
    corners[3 * k] = coords[2 * k];
    corners[3 * k + 1] = coords[2 * k + 1];
    corners[3 * k + 2] = -1.0f;
  }
  const GLfloat grey[3] = {0.5f, 0.5f, 0.5f};
  gAllocations = 0;
  gCountAllocations = true;
  for (const std::vector<Sprite>* frame : {&full, &fewer, &full}) {
    batch.clear();
    for (const Sprite& s : *frame) batch.add(s.colour, s.corners[0], s.corners[1], s.corners[2], s.corners[3]);
  }
  batch.clear();
  for (int i = 0; i < capacity; ++i) batch.addPolygon(grey, most, corners, coords);
  gCountAllocations = false;
  EXPECT_EQ(gAllocations.load(), 0);
}

struct CurrentState {
  GLfloat colour[4];
  GLfloat texCoord[4];
  GLboolean vertexArray, colourArray, texCoordArray;
};

CurrentState readCurrent() {
  CurrentState s;
  glGetFloatv(GL_CURRENT_COLOR, s.colour);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s.texCoord);
  s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
  s.colourArray = glIsEnabled(GL_COLOR_ARRAY);
  s.texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
  return s;
}

// A draw from arrays leaves the current colour and texture coordinate
// undefined; what draws next relies on the values the immediate-mode calls
// would have left, and on the client arrays being off. An empty batch leaves
// everything as it was.
TEST_F(SpriteBatchTest, LeavesTheStateTheImmediateModeBatchLeaves) {
  const int counts[] = {0, 1, 3};
  for (int count : counts) {
    const std::vector<Sprite> sprites = frameOf(count, 11);
    SpriteBatch batch(count);
    fill(batch, sprites);
    const auto sentinel = [] {
      glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
      glTexCoord4f(7, 8, 9, 2);
    };
    pushOrtho(-1, 1, -1, 1, -1, 1);
    sentinel();
    drawImmediate(sprites);
    const CurrentState want = readCurrent();
    sentinel();
    batch.draw();
    const CurrentState got = readCurrent();
    popOrtho();
    for (int c = 0; c < 4; ++c) {
      EXPECT_FLOAT_EQ(got.colour[c], want.colour[c]) << count << " sprites, colour " << c;
      EXPECT_FLOAT_EQ(got.texCoord[c], want.texCoord[c]) << count << " sprites, texture coordinate " << c;
    }
    EXPECT_FALSE(got.vertexArray) << count << " sprites";
    EXPECT_FALSE(got.colourArray) << count << " sprites";
    EXPECT_FALSE(got.texCoordArray) << count << " sprites";
  }
}

// Overlapping sprites under a blend whose result depends on the order of the
// fragments: the batch's picture is the immediate-mode one to the byte.
TEST_F(SpriteBatchTest, OverlappingSpritesBlendAsTheImmediateModeBatch) {
  std::vector<Sprite> sprites;
  for (int k = 0; k < 6; ++k) {
    const float c = -0.3f + 0.12f * static_cast<float>(k);
    const float d = 0.35f;
    Sprite s = {{0.3f + 0.1f * static_cast<float>(k), 0.8f - 0.12f * static_cast<float>(k), 0.5f},
                {{c - d, c - d * 0.6f, 0}, {c + d, c - d, 0}, {c - d * 0.7f, c + d, 0}, {c + d, c + d * 0.8f, 0}}};
    sprites.push_back(s);
  }
  SpriteBatch batch(static_cast<int>(sprites.size()));
  fill(batch, sprites);

  const int w = WindowWidth, h = WindowHeight;
  const auto picture = [&](const std::function<void()>& draw) {
    glClearColor(0.1f, 0.1f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // src + dst * dst: drawing a then b differs from b then a.
    glBlendFunc(GL_ONE, GL_DST_COLOR);
    pushOrtho(-1, 1, -1, 1, -1, 1);
    draw();
    popOrtho();
    glDisable(GL_BLEND);
    return readPixels(0, 0, w, h);
  };
  const std::vector<uint8_t> want = picture([&] { drawImmediate(sprites); });
  const std::vector<uint8_t> got = picture([&] { batch.draw(); });
  const std::vector<uint8_t> reversed = picture([&] {
    drawImmediate(std::vector<Sprite>(sprites.rbegin(), sprites.rend()));
  });

  TempDir dir("spritebatch");
  writePng(dir / "batch.png", w, h, flipRows(got, w, h));
  writePng(dir / "immediate.png", w, h, flipRows(want, w, h));
  // The blend must show the order, or the comparison below proves nothing.
  ASSERT_NE(want, reversed) << "the blend does not depend on the order; see " << dir.path();
  EXPECT_EQ(got, want) << "see " << dir.path() << " (KEEP_TEST_FILES=1 keeps it)";
}

}  // namespace
