// The order of one frame's draws in the browser equals the desktop's: the
// page at fps=10&step&at=T&drawlog logs each draw call of the engine with
// its program, target, viewport and scissor (web/gl/DrawLog), and an
// apitrace of `afterglow-capture --fps 10 --at T` gives the same frame's
// calls on the desktop, replayed here through the little state they need
// (program, framebuffer, viewport, scissor, the attribute stack). Programs
// and framebuffers are named by creation order on both sides (their GL names
// differ), the window by 0. The replay is tried on a fixture first, so a
// parser that sees nothing cannot pass.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/web/Browse.h"

namespace {

const double Moment = 23.5;  // the title over space: particles, stars, text, the whole post chain

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Saved {
  bool viewport, scissor, enable;
  Box viewportBox, scissorBox;
  bool scissorOn;
};

// The frame's draws as "program P target F viewport x y w h[ scissor x y w h]",
// from `apitrace dump` text: the calls after the last swap (the end of frame
// 0, which the capture draws; the frames after it are advanced state-only
// and make no GL call) or the last glDisable of GL_RASTERIZER_DISCARD (the
// hidden loading bar's), up to the first glReadPixels (the capture reading
// the frame).
std::vector<std::string> desktopDraws(const std::string& dump) {
  std::map<long, int> programs, framebuffers;
  long program = 0, framebuffer = 0, window = -1;
  Box viewport{0, 0, 1024, 768}, scissor{0, 0, 1024, 768};
  bool scissorOn = false;
  std::vector<Saved> stack;
  std::vector<std::string> draws;
  bool inFrame = false;
  const std::regex call(R"(^\d+ (\w+)\((.*)\)(?: = (.*))?$)");
  const std::regex number(R"(= &?(-?\d+))");
  // Looked up, never inserted: a name seen before its creation (0, the
  // window) must not shift the ordinals of those created after it.
  auto ordinal = [](const std::map<long, int>& names, long name) {
    const auto found = names.find(name);
    return found == names.end() ? 0 : found->second;
  };
  auto numbers = [&](const std::string& args) {
    std::vector<long> out;
    for (std::sregex_iterator i(args.begin(), args.end(), number), end; i != end; ++i) out.push_back(std::stol((*i)[1]));
    return out;
  };
  std::istringstream lines(dump);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (!std::regex_match(line, m, call)) continue;
    const std::string name = m[1], args = m[2], result = m[3];
    if (name == "glCreateProgram") {
      programs[std::stol(result)] = static_cast<int>(programs.size()) + 1;
    } else if (name == "glGenFramebuffersEXT") {
      // The engine's own: sdl12-compat makes a framebuffer of its own for the
      // window through the core names, which this must not count.
      for (long f : numbers(args.substr(args.find("framebuffers")))) framebuffers[f] = static_cast<int>(framebuffers.size()) + 1;
    } else if (name == "glUseProgram") {
      program = numbers(args)[0];
    } else if (name == "glBindFramebufferEXT") {
      framebuffer = numbers(args)[0];
      // The frame starts by binding the window, whatever framebuffer it is.
      if (inFrame && window < 0) window = framebuffer;
    } else if (name == "glViewport" || name == "glScissor") {
      const std::vector<long> v = numbers(args);
      Box& b = name == "glViewport" ? viewport : scissor;
      b = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    } else if ((name == "glEnable" || name == "glDisable") && args.find("GL_SCISSOR_TEST") != std::string::npos) {
      scissorOn = name == "glEnable";
    } else if (((name == "glEnable" || name == "glDisable") && args.find("GL_RASTERIZER_DISCARD") != std::string::npos) ||
               name == "glXSwapBuffers") {
      if (name != "glEnable") {
        inFrame = true;
        draws.clear();
        window = -1;
      }
    } else if (name == "glPushAttrib") {
      const bool all = args.find("GL_ALL_ATTRIB_BITS") != std::string::npos;
      stack.push_back({all || args.find("GL_VIEWPORT_BIT") != std::string::npos,
                       all || args.find("GL_SCISSOR_BIT") != std::string::npos,
                       all || args.find("GL_ENABLE_BIT") != std::string::npos, viewport, scissor, scissorOn});
    } else if (name == "glPopAttrib" && !stack.empty()) {
      const Saved s = stack.back();
      stack.pop_back();
      if (s.viewport) viewport = s.viewportBox;
      if (s.scissor) scissor = s.scissorBox;
      if (s.scissor || s.enable) scissorOn = s.scissorOn;
    } else if (name == "glReadPixels" && inFrame) {
      break;
    } else if (inFrame && (name == "glEnd" || name == "glDrawElements" || name == "glDrawArrays" ||
                           name == "glCallList" || name == "glCallLists")) {
      std::ostringstream d;
      d << "program " << ordinal(programs, program) << " target "
        << (framebuffer == window ? 0 : ordinal(framebuffers, framebuffer)) << " viewport " << viewport.x << " " << viewport.y
        << " " << viewport.w << " " << viewport.h;
      if (scissorOn) d << " scissor " << scissor.x << " " << scissor.y << " " << scissor.w << " " << scissor.h;
      draws.push_back(d.str());
    }
  }
  return inFrame ? draws : std::vector<std::string>();
}

