#include "capture/CaptureJob.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/FrameGrid.h"
#include "base/ShowEnd.h"
#include "capture/CaptureReport.h"
#include "capture/FrameReadback.h"
#include "capture/FrameScaler.h"
#include "capture/MusicTrack.h"
#include "capture/PngFile.h"
#include "capture/ProgressBar.h"
#include "capture/VideoPipe.h"
#include "capture/WorkFolder.h"
#include "gpu/RenderTarget.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/Entry.h"
#include "runtime/LoadingBar.h"
#include "runtime/MainLoop.h"
#include "runtime/Window.h"

namespace {

const CapturePlan* gPlan = nullptr;
const CaptureSegment* gSegment = nullptr;
JobOutputs gOutputs;
VideoPipe gVideo;
FrameScaler* gScaler = nullptr;
ProgressBar* gProgress = nullptr;
long gWritten = 0;
double gLastTime = 0.0;
volatile sig_atomic_t gInterrupted = 0;
bool gFailed = false;
pid_t gParent = 0;

// The first Ctrl-C asks for a clean stop after the current frame; the handler
// then falls back to the default, so a second one ends the process at once
// (ffmpeg, in its own process group, still finishes what it was given).
void onInterrupt(int) { gInterrupted = 1; }

void installInterruptHandlers() {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = onInterrupt;
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  // Installed before SDL starts: SDL 1.2 only takes SIGINT/SIGTERM (turning
  // them into a quit event, which would end the capture with status 0) when
  // nobody else has.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed terminal or a dropped ssh (SIGHUP) and Ctrl-\ (SIGQUIT) stop it
  // the same way: the frames done make a playable file.
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGQUIT, &action, nullptr);
}

// The name the user gave, not the one in the work folder.
const std::string& shownVideo() {
  return gOutputs.finalVideoFile.empty() ? gOutputs.videoFile : gOutputs.finalVideoFile;
}

void reportProgress() {
  if (gOutputs.progressFd < 0) return;
  char line[32];
  int n = snprintf(line, sizeof line, "%ld\n", gWritten);
  // A parent that has gone away just means nobody is watching.
  if (write(gOutputs.progressFd, line, static_cast<size_t>(n)) < 0) {
  }
}

// Every way out of a job passes here, once: the show's end (endShow: the
// clock past 180 s, Escape, a closed window), the last frame of the
// segment, a stop and a failure. In this order: the progress line, the
// video closed (its trailer makes it playable), the frame count checked, the
// video moved to its name, the work folder removed; then the process ends
// with status, or 1 after any failure. Called directly rather than from
// atexit, so nothing of the engine has been torn down yet and no other
// handler runs in between.
[[noreturn]] void finishCapture(int status) {
  if (gProgress) gProgress->finish(gWritten, gLastTime);
  std::string why;
  if (gVideo.isOpen() && !gVideo.close(&why)) {
    fprintf(stderr, "afterglow-capture: cannot finish %s: %s\n", shownVideo().c_str(), why.c_str());
    gFailed = true;
  }
  if (!gFailed && !gInterrupted && gWritten < gSegment->framesPlanned) {
    fprintf(stderr, "afterglow-capture: the show ended after %ld of the %ld frames planned\n", gWritten,
            gSegment->framesPlanned);
    gFailed = true;
  }
  const bool orphan = gOutputs.progressFd >= 0 && getppid() != gParent;
  if (!gFailed && !gOutputs.finalVideoFile.empty() && gWritten > 0 &&
      rename(gOutputs.videoFile.c_str(), gOutputs.finalVideoFile.c_str()) != 0) {
    fprintf(stderr, "afterglow-capture: cannot move the video to %s: %s\n", gOutputs.finalVideoFile.c_str(),
            strerror(errno));
    gFailed = true;
  }
  if (gOutputs.ownsWorkFolder || orphan) removeWorkFolder(gOutputs.workFolder);
  // A failure ends at once, its line said, without the exit handlers: it
  // may come with the X server gone (a job whose parent was killed), and
  // SDL_Quit's X11 shutdown under sdl12-compat waits for ever on a dead
  // connection.
  if (gFailed) _exit(1);
  // A job's parent speaks for the whole capture.
  if (gOutputs.progressFd < 0)
    reportWritten(gWritten, gInterrupted, gLastTime, shownVideo(), gOutputs.pngDir, gOutputs.quiet);
  exit(status);
}

