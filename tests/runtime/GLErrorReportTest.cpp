/*
 * Captures what the GL error report prints to stderr while a few GL calls run, then checks the
 * text: one line per failing call, nothing for valid ones.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "runtime/Entry.h"
#include "tests/support/GLTest.h"
#include "tests/support/TempDir.h"

namespace {

class GLErrorReportTest : public GLTest {};

// What the calls in `provoke` print on stderr once the report is installed.
template <typename F>
std::string stderrDuring(F provoke) {
  TempDir dir("glreport");
  fflush(stderr);
  // Redirecting the descriptor itself also catches output that bypasses stdio; the duplicate lets
  // it be restored.
  int saved = dup(2);
  int file = open((dir / "err.txt").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  dup2(file, 2);
  close(file);
  provoke();
  // Flushed before the restore, or text still buffered would miss the file.
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::ifstream in(dir / "err.txt");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(GLErrorReportTest, EachErrorIsOneLineTheMomentItHappens) {
  std::string err = stderrDuring([] {
    installGLErrorReport();
    glEnable(0x1234);                  // invalid enum
    glBindTexture(GL_TEXTURE_2D, 0);   // fine: must print nothing
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();                     // stack underflow
    glDisable(GL_DEBUG_OUTPUT);
  });
  // Reading an error clears it, so the two provoked above do not linger in the context.
  while (glGetError() != GL_NO_ERROR) {
  }
  size_t lines = 0;
  for (char c : err) lines += c == '\n';
  EXPECT_EQ(lines, 2u) << err;
  EXPECT_EQ(err.rfind("GL error: ", 0), 0u) << err;
  // The leading newline makes this match only a line after the first.
  EXPECT_NE(err.find("\nGL error: "), std::string::npos) << err;
}

TEST_F(GLErrorReportTest, CorrectCallsPrintNothing) {
  std::string err = stderrDuring([] {
    installGLErrorReport();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    glDisable(GL_DEBUG_OUTPUT);
  });
  EXPECT_EQ(err, "");
}

}  // namespace
