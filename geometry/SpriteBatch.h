// Camera-facing sprites sent to GL as one indexed GL_TRIANGLES draw from
// client arrays. Each sprite is the two triangles of its strip v0 v1 v2 v3,
// (v0 v1 v2) then (v2 v1 v3), with texture coordinates (0,0,1) (1,0,1)
// (0,1,1) (1,1,1) on its corners and one colour: the same triangles, with
// the same vertex values, in the same order as an immediate-mode batch of
// glColor/glTexCoord/glVertex calls, so blending sees the same fragments in
// the same order. Indexed, the four corners are shaded once each instead of
// six times, and llvmpipe shades vertices on the calling thread.
// The third texture coordinate, VertexMark::SpriteCorner, marks the vertices
// as a sprite's corners: the sprite program's depth pre-pass stand-in grows
// exactly those by a pixel on screen (meshes send none, the Beam node its
// beam marks).
// A sprite may also go as a convex polygon inside its quad (a fan of
// triangles), each vertex with its own texture coordinate, to leave out
// fragments that would blend as nothing; the sprite program grows such
// vertices in proportion (its growth is linear in the texture coordinate).
// It does not set blending, textures, programs or matrices and keeps no GL
// objects: the arrays are read by the one draw and may change afterwards.
#pragma once

#include <GL/glew.h>

#include <vector>

class SpriteBatch {
 public:
  // Room for `capacity` sprites is reserved up front, so that a batch of at
  // most that many never allocates while the show runs.
  explicit SpriteBatch(int capacity);

  void clear();
  void add(const GLfloat* colour, const GLfloat* v0, const GLfloat* v1, const GLfloat* v2, const GLfloat* v3);
  // `count` (at least 3) corners of a convex polygon in order: `corners` 3
  // floats each, `texCoords` 2 each; drawn as the fan (0 i i+1).
  void addPolygon(const GLfloat* colour, int count, const GLfloat* corners, const GLfloat* texCoords);
  int size() const { return sprites; }

  // One glDrawElements of every sprite added. Afterwards the client arrays
  // are disabled again and the current colour and texture coordinate (unit
  // 0) are what the immediate-mode calls would have left: the last sprite's
  // colour with alpha 1, and (1, 1, SpriteCorner). An empty batch makes no
  // GL call.
  void draw() const;

 private:
  std::vector<GLfloat> positions;  // 3 per corner
  std::vector<GLfloat> colours;    // 3 per corner
  std::vector<GLfloat> texCoords;  // 3 per corner
  std::vector<GLuint> indices;     // 3 per triangle
  int sprites = 0;
};
