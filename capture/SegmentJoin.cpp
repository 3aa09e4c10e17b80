#include "capture/SegmentJoin.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/FrameGrid.h"
#include "capture/CaptureOptions.h"
#include "capture/CapturePlan.h"
#include "capture/CaptureReport.h"
#include "capture/Container.h"
#include "capture/JobJoin.h"
#include "capture/VideoPipe.h"
#include "capture/WorkFolder.h"

namespace {

const char* const TagFormat =
    "afterglow-capture part %d/%d: frames %" SCNu64 "-%" SCNu64 " of %" SCNu64 "-%" SCNu64 " at %lf fps, %dx%d, crf %d%n";

std::string frames(uint64_t first, uint64_t last) {
  return "frames " + std::to_string(first) + " to " + std::to_string(last);
}

std::string rate(double fps) {
  char text[32];
  snprintf(text, sizeof text, "%g fps", fps);
  return text;
}

// The signal that stops the join, 0 until one comes.
volatile sig_atomic_t gStop = 0;
void onStop(int sig) { gStop = sig; }

const char* signalName(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "SIGQUIT";
  }
}

// The first descriptor a part may take: the children get 0 to 3 (stdin,
// stdout, stderr, the music) put in place, which must not cover a part.
const int FirstPartFd = 10;

// The part opened for good: a regular file (a FIFO would block the open,
// a folder reads as nothing), held under a number every child of the join
// inherits (no close-on-exec), and read by name as /proc/self/fd/N, which
// opens that same file again whatever its name now leads to. So the file
// checked is the file joined, and a name ffconcat cannot hold (a line
// break in it) never reaches ffmpeg.
bool openPart(const std::string& file, SegmentPart& part, struct stat& info, std::string& error) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + file + ": " + strerror(errno);
    return false;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = "cannot read " + file + ": it is not a regular file";
    return false;
  }
  const int held = fcntl(fd, F_DUPFD, FirstPartFd);
  const int why = errno;
  close(fd);
  if (held < 0) {
    error = "cannot keep " + file + " open: " + strerror(why);
    return false;
  }
  part.file = file;
  part.opened = "/proc/self/fd/" + std::to_string(held);
  return true;
}

// What ffprobe says of one file: its tag, its picture size and the pictures
// it holds, counted (a part cut short still claims its whole length).
bool probePart(SegmentPart& part, std::string& error) {
  std::string out;
  if (!runFfprobe({"-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                   "stream=nb_read_packets:format_tags=comment", "-of", "default=noprint_wrappers=1",
                   ffmpegFile(part.opened)},
                  out, error, &gStop)) {
    error = "cannot read " + part.file + ": " + error;
    return false;
  }
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("nb_read_packets=", 0) == 0) part.frames = atol(line.c_str() + 16);
    // Matroska's tag names are upper case, MP4's lower.
    if (line.rfind("TAG:comment=", 0) == 0 || line.rfind("TAG:COMMENT=", 0) == 0) parseSegmentTag(line.substr(12), part);
  }
  return true;
}

}  // namespace

std::string segmentTag(const CapturePlan& plan, int part, int parts, int width, int height, int crf) {
  const CaptureSegment& s = plan.segments[0];
  char tag[256];
  snprintf(tag, sizeof tag,
           "afterglow-capture part %d/%d: frames %" PRIu64 "-%" PRIu64 " of %" PRIu64 "-%" PRIu64 " at %.17g fps, %dx%d, crf %d",
           part, parts, s.first, s.last, plan.firstWritten, plan.lastWritten, plan.fps, width, height, crf);
  return tag;
}

bool parseSegmentTag(const std::string& tag, SegmentPart& p) {
  int end = -1;
  // Parsed into a copy, so a refused tag leaves p untouched; starting from p keeps the file name
  // and a frame count already read.
  SegmentPart t = p;
  if (sscanf(tag.c_str(), TagFormat, &t.part, &t.parts, &t.first, &t.last, &t.spanFirst, &t.spanLast, &t.fps,
             &t.width, &t.height, &t.crf, &end) != 10 ||
      end != static_cast<int>(tag.size()))
    return false;
  // Written as !(fps > 0) so that a NaN is refused too. The range checks also keep last - first
  // from wrapping later on.
  if (t.part < 1 || t.part > t.parts || t.first > t.last || t.first < t.spanFirst || t.last > t.spanLast ||
      !(t.fps > 0.0))
    return false;
  t.tagged = true;
  p = t;
  return true;
}

