// The tests' child-process helper, which the capture and end-to-end tests stand
// on: a wait must end with the child, not with the pipes.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Process.h"

namespace {

// Something the child started keeps its output pipes open after it ends (as
// a library's audio or display helper may): a wait for a line it never wrote
// ends with the child instead of at the deadline, and what it wrote and how
// it ended are all there.
TEST(Child, AWaitEndsWhenTheChildEndsThoughItsPipesStayOpen) {
  Child child({"/bin/sh", "-c", "sleep 300 & echo $! >&2; echo said; exit 3"}, {}, "");
  EXPECT_FALSE(child.waitForStderr("never said", 120));
  ProcessResult r = child.finish(120);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "said\n");
  ASSERT_FALSE(r.err.empty());
  kill(std::stoi(r.err), SIGKILL);
}

}  // namespace
