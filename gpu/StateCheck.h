// StateCheck: the GL-checks build's guard around a piece of drawing code. It
// records the modelview, projection and attribute stack depths before the
// code runs and, after it, aborts with one line naming the culprit if a depth
// changed or a GL error is pending. The abort leaves the culprit's caller on
// top of the core dump's stack.
// It changes no GL state and is only called under DEMO_GL_CHECKS; the release
// build never reads the stacks back.
#pragma once

#include <typeinfo>

class StateCheck {
 public:
  // Reads the three depths now.
  StateCheck();

  // The culprit is named as "<what> <class of type>", or just "<what>" when
  // type is null. Names are built only on failure: the scene traversal runs
  // these checks after every node and must not allocate.

  // "<culprit> changed the <stack> stack depth from <a> to <b>: <fix>", then
  // abort, if any depth differs from the one read at construction.
  void expectSameDepths(const char* what, const std::type_info* type, const char* fix) const;
  // "<culprit> left GL error 0x<code> pending: <fix>", then abort, if
  // glGetError reports one (which also clears it).
  static void expectNoError(const char* what, const std::type_info* type, const char* fix);

  int modelview = 0;
  int projection = 0;
  int attrib = 0;
};
