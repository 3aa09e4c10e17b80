// The text schedule as registered: every line's window, scale, colour and
// placement, the greetings' shadow-then-white pairs, and the sync events.
#include <string>
#include <vector>

#include "animation/Alternator.h"
#include "animation/Combine.h"
#include "animation/Shaker.h"
#include "animation/Translation.h"
#include "runtime/DemoClock.h"
#include "tests/content/Production.h"
#include "text/TextOverlay.h"

namespace {

using TextScheduleTest = ProductionTest;

// One expected row of the schedule. For jittered lines x and y are the lower corner of the range,
// not its middle, as the jitter only adds.
struct Line {
  const char* text;
  float start, end, scale;
  float r, g, b;
  float x, y, amplitude;  // jitter: the line stays in [x, x + a) x [y, y + a)
};

TEST_F(TextScheduleTest, CreditAndScrollerLinesInOrder) {
  // Rows are matched to the registered items by index, so the order is part of the test: moving a
  // line in the schedule means moving it here.
  const std::vector<Line> lines = {
      {"Lumen/", 5, 15, 2.0f, 0.7f, 0.7f, 1, 50, 310, 5},
      {" Half ", 5, 15, 2.0f, 0.7f, 0.7f, 1, 60, 270, 5},
      {"Beat Crew", 5, 15, 1.0f, 1, 1, 1, 60, 250, 5},
      {"and", 11, 16, 1.0f, 1, 1, 1, 200, 180, 5},
      {"[Scanline]", 14, 17, 2.0f, 1, 1, 1, 100, 240, 5},
      {"Presents", 17, 20, 1.0f, 1, 1, 1, 200, 240, 5},
      {"in a joint effort", 18.5f, 21, 1.0f, 1, 1, 1, 200, 220, 5},
      {"Afterglow", 21.15f, 24.15f, 2.0f, 1, 1, 1, 90, 180, 5},
      {"Winter Sync 2026", 30, 33, 1.2f, 1, 1, 1, 200, 300, 10},
      {"For your pleasure", 34, 36, 1.2f, 1, 1, 1, 200, 100, 10},
      {"Code", 41, 47, 1.5f, 1, 1, 1, 60, 250, 10},
      {"      scenegraph", 41, 44, 1.5f, 1, 0, 0, 60, 250, 10},
      {"      shaders", 44, 47, 1.5f, 1, 0, 0, 60, 250, 10},
      {"Music", 47, 49, 1.5f, 1, 1, 1, 60, 250, 10},
      {"      synthesizer", 47, 49, 1.5f, 1, 0, 0, 60, 250, 10},
      {"Additional code", 49, 51, 1.5f, 1, 1, 1, 60, 250, 10},
      {"      asset tools", 49, 51, 1.5f, 1, 0, 0, 60, 220, 10},
      // Bar-shake lines: (x, y) is the still position, the shake reaches 15.
      {"Hello!", 60, 63, 1.5f, 1, 1, 1, 60, 310, 15},
      {"What up?", 62, 65, 1.5f, 1, 1, 1, 60, 280, 15},
      {"Like this scene?", 64, 67, 1.5f, 1, 1, 1, 60, 310, 15},
      {"We do.", 66, 69, 1.5f, 1, 1, 1, 60, 280, 15},
      {"There is nothing", 68, 72, 1.5f, 1, 1, 1, 60, 310, 15},
      {"like phonged spheres", 71, 75, 1.5f, 1, 1, 1, 60, 280, 15},
      {"in space.", 73, 75, 1.5f, 1, 1, 1, 60, 310, 15},
      {"Greets:", 120, 130, 2.0f, 0, 0, 0, 2, 98, 5},
      {"Greets:", 120, 130, 2.0f, 1, 1, 1, 0, 100, 5},
  };
  const std::vector<TextItem>& items = demo->textOverlay->items;
  // 26 lines from the table, then 16 greetings with two items each, make 58.
  ASSERT_EQ(items.size(), 26u + 32u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    const TextItem& item = items[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + " \"" + l.text + "\"");
    EXPECT_EQ(item.text, l.text);
    EXPECT_FLOAT_EQ(item.startTime, l.start);
    EXPECT_FLOAT_EQ(item.endTime, l.end);
    EXPECT_FLOAT_EQ(item.scale, l.scale);
    EXPECT_FLOAT_EQ(item.color[0], l.r);
    EXPECT_FLOAT_EQ(item.color[1], l.g);
    EXPECT_FLOAT_EQ(item.color[2], l.b);
    EXPECT_FLOAT_EQ(item.color[3], 1.0f);
    // Before the first frame a Shaker shows its first shake and an
    // Alternator its still Translation; a Combine has no product until it
    // is updated (a zero frame delta moves nothing).
    if (auto* combine = dynamic_cast<Combine*>(item.transformation)) combine->update();
    // Elements 12 and 13 are the x and y of the placement. The upper bound is excluded: "Lumen/"
    // may be at x = 50 or 54.9, but not at 55.
    const float* m = item.transformation->matrix();
    EXPECT_GE(m[12], l.x);
    EXPECT_LT(m[12], l.x + l.amplitude);
    EXPECT_GE(m[13], l.y);
    EXPECT_LT(m[13], l.y + l.amplitude);
  }
}

TEST_F(TextScheduleTest, PlacementsAreMadePerLineOrSharedAsScheduled) {
  const std::vector<TextItem>& items = demo->textOverlay->items;
  ASSERT_GE(items.size(), 26u);
  for (int i = 0; i < 17; ++i) EXPECT_NE(dynamic_cast<Shaker*>(items[i].transformation), nullptr) << "line " << i + 1;
  // Each pair is compared once. Two lines on one Shaker would jitter together, and with one
  // transformation they could not have separate places.
  for (int i = 0; i < 17; ++i)
    for (int j = i + 1; j < 17; ++j) EXPECT_NE(items[i].transformation, items[j].transformation);
  // Bar-shake A for lines 18, 20, 22, 24; B for 19, 21, 23.
  Transformation* a = items[17].transformation;
  Transformation* b = items[18].transformation;
  EXPECT_NE(a, b);
  for (int i : {19, 21, 23}) EXPECT_EQ(items[i].transformation, a) << "line " << i + 1;
  for (int i : {20, 22}) EXPECT_EQ(items[i].transformation, b) << "line " << i + 1;
  auto* shakeA = dynamic_cast<Alternator*>(a);
  ASSERT_NE(shakeA, nullptr);
  EXPECT_EQ(shakeA->beatMask, static_cast<uint32_t>(BeatFlagBar));
  EXPECT_FLOAT_EQ(shakeA->holdTime, 0.2307692f);
  // The still placement must be first, as this is the one the placement check above reads before
  // any frame has run.
  EXPECT_NE(dynamic_cast<Translation*>(shakeA->first), nullptr);
  EXPECT_NE(dynamic_cast<Shaker*>(shakeA->second), nullptr);
  // "Greets:" rises: shadow and white line each on a Combine of their own.
  auto* shadow = dynamic_cast<Combine*>(items[24].transformation);
  auto* white = dynamic_cast<Combine*>(items[25].transformation);
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(white, nullptr);
  // They cannot share one, since the shadow starts at (2, 98) and the white line at (0, 100).
  EXPECT_NE(shadow, white);
}

TEST_F(TextScheduleTest, GreetingsAreShadowThenWhitePairsThreeSecondsApart) {
  // Number 14 is left out on purpose of timing: 13 ends at 125 + 3 * 14 = 167 s and 15 starts at
  // 170 s, which makes the pause checked below.
  const int indices[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16};
  const std::vector<TextItem>& items = demo->textOverlay->items;
  ASSERT_EQ(items.size(), 58u);
  for (int n = 0; n < 16; ++n) {
    // The pairs start after the 26 table lines: n = 0 gives items 26 and 27, n = 15 gives 56 and
    // 57, the last two.
    const TextItem& shadow = items[26 + 2 * n];
    const TextItem& white = items[27 + 2 * n];
    // The start follows the greeting's number, not its position n: number 16 is at n = 15 and
    // starts at 125 + 48 = 173 s.
    const float start = 125.0f + 3.0f * indices[n];
    SCOPED_TRACE("greeting " + std::to_string(indices[n]) + " \"" + white.text + "\"");
    EXPECT_EQ(shadow.text, white.text);
    for (const TextItem* item : {&shadow, &white}) {
      EXPECT_FLOAT_EQ(item->startTime, start);
      EXPECT_FLOAT_EQ(item->endTime, start + 3.0f);
      EXPECT_FLOAT_EQ(item->scale, 2.0f);
    }
    EXPECT_FLOAT_EQ(shadow.color[0], 0.0f);
    EXPECT_FLOAT_EQ(white.color[0], 1.0f);
    EXPECT_FLOAT_EQ(white.color[2], 1.0f);
    // The shadow lies 2 to the right of the white line in x and 2 less in y. These placements are
    // fixed, so exact values can be compared.
    EXPECT_FLOAT_EQ(shadow.transformation->matrix()[12], 52.0f);
    EXPECT_FLOAT_EQ(shadow.transformation->matrix()[13], 98.0f);
    EXPECT_FLOAT_EQ(white.transformation->matrix()[12], 50.0f);
    EXPECT_FLOAT_EQ(white.transformation->matrix()[13], 100.0f);
  }
  // Here the position counts: n = 12 is item 50. Past the gap the two differ, so n = 14 is item 54
  // with number 15.
  EXPECT_EQ(items[26 + 2 * 12].text, "   everyone at");
  EXPECT_EQ(items[26 + 2 * 14].text, "Last but not least");
  // Nothing is shown from 167 to 170 s, and the last line goes at 176 s.
  float lastEnd = 0;
  for (const TextItem& item : items) {
    // Two windows overlap when each starts before the other ends. The strict comparisons let a
    // line end exactly at 167 s or start exactly at 170 s.
    EXPECT_FALSE(item.startTime < 170.0f && item.endTime > 167.0f) << item.text;
    lastEnd = std::max(lastEnd, item.endTime);
  }
  // The end of greeting number 16: 173 + 3.
  EXPECT_FLOAT_EQ(lastEnd, 176.0f);
}

TEST_F(TextScheduleTest, TwoSyncEventsArmedInTableOrder) {
  // Asserted first, because the references below index both entries.
  ASSERT_EQ(gClock->syncEvents.size(), 2u);
  // Events are taken by position, so swapping the two in the table fails even if their values are
  // right.
  const SyncEvent& post = gClock->syncEvents[0];
  const SyncEvent& camera = gClock->syncEvents[1];
  EXPECT_FLOAT_EQ(post.time, 0.0f);
  EXPECT_EQ(post.flags, 0x10);
  EXPECT_TRUE(post.armed);
  EXPECT_FLOAT_EQ(post.value, 0.98f);
  EXPECT_FLOAT_EQ(camera.time, 90.0f);
  // This bit is also the beat mask of camera E's Alternator, which SceneStructureTest checks.
  EXPECT_EQ(camera.flags, 0x100);
  EXPECT_TRUE(camera.armed);
  EXPECT_FLOAT_EQ(camera.value, 0.98f);
}

}  // namespace
