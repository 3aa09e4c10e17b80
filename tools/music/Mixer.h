// Renders every part of the arrangement and mixes them to the master: fader,
// kick sidechain, reverb and echo sends, master low-pass and fade, DC
// blocking, then loudness normalisation into the true-peak limiter.
// Parts render on worker threads, but buffers are summed in part order, so
// the result is the same bytes whatever the scheduling.
#pragma once

#include "tools/music/Arrangement.h"
#include "tools/music/StereoBuffer.h"

struct MasterReport {
  double loudness;  // integrated LUFS measured before the last gain correction
  float gain;       // make-up gain applied before the limiter, linear
};

class Mixer {
 public:
  Mixer(float targetLufs, float ceilingDb) : targetLufs(targetLufs), ceilingDb(ceilingDb) {}

  StereoBuffer mix(Arrangement& arrangement, MasterReport& report) const;

 private:
  float targetLufs;
  float ceilingDb;
};
