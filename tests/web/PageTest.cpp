// The show's page (the web build in BUILD_DIR/web) in headless Chromium,
// WebGL 2 on SwiftShader, served on 127.0.0.1 by tests/web/browse.
// - It starts from its button, reaches "playing" with no console error and
//   runs on; Escape ends it. At at=T it starts at T and runs on from there.
// - Its frames are the desktop's: at fps=10&step&at=T, for one moment of
//   every scene and the first and last frame, the canvas against
//   afterglow-capture --fps 10 --at T by PSNR, each over a threshold set
//   just under what was measured. The next frame and a transposed normal
//   matrix fall far below theirs: the comparison can fail.
// - Without WebGL 2, without the data package, or with a file missing from
//   it, the page says so in one line and stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "base/FrameGrid.h"
#include "capture/PngFile.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/web/Browse.h"

namespace {

namespace fs = std::filesystem;

const std::string PageDir = WEB_PAGE_DIR;
const double Fps = 10.0;
const char* const StateIs = "document.documentElement.dataset.state == ";

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

Rgb readRgb(const std::string& path) {
  Rgb p;
  if (!readPngFile(path, p.width, p.height, p.pixels)) p.width = 0;
  return p;
}

// Over all three channels, in dB; infinite for equal pictures.
double psnr(const Rgb& a, const Rgb& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return -1.0;
  double sum = 0.0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const double d = static_cast<double>(a.pixels[i]) - b.pixels[i];
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(a.pixels.size());
  return mse == 0.0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::string state(const std::string& name) { return std::string(StateIs) + "'" + name + "'"; }

// One moment of each scene, the first frame and the last one shown. The
// thresholds sit a decibel or so under what SwiftShader gave against
// llvmpipe; the low ones are where the two rasterisers round far geometry
// differently (the checker planes are two triangles 5000 units wide, the
// terrain's silhouette and water line follow per-vertex heights).
struct Moment {
  double time;
  double minPsnr;
  const char* scene;
};
const Moment Moments[] = {
    {0.0, 47.0, "first frame"},
    {10.0, 47.0, "space, motes and nebulae"},
    {23.5, 47.5, "title"},
    {40.0, 46.0, "corridor and houses"},
    {52.0, 46.0, "phong spheres flashing"},
    {65.0, 46.5, "spheres"},
    {95.0, 37.5, "terrain with river and beams"},
    {105.0, 42.0, "terrain, snow"},
    {120.0, 23.0, "checker planes"},
    {142.0, 35.5, "terrain again"},
    {146.0, 47.0, "spheres again"},
    {150.0, 48.0, "space again"},
    {165.0, 47.5, "smoke spiral, greetings"},
    {177.0, 47.0, "the end"},
    {179.9, 47.5, "last frame"},
};
// The next frame after this moment stands in for a picture that is wrong.
const double NextFrameAfter = 40.0;
// Transposed, the normal matrix breaks the lit spheres.
const double LitMoment = 52.0;

uint64_t frameOf(double t) {
  const uint64_t lastShown = clockTimesOnGrid(Fps).size() - 2;
  return std::min(nearestFrame(Fps, t), lastShown);
}

std::string timeList() {
  std::ostringstream list;
  for (const Moment& m : Moments) list << (&m == Moments ? "" : ",") << m.time;
  return list.str();
}

// The page at the first moment, then stepped to each frame in turn: each
// canvas PUT to the upload folder as still-<frame>.png.
std::string steppingScript(const std::vector<uint64_t>& frames) {
  std::ostringstream js;
  js << "(async () => {"
        " const root = document.documentElement;"
        " const pause = () => new Promise(r => setTimeout(r, 5));"
        " for (const f of [";
  for (size_t i = 0; i < frames.size(); ++i) js << (i ? "," : "") << frames[i];
  js << "]) {"
        "  const shown = Number(root.dataset.frame);"
        "  if (f > shown) { Module._afterglowStep(f - shown); while (Number(root.dataset.frame) != f) await pause(); }"
        "  const png = await new Promise(r => document.getElementById('canvas').toBlob(r, 'image/png'));"
        "  await fetch('/upload/still-' + f + '.png', {method: 'PUT', body: png});"
        " }"
        " return 'stepped';"
        "})()";
  return js.str();
}

class WebStills : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir("web-stills");
    const ProcessResult desktop = runProcess(
        {DEMO_CAPTURE_EXE, "--fps", "10", "--at", timeList(), "--png", folder_->path() + "/desktop", "--quiet"}, {},
        "", 600);
    desktopLog_ = desktop.out + desktop.err;
    std::vector<uint64_t> frames;
    for (const Moment& m : Moments) {
      frames.push_back(frameOf(m.time));
      if (m.time == NextFrameAfter) frames.push_back(frameOf(m.time) + 1);
    }
    fs::create_directories(folder_->path() + "/web");
    const std::string first = std::to_string(Moments[0].time);
    web_ = browse(PageDir, "afterglow.html?fps=10&step&at=" + first,
                  {"--wait", state("paused"), "--eval", steppingScript(frames), "--upload-dir",
                   folder_->path() + "/web", "--timeout", "300"},
                  600);
  }
  static void TearDownTestSuite() {
    if (!getenv("KEEP_TEST_FILES")) delete folder_;
  }

