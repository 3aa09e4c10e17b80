// The shader library against llvmpipe: loading, the exit paths (in a child
// process), the depth-pass substitution and the lighting uniforms.
#include "gpu/ShaderLibrary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

#include "scene/LightTable.h"
#include "tests/support/ShaderDir.h"
#include "tests/support/GLTest.h"
#include "tests/support/Ortho.h"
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

// currentProgram is the one record of the program in use: the binders and
// the frame profile read it, so every bind must keep it true.
TEST_F(ShaderLibraryTest, TheRecordFollowsEveryBind) {
  loadAll({SpriteProgram, Plain, DepthPassProgram, DepthPassSpriteProgram});
  gShaders.beginDepthPass(26.0f);
  gShaders.useProgram(SpriteProgram);
  gShaders.endDepthPass();
  EXPECT_FALSE(gShaders.depthPass);
  EXPECT_EQ(gShaders.currentProgram, 0);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
  gShaders.useProgram(SpriteProgram);  // no longer swapped
  EXPECT_EQ(gShaders.currentProgram, SpriteProgram);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[SpriteProgram]));

  // Put back by its GL name: recorded under its id, with no lighting set.
  gShaders.useProgram(Plain);
  gLights.enabled[0] = true;
  gLights.colors[0] = Vector3{1, 1, 1, 1};
  gShaders.useGLProgram(0);
  EXPECT_EQ(gShaders.currentProgram, 0);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
  gShaders.useGLProgram(gShaders.programs[Plain]);
  EXPECT_EQ(gShaders.currentProgram, Plain);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[Plain]));
  EXPECT_EQ(uniform4(Plain, "lightColor"), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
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
  dir->write("outer.frag", "#version 110\n#include \"inner.glsl\"\nvoid main() {}\n");
  dir->write("inner.glsl", "// nothing but a nested include\n#include \"gone.glsl\"\n");
  dir->write("cycle.vert", "#include \"ping.glsl\"\nvoid main() { gl_Position = ftransform(); }\n");
  dir->write("ping.glsl", "#include \"pong.glsl\"\n");
  dir->write("pong.glsl", "\n#include \"ping.glsl\"\n");
  dir->write("angle.frag", "#version 110\n#include <inner.glsl>\nvoid main() {}\n");
  dir->write("broken-include.frag", "#version 110\n#include \"typo.glsl\"\nvoid main() { gl_FragColor = tinted(); }\n");
  dir->write("typo.glsl", "// line 1\nvec4 tinted() { return vec4(1.0) * undefinedTint; }\n");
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
      // Includes: one line naming the chain, nothing compiled.
      {"missing include", "lit.vert", "outer.frag",
       "Couldn't read shader data/shaders/gone.glsl: No such file or directory "
       "(outer.frag includes inner.glsl includes gone.glsl)\n",
       true},
      {"include cycle", "cycle.vert", "plain.frag",
       "Shader include cycle: cycle.vert includes ping.glsl includes pong.glsl includes ping.glsl\n", true},
      {"bad include", "lit.vert", "angle.frag",
       "Bad include in data/shaders/angle.frag line 2: #include <inner.glsl> (write #include \"name.glsl\")\n", true},
      {"error in an include", "lit.vert", "broken-include.frag",
       "Error compiling fragment shader broken-include.frag (7):\n ", false},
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

TEST_F(ShaderLibraryTest, IncludesExpandNestedAfterTheVersionAndTheDefines) {
  // Two stages share one file through different chains; each stage lists
  // it once, the program once.
  dir->write("shade.vert",
             "// a comment may stand before #version\n#version 110\n#include \"pos.glsl\"\n"
             "varying vec4 shade;\n"
             "void main() { shade = vec4(HALF); gl_Position = position(); }\n");
  dir->write("pos.glsl", "#include \"half.glsl\"\nvec4 position() { return ftransform() * twice(HALF); }\n");
  dir->write("half.glsl", "float twice(float x) { return 2.0 * x; }\n");
  dir->write("shade.frag",
             "#version 110\n  #  include \"half.glsl\"  // after a blank\nvarying vec4 shade;\n"
             "void main() { gl_FragColor = shade * twice(HALF); }\n");
  gShaders.defines = "#define HALF 0.5\n";
  std::vector<std::string> files;
  const std::string text = gShaders.expandedSource("shade.vert", &files);
  EXPECT_EQ(files, (std::vector<std::string>{"shade.vert", "pos.glsl", "half.glsl"}));
  EXPECT_EQ(text.rfind("// a comment may stand before #version\n#version 110\n#define HALF 0.5\n", 0), 0u) << text;
  EXPECT_NE(text.find("float twice(float x)"), std::string::npos) << text;
  EXPECT_EQ(text.find("#include"), std::string::npos) << text;

  gShaders.loadProgram(7, "shade.vert", "shade.frag");
  EXPECT_EQ(gShaders.programFiles(7), (std::vector<std::string>{"shade.vert", "pos.glsl", "half.glsl", "shade.frag"}));
  EXPECT_TRUE(gShaders.programFiles(8).empty());
  GLint linked = 0;
  glGetProgramiv(gShaders.programs[7], GL_LINK_STATUS, &linked);
  EXPECT_EQ(linked, GL_TRUE);
}

TEST_F(ShaderLibraryTest, CompilerLinesPointIntoTheFileTheyCameFrom) {
  // Line 3 of the top file after an include and the defines, line 4 of the
  // include: the numbers in the log must be those of the files. (Mesa gives
  // some errors of a line source 0 whatever the #line said, so the include's
  // case asks only that one error of its line is put in source 1.)
  const struct {
    const char* what;
    const char* top;
    const char* include;
    const char* expected;  // in the log: "source:line("
  } cases[] = {
      {"in the top file, after an include", "#version 110\n#include \"ok.glsl\"\nvoid main() { x = 1.0; }\n",
       "float ok() { return 1.0; }\n", "0:3("},
      {"in the include", "#version 110\n#include \"bad.glsl\"\nvoid main() {}\n",
       "\n\n\nfloat bad() { return y; }\n", "1:4("},
      {"without a #version line", "\n\nvoid main() { z = 1.0; }\n", "", "0:3("},
  };
  gShaders.defines = "#define ONE 1.0\n#define TWO 2.0\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir->write("lines.frag", c.top);
    dir->write("ok.glsl", c.include);
    dir->write("bad.glsl", c.include);
    GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const std::string text = gShaders.expandedSource("lines.frag");
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    EXPECT_NE(std::string(log).find(c.expected), std::string::npos) << log << "\nfrom:\n" << text;
  }
}

