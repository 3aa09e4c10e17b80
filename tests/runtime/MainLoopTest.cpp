#include "runtime/MainLoop.h"

#include <SDL/SDL.h>
#include <unistd.h>

#include "base/ShowEnd.h"
#include "tests/support/GLTest.h"

namespace {

void pushKey(SDLKey key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void pushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 0);
}

bool queueEmpty() {
  // Peeping does not gather input by itself, so pump first.
  SDL_PumpEvents();
  SDL_Event e;
  return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0;
}

class MainLoopTest : public GLTest {
 protected:
  void SetUp() override {
    // This style re-executes the test binary for each child instead of continuing from a bare
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GLTest::SetUp();
    drainEvents();  // whatever the window system queued on opening
  }
};

TEST_F(MainLoopTest, OtherKeysAreIgnoredAndEveryEventIsDrained) {
  pushKey(SDLK_a);
  pushKey(SDLK_SPACE);
  pushKey(SDLK_RETURN);
  drainEvents();
  EXPECT_TRUE(queueEmpty());
}

TEST_F(MainLoopTest, EscapeEndsWithZero) {
  EXPECT_EXIT(
      {
        pushKey(SDLK_a);
        pushKey(SDLK_ESCAPE);
        drainEvents();
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(MainLoopTest, EscapeAmongManyEventsEndsWithZero) {
  EXPECT_EXIT(
      {
        for (int i = 0; i < 5; ++i) pushKey(SDLK_b);
        pushKey(SDLK_ESCAPE);
        for (int i = 0; i < 5; ++i) pushKey(SDLK_c);
        drainEvents();
        // Reaching here means Escape was missed.
        _exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(MainLoopTest, WindowCloseEndsWithZero) {
  // Status 3 means drainEvents returned.
  EXPECT_EXIT(
      {
        pushQuit();
        drainEvents();
        _exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

// Escape and a closed window end the show like its last frame does, through
// the end a capture installs to finish its files; one that returns still
// ends the process with 0.
TEST_F(MainLoopTest, EscapeAndCloseEndThroughTheInstalledEnd) {
  EXPECT_EXIT(
      {
        setShowEnd([] { _exit(7); });
        pushKey(SDLK_ESCAPE);
        drainEvents();
        _exit(3);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(
      {
        setShowEnd([] { _exit(8); });
        pushQuit();
        drainEvents();
        _exit(3);
      },
      ::testing::ExitedWithCode(8), "");
  EXPECT_EXIT(
      {
        setShowEnd([] {});
        pushQuit();
        drainEvents();
        _exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
