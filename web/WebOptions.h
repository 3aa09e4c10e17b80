// WebOptions: the page's URL parameters, handed to the program as arguments
// by the page's script: ?at=T (--at), ?paused, ?fps=N with ?step (a fixed
// virtual clock, one frame per request), ?drawlog (the draws of the first
// frame shown are logged for the draw-order test), ?bench (with fps: every
// frame timed to the end of its GPU work, for bench/WebTimeline) and
// ?fault=normals (the stills test's negative control: the normal matrix
// transposed).
// It does not touch the page.
#pragma once

#include <string>

struct WebOptions {
  double at = 0.0;
  bool paused = false;
  double fps = 0.0;  // 0: the real clock
  bool step = false;
  bool drawLog = false;
  bool bench = false;
  bool transposedNormals = false;
};

// False with one line in `error` for an argument it does not know or a bad
// number.
bool parseWebOptions(int argc, char** argv, WebOptions& options, std::string& error);
