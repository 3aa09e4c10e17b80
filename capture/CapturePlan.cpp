#include "capture/CapturePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/FrameGrid.h"
#include "capture/CaptureOptions.h"
#include "runtime/DemoClock.h"

namespace {

// What a written frame costs, relative to the show's average, from the show
// time on: the mean time per frame written, read back and encoded by each of
// 15 jobs of one rasteriser thread (the default on 15 cores), llvmpipe,
// 2026-12-19, over the show's mean. Seven jobs of two threads gave the same
// shape. The opening's nebulae fill the picture many times over and cost
// twice the average; the terrain's close flight at 86 s nearly as much. Only
// the balance reads it: a wrong figure makes one job end later, never a
// different frame.
struct CostFrom {
  double time;
  double cost;
};
const CostFrom FrameCosts[] = {
    {0.0, 2.0},    {6.0, 1.75},  {10.0, 1.4},  {12.0, 1.15},  {16.0, 0.85},  {34.0, 1.0},   {52.0, 0.87},
    {80.0, 1.07},  {86.0, 1.65}, {90.0, 1.1},  {98.0, 1.3},   {100.0, 1.05}, {108.0, 1.3},  {110.0, 0.85},
    {128.0, 0.95}, {140.0, 1.05}, {144.0, 0.88}, {156.0, 1.15}, {158.0, 0.94}, {160.0, 0.81}, {178.0, 0.69},
};

// A time as the user would have typed it.
std::string shortest(double t) {
  char text[64];
  for (int digits = 1; digits <= 17; ++digits) {
    snprintf(text, sizeof text, "%.*g", digits, t);
    if (strtod(text, nullptr) == t) break;
  }
  return text;
}

std::string stillName(double t) {
  char name[64];
  snprintf(name, sizeof name, "still-%07.3f.png", t);
  return name;
}

// Splits the written frames [start, start + frames) into `jobs` contiguous
// runs whose cost (the seek to the run's start plus its frames, each at
// writtenFrameCost of its time) is as even as whole frames allow. `times`
// holds every frame's show time. Returns each run's first frame offset.
std::vector<long> balancedStarts(uint64_t start, long frames, int jobs, const std::vector<float>& times) {
  // prefix[i]: the cost of the span's first i frames.
  std::vector<double> prefix(static_cast<size_t>(frames) + 1, 0.0);
  for (long i = 0; i < frames; ++i)
    prefix[i + 1] = prefix[i] + writtenFrameCost(times[start + static_cast<uint64_t>(i)]);
  // Where `jobs` runs of cost at most C each (but one frame at least) get
  // to; bisect the least C that reaches the span's end.
  auto walk = [&](double c, std::vector<long>* starts) {
    long s = 0;
    for (int k = 0; k < jobs && s < frames; ++k) {
      if (starts) starts->push_back(s);
      const double budget = c - SeekCost * static_cast<double>(start + static_cast<uint64_t>(s)) + prefix[s];
      long e = static_cast<long>(std::upper_bound(prefix.begin() + s + 1, prefix.end(), budget) - prefix.begin()) - 1;
      s = std::max(e, s + 1);
    }
    return s;
  };
  double lo = 0.0, hi = prefix[frames] + SeekCost * static_cast<double>(start + frames) + 1.0;
  for (int i = 0; i < 100; ++i) {
    const double c = (lo + hi) / 2;
    (walk(c, nullptr) < frames ? lo : hi) = c;
  }
  std::vector<long> starts;
  walk(hi, &starts);
  // Fewer runs than jobs when one frame's cost exceeds the balance: every job
  // still gets a frame, the later runs split off the span's end.
  while (static_cast<int>(starts.size()) < jobs) starts.push_back(starts.back() + 1);
  for (int k = jobs - 1; k >= 0; --k) {
    const long latest = frames - (jobs - k);
    if (starts[k] > latest) starts[k] = latest;
  }
  return starts;
}

}  // namespace

std::string CapturePlan::frameName(uint64_t n) {
  char name[64];
  snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(n));
  return name;
}

