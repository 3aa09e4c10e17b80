/*
 * Turns a frame count and the monotonic clock into a text bar with rate and time left on stderr.
 * update() is throttled through lastDraw and finish() is not; both end in draw(), which works out
 * its figures afresh from the start time.
 */
#include "capture/ProgressBar.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

static double wallSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

ProgressBar::ProgressBar(long totalFrames, bool enabled)
    : total(totalFrames > 0 ? totalFrames : 1),
      enabled(enabled),
      terminal(isatty(STDERR_FILENO) == 1),
      startWall(wallSeconds()) {}

void ProgressBar::update(long framesDone, double demoTime) {
  double now = wallSeconds();
  // lastDraw starts at -1e9, so the first call gets through and later ones wait out the interval.
  if (now - lastDraw < (terminal ? 0.25 : 10.0)) return;
  lastDraw = now;
  draw(framesDone, demoTime);
}

void ProgressBar::finish(long framesDone, double demoTime) {
  draw(framesDone, demoTime);
  if (enabled && terminal) fputc('\n', stderr);
}

void ProgressBar::draw(long framesDone, double demoTime) {
  if (!enabled) return;
  const int width = 30;
  double fraction = static_cast<double>(framesDone) / total;
  if (fraction > 1.0) fraction = 1.0;
  int filled = static_cast<int>(fraction * width);
  char bar[width + 1];
  for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '.';
  bar[width] = '\0';
  double elapsed = wallSeconds() - startWall;
  double rate = elapsed > 0 ? framesDone / elapsed : 0.0;
  // Frames left at the average rate so far: 300 of 1200 done in 10 s is 30 fps, so 900 / 30 = 30
  // s, shown as 0:30.
  long left = rate > 0 ? static_cast<long>((total - framesDone) / rate) : 0;
  if (left < 0) left = 0;
  char at[32] = "";
  if (demoTime >= 0.0) snprintf(at, sizeof at, "  t=%6.2f s", demoTime);
  fprintf(stderr, "%s[%s] %ld/%ld frames%s  %5.1f fps  %ld:%02ld left%s", terminal ? "\r" : "", bar, framesDone,
          total, at, rate, left / 60, left % 60, terminal ? " " : "\n");
  fflush(stderr);
}
