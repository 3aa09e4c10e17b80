// The live demo's studio end to end, on a private display and under both SDL
// 1.2 libraries, driven with real key presses (xdotool) and read back from the
// screen (x11grab) and from what the sound device received (SDL's disk audio
// driver writes it to a file):
// - the frame held by --studio --from T --paused is the capture's still at T
//   at 60 fps, byte for byte; paused, picture and music stand still; a seek
//   forward and back to T gives that picture again, in the same window;
// - the music starts at the seek's time, to the sample, shifted by
//   --av-offset;
// - an edited shader shows after R and after saving; a broken one keeps the
//   old program and the demo lives on;
// - the overlay and a loop marked with keys;
// - --window: the show in a titled window, with the pointer and the offset.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "base/FrameGrid.h"
#include "tests/e2e/E2E.h"
#include "tests/e2e/XCursor.h"
#include "tests/e2e/XWindowMark.h"
#include "tests/support/TempDir.h"

namespace {

const double T = 30.0;
const double SeekFps = 60.0;
const char* const Still = "still-030.000.png";

std::string shortText(double v) {
  char text[32];
  snprintf(text, sizeof text, "%g", v);
  return text;
}

// What the sound device received, as stereo frames.
std::vector<int16_t> deviceSamples(const std::string& file) {
  const std::string bytes = readFile(file);
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// The sample frame the music must start from when the studio begins playing
// after its start-up seek to `t`: the clock's time of the frame after the one
// the seek shows (the clock has advanced past the shown frame), to the
// sample, less the offset.
int64_t startFrameAfterSeek(double t, double offsetMs) {
  const std::vector<float> times = clockTimesOnGrid(SeekFps);
  const uint64_t shown = nearestFrame(SeekFps, t);
  return std::llround(static_cast<double>(times[shown + 1]) * MusicRate) - std::llround(offsetMs * MusicRate / 1000.0);
}

struct Heard {
  bool found = false;
  long at = 0;       // device frame where the music begins
  long frames = 0;   // how long the device got exactly the music from there
  long silentAfter = 0;  // frames of silence after that, to the end
  long total = 0;
  std::string why;
};

// Looks for the music from sample frame `start` in the device's stream:
// silence, then exactly those samples. The first non-zero frame fixes where
// it must begin (less the music's own leading zeros).
Heard musicFrom(const std::vector<int16_t>& device, const Sound& music, int64_t start) {
  Heard h;
  const long total = static_cast<long>(device.size() / 2);
  h.total = total;
  long first = 0;
  while (first < total && device[2 * first] == 0 && device[2 * first + 1] == 0) ++first;
  if (first == total) {
    h.why = "the device received nothing but silence";
    return h;
  }
  const int16_t* pcm = music.samples.data();
  long zeros = 0;
  while (pcm[2 * (start + zeros)] == 0 && pcm[2 * (start + zeros) + 1] == 0) ++zeros;
  h.at = first - zeros;
  long n = 0;
  while (h.at + n < total && static_cast<size_t>(start + n) < music.frames() &&
         device[2 * (h.at + n)] == pcm[2 * (start + n)] && device[2 * (h.at + n) + 1] == pcm[2 * (start + n) + 1])
    ++n;
  h.frames = n;
  h.found = n >= MusicRate / 10;
  if (!h.found) {
    // Say where the device's sound comes from instead, if it is the music.
    const long window = std::min<long>(1024, total - first);
    for (long s = std::max<long>(0, start - 5 * MusicRate); s < start + 5 * MusicRate; ++s)
      if (std::memcmp(pcm + 2 * s, device.data() + 2 * first, static_cast<size_t>(window) * 4) == 0) {
        h.why = "the music starts at sample frame " + std::to_string(s - (first - h.at)) + ", not " +
                std::to_string(start);
        return h;
      }
    h.why = "the device's sound is not the music from sample frame " + std::to_string(start) + " (it matches " +
            std::to_string(n) + " frames)";
    return h;
  }
  long silent = 0;
  for (long k = total - 1; k >= h.at + n && device[2 * k] == 0 && device[2 * k + 1] == 0; --k) ++silent;
  h.silentAfter = silent;
  return h;
}

// How often the device got the music's tenth of a second from sample frame
// `start` (its leading silence skipped), each time to the sample.
size_t timesHeard(const std::vector<int16_t>& device, const Sound& music, int64_t start) {
  const int16_t* pcm = music.samples.data();
  while (pcm[2 * start] == 0 && pcm[2 * start + 1] == 0) ++start;
  const size_t span = 2 * (MusicRate / 10);
  const int16_t* from = pcm + 2 * start;
  size_t times = 0;
  for (size_t at = 0; at + span <= device.size(); at += 2)
    if (device[at] == from[0] && device[at + 1] == from[1] &&
        std::memcmp(device.data() + at, from, span * sizeof(int16_t)) == 0) {
      ++times;
      at += span - 2;
    }
  return times;
}

// One or more keys ("Left h"), pressed one after the other.
void key(const PrivateDisplay& display, const std::string& name) {
  std::vector<std::string> argv = {"/usr/bin/xdotool", "key"};
  std::istringstream names(name);
  for (std::string each; names >> each;) argv.push_back(each);
  ProcessResult r = runProcess(argv, {display.env()});
  EXPECT_EQ(r.exitCode, 0) << "xdotool key " << name << ": " << r.err;
}

bool samePicture(const Picture& a, const Picture& b) { return a.width == b.width && a.rgb == b.rgb; }

// The X id of the demo's window ("Afterglow"); 0 when there is none.
unsigned long demoWindow(const PrivateDisplay& display) {
  ProcessResult r = runProcess({"/usr/bin/xdotool", "search", "--name", "^Afterglow$"}, {display.env()});
  return r.exitCode == 0 ? std::stoul(r.out) : 0;
}

// Grabs the screen until `want` says yes or the time is up; the last grab.
template <class Want>
Picture grabUntil(Child& demo, const PrivateDisplay& display, const std::string& png, double seconds, Want want) {
  Picture p;
  for (double waited = 0; waited < seconds; waited += 0.5) {
    p = grabScreen(display, png);
    if (p.width == 1024 && want(p)) return p;
    demo.keepReading(0.5);
  }
  return p;
}

// Reads output until `text` has appeared more than `seen` times on stderr.
bool waitForAnother(Child& demo, const std::string& text, size_t seen, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.1) {
    if (countOf(demo.err(), text) > seen) return true;
    demo.keepReading(0.1);
  }
  return countOf(demo.err(), text) > seen;
}

std::vector<std::string> studioEnv(const PrivateDisplay& display, const SdlUnderTest& sdl, const std::string& audio) {
  // The disk driver writes one buffer per delay: 20 ms keeps it about as
  // fast as the music plays (SDL 1.2's default is 150 ms a buffer).
  return withEnv({display.env(), "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio, "SDL_DISKAUDIODELAY=20",
                  "LP_NUM_THREADS=2"},
                 sdl.env);
}

class Studio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>("studiostill");
    ProcessResult r = capture({"--fps", shortText(SeekFps), "--at", shortText(T), "--png", dir_->path()}, 300);
    log_ = r.err;
    still_ = readPicture(*dir_ / Still);
    std::string why;
    music_.reset(Sound::decode(BUILD_DIR "/data/music.mp3", &why));
  }
  static void TearDownTestSuite() {
    music_.reset();
    dir_.reset();
  }
  void SetUp() override {
    ASSERT_EQ(still_.width, 1024) << "no capture still at " << T << " s:\n" << log_;
    ASSERT_TRUE(music_);
  }
  static bool isStill(const Picture& p) { return samePicture(p, still_); }
  // Grabs until the screen shows the capture's still (the start-up seek is
  // done and the frame held) or two minutes have passed.
  static bool reachesTheStill(Child& demo, const PrivateDisplay& display, const std::string& png) {
    return isStill(grabUntil(demo, display, png, 120, isStill));
  }

  static inline std::unique_ptr<TempDir> dir_;
  static inline std::string log_;
  static inline Picture still_;
  static inline std::unique_ptr<Sound> music_;
};

