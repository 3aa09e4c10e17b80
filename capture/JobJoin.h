// What the jobs wrote, made into what one process writes: the video parts
// joined without re-encoding and the music muxed once over the whole span, a
// span's PNG files past the first unfinished part removed so the numbering
// has no gap, and the stills of a sheet laid out on one page.
// It starts no job and prints nothing: failures come back through `error`.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "capture/JobPool.h"

struct CaptureOptions;
struct Container;
struct CapturePlan;
class Sound;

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

// The music of a span encoded on its own, into the work folder, in the final
// file's audio codec. The capture starts it once its jobs are running, to
// run beside them: AAC takes about 5 s for the whole show, which the join
// would otherwise spend after the last job. The join copies the encoded track; encoding it
// in the join itself gives the same bytes.
struct MusicEncode {
  std::string file;
  long frames = 0;  // the span it covers, at the capture's fps
  double audioStart = 0.0;
  pid_t pid = -1;
  int log = -1;
};

// Starts the encode of the music of `frames` frames at `fps` from demo time
// audioStart (MusicTrack's slice), in the audio codec of the final file's
// container. False with the reason.
bool startMusicEncode(const Sound& music, double audioStart, long frames, double fps, const Container& container,
                      const std::string& workDir, MusicEncode& encode, std::string& error);
// Waits for a started encode; `cancel` ends it first (its file is then
// useless), and so does `stop` once set (waitForExit). False with the reason
// when it failed. Does nothing, true, for one never started or already
// finished.
bool finishMusicEncode(MusicEncode& encode, bool cancel, std::string& error,
                       const volatile sig_atomic_t* stop = nullptr);

// The parts joined without re-encoding into `videoFile` (in `container`, the
// parts' own) at `fps`, the music
// (null for none) muxed once from demo time audioStart for as long as the
// parts last, written in `workDir` and renamed over the final file only once
// complete. The parts' own sound and tags are left out. `early`, unless
// null, is a music encode started before the parts were made: used when it
// covers the parts exactly (a capture stopped early encodes its shorter
// span here), and finished either way. `stop`, unless null, ends the join
// part-way once set: its ffmpeg is killed, false comes back.
bool joinVideoParts(const std::vector<VideoPart>& parts, double fps, const std::string& videoFile,
                    const Container& container, double audioStart, const Sound* music, MusicEncode* early,
                    const std::string& workDir, std::string& error, const volatile sig_atomic_t* stop = nullptr);

// The segments' videos [0, count) of the jobs joined (joinVideoParts), the
// music from the span's first frame.
bool joinVideo(const CaptureOptions& o, const std::vector<Job>& jobs, size_t count, double audioStart,
               const Sound* music, MusicEncode* early, const std::string& workDir, std::string& error);
