/*
 * Checks how the capture tool's command line turns into a CaptureOptions, and which lines are
 * refused with which words. The tests that parse hand a plain list of arguments to the local
 * helper, which builds an argv, calls the parser and leaves either filled options or a one-line
 * reason. Accepted lines are checked field by field, refused ones come from a table of arguments
 * and expected reasons, and the usage text is searched directly. Some tests parse twice into the
 * same object, so a later check there sees the second line's values on top of whatever the first
 * one left.
 */
#include "capture/CaptureOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes args by value because argv points into the strings themselves: they must be writable and
// outlive the call. The program name goes in before the pointers are taken, since an insert can
// move the strings and leave earlier pointers dangling. An empty argument still gets a valid
// pointer, to its terminator, which the rows with "" depend on. No null ends argv, so argc alone
// bounds it.
bool parse(std::vector<std::string> args, CaptureOptions& o, std::string& error) {
  args.insert(args.begin(), "afterglow-capture");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  return parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(CaptureOptions, DefaultsAreTheWholeShowAtSixty) {
  CaptureOptions o;
  std::string error;
  // An output has to be named even to look at the defaults, because a line without one is refused
  // with "nothing to write".
  ASSERT_TRUE(parse({"--video", "out.mp4"}, o, error)) << error;
  EXPECT_EQ(o.fps, 60.0);
  EXPECT_EQ(o.from, 0.0);
  EXPECT_EQ(o.to, 180.0);
  EXPECT_TRUE(o.at.empty());
  EXPECT_EQ(o.videoFile, "out.mp4");
  EXPECT_FALSE(o.quiet);
}

TEST(CaptureOptions, ValuesAreTakenAsGiven) {
  CaptureOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--fps", "29.97", "--from", "12.5", "--to", "20", "--png", "frames", "--video", "x.mkv",
                     "--quiet"},
                    o, error))
      << error;
  // Exact comparison is meant: the text "29.97" and the literal 29.97 must give the same double,
  // so a rounding step or a detour through float would show here.
  EXPECT_EQ(o.fps, 29.97);
  EXPECT_EQ(o.from, 12.5);
  EXPECT_EQ(o.to, 20.0);
  EXPECT_EQ(o.pngDir, "frames");
  EXPECT_EQ(o.videoFile, "x.mkv");
  EXPECT_TRUE(o.quiet);
  // Below the smallest normal double: strtod's range error, but a time.
  ASSERT_TRUE(parse({"--from", "1e-320", "--to", "1", "--png", "f"}, o, error)) << error;
  // The two bounds work together. The first fails if the tiny time is flushed to 0, the second if
  // the 12.5 from the parse above is still there.
  EXPECT_GT(o.from, 0.0);
  EXPECT_LT(o.from, 1e-300);
}

TEST(CaptureOptions, SeekJobsAndSheetAreTakenAsGiven) {
  CaptureOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--png", "d", "--no-seek", "--jobs", "3"}, o, error)) << error;
  EXPECT_FALSE(o.seek);
  EXPECT_EQ(o.jobs, 3);
  // A fresh object, because o already had its seek turned off; only an untouched one can show that
  // seek is on and jobs is 0 when neither option is given.
  CaptureOptions s;
  ASSERT_TRUE(parse({"--sheet", "show.png", "--every", "4.5", "--fps", "10"}, s, error)) << error;
  EXPECT_EQ(s.sheetFile, "show.png");
  EXPECT_EQ(s.every, 4.5);
  EXPECT_TRUE(s.seek);
  EXPECT_EQ(s.jobs, 0);  // the tool chooses
  // The slowest grid that still holds the show.
  ASSERT_TRUE(parse({"--png", "d", "--fps", "0.000001"}, o, error)) << error;
}

TEST(CaptureOptions, SizeCrfAndHelpAreTakenAsGiven) {
  CaptureOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--video", "v.mp4"}, o, error)) << error;
  EXPECT_EQ(o.width, 1024);
  EXPECT_EQ(o.height, 768);
  // Compared with the constant and not a number, so a change of the default quality needs no
  // change here.
  EXPECT_EQ(o.crf, DefaultCrf);
  // A crf of 0 is a real value, the best end of the range, so the parser may not treat it as "not
  // given" and fall back to the default.
  ASSERT_TRUE(parse({"--video", "v.mp4", "--size", "3840x2160", "--crf", "0"}, o, error)) << error;
  EXPECT_EQ(o.width, 3840);
  EXPECT_EQ(o.height, 2160);
  EXPECT_EQ(o.crf, 0);
  CaptureOptions stills;
  ASSERT_TRUE(parse({"--at", "5", "--png", "d", "--size", "640x360"}, stills, error)) << error;
  EXPECT_EQ(stills.width, 640);
  // --help wins over everything else on the line, even a bad option after it.
  CaptureOptions help;
  // The line also names no output and "--speed" is unknown, so either would be refused if --help
  // did not come first.
  ASSERT_TRUE(parse({"--fps", "30", "--help", "--speed"}, help, error)) << error;
  EXPECT_TRUE(help.help);
}

