// The one table of GLSL programs, by small integer id (0 = no program), and
// the uniform setters everything that draws goes through. It also carries the
// depth pre-pass state: while `depthPass` is set, useProgram swaps the program
// asked for with a depth-pass program and hands it the focal distance.
// Sources are expanded before they are compiled: `#include "name.glsl"` lines
// are replaced by that file of the shader folder (nested), and the `defines`
// go in after the #version line, so engine constants are written once.
// It does not cache uniform locations (each set looks its name up again), does
// not unload programs and never creates GL objects outside loadProgram and
// rebuildProgram.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gpu/ResourceIds.h"

// Every program gets "Tangent" bound to this generic attribute before it is
// linked, so a display list compiled while no program is current can still
// send tangents. Drivers that alias generic attributes to the fixed-function
// ones (NVIDIA documents it) take 0 for glVertex, 2 normal, 3 colour, 4
// secondary colour, 5 fog coordinate and 8-15 texture coordinates; 1, 6 and
// 7 alias nothing this engine sends. 6 it is.
const int TangentAttribIndex = 6;

// Far above any real shader (ours are a few kilobytes), far below what a
// string can hold: a sparse or runaway file is refused before it is read.
const long long MaxShaderFileBytes = 16ll << 20;

// Why a program could not be built again: the message loadProgram would
// have printed, and the same without the program's id (" (7)"), which is
// what a file shared by several programs fails with in each of them alike.
// Both empty when it was built.
struct RebuildFailure {
  std::string message;
  std::string messageWithoutId;
  bool failed() const { return !message.empty(); }
};

class ShaderLibrary {
 public:
  std::map<int, unsigned> programs{{0, 0u}};
  // The id of the program in use: useProgram, endDepthPass and useGLProgram
  // record it before they bind, and nothing else binds one.
  int currentProgram = 0;
  bool depthPass = false;
  float focus = 0.0f;

  // "#define NAME VALUE" lines that every source gets after its #version
  // line (at its top when it has none). Whoever loads the programs sets them
  // before the first load; a program keeps the defines it was compiled with.
  std::string defines;

  // Compiles "data/shaders/<vertexFile>" and "data/shaders/<fragmentFile>",
  // expanded, links them and stores the program under id (replacing an
  // earlier one). A compile or link failure, a missing include or an include
  // cycle prints its message to stderr and stdout and exits with status 1.
  void loadProgram(int id, const char* vertexFile, const char* fragmentFile);

  // Builds the program of id again from the files it was loaded from, as
  // they are now, for a live reload. On success the new program takes over
  // the old one's uniform values (set once at start-up or last frame), its id
  // and, if the old one was in use, its place in GL; the old one is deleted,
  // so the frames go on as if the new one had been there from the start, and
  // the result is empty. On any failure, compile, link, an include or a file
  // that cannot be read, nothing changes and the result says why; the
  // process goes on.
  RebuildFailure rebuildProgram(int id);

  // Every file the program of id was last built from: the vertex file and
  // what it includes, nested, then the fragment file and its includes, each
  // once, in the order they were met. Empty for an id never loaded.
  std::vector<std::string> programFiles(int id) const;
  // "data/shaders/<name>", relative to the working directory.
  static std::string shaderPath(const std::string& name);

  // The text the compiler gets for "data/shaders/<name>": its #version line,
  // the defines, then the file with every include expanded. "#line" marks
  // keep the compiler's line numbers those of the file they point into; its
  // source numbers are the positions in `files` (0 the file itself), which
  // gets the file and every file it includes, each once. A missing include
  // or a cycle ends the process like a compile error, with one line naming
  // the chain of includes.
  std::string expandedSource(const char* name, std::vector<std::string>* files = nullptr);
  // The same text, the process going on whatever happens: empty, with the
  // one line in *error, for a top file or an include that cannot be read, a
  // bad include line or a cycle.
  std::string tryExpandedSource(const char* name, std::string* error, std::vector<std::string>* files = nullptr);

  // The text of "data/shaders/<name>". A file that is missing or unreadable
  // gives an empty text after one line saying why (the compile error then
  // follows). One that is there but is no regular file, is larger than
  // MaxShaderFileBytes or fails while being read ends the process with one
  // line and status 1. Lines go to stderr and stdout.
  std::string readShaderFile(const char* name);

  // Selects the program of id (or its depth-pass substitute) and sets the
  // lighting uniforms from light entry 0, or "focus" in the depth pre-pass.
  void useProgram(int id);

  // Enters the depth pre-pass: program 951 current, "focus" = defaultFocus,
  // and the stored focus set to defaultFocus only while it is still 0.
  void beginDepthPass(float defaultFocus);
  // Leaves it: no substitution any more, and no program current (the colour
  // pass starts in fixed function).
  void endDepthPass();

  // Makes the GL program glName current as it is, with no depth-pass swap
  // and no lighting uniforms, and records the id stored under it (0 when it
  // is none of the library's): for code that puts back a program it found
  // (state snapshots, the studio's plain drawing). Every glUseProgram goes
  // through here or useProgram, so currentProgram is always the program in
  // use.
  void useGLProgram(unsigned glName);

  // The GL program stored under id; an id never loaded is added as 0.
  unsigned program(int id);

  void setUniform1f(const char* name, float value);
  // The location comes from the program of id, the value goes to the program
  // in use (GL's rule): pass the id of the program in use.
  void setProgramUniform1f(int id, const char* name, float value);
  void setProgramUniform1i(int id, const char* name, int value);
  void setProgramUniform4f(int id, const char* name, float x, float y, float z, float w);

  // glGetAttribLocation in the current program; -1 when it has no such input.
  int attribLocation(const char* name);

 private:
  // -1 for a name the program lacks and for id without a program.
  int uniformLocation(int id, const char* name);

  // loadProgram's work. fatal: a failure prints and exits, as loadProgram
  // promises; otherwise it returns 0 with the reason in *failure. files gets
  // programFiles' list.
  unsigned buildProgram(int id, const std::string& vertexFile, const std::string& fragmentFile, bool fatal,
                        std::vector<std::string>* files, RebuildFailure* failure);

  // The files each program was loaded from: both stages, then every file.
  struct ProgramSource {
    std::string vertexFile;
    std::string fragmentFile;
    std::vector<std::string> files;
  };
  std::map<int, ProgramSource> sources;
};

extern ShaderLibrary gShaders;
