// Progress display of the capture on standard error: frames rendered of the
// planned total, demo time (left out when negative: parallel jobs have no one
// time), frames per second and the time left. On a terminal it is one line
// redrawn in place a few times a second; into a file or pipe (a CI log) it is
// a plain line every ten seconds, so logs stay short.
// It does not measure anything itself beyond the wall clock.
#pragma once

class ProgressBar {
 public:
  ProgressBar(long totalFrames, bool enabled);
  void update(long framesDone, double demoTime);
  // The final state on its own line, whatever the redraw interval.
  void finish(long framesDone, double demoTime);

 private:
  void draw(long framesDone, double demoTime);
  long total;
  bool enabled;
  bool terminal;
  double startWall;
  double lastDraw = -1e9;
};
