// Command line of the offline capture tool. Parsing only: no file is touched
// and nothing is checked beyond the syntax, the ranges of the numbers and
// which options go together.
#pragma once

#include <string>
#include <vector>

struct CaptureOptions {
  double fps = 60.0;
  // Frames whose grid time lies in [from, to) are written; the earlier ones
  // are still rendered, because every scene's state depends on its history.
  double from = 0.0;
  double to = 180.0;
  std::vector<double> at;  // stills at these demo times, sorted
  std::string pngDir;
  std::string videoFile;
  bool quiet = false;  // no progress bar
};

// Returns false with a one-line reason in `error` for a bad command line.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error);

extern const char* const CaptureUsage;
