// demo-capture: the production rendered offline, frame-exact. The same engine,
// start-up order, script and Demo as the demo program, but the clock runs on
// virtual ticks (frame n at n / fps seconds), so any moment can be captured at
// any frame rate, and the same command always gives the same frames.
// It does not play sound: the music is muxed into the video file instead.
// Trap: the show still ends the process through exit(0) inside Demo::render
// once demo time passes 180 s; the files are finished in an atexit handler.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gpu/RenderTarget.h"
#include "runtime/DemoClock.h"
#include "runtime/Entry.h"
#include "runtime/MainLoop.h"
#include "runtime/Window.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/PngWriter.h"
#include "tools/capture/ProgressBar.h"
#include "tools/capture/VideoPipe.h"
#include "tools/capture/VirtualTicks.h"

namespace {

const char* const MusicPath = "data/music.mp3";

CaptureOptions gOptions;
VideoPipe gVideo;
ProgressBar* gProgress = nullptr;
long gFramesRendered = 0;
long gFramesWritten = 0;
size_t gStillsWritten = 0;
double gLastTime = 0.0;
volatile sig_atomic_t gInterrupted = 0;
bool gFailed = false;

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
}

// Every way out passes here, the clock's exit(0) at the end of the show
// included: the video must be finished for the file to play.
void finishCapture() {
  if (gProgress) gProgress->finish(gFramesRendered, gLastTime);
  if (gVideo.isOpen() && !gVideo.close()) {
    fprintf(stderr, "demo-capture: ffmpeg failed to finish %s (its message is above)\n", gOptions.videoFile.c_str());
    gFailed = true;
  }
  if (!gFailed && gStillsWritten < gOptions.at.size() && !gInterrupted) {
    fprintf(stderr, "demo-capture: the show ended before every still was taken\n");
    gFailed = true;
  }
  if (gFailed) _exit(1);
  if (gInterrupted)
    fprintf(stderr, "demo-capture: stopped at %.2f s after %ld frames\n", gLastTime, gFramesWritten);
  if (!gOptions.videoFile.empty() && gFramesWritten > 0)
    fprintf(stderr, "demo-capture: wrote %ld frames to %s\n", gFramesWritten, gOptions.videoFile.c_str());
  if (!gOptions.pngDir.empty())
    fprintf(stderr, "demo-capture: wrote %ld PNG files to %s\n",
            gOptions.at.empty() ? gFramesWritten : static_cast<long>(gStillsWritten), gOptions.pngDir.c_str());
}

[[noreturn]] void fail(const std::string& message) {
  fprintf(stderr, "demo-capture: %s\n", message.c_str());
  gFailed = true;
  exit(1);
}

// The window's picture as top-down RGB rows: files and ffmpeg want the top
// row first, glReadPixels answers bottom-up. Read from the recorded window
// framebuffer, which is not 0 under sdl12-compat; both bindings are put back.
const std::vector<uint8_t>& readFrame() {
  static std::vector<uint8_t> bottomUp(static_cast<size_t>(WindowWidth) * WindowHeight * 3);
  static std::vector<uint8_t> topDown(bottomUp.size());
  GLint packAlignment = 4, readBuffer = GL_BACK, framebuffer = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(windowColorBuffer());
  glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  const size_t row = static_cast<size_t>(WindowWidth) * 3;
  for (int y = 0; y < WindowHeight; ++y) memcpy(&topDown[(WindowHeight - 1 - y) * row], &bottomUp[y * row], row);
  return topDown;
}

void writePng(const char* name, const std::vector<uint8_t>& rgb) {
  std::string path = gOptions.pngDir + "/" + name;
  if (!writePngFile(path, WindowWidth, WindowHeight, rgb)) fail("cannot write " + path + ": " + strerror(errno));
}

