#include "gpu/RenderTarget.h"

#include <GL/glew.h>

#include <cstdio>

namespace {
GLuint gWindowFramebuffer = 0;
}

void recordWindowFramebuffer() {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  gWindowFramebuffer = static_cast<GLuint>(bound);
}

unsigned windowFramebuffer() { return gWindowFramebuffer; }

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

  // Reported, never fatal: an incomplete target is still used.
  switch (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT)) {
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
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, gWindowFramebuffer);
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffersEXT(1, &framebuffer);
  glDeleteRenderbuffersEXT(1, &depthBuffer);
}

void RenderTarget::bind() {
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
  glPushAttrib(GL_VIEWPORT_BIT);
  glViewport(0, 0, width, height);
  // The scissor is the caller's: with the test on only its rectangle clears.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTarget::unbind() {
  glPopAttrib();
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, gWindowFramebuffer);
}
