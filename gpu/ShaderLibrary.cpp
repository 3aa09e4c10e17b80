#include "gpu/ShaderLibrary.h"

#include <GL/glew.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/DataFile.h"
#include "gpu/FrameContext.h"
#include "gpu/UniformValue.h"
#include "gpu/WebShaderPrelude.h"
#include "scene/LightTable.h"

// A static object: its constructor runs before main and before any context,
// so it does no GL work.
ShaderLibrary gShaders;

namespace {

const char* const ShaderFolder = "data/shaders/";

// Both streams get the same text: stdout may be all a viewer's launcher shows,
// stderr is what a terminal or CI log keeps.
void sayOnBothStreams(const std::string& text) {
  fputs(text.c_str(), stderr);
  fputs(text.c_str(), stdout);
  fflush(stdout);
}

[[noreturn]] void failWith(const std::string& text) {
  sayOnBothStreams(text);
  exit(1);
}

// id < 0: the text without the program's id.
std::string failureText(const char* what, const std::string& files, int id, const std::string& log) {
  const std::string ofId = id < 0 ? "" : " (" + std::to_string(id) + ")";
  return "Error " + std::string(what) + " " + files + ofId + ":\n " + log + "\n";
}

// Why a shader file gave no text. Fatal where what is there is no shader
// text at all (not a regular file, too large, a read that fails part-way);
// a missing or unreadable file is not: it compiles as an empty source, and
// the compile error that follows names the files and the program that lack
// it, after the line that says why it is empty.
struct ReadFailure {
  std::string why;
  bool fatal = false;
};

bool readWhole(const std::string& path, std::string* text, ReadFailure* failure) {
  DataFile file(path);
  if (!file.ok()) {
    *failure = {file.whyNot(), file.notRegular()};
    return false;
  }
  if (file.size() > MaxShaderFileBytes) {
    *failure = {std::to_string(file.size()) + " bytes, more than the " + std::to_string(MaxShaderFileBytes) +
                    " a shader file may have",
                true};
    return false;
  }
  text->assign(static_cast<size_t>(file.size()), '\0');
  size_t done = 0;
  while (done < text->size()) {
    const ssize_t got = read(file.fd(), &(*text)[done], text->size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *failure = {std::string("read error: ") + strerror(errno), true};
      return false;
    }
    if (got == 0) break;  // shrank since fstat: what was there is the text
    done += static_cast<size_t>(got);
  }
  text->resize(done);
  return true;
}

std::string readFailureLine(const std::string& path, const std::string& why) {
  return "Couldn't read shader " + path + ": " + why + "\n";
}

// The directive after which the compiler counts `line` of source string
// `source`. GLSL before 3.30 numbers the line after "#line n" as n + 1 (Mesa
// and glslang both keep that for #version 110 and 120).
std::string lineMark(int line, int source) {
  return "#line " + std::to_string(line - 1) + " " + std::to_string(source) + "\n";
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

size_t skipBlanks(const std::string& line, size_t i) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  return i;
}

// The directive's word ("version", "include"), or "" for a line that is none.
std::string directiveOf(const std::string& line) {
  size_t i = skipBlanks(line, 0);
  if (i == line.size() || line[i] != '#') return "";
  i = skipBlanks(line, i + 1);
  size_t end = i;
  while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end]))) ++end;
  return line.substr(i, end - i);
}

// The name in `#include "name"`, optionally followed by a // comment; false
// for any other form.
bool includedName(const std::string& line, std::string* name) {
  size_t i = skipBlanks(line, 0);
  i = skipBlanks(line, i + 1) + std::strlen("include");
  i = skipBlanks(line, i);
  if (i >= line.size() || line[i] != '"') return false;
  const size_t close = line.find('"', i + 1);
  if (close == std::string::npos || close == i + 1) return false;
  *name = line.substr(i + 1, close - i - 1);
  const size_t rest = skipBlanks(line, close + 1);
  return rest == line.size() || line.compare(rest, 2, "//") == 0;
}

// One stage's expansion: the text, the files it drew on, and the one-line
// message of what went wrong, if anything did.
class Expansion {
 public:
  std::string text;
  std::vector<std::string> files;
  std::string error;

