// The capture program's ways out: Ctrl-C with several jobs stops after the
// current frames with a file that plays, Escape ends the show through the
// capture's own end and leaves what was there, a failing job stops the
// others and leaves no half-joined file, and every bad command line, name,
// music file or output path ends cleanly with its reason, each one a line of
// a table.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "base/DataFolder.h"
#include "runtime/ShowData.h"
#include "tests/e2e/E2E.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/TempDir.h"

namespace {

const size_t FrameBytes = 1024 * 768 * 3;

TEST(CaptureFiles, CtrlCStopsEveryJobAndLeavesAPlayableFileOfTheFramesFromTheStart) {
  TempDir dir("interrupt");
  std::string video = dir / "show.mp4";
  // Without --quiet: the first progress line says the first frame is done.
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  // Signalled itself only (not its jobs): it must stop them.
  Child child({DEMO_CAPTURE_EXE, "--fps", "10", "--video", video, "--jobs", "3"}, {display.env()}, BUILD_DIR);
  ASSERT_TRUE(child.waitForStderr("frames", 120)) << child.err();
  child.keepReading(2.0);
  child.sendSignal(SIGINT);
  ProcessResult r = child.finish(120);
  ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 130) << r.err;
  long written = 0;
  size_t at = r.err.find("wrote ");
  ASSERT_NE(at, std::string::npos) << r.err;
  written = std::stol(r.err.substr(at + 6));
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 1799);
  EXPECT_NE(r.err.find("stopped at"), std::string::npos) << r.err;

  // Every written frame is in the file, which ends with its last frame.
  EXPECT_EQ(ffprobe(video, "v:0", "stream=nb_read_frames"), std::to_string(written));
  double videoSeconds = std::stod(ffprobe(video, "v:0", "stream=duration"));
  EXPECT_NEAR(videoSeconds, written / 10.0, 0.01);
  EXPECT_EQ(ffprobe(video, "a:0", "stream=codec_name"), "aac");
  EXPECT_NEAR(std::stod(ffprobe(video, "a:0", "stream=duration")), videoSeconds, 0.1);
  // No job is left running, no part left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "show.mp4");
  ProcessResult jobs = runProcess({"/usr/bin/pgrep", "-f", "--", "--segment-file " + dir.path()});
  EXPECT_NE(jobs.exitCode, 0) << "jobs still running:\n" << jobs.out;
}

// Escape reaches the capture's window too and ends the show as its last
// frame would: through the end the capture installs, which finishes the
// files in their order. A span cut short that way is a failure: the video
// that was there stays as it was, and the work folder goes.
TEST(CaptureFiles, EscapeEndsTheShowThroughTheCapturesOwnEndAndLeavesWhatWasThere) {
  TempDir dir("escape");
  const std::string video = dir / "show.mkv";
  std::ofstream(video) << "the video that was there";
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  Child child({DEMO_CAPTURE_EXE, "--fps", "10", "--video", video, "--jobs", "1"}, {display.env(), "LP_NUM_THREADS=2"},
              BUILD_DIR);
  ASSERT_TRUE(child.waitForStderr("frames", 120)) << child.err();
  ProcessResult key = runProcess({"/usr/bin/xdotool", "key", "Escape"}, {display.env()});
  EXPECT_EQ(key.exitCode, 0) << key.err;
  ProcessResult r = child.finish(120);
  ASSERT_TRUE(r.exited) << "signal " << r.signal << " (Escape did not end it)\n" << r.err;
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("afterglow-capture: the show ended after "), std::string::npos) << r.err;
  EXPECT_EQ(readFile(video), "the video that was there");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "show.mkv");
}

TEST(CaptureFiles, SigtermWithSeveralJobsKeepsOnlyTheFramesFromTheStartOfTheSpan) {
  // PNG frames: the later jobs have written frames of their own by then;
  // they would leave a gap in the numbering and are removed.
  TempDir dir("sigterm");
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  // 360 frames at 2 fps, about 120 a job: the signal comes once the last
  // job has written a frame of its own.
  Child child({DEMO_CAPTURE_EXE, "--fps", "2", "--png", dir / "frames", "--jobs", "3"}, {display.env()}, BUILD_DIR);
  ASSERT_TRUE(child.waitForStderr("frames", 120)) << child.err();
  bool lastJobWrote = false;
  for (int i = 0; i < 600 && !lastJobWrote; ++i) {
    child.keepReading(0.1);
    for (const auto& entry : std::filesystem::directory_iterator(dir / "frames")) {
      const std::string name = entry.path().filename();
      // A frame on its way has a hidden name until it is complete.
      if (name[0] != '.') lastJobWrote = lastJobWrote || std::stol(name.substr(6, 6)) >= 250;
    }
  }
  ASSERT_TRUE(lastJobWrote) << child.err();
  child.sendSignal(SIGTERM);
  ProcessResult r = child.finish(120);
  ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 130) << r.err;
  size_t at = r.err.find("wrote ");
  ASSERT_NE(at, std::string::npos) << r.err;
  const long written = std::stol(r.err.substr(at + 6));
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 250);
  long count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "frames")) {
    const std::string name = entry.path().filename();
    ++count;
    EXPECT_LT(std::stol(name.substr(6, 6)), written) << name << " lies past the contiguous frames";
  }
  EXPECT_EQ(count, written);
}