FrameAction CapturePlan::action(const CaptureSegment& segment, uint64_t n) const {
  bool written = false;
  if (stills) {
    for (size_t i = segment.firstStill; i < segment.firstStill + segment.stillCount; ++i)
      written = written || stillList[i].frame == n;
  } else {
    written = n >= segment.first && n <= segment.last;
  }
  if (written) return FrameAction::Write;
  // Frame 0 is drawn even when seeking: its passes run before the first
  // letterbox scissor box is set, so they fill the render targets' bands,
  // which later frames never clear and the blurs sample at the band edges.
  if (!seek || n == 0) return FrameAction::Draw;
  return FrameAction::Advance;
}

double writtenFrameCost(double time) {
  double cost = FrameCosts[0].cost;
  for (const CostFrom& c : FrameCosts)
    if (time >= c.time) cost = c.cost;
  return cost;
}

int defaultJobCount(int cores) {
  // One job a core, each with one rasteriser thread beside its drawing
  // thread: llvmpipe's threads wait for each other at every render-target
  // switch of a frame, so fewer threads a job waste less. Whole show at 30
  // fps on 15 cores: 15 jobs 82 to 86 s and 1,100 to 1,160 s of CPU, where 7
  // jobs of two threads took 110 to 133 s and 1,150 to 1,380 s; on 2 cores 2
  // jobs took 62 s for 20 s of the show where 1 job of two threads took 81.
  return std::max(1, std::min(16, cores));
}

std::vector<double> sheetTimes(double every) {
  std::vector<double> times;
  for (long k = 0;; ++k) {
    double t = k * every;
    if (t >= DemoEndTime) break;
    times.push_back(t);
  }
  return times;
}

