// One capture process on the GL side: the production's start-up (loading-bar
// frames hidden), then frame after frame on the virtual clock up to the last
// frame of its segment of the plan, each one advanced state-only (no GL
// call), drawn, or drawn and written as the plan says. Ctrl-C or SIGTERM stops it after the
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
  std::string videoFile;  // a span's video: in the work folder, this job's segment or the whole file
  // Where videoFile moves once it is complete (a capture of one process);
  // empty for a job's segment, which its parent joins.
  std::string finalVideoFile;
  // The capture's work folder: removed when this process ends, if it made
  // it; a job removes it only when its parent has gone, since nobody will
  // join the parts then.
  std::string workFolder;
  bool ownsWorkFolder = false;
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
  bool quiet = false;   // nothing on success: no progress bar, no summary
};

// Never returns: the process ends with 0 when done, 130 when stopped, 1 on a
// failure (one line on stderr).
[[noreturn]] void runCaptureJob(const CapturePlan& plan, size_t segment, const JobOutputs& outputs);
