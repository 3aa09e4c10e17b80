// The shader library against llvmpipe: loading, the exit paths (in a child
// process), the depth-pass substitution and the lighting uniforms.
#include "gpu/ShaderLibrary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "scene/LightTable.h"
#include "tests/gpu/ShaderDir.h"
#include "tests/support/GLTest.h"
#include "tests/support/Process.h"

namespace {

const char* const LitVertex =
    "uniform vec4 lightPosition;\n"
    "uniform vec4 lightColor;\n"
    "uniform float focus;\n"
    "attribute vec3 Tangent;\n"
    "varying vec4 shade;\n"
    "void main() {\n"
    "  shade = lightPosition + lightColor + vec4(Tangent, focus);\n"
    "  gl_Position = ftransform();\n"
    "}\n";
const char* const PlainFragment =
    "varying vec4 shade;\n"
    "void main() { gl_FragColor = shade; }\n";

// An ordinary program: no depth stand-in of its own and nothing else the
// library treats specially. The child process loads its programs under it
// too, so the failure messages below name its number.
const int Plain = SkyProgram;

class ShaderLibraryTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    dir.reset(new ShaderDir());
    dir->write("lit.vert", LitVertex);
    dir->write("plain.frag", PlainFragment);
    saved = gShaders;
    savedLights = gLights;
    gShaders = ShaderLibrary();
    gLights = LightTable();
  }
  void TearDown() override {
    glUseProgram(0);
    gShaders = saved;
    gLights = savedLights;
    dir.reset();
    GLTest::TearDown();
  }

  float uniform1(int id, const char* name) {
    GLuint program = gShaders.programs[id];
    GLfloat v = -999.0f;
    glGetUniformfv(program, glGetUniformLocation(program, name), &v);
    return v;
  }
  std::vector<float> uniform4(int id, const char* name) {
    GLuint program = gShaders.programs[id];
    std::vector<float> v(4, -999.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), v.data());
    return v;
  }
  // Loads the same sources under each id, so every program has "focus".
  void loadAll(std::initializer_list<int> ids) {
    for (int id : ids) gShaders.loadProgram(id, "lit.vert", "plain.frag");
  }

  std::unique_ptr<ShaderDir> dir;
  ShaderLibrary saved;
  LightTable savedLights;
};

TEST_F(ShaderLibraryTest, StartsWithOnlyTheEmptyProgram) {
  ShaderLibrary fresh;
  EXPECT_EQ(fresh.programs, (std::map<int, unsigned>{{0, 0u}}));
  EXPECT_EQ(fresh.currentProgram, 0);
  EXPECT_FALSE(fresh.depthPass);
  EXPECT_EQ(fresh.focus, 0.0f);
}

TEST_F(ShaderLibraryTest, ReadsShaderFilesWholeAndMissingOnesAsEmpty) {
  dir->write("odd.glsl", std::string("line one\nline two\0tail", 23));
  EXPECT_EQ(gShaders.readShaderFile("odd.glsl"), std::string("line one\nline two\0tail", 23));
  EXPECT_EQ(gShaders.readShaderFile("absent.vert"), "");
}

TEST_F(ShaderLibraryTest, LoadsLinkedProgramWithTangentOnTheFixedIndex) {
  loadAll({Plain});
  GLuint program = gShaders.programs[Plain];
  ASSERT_NE(program, 0u);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  EXPECT_EQ(linked, GL_TRUE);
  gShaders.useProgram(Plain);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
  EXPECT_EQ(gShaders.attribLocation("Tangent"), TangentAttribIndex);
  EXPECT_EQ(gShaders.attribLocation("Bitangent"), -1);
}

TEST_F(ShaderLibraryTest, LoadingAnIdTwiceKeepsTheSecondProgram) {
  loadAll({Plain});
  GLuint first = gShaders.programs[Plain];
  loadAll({Plain});
  EXPECT_NE(gShaders.programs[Plain], first);
  gShaders.useProgram(Plain);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[Plain]));
}

