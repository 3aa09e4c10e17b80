// The browser's device: Web Audio in place of SDL's (the desktop's is
// audio/SoundSystem.cpp). The whole decoded music goes into one AudioBuffer
// at 44.1 kHz, played by one source node started at a chosen time of the
// audio context: the listener hears the decoded samples back to back, with no
// callback on the main thread to starve and no seams between buffers, and
// which sample is heard at any moment follows from the context's clock.
// heardMusicTicks hands that to the DemoClock.
// Browsers run an audio context only after a user gesture: the page makes
// one in its start button's handler (Module.audioContext), or init makes one
// after it. The browser plays at the natural rate only: Channel::setFrequency
// is kept but does not change what is heard.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "audio/Channel.h"
#include "audio/Sound.h"
#include "audio/SoundSystem.h"

namespace {

void musicOff(const std::string& why) { fprintf(stderr, "Music off, the show runs silently: %s\n", why.c_str()); }

// The JavaScript side keeps its state in Module.afterglowMusic: the context,
// the buffer, the playing source and origin, the context time at which music
// frame 0 is (or would be) rendered.

EM_JS(int, webAudioOpen, (int rate), {
  try {
    let context = Module.audioContext;
    if (!context) {
      const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
      if (!Context) return 0;
      context = new Context({sampleRate : rate});
      Module.audioContext = context;
    }
    if (context.state == "suspended") context.resume();
    Module.afterglowMusic = {context : context, buffer : null, source : null, origin : 0, end : 0};
    return 1;
  } catch (error) {
    return 0;
  }
});

// Interleaved 16-bit stereo to the buffer's two float channels, exactly:
// every 16-bit value is a float.
EM_JS(int, webAudioLoad, (const int16_t* pcm, int frames, int rate), {
  const music = Module.afterglowMusic;
  try {
    const buffer = music.context.createBuffer(2, frames, rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const samples = HEAP16.subarray(pcm >> 1, (pcm >> 1) + 2 * frames);
    for (let i = 0; i < frames; ++i) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    music.buffer = buffer;
    music.end = frames / rate;
    return 1;
  } catch (error) {
    return 0;
  }
});

// Starts the music at sample frame `frame` (negative: that many frames of
// silence first) a little ahead of the context's clock: a source started in
// the past begins at the next render quantum, a part of one late, and one
// started ahead begins at its exact sample.
EM_JS(void, webAudioPlay, (double frame, int rate), {
  const music = Module.afterglowMusic;
  if (music.source) music.source.stop();
  const source = music.context.createBufferSource();
  source.buffer = music.buffer;
  source.connect(music.context.destination);
  const at = music.context.currentTime + 0.05;
  music.origin = at - frame / rate;
  if (frame >= 0)
    source.start(at, frame / rate);
  else
    source.start(music.origin, 0);
  music.source = source;
});

EM_JS(void, webAudioStop, (), {
  const music = Module.afterglowMusic;
  if (music && music.source) {
    music.source.stop();
    music.source = null;
  }
});

// Seconds into the music of the sample reaching the listener now: the
// context time at the output (the audio clock less the output latency) less
// the origin. NaN while nothing plays or the context does not run.
EM_JS(double, webAudioHeard, (), {
  const music = Module.afterglowMusic;
  if (!music || !music.source || music.context.state != "running") return NaN;
  const context = music.context;
  // The output's own timestamp, carried forward to now, is smooth; the
  // context's clock moves in steps of its device buffer. Before the first
  // sample reaches the output it has no timestamp yet.
  const stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
  let heardAt = context.currentTime - (context.baseLatency || 0) - (context.outputLatency || 0);
  if (stamp && stamp.performanceTime > 0)
    heardAt = Math.min(context.currentTime, stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000);
  return heardAt - music.origin;
});

EM_JS(double, webAudioEnd, (), { return Module.afterglowMusic ? Module.afterglowMusic.end : 0; });

// heardMusicTicks' state: the count it last returned and when (wall clock,
// ms), and while it follows the music, the count and music second it follows
// from. The anchor is lost while the context does not run.
double gLastTicks = 0.0;
double gLastWall = -1.0;
bool gFollowing = false;
bool gAnchored = false;
double gAnchorTicks = 0.0;
double gAnchorMusic = 0.0;

// The count the clock read last stands for sample frame `frame`.
void followFrom(int64_t frame) {
  gFollowing = true;
  gAnchored = true;
  gAnchorTicks = gLastTicks;
  gAnchorMusic = static_cast<double>(frame) / MusicRate;
}

}  // namespace

uint32_t heardMusicTicks() {
  const double wall = emscripten_get_now();
  if (gLastWall < 0.0) gLastWall = wall;
  double now = gLastTicks + (wall - gLastWall);
  if (gFollowing) {
    const double heard = webAudioHeard();
    if (std::isnan(heard)) {
      // The context stopped running: the wall clock carries on, and once the
      // music is heard again the count follows it from there, without a jump.
      gAnchored = false;
    } else if (heard >= webAudioEnd()) {
      gFollowing = false;
    } else {
      if (!gAnchored) {
        gAnchored = true;
        gAnchorTicks = gLastTicks;
        gAnchorMusic = heard;
      }
      // Until the anchor's sample is heard this is below the last count and
      // the count stands still; a long frame catches up with the music.
      now = gAnchorTicks + 1000.0 * (heard - gAnchorMusic);
    }
  }
  if (now < gLastTicks) now = gLastTicks;
  gLastTicks = now;
  gLastWall = wall;
  return static_cast<uint32_t>(static_cast<int64_t>(std::llround(now)));
}

SoundSystem::SoundSystem() {}

SoundSystem::~SoundSystem() {
  if (opened) webAudioStop();
  gFollowing = false;
  delete playingChannel.load();
}

bool SoundSystem::init() {
  if (!webAudioOpen(MusicRate)) {
    musicOff("this browser has no Web Audio (AudioContext); use a current browser");
    return false;
  }
  audioInitialised = true;
  opened = true;
  return true;
}

Sound* SoundSystem::createSound(const std::string& path) {
  if (!opened) return nullptr;
  Sound* sound = Sound::decodeForShow(path);
  if (sound && !webAudioLoad(sound->samples.data(), static_cast<int>(sound->frames()), MusicRate)) {
    musicOff("the browser refused an audio buffer of " + std::to_string(sound->frames()) + " frames");
    delete sound;
    return nullptr;
  }
  return sound;
}

Channel* SoundSystem::playSound(Sound* sound) {
  if (!opened || !sound) return nullptr;
  Channel* channel = new Channel(sound);
  channel->seek(startFrame);
  playingChannel.store(channel, std::memory_order_release);
  if (held) return channel;
  webAudioPlay(static_cast<double>(startFrame), MusicRate);
  followFrom(startFrame);
  paused = false;
  return channel;
}

void SoundSystem::pause() {
  held = true;
  if (!opened || paused) return;
  webAudioStop();
  gFollowing = false;
  paused = true;
}

void SoundSystem::resumeAt(int64_t frame) {
  Channel* channel = playingChannel.load(std::memory_order_acquire);
  if (!opened || !channel) return;
  held = false;
  channel->seek(frame);
  if (channel->finished()) return;
  webAudioPlay(static_cast<double>(frame), MusicRate);
  followFrom(frame);
  paused = false;
}

// The source node ends by itself after the last sample, and heardMusicTicks
// goes back to the wall clock there.
void SoundSystem::update() {}

// The desktop's device callback; nothing calls it here.
void SoundSystem::fill(void*, unsigned char*, int) {}

#endif  // __EMSCRIPTEN__
