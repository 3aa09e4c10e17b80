// The page's frame time under SwiftShader (headless Chromium, WebGL 2 on the
// CPU), by section of the timeline, for the frames bench_Timeline times on
// llvmpipe: the whole show on the virtual clock at BENCH_FPS (5), each frame
// from its update to the end of its GPU work (a pixel read back). Also the
// start-up, from the page's navigation to its first frame, and what a
// browser downloads. BENCH_RUNS (3) runs, one after another; each section's
// median per run, then the spread over the runs, and the load average.
// Needs the page: build-test/web (./test or `cmake --build build-test
// --target web_page` builds it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/FrameBench.h"
#include "tests/web/Browse.h"

namespace {

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double envNumber(const char* name, double fallback) {
  const char* v = getenv(name);
  return v ? atof(v) : fallback;
}

}  // namespace

int main() {
  using namespace framebench;
  const std::string page = std::string(BUILD_DIR) + "/web";
  const double fps = envNumber("BENCH_FPS", 5);
  const int runs = static_cast<int>(envNumber("BENCH_RUNS", 3));
  uintmax_t bytes = 0;
  for (const char* file : {"afterglow.html", "afterglow.js", "afterglow.wasm", "afterglow.data", "afterglow.data.js"}) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(page + "/" + file, error);
    if (error) {
      fprintf(stderr, "bench_WebTimeline: no %s/%s: build the page first (cmake --build build-test --target web_page)\n",
              page.c_str(), file);
      return 1;
    }
    printf("%-18s %10ju bytes\n", file, size);
    bytes += size;
  }
  printf("%-18s %10ju bytes\n", "download", bytes);

  std::vector<std::vector<double>> sectionMedians(SectionCount);
  std::vector<double> wholeMedians, firstFrames;
  printLoadAverage("at the start");
  char query[96];
  snprintf(query, sizeof query, "afterglow.html?fps=%g&bench", fps);
  for (int run = 0; run < runs; ++run) {
    const BrowseRun r = browse(page, query,
                               {"--wait", "document.documentElement.dataset.state == 'ended'", "--eval",
                                "JSON.stringify({first: afterglowPage.firstFrameMs, frames: afterglowPage.benchFrames})",
                                "--timeout", "1200"},
                               1500);
    if (r.status != 0 || r.evals.empty()) {
      fprintf(stderr, "bench_WebTimeline: the page did not play to its end: %s\n", r.describe().c_str());
      return 1;
    }
    const nlohmann::json result = nlohmann::json::parse(r.evals[0].get<std::string>());
    std::vector<std::vector<double>> perSection(SectionCount);
    std::vector<double> all;
    for (const auto& f : result["frames"]) {
      perSection[sectionAt(f[0].get<double>())].push_back(f[1].get<double>());
      all.push_back(f[1].get<double>());
    }
    for (int s = 0; s < SectionCount; ++s) sectionMedians[s].push_back(median(perSection[s]));
    wholeMedians.push_back(median(all));
    firstFrames.push_back(result["first"].get<double>());
    printf("run %d: %zu frames, median %.1f ms, first frame %.0f ms after navigation\n", run + 1, all.size(),
           wholeMedians.back(), firstFrames.back());
    printLoadAverage("after the run");
  }
  auto spread = [](const std::vector<double>& v) {
    char text[64];
    snprintf(text, sizeof text, "%.1f to %.1f", *std::min_element(v.begin(), v.end()),
             *std::max_element(v.begin(), v.end()));
    return std::string(text);
  };
  printf("\nFrame time by section under SwiftShader, %g frames per demo second, median ms (lowest to highest run)\n",
         fps);
  for (int s = 0; s < SectionCount; ++s)
    printf("%6.2f  %-32s %s\n", Sections[s].start, Sections[s].what, spread(sectionMedians[s]).c_str());
  printf("%6s  %-32s %s\n", "", "whole show", spread(wholeMedians).c_str());
  printf("%6s  %-32s %s\n", "", "navigation to first frame, ms", spread(firstFrames).c_str());
  return 0;
}
