// The show's state as frames leave it, through the whole production in a
// probe process (tests/runtime/probe/ShowProbe.cpp): the state-only advance
// leaves exactly what drawn frames leave, and a rewind followed by a seek is
// a fresh start at that time, pictures included. The probe prints one hash
// per piece of state, so a failure names the piece.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {

// "state NAME ..." and "picture NAME ..." lines by their kind and name.
std::map<std::string, std::string> probe(const std::vector<std::string>& steps, double timeout = 600.0) {
  std::vector<std::string> argv = {SHOW_PROBE};
  argv.insert(argv.end(), steps.begin(), steps.end());
  ProcessResult r = runProcess(argv, {}, BUILD_DIR, timeout);
  EXPECT_TRUE(r.exited && r.exitCode == 0) << "show_probe failed:\n" << r.err;
  std::map<std::string, std::string> lines;
  std::istringstream out(r.out);
  std::string line;
  while (std::getline(out, line)) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    lines[kind + " " + name] = line.substr(kind.size() + name.size() + 2);
  }
  return lines;
}

std::string frames(const char* verb, long n) { return std::string(verb) + ":" + std::to_string(n); }

TEST(Show, StateOnlyFramesLeaveWhatDrawnFramesLeave) {
  // At 5 fps, frame 0 drawn, then the same frames drawn in one run and
  // advanced state-only in the other, compared at moments in the title, the
  // corridor, the spheres, the terrain on its second tracker, the checker
  // planes with the cubes, the smoke and near the end. The fingerprint holds
  // every node's updated flag and matrices, the cameras' views, the particles,
  // the faders, the materials' clocks, the layers' windows, the light table,
  // the shader library's program, pass and focus, the clock and the beat
  // counters, the text, the clear colour and program GL keeps, and the next
  // rand() value. Before each stretch GL's clear colour and program are set
  // to values no frame leaves (as a studio's overlay might): the state-only
  // run must hand GL the ones its frames left, as drawn frames set them.
  const long at[] = {0, 125, 200, 300, 480, 620, 750, 790, 899};
  std::vector<std::string> drawn = {"5", "draw:1"}, stateOnly = {"5", "draw:1"};
  for (size_t i = 1; i < std::size(at); ++i) {
    const std::string name = "t" + std::to_string(at[i]);
    drawn.insert(drawn.end(), {"scramble", frames("draw", at[i] - at[i - 1]), "print:" + name});
    stateOnly.insert(stateOnly.end(), {"scramble", frames("advance", at[i] - at[i - 1]), "print:" + name});
  }
  std::map<std::string, std::string> a = probe(drawn), b = probe(stateOnly);
  for (size_t i = 1; i < std::size(at); ++i) {
    const std::string key = "state t" + std::to_string(at[i]);
    ASSERT_TRUE(a.count(key)) << key;
    EXPECT_EQ(b[key], a[key]) << "after frame " << at[i];
  }
}

TEST(Show, ARewindThenASeekIsAFreshStart) {
  // At 60 fps: fresh from the start to 33.3 s (the corridor) and on to
  // 170 s (the fade to black), then back to each, after one rewind, after a
  // rewind straight out of state-only frames and after three in a row.
  const long early = 1998, late = 10200;
  const std::vector<std::string> seekEarly = {"draw:1", frames("advance", early - 1), "draw:1"};
  const std::vector<std::string> seekLate = {"draw:1", frames("advance", late - 1), "draw:1"};
  std::vector<std::string> steps = {"60"};
  auto add = [&](const std::vector<std::string>& more) { steps.insert(steps.end(), more.begin(), more.end()); };
  add(seekEarly);
  add({"print:early", frames("advance", late - early - 1), "draw:1", "print:late"});
  add({"rewind:1"});
  add(seekLate);
  add({"print:late1", frames("advance", 300), "rewind:1"});
  add(seekEarly);
  add({"print:early2", "rewind:3"});
  add(seekEarly);
  add({"print:early3", "rewind:1"});
  add(seekLate);
  add({"print:late4"});
  std::map<std::string, std::string> lines = probe(steps);
  for (const char* again : {"early2", "early3"}) {
    EXPECT_EQ(lines[std::string("state ") + again], lines["state early"]) << again;
    EXPECT_EQ(lines[std::string("picture ") + again], lines["picture early"]) << again;
  }
  for (const char* again : {"late1", "late4"}) {
    EXPECT_EQ(lines[std::string("state ") + again], lines["state late"]) << again;
    EXPECT_EQ(lines[std::string("picture ") + again], lines["picture late"]) << again;
  }
  EXPECT_NE(lines["picture early"], lines["picture late"]);
  EXPECT_FALSE(lines["picture early"].empty());
}

}  // namespace