TEST_F(ShaderLibraryTest, RebuildKeepsTheOldProgramWhenTheNewOneFails) {
  dir->write("colour.glsl", "vec4 colour() { return vec4(0.25); }\n");
  dir->write("colour.frag", "#include \"colour.glsl\"\nvoid main() { gl_FragColor = colour(); }\n");
  gShaders.loadProgram(7, "lit.vert", "colour.frag");
  const GLuint first = gShaders.programs[7];

  // Each failure leaves program 7 as it was and says why in the loader's words.
  const struct {
    const char* what;
    const char* include;  // nullptr: the include is removed
    const char* message;
  } failures[] = {
      {"compile error", "vec4 colour() { return nothing; }\n", "Error compiling fragment shader colour.frag (7):\n "},
      {"missing include", nullptr, "Couldn't read shader data/shaders/colour.glsl: No such file or directory"},
      {"cycle", "#include \"colour.glsl\"\n", "Shader include cycle: colour.frag includes colour.glsl includes colour.glsl"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    if (f.include)
      dir->write("colour.glsl", f.include);
    else
      std::remove("data/shaders/colour.glsl");
    const std::string error = gShaders.rebuildProgram(7).message;
    EXPECT_EQ(error.rfind(f.message, 0), 0u) << error;
    EXPECT_EQ(gShaders.programs[7], first);
  }
  // Under a compile log, which file each source number is.
  dir->write("colour.glsl", "vec4 colour() { return nothing; }\n");
  const RebuildFailure failure = gShaders.rebuildProgram(7);
  EXPECT_NE(failure.message.find("(source 0 is colour.frag, 1 is colour.glsl)"), std::string::npos);
  // The same without the id, for the studio to tell a shared file's failure
  // once for all the programs built from it.
  std::string withoutId = failure.message;
  const size_t id = withoutId.find("colour.frag (7):");
  ASSERT_NE(id, std::string::npos) << failure.message;
  withoutId.erase(id + std::string("colour.frag").size(), 4);
  EXPECT_EQ(failure.messageWithoutId, withoutId);
  EXPECT_EQ(gShaders.rebuildProgram(42).message.rfind("Can't rebuild program 42", 0), 0u);

  // Fixed: the new program replaces the old and draws the new colour.
  dir->write("colour.glsl", "vec4 colour() { return vec4(0.75); }\n");
  EXPECT_EQ(gShaders.rebuildProgram(7).message, "");
  ASSERT_NE(gShaders.programs[7], first);
  gShaders.useProgram(7);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  pushOrtho(-1, 1, -1, 1);  // clip space: the rectangle below fills the viewport
  glRectf(-1, -1, 1, 1);
  popOrtho();
  unsigned char pixel[4] = {};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_NEAR(pixel[0], 191, 1);
}

// A live rebuild: values set once (a sampler unit, a matrix, an array, an
// integer vector, a float) pass to the new program, which takes the old one's
// place in GL as well as its id; the old one is deleted.
TEST_F(ShaderLibraryTest, RebuildCarriesTheOldProgramsUniformValuesAndPlace) {
  const std::string fragment =
      "uniform sampler2D colorMap;\n"
      "uniform mat4 warp;\n"
      "uniform float weights[3];\n"
      "uniform ivec2 cells;\n"
      "varying vec4 shade;\n"
      "void main() { gl_FragColor = warp * shade * weights[0] * weights[2] + texture2D(colorMap, vec2(cells)) + TERM; }\n";
  auto withTerm = [&](const char* term) {
    std::string text = fragment;
    text.replace(text.find("TERM"), 4, term);
    return text;
  };
  dir->write("kept.frag", withTerm("vec4(0.0)"));
  gShaders.loadProgram(7, "lit.vert", "kept.frag");
  const GLuint old = gShaders.programs[7];
  gShaders.useProgram(7);
  const float warp[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
  const float weights[3] = {0.25f, 0.5f, 0.75f};
  glUniform1i(glGetUniformLocation(old, "colorMap"), 3);
  glUniformMatrix4fv(glGetUniformLocation(old, "warp"), 1, GL_FALSE, warp);
  glUniform1fv(glGetUniformLocation(old, "weights"), 3, weights);
  glUniform2i(glGetUniformLocation(old, "cells"), 4, -9);
  gShaders.setUniform1f("focus", 26.0f);

  dir->write("kept.frag", withTerm("vec4(0.5)"));
  ASSERT_EQ(gShaders.rebuildProgram(7).message, "");
  const GLuint fresh = gShaders.programs[7];
  ASSERT_NE(fresh, old);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(fresh)) << "the old one was in use";
  EXPECT_EQ(glIsProgram(old), GL_FALSE);
  GLint unit = -1, cells[2] = {};
  glGetUniformiv(fresh, glGetUniformLocation(fresh, "colorMap"), &unit);
  glGetUniformiv(fresh, glGetUniformLocation(fresh, "cells"), cells);
  EXPECT_EQ(unit, 3);
  EXPECT_EQ(cells[0], 4);
  EXPECT_EQ(cells[1], -9);
  float got[16] = {};
  glGetUniformfv(fresh, glGetUniformLocation(fresh, "warp"), got);
  EXPECT_TRUE(std::equal(got, got + 16, warp));
  for (int i = 0; i < 3; ++i) {
    const std::string name = "weights[" + std::to_string(i) + "]";
    float w = -1.0f;
    glGetUniformfv(fresh, glGetUniformLocation(fresh, name.c_str()), &w);
    EXPECT_EQ(w, weights[i]) << name;
  }
  EXPECT_EQ(uniform1(7, "focus"), 26.0f);

  // Another program in use stays in use.
  gShaders.loadProgram(8, "lit.vert", "plain.frag");
  gShaders.useProgram(8);
  ASSERT_EQ(gShaders.rebuildProgram(7).message, "");
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[8]));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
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
