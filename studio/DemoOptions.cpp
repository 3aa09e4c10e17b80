#include "studio/DemoOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/Sound.h"
#include "base/NumberText.h"
#include "runtime/DemoClock.h"

const char* const DemoUsage =
    "usage: afterglow             the show, full screen\n"
    "       afterglow --window [--av-offset MS]\n"
    "       afterglow --studio [--from S] [--paused] [--fullscreen] [--av-offset MS] [--overlay]\n"
    "                          [--in S] [--out S] [--loop]\n"
    "       afterglow --help | --version\n"
    "  --window        the show in a 1024x768 window, the same frames\n"
    "  --studio        a player and workbench, in a window unless --fullscreen: starts at demo time\n"
    "                  --from (default 0) as afterglow-capture --fps 60 --at S renders it, held with --paused\n"
    "  --av-offset MS  the music plays MS milliseconds later than the picture (earlier when negative)\n"
    "  --overlay       start with the overlay shown; --in, --out: loop marks; --loop: the loop on\n"
    "  studio keys: Space pause/resume, Left/Right 5 s, Shift+Left/Right one bar, Home back to 0,\n"
    "  [ and ] loop in and out marks, L loop on/off, R reload the shaders, H overlay, Escape quit\n"
    "  It reads data/ from the working directory when that holds the show's files, else data/ beside\n"
    "  the program, else the installed data folder.\n";

namespace {

// The largest shift that still makes sense against a display or a device:
// a minute either way.
const double MaxAvOffsetMs = 60000.0;

// A demo time the show presents: the clock ends it inside the advance that
// passes 180 s, so no frame at 180 is ever shown.
bool parseTime(const char* option, const char* text, double& out, std::string& error) {
  if (!parseNumber(text, out) || out < 0.0 || out >= DemoEndTime) {
    error = std::string(option) + " takes a demo time from 0 to below 180 s, not '" + (text ? text : "") + "'";
    return false;
  }
  return true;
}

}  // namespace

bool parseDemoOptions(int argc, char** argv, DemoOptions& o, std::string& error) {
  o = DemoOptions();
  bool fromGiven = false, offsetGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--studio") {
      o.studio = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--paused") {
      o.paused = true;
    } else if (a == "--overlay") {
      o.overlay = true;
    } else if (a == "--loop") {
      o.loop = true;
    } else if (a == "--from" || a == "--in" || a == "--out") {
      double& target = a == "--from" ? o.from : a == "--in" ? o.loopIn : o.loopOut;
      if (!parseTime(a.c_str(), value, target, error)) return false;
      fromGiven = fromGiven || a == "--from";
      ++i;
    } else if (a == "--av-offset") {
      if (!parseNumber(value, o.avOffsetMs) || std::fabs(o.avOffsetMs) > MaxAvOffsetMs) {
        error = "--av-offset takes milliseconds from -60000 to 60000, not '" + std::string(value ? value : "") + "'";
        return false;
      }
      offsetGiven = true;
      ++i;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  if (o.help || o.version) return true;
  if (o.window && o.studio) {
    error = "--window and --studio exclude each other (the studio is a window already)";
    return false;
  }
  const bool studioOnly = fromGiven || o.paused || o.fullscreen || o.overlay || o.loop || o.loopIn >= 0.0 ||
                          o.loopOut >= 0.0;
  if (studioOnly && !o.studio) {
    error = "--from, --paused, --fullscreen, --overlay, --in, --out and --loop go with --studio";
    return false;
  }
  if (offsetGiven && !o.window && !o.studio) {
    error = "--av-offset goes with --window or --studio";
    return false;
  }
  return true;
}

int64_t musicFrameAt(double seconds, double avOffsetMs) {
  return std::llround(seconds * MusicRate) - std::llround(avOffsetMs * MusicRate / 1000.0);
}
