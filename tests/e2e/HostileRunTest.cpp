// The programs as cron, ssh, full disks and careless hands treat them: closed
// descriptors, hang-ups and kills at chosen moments, file-size and descriptor
// limits, links and long names at the output, hostile spacings and times, no
// ffmpeg, joins whose parts are not what they seem. One table, a row per way
// in. Every row checks how the run ended,
// the one line that names the cause, that no process of the run is left
// (jobs, X servers, ffmpeg), that nothing but what it made is left in its
// folder (no work folder, no hidden half-written file), and that a file that
// was at the output name before is unchanged, byte for byte, where the run
// failed. Signals go at a phase the run shows (a progress line, or a file a
// stand-in tool leaves), never after a fixed sleep.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "tests/e2e/E2E.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Hostile {
  std::string name;
  // How bash runs the program ("$@"): limits or redirections around it.
  std::string shell;
  std::vector<std::string> options;
  int exitCode;      // negative: killed by that signal
  std::string line;  // said exactly once; "" checks nothing
  std::vector<std::string> made = {};  // files the run leaves in its folder besides those it found
  // Sets up the run folder and the tools folder (which holds stand-in tools
  // in bin/ and files outside the run folder).
  std::function<void(const std::string& run, const std::string& tools)> before = nullptr;
  // The phase to signal at: a text on stderr, or "file:NAME" in the tools
  // folder.
  std::string waitFor = "";
  int signal = 0;
  std::vector<std::string> env = {};
  bool silent = false;             // nothing at all on either stream
  std::vector<std::string> gone = {};  // files it found that it must remove
  const char* program = DEMO_CAPTURE_EXE;
  bool early = false;  // refused before the start-up: no render-target line
  bool toGroup = false;  // the signal goes to the run's whole process group, as a terminal's Ctrl-C
  long frames = 0;       // the frames made[0], a video, holds (0: not counted)
};

// Every file and folder under `dir`, relative to it, with the contents of
// the regular files ("->target" for a link); data/ is the build's.
std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().lexically_relative(dir);
    if (name == "data") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink())
      files[name] = "->" + fs::read_symlink(it->path()).string();
    else
      files[name] = it->is_regular_file() ? readFile(it->path()) : "<folder>";
  }
  return files;
}

// This process's children other than `keep`: with the test process their
// subreaper, a job, X server or ffmpeg whose parent has gone comes here.
std::vector<std::string> leftChildren(pid_t keep) {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::vector<std::string> left;
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos || std::stoi(pid) == keep) continue;
    const std::string stat = readFile(entry.path() / "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    int ppid = 0;
    char state = 0;
    if (sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == getpid())
      left.push_back(pid + " " + readFile(entry.path() / "cmdline").substr(0, 80));
  }
  return left;
}

void writeText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void writeTool(const std::string& path, const std::string& script) {
  writeText(path, script);
  fs::permissions(path, fs::perms::owner_all);
}

std::string realFfmpeg() {
  ProcessResult r = runProcess({"/bin/sh", "-c", "command -v ffmpeg"});
  return r.out.substr(0, r.out.find('\n'));
}

const std::string Exec = "exec \"$@\"";

// Three --segment parts of the first 2 s at 5 fps (4, 3 and 3 frames),
// rendered once for every row that joins them.
const std::string& partsFolder() {
  static TempDir* folder = nullptr;
  if (!folder) {
    folder = new TempDir("parts");
    for (int k = 1; k <= 3; ++k) {
      const std::string part = folder->path() + "/p" + std::to_string(k) + ".mp4";
      ProcessResult r = capture({"--fps", "5", "--to", "2", "--segment", std::to_string(k) + "/3", "--video", part});
      EXPECT_EQ(r.exitCode, 0) << r.err;
    }
  }
  return folder->path();
}

void copyParts(const std::string& run) {
  for (const char* p : {"p1.mp4", "p2.mp4", "p3.mp4"}) fs::copy_file(partsFolder() + "/" + p, run + "/" + p);
}

// A stand-in ffmpeg that does `what` when it is asked to join (a concat
// input), and is the real one otherwise. One that sleeps outlasts the run's
// time limit: a join that waits for it instead of ending it times out.
std::function<void(const std::string&, const std::string&)> joinTool(const std::string& what, bool withParts = true) {
  return [what, withParts](const std::string& run, const std::string& tools) {
    if (withParts) copyParts(run);
    writeTool(tools + "/bin/ffmpeg", "#!/bin/sh\ncase \" $* \" in *\" concat \"*) " + what + ";; esac\nexec " +
                                         realFfmpeg() + " \"$@\"\n");
  };
}

