// The wasm half of the web sound tests: the browser build's own sound back-end
// (audio/SoundSystemWeb.cpp, the engine's decoder over libmpg123 built to
// WebAssembly) with a handle for the page's script to drive it: decode the
// music of the page's preloaded file system into Web Audio, play, pause and
// resume it, and read the tick source the picture's clock would read.
#include <emscripten.h>

#include <cstdint>

#include "audio/Sound.h"
#include "audio/SoundSystem.h"

namespace {
SoundSystem* gSystem = nullptr;
Sound* gMusic = nullptr;
}  // namespace

extern "C" {

// Frames of music in the audio buffer; 0 when there is none (the reason is
// on stderr).
EMSCRIPTEN_KEEPALIVE double probeLoad() {
  gSystem = new SoundSystem;
  if (!gSystem->init()) return 0;
  gMusic = gSystem->createSound("data/music.mp3");
  return gMusic ? static_cast<double>(gMusic->frames()) : 0;
}

EMSCRIPTEN_KEEPALIVE void probePlayFrom(double frame) {
  gSystem->setStartFrame(static_cast<int64_t>(frame));
  gSystem->playSound(gMusic);
}

EMSCRIPTEN_KEEPALIVE void probePause() { gSystem->pause(); }

EMSCRIPTEN_KEEPALIVE void probeResumeAt(double frame) { gSystem->resumeAt(static_cast<int64_t>(frame)); }

EMSCRIPTEN_KEEPALIVE double probeTicks() { return heardMusicTicks(); }
}
