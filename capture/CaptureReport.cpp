/*
 * Prints up to three closing lines; a stop overrides quiet for all of them, and the PNG line,
 * unlike the video one, appears even with 0 frames.
 */
#include "capture/CaptureReport.h"

#include <cstdio>

void reportWritten(long written, bool stopped, double stoppedAt, const std::string& videoFile,
                   const std::string& pngDir, bool quiet) {
  if (stopped) fprintf(stderr, "afterglow-capture: stopped at %.2f s after %ld frames\n", stoppedAt, written);
  if (quiet && !stopped) return;
  if (!videoFile.empty() && written > 0)
    fprintf(stderr, "afterglow-capture: wrote %ld frames to %s\n", written, videoFile.c_str());
  if (!pngDir.empty()) fprintf(stderr, "afterglow-capture: wrote %ld PNG files to %s\n", written, pngDir.c_str());
}