TEST_F(ShaderLibraryTest, IdNeverLoadedSelectsNoProgramWithoutGLError) {
  loadAll({Plain});
  gShaders.useProgram(Plain);
  gShaders.useProgram(42);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
  EXPECT_EQ(gShaders.currentProgram, 42);
  ASSERT_EQ(gShaders.programs.count(42), 1u);
  EXPECT_EQ(gShaders.programs[42], 0u);
  // Every set is a silent no-op on no program.
  gShaders.setUniform1f("focus", 1.0f);
  gShaders.setProgramUniform1i(42, "colorMap", 0);
  EXPECT_EQ(gShaders.attribLocation("Tangent"), -1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderLibraryTest, LightingUniformsBeforeAndAfterALight) {
  loadAll({Plain});
  gShaders.useProgram(Plain);
  gShaders.setProgramUniform4f(Plain, "lightPosition", 9.0f, 8.0f, 7.0f, 6.0f);
  gShaders.setProgramUniform4f(Plain, "lightColor", 0.5f, 0.5f, 0.5f, 0.5f);

  // No light yet: black light, position untouched.
  gShaders.useProgram(Plain);
  EXPECT_EQ(uniform4(Plain, "lightColor"), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(uniform4(Plain, "lightPosition"), (std::vector<float>{9, 8, 7, 6}));

  // The stored fourth components are replaced by 1.
  gLights.enabled[0] = true;
  gLights.colors[0] = Vector3{0.25f, 0.5f, 0.75f, 0.1f};
  gLights.positions[0] = Vector3{1.0f, -2.0f, 3.0f, 5.0f};
  gShaders.useProgram(Plain);
  EXPECT_EQ(uniform4(Plain, "lightColor"), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(uniform4(Plain, "lightPosition"), (std::vector<float>{1, -2, 3, 1}));
}

TEST_F(ShaderLibraryTest, DepthPassSubstitutesAndSendsTheStoredFocus) {
  loadAll({SpriteProgram, Plain, HeightmapProgram, DepthPassProgram, DepthPassSpriteProgram,
           DepthPassHeightmapProgram});
  gShaders.focus = 12.5f;
  gShaders.beginDepthPass(26.0f);
  EXPECT_TRUE(gShaders.depthPass);
  EXPECT_EQ(gShaders.focus, 12.5f);  // a tracker's focus wins over the default
  EXPECT_EQ(gShaders.currentProgram, DepthPassProgram);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[DepthPassProgram]));
  EXPECT_EQ(uniform1(DepthPassProgram, "focus"), 26.0f);  // the argument, not the stored value

  struct Case {
    int requested, substitute;
  } cases[] = {{SpriteProgram, DepthPassSpriteProgram},
               {HeightmapProgram, DepthPassHeightmapProgram},
               {0, DepthPassProgram},
               {Plain, DepthPassProgram},
               {SceneTvProgram, DepthPassProgram}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    gShaders.useProgram(SpriteProgram);  // something other than the expected substitute first
    gShaders.useProgram(HeightmapProgram);
    gShaders.useProgram(c.requested);
    EXPECT_EQ(gShaders.currentProgram, c.substitute);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[c.substitute]));
    EXPECT_EQ(uniform1(c.substitute, "focus"), 12.5f);
  }
  // No lighting uniforms in this pass.
  gLights.enabled[0] = true;
  gLights.colors[0] = Vector3{1, 1, 1, 1};
  gShaders.useProgram(Plain);
  EXPECT_EQ(uniform4(DepthPassProgram, "lightColor"), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(ShaderLibraryTest, DepthPassRequestForTheDepthProgramChangesNothing) {
  loadAll({SpriteProgram, DepthPassProgram, DepthPassSpriteProgram});
  gShaders.beginDepthPass(26.0f);
  gShaders.useProgram(SpriteProgram);
  gShaders.focus = 3.0f;
  gShaders.useProgram(DepthPassProgram);
  EXPECT_EQ(gShaders.currentProgram, DepthPassSpriteProgram);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[DepthPassSpriteProgram]));
  EXPECT_EQ(uniform1(DepthPassSpriteProgram, "focus"), 26.0f);
  EXPECT_EQ(uniform1(DepthPassProgram, "focus"), 26.0f);
}

