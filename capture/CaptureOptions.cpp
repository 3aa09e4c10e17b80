#include "capture/CaptureOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/NumberText.h"
#include "capture/FilePath.h"
#include "runtime/DemoClock.h"

const char* const CaptureUsage =
    "usage: afterglow-capture [--fps F] [--from S] [--to S] [--png DIR] [--video FILE.mp4|FILE.mkv] [--size WxH]\n"
    "                    [--crf N] [--no-music] [--jobs N] [--no-seek] [--warm-up] [--quiet]\n"
    "       afterglow-capture [--fps F] --at T,T,... --png DIR [--size WxH] [--jobs N] [--no-seek] [--quiet]\n"
    "       afterglow-capture [--fps F] --sheet FILE.png [--every S] [--jobs N] [--quiet]\n"
    "       afterglow-capture ... --segment K/N (--video PART.mp4|PART.mkv | --png DIR)\n"
    "       afterglow-capture --join PART... --video FILE [--no-music] [--quiet]\n"
    "       afterglow-capture --help | --version\n"
    "  Renders the production on a virtual clock (frame n at n/F seconds, default F = 60) and writes\n"
    "  numbered PNG frames and/or a video with the music for demo times from --from up to (not including)\n"
    "  --to (default the whole show), one still per demo time T named still-TTT.TTT.png, or one contact\n"
    "  sheet of stills every S seconds (default 6). Frames before the first written one are advanced\n"
    "  without pixels (--no-seek draws them all); --jobs splits the work over N processes (default: chosen\n"
    "  from the cores); --warm-up runs the demo's shader warm-up before the first frame. --size scales the\n"
    "  picture between the letterbox bands to fit a WxH frame (Lanczos); --crf sets H.264's quality (0 best\n"
    "  to 51, default 18); --no-music makes a video without sound (without it, music that cannot be read\n"
    "  fails the capture). --segment renders part K of N of the work as --jobs N splits it, in this one\n"
    "  process; --join joins the video parts into what --jobs N writes, the music muxed once. The data is\n"
    "  ./data when that holds the show's files, else data/ beside the program, else the installed folder.\n";

// Below this the millisecond grid runs past the clock's 32-bit tick counter
// before the show is over (one step of 1000 / fps ms, twice over at the end).
const double MinCaptureFps = 1e-6;

namespace {

bool parseCount(const char* text, long least, int& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long v = strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < least || v > 4096) return false;
  out = static_cast<int>(v);
  return true;
}

// "1920x1080": even sizes (H.264's 4:2:0 chroma needs them) that the
// scaler and encoders take.
bool parseSize(const char* text, int& width, int& height) {
  char* end = nullptr;
  errno = 0;
  long w = strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != 'x') return false;
  const char* second = end + 1;
  long h = strtol(second, &end, 10);
  if (errno != 0 || end == second || *end != '\0') return false;
  if (w < 64 || h < 64 || w > 7680 || h > 4320 || w % 2 || h % 2) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool parseTimes(const std::string& list, std::vector<double>& times, std::string& error) {
  size_t pos = 0;
  for (;;) {
    size_t comma = list.find(',', pos);
    std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    double t;
    // The show ends inside the advance that passes 180 s, so no frame at 180 is ever rendered.
    if (!parseNumber(item.c_str(), t) || t < 0.0 || t >= DemoEndTime) {
      error = "--at takes demo times from 0 to below 180 s separated by commas, not '" + item + "'";
      return false;
    }
    times.push_back(t);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  std::sort(times.begin(), times.end());
  return true;
}

}  // namespace