TEST(CaptureFiles, AFailingJobStopsTheOthersAndLeavesNoHalfJoinedVideo) {
  // Frame 12 belongs to the last of three jobs; a folder in its place makes
  // that job fail when it gets there.
  TempDir dir("failjob");
  std::filesystem::create_directories(dir / "frames/frame-000012.png");
  ProcessResult r = capture({"--fps", "5", "--from", "1", "--to", "3", "--png", dir / "frames", "--video",
                             dir / "show.mkv", "--jobs", "3"}, 300);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("afterglow-capture: cannot write " + dir.path() + "/frames/frame-000012.png"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("afterglow-capture: job 3 of 3 (frames 12 to 14) ended with exit status 1; stopping the others"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("wrote"), std::string::npos) << r.err;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "frames");
}

TEST(CaptureFiles, HelpAndVersionNameTheProgramAsStartedAndBothProgramsFindTheirData) {
  // Under a name of its own (a link), the usage says that name; the version
  // line is the program's name and the project's version.
  TempDir links("links");
  std::filesystem::create_symlink(DEMO_CAPTURE_EXE, links / "render-show");
  std::filesystem::create_symlink(DEMO_EXE, links / "show");
  const struct {
    std::string program, ownName, usageStart;
  } named[] = {{DEMO_CAPTURE_EXE, "afterglow-capture", "usage: afterglow-capture [--fps F]"},
               {links / "render-show", "render-show", "usage: render-show [--fps F]"},
               {DEMO_EXE, "afterglow", "usage: afterglow             the show"},
               {links / "show", "show", "usage: show             the show"}};
  for (const auto& n : named) {
    ProcessResult help = runProcess({n.program, "--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out.rfind(n.usageStart, 0), 0u) << help.out;
    EXPECT_NE(help.out.find(n.ownName + " --help | --version\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    ProcessResult version = runProcess({n.program, "--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, n.ownName + " " AFTERGLOW_VERSION "\n");
    EXPECT_EQ(version.err, "");
  }
  // afterglow's usage names the capture by its own name, whatever afterglow's is.
  EXPECT_NE(runProcess({links / "show", "--help"}).out.find("as afterglow-capture --fps 60"), std::string::npos);

  // Run from a home folder whose data/ holds photos: passed over, said once,
  // for the build folder's data/ beside the programs.
  TempDir elsewhere("home");
  std::filesystem::create_directories(elsewhere / "data/photos");
  std::ofstream(elsewhere / "data/photos/beach.jpg") << "not the show's";
  const std::string passedOver = "Passed over " + elsewhere.path() + "/data, not the show's data: it holds none of the "
                                 "show's " + std::to_string(showDataFiles().size()) + " files; using " BUILD_DIR "/data\n";
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  ProcessResult still = runProcess({DEMO_CAPTURE_EXE, "--quiet", "--fps", "5", "--at", "52", "--png", "stills"},
                                   {display.env()}, elsewhere.path(), 300);
  EXPECT_EQ(still.exitCode, 0) << still.err;
  EXPECT_EQ(still.err, passedOver);
  EXPECT_GT(readPicture(elsewhere / "stills/still-052.000.png").meanLevel(0, 110, 1024, 660), 10.0);
  // The demo gets through its shaders and images to the post stage's
  // targets and plays on until it is asked to stop.
  Child demo({DEMO_EXE}, {display.env(), "SDL_AUDIODRIVER=dummy"}, elsewhere.path());
  demo.keepReading(6);
  demo.sendSignal(SIGTERM);
  ProcessResult show = demo.finish(60);
  EXPECT_EQ(show.exitCode, 0) << show.err;
  EXPECT_NE(show.out.find("Framebuffer created successfully"), std::string::npos) << show.out << show.err;
  EXPECT_EQ(show.err.find("Couldn't"), std::string::npos) << show.err;
  EXPECT_EQ(countOf(show.err, passedOver), 1u) << show.err;

  // Copies of both programs where no place has the show's data: one line
  // naming every place, exit 1, before any window or shader.
  TempDir bin("bin");
  for (const char* exe : {DEMO_EXE, DEMO_CAPTURE_EXE}) {
    const std::string copy = bin / std::filesystem::path(exe).filename().string();
    std::filesystem::copy_file(exe, copy);
    std::vector<std::string> argv = {copy};
    if (copy.find("capture") != std::string::npos) argv.insert(argv.end(), {"--at", "5", "--png", "o"});
    ProcessResult r = runProcess(argv, {display.env()}, elsewhere.path(), 60);
    EXPECT_EQ(r.exitCode, 1) << copy << "\n" << r.err;
    EXPECT_EQ(countOf(r.err, "\n"), 1u) << r.err;
    EXPECT_NE(r.err.find("Couldn't find the show's data; looked in " + elsewhere.path() +
                         "/data (it holds none of the show's " + std::to_string(showDataFiles().size()) + " files), " +
                         bin.path() + "/data (none), " + installedDataFolder() + " (none): install the data"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "") << copy;
  }
}

// A run folder whose data/ is the build's (a link) or a copy to break.
std::string runFolder(const TempDir& dir, bool copyData) {
  if (copyData)
    copyDataFolder(dir.path());
  else
    std::filesystem::create_directory_symlink(BUILD_DIR "/data", dir / "data");
  return dir.path();
}

struct BadCapture {
  std::string name;
  std::vector<std::string> options;
  int exitCode;
  std::string message;  // a line on stderr ("" for none expected)
  std::vector<std::string> files;  // written in the run folder
  bool copyData = false;
  std::function<void(const std::string& dir)> breakIt = nullptr;
  bool startsUp = true;  // false: refused before the window opens
  int videoFrames = 0;    // the frames the video files[0] must hold (0: not probed)
  bool silent = false;    // files[0] is a video without a sound track
};

void runBadCaptureTable(const std::string& exe) {
  const BadCapture cases[] = {
      {"fps zero", {"--fps", "0", "--png", "o"}, 2, "afterglow-capture: --fps must be above 0", {}, false, nullptr, false},
      // The jobs' own options typed by hand render nothing for nobody: refused
      // apart, and together without the parent's progress pipe.
      {"job options apart", {"--job", "0", "--job-frames", "0:1", "--png", "o"}, 2,
       "afterglow-capture: --job, --job-frames, --progress-fd and --segment-file are the tool's own", {}, false, nullptr,
       false},
      {"job options without a parent", {"--job", "0", "--job-frames", "0:1", "--progress-fd", "3", "--png", "o"}, 1,
       "afterglow-capture: --job, --job-frames, --progress-fd and --segment-file are the tool's own", {}, false, nullptr,
       false},
      {"segment K/N", {"--fps", "5", "--to", "1", "--segment", "2/2", "--png", "o"}, 0,
       "afterglow-capture: wrote 2 PNG files to o", {"o/frame-000003.png", "o/frame-000004.png"}},
      {"nothing to write", {"--at", "5"}, 2, "afterglow-capture: nothing to write", {}, false, nullptr, false},
      {"unmakeable png folder", {"--png", "/proc/no-such-folder"}, 1,
       "afterglow-capture: cannot create the folder /proc/no-such-folder", {}, false, nullptr, false},
      // Output paths are checked before start-up, not after the render.
      {"video in a missing folder", {"--from", "20", "--video", "/no/such/folder/x.mp4"}, 1,
       "afterglow-capture: cannot write /no/such/folder/x.mp4: the folder /no/such/folder does not exist", {}, false,
       nullptr, false},
      {"sheet in a missing folder", {"--sheet", "/no/such/folder/s.png"}, 1,
       "afterglow-capture: cannot write /no/such/folder/s.png: the folder /no/such/folder does not exist", {}, false,
       nullptr, false},
      {"video that is a folder", {"--video", "taken.mkv"}, 1, "afterglow-capture: cannot write taken.mkv: it is a folder",
       {}, false, [](const std::string& d) { std::filesystem::create_directory(d + "/taken.mkv"); }, false},
      // A grid this slow would spin or wrap the millisecond counter.
      {"fps 1e-17", {"--fps", "1e-17", "--png", "o"}, 2, "afterglow-capture: --fps must be at least 0.000001", {}, false,
       nullptr, false},
      {"span without frames", {"--fps", "1", "--from", "179.5", "--to", "179.9", "--video", "x.mp4"}, 2,
       "afterglow-capture: no frame of the 1 fps grid lies between --from and --to", {}, false, nullptr, false},
      // Frame 1 at 100 s ends the show in its advance: one frame planned, one written.
      {"one frame a hundred seconds", {"--fps", "0.01", "--png", "o"}, 0, "afterglow-capture: wrote 1 PNG files to o",
       {"o/frame-000000.png"}},
      {"still at -0", {"--fps", "5", "--at", "-0", "--png", "o"}, 0, "", {"o/still-000.000.png"}},
      {"jobs zero", {"--png", "o", "--jobs", "0"}, 2, "afterglow-capture: --jobs takes a whole number of processes", {},
       false, nullptr, false},
      {"jobs negative", {"--png", "o", "--jobs", "-3"}, 2, "not '-3'", {}, false, nullptr, false},
      {"jobs not a number", {"--png", "o", "--jobs", "many"}, 2, "not 'many'", {}, false, nullptr, false},
      {"more jobs than frames", {"--fps", "1", "--to", "3", "--png", "o", "--jobs", "4"}, 2,
       "afterglow-capture: --jobs 4 is more than the 3 frames to write", {}, false, nullptr, false},
      // Names that ffmpeg would take as a protocol or an option are files.
      {"video named pipe:", {"--fps", "5", "--to", "0.4", "--video", "pipe:x.mkv"}, 0, "wrote 2 frames to pipe:x.mkv",
       {"pipe:x.mkv"}, false, nullptr, true, 2},
      {"mp4 named pipe:", {"--fps", "5", "--to", "0.4", "--video", "pipe:x.mp4", "--jobs", "2"}, 0,
       "wrote 2 frames to pipe:x.mp4", {"pipe:x.mp4"}, false, nullptr, true, 2},
      {"video named like an option", {"--fps", "5", "--to", "0.4", "--video", "-x.mp4"}, 0,
       "wrote 2 frames to -x.mp4", {"-x.mp4"}, false, nullptr, true, 2},
      // The demo's own decoder decides, as in the show; a video needs the
      // music, unless it is asked for without.
      {"corrupt music with a video", {"--fps", "5", "--to", "0.4", "--video", "quiet.mp4"}, 1,
       "afterglow-capture: no music for quiet.mp4: \"data/music.mp3\"", {}, true,
       [](const std::string& d) {
         std::ofstream f(d + "/data/music.mp3", std::ios::binary | std::ios::trunc);
         for (int i = 0; i < 200000; ++i) f.put(static_cast<char>((i * 7919) % 251));
       },
       false},
      {"music that is a folder, a video without it", {"--no-music", "--fps", "5", "--to", "0.4", "--video", "quiet.mkv"},
       0, "afterglow-capture: wrote 2 frames to quiet.mkv", {"quiet.mkv"}, true,
       [](const std::string& d) {
         std::filesystem::remove(d + "/data/music.mp3");
         std::filesystem::create_directory(d + "/data/music.mp3");
       },
       true, 2, true},
  };
  for (const BadCapture& c : cases) {
    TempDir dir("badcapture");
    const std::string run = runFolder(dir, c.copyData);
    if (c.breakIt) c.breakIt(run);
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    // Not quiet: the summary lines are part of what the rows check.
    std::vector<std::string> argv = {exe};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    // ASan's leak report at exit would flag what the engine keeps on purpose.
    ProcessResult r = runProcess(argv, {display.env(), "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0"}, run, 300);
    ASSERT_TRUE(r.exited) << c.name << ": signal " << r.signal;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
    // A bad command line is said under the name the program was started as
    // (the ASan build's is afterglow-capture-asan); a failed run, as the tool.
    const std::string started = std::filesystem::path(exe).filename().string() + ": ";
    std::string message = c.message;
    if (c.exitCode == 2 && message.rfind("afterglow-capture: ", 0) == 0) message.replace(0, 19, started);
    if (!message.empty()) {
      EXPECT_NE(r.err.find(message), std::string::npos) << c.name << "\n" << r.err;
    }
    if (c.exitCode == 2) {
      EXPECT_EQ(countOf(r.err, started), 1u) << c.name << ": one line\n" << r.err;
    }
    if (!c.startsUp) {
      EXPECT_EQ(r.out.find("Framebuffer"), std::string::npos) << c.name << ": started up first";
    }
    for (const std::string& f : c.files) {
      EXPECT_TRUE(std::filesystem::is_regular_file(dir / f)) << c.name << ": no file " << f;
      EXPECT_GT(std::filesystem::file_size(dir / f), 0u) << c.name << ": " << f;
    }
    if (c.videoFrames > 0) {
      EXPECT_EQ(ffprobe(dir / c.files.at(0), "v:0", "stream=nb_read_frames"), std::to_string(c.videoFrames)) << c.name;
    }
    if (c.silent) {
      EXPECT_EQ(ffprobe(dir / c.files.at(0), "a", "stream=codec_name"), "") << c.name;
    }
    if (c.exitCode == 0 && c.files.empty()) ADD_FAILURE() << c.name << ": a success must name its files";
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << c.name << "\n" << r.err;
  }
}

TEST(CaptureFiles, BadCommandLinesNamesMusicAndOutputsEndWithTheirReason) { runBadCaptureTable(DEMO_CAPTURE_EXE); }
TEST(CaptureFilesAsan, BadCommandLinesNamesMusicAndOutputsEndWithTheirReason) {
  runBadCaptureTable(DEMO_CAPTURE_ASAN_EXE);
}

}  // namespace
