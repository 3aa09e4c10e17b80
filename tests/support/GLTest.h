// Test harness for code that needs a real OpenGL context (Mesa llvmpipe under
// Xvfb in ./test). The window and context are opened once per test process;
// every GL test then reads state and pixels back from it.
// It does not fake GL: there is no mock context and no skip when the display
// is missing (./test always provides one).
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Opens the 1024x768 window (windowed), applies the production's fixed GL
// state and initialises GLEW. Safe to call many times.
void ensureGLContext();

struct Rgb {
  uint8_t r, g, b;
};

// Reads the window's picture as bottom-up RGB rows, whatever framebuffer is
// bound: the window framebuffer the engine recorded, through the buffer that
// holds its picture (the capture reads it the same way). Under sdl12-compat
// that is a framebuffer object, where GL_BACK is no valid read buffer. The
// binding and read buffer are restored.
std::vector<uint8_t> readPixels(int x, int y, int w, int h);
Rgb readPixel(int x, int y);
// The same from colour attachment 0 of a framebuffer object (a render target).
std::vector<uint8_t> readObjectPixels(GLuint framebuffer, int x, int y, int w, int h);

// Writes top-down RGB rows (flip readPixels output with flipRows first).
void writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);
std::vector<uint8_t> flipRows(const std::vector<uint8_t>& rgb, int w, int h);

GLint glInteger(GLenum name);

// Fixture for GL tests: a context exists in SetUp; TearDown checks that the
// test left no GL error pending and both matrix stacks at their start depth.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  GLint modelviewDepth_ = 0;
  GLint projectionDepth_ = 0;
};
