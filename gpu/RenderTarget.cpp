#include "gpu/RenderTarget.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>

#include "gpu/FrameContext.h"

namespace {
GLuint gWindowFramebuffer = 0;
}

void recordWindowFramebuffer() {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  gWindowFramebuffer = static_cast<GLuint>(bound);
}

unsigned windowFramebuffer() { return gWindowFramebuffer; }

unsigned windowColorBuffer() { return gWindowFramebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0_EXT; }

void useOffscreenWindowFramebuffer(int width, int height) {
  GLuint framebuffer = 0, color = 0, depth = 0;
  glGenFramebuffersEXT(1, &framebuffer);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
  glGenRenderbuffersEXT(1, &color);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, color);
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, color);
  glGenRenderbuffersEXT(1, &depth);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
  if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
    fprintf(stderr, "Error: the driver cannot draw into a %dx%d RGBA8 framebuffer object (status 0x%04x)\n", width,
            height, status);
    exit(1);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gWindowFramebuffer = framebuffer;
}

RenderTarget::RenderTarget(int width, int height, float filter)
    : width(width), height(height), framebuffer(0), depthBuffer(0), colorTexture(0) {
  glGenFramebuffersEXT(1, &framebuffer);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);

  glGenRenderbuffersEXT(1, &depthBuffer);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthBuffer);
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);

  glGenTextures(1, &colorTexture);
  glBindTexture(GL_TEXTURE_2D, colorTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // No mipmaps: with a mipmap filter the texture would be incomplete.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);

  glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colorTexture, 0);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthBuffer);

  // The status line is said for every target; an incomplete one then ends
  // the process: drawing the show into it would play a broken picture for
  // three minutes and still exit 0.
  const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
  switch (status) {
    case GL_FRAMEBUFFER_COMPLETE_EXT:
      printf("Framebuffer created successfully\n");
      break;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
      printf("GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT\n");
      break;
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
      printf("Framebuffer unsuported\n");
      break;
    default:
      printf("Framebuffer error\n");
      break;
  }
  if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
    fflush(stdout);
    fprintf(stderr, "Error: the driver cannot draw into a %dx%d render target (status 0x%04x); the show stops\n",
            width, height, status);
    exit(1);
  }
  // Storage made without data is undefined on real drivers (llvmpipe hands
  // out zeros). The letterbox rows of a target are never drawn, since every
  // later bind clears and draws inside the scissor box, yet bilinear and blur
  // taps near the band edges read them: start from black, whole.
  glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPopAttrib();
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, gWindowFramebuffer);
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffersEXT(1, &framebuffer);
  glDeleteRenderbuffersEXT(1, &depthBuffer);
}

void RenderTarget::bind() {
  if (!gFrame.drawing()) return;
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
  glPushAttrib(GL_VIEWPORT_BIT);
  glViewport(0, 0, width, height);
  // The scissor is the caller's: with the test on only its rectangle clears.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTarget::unbind() {
  if (!gFrame.drawing()) return;
  glPopAttrib();
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, gWindowFramebuffer);
}
