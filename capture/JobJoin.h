// What the jobs wrote, made into what one process writes: the video parts
// joined without re-encoding and the music muxed once over the whole span, a
// span's PNG files past the first unfinished part removed so the numbering
// has no gap, and the stills of a sheet laid out on one page.
// It starts no job and prints nothing: failures come back through `error`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "capture/JobPool.h"

struct CaptureOptions;
struct CapturePlan;
class Sound;

// ".mp4" or ".mkv", the only endings the options take: the parts and the
// joined file keep the final file's container.
std::string videoEnding(const CaptureOptions& o);

// The jobs whose frames are kept: every job up to the first one that did not
// finish its share, and that one's frames. `whole` is how many finished.
size_t keptJobs(const std::vector<Job>& jobs, const CapturePlan& plan, size_t& whole);

// Removes the span's PNG files of every job after job `whole`, the first
// unfinished one: frames beyond the contiguous ones would leave a gap in the
// numbering.
void removeFramesPastGap(const std::vector<Job>& jobs, const CapturePlan& plan, size_t whole,
                         const std::string& pngDir);

// One video part and the frames it holds, in the order they are joined.
struct VideoPart {
  std::string file;
  long frames = 0;
};

// The parts joined without re-encoding into `videoFile` at `fps`, the music
// (null for none) muxed once from demo time audioStart for as long as the
// parts last, written in `workDir` and renamed over the final file only once
// complete. The parts' own sound and tags are left out.
bool joinVideoParts(const std::vector<VideoPart>& parts, double fps, const std::string& videoFile, double audioStart,
                    const Sound* music, const std::string& workDir, std::string& error);

// The segments' videos [0, count) of the jobs joined (joinVideoParts), the
// music from the span's first frame.
bool joinVideo(const CaptureOptions& o, const std::vector<Job>& jobs, size_t count, double audioStart,
               const Sound* music, const std::string& workDir, std::string& error);
