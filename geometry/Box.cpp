#include "geometry/Box.h"

#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "materials/Material.h"

namespace {

struct BoxFace {
  float normal[3];
  float tangent[3];
  float corner[4][5];  // x, y, z ; s, t
};

// Seen from outside, every face winds counter-clockwise and shows the whole
// texture once.
const BoxFace BoxFaces[6] = {
    {{0, 0, 1}, {1, 0, 0}, {{0, 0, 1, 0, 0}, {1, 0, 1, 1, 0}, {1, 1, 1, 1, 1}, {0, 1, 1, 0, 1}}},
    {{0, 0, -1}, {-1, 0, 0}, {{0, 0, 0, 1, 0}, {0, 1, 0, 1, 1}, {1, 1, 0, 0, 1}, {1, 0, 0, 0, 0}}},
    {{0, 1, 0}, {1, 0, 0}, {{0, 1, 0, 0, 1}, {0, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, 0, 1, 1}}},
    {{0, -1, 0}, {-1, 0, 0}, {{0, 0, 0, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 0}, {0, 0, 1, 1, 0}}},
    {{1, 0, 0}, {0, 0, 1}, {{1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 0}}},
    {{-1, 0, 0}, {0, 0, -1}, {{0, 0, 0, 0, 0}, {0, 0, 1, 1, 0}, {0, 1, 1, 1, 1}, {0, 1, 0, 0, 1}}},
};

}  // namespace

Box::Box(Material* material) : displayList(0), material(material) {
  displayList = glGenLists(1);
  glNewList(displayList, GL_COMPILE);
  glBegin(GL_QUADS);
  // The list is compiled at start-up with no program current, so a location
  // looked up now would be -1. Every program binds "Tangent" to this fixed
  // index before linking, which is what lets the baked values reach them.
  for (const BoxFace& face : BoxFaces) {
    for (const float* c : face.corner) {
      glNormal3fv(face.normal);
      glTexCoord2f(c[3], c[4]);
      glVertexAttrib3fv(TangentAttribIndex, face.tangent);
      glVertex3fv(c);
    }
  }
  glEnd();
  glEndList();
}

Box::~Box() { glDeleteLists(displayList, 1); }

void Box::draw() {
  material->apply();
  if (!gFrame.drawing()) return;
  glCallList(displayList);
  glDisable(GL_BLEND);
}
