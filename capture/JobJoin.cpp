#include "capture/JobJoin.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "capture/CaptureOptions.h"
#include "capture/CapturePlan.h"
#include "capture/Container.h"
#include "capture/MusicTrack.h"
#include "capture/VideoPipe.h"

size_t keptJobs(const std::vector<Job>& jobs, const CapturePlan& plan, size_t& whole) {
  const size_t count = jobs.size();
  whole = 0;
  while (whole < count && jobs[whole].framesDone == plan.segments[whole].framesPlanned) ++whole;
  return whole < count ? whole + 1 : count;
}

void removeFramesPastGap(const std::vector<Job>& jobs, const CapturePlan& plan, size_t whole,
                         const std::string& pngDir) {
  for (size_t k = whole + 1; k < jobs.size(); ++k)
    for (long i = 0; i < jobs[k].framesDone; ++i)
      unlink((pngDir + "/" + CapturePlan::frameName(plan.segments[k].first + static_cast<uint64_t>(i))).c_str());
}

namespace {

// A name in an ffconcat list: quoted, a quote inside closed, escaped and
// reopened, so any file name reads back as itself.
std::string concatName(const std::string& name) {
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

bool startMusicEncode(const Sound& music, double audioStart, long frames, double fps, const Container& container,
                      const std::string& workDir, MusicEncode& encode, std::string& error) {
  encode = MusicEncode();
  encode.frames = frames;
  encode.audioStart = audioStart;
  encode.file = workDir + "/music" + container.musicSuffix;
  const int musicFd = musicSlice(music, musicSampleAt(audioStart), musicSamplesFor(frames, fps), error);
  if (musicFd < 0) return false;
  std::vector<std::string> args = musicInputArguments();
  args.insert(args.end(), {"-map", "0:a"});
  // The final file's audio codec and muxer.
  args.insert(args.end(), container.audioArguments.begin(), container.audioArguments.end());
  const std::vector<std::string> fileArgs = fileArguments(container);
  args.insert(args.end(), fileArgs.begin(), fileArgs.end());
  args.push_back(ffmpegFile(encode.file));
  // The child has its own copy of the slice's descriptor.
  const bool started = startFfmpeg(args, musicFd, encode.pid, encode.log, error);
  close(musicFd);
  if (!started) error = "encoding the music: " + error;
  return started;
}

bool finishMusicEncode(MusicEncode& encode, bool cancel, std::string& error, const volatile sig_atomic_t* stop) {
  if (encode.pid <= 0) return true;
  if (cancel) {
    // Its own process group keeps a Ctrl-C from it: ended here instead, and
    // what it says about being ended is no news.
    kill(encode.pid, SIGTERM);
    if (encode.log >= 0) close(encode.log);
    finishFfmpeg(encode.pid, -1);
    encode.pid = -1;
    encode.log = -1;
    return true;
  }
  const std::string why = finishFfmpeg(encode.pid, encode.log, stop);
  encode.pid = -1;
  encode.log = -1;
  if (!why.empty()) error = "encoding the music: " + why;
  return why.empty();
}

bool joinVideoParts(const std::vector<VideoPart>& parts, double fps, const std::string& videoFile,
                    const Container& container, double audioStart, const Sound* music, MusicEncode* early,
                    const std::string& workDir, std::string& error, const volatile sig_atomic_t* stop) {
  const std::string list = workDir + "/segments.txt";
  long frames = 0;
  {
    std::ofstream f(list);
    f << "ffconcat version 1.0\n";
    // The pictures of a part only (its track 1): the AAC priming of an MP4
    // part's own sound would move the joined file's start by 1,024 samples.
    if (container.picturesAreTrackOne) f << "stream\nexact_stream_id 1\n";
    // Each part's length from its frame count: the demuxer otherwise offsets
    // the next part by the length the container reports, which B-frame
    // reordering and edit lists round, leaving steps of 517 or 523 ticks
    // instead of 512 where the parts meet.
    char duration[64];
    for (const VideoPart& part : parts) {
      snprintf(duration, sizeof duration, "%.9f", part.frames / fps);
      // Relative names are looked up beside the list, not where we run.
      f << "file " << concatName(std::filesystem::absolute(part.file).string()) << "\nduration " << duration << "\n";
      frames += part.frames;
    }
    if (!f) {
      error = "cannot write " + list;
      if (early) finishMusicEncode(*early, true, error);
      return false;
    }
  }
  const std::string joined = workDir + "/joined" + container.suffix;
  // -safe 0: the list is ours and names absolute paths.
  std::vector<std::string> args = {"-f", "concat", "-safe", "0", "-i", ffmpegFile(list)};
  if (music) {
    MusicEncode now;
    MusicEncode* encoded = early;
    if (!early || early->pid <= 0 || early->frames != frames || early->audioStart != audioStart) {
      if (early) finishMusicEncode(*early, true, error);
      if (!startMusicEncode(*music, audioStart, frames, fps, container, workDir, now, error)) return false;
      encoded = &now;
    }
    if (!finishMusicEncode(*encoded, false, error, stop)) return false;
    args.insert(args.end(), {"-i", ffmpegFile(encoded->file), "-map", "0:v", "-map", "1:a", "-c:a", "copy"});
  } else {
    if (early) finishMusicEncode(*early, true, error);
    args.insert(args.end(), {"-map", "0:v"});
  }
  // The parts' tags say which part each one was; the joined file is none.
  args.insert(args.end(), {"-map_metadata", "-1", "-c:v", "copy"});
  const std::vector<std::string> fileArgs = fileArguments(container);
  args.insert(args.end(), fileArgs.begin(), fileArgs.end());
  args.push_back(ffmpegFile(joined));
  if (!runFfmpeg(args, error, stop)) {
    error = "joining the parts of " + videoFile + ": " + error;
    return false;
  }
  if (rename(joined.c_str(), videoFile.c_str()) != 0) {
    error = "cannot move the joined video to " + videoFile + ": " + strerror(errno);
    return false;
  }
  return true;
}

bool joinVideo(const CaptureOptions& o, const std::vector<Job>& jobs, size_t count, double audioStart,
               const Sound* music, MusicEncode* early, const std::string& workDir, std::string& error) {
  std::vector<VideoPart> parts;
  for (size_t k = 0; k < count; ++k) parts.push_back(VideoPart{jobs[k].segmentFile, jobs[k].framesDone});
  return joinVideoParts(parts, o.fps, o.videoFile, *o.container, audioStart, music, early, workDir, error);
}
