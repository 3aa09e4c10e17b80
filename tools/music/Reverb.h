// Send effects: a stereo reverb (parallel damped combs into series
// all-passes) and a tempo-synced ping-pong echo. Both process a whole send
// buffer in place and return only the wet signal; levels are the Mixer's.
#pragma once

#include "StereoBuffer.h"

class Reverb {
 public:
  Reverb(float roomSize, float damping) : roomSize_(roomSize), damping_(damping) {}
  void process(StereoBuffer& buffer) const;

 private:
  float roomSize_, damping_;
};

class EchoDelay {
 public:
  // delaySamples per repeat; repeats alternate sides and lose their highs.
  EchoDelay(int delaySamples, float feedback) : delay_(delaySamples), feedback_(feedback) {}
  void process(StereoBuffer& buffer) const;

 private:
  int delay_;
  float feedback_;
};