  // Appends `name`'s lines from `first` (1-based) on, includes expanded.
  // `source` is the name's place in `files`.
  bool append(const std::string& name, const std::vector<std::string>& lines, size_t first, int source) {
    chain.push_back(name);
    for (size_t n = first; n <= lines.size(); ++n) {
      const std::string& line = lines[n - 1];
      if (directiveOf(line) != "include") {
        text += line;
        text += '\n';
        continue;
      }
      std::string included;
      if (!includedName(line, &included)) {
        error = "Bad include in " + std::string(ShaderFolder) + name + " line " + std::to_string(n) + ": " + line +
                " (write #include \"name.glsl\")\n";
        return false;
      }
      if (!appendIncluded(included)) return false;
      text += lineMark(static_cast<int>(n) + 1, source);
    }
    chain.pop_back();
    return true;
  }

 private:
  std::vector<std::string> chain;  // the files open around the line being read, outermost first

  std::string chainText(const std::string& last) const {
    std::string out;
    for (const std::string& f : chain) out += f + " includes ";
    return out + last;
  }

  bool appendIncluded(const std::string& name) {
    for (const std::string& open : chain)
      if (open == name) {
        error = "Shader include cycle: " + chainText(name) + "\n";
        return false;
      }
    const std::string path = ShaderFolder + name;
    std::string body;
    ReadFailure failure;
    if (!readWhole(path, &body, &failure)) {
      error = "Couldn't read shader " + path + ": " + failure.why + " (" + chainText(name) + ")\n";
      return false;
    }
    int source = 0;
    while (source < static_cast<int>(files.size()) && files[static_cast<size_t>(source)] != name) ++source;
    if (source == static_cast<int>(files.size())) files.push_back(name);
    text += lineMark(1, source);
    return append(name, linesOf(body), 1, source);
  }
};

// The stage's text as expandedSource describes it, or the error. A top file
// that is missing or unreadable gives an empty text without an error (the
// compiler's complaint follows), unless `strict`.
Expansion expandFile(const std::string& name, const std::string& defines, bool strict) {
  Expansion e;
  e.files.push_back(name);
  const std::string path = ShaderFolder + name;
  std::string body;
  ReadFailure failure;
  if (!readWhole(path, &body, &failure)) {
    if (strict || failure.fatal) e.error = readFailureLine(path, failure.why);
    // A missing top file compiles as an empty text, without the defines, so
    // the compiler complains of the empty file (no main), not of define lines
    // the file never had.
    if (!strict && !failure.fatal) sayOnBothStreams(readFailureLine(path, failure.why));
    return e;
  }
  const std::vector<std::string> lines = linesOf(body);
  // #version must stay in front of everything but comments, so the defines
  // go in right after it.
  size_t version = 0;
  for (size_t n = 1; n <= lines.size(); ++n) {
    const std::string& line = lines[n - 1];
    const size_t i = skipBlanks(line, 0);
    if (i == line.size() || line.compare(i, 2, "//") == 0) continue;
    if (directiveOf(line) == "version") version = n;
    break;
  }
  for (size_t n = 1; n <= version; ++n) e.text += lines[n - 1] + "\n";
  if (!defines.empty()) e.text += defines + lineMark(static_cast<int>(version) + 1, 0);
  e.append(name, lines, version + 1, 0);
  return e;
}

// "(source 1 is a.glsl, 2 is b.glsl)" under a log whose stage has includes:
// the compiler's "1:12(3)" then says which file and line.
std::string sourceLegend(const std::vector<std::string>& files) {
  if (files.size() < 2) return "";
  std::string out = "(source 0 is " + files[0];
  for (size_t i = 1; i < files.size(); ++i) out += ", " + std::to_string(i) + " is " + files[i];
  return out + ")";
}

bool compiled(GLuint shader, std::string* log) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  // GL writes at most 511 characters and always its terminator within the
  // size it is given, so the whole buffer is handed over.
  char text[512] = {};
  glGetShaderInfoLog(shader, sizeof text, nullptr, text);
  *log = text;
  return false;
}

void addOnce(std::vector<std::string>* all, const std::vector<std::string>& more) {
  for (const std::string& f : more) {
    bool seen = false;
    for (const std::string& g : *all) seen = seen || g == f;
    if (!seen) all->push_back(f);
  }
}