bool parseCaptureOptions(int argc, char** argv, CaptureOptions& o, std::string& error) {
  bool spanGiven = false, everyGiven = false, sizeGiven = false, crfGiven = false, fpsGiven = false;
  const char* everyText = "";
  static const char* const valued[] = {"--fps",  "--from",  "--to",         "--at",         "--png",
                                       "--video", "--jobs", "--sheet",      "--every",      "--job",
                                       "--progress-fd",     "--segment-file", "--job-frames", "--segment", "--size", "--crf", "--join"};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (arg == "--no-seek") {
      o.seek = false;
      continue;
    }
    if (arg == "--warm-up") {
      o.warmUp = true;
      continue;
    }
    if (arg == "--no-music") {
      o.noMusic = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return true;
    }
    if (arg == "--version") {
      o.version = true;
      return true;
    }
    bool known = false;
    for (const char* name : valued) known = known || arg == name;
    if (!known) {
      error = "unknown argument '" + arg + "'";
      return false;
    }
    if (i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    const char* value = argv[++i];
    if (arg == "--at") {
      if (!parseTimes(value, o.at, error)) return false;
    } else if (arg == "--png") {
      o.pngDir = value;
    } else if (arg == "--video") {
      o.videoFile = value;
    } else if (arg == "--sheet") {
      o.sheetFile = value;
    } else if (arg == "--job-frames") {
      char* end = nullptr;
      errno = 0;
      o.jobFirst = strtol(value, &end, 10);
      if (*end == ':') o.jobLast = strtol(end + 1, &end, 10);
      if (errno != 0 || *end != '\0' || o.jobFirst < 0 || o.jobLast < o.jobFirst) {
        error = std::string("--job-frames is for the tool's own jobs, not '") + value + "'";
        return false;
      }
    } else if (arg == "--segment") {
      char* end = nullptr;
      errno = 0;
      long k = strtol(value, &end, 10), n = -1;
      if (end != value && *end == '/') {
        const char* second = end + 1;
        n = strtol(second, &end, 10);
        if (end == second) n = -1;
      }
      if (errno != 0 || *end != '\0' || k < 1 || n < k || n > 4096) {
        error = std::string("--segment takes K/N, part K of N from 1/N to N/N, not '") + value + "'";
        return false;
      }
      o.part = static_cast<int>(k);
      o.parts = static_cast<int>(n);
    } else if (arg == "--join") {
      if (std::string(value).rfind("--", 0) == 0) {
        error = "--join needs the parts to join: --join PART... --video FILE";
        return false;
      }
      // Every argument up to the next option is a part.
      o.joinParts.push_back(value);
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) o.joinParts.push_back(argv[++i]);
    } else if (arg == "--size") {
      if (!parseSize(value, o.width, o.height)) {
        error = std::string("--size takes WIDTHxHEIGHT in even pixels from 64x64 to 7680x4320, not '") + value + "'";
        return false;
      }
      sizeGiven = true;
    } else if (arg == "--crf") {
      char* end = nullptr;
      errno = 0;
      long v = strtol(value, &end, 10);
      if (errno != 0 || end == value || *end != '\0' || v < 0 || v > 51) {
        error = std::string("--crf takes H.264's quality from 0 (best) to 51, not '") + value + "'";
        return false;
      }
      o.crf = static_cast<int>(v);
      crfGiven = true;
    } else if (arg == "--segment-file") {
      o.segmentFile = value;
    } else if (arg == "--jobs") {
      if (!parseCount(value, 1, o.jobs)) {
        error = std::string("--jobs takes a whole number of processes from 1 up, not '") + value + "'";
        return false;
      }
    } else if (arg == "--job" || arg == "--progress-fd") {
      // Internal: the tool starts its own jobs with these.
      if (!parseCount(value, 0, arg == "--job" ? o.job : o.progressFd)) {
        error = arg + " is for the tool's own jobs, not '" + value + "'";
        return false;
      }
    } else {
      double v;
      if (!parseNumber(value, v)) {
        error = arg + " takes a number, not '" + value + "'";
        return false;
      }
      if (arg == "--fps") {
        o.fps = v;
        fpsGiven = true;
      } else if (arg == "--every") {
        o.every = v;
        everyText = value;
        everyGiven = true;
      } else {
        (arg == "--from" ? o.from : o.to) = v;
        spanGiven = true;
      }
    }
  }
  if (!(o.fps > 0.0 && o.fps <= 1000.0)) {
    error = "--fps must be above 0 and at most 1000";
    return false;
  }
  if (o.fps < MinCaptureFps) {
    error = "--fps must be at least 0.000001: slower frame grids overflow the clock's millisecond counter";
    return false;
  }
  if (o.from < 0.0 || o.to <= o.from || o.to > DemoEndTime) {
    error = "--from and --to need 0 <= from < to <= 180";
    return false;
  }
  // The parent passes all of these together; anything else is a hand-typed
  // line that would render and write nothing.
  const bool anyInternal = o.job >= 0 || o.jobFirst >= 0 || o.progressFd >= 0 || !o.segmentFile.empty();
  const bool allInternal = o.job >= 0 && o.jobFirst >= 0 && o.progressFd >= 0 &&
                           o.segmentFile.empty() == (o.videoFile.empty() && o.sheetFile.empty());
  if (anyInternal && (!allInternal || o.parts > 0 || !o.joinParts.empty())) {
    error = "--job, --job-frames, --progress-fd and --segment-file are the tool's own, for the processes it starts: "
            "split the work with --jobs N, or with --segment K/N and --join";
    return false;
  }
  if (o.noMusic && o.videoFile.empty()) {
    error = "--no-music goes with --video (stills and frames have no sound)";
    return false;
  }
  if (!o.joinParts.empty()) {
    if (o.videoFile.empty() || !o.pngDir.empty() || !o.sheetFile.empty() || !o.at.empty() || spanGiven ||
        o.parts > 0 || sizeGiven || crfGiven || o.jobs > 0 || everyGiven || fpsGiven || !o.seek) {
      error = "--join PART... takes only --video FILE (and --quiet, --no-music): the parts say how they were made";
      return false;
    }
    if (!hasSuffix(o.videoFile, ".mp4") && !hasSuffix(o.videoFile, ".mkv")) {
      error = "--video needs a file ending in .mp4 (H.264) or .mkv (lossless FFV1)";
      return false;
    }
    return true;
  }
  if (o.parts > 0 && (o.jobs > 0 || !o.sheetFile.empty())) {
    error = "--segment renders its part in this one process, of a span or stills: give it without --jobs or --sheet "
            "(run several segments side by side instead)";
    return false;
  }
  if (!o.sheetFile.empty()) {
    if (sizeGiven || crfGiven) {
      error = "--sheet keeps its own size and makes no video: give it without --size or --crf";
      return false;
    }
    if (!o.pngDir.empty() || !o.videoFile.empty() || !o.at.empty() || spanGiven) {
      error = "--sheet makes one picture of the whole show: give it without --png, --video, --at, --from or --to";
      return false;
    }
    if (!hasSuffix(o.sheetFile, ".png")) {
      error = "--sheet needs a file ending in .png";
      return false;
    }
    // 1,800 stills at most: closer ones would repeat their labels, and
    // 1e-300 would plan more stills than memory holds numbers.
    if (!(o.every >= MinSheetEvery && o.every < DemoEndTime)) {
      error = "--every takes seconds from 0.1 (the labels tell tenths apart) to below 180, not " + std::string(everyText);
      return false;
    }
    return true;
  }
  if (everyGiven) {
    error = "--every goes with --sheet";
    return false;
  }
  if (o.pngDir.empty() && o.videoFile.empty()) {
    error = "nothing to write: give --png DIR, --video FILE or --sheet FILE.png";
    return false;
  }
  if (!o.at.empty() && (o.pngDir.empty() || !o.videoFile.empty() || spanGiven)) {
    error = "--at writes PNG stills only: give it with --png DIR and without --video, --from or --to";
    return false;
  }
  if (!o.videoFile.empty() && !hasSuffix(o.videoFile, ".mp4") && !hasSuffix(o.videoFile, ".mkv")) {
    error = "--video needs a file ending in .mp4 (H.264) or .mkv (lossless FFV1)";
    return false;
  }
  if (crfGiven && !hasSuffix(o.videoFile, ".mp4")) {
    error = "--crf sets H.264's quality: it goes with --video FILE.mp4 (FFV1 in .mkv is lossless)";
    return false;
  }
  return true;
}
