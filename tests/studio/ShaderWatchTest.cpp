// The studio's shader watch against llvmpipe: a changed file rebuilds the
// programs built from it, included files too (also one a rebuild brought in),
// and no other; R rebuilds them all; a broken file shared by two programs is
// said once and both keep their programs.
#include "studio/ShaderWatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gpu/ShaderLibrary.h"
#include "tests/support/GLTest.h"
#include "tests/support/ShaderDir.h"

namespace {

class ShaderWatchTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    dir.reset(new ShaderDir());
    dir->write("plain.vert", "void main() { gl_Position = ftransform(); }\n");
    dir->write("tint.glsl", "vec4 tint() { return vec4(0.5); }\n");
    dir->write("tinted.frag", "#include \"tint.glsl\"\nvoid main() { gl_FragColor = tint(); }\n");
    dir->write("flat.frag", "void main() { gl_FragColor = vec4(1.0); }\n");
    library.loadProgram(7, "plain.vert", "tinted.frag");
    library.loadProgram(8, "plain.vert", "flat.frag");
    watch.reset(new ShaderWatch(library));
  }
  void TearDown() override {
    glUseProgram(0);
    watch.reset();
    dir.reset();
    GLTest::TearDown();
  }
  // As editors save: a new file renamed over the old one.
  void save(const std::string& name, const std::string& text) {
    dir->write(name + ".new", text);
    ASSERT_EQ(std::rename(("data/shaders/" + name + ".new").c_str(), ("data/shaders/" + name).c_str()), 0);
  }
  // Which of programs 7 and 8 a step rebuilt, and what it said.
  struct Step {
    bool rebuilt7, rebuilt8;
    std::string said;
  };
  template <class Action>
  Step step(Action action) {
    const unsigned before7 = library.programs[7], before8 = library.programs[8];
    ::testing::internal::CaptureStderr();
    action();
    Step s{library.programs[7] != before7, library.programs[8] != before8, ::testing::internal::GetCapturedStderr()};
    return s;
  }

  std::unique_ptr<ShaderDir> dir;
  ShaderLibrary library;
  std::unique_ptr<ShaderWatch> watch;
};

TEST_F(ShaderWatchTest, AChangedFileRebuildsTheProgramsBuiltFromItIncludesToo) {
  Step s = step([&] { EXPECT_FALSE(watch->poll()); });
  EXPECT_FALSE(s.rebuilt7 || s.rebuilt8);
  EXPECT_EQ(s.said, "");

  s = step([&] { save("tint.glsl", "vec4 tint() { return vec4(0.25); }\n"); EXPECT_TRUE(watch->poll()); });
  EXPECT_TRUE(s.rebuilt7) << "an included file changed";
  EXPECT_FALSE(s.rebuilt8);
  EXPECT_EQ(s.said, "Shader reload (tint.glsl): 1 of 1 programs rebuilt\n");

  s = step([&] { save("plain.vert", "void main() { gl_Position = ftransform() * 1.0; }\n"); watch->poll(); });
  EXPECT_TRUE(s.rebuilt7 && s.rebuilt8) << s.said;

  // A file a rebuild brought in is watched from then on.
  dir->write("more.glsl", "vec4 more() { return vec4(0.1); }\n");
  s = step([&] { save("flat.frag", "#include \"more.glsl\"\nvoid main() { gl_FragColor = more(); }\n"); watch->poll(); });
  EXPECT_TRUE(s.rebuilt8);
  s = step([&] { save("more.glsl", "vec4 more() { return vec4(0.2); }\n"); watch->poll(); });
  EXPECT_FALSE(s.rebuilt7);
  EXPECT_TRUE(s.rebuilt8) << "the new include is not watched: " << s.said;

  s = step([&] { EXPECT_TRUE(watch->reloadAll()); });
  EXPECT_TRUE(s.rebuilt7 && s.rebuilt8);
  EXPECT_EQ(s.said, "Shader reload (every file): 2 of 2 programs rebuilt\n");
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderWatchTest, ABrokenSharedFileIsSaidOnceAndEveryProgramStays) {
  Step s = step([&] {
    save("plain.vert", "void main() { gl_Position = nonsense; }\n");
    EXPECT_FALSE(watch->poll());
  });
  EXPECT_FALSE(s.rebuilt7 || s.rebuilt8);
  const std::string line = "Shader reload: Error compiling vertex shader plain.vert: ";
  ASSERT_EQ(s.said.rfind(line, 0), 0u) << s.said;
  EXPECT_NE(s.said.find("nonsense"), std::string::npos) << "no compiler log: " << s.said;
  // One line for the failure, one for the round.
  const std::string stays = "; the old program stays\n";
  const size_t end = s.said.find('\n') + 1;
  ASSERT_GE(end, stays.size());
  EXPECT_EQ(s.said.substr(end - stays.size(), stays.size()), stays) << s.said;
  EXPECT_EQ(s.said.substr(end), "Shader reload (plain.vert): 0 of 2 programs rebuilt\n");
  // Nothing changed since: no second round.
  s = step([&] { EXPECT_FALSE(watch->poll()); });
  EXPECT_EQ(s.said, "");
}

}  // namespace
