#include "capture/CapturePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/FrameGrid.h"
#include "capture/CaptureOptions.h"

namespace {

bool plan(std::vector<std::string> args, CapturePlan& p, std::string& error, int jobs = 1, bool jobsGiven = true) {
  args.insert(args.begin(), "afterglow-capture");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  CaptureOptions o;
  if (!parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), o, error)) {
    ADD_FAILURE() << "options refused: " << error;
    return false;
  }
  return planCapture(o, jobs, jobsGiven, p, error);
}

struct SpanCase {
  std::vector<std::string> args;
  uint64_t first, last;  // frames written
  uint64_t showLast;
};

TEST(CapturePlan, SpansWriteTheGridFramesInsideThemUpToTheShowsLastFrame) {
  const SpanCase cases[] = {
      // At 1 fps frame 180 renders at exactly 180 s; its advance passes the
      // end, so frame 179 is the last one shown.
      {{"--fps", "1", "--png", "d"}, 0, 179, 179},
      {{"--fps", "5", "--from", "1", "--to", "3", "--png", "d"}, 5, 14, 899},
      {{"--fps", "30", "--from", "100", "--to", "110", "--video", "v.mp4"}, 3000, 3299, 0},
      // One frame a hundred seconds: frame 1 (100 s) advances to 200 s and
      // ends the show before it is shown, so only frame 0 is planned.
      {{"--fps", "0.01", "--png", "d"}, 0, 0, 0},
      {{"--fps", "4", "--from", "179.9", "--png", "d"}, 720, 719, 719},
  };
  for (const SpanCase& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    CapturePlan p;
    std::string error;
    bool ok = plan(c.args, p, error);
    if (c.first > c.last) {
      // The last case: the span lies past the show's last frame.
      EXPECT_FALSE(ok) << line;
      EXPECT_NE(error.find("no frame"), std::string::npos) << line << error;
      continue;
    }
    ASSERT_TRUE(ok) << line << error;
    EXPECT_FALSE(p.stills) << line;
    EXPECT_EQ(p.firstWritten, c.first) << line;
    EXPECT_EQ(p.lastWritten, c.last) << line;
    EXPECT_EQ(p.planned, static_cast<long>(c.last - c.first + 1)) << line;
    if (c.showLast) {
      EXPECT_EQ(p.showLastFrame, c.showLast) << line;
    }
    EXPECT_EQ(p.showLastFrame, clockTimesOnGrid(p.fps).size() - 2) << line;
  }
}

TEST(CapturePlan, EveryFrameOnTheWayIsAdvancedWithoutPixelsButTheFirst) {
  CapturePlan p;
  std::string error;
  ASSERT_TRUE(plan({"--fps", "10", "--from", "2", "--to", "3", "--png", "d"}, p, error)) << error;
  ASSERT_EQ(p.segments.size(), 1u);
  const CaptureSegment& s = p.segments[0];
  EXPECT_EQ(p.action(s, 0), FrameAction::Draw);
  for (uint64_t n = 1; n < 20; ++n) EXPECT_EQ(p.action(s, n), FrameAction::Advance) << n;
  for (uint64_t n = 20; n < 30; ++n) EXPECT_EQ(p.action(s, n), FrameAction::Write) << n;
  EXPECT_EQ(s.last, 29u);

  ASSERT_TRUE(plan({"--fps", "10", "--from", "2", "--to", "3", "--png", "d", "--no-seek"}, p, error)) << error;
  for (uint64_t n = 0; n < 20; ++n) EXPECT_EQ(p.action(p.segments[0], n), FrameAction::Draw) << n;
  EXPECT_EQ(p.action(p.segments[0], 20), FrameAction::Write);

  // Stills: seek between them too, and frame 0 written when asked for.
  ASSERT_TRUE(plan({"--fps", "10", "--at", "0,1.04,2", "--png", "d"}, p, error)) << error;
  ASSERT_EQ(p.stillList.size(), 3u);
  EXPECT_EQ(p.stillList[1].frame, 10u);
  EXPECT_EQ(p.segments[0].last, 20u);
  for (uint64_t n = 0; n <= 20; ++n) {
    bool still = n == 0 || n == 10 || n == 20;
    EXPECT_EQ(p.action(p.segments[0], n), still ? FrameAction::Write : FrameAction::Advance) << n;
  }
}