  static Rgb desktopAt(double t) {
    char name[64];
    snprintf(name, sizeof name, "/desktop/still-%07.3f.png", t);
    return readRgb(folder_->path() + name);
  }
  static Rgb webFrame(uint64_t frame) { return readRgb(folder_->path() + "/web/still-" + std::to_string(frame) + ".png"); }

  static inline TempDir* folder_ = nullptr;
  static inline BrowseRun web_;
  static inline std::string desktopLog_;
};

TEST_F(WebStills, EveryMomentIsTheDesktopCapturesFrame) {
  ASSERT_EQ(web_.status, 0) << web_.describe();
  ASSERT_EQ(web_.evals[0], "stepped") << web_.describe();
  for (const Moment& m : Moments) {
    const Rgb desktop = desktopAt(m.time);
    const Rgb web = webFrame(frameOf(m.time));
    ASSERT_EQ(desktop.width, 1024) << "no desktop still at " << m.time << " s: " << desktopLog_;
    ASSERT_EQ(web.width, 1024) << "no canvas at " << m.time << " s";
    ASSERT_EQ(web.height, 768);
    const double db = psnr(desktop, web);
    printf("  %6.1f s  %-32s %6.2f dB (at least %.1f)\n", m.time, m.scene, db, m.minPsnr);
    EXPECT_GE(db, m.minPsnr) << m.scene << " at " << m.time << " s (pictures in " << folder_->path() << ")";
  }
}

TEST_F(WebStills, TheNextFrameFallsFarBelowTheThreshold) {
  ASSERT_EQ(web_.status, 0) << web_.describe();
  const Moment* moment = nullptr;
  for (const Moment& m : Moments)
    if (m.time == NextFrameAfter) moment = &m;
  ASSERT_TRUE(moment);
  const double db = psnr(desktopAt(NextFrameAfter), webFrame(frameOf(NextFrameAfter) + 1));
  EXPECT_GT(db, 0.0) << "the next frame was not written";
  EXPECT_LT(db, moment->minPsnr - 10.0);
}

TEST_F(WebStills, ATransposedNormalMatrixFallsFarBelowTheThreshold) {
  const Moment* moment = nullptr;
  for (const Moment& m : Moments)
    if (m.time == LitMoment) moment = &m;
  ASSERT_TRUE(moment);
  TempDir shot("web-normals");
  const BrowseRun run = browse(PageDir, "afterglow.html?fps=10&step&fault=normals&at=" + std::to_string(LitMoment),
                               {"--wait", state("paused"), "--screenshot", shot / "canvas.png"});
  ASSERT_EQ(run.status, 0) << run.describe();
  const double db = psnr(desktopAt(LitMoment), readRgb(shot / "canvas.png"));
  EXPECT_GT(db, 0.0) << "no screenshot";
  EXPECT_LT(db, moment->minPsnr - 10.0);
}

TEST(WebPage, StartsFromItsButtonPlaysWithoutAConsoleErrorAndEndsOnEscape) {
  const BrowseRun run =
      browse(PageDir, "afterglow.html",
             {"--click", "#notice button", "--wait", state("playing"), "--eval",
              // Three frames, however long a loaded machine takes (a minute at most).
              "new Promise(r => { const start = performance.now(); const poll = () => {"
              " const frame = Number(document.documentElement.dataset.frame);"
              " if (frame >= 3 || performance.now() - start > 60000) r(frame); else setTimeout(poll, 50); }; poll(); })",
              "--eval",
              "document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));"
              " new Promise(r => setTimeout(() => r(document.documentElement.dataset.state), 200))"});
  ASSERT_EQ(run.status, 0) << run.describe();
  EXPECT_TRUE(run.errors.empty()) << run.describe();
  EXPECT_GE(run.evals[0].get<double>(), 3.0) << "frames within a minute of playing";
  EXPECT_EQ(run.evals[1], "ended");
  for (const std::string& line : run.console) EXPECT_EQ(line.find("Music off"), std::string::npos) << line;
}

