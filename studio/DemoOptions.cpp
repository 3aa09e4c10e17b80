#include "studio/DemoOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/Sound.h"
#include "base/NumberText.h"
#include "base/OptionTable.h"
#include "runtime/DemoClock.h"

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

// A demo time kept in `field`, written back while it differs from `unset`.
Option timeOption(const char* name, double& field, double unset, const char* help) {
  Option o;
  o.name = name;
  o.argument = "S";
  o.help = help;
  o.scope = OptionScope::StudioOnly;
  o.read = [name, &field](const char* value, std::string& error) { return parseTime(name, value, field, error); };
  o.write = [name, &field, unset]() {
    return field != unset ? numberArguments(name, field) : std::vector<std::string>();
  };
  return o;
}

// The rows over `o`, in the order the usage lists them and a restart writes
// them back. The table holds references into `o`: it must not outlive it.
OptionTable demoOptionTable(DemoOptions& o) {
  Option help = switchOption("--help", o.help, "this text");
  help.alias = "-h";
  Option offset;
  offset.name = "--av-offset";
  offset.argument = "MS";
  offset.help = "the music plays MS milliseconds later than the picture (earlier when negative);\n"
                "with --window or --studio";
  offset.read = [&o](const char* value, std::string& error) {
    if (!parseNumber(value, o.avOffsetMs) || std::fabs(o.avOffsetMs) > MaxAvOffsetMs) {
      error = "--av-offset takes milliseconds from -60000 to 60000, not '" + std::string(value ? value : "") + "'";
      return false;
    }
    return true;
  };
  offset.write = [&o]() {
    return o.avOffsetMs != 0.0 ? numberArguments("--av-offset", o.avOffsetMs) : std::vector<std::string>();
  };
  const OptionScope studio = OptionScope::StudioOnly;
  OptionRules rules;
  // A time or offset missing at the end of the line is refused by its own
  // reader, which says what it takes.
  rules.sayMissingValue = false;
  return OptionTable(
      {
          help,
          switchOption("--version", o.version, "the name and version, nothing else"),
          switchOption("--window", o.window, "the show in a 1024x768 window, the same frames"),
          switchOption("--studio", o.studio, "a player and workbench, in a window (its keys are below)"),
          timeOption("--from", o.from, 0.0,
                     "start at demo time S (default 0), as afterglow-capture --fps 60 --at S renders it"),
          switchOption("--paused", o.paused, "start held at that frame", studio),
          switchOption("--fullscreen", o.fullscreen, "the whole screen instead of a window", studio),
          switchOption("--overlay", o.overlay, "start with the overlay shown", studio),
          timeOption("--in", o.loopIn, -1.0, "the loop's in mark"),
          timeOption("--out", o.loopOut, -1.0, "the loop's out mark"),
          switchOption("--loop", o.loop, "start with the loop on (at the out mark, back to the in mark)", studio),
          offset,
      },
      rules);
}

}  // namespace

std::string demoUsage() {
  DemoOptions unused;
  const OptionTable table = demoOptionTable(unused);
  return "usage: afterglow             the show, full screen\n"
         "       afterglow --window [--av-offset MS]\n"
         "       afterglow --studio [studio options] [--av-offset MS]\n"
         "       afterglow --help | --version\n" +
         table.usageLines(OptionScope::Public) + "  studio options:\n" + table.usageLines(OptionScope::StudioOnly) +
         "  studio keys: Space pause/resume, Left/Right 5 s, Shift+Left/Right one bar, Home back to 0,\n"
         "  [ and ] loop in and out marks, L loop on/off, R reload the shaders, H overlay, Escape quit\n"
         "  It reads data/ from the working directory when that holds the show's files, else data/ beside\n"
         "  the program, else the installed data folder.\n";
}

bool parseDemoOptions(int argc, char** argv, DemoOptions& o, std::string& error) {
  o = DemoOptions();
  OptionTable table = demoOptionTable(o);
  if (!table.parse(argc, argv, error)) return false;
  if (o.help || o.version) return true;
  if (o.window && o.studio) {
    error = "--window and --studio exclude each other (the studio is a window already)";
    return false;
  }
  if (table.anyGiven(OptionScope::StudioOnly) && !o.studio) {
    error = table.names(OptionScope::StudioOnly) + " go with --studio";
    return false;
  }
  if (table.given("--av-offset") && !o.window && !o.studio) {
    error = "--av-offset goes with --window or --studio";
    return false;
  }
  return true;
}

std::vector<std::string> demoArguments(const DemoOptions& options) {
  DemoOptions copy = options;
  return demoOptionTable(copy).arguments();
}

int64_t musicFrameAt(double seconds, double avOffsetMs) {
  return std::llround(seconds * MusicRate) - std::llround(avOffsetMs * MusicRate / 1000.0);
}