TEST(WebDrawOrder, TheReplayReadsATracesFrame) {
  const std::string dump =
      "1 glCreateProgram() = 3\n"
      "1 glGenFramebuffers(n = 1, framebuffers = &7)\n"
      "2 glCreateProgram() = 6\n"
      "3 glGenFramebuffersEXT(n = 1, framebuffers = &1)\n"
      "4 glGenFramebuffersEXT(n = 1, framebuffers = &4)\n"
      "5 glEnable(cap = GL_RASTERIZER_DISCARD)\n"
      "6 glEnd()\n"
      "7 glDisable(cap = GL_RASTERIZER_DISCARD)\n"
      "8 glEnd()\n"
      "9 glGenFramebuffersEXT(n = 1, framebuffers = &9)\n"
      "10 glEnable(cap = GL_RASTERIZER_DISCARD)\n"
      "11 glDisable(cap = GL_RASTERIZER_DISCARD)\n"
      "12 glCallList(list = 2)\n"
      "13 glXSwapBuffers(dpy = 0x1, drawable = 2)\n"
      "8 glBindFramebufferEXT(target = GL_FRAMEBUFFER, framebuffer = 4)\n"
      "9 glUseProgram(program = 6)\n"
      "10 glBindFramebufferEXT(target = GL_FRAMEBUFFER, framebuffer = 9)\n"
      "11 glPushAttrib(mask = GL_VIEWPORT_BIT)\n"
      "12 glViewport(x = 0, y = 0, width = 256, height = 192)\n"
      "13 glCallList(list = 1)\n"
      "14 glPopAttrib()\n"
      "15 glBindFramebufferEXT(target = GL_FRAMEBUFFER, framebuffer = 4)\n"
      "16 glScissor(x = 0, y = 100, width = 1024, height = 568)\n"
      "17 glEnable(cap = GL_SCISSOR_TEST)\n"
      "18 glUseProgram(program = 0)\n"
      "19 glEnd()\n"
      "20 glReadPixels(x = 0)\n"
      "21 glEnd()\n";
  const std::vector<std::string> expected = {"program 2 target 3 viewport 0 0 256 192",
                                             "program 0 target 0 viewport 0 0 1024 768 scissor 0 100 1024 568"};
  EXPECT_EQ(desktopDraws(dump), expected);
}

TEST(WebDrawOrder, OneFramesDrawsComeInTheDesktopsOrderWithItsState) {
  TempDir dir("web-draw-order");
  const ProcessResult traced =
      runProcess({"/usr/bin/apitrace", "trace", "-o", dir / "capture.trace", DEMO_CAPTURE_EXE, "--fps", "10", "--at",
                  std::to_string(Moment), "--png", dir.path(), "--quiet"},
                 {}, "", 300);
  ASSERT_TRUE(traced.exited && traced.exitCode == 0) << traced.out << traced.err;
  const ProcessResult dumped =
      runProcess({"/usr/bin/apitrace", "dump", "--color=never", dir / "capture.trace"}, {}, "", 300);
  ASSERT_TRUE(dumped.exited && dumped.exitCode == 0) << dumped.err;
  const std::vector<std::string> desktop = desktopDraws(dumped.out);
  ASSERT_GT(desktop.size(), 20u) << "the trace's frame has hardly any draws";

  const BrowseRun run = browse(WEB_PAGE_DIR, "afterglow.html?fps=10&step&drawlog&at=" + std::to_string(Moment),
                               {"--wait", "document.documentElement.dataset.state == 'paused'", "--eval",
                                "JSON.stringify(afterglowPage.draws)"});
  ASSERT_EQ(run.status, 0) << run.describe();
  const std::vector<std::string> web = nlohmann::json::parse(run.evals[0].get<std::string>());
  ASSERT_EQ(web.size(), desktop.size()) << "draw calls in the frame";
  for (size_t i = 0; i < web.size(); ++i) ASSERT_EQ(web[i], desktop[i]) << "draw " << i << " of " << web.size();
}

}  // namespace