// ?at=T on the real clock: the frames before T run without pixels (seconds
// of them), and the show, music and all, goes on from T afterwards, not from
// wherever the music would have got to meanwhile.
TEST(WebPage, StartsAtTheMomentItIsGivenAndPlaysOnFromThere) {
  // Each reading is [demo time, wall seconds]: the first is the page's own
  // note of where play began, the second waits for the show to pass 20.5 s
  // (20 s at most), so a busy machine's slow first frames after the seek
  // (they compile program variants) cannot fail it; the show's advance is
  // held to the wall time that passed between the two.
  const std::string reading = "[Number(document.documentElement.dataset.time), performance.now() / 1000]";
  const std::string onward = "new Promise(r => { const end = performance.now() + 20000; const look = () => {"
                             " const t = Number(document.documentElement.dataset.time);"
                             " if (t >= 20.5 || performance.now() > end) r(" +
                             reading + "); else setTimeout(look, 20); }; look(); })";
  const BrowseRun run =
      browse(PageDir, "afterglow.html?at=20",
             {"--click", "#notice button", "--wait", state("playing"), "--eval", "afterglowPage.playingFrom", "--eval",
              onward},
             180);
  ASSERT_EQ(run.status, 0) << run.describe();
  const double first = run.evals[0][0].get<double>(), later = run.evals[1][0].get<double>();
  const double wall = run.evals[1][1].get<double>() - run.evals[0][1].get<double>();
  EXPECT_NEAR(first, 20.0, 0.02) << "the first frame shown";
  EXPECT_GE(later, 20.5) << "the show does not run on";
  // A frame's slack; the music run on through the seek put the show 3.4 s
  // past the wall time.
  EXPECT_LT(later - first, wall + 0.5) << "the show jumped past the seek: " << later - first << " s of show in " << wall
                                       << " s of wall time";
}

// The page's one line for a failure, and that it is one line in the page.
std::string failureOf(const BrowseRun& run) {
  if (run.evals.size() < 2 || !run.evals[0].is_string() || !run.evals[1].is_string()) return "";
  const std::string line = run.evals[1];
  EXPECT_EQ(line.find('\n'), std::string::npos) << "more than one line in the page: " << line;
  return run.evals[0];
}

BrowseRun openFailing(const std::string& root, const std::vector<std::string>& more = {}) {
  std::vector<std::string> options = {"--wait", "document.documentElement.dataset.state.startsWith('error')",
                                      "--eval", "document.documentElement.dataset.state",
                                      "--eval", "document.getElementById('notice').innerText.trim()",
                                      "--allow-errors"};
  options.insert(options.end(), more.begin(), more.end());
  return browse(root, "afterglow.html?fps=10&step", options);
}

TEST(WebPage, WithoutWebGl2ItSaysSoInOneLine) {
  const BrowseRun run = openFailing(PageDir, {"--chromium-flag=--disable-webgl2"});
  ASSERT_EQ(run.status, 0) << run.describe();
  EXPECT_EQ(failureOf(run), "error: This browser has no WebGL 2, which the show needs (try a current Chrome, "
                            "Firefox or Safari)");
}

// A copy of the page whose data package is made here, from the build's data
// folder less `missing` (or no package at all when `missing` is empty).
std::string pageWithData(const TempDir& dir, const std::string& missing) {
  for (const char* file : {"afterglow.html", "afterglow.js", "afterglow.wasm", "afterglow.data.js"})
    fs::copy_file(PageDir + "/" + file, dir / file);
  if (missing.empty()) return dir.path();
  fs::copy(std::string(BUILD_DIR) + "/data", dir / "data", fs::copy_options::recursive);
  fs::remove(dir / ("data/" + missing));
  const ProcessResult packed = runProcess(
      {FILE_PACKAGER, dir / "afterglow.data", "--preload", dir / "data@/data", "--js-output=" + dir / "afterglow.data.js"});
  EXPECT_TRUE(packed.exited && packed.exitCode == 0) << packed.out << packed.err;
  return dir.path();
}

TEST(WebPage, AFileMissingFromTheDataPackageSaysWhichInOneLine) {
  TempDir dir("web-missing");
  const BrowseRun run = openFailing(pageWithData(dir, "sprite2.BMP"));
  ASSERT_EQ(run.status, 0) << run.describe();
  EXPECT_EQ(failureOf(run),
            "error: Couldn't load image data/sprite2.BMP: No such file or directory in the data folder /data");
}

TEST(WebPage, AMissingDataPackageSaysSoInOneLine) {
  TempDir dir("web-nodata");
  const BrowseRun run = openFailing(pageWithData(dir, ""));
  ASSERT_EQ(run.status, 0) << run.describe();
  EXPECT_EQ(failureOf(run).rfind("error: Couldn't load the show's data (afterglow.data)", 0), 0u) << failureOf(run);
}

}  // namespace
