/*
 * Copies the window's colour buffer into one window-sized texture and draws that texture back as a
 * quad over the whole window. keep() creates the texture on its first call and overwrites it in
 * place on later ones. show() draws nothing until keep() has run once.
 */
#include "studio/HeldFrame.h"

#include <GL/glew.h>

#include "gpu/RenderTarget.h"
#include "runtime/Window.h"
#include "studio/PlainDrawing.h"

namespace {

// The frame's framebuffer binding, put back when the scope ends.
class WindowBound {
 public:
  WindowBound() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previous);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
  }
  ~WindowBound() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(previous)); }

 private:
  GLint previous = 0;
};

}  // namespace

void HeldFrame::keep() {
  WindowBound bound;
  glPushAttrib(GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
  glActiveTexture(GL_TEXTURE0);
  if (!texture) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest and clamped: show() maps texel centres onto pixel centres, so
    // no filter may mix two of them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, WindowWidth, WindowHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  } else {
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  glReadBuffer(windowColorBuffer());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, WindowWidth, WindowHeight);
  // Popped while the window framebuffer is still bound: the read buffer belongs to the bound
  // framebuffer, and the destructor of bound puts the old binding back only after this.
  glPopAttrib();
}

void HeldFrame::show() {
  if (!texture) return;
  PlainDrawing plain;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // A dithering driver could move a copied pixel by one level.
  glDisable(GL_DITHER);
  // The attribute stack holds no matrix contents, so projection and modelview are pushed and
  // popped by hand here.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, WindowWidth, 0, WindowHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // One unit is one pixel: pixel 10 has its centre at 10.5, so s is 10.5 / WindowWidth there, the
  // centre of texel 10.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  glTexCoord2f(1, 0);
  glVertex2i(WindowWidth, 0);
  glTexCoord2f(1, 1);
  glVertex2i(WindowWidth, WindowHeight);
  glTexCoord2f(0, 1);
  glVertex2i(0, WindowHeight);
  glEnd();

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