bool checkSegmentParts(std::vector<SegmentPart>& parts, const Container& container, std::string& error) {
  for (const SegmentPart& p : parts) {
    if (!p.tagged) {
      error = p.file + " is not a part written by afterglow-capture --segment";
      return false;
    }
    if (containerFor(p.file) != &container) {
      error = p.file + " cannot go into a " + container.suffix + " file: parts and the joined file share their container";
      return false;
    }
    const long planned = static_cast<long>(p.last - p.first + 1);
    if (p.frames != planned) {
      error = p.file + " holds " + std::to_string(p.frames) + " of its " + std::to_string(planned) +
              " frames (its capture was stopped or failed): render part " + std::to_string(p.part) + "/" +
              std::to_string(p.parts) + " again";
      return false;
    }
  }
  const SegmentPart& a = parts[0];
  for (const SegmentPart& b : parts) {
    if (b.fps != a.fps) error = b.file + " is at " + rate(b.fps) + " but " + a.file + " at " + rate(a.fps);
    else if (b.width != a.width || b.height != a.height)
      error = b.file + " is " + std::to_string(b.width) + "x" + std::to_string(b.height) + " but " + a.file + " " +
              std::to_string(a.width) + "x" + std::to_string(a.height);
    else if (b.spanFirst != a.spanFirst || b.spanLast != a.spanLast)
      error = b.file + " is a part of " + frames(b.spanFirst, b.spanLast) + " but " + a.file + " of " +
              frames(a.spanFirst, a.spanLast);
    else if (b.crf != a.crf)
      error = b.file + " was encoded at crf " + std::to_string(b.crf) + " but " + a.file + " at crf " +
              std::to_string(a.crf);
    if (!error.empty()) return false;
  }
  std::stable_sort(parts.begin(), parts.end(),
                   [](const SegmentPart& x, const SegmentPart& y) { return x.first < y.first; });
  // Frames no part holds: named by the parts of the split when all parts
  // come from one, so the line says which one to render.
  auto missing = [&](uint64_t from, uint64_t to, const std::string& where) {
    error = frames(from, to) + " are in no part given (" + where + ")";
    bool oneSplit = true;
    for (const SegmentPart& p : parts) oneSplit = oneSplit && p.parts == a.parts;
    if (oneSplit) error += ": a part of " + std::to_string(a.parts) + " is missing";
    return false;
  };
  if (parts.front().first > a.spanFirst) return missing(a.spanFirst, parts.front().first - 1, "before " + parts.front().file);
  for (size_t k = 1; k < parts.size(); ++k) {
    const SegmentPart& prev = parts[k - 1];
    const SegmentPart& next = parts[k];
    if (next.first <= prev.last) {
      error = prev.file + " and " + next.file + " overlap: both hold " + frames(next.first, std::min(prev.last, next.last));
      return false;
    }
    if (next.first > prev.last + 1) return missing(prev.last + 1, next.first - 1, "between " + prev.file + " and " + next.file);
  }
  if (parts.back().last < a.spanLast) return missing(parts.back().last + 1, a.spanLast, "after " + parts.back().file);
  return true;
}

int joinSegments(const CaptureOptions& o, const std::function<const Sound*()>& loadMusic) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait or read under way returns, and the join stops.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);

  std::string workDir;
  auto fail = [&](const std::string& message) {
    removeWorkFolder(workDir);
    if (gStop) {
      struct stat info;
      const bool there = lstat(o.videoFile.c_str(), &info) == 0;
      fprintf(stderr, "afterglow-capture: stopped by %s: the parts were not joined, %s\n", signalName(gStop),
              there ? (o.videoFile + " is as it was").c_str() : "nothing was written");
      return 130;
    }
    fprintf(stderr, "afterglow-capture: %s\n", message.c_str());
    return 1;
  };

  std::vector<SegmentPart> parts(o.joinParts.size());
  std::string error;
  struct stat output;
  const bool outputThere = stat(o.videoFile.c_str(), &output) == 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    struct stat info;
    if (!openPart(o.joinParts[k], parts[k], info, error)) return fail(error);
    // The joined file is renamed over the output: were that a part, or a
    // link to one, the part would be gone and the next join without it.
    if (outputThere && info.st_dev == output.st_dev && info.st_ino == output.st_ino)
      return fail("cannot join into " + o.videoFile + ": it is the part " + parts[k].file +
                  (o.videoFile == parts[k].file ? "" : " (the same file by a link)") +
                  "; write the joined file to another name");
  }
  for (SegmentPart& part : parts)
    if (gStop || !probePart(part, error)) return fail(error);
  if (!checkSegmentParts(parts, *o.container, error)) return fail("cannot join: " + error);
  const Sound* music = loadMusic();
  if (gStop) return fail("");
  // The capture's own work folder beside the final file: the joined file is
  // renamed into place, and a live capture into the same file is refused.
  workDir = createWorkFolder(o.videoFile, error);
  if (workDir.empty()) return fail(error);
  std::vector<VideoPart> videos;
  long total = 0;
  for (const SegmentPart& p : parts) {
    videos.push_back(VideoPart{p.opened, p.frames});
    total += p.frames;
  }
  const double start = clockTimesOnGrid(parts[0].fps)[parts[0].spanFirst];
  // Once joined, the file is in place: a stop that comes after that is too
  // late to change anything, and the run says what it wrote.
  if (!joinVideoParts(videos, parts[0].fps, o.videoFile, *o.container, start, music, nullptr, workDir, error, &gStop))
    return fail(error);
  removeWorkFolder(workDir);
  reportWritten(total, false, 0.0, o.videoFile, "", o.quiet);
  return 0;
}