std::vector<Hostile> rows() {
  const std::string earlier = "the file an earlier run left";
  auto keep = [earlier](const std::string& name) {
    return [earlier, name](const std::string& run, const std::string&) { writeText(run + "/" + name, earlier); };
  };
  auto linkOut = [](const std::string& name) {
    return [name](const std::string& run, const std::string& tools) {
      writeText(tools + "/elsewhere", "a file the link points to");
      fs::create_directories(fs::path(run + "/" + name).parent_path());
      fs::create_symlink(tools + "/elsewhere", run + "/" + name);
    };
  };
  const std::string longName = std::string(260, 'x') + ".mp4";
  auto parts = [](const std::string& run, const std::string&) { copyParts(run); };
  const std::vector<std::string> join = {"--join", "p1.mp4", "p2.mp4", "p3.mp4", "--video", "all.mp4"};
  const std::string toolPath = "PATH=<tools>/bin:" + std::string(getenv("PATH"));
  std::vector<Hostile> table = {
      {"stdout closed, two jobs", Exec + " >&-", {"--fps", "5", "--at", "3,100", "--png", "o", "--jobs", "2"}, 0,
       "afterglow-capture: wrote 2 PNG files to o", {"o", "o/still-003.000.png", "o/still-100.000.png"}},
      {"stdout and stdin closed, the live demo asked to quit", Exec + " >&- <&-", {}, 0,
       "Music off, the show runs silently: ", {}, nullptr, "Music off", SIGTERM, {"SDL_AUDIODRIVER=nonesuch"}, false,
       {}, DEMO_EXE},
      {"a sheet spacing of 1e-300 s", Exec, {"--sheet", "s.png", "--every", "1e-300"}, 2,
       "afterglow-capture: --every takes seconds from 0.1 (the labels tell tenths apart) to below 180, not 1e-300", {},
       keep("s.png")},
      {"SIGHUP to three jobs", Exec, {"--fps", "10", "--video", "show.mp4", "--jobs", "3"}, 130,
       "afterglow-capture: stopped at ", {"show.mp4"}, keep("show.mp4"), "frames", SIGHUP},
      {"SIGQUIT to two jobs", Exec, {"--fps", "10", "--video", "show.mkv", "--jobs", "2"}, 130,
       "afterglow-capture: stopped at ", {"show.mkv"}, nullptr, "frames", SIGQUIT},
      {"the parent of two jobs killed", Exec, {"--fps", "10", "--video", "show.mkv", "--jobs", "2"}, -SIGKILL, "",
       {}, keep("show.mkv"), "frames", SIGKILL},
      {"a work folder whose owner is gone", Exec, {"--fps", "5", "--to", "0.4", "--video", "x.mkv", "--jobs", "1"}, 0,
       "afterglow-capture: wrote 2 frames to x.mkv", {"x.mkv"},
       [](const std::string& run, const std::string&) {
         writeText(run + "/.afterglow-capture-999999-abcdef/part-000.mkv", "parts of a capture killed long ago");
         writeText(run + "/.afterglow-capture-999999-7.png", "half a frame");
       },
       "", 0, {}, false, {".afterglow-capture-999999-abcdef", ".afterglow-capture-999999-abcdef/part-000.mkv",
                          ".afterglow-capture-999999-7.png"}},
      // The work folder of a capture that is running (this test process
      // stands in for its owner) names the same output.
      {"a second capture into the same output", Exec,
       {"--fps", "5", "--to", "0.4", "--video", "x.mkv", "--jobs", "1"}, 1,
       "afterglow-capture: another capture (process " + std::to_string(getpid()) +
           ") is writing x.mkv now: wait for it to end, or write to another name",
       {}, [earlier](const std::string& run, const std::string&) {
         writeText(run + "/x.mkv", earlier);
         writeText(run + "/.afterglow-capture-" + std::to_string(getpid()) + "-abcdef/output", "x.mkv");
       }, "", 0, {}, false, {}, DEMO_CAPTURE_EXE, true},
      {"one job, ffmpeg cut off by a file-size limit", "ulimit -f 1000; " + Exec,
       {"--fps", "5", "--to", "2", "--video", "keep.mkv", "--jobs", "1"}, 1,
       "afterglow-capture: cannot finish keep.mkv: ffmpeg was killed by signal File size limit exceeded", {},
       keep("keep.mkv")},
      {"a PNG still past a file-size limit", "ulimit -f 100; " + Exec,
       {"--fps", "5", "--at", "3", "--png", "o", "--jobs", "1"}, 1,
       "afterglow-capture: cannot write o/still-003.000.png: File too large", {}, keep("o/still-003.000.png")},
      {"the video a link to a file elsewhere, one job", Exec,
       {"--fps", "5", "--to", "0.4", "--video", "link.mkv", "--jobs", "1"}, 0, "afterglow-capture: wrote 2 frames to link.mkv",
       {"link.mkv"}, linkOut("link.mkv")},
      {"the video a link to a file elsewhere, two jobs", Exec,
       {"--fps", "5", "--to", "0.4", "--video", "link.mp4", "--jobs", "2"}, 0, "afterglow-capture: wrote 2 frames to link.mp4",
       {"link.mp4"}, linkOut("link.mp4")},
      {"a still a link to a file elsewhere", Exec, {"--fps", "5", "--at", "3", "--png", "o", "--jobs", "1"}, 0,
       "afterglow-capture: wrote 1 PNG files to o", {"o/still-003.000.png"}, linkOut("o/still-003.000.png")},
      {"a 264-byte file name, two jobs", Exec, {"--fps", "5", "--to", "1", "--video", longName, "--jobs", "2"}, 1,
       "afterglow-capture: cannot write " + longName + ": its name has 264 bytes, more than the 255 the folder . allows", {},
       nullptr, "", 0, {}, false, {}, DEMO_CAPTURE_EXE, true},
      {"too few descriptors for four X servers", "ulimit -n 20; " + Exec,
       {"--fps", "5", "--to", "2", "--video", "x.mp4", "--jobs", "4"}, 1, "afterglow-capture: cannot start an X server: "},
      {"Ctrl-C while the X servers start", Exec, {"--fps", "5", "--to", "2", "--png", "o", "--jobs", "3"}, 130,
       "afterglow-capture: stopped at ", {"o"},
       [](const std::string&, const std::string& tools) {
         writeTool(tools + "/bin/Xvfb", "#!/bin/sh\ntouch \"$MARK/xvfb-started\"\nexec sleep 120\n");
       },
       "file:xvfb-started", SIGINT, {"PATH=<tools>/bin:" + std::string(getenv("PATH"))}},
      {"stdout a pipe whose reader has gone", "\"$@\" | true; exit ${PIPESTATUS[0]}",
       {"--fps", "5", "--at", "3", "--png", "o", "--jobs", "1"}, 0, "afterglow-capture: wrote 1 PNG files to o",
       {"o", "o/still-003.000.png"}},
      {"Ctrl-C while the parts are joined", Exec, {"--fps", "5", "--to", "2", "--video", "show.mp4", "--jobs", "2"},
       130, "afterglow-capture: stopped at 2.00 s after 10 frames", {"show.mp4"},
       [](const std::string&, const std::string& tools) {
         writeTool(tools + "/bin/ffmpeg", "#!/bin/sh\ncase \" $* \" in *\" concat \"*) touch \"$MARK/joining\"; sleep 2;; "
                                          "esac\nexec " + realFfmpeg() + " \"$@\"\n");
       },
       "file:joining", SIGINT, {"PATH=<tools>/bin:" + std::string(getenv("PATH"))}},
      {"one time three times", Exec, {"--fps", "5", "--at", "5,5,5", "--png", "o"}, 0,
       "afterglow-capture: wrote 1 PNG files to o", {"o", "o/still-005.000.png"}},
      {"a time that rounds to the end", Exec, {"--fps", "5", "--at", "179.99999", "--png", "o"}, 2,
       "afterglow-capture: --at 179.99999 would be named still-180.000.png"},
      {"two times 0.4 ms apart", Exec, {"--fps", "5", "--at", "20.0001,20.0005", "--png", "o"}, 2,
       "afterglow-capture: --at 20.0001 and 20.0005 would both be named still-020.000.png"},
      // Address space: too little for the GL driver at all, and enough for
      // the default build once llvmpipe is given only the threads that fit.
      {"300 MB of address space", "ulimit -v 300000; " + Exec, {"--fps", "5", "--at", "3", "--png", "o", "--jobs", "1"},
       // Where it runs out varies: the image loader ("Out of memory") or
       // the GL driver ("afterglow-capture: out of memory: ...").
       1, "ut of memory", {}, keep("o/still-003.000.png")},
      {"1.5 GB of address space, two jobs", "ulimit -v 1500000; " + Exec,
       {"--fps", "5", "--to", "1", "--video", "x.mp4", "--jobs", "2"}, 0, "afterglow-capture: wrote 5 frames to x.mp4",
       {"x.mp4"}},
      {"quiet", Exec, {"--quiet", "--fps", "5", "--at", "3", "--png", "o"}, 0, "", {"o", "o/still-003.000.png"},
       nullptr, "", 0, {}, true},
      {"no ffmpeg on PATH, three jobs", Exec, {"--fps", "5", "--to", "2", "--video", "x.mp4", "--jobs", "3"}, 1,
       "afterglow-capture: cannot start ffmpeg (install the ffmpeg package): there is none on PATH", {}, nullptr, "", 0,
       {"PATH=<tools>/empty"}, false, {}, DEMO_CAPTURE_EXE, true},
      // The output one of the parts: the join would rename over it.
      {"the joined file one of its parts", Exec, {"--join", "p1.mp4", "p2.mp4", "p3.mp4", "--video", "p2.mp4"}, 1,
       "afterglow-capture: cannot join into p2.mp4: it is the part p2.mp4; write the joined file to another name", {},
       parts, "", 0, {}, false, {}, DEMO_CAPTURE_EXE, true},
      {"the joined file a link to a part", Exec, join, 1,
       "afterglow-capture: cannot join into all.mp4: it is the part p3.mp4 (the same file by a link); write the joined "
       "file to another name",
       {}, [](const std::string& run, const std::string&) {
         copyParts(run);
         fs::create_symlink("p3.mp4", run + "/all.mp4");
       }, "", 0, {}, false, {}, DEMO_CAPTURE_EXE, true},
      {"the joined file a hard link to a part", Exec, join, 1,
       "afterglow-capture: cannot join into all.mp4: it is the part p1.mp4 (the same file by a link); write the joined "
       "file to another name",
       {}, [](const std::string& run, const std::string&) {
         copyParts(run);
         fs::create_hard_link(run + "/p1.mp4", run + "/all.mp4");
       }, "", 0, {}, false, {}, DEMO_CAPTURE_EXE, true},
      {"SIGTERM while a join runs", Exec, join, 130,
       "afterglow-capture: stopped by SIGTERM: the parts were not joined, all.mp4 is as it was", {},
       [earlier](const std::string& run, const std::string& tools) {
         joinTool("touch \"$MARK/joining\"; exec sleep 600")(run, tools);
         writeText(run + "/all.mp4", earlier);
       },
       "file:joining", SIGTERM, {toolPath}},
      {"SIGHUP while a join runs", Exec, join, 130,
       "afterglow-capture: stopped by SIGHUP: the parts were not joined, nothing was written", {},
       joinTool("touch \"$MARK/joining\"; exec sleep 600"), "file:joining", SIGHUP, {toolPath}},
      {"a part name with a line break", Exec, {"--join", "p1.mp4", "p\n2.mp4", "p3.mp4", "--video", "all.mp4"}, 0,
       "afterglow-capture: wrote 10 frames to all.mp4", {"all.mp4"},
       [](const std::string& run, const std::string&) {
         copyParts(run);
         fs::rename(run + "/p2.mp4", run + "/p\n2.mp4");
       }},
      // The memory file of the music counts against the file-size limit.
      {"a join's music past a file-size limit", "ulimit -f 100; " + Exec, join, 1,
       "afterglow-capture: the music (0.4 MB) is more than the file-size limit (ulimit -f) of 0.1 MB allows: raise "
       "the limit, or give --no-music",
       {}, [earlier](const std::string& run, const std::string&) {
         copyParts(run);
         writeText(run + "/all.mp4", earlier);
       }},
      // Empty, not missing: a data folder without the music is no show's
      // data, and the one beside the program is taken instead.
      {"music that cannot be read, a video", Exec, {"--fps", "5", "--to", "0.4", "--video", "x.mp4", "--jobs", "1"}, 1,
       "afterglow-capture: no music for x.mp4: ", {},
       [earlier](const std::string& run, const std::string&) {
         fs::remove(run + "/data");
         copyDataFolder(run);
         writeText(run + "/data/music.mp3", "");
         writeText(run + "/x.mp4", earlier);
       }, "", 0, {}, false, {}, DEMO_CAPTURE_EXE, true},
      {"music that cannot be read, a video without it asked for", Exec,
       {"--no-music", "--fps", "5", "--to", "0.4", "--video", "x.mp4", "--jobs", "1"}, 0,
       "afterglow-capture: wrote 2 frames to x.mp4", {"x.mp4"},
       [](const std::string& run, const std::string&) {
         fs::remove(run + "/data");
         copyDataFolder(run);
         writeText(run + "/data/music.mp3", "");
       }},
      {"the usage to a full disk", Exec + " >/dev/full", {"--help"}, 1,
       "afterglow-capture: cannot write the usage to standard output: No space left on device", {}, nullptr, "", 0, {},
       false, {}, DEMO_CAPTURE_EXE, true},
      {"the live demo's usage to a full disk", Exec + " >/dev/full", {"--help"}, 1,
       "afterglow: cannot write the usage to standard output: No space left on device", {}, nullptr, "", 0, {}, false,
       {}, DEMO_EXE, true},
      {"the version to a full disk", Exec + " >/dev/full", {"--version"}, 1,
       "afterglow-capture: cannot write the version to standard output: No space left on device", {}, nullptr, "", 0,
       {}, false, {}, DEMO_CAPTURE_EXE, true},
      // Mesa asked for an indirect context, which the X server refuses: the
      // way of a driver that cannot set up in the address space left.
      {"an OpenGL context the X server refuses", Exec, {"--fps", "5", "--at", "3", "--png", "o", "--jobs", "1"}, 1,
       "Couldn't set video mode: no OpenGL context could be made on this display (the X server refused "
       "X_GLXCreateContext with BadValue (integer parameter out of range for operation)); LIBGL_ALWAYS_INDIRECT asks "
       "for an indirect one, which X servers refuse unless started with +iglx",
       {}, keep("o/still-003.000.png"), "", 0, {"LIBGL_ALWAYS_INDIRECT=1"}, false, {}, DEMO_CAPTURE_EXE, true},
      // strtod calls it an underflow; on the clock's single-precision grid
      // it is 0, so frame 0 is in the span.
      {"a span from 1e-320 s", Exec, {"--fps", "5", "--from", "1e-320", "--to", "0.4", "--png", "o"}, 0,
       "afterglow-capture: wrote 2 PNG files to o", {"o", "o/frame-000000.png", "o/frame-000001.png"}},
  };
  // The part replaced under the join: were the new file read, the joined one
  // would hold 11 frames, p1's twice. p3.mp4 is the replacement, left there.
  Hostile replaced{"a part replaced while the join runs", Exec, join, 0, "afterglow-capture: wrote 10 frames to all.mp4",
                   {"all.mp4", "p3.mp4"}, joinTool("cp p1.mp4 p3.new && mv -f p3.new p3.mp4"), "", 0, {toolPath}};
  replaced.frames = 10;
  table.push_back(replaced);
  // A terminal's Ctrl-C reaches the whole group, but not ffmpeg, which has a
  // group of its own: the join ends it.
  Hostile group{"Ctrl-C to the group while a join runs", Exec, join, 130,
                "afterglow-capture: stopped by SIGINT: the parts were not joined, nothing was written", {},
                joinTool("touch \"$MARK/joining\"; exec sleep 600"), "file:joining", SIGINT, {toolPath}};
  group.toGroup = true;
  table.push_back(group);
  return table;
}

