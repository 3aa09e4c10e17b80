#include "capture/CapturePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "capture/CaptureOptions.h"
#include "runtime/DemoClock.h"
#include "runtime/FrameGrid.h"

namespace {

// Cost of a frame advanced without pixels, in frames drawn and written. Only
// the segment balance reads it: a job that seeks further gets fewer frames.
// Measured on llvmpipe: about 1 to 3 ms against 100 to 500 ms for a frame
// drawn, read back and encoded by one of several jobs.
const double SeekCost = 0.01;

// A time as the user would have typed it.
std::string shortest(double t) {
  char text[64];
  snprintf(text, sizeof text, "%.17g", t);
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

// Splits `frames` written frames starting at absolute frame `start` into
// `jobs` contiguous runs whose cost (seek to the run's start plus its frames)
// is as even as whole frames allow. Returns each run's first frame offset.
std::vector<long> balancedStarts(uint64_t start, long frames, int jobs) {
  // Run k ends where cost C is spent: e = C + (1 - SeekCost) * s. Bisect C
  // until the last run ends at the span's end.
  const double a = SeekCost;
  const double end = static_cast<double>(start) + frames;
  double lo = 0.0, hi = static_cast<double>(frames) + a * end + 1.0;
  for (int i = 0; i < 100; ++i) {
    double c = (lo + hi) / 2, s = static_cast<double>(start);
    for (int k = 0; k < jobs; ++k) s = c + (1.0 - a) * s;
    (s < end ? lo : hi) = c;
  }
  std::vector<long> starts;
  double s = static_cast<double>(start);
  for (int k = 0; k < jobs; ++k) {
    long offset = std::lround(s - static_cast<double>(start));
    // Every run keeps at least one frame, whatever the rounding did.
    offset = std::max(offset, starts.empty() ? 0L : starts.back() + 1);
    offset = std::min(offset, frames - (jobs - k));
    starts.push_back(offset);
    s = hi + (1.0 - a) * s;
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

int defaultJobCount(int cores) {
  // About two cores per job: each job has its own update and vertex work on
  // its main thread, its own encoder, and a share of llvmpipe's threads.
  return std::max(1, std::min(16, cores / 2));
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
    std::vector<long> starts = balancedStarts(plan.firstWritten, plan.planned, jobs);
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
