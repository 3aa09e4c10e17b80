// Command line of the offline capture tool. Parsing only: no file is touched
// and nothing is checked beyond the syntax, the ranges of the numbers and
// which options go together. Whether the options give any frame at all is the
// frame plan's question (CapturePlan).
#pragma once

#include <string>
#include <vector>

#include "capture/Container.h"

// H.264's quality when --crf is not given: for uploading, where the site
// encodes again, so the file must carry the grain and the glows without
// blocks of its own; 18 is where x264 stops showing its work to the eye.
const int DefaultCrf = 18;

struct CaptureOptions {
  double fps = 60.0;
  // Frames whose grid time lies in [from, to) are written. The earlier ones
  // are advanced all the same (every scene's state depends on its history),
  // without pixels unless seek is off.
  double from = 0.0;
  double to = 180.0;
  std::vector<double> at;  // stills at these demo times, sorted
  std::string pngDir;
  std::string videoFile;
  // videoFile's container, from its ending; null without a video.
  const Container* container = nullptr;
  // A contact sheet of stills every `every` seconds instead of frames.
  std::string sheetFile;
  double every = 6.0;
  // Nothing on success: no progress, no summary, no render-target lines.
  bool quiet = false;
  // --no-music: a video without sound. Without it a video needs the music:
  // one the demo cannot play fails the capture instead of making it silent.
  bool noMusic = false;
  bool help = false;   // --help: the usage on stdout, nothing else
  bool version = false;  // --version: the name and version on stdout, nothing else
  // The frames written (--size): 1024x768 as drawn, or the picture between
  // the letterbox bands scaled to fit (FrameScaler).
  int width = 1024;
  int height = 768;
  int crf = DefaultCrf;
  // Off: every frame before the first written one is drawn in full, the
  // reference that the seek must match byte for byte.
  bool seek = true;
  // The demo's shader warm-up before the first frame (Demo::warmUp). Off by
  // default: a capture does not mind a slow first frame, and on the tests'
  // side it proves that the warm-up changes no byte of any frame.
  bool warmUp = false;
  // Processes rendering contiguous segments side by side; 0 lets the tool
  // choose from the machine's cores.
  int jobs = 0;

  // --segment K/N: part K (from 1) of the span split N ways as --jobs N
  // splits it, rendered by this one process into a file of its own that
  // --join takes; 0 when not given.
  int part = 0;
  int parts = 0;
  // --join PART... --video FILE: parts written by --segment, joined.
  std::vector<std::string> joinParts;

  // Set only by the tool itself for the processes it starts: render the
  // frames or stills [jobFirst, jobLast] as job number `job`, report progress
  // on `progressFd`, write the segment's video to `segmentFile` instead of
  // the final file. Given by hand, apart or not as the parent passes them,
  // they are refused.
  int job = -1;
  long jobFirst = -1;
  long jobLast = -1;
  int progressFd = -1;
  std::string segmentFile;
};

// The closest spacing of a sheet's stills: its labels tell tenths of a
// second apart, and no more.
const double MinSheetEvery = 0.1;

// Returns false with a one-line reason in `error` for a bad command line.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error);

// The usage, its option lines from the same table the parser reads.
std::string captureUsage();