TEST_F(ShaderLibraryTest, DefaultFocusOnlyReplacesZero) {
  loadAll({DepthPassProgram});
  gShaders.beginDepthPass(26.0f);
  EXPECT_EQ(gShaders.focus, 26.0f);
  gShaders.beginDepthPass(40.0f);
  EXPECT_EQ(gShaders.focus, 26.0f);
  EXPECT_EQ(uniform1(DepthPassProgram, "focus"), 40.0f);
}

TEST_F(ShaderLibraryTest, SamplerAndFloatSettersReachTheProgramInUse) {
  dir->write("tex.frag",
             "uniform sampler2D colorMap;\nuniform float time;\nvarying vec4 shade;\n"
             "void main() { gl_FragColor = texture2D(colorMap, shade.xy) * time; }\n");
  gShaders.loadProgram(Plain, "lit.vert", "tex.frag");
  gShaders.useProgram(Plain);
  gShaders.setProgramUniform1i(Plain, "colorMap", 2);
  gShaders.setProgramUniform1f(Plain, "time", 4.5f);
  GLuint program = gShaders.programs[Plain];
  GLint sampler = -1;
  glGetUniformiv(program, glGetUniformLocation(program, "colorMap"), &sampler);
  EXPECT_EQ(sampler, 2);
  EXPECT_EQ(uniform1(Plain, "time"), 4.5f);
  gShaders.setUniform1f("time", 1.5f);
  EXPECT_EQ(uniform1(Plain, "time"), 1.5f);
}

