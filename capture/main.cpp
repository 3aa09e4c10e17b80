// afterglow-capture: the production rendered offline, frame-exact. The same engine,
// start-up order, script and Demo as the demo program, but the clock runs on
// virtual ticks (frame n at n / fps seconds), so any moment can be captured at
// any frame rate, and the same command always gives the same frames.
// It does not play sound: the video carries the demo's own decode of the
// music instead, read once here.
// This file only decides: options, the frame plan (or one --segment part of
// it), the output checks and the music, then one job in this process
// (CaptureJob), several side by side (JobRunner), or the --join of parts
// (SegmentJoin).
// The show's own end (the clock past 180 s) reaches the job through the
// end it installs (base/ShowEnd.h), which finishes the files in order.
#include <fcntl.h>
#include <limits.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "audio/Sound.h"
#include "base/OutOfMemory.h"
#include "base/ProgramName.h"
#include "base/StandardStreams.h"
#include "capture/CaptureJob.h"
#include "capture/CaptureOptions.h"
#include "capture/CapturePlan.h"
#include "capture/FilePath.h"
#include "capture/JobPool.h"
#include "capture/JobRunner.h"
#include "capture/SegmentJoin.h"
#include "capture/VideoPipe.h"
#include "capture/WorkFolder.h"
#include "content/Manifest.h"
#include "runtime/ShowData.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
  fprintf(stderr, "afterglow-capture: %s\n", message.c_str());
  exit(1);
}

// The name's last part against its folder's limit and the whole path
// against the system's: a name too long would otherwise be refused only by
// the rename that puts the finished file in place, after the whole render.
void checkNameLength(const std::string& path, const std::string& folder) {
  const std::string last = fileNameOf(path);
  long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = NAME_MAX;
  if (last.size() > static_cast<size_t>(nameMax))
    fail("cannot write " + path + ": its name has " + std::to_string(last.size()) + " bytes, more than the " +
         std::to_string(nameMax) + " the folder " + folder + " allows");
  if (path.size() >= PATH_MAX)
    fail("cannot write " + path.substr(0, 60) + "...: the path has " + std::to_string(path.size()) +
         " bytes, more than the " + std::to_string(PATH_MAX - 1) + " the system allows");
}

// Before start-up: a file that cannot be written must not cost a render first.
void checkOutputFile(const std::string& file) {
  const std::string folder = folderOf(file);
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    fail("cannot write " + file + ": the folder " + folder + " does not exist");
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    fail("cannot write " + file + ": the folder " + folder + " is not writable (" + strerror(errno) + ")");
  if (stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) fail("cannot write " + file + ": it is a folder");
  checkNameLength(file, folder);
}

void checkOutputFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    fail("cannot create the folder " + folder + ": " + strerror(errno));
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    fail("cannot write into " + folder + ": it is not a folder");
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    fail("cannot write into " + folder + ": " + strerror(errno));
  // The longest name written there: a frame's and a still's are as long.
  checkNameLength(folder + "/" + CapturePlan::frameName(0), folder);
}

// The demo's own decoder decides, as it does for the show. A video carries
// the music: music it would not play fails the capture, before any frame,
// unless --no-music asks for a video without sound. Read once, here: the
// video carries these samples even if the file is moved or rebuilt while
// the frames render.
const Sound* musicForVideo(const CaptureOptions& options) {
  if (options.noMusic) return nullptr;
  std::string why;
  Sound* sound = Sound::decode(MusicFile, &why);
  if (!sound)
    fail("no music for " + options.videoFile + ": " + why + " (--no-music makes the video without sound)");
  if (!sound->cutShort.empty())
    fprintf(stderr, "afterglow-capture: \"%s\" %s; the video is silent from there on, as the show is\n", MusicFile,
            sound->cutShort.c_str());
  return sound;
}

}  // namespace