TEST(CaptureOptions, SegmentsAndJoinAreTakenAsGiven) {
  CaptureOptions o;
  std::string error;
  // Parts count from 1: "2/7" is the second of seven, and the table below refuses "0/3" and "4/3".
  ASSERT_TRUE(parse({"--fps", "30", "--segment", "2/7", "--video", "part2.mp4", "--size", "1920x1080"}, o, error))
      << error;
  EXPECT_EQ(o.part, 2);
  EXPECT_EQ(o.parts, 7);
  CaptureOptions j;
  // The list of parts runs up to the next option, so --video ends it after three names. "c d.mp4"
  // is one argument and must stay one part in spite of its space.
  ASSERT_TRUE(parse({"--join", "a.mp4", "b.mp4", "c d.mp4", "--video", "all.mp4", "--quiet"}, j, error)) << error;
  EXPECT_EQ(j.joinParts, (std::vector<std::string>{"a.mp4", "b.mp4", "c d.mp4"}));
  EXPECT_EQ(j.videoFile, "all.mp4");
  EXPECT_FALSE(j.noMusic);
  ASSERT_TRUE(parse({"--join", "a.mp4", "--video", "all.mp4", "--no-music"}, j, error)) << error;
  EXPECT_TRUE(j.noMusic);
  ASSERT_TRUE(parse({"--no-music", "--video", "v.mkv"}, o, error)) << error;
  EXPECT_TRUE(o.noMusic);
  // The parent's own line for a job: everything the user gave, then its own.
  CaptureOptions job;
  // --jobs appears twice on purpose: a repeated option must not be refused, since the job's own
  // arguments are put after the user's. The two numbers of "40:59" land in jobFirst and jobLast.
  ASSERT_TRUE(parse({"--video", "v.mkv", "--jobs", "3", "--quiet", "--jobs", "1", "--job", "2", "--job-frames", "40:59",
                     "--progress-fd", "3", "--segment-file", "w/part-002.mkv"},
                    job, error))
      << error;
  EXPECT_EQ(job.job, 2);
  EXPECT_EQ(job.jobFirst, 40);
  EXPECT_EQ(job.jobLast, 59);
}

TEST(CaptureOptions, StillTimesAreSortedAndKeepDuplicates) {
  CaptureOptions o;
  std::string error;
  // The order is by number, not by text, where "170.5" would come before "5". The repeated 5 stays
  // as two entries.
  ASSERT_TRUE(parse({"--at", "170.5,5,22.15,5", "--png", "d", "--fps", "4"}, o, error)) << error;
  EXPECT_EQ(o.at, (std::vector<double>{5, 5, 22.15, 170.5}));
}

// One refused line. The arguments leave out the program name, which the helper adds, and the
// message must not be empty, as an empty one would be found in any reason.
struct BadLine {
  std::vector<std::string> args;
  const char* message;  // a part of the one-line reason
};

