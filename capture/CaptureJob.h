// One capture process on the GL side: the production's start-up (loading-bar
// frames hidden), then frame after frame on the virtual clock up to the last
// frame of its segment of the plan, each one advanced without pixels, drawn,
// or drawn and written as the plan says. Ctrl-C or SIGTERM stops it after the
// current frame with its files finished.
// It does not start other processes or join files (JobRunner does).
#pragma once

#include <cstddef>
#include <string>

#include "capture/CaptureOptions.h"
#include "capture/CapturePlan.h"

class Sound;

struct JobOutputs {
  std::string pngDir;     // a span's frames or the stills, under their final names
  std::string videoFile;  // a span's video: the final file, or this job's segment
  // Music muxed into videoFile from the span's first frame on; null for none
  // (and always for a job's part: the join muxes it once).
  const Sound* music = nullptr;
  // The frames written: 1024x768 as drawn, or scaled by FrameScaler.
  int width = 1024;
  int height = 768;
  int crf = DefaultCrf;
  // Written into the video as its comment: the tag of a --segment part.
  std::string tag;
  int progressFd = -1;  // frames written so far, one decimal line per frame
  bool quiet = false;   // no progress bar of its own
};

// Never returns: the process ends with 0 when done, 130 when stopped, 1 on a
// failure (one line on stderr).
[[noreturn]] void runCaptureJob(const CapturePlan& plan, size_t segment, const JobOutputs& outputs);