TEST_F(Studio, HeldFrameIsTheCapturesStillAndPictureAndMusicStandStill) {
  for (const SdlUnderTest& sdl : bothSdls()) {
    SCOPED_TRACE(sdl.name);
    TempDir dir("studio");
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const std::string audio = dir / "device.raw", png = dir / "screen.png";
    Child demo({DEMO_EXE, "--studio", "--from", shortText(T), "--paused"}, studioEnv(display, sdl, audio), BUILD_DIR);
    ASSERT_TRUE(reachesTheStill(demo, display, png))
        << "the held frame is not the capture's still at " << T << " s: see " << png << "\n" << demo.err();
    demo.keepReading(1.0);
    EXPECT_TRUE(isStill(grabScreen(display, png))) << "the held frame moved";

    // The overlay goes into the top band, over the finished frame: the
    // picture between the bands stays the capture's.
    key(display, "h");
    const std::string withOverlay = dir / "overlay.png";
    Picture over = grabUntil(demo, display, withOverlay, 10, [](const Picture& p) { return p.maxLevel(0, 0, 1024, 100) > 0; });
    EXPECT_GT(over.maxLevel(0, 0, 1024, 100), 200) << "no overlay in " << withOverlay;
    EXPECT_TRUE(std::equal(over.rgb.begin() + 100 * 1024 * 3, over.rgb.end(), still_.rgb.begin() + 100 * 1024 * 3))
        << "the overlay reached the picture: see " << withOverlay;
    key(display, "h");
    EXPECT_TRUE(isStill(grabUntil(demo, display, png, 10, isStill))) << "H did not hide the overlay";

    // Forward in the running show, then back, which rebuilds the show in
    // place and seeks from 0: the same frame as the first visit, in the same
    // window (a window made again could get the old id, not its properties).
    const unsigned long window = demoWindow(display);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(markWindow(display.name(), window, "before Left"));
    key(display, "Right");
    Picture previous;
    Picture later = grabUntil(demo, display, png, 60, [&](const Picture& p) {
      // Settled: the seek's progress line has gone, two grabs agree.
      const bool settled = !isStill(p) && samePicture(p, previous);
      previous = p;
      return settled;
    });
    EXPECT_FALSE(isStill(later)) << "Right did not move the picture";
    key(display, "Left");
    EXPECT_TRUE(reachesTheStill(demo, display, png))
        << "the seek back to " << T << " s shows another frame: see " << png << "\n" << demo.err();
    EXPECT_EQ(windowMark(display.name(), window), "before Left") << "Left made another window";
    EXPECT_EQ(demoWindow(display), window);
    demo.keepReading(1.0);
    std::vector<int16_t> device = deviceSamples(audio);
    EXPECT_GT(device.size(), 0u);
    EXPECT_EQ(musicFrom(device, *music_, 0).why, "the device received nothing but silence");

    // Play a moment, pause again: the music from the held frame's clock on,
    // to the sample, and then only silence while the picture stands.
    key(display, "space");
    demo.keepReading(1.5);
    key(display, "space");
    demo.keepReading(1.0);
    const Picture paused = grabScreen(display, png);
    demo.keepReading(1.0);
    EXPECT_TRUE(samePicture(grabScreen(display, png), paused)) << "the paused picture moved";
    EXPECT_FALSE(isStill(paused)) << "Space did not play";
    device = deviceSamples(audio);
    Heard heard = musicFrom(device, *music_, startFrameAfterSeek(T, 0));
    EXPECT_TRUE(heard.found) << heard.why;
    EXPECT_GE(heard.frames, MusicRate / 2) << "too little music between the two presses";
    EXPECT_GE(heard.silentAfter, MusicRate / 2) << "the music went on after the pause";
    EXPECT_EQ(heard.at + heard.frames + heard.silentAfter, heard.total) << "something else than silence after the pause";

    key(display, "Escape");
    ProcessResult r = demo.finish(30);
    ASSERT_TRUE(r.exited) << "signal " << r.signal;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(countOf(r.err, "GL error"), 0u) << r.err;
  }
}

