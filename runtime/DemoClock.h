// DemoClock: the one time base. Turns the millisecond tick counter into demo
// seconds, raises the half-beat/beat/bar flags of the show's tempo
// (ShowTempo, 130 BPM) for exactly one frame, fires the start-up script's
// sync events and ends the show (endShow) once demo time passes 180 s.
// It does not read the music position: audio follows the clock, never the
// other way round.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ShowTiming.h"

enum BeatFlags : int32_t {
  BeatFlagBeat = 0x01,
  BeatFlagBar = 0x02,
  BeatFlagHalfBeat = 0x08,
  SyncFlagPost = 0x10,
  SyncFlagCameraSwitch = 0x100,
};

struct SyncEvent {
  float time;
  int32_t flags;
  bool armed;
  float value;
};

// The tick seam: SDL_GetTicks by default; tests and the offline capture install
// a virtual counter so that frame n happens at an exact millisecond.
typedef uint32_t (*TickSource)();

// One beat and half a beat at ShowTempo, 60/130 s and 30/130 s written out
// to seven digits. These floats lie one and two steps from the nearest
// floats to the exact quotients, and it is these that make every frame's
// beat flags: never derive them from the tempo.
constexpr float ClockBeatLength = 0.4615385f;
constexpr float ClockHalfBeatLength = 0.2307692f;
static_assert(ClockBeatLength - 60.0 / ShowTempo < 1e-7 && 60.0 / ShowTempo - ClockBeatLength < 1e-7 &&
                  ClockHalfBeatLength - 30.0 / ShowTempo < 1e-7 && 30.0 / ShowTempo - ClockHalfBeatLength < 1e-7,
              "the clock's beat lengths belong to another tempo than the show's");

class DemoClock {
 public:
  DemoClock();

  void start();
  // Last step of every frame. Calls endShow() once time passes 180 s, so the
  // frame that crosses the end is never presented.
  void advance();
  void addSyncEvent(float eventTime, int32_t flags, float value);

  float startTicks = 0.0f;
  float frameDelta = 0.0f;
  float speed = 1.0f;
  int32_t tempo = ShowTempo;
  float halfBeatTimer = 0.0f;
  float syncValue = 0.0f;
  float fpsTimer = 0.0f;
  int32_t fpsFrames = 0;
  float beatLength = ClockBeatLength;
  float halfBeatLength = ClockHalfBeatLength;
  float fps = 0.0f;
  uint32_t lastTicks = 0;
  float time = 0.0f;
  std::vector<SyncEvent> syncEvents;
  int32_t beatFlags = 0;

  TickSource ticks;
};

// Published by the Demo constructor; every animated object reads it.
extern DemoClock* gClock;

// The advance's own counters. They outlive any one clock, like the statics
// they are; tests reset them between cases.
extern uint32_t gHalfBeatCount;
extern uint32_t gBeatCount;