// Copies one uniform (a plain one or one array element) from `from` to `to`,
// which must be the program in use (GL 2.0 sets uniforms on that one only).
void copyUniform(GLuint from, GLuint to, const char* name, GLenum type) {
  const GLint source = glGetUniformLocation(from, name);
  const GLint target = glGetUniformLocation(to, name);
  if (source < 0 || target < 0) return;
  GLfloat floats[UniformFloats] = {};
  GLint ints[UniformInts] = {};
  readUniformValue(from, source, type, floats, ints);
  setUniformValue(target, type, floats, ints);
}

// Every uniform `from` and `to` share by name and type, each array element:
// a value set once (a sampler unit, a constant a builder set at start-up)
// would otherwise be lost with the old program. `to` must be in use.
void copyUniforms(GLuint from, GLuint to) {
  std::map<std::string, GLenum> oldTypes;
  GLint count = 0;
  char name[256];
  glGetProgramiv(from, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(from, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    oldTypes[name] = type;
  }
  forEachUniformElement(to, [&](const char* active, const std::string& element, GLenum type) {
    auto old = oldTypes.find(active);
    if (old != oldTypes.end() && old->second == type) copyUniform(from, to, element.c_str(), type);
  });
}

}  // namespace

std::string ShaderLibrary::readShaderFile(const char* name) {
  const std::string path = std::string(ShaderFolder) + name;
  std::string text;
  ReadFailure failure;
  if (readWhole(path, &text, &failure)) return text;
  // Said on both streams like the compile message that follows or replaces
  // it: stdout may be all a viewer's launcher shows.
  sayOnBothStreams(readFailureLine(path, failure.why));
  // A directory or a FIFO in the file's place, or a file too large: there is
  // nothing to compile.
  if (failure.fatal) exit(1);
  // Missing or unreadable: an empty source, whose compile error (naming the
  // program and stage) follows this line, which says why it is empty.
  return std::string();
}

std::string ShaderLibrary::expandedSource(const char* name, std::vector<std::string>* files) {
  Expansion e = expandFile(name, defines, false);
  if (!e.error.empty()) failWith(e.error);
  if (files) *files = e.files;
  return e.text;
}

std::string ShaderLibrary::tryExpandedSource(const char* name, std::string* error, std::vector<std::string>* files) {
  Expansion e = expandFile(name, defines, true);
  *error = e.error;
  if (files) *files = e.files;
  return e.error.empty() ? e.text : std::string();
}

unsigned ShaderLibrary::buildProgram(int id, const std::string& vertexFile, const std::string& fragmentFile,
                                     bool fatal, std::vector<std::string>* files, RebuildFailure* failure) {
  GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
  GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
  // withoutId: the same text without the id; the read and include failures
  // name no program and are the same either way.
  auto fail = [&](const std::string& text, const std::string& withoutId) -> unsigned {
    if (fatal) failWith(text);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    *failure = RebuildFailure{text, withoutId};
    return 0;
  };
  const std::string* const names[2] = {&vertexFile, &fragmentFile};
  const GLuint shaders[2] = {vertex, fragment};
  Expansion stages[2];
  // Each file is read, and its failure told, before the next one is read.
  for (int s = 0; s < 2; ++s) {
    stages[s] = expandFile(*names[s], defines, !fatal);
    if (!stages[s].error.empty()) return fail(stages[s].error, stages[s].error);
#ifdef __EMSCRIPTEN__
    stages[s].text = withWebPrelude(stages[s].text, s == 0 ? ShaderStage::Vertex : ShaderStage::Fragment);
#endif
    const GLchar* source = stages[s].text.c_str();
    const GLint length = static_cast<GLint>(stages[s].text.size());
    glShaderSource(shaders[s], 1, &source, &length);
  }
  glCompileShader(vertex);
  glCompileShader(fragment);
  // The vertex shader is examined first, and only one failure is told.
  const char* const what[2] = {"compiling vertex shader", "compiling fragment shader"};
  for (int s = 0; s < 2; ++s) {
    std::string log;
    if (!compiled(shaders[s], &log)) {
      const std::string full = log + sourceLegend(stages[s].files);
      return fail(failureText(what[s], *names[s], id, full), failureText(what[s], *names[s], -1, full));
    }
  }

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
    if (!fatal) glDeleteProgram(program);
    const std::string files = vertexFile + ", " + fragmentFile;
    return fail(failureText("linking program", files, id, log), failureText("linking program", files, -1, log));
  }
  files->clear();
  addOnce(files, stages[0].files);
  addOnce(files, stages[1].files);
  return program;
}

