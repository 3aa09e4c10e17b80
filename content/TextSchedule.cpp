// Text lines and greetings; see TextSchedule.h.
#include "content/TextSchedule.h"

#include "animation/Alternator.h"
#include "animation/Combine.h"
#include "animation/Move.h"
#include "animation/Shaker.h"
#include "animation/Translation.h"
#include "content/BuildHelpers.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "text/TextOverlay.h"

namespace {
const float HalfBeat = 0.2307692f;

// A line that jitters on one side of (x, y), re-shaken every 0.05 s.
void jitterLine(Demo* demo, float start, float end, const char* text, float scale, float r, float g, float b, float x,
                float y, float amplitude) {
  Shaker* jitter = keep(new Shaker(x, y, 0, 0.05f, amplitude));
  addText(demo, start, end, text, scale, r, g, b, 1, jitter);
}

// Stands still and shakes for half a beat after every bar.
Alternator* barShake(float x, float y, float interval, float amplitude) {
  Shaker* shake = keep(new Shaker(x, y, 0, interval, amplitude));
  Translation* still = keep(new Translation(x, y, 0));
  return keep(new Alternator(still, shake, BeatFlagBar, HalfBeat));
}

// The "Greets:" heading: bar-shake at (x, y), rising 24 units per second.
Combine* rising(float x, float y) {
  Alternator* shake = barShake(x, y, 0.05f, 5);
  return keep(new Combine(shake, keep(new Move(0, 1, 0, 1, 24))));
}
}  // namespace

void addTextSchedule(Demo* demo) {
  jitterLine(demo, 5, 15, "Lumen/", 2.0f, 0.7f, 0.7f, 1, 50, 310, 5);
  jitterLine(demo, 5, 15, " Half ", 2.0f, 0.7f, 0.7f, 1, 60, 270, 5);
  jitterLine(demo, 5, 15, "Beat Crew", 1.0f, 1, 1, 1, 60, 250, 5);
  jitterLine(demo, 11, 16, "and", 1.0f, 1, 1, 1, 200, 180, 5);
  jitterLine(demo, 14, 17, "[Scanline]", 2.0f, 1, 1, 1, 100, 240, 5);
  jitterLine(demo, 17, 20, "Presents", 1.0f, 1, 1, 1, 200, 240, 5);
  jitterLine(demo, 18.5f, 21, "in a joint effort", 1.0f, 1, 1, 1, 200, 220, 5);
  jitterLine(demo, 21.15f, 24.15f, "Afterglow", 2.0f, 1, 1, 1, 90, 180, 5);
  jitterLine(demo, 30, 33, "Winter Sync 2026", 1.2f, 1, 1, 1, 200, 300, 10);
  jitterLine(demo, 34, 36, "For your pleasure", 1.2f, 1, 1, 1, 200, 100, 10);
  // Each name shares its label's position; six leading spaces put it to the
  // right of the label on the same line.
  jitterLine(demo, 41, 47, "Code", 1.5f, 1, 1, 1, 60, 250, 10);
  jitterLine(demo, 41, 44, "      scenegraph", 1.5f, 1, 0, 0, 60, 250, 10);
  jitterLine(demo, 44, 47, "      shaders", 1.5f, 1, 0, 0, 60, 250, 10);
  jitterLine(demo, 47, 49, "Music", 1.5f, 1, 1, 1, 60, 250, 10);
  jitterLine(demo, 47, 49, "      synthesizer", 1.5f, 1, 0, 0, 60, 250, 10);
  jitterLine(demo, 49, 51, "Additional code", 1.5f, 1, 1, 1, 60, 250, 10);
  jitterLine(demo, 49, 51, "      asset tools", 1.5f, 1, 0, 0, 60, 220, 10);

  // Shared by lines that never overlap in time, so each is advanced by one
  // visible line at a time.
  Alternator* shakeA = barShake(60, 310, 0.05f, 15);
  Alternator* shakeB = barShake(60, 280, 0.05f, 15);
  addText(demo, 60, 63, "Hello!", 1.5f, 1, 1, 1, 1, shakeA);
  addText(demo, 62, 65, "What up?", 1.5f, 1, 1, 1, 1, shakeB);
  addText(demo, 64, 67, "Like this scene?", 1.5f, 1, 1, 1, 1, shakeA);
  addText(demo, 66, 69, "We do.", 1.5f, 1, 1, 1, 1, shakeB);
  addText(demo, 68, 72, "There is nothing", 1.5f, 1, 1, 1, 1, shakeA);
  addText(demo, 71, 75, "like phonged spheres", 1.5f, 1, 1, 1, 1, shakeB);
  addText(demo, 73, 75, "in space.", 1.5f, 1, 1, 1, 1, shakeA);

  Combine* heading = rising(0, 100);
  Combine* headingShadow = rising(2, 98);
  // Shadow first, so the white line is drawn over it.
  addText(demo, 120, 130, "Greets:", 2.0f, 0, 0, 0, 1, headingShadow);
  addText(demo, 120, 130, "Greets:", 2.0f, 1, 1, 1, 1, heading);
}

void addGreeting(const char* text, int index, Demo* demo) {
  const float start = 125.0f + 3.0f * index;
  const float end = 128.0f + 3.0f * index;
  Alternator* place = barShake(50, 100, 0.01f, 5);
  Alternator* shadowPlace = barShake(52, 98, 0.01f, 5);
  addText(demo, start, end, text, 2.0f, 0, 0, 0, 1, shadowPlace);
  addText(demo, start, end, text, 2.0f, 1, 1, 1, 1, place);
}

void addGreetings(Demo* demo) {
  static const struct {
    int index;
    const char* text;
  } greetings[] = {
      {0, "   all coders"},      {1, " pixel artists"},     {2, "    musicians"},   {3, " shader wizards"},
      {4, "       sceners"},     {5, "    organizers"},     {6, "       trackers"}, {7, "        modellers"},
      {8, "   sysops"},          {9, "     swappers"},      {10, "   demo fans"},   {11, "    party hosts"},
      {12, "   everyone at"},    {13, "    Winter Sync 2026"}, {15, "Last but not least"}, {16, "you, dear viewer"},
  };
  for (const auto& g : greetings) addGreeting(g.text, g.index, demo);
}
