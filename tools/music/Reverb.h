// Send effects: a stereo reverb (parallel damped combs into series
// all-passes) and a tempo-synced ping-pong echo. Both process a whole send
// buffer in place and return only the wet signal; levels are the Mixer's.
#pragma once

#include "tools/music/StereoBuffer.h"

class Reverb {
 public:
  Reverb(float roomSize, float damping) : roomSize(roomSize), damping(damping) {}
  void process(StereoBuffer& buffer) const;

 private:
  float roomSize, damping;
};

class EchoDelay {
 public:
  // delaySamples per repeat; repeats alternate sides and lose their highs.
  EchoDelay(int delaySamples, float feedback) : delay(delaySamples), feedback(feedback) {}
  void process(StereoBuffer& buffer) const;

 private:
  int delay;
  float feedback;
};
