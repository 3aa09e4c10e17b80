/*
 * Compares stack depths around a piece of drawing code and ends the process at the first imbalance
 * or pending GL error. A StateCheck built beforehand holds the starting depths; expectSameDepths
 * builds a second one and compares the two, while expectNoError needs no earlier reading. Both
 * failure paths print the culprit first, then finish the same stderr line and abort.
 */
#include "gpu/StateCheck.h"

#include "gpu/FrameContext.h"

#include <GL/glew.h>
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace {
// A state-only frame's stacks are the frame context's: the checks hold it
// to the same balance as GL.
int depthOf(GLenum which) { return gFrame.stackDepth(which); }

// Prints "<what> <class>" (or "<what>") with no newline.
void printCulprit(const char* what, const std::type_info* type) {
  if (!type) {
    fputs(what, stderr);
    return;
  }
  int status = 0;
  // Given no buffer, the demangler allocates the name, so it is freed below. On failure it returns
  // null: the raw type name is printed and free does nothing.
  char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  fprintf(stderr, "%s %s", what, status == 0 ? name : type->name());
  free(name);
}

[[noreturn]] void failDepth(const char* what, const std::type_info* type, const char* stack, int before, int after,
                            const char* fix) {
  printCulprit(what, type);
  fprintf(stderr, " changed the %s stack depth from %d to %d: %s\n", stack, before, after, fix);
  abort();
}
}  // namespace

StateCheck::StateCheck()
    : modelview(depthOf(GL_MODELVIEW_STACK_DEPTH)),
      projection(depthOf(GL_PROJECTION_STACK_DEPTH)),
      attrib(depthOf(GL_ATTRIB_STACK_DEPTH)) {}

void StateCheck::expectSameDepths(const char* what, const std::type_info* type, const char* fix) const {
  StateCheck now;
  // A depth of 2 before and 3 after means a push without its pop.
  if (now.modelview != modelview) failDepth(what, type, "modelview", modelview, now.modelview, fix);
  if (now.projection != projection) failDepth(what, type, "projection", projection, now.projection, fix);
  if (now.attrib != attrib) failDepth(what, type, "attribute", attrib, now.attrib, fix);
}

void StateCheck::expectNoError(const char* what, const std::type_info* type, const char* fix) {
  if (!gFrame.drawing()) return;
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  printCulprit(what, type);
  fprintf(stderr, " left GL error 0x%04x pending: %s\n", error, fix);
  abort();
}
