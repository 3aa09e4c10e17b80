// The live demo's command line: what each option sets, which go together,
// and the one-line reasons for the ones that do not; the music's sample frame
// for a demo time and an offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "studio/DemoOptions.h"

namespace {

// The arguments come by value because the parser gets writable pointers straight into these
// strings, and this copy keeps them alive until it returns. The program name goes in front to fill
// argv[0], as in a real start.
bool parse(std::vector<std::string> args, DemoOptions& o, std::string& error) {
  args.insert(args.begin(), "afterglow");
  std::vector<char*> argv;
  // Pointers are taken only after the insert above, which may move the strings and their
  // characters. No null pointer closes the array as it does in main, so the count is the parser's
  // only bound.
  for (std::string& a : args) argv.push_back(&a[0]);
  return parseDemoOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

// With no arguments the count is still 1, for the program name. Such a start must succeed with
// these switches off, not fail for want of a mode.
TEST(DemoOptions, NoArgumentIsTheProduction) {
  DemoOptions o;
  std::string error;
  ASSERT_TRUE(parse({}, o, error)) << error;
  EXPECT_FALSE(o.window || o.studio || o.help || o.paused || o.fullscreen || o.overlay || o.loop);
  EXPECT_EQ(o.avOffsetMs, 0.0);
}

TEST(DemoOptions, StudioOptionsAreTaken) {
  DemoOptions o;
  std::string error;
  // The -40 must be read as the offset's value although it starts with a dash like an option.
  ASSERT_TRUE(parse({"--studio", "--from", "95.5", "--paused", "--fullscreen", "--av-offset", "-40", "--overlay",
                     "--in", "90", "--out", "100.25", "--loop"},
                    o, error))
      << error;
  EXPECT_TRUE(o.studio && o.paused && o.fullscreen && o.overlay && o.loop);
  EXPECT_EQ(o.from, 95.5);
  EXPECT_EQ(o.avOffsetMs, -40.0);
  EXPECT_EQ(o.loopIn, 90.0);
  EXPECT_EQ(o.loopOut, 100.25);
  // The same object is parsed into again on purpose: the studio flag left by the first call must
  // be gone, so a parse starts from the defaults and does not add to what it finds.
  ASSERT_TRUE(parse({"--window", "--av-offset", "120"}, o, error)) << error;
  EXPECT_TRUE(o.window);
  EXPECT_FALSE(o.studio);
  EXPECT_EQ(o.avOffsetMs, 120.0);
}

// strtod calls a denormal or a zero it rounded to a range error: still the
// time written, not one out of range.
TEST(DemoOptions, TimesTooTinyForADoubleAreTheTimesTheyAre) {
  DemoOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--studio", "--from", "1e-320", "--in", "1e-400", "--out", "4.9e-324"}, o, error)) << error;
  // The two bounds together show that 1e-320 survives as a denormal and is not flushed to zero. By
  // contrast 1e-400 is below the smallest denormal and becomes exactly 0.
  EXPECT_GT(o.from, 0.0);
  EXPECT_LT(o.from, 1e-300);
  EXPECT_EQ(o.loopIn, 0.0);
  EXPECT_GT(o.loopOut, 0.0);
  // Overflow raises the same range error in strtod but returns infinity, so the error code alone
  // cannot tell a harmless tiny time from this one.
  EXPECT_FALSE(parse({"--studio", "--from", "1e400"}, o, error));
  EXPECT_EQ(error, "--from takes a demo time from 0 to below 180 s, not '1e400'");
}

TEST(DemoOptions, BadCommandLinesSayWhyInOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // The reasons are compared word for word. A missing value is quoted as '', 180 is itself refused
  // because the upper bound is exclusive, and 60001 is one past an inclusive one. A nan compares
  // false with both limits, so it slips through a check that only asks whether a value is too low
  // or too high.
  const Case cases[] = {
      {{"--sutdio"}, "unknown option '--sutdio'"},
      {{"--studio", "--from"}, "--from takes a demo time from 0 to below 180 s, not ''"},
      {{"--studio", "--from", "180"}, "--from takes a demo time from 0 to below 180 s, not '180'"},
      {{"--studio", "--from", "-1"}, "--from takes a demo time from 0 to below 180 s, not '-1'"},
      {{"--studio", "--in", "12s"}, "--in takes a demo time from 0 to below 180 s, not '12s'"},
      {{"--studio", "--av-offset", "nan"}, "--av-offset takes milliseconds from -60000 to 60000, not 'nan'"},
      {{"--window", "--av-offset", "60001"}, "--av-offset takes milliseconds from -60000 to 60000, not '60001'"},
      {{"--from", "10"}, "--from, --paused, --fullscreen, --overlay, --in, --out and --loop go with --studio"},
      {{"--window", "--paused"}, "--from, --paused, --fullscreen, --overlay, --in, --out and --loop go with --studio"},
      {{"--av-offset", "10"}, "--av-offset goes with --window or --studio"},
      {{"--window", "--studio"}, "--window and --studio exclude each other (the studio is a window already)"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    DemoOptions o;
    std::string error;
    EXPECT_FALSE(parse(c.args, o, error));
    EXPECT_EQ(error, c.reason);
  }
}

// Each of the studio's own options, alone or beside --window, is refused
// with the one line that names them all; with --studio each is taken.
TEST(DemoOptions, EveryStudioOptionNeedsTheStudio) {
  const char* const message = "--from, --paused, --fullscreen, --overlay, --in, --out and --loop go with --studio";
  const std::vector<std::vector<std::string>> studioOnly = {
      {"--from", "10"}, {"--paused"}, {"--fullscreen"}, {"--overlay"}, {"--in", "20"}, {"--out", "30"}, {"--loop"}};
  for (const std::vector<std::string>& option : studioOnly) {
    SCOPED_TRACE(option[0]);
    for (const char* before : {"", "--window"}) {
      std::vector<std::string> args = option;
      // An empty string would still count as an argument, so the option standing alone gets
      // nothing put before it.
      if (*before) args.insert(args.begin(), before);
      DemoOptions o;
      std::string error;
      EXPECT_FALSE(parse(args, o, error));
      EXPECT_EQ(error, message);
    }
    // The counterpart: the same words pass once --studio leads, which shows the refusal was about
    // the missing mode and not the value. It also means --in, --out and --loop are each accepted
    // without the others.
    std::vector<std::string> args = option;
    args.insert(args.begin(), "--studio");
    DemoOptions o;
    std::string error;
    EXPECT_TRUE(parse(args, o, error)) << error;
  }
}

// The studio starts itself again with demoArguments: whatever state it
// writes must parse back to the very same options, times to the bit.
TEST(DemoOptions, WrittenArgumentsParseBackToTheSameOptions) {
  // Starts from the defaults with the studio on, then lets each case change just the fields it is
  // about.
  auto studio = [](auto change) {
    DemoOptions o;
    o.studio = true;
    change(o);
    return o;
  };
  // The times need up to 17 significant digits. At 15, 0.1 + 0.2 would be written as 0.3, and
  // 179.99999999999997, the last double below 180, would become 180 and be refused. The 60000
  // offset sits on its inclusive limit.
  const DemoOptions states[] = {
      DemoOptions(),
      studio([](DemoOptions&) {}),
      studio([](DemoOptions& o) { o.from = 95.123456789012345; }),
      studio([](DemoOptions& o) { o.from = 0.1 + 0.2; o.paused = true; }),
      studio([](DemoOptions& o) { o.fullscreen = true; o.overlay = true; o.avOffsetMs = -40.000000000000007; }),
      studio([](DemoOptions& o) { o.loopIn = 0.0; o.loopOut = 179.99999999999997; o.loop = true; }),
      studio([](DemoOptions& o) { o.from = 1e-300; o.loopIn = 20.0; }),
      [] {
        DemoOptions o;
        o.window = true;
        o.avOffsetMs = 60000.0;
        return o;
      }(),
  };
  for (const DemoOptions& state : states) {
    const std::vector<std::string> args = demoArguments(state);
    std::string line;
    for (const std::string& a : args) line += a + " ";
    SCOPED_TRACE(line);
    DemoOptions back;
    std::string error;
    ASSERT_TRUE(parse(args, back, error)) << error;
    // Times are compared with plain equality, without a tolerance, so a digit lost in writing
    // shows up. It also requires a loop point nobody set to hold a value equal to itself, which a
    // NaN would not. An option added to DemoOptions needs its own line here to be covered.
    EXPECT_EQ(back.window, state.window);
    EXPECT_EQ(back.studio, state.studio);
    EXPECT_EQ(back.fullscreen, state.fullscreen);
    EXPECT_EQ(back.from, state.from);
    EXPECT_EQ(back.paused, state.paused);
    EXPECT_EQ(back.avOffsetMs, state.avOffsetMs);
    EXPECT_EQ(back.overlay, state.overlay);
    EXPECT_EQ(back.loopIn, state.loopIn);
    EXPECT_EQ(back.loopOut, state.loopOut);
    EXPECT_EQ(back.loop, state.loop);
  }
  EXPECT_TRUE(demoArguments(DemoOptions()).empty()) << "the show itself takes no argument";
}

// The usage lists every option the parser takes, from the same rows.
TEST(DemoOptions, TheUsageListsEveryOption) {
  const std::string usage = demoUsage();
  // The two spaces before and one after tie each match to a whole entry in the listing, so a name
  // that merely begins a longer one does not count. Even the widest entry therefore needs a space
  // after it.
  for (const char* name : {"--help, -h", "--version", "--window", "--studio", "--from S", "--paused", "--fullscreen", "--overlay",
                           "--in S", "--out S", "--loop", "--av-offset MS"})
    EXPECT_NE(usage.find(std::string("  ") + name + " "), std::string::npos) << name;
}

TEST(DemoOptions, HelpWinsOverEverythingElse) {
  DemoOptions o;
  std::string error;
  // Without --help this line would be refused, since --from lacks --studio. As --help comes last,
  // the parser cannot reject the combination before it has looked at all the arguments.
  ASSERT_TRUE(parse({"--from", "10", "--help"}, o, error)) << error;
  EXPECT_TRUE(o.help);
}

TEST(DemoOptions, TheMusicFrameIsTheTimeToTheSampleLessTheOffset) {
  struct Case {
    double seconds, offsetMs;
    int64_t frame;
  };
  // At 44100 samples a second, 30 s is frame 1323000 and 250 ms is 11025 frames. A positive offset
  // gives an earlier frame, a negative one a later frame. The result is not clamped at zero: 100
  // ms at time 0 gives -4410. In the last case 0.6 of a sample rounds to 1, where truncation would
  // give 0.
  const Case cases[] = {
      {0.0, 0.0, 0},
      {30.0, 0.0, 1323000},
      {30.0, 250.0, 1323000 - 11025},
      {30.0, -250.0, 1323000 + 11025},
      {0.0, 100.0, -4410},  // silence first
      {1.0 / 44100 * 0.6, 0.0, 1},  // the nearest sample, not the one before
  };
  for (const Case& c : cases) EXPECT_EQ(musicFrameAt(c.seconds, c.offsetMs), c.frame) << c.seconds << " " << c.offsetMs;
}

}  // namespace