void ShaderLibrary::loadProgram(int id, const char* vertexFile, const char* fragmentFile) {
  ProgramSource source{vertexFile, fragmentFile, {}};
  programs[id] = buildProgram(id, source.vertexFile, source.fragmentFile, true, &source.files, nullptr);
  sources[id] = source;
}

RebuildFailure ShaderLibrary::rebuildProgram(int id) {
  auto found = sources.find(id);
  if (found == sources.end())
    return RebuildFailure{"Can't rebuild program " + std::to_string(id) + ": it was never loaded\n",
                          "Can't rebuild a program that was never loaded\n"};
  std::vector<std::string> files;
  RebuildFailure failure;
  const unsigned program =
      buildProgram(id, found->second.vertexFile, found->second.fragmentFile, false, &files, &failure);
  if (program == 0) return failure;
  const GLuint replaced = programs[id];
  GLint inUse = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
  glUseProgram(program);
  copyUniforms(replaced, program);
  glUseProgram(static_cast<GLuint>(inUse) == replaced ? program : static_cast<GLuint>(inUse));
  programs[id] = program;
  found->second.files = files;
  // Its shaders go with it once nothing uses them.
  GLuint attached[2];
  GLsizei count = 0;
  glGetAttachedShaders(replaced, 2, &count, attached);
  for (GLsizei i = 0; i < count; ++i) glDeleteShader(attached[i]);
  glDeleteProgram(replaced);
  return RebuildFailure();
}

std::string ShaderLibrary::shaderPath(const std::string& name) { return ShaderFolder + name; }

std::vector<std::string> ShaderLibrary::programFiles(int id) const {
  auto found = sources.find(id);
  return found == sources.end() ? std::vector<std::string>() : found->second.files;
}

unsigned ShaderLibrary::program(int id) { return programs[id]; }

void ShaderLibrary::useProgram(int id) {
  if (depthPass) {
    int substitute = DepthPassProgram;
    if (id == DepthPassProgram) return;  // already in place; not even "focus"
    if (id == SpriteProgram) substitute = DepthPassSpriteProgram;
    if (id == HeightmapProgram) substitute = DepthPassHeightmapProgram;
    currentProgram = substitute;
    gFrame.useProgram(program(substitute));
    setUniform1f("focus", focus);
    return;
  }
  currentProgram = id;
  gFrame.useProgram(program(id));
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
  gFrame.useProgram(program(DepthPassProgram));
  setUniform1f("focus", defaultFocus);
}

void ShaderLibrary::endDepthPass() {
  depthPass = false;
  currentProgram = 0;
  gFrame.useProgram(0);
}

void ShaderLibrary::useGLProgram(unsigned glName) {
  // Recorded before the bind, as useProgram does: a hook on glUseProgram
  // (the frame profile) reads the record to name the program.
  currentProgram = 0;
  for (const auto& entry : programs)
    if (entry.second == glName && glName != 0) currentProgram = entry.first;
  gFrame.useProgram(glName);
}

int ShaderLibrary::uniformLocation(int id, const char* name) {
  // Program 0 is no program object: asking it would raise GL_INVALID_VALUE,
  // and a set with no program in use GL_INVALID_OPERATION, where the caller
  // only wants a no-op.
  GLuint glName = program(id);
  if (glName == 0) return -1;
  // A state-only frame sets no uniform: what it leaves is drawing's alone.
  if (!gFrame.drawing()) return -1;
  // A location is only meaningful in the program it came from. Sent to
  // another program it lands on an unrelated uniform, or raises
  // GL_INVALID_OPERATION when the types differ; the Demo's per-frame "time"
  // of program 6 arrives while the text program is in use. Such a set is
  // dropped. The program in use is asked of GL rather than taken from
  // currentProgram: GL's binding is where the value would land, so the
  // check holds even for a program a test or tool bound behind the
  // library's back.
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
