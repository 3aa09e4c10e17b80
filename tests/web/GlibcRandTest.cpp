// The web build's rand() (web/GlibcRand.cpp, compiled here under other names)
// against this machine's C library: the same sequence from the show's seed
// and from others, or the browser would arrange a different show.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" int webRand();
extern "C" void webSrand(unsigned seed);

namespace {

TEST(GlibcRand, DrawsTheCLibrarysSequenceFromEverySeed) {
  for (unsigned seed : {1337u, 0u, 1u, 42u, 0xFFFFFFFFu}) {
    srand(seed);
    webSrand(seed);
    for (int i = 0; i < 100000; ++i) {
      const int expected = rand();
      const int got = webRand();
      ASSERT_EQ(got, expected) << "seed " << seed << ", draw " << i;
    }
  }
}

}  // namespace