TEST_F(Studio, TheMusicStartsAtTheSeeksTimeShiftedByTheOffsetToTheSample) {
  const double offsets[] = {0.0, 250.0, -250.0};
  for (const SdlUnderTest& sdl : bothSdls())
    for (double offset : offsets) {
      SCOPED_TRACE(std::string(sdl.name) + ", --av-offset " + shortText(offset));
      TempDir dir("studioav");
      PrivateDisplay display;
      ASSERT_TRUE(display.ok());
      const std::string audio = dir / "device.raw";
      Child demo({DEMO_EXE, "--studio", "--from", shortText(T), "--av-offset", shortText(offset)},
                 studioEnv(display, sdl, audio), BUILD_DIR);
      const int64_t start = startFrameAfterSeek(T, offset);
      Heard heard;
      for (double waited = 0; waited < 120 && !(heard.found && heard.frames >= MusicRate); waited += 0.5) {
        demo.keepReading(0.5);
        heard = musicFrom(deviceSamples(audio), *music_, start);
      }
      EXPECT_TRUE(heard.found) << heard.why;
      EXPECT_GE(heard.frames, MusicRate) << heard.why;
      key(display, "Escape");
      ProcessResult r = demo.finish(30);
      EXPECT_EQ(r.exitCode, 0) << r.err;
    }
}