// The engine ends a run whose display went wrong (the window destroyed, a
// request refused, the connection lost) with quick_exit, past
// finishCapture: nothing is finished then, and the work folder goes with
// what ffmpeg was writing (it stops at the end of its pipe). So does a job
// whose parent was killed outright: its X server ends with the parent, most
// often before the job has seen the SIGTERM its parent's end sends, and
// nobody will join its part.
void abandonCapture() {
  const bool orphan = gOutputs.progressFd >= 0 && getppid() != gParent;
  if (gOutputs.ownsWorkFolder || orphan) removeWorkFolder(gOutputs.workFolder);
}

// The show's end in place of exit(0): the frames it cut short are counted.
void endCaptureShow() { finishCapture(0); }

[[noreturn]] void fail(const std::string& message) {
  fprintf(stderr, "afterglow-capture: %s\n", message.c_str());
  gFailed = true;
  finishCapture(1);
}

void writePng(const std::string& name, const std::vector<uint8_t>& rgb) {
  std::string path = gOutputs.pngDir + "/" + name;
  if (!writePngFile(path, gScaler->width(), gScaler->height(), rgb)) fail("cannot write " + path + ": " + strerror(errno));
}

void openVideo(double startTime) {
  std::string error;
  int music = -1;
  if (gOutputs.music) {
    // Audio sample 0 of the file is the first written frame's moment, and
    // the track lasts exactly the planned frames.
    music = musicSlice(*gOutputs.music, musicSampleAt(startTime), musicSamplesFor(gSegment->framesPlanned, gPlan->fps),
                       error);
    if (music < 0) fail(error);
  }
  const bool opened = gVideo.open(gOutputs.videoFile, gScaler->width(), gScaler->height(), gPlan->fps, music,
                                  gOutputs.crf, gOutputs.tag, error);
  if (music >= 0) close(music);
  if (!opened) fail(error);
}

void writeFrame(uint64_t n, double frameTime) {
  const std::vector<uint8_t>& rgb = gScaler->scale(readFrame());
  if (gPlan->stills) {
    for (size_t i = gSegment->firstStill; i < gSegment->firstStill + gSegment->stillCount; ++i)
      if (gPlan->stillList[i].frame == n) {
        writePng(gPlan->stillList[i].name, rgb);
        ++gWritten;
      }
    return;
  }
  if (!gOutputs.pngDir.empty()) writePng(CapturePlan::frameName(n), rgb);
  if (!gOutputs.videoFile.empty()) {
    if (!gVideo.isOpen()) openVideo(frameTime);
    if (!gVideo.write(rgb)) {
      // ffmpeg has ended: how it ended is the cause, said once.
      std::string why;
      gVideo.close(&why);
      fail("cannot finish " + shownVideo() + ": " + (why.empty() ? "ffmpeg stopped taking frames" : why));
    }
  }
  ++gWritten;
}

}  // namespace

void runCaptureJob(const CapturePlan& plan, size_t segment, const JobOutputs& outputs) {
  gPlan = &plan;
  gSegment = &plan.segments[segment];
  gOutputs = outputs;
  gScaler = new FrameScaler(outputs.width, outputs.height);
  gParent = getppid();

  installInterruptHandlers();
  at_quick_exit(abandonCapture);
  setLoadingBarHidden(true);
  // The music goes into the video, not to a device; the warm-up follows
  // below, into the capture's own framebuffer.
  ProductionStart start;
  start.playMusic = false;
  start.warmUp = false;
  startProduction(start);
  // Frames are read from a surface of the capture's own, not the window:
  // their bytes must not depend on the SDL or the X visual underneath.
  useOffscreenWindowFramebuffer(WindowWidth, WindowHeight);
  // Into that surface: its format is part of what the variants are built for.
  if (plan.warmUp) gDemo->warmUp();
  setVirtualFps(plan.fps);
  // Before the first render: the clock's start() is the first read of the seam.
  gClock->ticks = virtualTicks;
  setShowEnd(endCaptureShow);

  ProgressBar progress(gSegment->framesPlanned, !outputs.quiet && outputs.progressFd < 0);
  gProgress = &progress;

  for (uint64_t n = 0; n <= gSegment->last && !gInterrupted; ++n) {
    const double frameTime = gClock->time;
    gLastTime = frameTime;
    const FrameAction action = plan.action(*gSegment, n);
    drainEvents();
    if (action == FrameAction::Advance) {
      advanceFrameStateOnly();
      continue;
    }
    runFrameWithoutSwap();
    if (action == FrameAction::Write) {
      writeFrame(n, frameTime);
      reportProgress();
      progress.update(gWritten, frameTime);
    }
    SDL_GL_SwapBuffers();
  }
  finishCapture(gInterrupted ? 130 : 0);
}
