#include "capture/JobJoin.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "capture/CaptureOptions.h"
#include "capture/CapturePlan.h"
#include "capture/VideoPipe.h"

std::string videoEnding(const CaptureOptions& o) { return o.videoFile.substr(o.videoFile.size() - 4); }

size_t keptJobs(const std::vector<Job>& jobs, const CapturePlan& plan, size_t& whole) {
  const size_t count = jobs.size();
  whole = 0;
  while (whole < count && jobs[whole].written == plan.segments[whole].written) ++whole;
  return whole < count ? whole + 1 : count;
}

void removeFramesPastGap(const std::vector<Job>& jobs, const CapturePlan& plan, size_t whole,
                         const std::string& pngDir) {
  for (size_t k = whole + 1; k < jobs.size(); ++k)
    for (long i = 0; i < jobs[k].written; ++i)
      unlink((pngDir + "/" + CapturePlan::frameName(plan.segments[k].first + static_cast<uint64_t>(i))).c_str());
}

bool joinVideo(const CaptureOptions& o, const std::vector<Job>& jobs, size_t count, long frames, double audioStart,
               const std::string& music, const std::string& workDir, std::string& error) {
  const std::string list = workDir + "/segments.txt";
  {
    std::ofstream f(list);
    f << "ffconcat version 1.0\n";
    // Each part's length from its frame count: the demuxer otherwise offsets
    // the next part by the length the container reports, which B-frame
    // reordering and edit lists round, leaving steps of 517 or 523 ticks
    // instead of 512 where the parts meet.
    char duration[64];
    for (size_t k = 0; k < count; ++k) {
      snprintf(duration, sizeof duration, "%.9f", jobs[k].written / o.fps);
      f << "file " << std::filesystem::path(jobs[k].segmentFile).filename().string() << "\nduration " << duration
        << "\n";
    }
    if (!f) {
      error = "cannot write " + list;
      return false;
    }
  }
  const std::string joined = workDir + "/joined" + videoEnding(o);
  std::vector<std::string> args = {"-f", "concat", "-i", ffmpegFile(list)};
  if (!music.empty()) {
    std::vector<std::string> m = musicArguments(music, audioStart, audioStart + frames / o.fps, 1);
    args.insert(args.end(), m.begin(), m.end());
  }
  args.insert(args.end(), {"-c:v", "copy"});
  std::vector<std::string> encoder = encoderArguments(o.videoFile, !music.empty());
  // Only the audio codec: the pictures are copied as encoded.
  for (size_t i = 0; i + 1 < encoder.size(); i += 2)
    if (encoder[i].rfind("-c:a", 0) == 0 || encoder[i] == "-b:a") args.insert(args.end(), {encoder[i], encoder[i + 1]});
  std::vector<std::string> container = containerArguments(o.videoFile);
  args.insert(args.end(), container.begin(), container.end());
  args.push_back(ffmpegFile(joined));
  if (!runFfmpeg(args, error)) {
    error = "joining the parts of " + o.videoFile + ": " + error;
    return false;
  }
  if (rename(joined.c_str(), o.videoFile.c_str()) != 0) {
    error = "cannot move the joined video to " + o.videoFile + ": " + strerror(errno);
    return false;
  }
  return true;
}

