#include "gpu/ShaderLibrary.h"

#include <GL/glew.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/DataFile.h"
#include "scene/LightTable.h"

// A static object: its constructor runs before main and before any context,
// so it does no GL work.
ShaderLibrary gShaders;

namespace {

const char* const ShaderFolder = "data/shaders/";

// Both streams get the same text: stdout may be all a viewer's launcher shows,
// stderr is what a terminal or CI log keeps.
[[noreturn]] void failWithLog(const char* what, const char* files, int id, const char* log) {
  fprintf(stderr, "Error %s %s (%i):\n %s\n", what, files, id, log);
  fprintf(stdout, "Error %s %s (%i):\n %s\n", what, files, id, log);
  fflush(stdout);
  exit(1);
}

void sourceFromFile(ShaderLibrary* library, GLuint shader, const char* file) {
  std::string text = library->readShaderFile(file);
  const GLchar* source = text.c_str();
  const GLint length = static_cast<GLint>(text.size());
  glShaderSource(shader, 1, &source, &length);
}

void checkCompiled(GLuint shader, const char* what, const char* file, int id) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return;
  // GL writes at most 511 characters and always its terminator within the
  // size it is given, so the whole buffer is handed over.
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  failWithLog(what, file, id, log);
}

}  // namespace

std::string ShaderLibrary::readShaderFile(const char* name) {
  const std::string path = std::string(ShaderFolder) + name;
  // Said on both streams like the compile message that follows or replaces
  // it: stdout may be all a viewer's launcher shows.
  auto say = [&path](const std::string& why) {
    fprintf(stderr, "Couldn't read shader %s: %s\n", path.c_str(), why.c_str());
    fprintf(stdout, "Couldn't read shader %s: %s\n", path.c_str(), why.c_str());
    fflush(stdout);
  };
  DataFile file(path);
  if (!file.ok()) {
    say(file.whyNot());
    // A directory or a FIFO in the file's place: there is nothing to compile.
    if (file.notRegular()) exit(1);
    // Missing or unreadable: an empty source, as ever, and the compiler's
    // complaint about it follows this line, which says why it is empty.
    return std::string();
  }
  if (file.size() > MaxShaderFileBytes) {
    say(std::to_string(file.size()) + " bytes, more than the " + std::to_string(MaxShaderFileBytes) +
        " a shader file may have");
    exit(1);
  }
  std::string text(static_cast<size_t>(file.size()), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t got = read(file.fd(), &text[done], text.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      say(std::string("read error: ") + strerror(errno));
      exit(1);
    }
    if (got == 0) break;  // shrank since fstat: what was there is the text
    done += static_cast<size_t>(got);
  }
  text.resize(done);
  return text;
}

void ShaderLibrary::loadProgram(int id, const char* vertexFile, const char* fragmentFile) {
  GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
  GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
  sourceFromFile(this, vertex, vertexFile);
  sourceFromFile(this, fragment, fragmentFile);
  glCompileShader(vertex);
  glCompileShader(fragment);
  checkCompiled(vertex, "compiling vertex shader", vertexFile, id);
  checkCompiled(fragment, "compiling fragment shader", fragmentFile, id);

  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glBindAttribLocation(program, TangentAttribIndex, "Tangent");
  glLinkProgram(program);
  // An unlinked program would be stored and silently draw nothing useful.
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::string files = std::string(vertexFile) + ", " + fragmentFile;
    failWithLog("linking program", files.c_str(), id, log);
  }
  programs[id] = program;
}

unsigned ShaderLibrary::program(int id) { return programs[id]; }

void ShaderLibrary::useProgram(int id) {
  if (depthPass) {
    int substitute = DepthPassProgram;
    if (id == DepthPassProgram) return;  // already in place; not even "focus"
    if (id == SpriteProgram) substitute = DepthPassSpriteProgram;
    if (id == HeightmapProgram) substitute = DepthPassHeightmapProgram;
    currentProgram = substitute;
    glUseProgram(program(substitute));
    setUniform1f("focus", focus);
    return;
  }
  currentProgram = id;
  glUseProgram(program(id));
  if (gLights.enabled[0]) {
    const Vector3& p = gLights.positions[0];
    const Vector3& c = gLights.colors[0];
    setProgramUniform4f(currentProgram, "lightPosition", p.x, p.y, p.z, 1.0f);
    setProgramUniform4f(currentProgram, "lightColor", c.x, c.y, c.z, 1.0f);
  } else {
    // No light drawn yet: a black light, and the position left as it was.
    setProgramUniform4f(currentProgram, "lightColor", 0.0f, 0.0f, 0.0f, 0.0f);
  }
}

void ShaderLibrary::beginDepthPass(float defaultFocus) {
  // A spline tracker may have set the focus this frame already; it wins.
  if (focus == 0.0f) focus = defaultFocus;
  depthPass = true;
  currentProgram = DepthPassProgram;
  glUseProgram(program(DepthPassProgram));
  setUniform1f("focus", defaultFocus);
}

int ShaderLibrary::uniformLocation(int id, const char* name) {
  // Program 0 is no program object: asking it would raise GL_INVALID_VALUE,
  // and a set with no program in use GL_INVALID_OPERATION, where the caller
  // only wants a no-op.
  GLuint glName = program(id);
  if (glName == 0) return -1;
  // A location is only meaningful in the program it came from. Sent to
  // another program it lands on an unrelated uniform, or raises
  // GL_INVALID_OPERATION when the types differ; the Demo's per-frame "time"
  // of program 6 arrives while the text program is in use. Such a set is
  // dropped. The program in use is asked of GL, not taken from
  // currentProgram, which the frame leaves stale after its direct
  // glUseProgram(0).
  GLint inUse = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
  if (static_cast<GLuint>(inUse) != glName) return -1;
  return glGetUniformLocation(glName, name);
}

void ShaderLibrary::setUniform1f(const char* name, float value) {
  GLint location = uniformLocation(currentProgram, name);
  if (location != -1) glUniform1f(location, value);
}

void ShaderLibrary::setProgramUniform1f(int id, const char* name, float value) {
  GLint location = uniformLocation(id, name);
  if (location != -1) glUniform1f(location, value);
}

void ShaderLibrary::setProgramUniform1i(int id, const char* name, int value) {
  GLint location = uniformLocation(id, name);
  if (location != -1) glUniform1i(location, value);
}

void ShaderLibrary::setProgramUniform4f(int id, const char* name, float x, float y, float z, float w) {
  GLint location = uniformLocation(id, name);
  if (location != -1) glUniform4f(location, x, y, z, w);
}

int ShaderLibrary::attribLocation(const char* name) {
  GLuint current = program(currentProgram);
  if (current == 0) return -1;
  return glGetAttribLocation(current, name);
}