TEST_F(Studio, TheLoopMarkedWithKeysGoesBackToItsInMarkWithTheMusic) {
  for (const SdlUnderTest& sdl : bothSdls()) {
    SCOPED_TRACE(sdl.name);
    TempDir dir("studioloop");
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const std::string audio = dir / "device.raw", png = dir / "screen.png";
    Child demo({DEMO_EXE, "--studio", "--from", shortText(T), "--paused"}, studioEnv(display, sdl, audio), BUILD_DIR);
    ASSERT_TRUE(reachesTheStill(demo, display, png)) << demo.err();
    // In at the held frame, play, out a moment later, loop on: the show goes
    // back to the in mark at once and plays the music from there again, to
    // the sample, each time round.
    key(display, "bracketleft");
    key(display, "space");
    demo.keepReading(1.5);
    key(display, "bracketright");
    key(display, "l");
    const int64_t start = startFrameAfterSeek(T, 0);
    size_t rounds = 0;
    for (double waited = 0; waited < 120 && rounds < 3; waited += 0.25) {
      demo.keepReading(0.25);
      rounds = timesHeard(deviceSamples(audio), *music_, start);
    }
    EXPECT_GE(rounds, 3u) << "the loop did not go back to the in mark with the music twice";
    key(display, "Escape");
    ProcessResult r = demo.finish(30);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
}

// Rewrites a file and puts its modification time back, so that only R can
// notice the change (same size, same inode, same time).
void rewriteUnnoticed(const std::string& path, const std::string& text) {
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_EQ(text.size(), static_cast<size_t>(before.st_size));
  {
    std::ofstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// As editors save: a new file renamed over the old one, so the watch never
// sees it half written.
void rewrite(const std::string& path, const std::string& text) {
  {
    std::ofstream out(path + ".new", std::ios::binary | std::ios::trunc);
    out << text;
  }
  ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(Studio, AnEditedShaderShowsAfterRAndAfterSavingAndABrokenOneKeepsTheOldProgram) {
  for (const SdlUnderTest& sdl : bothSdls()) {
    SCOPED_TRACE(sdl.name);
    TempDir dir("studioshader");
    copyDataFolder(dir.path());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const std::string png = dir / "screen.png";
    // The depth-of-field composite writes every pixel of the picture band
    // (the final pass after it only its lines and specks).
    const std::string dof = dir / "data/shaders/dof.frag";
    const std::string original = readFile(dof);
    const std::string vertex = dir / "data/shaders/simple.vert";
    Child demo({DEMO_EXE, "--studio", "--from", shortText(T), "--paused"},
               withEnv({display.env(), "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=2"}, sdl.env), dir.path());
    ASSERT_TRUE(reachesTheStill(demo, display, png)) << demo.err();

    // The composite writes black: only R can tell, the file looks untouched.
    rewriteUnnoticed(dof, replaced(original, "gl_FragColor = vec4(c, 1.0);", "gl_FragColor = vec4(c*0.,1);"));
    demo.keepReading(1.5);
    EXPECT_TRUE(isStill(grabScreen(display, png))) << "reloaded without R";
    const std::string reload = "Shader reload (";
    key(display, "r");
    ASSERT_TRUE(waitForAnother(demo, "Shader reload (every file)", 0, 30)) << demo.err();
    const std::string afterR = dir / "after-r.png";
    auto dark = [](const Picture& p) { return p.meanLevel(0, 100, 1024, 668) < 2.0; };
    ASSERT_GT(still_.meanLevel(0, 100, 1024, 668), 10.0);
    EXPECT_TRUE(dark(grabUntil(demo, display, afterR, 10, dark))) << "R did not show the edit: see " << afterR;

    // Saved: red and blue swapped, found by the watch without a key.
    rewrite(dof, replaced(original, "gl_FragColor = vec4(c, 1.0);", "gl_FragColor = vec4(c.bgr, 1.0);"));
    ASSERT_TRUE(waitForAnother(demo, "Shader reload (dof.frag)", 0, 30)) << demo.err();
    auto swapped = [&](const Picture& p) {
      // The purple sky has more red than blue: swapped, its pixels carry the
      // still's red as blue and its blue as red.
      long redder = 0, turned = 0;
      for (int y = 100; y < 668; y += 4)
        for (int x = 0; x < 1024; x += 4) {
          const uint8_t* q = p.at(x, y);
          const uint8_t* s = still_.at(x, y);
          if (s[0] < s[2] + 4) continue;
          ++redder;
          turned += std::abs(q[2] - s[0]) <= 8 && std::abs(q[0] - s[2]) <= 8;
        }
      return redder > 1000 && turned > redder * 9 / 10;
    };
    const std::string afterSave = dir / "after-save.png";
    const Picture saved = grabUntil(demo, display, afterSave, 10, swapped);
    EXPECT_TRUE(swapped(saved)) << "the saved edit does not show: see " << afterSave;

    // Broken: one message naming the file with the compiler's log, though the
    // file feeds ten programs; they all stay as they were, the demo lives on.
    const size_t reloads = countOf(demo.err(), reload);
    const size_t failures = countOf(demo.err(), "; the old program stays\n");
    rewrite(vertex, readFile(vertex) + "\nthis is not GLSL\n");
    ASSERT_TRUE(waitForAnother(demo, reload, reloads, 30)) << demo.err();
    demo.keepReading(1.0);
    EXPECT_EQ(countOf(demo.err(), "; the old program stays\n"), failures + 1) << demo.err();
    EXPECT_EQ(countOf(demo.err(), "Shader reload: Error compiling vertex shader simple.vert: "), 1u) << demo.err();
    EXPECT_NE(demo.err().find("error"), std::string::npos) << "no compiler log in:\n" << demo.err();
    const std::string afterBreak = dir / "after-break.png";
    EXPECT_TRUE(samePicture(grabScreen(display, afterBreak), saved)) << "a broken shader changed the picture: see "
                                                                      << afterBreak << " against " << afterSave;

    key(display, "Escape");
    ProcessResult r = demo.finish(30);
    ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(countOf(r.err, "GL error"), 0u) << r.err;
  }
}

TEST(StudioWindow, TheWindowOptionPlaysTheShowInATitledWindowWithThePointerAndEscapeEndsIt) {
  std::string why;
  std::unique_ptr<Sound> music(Sound::decode(BUILD_DIR "/data/music.mp3", &why));
  ASSERT_TRUE(music) << why;
  for (const SdlUnderTest& sdl : bothSdls()) {
    SCOPED_TRACE(sdl.name);
    TempDir dir("window");
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    // The music 250 ms earlier than the picture: it starts 11,025 frames in.
    const std::string audio = dir / "device.raw";
    Child demo({DEMO_EXE, "--window", "--av-offset", "-250"}, studioEnv(display, sdl, audio), BUILD_DIR);
    // The loading bar, then the show: bright pixels above the bar's row.
    Picture p = grabUntil(demo, display, dir / "screen.png", 60,
                          [](const Picture& q) { return q.countAtLeast(0, 110, 1024, 330, 60) > 500; });
    EXPECT_GT(p.countAtLeast(0, 110, 1024, 330, 60), 500) << "the show never reached the window";
    ProcessResult found = runProcess({"/usr/bin/xdotool", "search", "--name", "^Afterglow$", "getwindowgeometry"},
                                     {display.env()});
    EXPECT_NE(found.out.find("Geometry: 1024x768"), std::string::npos) << found.out << found.err;
    // A window leaves the pointer to the viewer; the full screen hides it.
    EXPECT_GT(visibleCursorPixels(display.name(), 512, 384), 0);
    const Heard heard = musicFrom(deviceSamples(audio), *music, 11025);
    EXPECT_TRUE(heard.found) << heard.why;
    key(display, "Escape");
    ProcessResult r = demo.finish(30);
    ASSERT_TRUE(r.exited) << "signal " << r.signal;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(countOf(r.err, "GL error"), 0u) << r.err;
  }
}

// The seeks and loops at their edges, each row a studio of its own driven by
// real keys and judged by what the window shows (the capture's stills, byte
// for byte), what the sound device got, stderr and the exit status.
struct EdgeRow {
  const char* what;
  std::vector<std::string> args;
  // The frame a paused start holds, waited for before the first key (keys
  // sent before the window is up go nowhere); null for a playing start.
  const Picture* first;
  // Runs the row on a started studio; the stills are the capture's at 60 fps.
  std::function<void(Child&, const PrivateDisplay&, const std::string& dir)> drive;
};

class StudioEdges : public Studio {
 protected:
  static void SetUpTestSuite() {
    Studio::SetUpTestSuite();
    edgeDir_ = std::make_unique<TempDir>("studioedges");
    capture({"--fps", "60", "--at", "0,15,35,179.99", "--png", edgeDir_->path()}, 300);
  }
  static void TearDownTestSuite() {
    edgeDir_.reset();
    Studio::TearDownTestSuite();
  }
  static Picture stillAt(const char* name) { return readPicture(*edgeDir_ / (std::string("still-") + name + ".png")); }
  static inline std::unique_ptr<TempDir> edgeDir_;
};

bool shows(Child& demo, const PrivateDisplay& display, const std::string& png, const Picture& want, double seconds = 60) {
  return samePicture(grabUntil(demo, display, png, seconds, [&](const Picture& p) { return samePicture(p, want); }),
                     want);
}

// The overlay is up (the top band lit) and the picture under it is `want`'s.
bool showsWithOverlay(Child& demo, const PrivateDisplay& display, const std::string& png, const Picture& want) {
  auto under = [&](const Picture& p) {
    return p.width == want.width && p.maxLevel(0, 0, 1024, 100) > 200 &&
           std::equal(p.rgb.begin() + 100 * 1024 * 3, p.rgb.end(), want.rgb.begin() + 100 * 1024 * 3);
  };
  return under(grabUntil(demo, display, png, 60, under));
}

// Waits until the music from the seek to `t` has been heard `times` times.
bool hears(Child& demo, const std::string& audio, const Sound& music, double t, size_t times) {
  for (double waited = 0; waited < 60; waited += 0.25) {
    if (timesHeard(deviceSamples(audio), music, startFrameAfterSeek(t, 0)) >= times) return true;
    demo.keepReading(0.25);
  }
  return false;
}

TEST_F(StudioEdges, SeeksAndLoopsAtTheirEdges) {
  const Picture at0 = stillAt("000.000"), at15 = stillAt("015.000"), at35 = stillAt("035.000"),
                atEnd = stillAt("179.990");
  for (const Picture* p : {&at0, &at15, &at35, &atEnd}) ASSERT_EQ(p->width, 1024) << "no capture still";
  const Sound& music = *music_;
  const std::vector<EdgeRow> rows = {
      {"keys pressed during a backward seek all act, in order: Left Left Left is 15 s back",
       {"--from", "30", "--paused"},
       &still_,
       [&](Child& demo, const PrivateDisplay& display, const std::string& dir) {
         key(display, "Left Left Left");
         EXPECT_TRUE(shows(demo, display, dir + "/screen.png", at15)) << "not at 0:15.0";
       }},
      {"Left then H: the overlay comes up over the frame 5 s back",
       {"--from", "35", "--paused"},
       &at35,
       [&](Child& demo, const PrivateDisplay& display, const std::string& dir) {
         key(display, "Left h");
         EXPECT_TRUE(showsWithOverlay(demo, display, dir + "/screen.png", still_));
       }},
      {"Right from 0:30.0 lands on the capture's frame at 0:35.0",
       {"--from", "30", "--paused"},
       &still_,
       [&](Child& demo, const PrivateDisplay& display, const std::string& dir) {
         key(display, "Right");
         EXPECT_TRUE(shows(demo, display, dir + "/screen.png", at35));
       }},
      {"Right at 179.99 stays on the last frame",
       {"--from", "179.99", "--paused"},
       &atEnd,
       [&](Child& demo, const PrivateDisplay& display, const std::string& dir) {
         key(display, "Right h");
         EXPECT_TRUE(showsWithOverlay(demo, display, dir + "/screen.png", atEnd));
       }},
      {"a loop whose out mark is near the end loops",
       {"--from", "176", "--in", "176", "--out", "179.97", "--loop"},
       nullptr,
       [&](Child& demo, const PrivateDisplay&, const std::string& dir) {
         EXPECT_TRUE(hears(demo, dir + "/device.raw", music, 176, 2)) << "the in mark's music came once";
       }},
      {"marks out of order are swapped and said, and the loop loops",
       {"--from", "30", "--paused"},
       &still_,
       [&](Child& demo, const PrivateDisplay& display, const std::string& dir) {
         key(display, "bracketright Right");
         ASSERT_TRUE(shows(demo, display, dir + "/screen.png", at35));
         key(display, "bracketleft l");
         EXPECT_TRUE(demo.waitForStderr(
             "Studio: the loop's in mark 0:35.0 came after its out mark 0:30.0: swapped\n", 30));
         EXPECT_TRUE(showsWithOverlay(demo, display, dir + "/screen.png", at35)) << "the overlay did not say it";
         key(display, "space");
         EXPECT_TRUE(hears(demo, dir + "/device.raw", music, 30, 2)) << "the loop did not go back to 0:30.0";
       }},
      {"a loop of 1 ms holds one frame in the same window",
       {"--from", "0", "--in", "0", "--out", "0.001", "--loop"},
       nullptr,
       [&](Child& demo, const PrivateDisplay& display, const std::string& dir) {
         const std::string png = dir + "/screen.png";
         ASSERT_TRUE(shows(demo, display, png, at0));
         const unsigned long window = demoWindow(display);
         ASSERT_TRUE(markWindow(display.name(), window, "held"));
         for (int k = 0; k < 8; ++k) {
           EXPECT_TRUE(samePicture(grabScreen(display, png), at0)) << "grab " << k << " is another picture";
           demo.keepReading(0.1);
         }
         EXPECT_EQ(windowMark(display.name(), window), "held");
       }},
  };
  for (const SdlUnderTest& sdl : bothSdls())
    for (const EdgeRow& row : rows) {
      SCOPED_TRACE(std::string(sdl.name) + ": " + row.what);
      TempDir dir("studioedge");
      PrivateDisplay display;
      ASSERT_TRUE(display.ok());
      std::vector<std::string> argv = {DEMO_EXE, "--studio"};
      argv.insert(argv.end(), row.args.begin(), row.args.end());
      Child demo(argv, studioEnv(display, sdl, dir / "device.raw"), BUILD_DIR);
      if (row.first) {
        ASSERT_TRUE(shows(demo, display, dir / "start.png", *row.first)) << "not at the start: " << demo.err();
      }
      row.drive(demo, display, dir.path());
      key(display, "Escape");
      ProcessResult r = demo.finish(30);
      ASSERT_TRUE(r.exited) << "signal " << r.signal;
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(countOf(r.err, "GL error"), 0u) << r.err;
    }
}

TEST_F(StudioEdges, SigtermOrSigintRightAfterABackwardSeekEndsAtOnceWithStatus0) {
  for (const SdlUnderTest& sdl : bothSdls())
    for (int sig : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(sdl.name) + (sig == SIGTERM ? ", SIGTERM" : ", SIGINT"));
      TempDir dir("studiosignal");
      PrivateDisplay display;
      ASSERT_TRUE(display.ok());
      Child demo({DEMO_EXE, "--studio", "--from", "30", "--paused"}, studioEnv(display, sdl, dir / "device.raw"),
                 BUILD_DIR);
      ASSERT_TRUE(reachesTheStill(demo, display, dir / "screen.png")) << demo.err();
      key(display, "Left");
      // Into the rebuild and its seek, not a wait for a result.
      demo.keepReading(0.03);
      demo.sendSignal(sig);
      const auto start = std::chrono::steady_clock::now();
      ProcessResult r = demo.finish(10);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ASSERT_TRUE(r.exited) << "signal " << r.signal;
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_LT(took, 3.0) << "the studio went on after the signal";
    }
}

}  // namespace