TEST(CaptureOptions, BadLinesAreRefusedWithTheirReason) {
  // Rows also fix which reason wins. A malformed value is named itself, as with "5:2", while the
  // well-formed "0:1" without its companions gets the reason shared by the job options. Many rows
  // sit just past a limit: 52 for a crf up to 51, 0.099 for a step from 0.1. For the slowest grid,
  // 2e-7 frames a second makes one frame 5,000,000,000 ms, more than 32 bits hold, while the
  // accepted 0.000001 makes it 1,000,000,000.
  const BadLine cases[] = {
      {{}, "nothing to write"},
      {{"--fps", "30"}, "nothing to write"},
      {{"--png"}, "--png needs a value"},
      {{"--png", "d", "--fps"}, "--fps needs a value"},
      {{"--png", "d", "--speed", "2"}, "unknown argument '--speed'"},
      {{"--png", "d", "--fps", "30x"}, "--fps takes a number, not '30x'"},
      {{"--png", "d", "--fps", ""}, "--fps takes a number"},
      {{"--png", "d", "--fps", "nan"}, "--fps takes a number"},
      {{"--png", "d", "--fps", "0"}, "--fps must be above 0"},
      {{"--png", "d", "--fps", "-30"}, "--fps must be above 0"},
      {{"--png", "d", "--fps", "5000"}, "at most 1000"},
      {{"--png", "d", "--from", "-1"}, "0 <= from < to <= 180"},
      {{"--png", "d", "--from", "20", "--to", "20"}, "0 <= from < to <= 180"},
      {{"--png", "d", "--from", "30", "--to", "20"}, "0 <= from < to <= 180"},
      {{"--png", "d", "--to", "181"}, "0 <= from < to <= 180"},
      {{"--png", "d", "--at", "5,,6"}, "not ''"},
      {{"--png", "d", "--at", "5,x"}, "not 'x'"},
      {{"--png", "d", "--at", "-2"}, "not '-2'"},
      {{"--png", "d", "--at", "180"}, "below 180"},
      {{"--at", "5"}, "nothing to write"},
      {{"--at", "5", "--video", "v.mp4"}, "--at writes PNG stills only"},
      {{"--at", "5", "--png", "d", "--video", "v.mp4"}, "--at writes PNG stills only"},
      {{"--at", "5", "--png", "d", "--from", "2"}, "--at writes PNG stills only"},
      {{"--video", "v.avi"}, "--video needs a file ending in .mp4"},
      {{"--video", "mp4"}, "--video needs a file ending in .mp4"},
      // A grid this slow runs the millisecond counter past 32 bits.
      {{"--png", "d", "--fps", "1e-17"}, "--fps must be at least 0.000001"},
      {{"--png", "d", "--fps", "2e-7"}, "--fps must be at least 0.000001"},
      {{"--png", "d", "--jobs", "0"}, "--jobs takes a whole number of processes from 1 up, not '0'"},
      {{"--png", "d", "--jobs", "-2"}, "not '-2'"},
      {{"--png", "d", "--jobs", "four"}, "not 'four'"},
      {{"--png", "d", "--jobs", "2.5"}, "not '2.5'"},
      {{"--png", "d", "--jobs", ""}, "--jobs takes a whole number"},
      {{"--png", "d", "--jobs", "99999999999999999999"}, "--jobs takes a whole number"},
      {{"--sheet", "s.jpg"}, "--sheet needs a file ending in .png"},
      {{"--sheet", "s.png", "--png", "d"}, "--sheet makes one picture"},
      {{"--sheet", "s.png", "--from", "10"}, "--sheet makes one picture"},
      {{"--sheet", "s.png", "--at", "5"}, "--sheet makes one picture"},
      {{"--sheet", "s.png", "--every", "0"}, "--every takes seconds from 0.1"},
      {{"--sheet", "s.png", "--every", "180"}, "--every takes seconds from 0.1"},
      // More stills than a sheet can tell apart; 1e-300 once planned 1.8e302.
      {{"--sheet", "s.png", "--every", "1e-300"}, "--every takes seconds from 0.1 (the labels tell tenths apart) to below 180, not 1e-300"},
      {{"--sheet", "s.png", "--every", "0.099"}, "--every takes seconds from 0.1"},
      {{"--png", "d", "--every", "5"}, "--every goes with --sheet"},
      {{"--png", "d", "--job", "x"}, "--job is for the tool's own jobs"},
      // The job options typed by hand, alone or not as the parent gives them.
      {{"--png", "d", "--job", "0", "--job-frames", "0:1"}, "--job, --job-frames, --progress-fd and --segment-file are the tool's own"},
      {{"--png", "d", "--job-frames", "0:1"}, "split the work with --jobs N, or with --segment K/N and --join"},
      {{"--png", "d", "--progress-fd", "1"}, "are the tool's own"},
      {{"--video", "v.mp4", "--job", "0", "--job-frames", "0:1", "--progress-fd", "3"}, "are the tool's own"},
      {{"--png", "d", "--job", "0", "--job-frames", "0:1", "--progress-fd", "3", "--segment", "1/2"}, "are the tool's own"},
      {{"--png", "d", "--job-frames", "5:2"}, "--job-frames is for the tool's own jobs, not '5:2'"},
      {{"--png", "d", "--segment", "0:1"}, "--segment takes K/N, part K of N from 1/N to N/N, not '0:1'"},
      {{"--png", "d", "--segment", "0/3"}, "not '0/3'"},
      {{"--png", "d", "--segment", "4/3"}, "not '4/3'"},
      {{"--png", "d", "--segment", "2/"}, "not '2/'"},
      {{"--png", "d", "--segment", "1/3", "--jobs", "2"}, "--segment renders its part in this one process"},
      {{"--sheet", "s.png", "--segment", "1/3"}, "--segment renders its part in this one process"},
      {{"--png", "d", "--no-music"}, "--no-music goes with --video (stills and frames have no sound)"},
      {{"--sheet", "s.png", "--no-music"}, "--no-music goes with --video"},
      {{"--join", "a.mkv", "b.mkv"}, "--join PART... takes only --video FILE"},
      {{"--join", "a.mkv", "--video", "all.mkv", "--fps", "30"}, "--join PART... takes only --video FILE"},
      {{"--join", "a.mkv", "--video", "all.mkv", "--png", "d"}, "takes only --video FILE"},
      {{"--join", "a.mkv", "--video", "all.mkv", "--size", "1920x1080"}, "takes only --video FILE"},
      {{"--join", "--video", "all.mkv"}, "--join needs the parts to join"},
      {{"--join", "a.mkv", "--video", "all.avi"}, "--video needs a file ending in .mp4"},
      {{"--png", "d", "--size", "1920"}, "--size takes WIDTHxHEIGHT in even pixels"},
      {{"--png", "d", "--size", "1921x1080"}, "not '1921x1080'"},
      {{"--png", "d", "--size", "1920x1080x3"}, "not '1920x1080x3'"},
      {{"--png", "d", "--size", "32x32"}, "not '32x32'"},
      {{"--png", "d", "--size", "8192x4320"}, "not '8192x4320'"},
      {{"--png", "d", "--size", "x1080"}, "not 'x1080'"},
      {{"--sheet", "s.png", "--size", "1920x1080"}, "--sheet keeps its own size"},
      {{"--video", "v.mp4", "--crf", "52"}, "--crf takes H.264's quality from 0 (best) to 51, not '52'"},
      {{"--video", "v.mp4", "--crf", "-1"}, "not '-1'"},
      {{"--video", "v.mp4", "--crf", "18.5"}, "not '18.5'"},
      {{"--video", "v.mkv", "--crf", "18"}, "--crf sets H.264's quality: it goes with --video FILE.mp4"},
      {{"--png", "d", "--crf", "18"}, "it goes with --video FILE.mp4"},
  };
  for (const BadLine& c : cases) {
    // New options and a new error for each row, so nothing set by one bad line can decide the
    // result of the next.
    CaptureOptions o;
    std::string error;
    std::string line;
    // Brackets keep empty arguments visible in a failure: the row with an empty rate prints as
    // [--png][d][--fps][].
    for (const std::string& a : c.args) line += "[" + a + "]";
    EXPECT_FALSE(parse(c.args, o, error)) << line;
    EXPECT_NE(error.find(c.message), std::string::npos) << line << ": reason was: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << line;
  }
}

// The usage's lines come from the parser's own rows: every option a user
// may type is listed, the tool's own job options never are.
TEST(CaptureOptions, TheUsageListsThePublicOptionsOnly) {
  const std::string usage = captureUsage();
  // The newline and two spaces tie each name to the start of its own row, so a mention inside
  // another option's help does not count. The space after it makes the whole start match, argument
  // name included.
  for (const char* name : {"--fps F", "--from S", "--to S", "--at T,T,...", "--png DIR", "--video FILE", "--size WxH",
                           "--crf N", "--sheet FILE.png", "--every S", "--jobs N", "--segment K/N", "--join PART...",
                           "--no-seek", "--warm-up", "--quiet", "--help, -h", "--version"})
    EXPECT_NE(usage.find(std::string("\n  ") + name + " "), std::string::npos) << name;
  // Searched for anywhere in the text, help included. "--job " needs its space, because the public
  // "--jobs" contains "--job".
  for (const char* name : {"--job ", "--job-frames", "--progress-fd", "--segment-file"})
    EXPECT_EQ(usage.find(name), std::string::npos) << name;
  // Searching backwards from position 0 can only match at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(usage.rfind("usage: afterglow-capture", 0), 0u);
}

}  // namespace
