// Command line of the live demo. With no argument it is the production (full
// screen, loading bar, from 0 to the end), frame for frame what the capture
// renders; everything else is opt-in: a window, or the studio (start
// anywhere, pause, seek, loop, shader reload, an overlay), and a shift of the
// music against the picture.
// Parsing only: nothing is opened or checked beyond the syntax, the ranges of
// the numbers and which options go together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DemoOptions {
  bool help = false;
  bool version = false;  // --version: the name and version on stdout, nothing else
  bool window = false;  // the production, in a window
  bool studio = false;
  bool fullscreen = false;  // the studio full screen instead of in a window
  // The studio starts in the state the 60 fps capture renders at this demo
  // time, and holds that frame when paused is set.
  double from = 0.0;
  bool paused = false;
  // The music plays this much later than the picture (earlier when negative).
  double avOffsetMs = 0.0;
  // The studio's state to start with: overlay shown, loop marks, loop on.
  bool overlay = false;
  double loopIn = -1.0;  // -1: no mark
  double loopOut = -1.0;
  bool loop = false;
};

// False with a one-line reason in `error` for a bad command line.
bool parseDemoOptions(int argc, char** argv, DemoOptions& options, std::string& error);

// The usage, its option lines from the same table the parser reads.
std::string demoUsage();

// The arguments (after the program's name) that parse back into `options`,
// from the same table: every option that differs from its default, numbers
// written exactly. The studio starts itself again with them.
std::vector<std::string> demoArguments(const DemoOptions& options);

// The music's sample frame heard with the picture at demo time `seconds`:
// the time to the sample, less the offset (negative: silence first).
int64_t musicFrameAt(double seconds, double avOffsetMs);