TEST(CaptureFiles, HostileRunsEndCleanlyAndLeaveWhatWasThere) {
  // Orphans of a run come to this process, so none can hide.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const Hostile& c : rows()) {
    SCOPED_TRACE(c.name);
    TempDir run("hostile"), tools("tools");
    fs::create_directory_symlink(BUILD_DIR "/data", run / "data");
    fs::create_directory(tools / "empty");
    if (c.before) c.before(run.path(), tools.path());
    const std::map<std::string, std::string> found = snapshot(run.path()), outside = snapshot(tools.path());

    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    std::vector<std::string> env = {display.env(), "MARK=" + tools.path()};
    for (std::string e : c.env) {
      const size_t at = e.find("<tools>");
      if (at != std::string::npos) e.replace(at, 7, tools.path());
      env.push_back(e);
    }
    // setsid: the run's group of its own, to be signalled whole.
    std::vector<std::string> argv = {"/bin/bash", "-c", c.shell, "bash", c.program};
    if (c.toGroup) argv.insert(argv.begin(), "setsid");
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    Child child(argv, env, run.path());
    if (c.signal) {
      bool reached = false;
      if (c.waitFor.rfind("file:", 0) == 0) {
        const std::string mark = tools / c.waitFor.substr(5);
        for (int i = 0; i < 1200 && !(reached = fs::exists(mark)); ++i) child.keepReading(0.1);
      } else {
        reached = child.waitForStderr(c.waitFor, 300);
      }
      EXPECT_TRUE(reached) << "never reached its phase\n" << child.err();
      if (reached) c.toGroup ? child.signalGroup(c.signal) : child.sendSignal(c.signal);
    }
    ProcessResult r = child.finish(300);
    EXPECT_FALSE(r.timedOut) << r.err;
    if (c.exitCode >= 0) {
      EXPECT_TRUE(r.exited && r.exitCode == c.exitCode)
          << "exit " << r.exitCode << ", signal " << r.signal << ", expected " << c.exitCode << "\n" << r.err;
    } else {
      EXPECT_EQ(r.signal, -c.exitCode) << r.err;
    }
    if (!c.line.empty()) {
      EXPECT_EQ(countOf(r.err, c.line), 1u) << r.err;
    }
    // A failure says what failed in one line of ours, whatever ffmpeg said.
    if (c.exitCode > 0 && c.exitCode != 130) {
      EXPECT_EQ(countOf("\n" + r.err, "\nafterglow-capture: ") + countOf("\n" + r.err, "\nafterglow: ") +
                    countOf("\n" + r.err, "\nCouldn't "),
                1u)
          << r.err;
    }
    if (c.silent) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out, "");
    }
    if (c.early) {
      EXPECT_EQ(r.out.find("Framebuffer"), std::string::npos) << "started up first";
    }

    // Nothing of the run is left running; an orphan gets a moment to finish.
    std::vector<std::string> left = leftChildren(display.pid());
    for (int i = 0; i < 150 && !left.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      left = leftChildren(display.pid());
    }
    for (const std::string& p : left) {
      ADD_FAILURE() << "left running: " << p;
      kill(std::stoi(p), SIGKILL);
    }

    // What is in its folder: what it found (unchanged where it failed, or
    // where it made nothing of that name) less what it removes, and what it
    // made.
    std::map<std::string, std::string> after = snapshot(run.path());
    std::set<std::string> want;
    for (const auto& f : found) want.insert(f.first);
    for (const std::string& f : c.gone) want.erase(f);
    for (const std::string& f : c.made) want.insert(f);
    std::set<std::string> got;
    for (const auto& f : after) got.insert(f.first);
    EXPECT_EQ(got, want);
    const bool failed = !(r.exited && (r.exitCode == 0 || r.exitCode == 130));
    const std::set<std::string> madeNames(c.made.begin(), c.made.end());
    for (const auto& f : found)
      if ((failed || !madeNames.count(f.first)) && after.count(f.first)) {
        EXPECT_TRUE(after[f.first] == f.second) << f.first << " changed";
      }
    for (const std::string& f : c.made) {
      if (!after.count(f) || after[f] == "<folder>") continue;
      EXPECT_EQ(after[f].rfind("->", 0), std::string::npos) << f << " is still a link";
      EXPECT_GT(after[f].size(), 1000u) << f;
      if (fs::path(f).extension() == ".mp4" || fs::path(f).extension() == ".mkv") {
        EXPECT_NE(ffprobe(run / f, "v:0", "stream=nb_read_frames"), "") << f << " does not play";
      }
    }
    if (c.frames > 0) {
      EXPECT_EQ(ffprobe(run / c.made.at(0), "v:0", "stream=nb_read_frames"), std::to_string(c.frames));
    }
    // Nothing outside the run folder was written through a link.
    EXPECT_TRUE(snapshot(tools.path()) == outside || c.waitFor.rfind("file:", 0) == 0);
  }
}

}  // namespace
