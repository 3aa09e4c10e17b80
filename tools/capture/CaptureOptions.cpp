/*
 * Turns the command line into a CaptureOptions in two stages: a loop reads the arguments one by
 * one, then checks run on the combined result, so the order of the options does not matter. The
 * first problem found ends the parse with a message in error, and options read before it stay set.
 * Fields not named on the command line keep the values the caller passed in.
 */
#include "tools/capture/CaptureOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/DemoClock.h"

const char* const CaptureUsage =
    "usage: demo-capture [--fps F] [--from S] [--to S] [--png DIR] [--video FILE.mp4|FILE.mkv] [--quiet]\n"
    "       demo-capture [--fps F] --at T,T,... --png DIR [--quiet]\n"
    "  Renders the production on a virtual clock (frame n at n/F seconds, default F = 60) and writes\n"
    "  numbered PNG frames and/or a video with the music for demo times from --from up to (not including)\n"
    "  --to (default the whole show), or one still per demo time T named still-TTT.TTT.png.\n"
    "  Run it from the folder that holds data/.\n";

namespace {

bool parseNumber(const char* text, double& out) {
  // Empty text is refused here because strtod would consume nothing, leave end on the terminator
  // and pass as 0.
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtod sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  out = strtod(text, &end);
  return errno == 0 && *end == '\0' && std::isfinite(out);
}

bool hasSuffix(const std::string& s, const char* suffix) {
  size_t n = strlen(suffix);
  // The length test comes first because s.size() - n would wrap around for a shorter string.
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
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
  // The capture loop takes the last still as its final frame, so the times must ascend. Duplicates
  // stay.
  std::sort(times.begin(), times.end());
  return true;
}

}  // namespace

bool parseCaptureOptions(int argc, char** argv, CaptureOptions& o, std::string& error) {
  bool spanGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (arg != "--fps" && arg != "--from" && arg != "--to" && arg != "--at" && arg != "--png" && arg != "--video") {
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
    } else {
      double v;
      if (!parseNumber(value, v)) {
        error = arg + " takes a number, not '" + value + "'";
        return false;
      }
      if (arg == "--fps") {
        o.fps = v;
      } else {
        (arg == "--from" ? o.from : o.to) = v;
        // Remembers that the option was given, since --from 0 equals the default and could not be
        // told apart later.
        spanGiven = true;
      }
    }
  }
  if (!(o.fps > 0.0 && o.fps <= 1000.0)) {
    error = "--fps must be above 0 and at most 1000";
    return false;
  }
  // The end may equal the end of the show because it is exclusive; equal bounds are refused as an
  // empty span.
  if (o.from < 0.0 || o.to <= o.from || o.to > DemoEndTime) {
    error = "--from and --to need 0 <= from < to <= 180";
    return false;
  }
  if (o.pngDir.empty() && o.videoFile.empty()) {
    error = "nothing to write: give --png DIR or --video FILE";
    return false;
  }
  if (!o.at.empty() && (o.pngDir.empty() || !o.videoFile.empty() || spanGiven)) {
    error = "--at writes PNG stills only: give it with --png DIR and without --video, --from or --to";
    return false;
  }
  // The comparison is case-sensitive, so a name ending in .MP4 is refused.
  if (!o.videoFile.empty() && !hasSuffix(o.videoFile, ".mp4") && !hasSuffix(o.videoFile, ".mkv")) {
    error = "--video needs a file ending in .mp4 (H.264) or .mkv (lossless FFV1)";
    return false;
  }
  return true;
}