void openVideo(double startTime, long plannedFrames) {
  std::string audio = MusicPath;
  if (access(MusicPath, R_OK) != 0) {
    fprintf(stderr, "demo-capture: %s is missing, so the video has no sound\n", MusicPath);
    audio.clear();
  }
  std::string error;
  if (!gVideo.open(gOptions.videoFile, WindowWidth, WindowHeight, gOptions.fps, audio, startTime,
                   startTime + plannedFrames / gOptions.fps, error))
    fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!parseCaptureOptions(argc, argv, gOptions, error)) {
    fprintf(stderr, "demo-capture: %s\n%s", error.c_str(), CaptureUsage);
    return 2;
  }
  if (!gOptions.pngDir.empty() && mkdir(gOptions.pngDir.c_str(), 0755) != 0 && errno != EEXIST)
    fail("cannot create the folder " + gOptions.pngDir + ": " + strerror(errno));

  // The frame plan, on the millisecond grid. Frames before the first written
  // one are rendered all the same: every scene's state depends on its history.
  setVirtualFps(gOptions.fps);
  const bool stills = !gOptions.at.empty();
  const uint64_t firstWritten = firstFrameFrom(gOptions.from);
  const uint64_t endFrame = firstFrameFrom(gOptions.to);  // first frame not written
  // The clock may pass 180 s a frame early (it sums single-precision steps),
  // so stills stay clear of the show's very last frame.
  const uint64_t lastSafeFrame = firstFrameFrom(DemoEndTime) - 2;
  std::vector<uint64_t> stillFrames;
  for (double t : gOptions.at) {
    uint64_t n = nearestFrame(t);
    stillFrames.push_back(n < lastSafeFrame ? n : lastSafeFrame);
  }
  const uint64_t lastFrame = stills ? stillFrames.back() : endFrame - 1;
  const long planned = stills ? static_cast<long>(stillFrames.size()) : static_cast<long>(endFrame - firstWritten);

  installInterruptHandlers();
  startProduction(false);
  // Frames are read from a surface of the capture's own, not the window:
  // their bytes must not depend on the SDL or the X visual underneath.
  useOffscreenWindowFramebuffer(WindowWidth, WindowHeight);
  // Before the first render: the clock's start() is the first read of the seam.
  gClock->ticks = virtualTicks;
  // After SDL's own atexit(SDL_Quit), so it runs first.
  atexit(finishCapture);

  // The bar follows the frames rendered, the real work, written or not.
  ProgressBar progress(static_cast<long>(lastFrame + 1), !gOptions.quiet);
  gProgress = &progress;

  for (uint64_t n = 0; n <= lastFrame && !gInterrupted; ++n) {
    const double frameTime = gClock->time;
    gLastTime = frameTime;
    drainEvents();
    runFrameWithoutSwap();

    const bool spanFrame = !stills && n >= firstWritten;
    bool stillHere = false;
    for (uint64_t s : stillFrames) stillHere = stillHere || s == n;
    if (spanFrame || stillHere) {
      const std::vector<uint8_t>& rgb = readFrame();
      char name[64];
      if (spanFrame) {
        if (!gOptions.pngDir.empty()) {
          snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(n));
          writePng(name, rgb);
        }
        if (!gOptions.videoFile.empty()) {
          if (!gVideo.isOpen()) openVideo(frameTime, planned);
          if (!gVideo.write(rgb)) fail("ffmpeg stopped taking frames for " + gOptions.videoFile + " (see above)");
        }
        ++gFramesWritten;
      }
      for (size_t i = 0; i < stillFrames.size(); ++i) {
        if (stillFrames[i] != n) continue;
        snprintf(name, sizeof name, "still-%07.3f.png", gOptions.at[i]);
        writePng(name, rgb);
        ++gStillsWritten;
      }
    }
    gFramesRendered = static_cast<long>(n + 1);
    progress.update(gFramesRendered, frameTime);
    SDL_GL_SwapBuffers();
  }
  exit(gInterrupted ? 130 : 0);
}