int main(int argc, char** argv) {
  secureStandardStreams();
  reportOutOfMemoryInOneLine("afterglow-capture");
  // A file-size limit (ulimit -f) then fails the write with EFBIG, which is
  // reported and cleaned up, instead of killing the process without a word.
  signal(SIGXFSZ, SIG_IGN);
  CaptureOptions options;
  std::string error;
  const std::string name = programName(argv[0], "afterglow-capture");
  const std::string usage = withProgramName(captureUsage(), "afterglow-capture", name);
  if (!parseCaptureOptions(argc, argv, options, error)) {
    fprintf(stderr, "%s: %s\n%s", name.c_str(), error.c_str(), usage.c_str());
    return 2;
  }
  if (options.help) return answerOnStandardOutput(name, "usage", usage);
  if (options.version) return answerOnStandardOutput(name, "version", name + " " + AFTERGLOW_VERSION + "\n");
  // The jobs it starts find the same folder: only the parent says so.
  if (!findShowData(options.job >= 0, error)) fail(error);
  if (!options.joinParts.empty()) {
    checkOutputFile(options.videoFile);
    return joinSegments(options, [&options] { return musicForVideo(options); });
  }
  const bool jobsGiven = options.jobs > 0;
  const int jobs = options.parts > 0 ? 1 : jobsGiven ? options.jobs : defaultJobCount(usableCores());
  CapturePlan plan;
  if (!planCapture(options, jobs, jobsGiven, plan, error)) {
    fprintf(stderr, "%s: %s\n%s", name.c_str(), error.c_str(), usage.c_str());
    return 2;
  }
  std::string partTag;
  if (options.parts > 0) {
    // Part K of the split --jobs N makes, so the parts join into what
    // --jobs N writes on one machine.
    if (options.parts > plan.planned) {
      fprintf(stderr, "afterglow-capture: --segment %d/%d splits the %ld frames to write into more parts than frames\n",
              options.part, options.parts, plan.planned);
      return 2;
    }
    if (!planCapture(options, options.parts, true, plan, error)) fail(error);
    const CaptureSegment s = plan.segments[static_cast<size_t>(options.part - 1)];
    if (plan.stills)
      keepOnlySegment(plan, s.firstStill, s.firstStill + s.stillCount - 1);
    else
      keepOnlySegment(plan, s.first, s.last);
    partTag = segmentTag(plan, options.part, options.parts, options.width, options.height, options.crf);
  }

  if (options.job >= 0) {
    // One of the jobs a parent started: its segment, its files, no checks
    // of its own (the parent made them). A parent killed outright must not
    // leave it rendering for nobody: its end stops this job like a SIGTERM.
    // The progress pipe proves the parent: typed by hand, the job options
    // would render and write nothing.
    struct stat progress;
    if (fstat(options.progressFd, &progress) != 0 || !S_ISFIFO(progress.st_mode))
      fail("--job, --job-frames, --progress-fd and --segment-file are the tool's own, for the processes it starts: "
           "split the work with --jobs N, or with --segment K/N and --join");
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (!keepOnlySegment(plan, static_cast<uint64_t>(options.jobFirst), static_cast<uint64_t>(options.jobLast)))
      fail("--job-frames names no part of this plan");
    JobOutputs outputs;
    outputs.pngDir = options.sheetFile.empty() ? options.pngDir : options.segmentFile;
    if (!options.videoFile.empty()) outputs.videoFile = options.segmentFile;
    outputs.workFolder = workFolderOf(options.segmentFile);
    outputs.progressFd = options.progressFd;
    outputs.width = options.width;
    outputs.height = options.height;
    outputs.crf = options.crf;
    outputs.quiet = true;
    runCaptureJob(plan, 0, outputs);
  }

  // Quiet means nothing at all on success, the engine's render-target lines
  // included; warnings and errors still reach stderr. The jobs inherit it.
  if (options.quiet) {
    int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      close(devnull);
    }
  }
  if (!options.pngDir.empty()) {
    checkOutputFolder(options.pngDir);
    removeAbandonedWork(options.pngDir);
  }
  if (!options.videoFile.empty()) {
    checkOutputFile(options.videoFile);
    // Once, here: every job would otherwise say the same, after its start-up.
    if (!ffmpegAvailable(error)) fail(error);
  }
  if (!options.sheetFile.empty()) checkOutputFile(options.sheetFile);
  const Sound* music = options.videoFile.empty() ? nullptr : musicForVideo(options);

  if (plan.segments.size() == 1 && options.sheetFile.empty()) {
    // The jobs' rule for a job of one, but an LP_NUM_THREADS already set
    // stays as it is. Unset, llvmpipe would count the machine's cores, not
    // the ones this process may use.
    setenv("LP_NUM_THREADS", std::to_string(threadsPerJob(plan, 1)).c_str(), 0);
    JobOutputs outputs;
    outputs.pngDir = options.pngDir;
    if (!options.videoFile.empty()) {
      // ffmpeg writes beside the final name, which the finished file
      // replaces: a failure part-way leaves what was there before.
      outputs.workFolder = createWorkFolder(options.videoFile, error);
      if (outputs.workFolder.empty()) fail(error);
      outputs.ownsWorkFolder = true;
      outputs.videoFile = outputs.workFolder + "/video" + options.container->suffix;
      outputs.finalVideoFile = options.videoFile;
    }
    outputs.music = music;
    outputs.width = options.width;
    outputs.height = options.height;
    outputs.crf = options.crf;
    outputs.tag = partTag;
    outputs.quiet = options.quiet;
    runCaptureJob(plan, 0, outputs);
  }
  return runJobs(argc, argv, options, plan, music);
}
