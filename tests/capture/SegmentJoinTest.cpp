// Parts of a capture rendered apart: the tag a part carries reads back as
// written, and the check before a join takes exactly the sets of parts that
// make up their span and refuses every other one with the line that names
// the parts in the way.
#include "capture/SegmentJoin.h"

#include <gtest/gtest.h>

#include "capture/CaptureOptions.h"
#include "capture/Container.h"
#include "capture/CapturePlan.h"

namespace {

TEST(SegmentJoin, APartsTagReadsBackAsWritten) {
  CaptureOptions o;
  // 29.97 has no exact binary form, so the exact comparison below fails if the tag's text turns it
  // into a neighbouring double.
  o.fps = 29.97;
  o.from = 10;
  o.to = 20;
  o.videoFile = "p.mkv";
  CapturePlan plan;
  std::string error;
  ASSERT_TRUE(planCapture(o, 4, true, plan, error)) << error;
  // Parts are counted from 1 in the tag but from 0 in the plan, so index 2 goes in as part 3. It
  // is a copy, so the expected bounds stay put whatever keepOnlySegment does to the plan.
  const CaptureSegment third = plan.segments[2];
  ASSERT_TRUE(keepOnlySegment(plan, third.first, third.last));
  SegmentPart p;
  ASSERT_TRUE(parseSegmentTag(segmentTag(plan, 3, 4, 1920, 1080, 20), p));
  EXPECT_TRUE(p.tagged);
  EXPECT_EQ(p.part, 3);
  EXPECT_EQ(p.parts, 4);
  EXPECT_EQ(p.first, third.first);
  EXPECT_EQ(p.last, third.last);
  EXPECT_EQ(p.spanFirst, plan.firstWritten);
  EXPECT_EQ(p.spanLast, plan.lastWritten);
  EXPECT_EQ(p.fps, 29.97);  // exactly: the join compares rates as numbers
  EXPECT_EQ(p.width, 1920);
  EXPECT_EQ(p.height, 1080);
  EXPECT_EQ(p.crf, 20);
  SegmentPart q;
  // Refused in turn: no text, a foreign comment, a part number above its count, and text trailing
  // after the crf.
  for (const char* bad : {"", "a comment of someone's own", "afterglow-capture part 5/4: frames 0-1 of 0-9 at 5 fps, 1024x768, crf 18",
                          "afterglow-capture part 1/4: frames 0-1 of 0-9 at 5 fps, 1024x768, crf 18 and more"})
    EXPECT_FALSE(parseSegmentTag(bad, q)) << bad;
  // A refused text must not leave the part marked as tagged; the same q went through all four
  // calls.
  EXPECT_FALSE(q.tagged);
}

// Part k of 3 of frames 10..39 (ten frames each), as "a.mkv", "b.mkv", ...
SegmentPart part(const std::string& file, int k, uint64_t first, uint64_t last) {
  SegmentPart p;
  p.file = file;
  p.tagged = true;
  p.part = k;
  p.parts = 3;
  p.first = first;
  p.last = last;
  // The span stays 10 to 39 whatever range is passed, so a case can move a part's own frames and
  // still agree with the others on the span.
  p.spanFirst = 10;
  p.spanLast = 39;
  p.fps = 5;
  p.width = 1024;
  p.height = 768;
  p.crf = 18;
  // Both ends are inclusive: 10 to 19 gives 19 - 10 + 1 = 10 frames, a part that was captured
  // completely.
  p.frames = static_cast<long>(last - first + 1);
  return p;
}

TEST(SegmentJoin, OnlyPartsThatMakeUpTheirSpanExactlyAreJoined) {
  const SegmentPart a = part("a.mkv", 1, 10, 19), b = part("b.mkv", 2, 20, 29), c = part("c.mkv", 3, 30, 39);
  // Takes the part by value, so a change made for one case never reaches a, b or c as the other
  // cases use them.
  auto with = [](SegmentPart p, auto change) {
    change(p);
    return p;
  };
  struct Case {
    const char* name;
    std::vector<SegmentPart> parts;
    std::string error;  // "" joins
  };
  // Gaps and overlaps follow from neighbouring bounds: 10 to 22 followed by 25 to 29 leaves 23 to
  // 24 uncovered, while 10 to 19 with 15 to 29 shares 15 to 19. The missing part's total is
  // expected where the parts given agree on 3, and left out where splits of 2 and 3 are mixed.
  const Case cases[] = {
      {"in order", {a, b, c}, ""},
      {"in any order", {c, a, b}, ""},
      {"one part of one", {with(part("all.mkv", 1, 10, 39), [](SegmentPart& p) { p.parts = 1; })}, ""},
      // Parts of two splits fit when their frames do.
      {"two splits that abut", {with(part("x.mkv", 1, 10, 24), [](SegmentPart& p) { p.parts = 2; }), part("y.mkv", 2, 25, 29), c}, ""},
      {"not a part", {a, with(b, [](SegmentPart& p) { p.tagged = false; }), c},
       "b.mkv is not a part written by afterglow-capture --segment"},
      {"another container", {a, with(b, [](SegmentPart& p) { p.file = "b.mp4"; }), c},
       "b.mp4 cannot go into a .mkv file: parts and the joined file share their container"},
      {"stopped part-way", {a, with(b, [](SegmentPart& p) { p.frames = 4; }), c},
       "b.mkv holds 4 of its 10 frames (its capture was stopped or failed): render part 2/3 again"},
      {"another fps", {a, with(b, [](SegmentPart& p) { p.fps = 10; }), c}, "b.mkv is at 10 fps but a.mkv at 5 fps"},
      {"another size", {a, b, with(c, [](SegmentPart& p) { p.width = 1920, p.height = 1080; })},
       "c.mkv is 1920x1080 but a.mkv 1024x768"},
      {"another span", {a, b, with(c, [](SegmentPart& p) { p.spanLast = 44; })},
       "c.mkv is a part of frames 10 to 44 but a.mkv of frames 10 to 39"},
      {"another quality", {a, with(b, [](SegmentPart& p) { p.crf = 23; }), c},
       "b.mkv was encoded at crf 23 but a.mkv at crf 18"},
      {"a part twice", {a, b, with(b, [](SegmentPart& p) { p.file = "b-again.mkv"; }), c},
       "b.mkv and b-again.mkv overlap: both hold frames 20 to 29"},
      {"an overlap", {a, with(part("x.mkv", 2, 15, 29), [](SegmentPart& p) { p.parts = 2; }), c},
       "a.mkv and x.mkv overlap: both hold frames 15 to 19"},
      {"a missing middle part", {a, c}, "frames 20 to 29 are in no part given (between a.mkv and c.mkv): a part of 3 is missing"},
      {"a missing first part", {b, c}, "frames 10 to 19 are in no part given (before b.mkv): a part of 3 is missing"},
      {"a missing last part", {a, b}, "frames 30 to 39 are in no part given (after b.mkv): a part of 3 is missing"},
      {"a gap between splits", {with(part("x.mkv", 1, 10, 22), [](SegmentPart& p) { p.parts = 2; }), part("y.mkv", 2, 25, 29), c},
       "frames 23 to 24 are in no part given (between x.mkv and y.mkv)"},
  };
  // Inside the loop c is the case and hides the part c above.
  for (const Case& c : cases) {
    // The check reorders the vector it is given, so it gets a copy of the constant case.
    std::vector<SegmentPart> parts = c.parts;
    std::string error;
    // The joined file is Matroska in every case, which is why b.mp4 is refused.
    EXPECT_EQ(checkSegmentParts(parts, *containerFor("joined.mkv"), error), c.error.empty()) << c.name << ": " << error;
    EXPECT_EQ(error, c.error) << c.name;
    if (c.error.empty()) {
      // Also proves the sorting: c, a, b must come back as 10 to 19, 20 to 29, 30 to 39. A single
      // part has no neighbour and passes without a comparison.
      for (size_t k = 1; k < parts.size(); ++k) EXPECT_EQ(parts[k].first, parts[k - 1].last + 1) << c.name << ": not sorted";
    }
  }
}

}  // namespace
