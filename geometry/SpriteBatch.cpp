#include "geometry/SpriteBatch.h"

namespace {

const GLfloat CornerTexCoords[4 * 3] = {0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
// The strip's triangles (v0 v1 v2) (v2 v1 v3).
const GLuint Triangles[6] = {0, 1, 2, 2, 1, 3};

}  // namespace

SpriteBatch::SpriteBatch(int capacity) {
  const size_t sprites = static_cast<size_t>(capacity > 0 ? capacity : 0);
  positions.reserve(sprites * 12);
  texCoords.reserve(sprites * 12);
  colours.reserve(sprites * 12);
  indices.reserve(sprites * 6);
}

void SpriteBatch::clear() {
  positions.clear();
  colours.clear();
}

void SpriteBatch::add(const GLfloat* colour, const GLfloat* v0, const GLfloat* v1, const GLfloat* v2,
                      const GLfloat* v3) {
  const GLuint first = static_cast<GLuint>(positions.size() / 3);
  for (const GLfloat* v : {v0, v1, v2, v3}) {
    positions.push_back(v[0]);
    positions.push_back(v[1]);
    positions.push_back(v[2]);
    colours.push_back(colour[0]);
    colours.push_back(colour[1]);
    colours.push_back(colour[2]);
  }
  if (indices.size() < positions.size() / 2) {
    texCoords.insert(texCoords.end(), CornerTexCoords, CornerTexCoords + 12);
    for (GLuint k : Triangles) indices.push_back(first + k);
  }
}

void SpriteBatch::draw() const {
  const size_t sprites = positions.size() / 12;
  if (sprites == 0) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions.data());
  glTexCoordPointer(3, GL_FLOAT, 0, texCoords.data());
  glColorPointer(3, GL_FLOAT, 0, colours.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sprites * 6), GL_UNSIGNED_INT, indices.data());
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // A draw from arrays leaves the current values undefined; what is drawn
  // next may rely on what glColor3f and glTexCoord3f would have left.
  const GLfloat* last = &colours[colours.size() - 3];
  glColor3f(last[0], last[1], last[2]);
  glTexCoord3f(1, 1, 1);
}