TEST_F(ShaderLibraryTest, LocationOfAnotherProgramIsNotSentToTheProgramInUse) {
  // As in the Demo's update: "time" is looked up in TerrainProgram while
  // TextProgram is in use. Here the one has "time" as its only float, the
  // other a vec4 at the same location. GL would raise GL_INVALID_OPERATION, or with matching types
  // overwrite an unrelated uniform of TextProgram.
  dir->write("time.frag", "uniform float time;\nvoid main() { gl_FragColor = vec4(time); }\n");
  dir->write("tint.frag", "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n");
  dir->write("flat.vert", "void main() { gl_Position = ftransform(); }\n");
  gShaders.loadProgram(TerrainProgram, "flat.vert", "time.frag");
  gShaders.loadProgram(TextProgram, "flat.vert", "tint.frag");
  ASSERT_EQ(glGetUniformLocation(gShaders.programs[TerrainProgram], "time"),
            glGetUniformLocation(gShaders.programs[TextProgram], "tint"));
  gShaders.useProgram(TextProgram);
  gShaders.setProgramUniform4f(TextProgram, "tint", 0.25f, 0.5f, 0.75f, 1.0f);
  gShaders.setProgramUniform1f(TerrainProgram, "time", 42.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(uniform4(TextProgram, "tint"), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));

  // No program in use at all (the frame's direct glUseProgram(0)), while the
  // library still names TextProgram as current.
  glUseProgram(0);
  gShaders.setUniform1f("tint", 1.0f);
  gShaders.setProgramUniform1f(TerrainProgram, "time", 42.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(uniform1(TerrainProgram, "time"), 0.0f);
}

// Exit paths run in the AddressSanitizer child: exit code and both streams.
struct FailureCase {
  const char* name;
  const char* vertex;
  const char* fragment;
  std::string message;  // everything said before the info log, or all of it
  bool wholeOutput;     // true: message is the whole output, one line
};

TEST_F(ShaderLibraryTest, BrokenShadersPrintOnBothStreamsAndExit1) {
  dir->write("broken.vert", "void main() { gl_Position = nonsense; }\n");
  dir->write("broken.frag", "void main() { gl_FragColor = alsoNonsense; }\n");
  // Compiles, but a program without a vertex main() cannot link.
  dir->write("nomain.vert", "vec4 helper() { return vec4(1.0); }\n");
  const std::string shaders = dir->root() + "/data/shaders/";
  ASSERT_EQ(mkdir((shaders + "folder.frag").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((shaders + "fifo.vert").c_str(), 0644), 0);
  // Sparse: 100 GB of nothing on disk; reading it would exhaust memory.
  dir->write("huge.frag", "void main() {}\n");
  ASSERT_EQ(truncate((shaders + "huge.frag").c_str(), 100ll << 30), 0);
  const FailureCase cases[] = {
      // Both broken: only the vertex shader is reported.
      {"vertex", "broken.vert", "broken.frag", "Error compiling vertex shader broken.vert (7):\n ", false},
      {"fragment", "lit.vert", "broken.frag", "Error compiling fragment shader broken.frag (7):\n ", false},
      // The compiler's own complaint about the empty source, after the line
      // that says why it is empty.
      {"missing file", "lit.vert", "absent.frag",
       "Couldn't read shader data/shaders/absent.frag: No such file or directory\n"
       "Error compiling fragment shader absent.frag (7):\n ",
       false},
      {"link", "nomain.vert", "plain.frag", "Error linking program nomain.vert, plain.frag (7):\n ", false},
      {"directory", "lit.vert", "folder.frag",
       "Couldn't read shader data/shaders/folder.frag: is a directory, not a file\n", true},
      {"FIFO", "fifo.vert", "plain.frag", "Couldn't read shader data/shaders/fifo.vert: is a FIFO, not a regular file\n",
       true},
      {"100 GB", "lit.vert", "huge.frag",
       "Couldn't read shader data/shaders/huge.frag: 107374182400 bytes, more than the 16777216 a shader file may "
       "have\n",
       true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult r = runProcess({GPU_CHILD, "program", c.vertex, c.fragment}, {"ASAN_OPTIONS=detect_leaks=0"},
                                 dir->root(), 60.0);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, r.err);
    if (c.wholeOutput) {
      EXPECT_EQ(r.err, c.message);
      continue;
    }
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    // One report only, ending in the log and a newline.
    EXPECT_EQ(r.err.find("Error", r.err.find("Error") + 1), std::string::npos) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
  }
}

// A log longer than the buffer is cut at 511 characters: GL terminates it
// within the 512 bytes asked for, so nothing past them is read and no
// character of the buffer is wasted.
TEST_F(ShaderLibraryTest, LongInfoLogIsCutAt511Characters) {
  std::string source = "void main() {\n";
  for (int i = 0; i < 60; ++i) source += "  gl_Position = undeclaredName" + std::to_string(i) + ";\n";
  dir->write("noisy.vert", source + "}\n");
  ProcessResult r = runProcess({GPU_CHILD, "program", "noisy.vert", "plain.frag"}, {"ASAN_OPTIONS=detect_leaks=0"},
                               dir->root(), 60.0);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string prefix = "Error compiling vertex shader noisy.vert (7):\n ";
  ASSERT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
  EXPECT_EQ(r.err.size(), prefix.size() + 511 + 1) << r.err;
  EXPECT_NE(r.err.find("undeclaredName0"), std::string::npos) << "the log starts at its beginning";
  EXPECT_EQ(r.err.back(), '\n');
}

TEST_F(ShaderLibraryTest, GoodProgramLoadsInTheChild) {
  ProcessResult r =
      runProcess({GPU_CHILD, "program", "lit.vert", "plain.frag"}, {"ASAN_OPTIONS=detect_leaks=0"}, dir->root(), 60.0);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "linked\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
