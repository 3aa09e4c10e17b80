/*
 * Gathers sprites on the CPU and sends them to GL in one draw. Both ways of adding append to
 * parallel position, colour and texture coordinate arrays, which must grow in step because one
 * index addresses all three. Drawing changes none of them, so sprites stay until the batch is
 * cleared.
 */
#include "geometry/SpriteBatch.h"

#include "gpu/CoverageOutline.h"
#include "gpu/VertexMark.h"

namespace {

const GLfloat Corner = markValue(VertexMark::SpriteCorner);
const GLfloat CornerTexCoords[4 * 3] = {0, 0, Corner, 1, 0, Corner, 0, 1, Corner, 1, 1, Corner};
// The strip's triangles (v0 v1 v2) (v2 v1 v3).
const GLuint Triangles[6] = {0, 1, 2, 2, 1, 3};

// Room for the largest outline per sprite.
const size_t ReservedCorners = CoverageOutline::MaxCorners;

}  // namespace

SpriteBatch::SpriteBatch(int capacity) {
  // A negative capacity would turn into a huge size_t, so it counts as zero.
  const size_t n = static_cast<size_t>(capacity > 0 ? capacity : 0);
  positions.reserve(n * ReservedCorners * 3);
  texCoords.reserve(n * ReservedCorners * 3);
  colours.reserve(n * ReservedCorners * 3);
  // A fan of 20 corners has 18 triangles, so 54 indices per sprite.
  indices.reserve(n * (ReservedCorners - 2) * 3);
}

void SpriteBatch::clear() {
  positions.clear();
  colours.clear();
  texCoords.clear();
  indices.clear();
  sprites = 0;
}

void SpriteBatch::add(const GLfloat* colour, const GLfloat* v0, const GLfloat* v1, const GLfloat* v2,
                      const GLfloat* v3) {
  // Taken before the corners go in: after one quad, positions holds 12 floats, so first is 4 and
  // the new indices are 4 5 6 6 5 7.
  const GLuint first = static_cast<GLuint>(positions.size() / 3);
  for (const GLfloat* v : {v0, v1, v2, v3}) {
    positions.push_back(v[0]);
    positions.push_back(v[1]);
    positions.push_back(v[2]);
    colours.push_back(colour[0]);
    colours.push_back(colour[1]);
    colours.push_back(colour[2]);
  }
  texCoords.insert(texCoords.end(), CornerTexCoords, CornerTexCoords + 12);
  for (GLuint k : Triangles) indices.push_back(first + k);
  ++sprites;
}

void SpriteBatch::addPolygon(const GLfloat* colour, int count, const GLfloat* corners, const GLfloat* coords) {
  const GLuint first = static_cast<GLuint>(positions.size() / 3);
  for (int i = 0; i < count; ++i) {
    positions.insert(positions.end(), corners + 3 * i, corners + 3 * i + 3);
    colours.insert(colours.end(), colour, colour + 3);
    texCoords.insert(texCoords.end(), {coords[2 * i], coords[2 * i + 1], Corner});
  }
  // Five corners give (0 1 2) (0 2 3) (0 3 4), each offset by first.
  for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
  ++sprites;
}

void SpriteBatch::draw() const {
  // Also keeps colours.size() - 3 below from wrapping on an empty batch.
  if (sprites == 0) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // These count as client addresses only while no buffer is bound to GL_ARRAY_BUFFER, and the
  // indices likewise for GL_ELEMENT_ARRAY_BUFFER.
  glVertexPointer(3, GL_FLOAT, 0, positions.data());
  glTexCoordPointer(3, GL_FLOAT, 0, texCoords.data());
  glColorPointer(3, GL_FLOAT, 0, colours.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // A draw from arrays leaves the current values undefined; what is drawn
  // next may rely on what glColor3f and glTexCoord3f would have left.
  const GLfloat* last = &colours[colours.size() - 3];
  glColor3f(last[0], last[1], last[2]);
  glTexCoord3f(1, 1, Corner);
}
