// The frame plan of a capture, a pure function of its options: where the
// show's last frame lies on the virtual-tick grid, which frames are written
// (a span or stills), what happens to every other frame on the way to them
// (advanced state-only, or drawn), and how the written frames split into
// contiguous segments for parallel jobs. No GL, no files, no processes.
// Trap: the show ends inside the advance of the frame whose clock step passes
// 180 s, so that frame is rendered but never presented; the plan replays the
// clock's single-precision sum to know which frame that is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CaptureOptions;

enum class FrameAction {
  Advance,  // update, render's state changes and clock advance, no GL call
  Draw,     // drawn in full and swapped, not written
  Write,    // drawn and written
};

struct PlannedStill {
  double time;       // as asked
  uint64_t frame;    // the nearest frame on the grid, never past the show's last
  std::string name;  // "still-TTT.TTT.png"
};

// One job's share: written frames [first, last] of a span, or the stills
// [firstStill, firstStill + stillCount) of the list (their frames in order).
struct CaptureSegment {
  uint64_t first = 0;
  uint64_t last = 0;
  size_t firstStill = 0;
  size_t stillCount = 0;
  long framesPlanned = 0;  // frames or stills this segment is to write
};

struct CapturePlan {
  double fps = 60.0;
  bool seek = true;
  bool warmUp = false;
  // The last frame the show presents on this grid: the next one's clock
  // advance ends the process.
  uint64_t showLastFrame = 0;
  bool stills = false;
  std::vector<PlannedStill> stillList;  // sorted by frame
  uint64_t firstWritten = 0;            // a span's frames, when not stills
  uint64_t lastWritten = 0;
  long planned = 0;  // frames written in all
  std::vector<CaptureSegment> segments;

  // What a job rendering `segment` does with frame n (n <= segment.last).
  FrameAction action(const CaptureSegment& segment, uint64_t n) const;
  // Where the span's file name for frame n comes from: "frame-NNNNNN.png".
  static std::string frameName(uint64_t n);
};

// Cost of a frame advanced state-only, in frames drawn and written at the
// show's average cost. Only the segment balance reads it: a job that seeks
// further gets fewer frames. Measured (bench_Seek): about 0.012 ms against
// about 100 ms for a frame drawn, read back and encoded by one of several
// jobs.
constexpr double SeekCost = 0.0001;

// What writing the frame at show time `time` costs on llvmpipe, relative to
// the show's average: the segment balance's measure.
double writtenFrameCost(double time);

// Jobs the machine runs well side by side: from its core count.
int defaultJobCount(int cores);

// False with a one-line reason for options whose plan is empty or cannot be
// split as asked (a usage error, like a bad option). `jobs` is the number of
// segments wanted (at least 1); the plan may use fewer when there are fewer
// frames than jobs only if `jobsGiven` is false.
bool planCapture(const CaptureOptions& options, int jobs, bool jobsGiven, CapturePlan& plan, std::string& error);

// Replaces the plan's segments by the one a parent gave a job: frames
// [first, last] of the span, or stills [first, last] of the list. False when
// it is not part of the plan.
bool keepOnlySegment(CapturePlan& plan, uint64_t first, uint64_t last);

// The stills of a contact sheet: 0, every, 2 every, ... up to the show's end.
std::vector<double> sheetTimes(double every);