TEST(CapturePlan, StillsAreNamedByTheirTimeAndKeptClearOfTheEnd) {
  CapturePlan p;
  std::string error;
  ASSERT_TRUE(plan({"--fps", "30", "--at", "-0,22.15,179.99", "--png", "d"}, p, error)) << error;
  ASSERT_EQ(p.stillList.size(), 3u);
  EXPECT_EQ(p.stillList[0].name, "still-000.000.png");
  EXPECT_EQ(p.stillList[1].name, "still-022.150.png");
  EXPECT_EQ(p.stillList[1].frame, 665u);  // 22.166 s is 16 ms away, 22.133 s is 17
  EXPECT_EQ(p.stillList[2].name, "still-179.990.png");
  // Nearest would be frame 5400 at 180 s, which the show never presents.
  EXPECT_EQ(p.stillList[2].frame, p.showLastFrame);
  EXPECT_EQ(p.planned, 3);

  // One file per name, counted once: a time given again is one still.
  ASSERT_TRUE(plan({"--fps", "5", "--at", "5,5,5.0,7", "--png", "d"}, p, error)) << error;
  ASSERT_EQ(p.stillList.size(), 2u);
  EXPECT_EQ(p.planned, 2);
}

// A run's cost as the balance counts it: its seek, then its frames at the
// cost of their show times.
double runCost(const CaptureSegment& s, const std::vector<float>& times) {
  double cost = SeekCost * static_cast<double>(s.first);
  for (uint64_t n = s.first; n <= s.last; ++n) cost += writtenFrameCost(times[n]);
  return cost;
}

TEST(CapturePlan, SegmentsCoverTheSpanInOrderAtEvenCost) {
  struct Case {
    std::vector<std::string> args;
    int jobs;
  };
  const Case cases[] = {
      {{"--fps", "30", "--video", "v.mp4"}, 8},
      {{"--fps", "30", "--video", "v.mp4"}, 7},
      {{"--fps", "30", "--from", "100", "--to", "110", "--png", "d"}, 4},
      {{"--fps", "2", "--from", "10", "--to", "13", "--png", "d"}, 6},  // one frame each
      {{"--fps", "60", "--video", "v.mkv"}, 1},
  };
  for (const Case& c : cases) {
    CapturePlan p;
    std::string error;
    ASSERT_TRUE(plan(c.args, p, error, c.jobs)) << error;
    ASSERT_EQ(p.segments.size(), static_cast<size_t>(c.jobs));
    const std::vector<float> times = clockTimesOnGrid(p.fps);
    uint64_t next = p.firstWritten;
    long total = 0;
    double highest = 0, lowest = 1e300, dearestFrame = 0;
    for (size_t k = 0; k < p.segments.size(); ++k) {
      const CaptureSegment& s = p.segments[k];
      EXPECT_EQ(s.first, next) << k;
      EXPECT_LE(s.first, s.last) << k;
      EXPECT_EQ(s.framesPlanned, static_cast<long>(s.last - s.first + 1)) << k;
      const double cost = runCost(s, times);
      highest = std::max(highest, cost);
      lowest = std::min(lowest, cost);
      for (uint64_t n = s.first; n <= s.last; ++n) dearestFrame = std::max(dearestFrame, double(writtenFrameCost(times[n])));
      next = s.last + 1;
      total += s.framesPlanned;
    }
    EXPECT_EQ(next, p.lastWritten + 1);
    EXPECT_EQ(total, p.planned);
    // Whole frames: no run may cost more than another by over one frame.
    if (c.jobs > 1 && p.planned > c.jobs) {
      EXPECT_LE(highest - lowest, dearestFrame + 1e-9) << c.args[1] << " in " << c.jobs;
    }
  }
  // The whole show in seven: the opening's frames cost twice the average, so
  // the first job takes far fewer than the next. (The even costs above
  // include the seeks: without them the last job would be 70 frames over.)
  CapturePlan p;
  std::string error;
  ASSERT_TRUE(plan({"--fps", "30", "--video", "v.mp4"}, p, error, 7)) << error;
  EXPECT_LT(p.segments[0].framesPlanned * 100, p.segments[1].framesPlanned * 80);
  EXPECT_LT(p.segments[0].last, 600u);  // inside the opening's dearest 20 s
}

