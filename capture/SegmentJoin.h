// Capture on several machines: `--segment K/N` renders part K of the span
// split N ways (the split of --jobs N) into a file that says in its comment
// tag which part it is, and `--join PART... --video FILE` checks that the
// parts fit together and joins them into what `--jobs N` writes on one
// machine, the music muxed once.
// The check refuses, in one line naming the parts: a file that is no part,
// a part stopped before its last frame, parts of another fps, size, quality
// or span, two parts holding the same frames, and frames no part holds.
// Each part is opened once, before it is looked at, and checked and joined
// through that descriptor: a part renamed or replaced while the join runs
// is still the file checked. A stop (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT) ends
// the join at once, its ffmpeg with it, and leaves what was at the output.
// It does not render (CaptureJob does) or encode the pictures again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CaptureOptions;
struct Container;
struct CapturePlan;
class Sound;

// What a part says about itself, and the frames its file holds.
struct SegmentPart {
  std::string file;     // as the user named it, for the messages
  std::string opened;   // what ffprobe and ffmpeg read: the descriptor held
  bool tagged = false;  // it carries a part's tag at all
  int part = 0;         // K of N
  int parts = 0;
  uint64_t first = 0;  // its frames [first, last]
  uint64_t last = 0;
  uint64_t spanFirst = 0;  // the frames of the whole span
  uint64_t spanLast = 0;
  double fps = 0.0;
  int width = 0;
  int height = 0;
  int crf = 0;
  long frames = 0;  // pictures counted in the file
};

// The tag of part `part` of `parts`: the plan already cut to that part (its
// one segment) with the span it came from.
std::string segmentTag(const CapturePlan& plan, int part, int parts, int width, int height, int crf);
// False when `tag` is no part's tag.
bool parseSegmentTag(const std::string& tag, SegmentPart& into);

// Sorts the parts by their first frame; false with the one-line reason when
// they do not make up the span exactly or are not all in `container`, the
// joined file's.
bool checkSegmentParts(std::vector<SegmentPart>& parts, const Container& container, std::string& error);

// The --join command: the exit status (0 joined, 1 refused or failed, 130
// stopped, with its line printed). `music` decodes the music (null: none),
// called once the parts are known to fit.
int joinSegments(const CaptureOptions& options, const std::function<const Sound*()>& music);
