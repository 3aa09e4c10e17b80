#include "capture/JobRunner.h"

#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FrameGrid.h"
#include "capture/CaptureOptions.h"
#include "capture/CapturePlan.h"
#include "capture/CaptureReport.h"
#include "capture/ContactSheet.h"
#include "capture/JobJoin.h"
#include "capture/JobPool.h"
#include "capture/WorkFolder.h"

namespace {

volatile sig_atomic_t gStop = 0;
void onStop(int) { gStop = 1; }

}  // namespace

int runJobs(int argc, char** argv, const CaptureOptions& o, const CapturePlan& plan, const Sound* music) {
  const size_t count = plan.segments.size();
  const bool sheet = !o.sheetFile.empty();
  const bool video = !o.videoFile.empty();

  // Parts live in a folder of their own beside the final file, on the same
  // file system, so the finished file is renamed into place.
  std::string workDir;
  std::string error;
  if (sheet || video) {
    workDir = createWorkFolder(sheet ? o.sheetFile : o.videoFile, error);
    if (workDir.empty()) {
      fprintf(stderr, "afterglow-capture: %s\n", error.c_str());
      return 1;
    }
  }
  auto cleanUp = [&]() { removeWorkFolder(workDir); };

  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  // A closed terminal or a dropped ssh (SIGHUP) and Ctrl-\ (SIGQUIT) stop
  // the capture as Ctrl-C does, with a playable file of the frames done.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
  // A job that dies mid-write must show up as its exit status, not kill us.
  signal(SIGPIPE, SIG_IGN);

  const int threads = threadsPerJob(plan, count);
  std::vector<Job> jobs(count);
  bool failed = false;
  // The parts in the final file's container, which the join copies them into.
  const std::string partEnding = video ? o.container->suffix : "";
  for (size_t k = 0; k < count && !failed && !gStop; ++k) {
    char name[64];
    snprintf(name, sizeof name, "/part-%03zu%s", k, partEnding.c_str());
    std::string segmentFile = sheet ? workDir : video ? workDir + name : "";
    // A start cut short by Ctrl-C is the stop, not a failure.
    if (!startJob(jobs[k], k, argc, argv, plan, segmentFile, threads, error) && !gStop) {
      fprintf(stderr, "afterglow-capture: %s\n", error.c_str());
      failed = true;
    }
  }
  // The music's encode runs beside the jobs; the join copies it when every
  // frame was done. One that cannot start is left to the join, which then
  // encodes it itself or says why it cannot.
  const float start = clockTimesOnGrid(plan.fps)[plan.firstWritten];
  MusicEncode encode;
  if (video && music && !failed && !gStop) {
    std::string ignored;
    startMusicEncode(*music, start, plan.planned, plan.fps, *o.container, workDir, encode, ignored);
  }
  auto cancelEncode = [&]() {
    std::string ignored;
    finishMusicEncode(encode, true, ignored);
  };
  const long done = waitForJobs(jobs, plan, gStop, o.quiet, failed);
  if (failed) {
    cancelEncode();
    cleanUp();
    return 1;
  }

  size_t whole = 0;
  const size_t kept = keptJobs(jobs, plan, whole);
  long frames = 0;
  for (size_t k = 0; k < kept; ++k) frames += jobs[k].framesDone;
  if (!plan.stills && !o.pngDir.empty() && whole < count) removeFramesPastGap(jobs, plan, whole, o.pngDir);

  if (video && frames > 0) {
    size_t parts = kept;
    while (parts > 0 && jobs[parts - 1].framesDone == 0) --parts;
    if (!joinVideo(o, jobs, parts, start, music, &encode, workDir, error)) {
      fprintf(stderr, "afterglow-capture: %s\n", error.c_str());
      cleanUp();
      return 1;
    }
  }
  cancelEncode();  // when no frame was done
  if (sheet && !gStop) {
    if (!writeContactSheet(plan, workDir, o.sheetFile, error)) {
      fprintf(stderr, "afterglow-capture: %s\n", error.c_str());
      cleanUp();
      return 1;
    }
    if (!o.quiet)
      fprintf(stderr, "afterglow-capture: wrote the contact sheet of %zu stills to %s\n", plan.stillList.size(),
              o.sheetFile.c_str());
  }
  cleanUp();

  // Read once, after the join: a stop asked for while the parts were being
  // joined still gets its file (the join is the last step), and the status
  // and the closing lines both say it was stopped.
  const bool stopped = gStop;
  const int status = stopped ? 130 : 0;
  double stoppedAt = 0.0;
  if (stopped) {
    const std::vector<float> times = clockTimesOnGrid(plan.fps);
    const uint64_t next = plan.stills ? 0 : plan.firstWritten + static_cast<uint64_t>(frames);
    stoppedAt = next < times.size() ? times[next] : times.back();
  }
  reportWritten(plan.stills ? done : frames, stopped, stoppedAt, o.videoFile, o.pngDir, o.quiet);
  return status;
}