TEST(CapturePlan, FrameCostsFollowTheShowAndAverageAboutOne) {
  const std::vector<float> times = clockTimesOnGrid(30);
  double sum = 0;
  for (size_t n = 0; n + 1 < times.size(); ++n) sum += writtenFrameCost(times[n]);
  const double mean = sum / static_cast<double>(times.size() - 1);
  EXPECT_NEAR(mean, 1.0, 0.15);
  EXPECT_GT(writtenFrameCost(0.0), 1.8);   // the opening's nebulae
  EXPECT_LT(writtenFrameCost(20.0), 1.0);  // the opening once they have faded
  EXPECT_EQ(writtenFrameCost(179.9), writtenFrameCost(178.0));  // the last entry holds to the end
}

TEST(CapturePlan, StillsSplitIntoRunsThatEndAtLaterStillsWithFewerStills) {
  CapturePlan p;
  std::string error;
  ASSERT_TRUE(plan({"--fps", "60", "--sheet", "s.png"}, p, error, 4)) << error;
  ASSERT_EQ(p.stillList.size(), 30u);  // 0, 6, ..., 174
  EXPECT_EQ(p.stillList.back().time, 174.0);
  ASSERT_EQ(p.segments.size(), 4u);
  size_t next = 0;
  for (const CaptureSegment& s : p.segments) {
    EXPECT_EQ(s.firstStill, next);
    EXPECT_GE(s.stillCount, 1u);
    EXPECT_EQ(s.last, p.stillList[s.firstStill + s.stillCount - 1].frame);
    next += s.stillCount;
  }
  EXPECT_EQ(next, 30u);
  EXPECT_GT(p.segments.front().stillCount, p.segments.back().stillCount);
  // More jobs than stills: each still its own job at most.
  ASSERT_TRUE(plan({"--fps", "10", "--at", "5,50,100", "--png", "d"}, p, error, 3)) << error;
  EXPECT_EQ(p.segments.size(), 3u);
}

TEST(CapturePlan, PlansThatCannotBeMadeAreRefusedWithTheirReason) {
  struct Case {
    std::vector<std::string> args;
    int jobs;
    bool jobsGiven;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {{"--fps", "1", "--from", "179.5", "--to", "179.9", "--video", "x.mp4"}, 1, true, "no frame of the 1 fps grid"},
      {{"--fps", "0.01", "--from", "1", "--png", "d"}, 1, true, "no frame"},
      {{"--fps", "10", "--from", "1", "--to", "1.5", "--png", "d"}, 6, true, "--jobs 6 is more than the 5 frames"},
      {{"--fps", "10", "--at", "5,6", "--png", "d"}, 3, true, "--jobs 3 is more than the 2 frames"},
      {{"--fps", "10", "--at", "5,5,6,5", "--png", "d"}, 3, true, "--jobs 3 is more than the 2 frames"},
      // Names round to the millisecond: 180.000 is past the show, and two
      // times 0.4 ms apart would write one file for two stills.
      {{"--fps", "10", "--at", "3,179.99999", "--png", "d"}, 1, true,
       "--at 179.99999 would be named still-180.000.png, the show's end: give times below 179.9995"},
      {{"--fps", "10", "--at", "20.0001,20.0005", "--png", "d"}, 1, true,
       "--at 20.0001 and 20.0005 would both be named still-020.000.png: give times at least 1 ms apart"},
      // The default adapts to what there is instead.
      {{"--fps", "10", "--at", "5,6", "--png", "d"}, 8, false, ""},
  };
  for (const Case& c : cases) {
    CapturePlan p;
    std::string error;
    bool ok = plan(c.args, p, error, c.jobs, c.jobsGiven);
    if (!*c.message) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(p.segments.size(), 2u);
      continue;
    }
    EXPECT_FALSE(ok) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
