// A capture rendered in parts as separate processes, the way several
// machines would render it: GNU parallel runs `--segment K/N` once per part
// (here side by side on this machine, each on an X server of its own), and
// `--join` makes of the parts what one process writes: the same pictures
// (framemd5) and the same music as a one-process capture, and the very bytes
// of `--jobs N`. Parts that do not fit are refused, as they would be found
// after copying them back from the machines.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/e2e/E2E.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/TempDir.h"

namespace {

const std::vector<std::string> Span = {"--fps", "5", "--from", "1", "--to", "3"};

// Runs the parts of Span with GNU parallel: part{} of N into `pattern`
// ("part{}.mkv"), in `dir`, with `more` options.
ProcessResult renderParts(const TempDir& dir, int n, const std::string& pattern, std::vector<std::string> more = {}) {
  std::vector<std::string> argv = {"/usr/bin/parallel", "--will-cite", "--halt", "now,fail=1", "-j", std::to_string(n),
                                   SOURCE_DIR "/scripts/with-xvfb", DEMO_CAPTURE_EXE, "--quiet"};
  argv.insert(argv.end(), Span.begin(), Span.end());
  argv.insert(argv.end(), more.begin(), more.end());
  argv.insert(argv.end(), {"--segment", "{}/" + std::to_string(n), "--video", dir / pattern, ":::"});
  for (int k = 1; k <= n; ++k) argv.push_back(std::to_string(k));
  return runProcess(argv, {"DISPLAY="}, BUILD_DIR, 600);
}

ProcessResult join(const std::vector<std::string>& parts, const std::string& video) {
  // Not quiet: its closing line, which quiet leaves out, is checked.
  std::vector<std::string> argv = {DEMO_CAPTURE_EXE, "--join"};
  argv.insert(argv.end(), parts.begin(), parts.end());
  argv.insert(argv.end(), {"--video", video});
  return runProcess(argv, {"DISPLAY="}, BUILD_DIR, 120);
}

std::string framemd5(const std::string& video) {
  return ffmpegDecode(video, {"-map", "0:v", "-f", "framemd5"});
}

TEST(Segments, PartsRenderedByGnuParallelJoinIntoWhatOneProcessWrites) {
  TempDir dir("segments");
  // Lossless: the joined pictures and music are a one-process capture's.
  ProcessResult parts = renderParts(dir, 3, "part{}.mkv");
  ASSERT_EQ(parts.exitCode, 0) << parts.err;
  // Each part plays alone: its frames and its stretch of the music. Frames 5
  // to 14 split 4, 3, 3: the opening's frames cost alike, the first part
  // seeks least.
  EXPECT_EQ(ffprobe(dir / "part2.mkv", "v:0", "stream=nb_read_frames"), "3");
  EXPECT_EQ(ffprobe(dir / "part2.mkv", "a:0", "stream=codec_name"), "flac");
  // Given in any order.
  ProcessResult joined = join({dir / "part3.mkv", dir / "part1.mkv", dir / "part2.mkv"}, dir / "joined.mkv");
  ASSERT_EQ(joined.exitCode, 0) << joined.err;
  EXPECT_NE(joined.err.find("wrote 10 frames to " + dir.path() + "/joined.mkv"), std::string::npos) << joined.err;
  std::vector<std::string> one = Span;
  one.insert(one.end(), {"--video", dir / "one.mkv", "--jobs", "1"});
  ProcessResult single = capture(one);
  ASSERT_EQ(single.exitCode, 0) << single.err;
  const std::string frames = framemd5(dir / "one.mkv");
  EXPECT_EQ(countOf(frames, "\n0,"), 10u) << frames;
  EXPECT_EQ(framemd5(dir / "joined.mkv"), frames);
  const std::string music = ffmpegDecode(dir / "one.mkv", {"-map", "0:a", "-f", "s16le"});
  EXPECT_EQ(music.size(), 2u * 44100 * 4);
  EXPECT_TRUE(ffmpegDecode(dir / "joined.mkv", {"-map", "0:a", "-f", "s16le"}) == music);
  // The parts' tags stay in the parts.
  EXPECT_EQ(ffprobe(dir / "joined.mkv", "v:0", "format_tags=comment"), "");

  // H.264 at 1080p: the join is byte for byte what --jobs 3 writes.
  ProcessResult hd = renderParts(dir, 3, "hd{}.mp4", {"--size", "1920x1080"});
  ASSERT_EQ(hd.exitCode, 0) << hd.err;
  ASSERT_EQ(join({dir / "hd1.mp4", dir / "hd2.mp4", dir / "hd3.mp4"}, dir / "hd.mp4").exitCode, 0);
  std::vector<std::string> jobs = Span;
  jobs.insert(jobs.end(), {"--size", "1920x1080", "--video", dir / "jobs.mp4", "--jobs", "3"});
  ASSERT_EQ(capture(jobs).exitCode, 0);
  const std::string bytes = readFile(dir / "jobs.mp4");
  EXPECT_GT(bytes.size(), 10000u);
  EXPECT_TRUE(readFile(dir / "hd.mp4") == bytes) << "the joined parts differ from --jobs 3";
  EXPECT_EQ(ffprobe(dir / "hd.mp4", "v:0", "stream=width,height,color_space"), "1920\n1080\nbt709");
}

TEST(Segments, PartsThatDoNotFitAreRefusedInOneLineNamingThem) {
  TempDir dir("badparts");
  ASSERT_EQ(renderParts(dir, 3, "p{}.mkv").exitCode, 0);
  // Part 2 again at another rate, and a capture that is no part at all.
  std::vector<std::string> other = {"--fps", "10", "--from", "1", "--to", "3", "--segment", "2/3", "--video",
                                    dir / "fast2.mkv"};
  ASSERT_EQ(capture(other).exitCode, 0);
  std::vector<std::string> whole = Span;
  whole.insert(whole.end(), {"--video", dir / "whole.mkv"});
  ASSERT_EQ(capture(whole).exitCode, 0);
  // A part stopped part-way: its file plays but lacks frames.
  std::filesystem::copy_file(dir / "p2.mkv", dir / "short2.mkv");
  ASSERT_EQ(runProcess({"/usr/bin/ffmpeg", "-v", "error", "-y", "-i", dir / "p2.mkv", "-map", "0", "-c", "copy",
                        "-frames:v", "2", "-map_metadata", "0", dir / "short2.mkv"})
                .exitCode,
            0);
  const std::string p1 = dir / "p1.mkv", p2 = dir / "p2.mkv", p3 = dir / "p3.mkv";
  struct Case {
    std::vector<std::string> parts;
    std::string line;
  };
  const Case cases[] = {
      {{p1, dir / "fast2.mkv", p3}, dir / "fast2.mkv is at 10 fps but " + p1 + " at 5 fps"},
      {{p1, p3}, "frames 9 to 11 are in no part given (between " + p1 + " and " + p3 + "): a part of 3 is missing"},
      {{p1, p2, p2, p3}, p2 + " and " + p2 + " overlap: both hold frames 9 to 11"},
      {{p1, dir / "whole.mkv", p3}, dir / "whole.mkv is not a part written by afterglow-capture --segment"},
      {{p1, dir / "short2.mkv", p3}, dir / "short2.mkv holds 2 of its 3 frames"},
  };
  for (const Case& c : cases) {
    ProcessResult r = join(c.parts, dir / "all.mkv");
    EXPECT_EQ(r.exitCode, 1) << c.line << "\n" << r.err;
    EXPECT_NE(r.err.find("afterglow-capture: cannot join: " + c.line), std::string::npos) << r.err;
    EXPECT_EQ(countOf(r.err, "\n"), 1u) << r.err;
  }
  // Nothing written, nothing left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_NE(entry.path().filename(), "all.mkv");
    EXPECT_EQ(entry.path().filename().string().find(".afterglow-capture"), std::string::npos) << entry.path();
  }
}

}  // namespace