bool planCapture(const CaptureOptions& o, int jobs, bool jobsGiven, CapturePlan& plan, std::string& error) {
  plan = CapturePlan();
  plan.fps = o.fps;
  plan.seek = o.seek;
  plan.warmUp = o.warmUp;
  // clockTimesOnGrid lists frames 0..k where frame k's advance passes 180 s:
  // frame k is never presented, frame k - 1 is the last one.
  const std::vector<float> times = clockTimesOnGrid(o.fps);
  if (times.size() < 2) {
    error = "no frame of the show is presented at this --fps";
    return false;
  }
  plan.showLastFrame = times.size() - 2;

  std::vector<double> stillTimes = o.sheetFile.empty() ? o.at : sheetTimes(o.every);
  plan.stills = !stillTimes.empty();
  char rate[32];
  snprintf(rate, sizeof rate, "%g", o.fps);
  if (plan.stills) {
    for (double t : stillTimes) {
      const std::string name = stillName(t);
      if (o.sheetFile.empty()) {
        // The name rounds to the millisecond: it must still be a time the
        // show has, and each name one file, counted once.
        if (name == stillName(DemoEndTime)) {
          error = "--at " + shortest(t) + " would be named " + name + ", the show's end: give times below 179.9995";
          return false;
        }
        if (!plan.stillList.empty() && plan.stillList.back().name == name) {
          if (plan.stillList.back().time == t) continue;
          error = "--at " + shortest(plan.stillList.back().time) + " and " + shortest(t) + " would both be named " +
                  name + ": give times at least 1 ms apart";
          return false;
        }
      }
      uint64_t frame = std::min(nearestFrame(o.fps, t), plan.showLastFrame);
      plan.stillList.push_back(PlannedStill{t, frame, name});
    }
    plan.planned = static_cast<long>(plan.stillList.size());
  } else {
    plan.firstWritten = firstFrameFrom(o.fps, o.from);
    const uint64_t end = firstFrameFrom(o.fps, o.to);  // first frame not written
    if (end <= plan.firstWritten || plan.firstWritten > plan.showLastFrame) {
      error = std::string("no frame of the ") + rate + " fps grid lies between --from and --to: widen the span or raise --fps";
      return false;
    }
    plan.lastWritten = std::min(end - 1, plan.showLastFrame);
    plan.planned = static_cast<long>(plan.lastWritten - plan.firstWritten + 1);
  }

  if (jobs > plan.planned) {
    if (jobsGiven) {
      char text[160];
      snprintf(text, sizeof text, "--jobs %d is more than the %ld frames to write", jobs, plan.planned);
      error = text;
      return false;
    }
    jobs = static_cast<int>(plan.planned);
  }
  jobs = std::max(jobs, 1);

  if (plan.stills) {
    // Stills: seeking dominates, so balance by the frame each job reaches:
    // the job with the last still seeks furthest and takes the fewest.
    const size_t count = plan.stillList.size();
    std::vector<double> cost(count);
    for (size_t i = 0; i < count; ++i) cost[i] = SeekCost * static_cast<double>(plan.stillList[i].frame);
    // Bisect the largest job cost C: a job ending at still j costs
    // SeekCost * frame(j) + its still count; runs are filled greedily from
    // the first still.
    auto jobsFor = [&](double c, std::vector<size_t>* starts) {
      int used = 0;
      size_t i = 0;
      while (i < count) {
        size_t j = i;
        while (j + 1 < count && cost[j + 1] + static_cast<double>(j + 2 - i) <= c) ++j;
        if (starts) starts->push_back(i);
        ++used;
        i = j + 1;
      }
      return used;
    };
    double lo = 0.0, hi = cost[count - 1] + static_cast<double>(count) + 1.0;
    for (int k = 0; k < 100; ++k) {
      double c = (lo + hi) / 2;
      (jobsFor(c, nullptr) > jobs ? lo : hi) = c;
    }
    std::vector<size_t> starts;
    jobsFor(hi, &starts);
    // Fewer runs than jobs when the stills cannot use them all: split the
    // longest runs until every job has work (or every still its own job).
    while (static_cast<int>(starts.size()) < jobs) {
      size_t best = 0, bestLength = 0;
      for (size_t k = 0; k < starts.size(); ++k) {
        size_t length = (k + 1 < starts.size() ? starts[k + 1] : count) - starts[k];
        if (length > bestLength) best = k, bestLength = length;
      }
      if (bestLength < 2) break;
      starts.insert(starts.begin() + static_cast<long>(best) + 1, starts[best] + bestLength / 2);
    }
    for (size_t k = 0; k < starts.size(); ++k) {
      CaptureSegment s;
      s.firstStill = starts[k];
      s.stillCount = (k + 1 < starts.size() ? starts[k + 1] : count) - starts[k];
      s.first = plan.stillList[s.firstStill].frame;
      s.last = plan.stillList[s.firstStill + s.stillCount - 1].frame;
      s.framesPlanned = static_cast<long>(s.stillCount);
      plan.segments.push_back(s);
    }
  } else {
    std::vector<long> starts = balancedStarts(plan.firstWritten, plan.planned, jobs, times);
    for (size_t k = 0; k < starts.size(); ++k) {
      long next = k + 1 < starts.size() ? starts[k + 1] : plan.planned;
      CaptureSegment s;
      s.first = plan.firstWritten + static_cast<uint64_t>(starts[k]);
      s.last = plan.firstWritten + static_cast<uint64_t>(next) - 1;
      s.framesPlanned = next - starts[k];
      plan.segments.push_back(s);
    }
  }
  return true;
}

bool keepOnlySegment(CapturePlan& plan, uint64_t first, uint64_t last) {
  CaptureSegment s;
  if (plan.stills) {
    if (first > last || last >= plan.stillList.size()) return false;
    s.firstStill = first;
    s.stillCount = last - first + 1;
    s.first = plan.stillList[first].frame;
    s.last = plan.stillList[last].frame;
    s.framesPlanned = static_cast<long>(s.stillCount);
  } else {
    if (first > last || first < plan.firstWritten || last > plan.lastWritten) return false;
    s.first = first;
    s.last = last;
    s.framesPlanned = static_cast<long>(last - first + 1);
  }
  plan.segments.assign(1, s);
  return true;
}
