/*
 * Reads the capture tool's command line into a CaptureOptions and writes the usage text, both from
 * the one table that captureOptionTable builds. A row carries a reader that checks its own value
 * and stores it through a reference into the options. parseCaptureOptions first lets the table run
 * those readers, then tests what needs the whole line: ranges, and which options go together. The
 * order of these tests decides which message a line with several faults gets, and --join and
 * --sheet lines return before the tests meant for spans and stills.
 */
#include "capture/CaptureOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/NumberText.h"
#include "base/OptionTable.h"
#include "capture/FilePath.h"
#include "runtime/DemoClock.h"

// Below this the millisecond grid runs past the clock's 32-bit tick counter
// before the show is over (one step of 1000 / fps ms, twice over at the end).
const double MinCaptureFps = 1e-6;

namespace {

// Takes a whole number from `least` to 4096 and leaves `out` alone on failure. The empty text
// needs its own test: strtol would give 0 with `end` at the terminator, which passes where `least`
// is 0, as for --job.
bool parseCount(const char* text, long least, int& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an older error left there would refuse a
  // good number.
  errno = 0;
  long v = strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < least || v > 4096) return false;
  out = static_cast<int>(v);
  return true;
}

// "1920x1080": even sizes (H.264's 4:2:0 chroma needs them) that the
// scaler and encoders take.
bool parseSize(const char* text, int& width, int& height) {
  char* end = nullptr;
  errno = 0;
  long w = strtol(text, &end, 10);
  // For "1920x1080" the first number stops at the 'x' and the second starts right after it. `end
  // == text` catches "x1080", where no digits precede the 'x'.
  if (errno != 0 || end == text || *end != 'x') return false;
  const char* second = end + 1;
  long h = strtol(second, &end, 10);
  if (errno != 0 || end == second || *end != '\0') return false;
  // Tested while still long, so the casts below cannot cut a huge number down to a size that
  // passes. 1920x1080 is taken; 1921x1080 is refused for its odd width.
  if (w < 64 || h < 64 || w > 7680 || h > 4320 || w % 2 || h % 2) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Cuts the list at its commas and appends the times: "5,2.5" is read as 5, then 2.5, and ends up
// as 2.5, 5. A refused item leaves the ones before it in `times`.
bool parseTimes(const std::string& list, std::vector<double>& times, std::string& error) {
  size_t pos = 0;
  for (;;) {
    size_t comma = list.find(',', pos);
    std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    double t;
    // The show ends inside the advance that passes 180 s, so no frame at 180 is ever rendered.
    if (!parseNumber(item.c_str(), t) || t < 0.0 || t >= DemoEndTime) {
      error = "--at takes demo times from 0 to below 180 s separated by commas, not '" + item + "'";
      return false;
    }
    times.push_back(t);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  // planCapture compares a still only with the one before it to find repeats and names that clash,
  // so equal times must be neighbours. Duplicates stay in the list here; the plan drops them.
  std::sort(times.begin(), times.end());
  return true;
}

// "0/3" is no part: K from 1 to N, N at most 4096.
bool parseSegment(const char* text, int& part, int& parts) {
  char* end = nullptr;
  errno = 0;
  // The -1 stands for a missing N: "2" and "2/" both leave n at -1, which fails `n < k` below,
  // while "2/3" gives k = 2 and n = 3.
  long k = strtol(text, &end, 10), n = -1;
  if (end != text && *end == '/') {
    const char* second = end + 1;
    n = strtol(second, &end, 10);
    if (end == second) n = -1;
  }
  // Since k is at most n and n at most 4096, both casts below fit an int. Empty text gives k = 0
  // and fails `k < 1`.
  if (errno != 0 || *end != '\0' || k < 1 || n < k || n > 4096) return false;
  part = static_cast<int>(k);
  parts = static_cast<int>(n);
  return true;
}

// H.264's quality: a whole number from 0 to 51.
bool parseCrf(const char* text, int& crf) {
  char* end = nullptr;
  errno = 0;
  long v = strtol(text, &end, 10);
  // `end == text` keeps an empty value from being read as 0, which is a valid quality here.
  if (errno != 0 || end == text || *end != '\0' || v < 0 || v > 51) return false;
  crf = static_cast<int>(v);
  return true;
}

// "A:B", the frames or stills of one job, A <= B.
bool parseJobFrames(const char* text, long& first, long& last) {
  char* end = nullptr;
  errno = 0;
  // Writes straight into the caller's fields, so they may hold half a range after a refusal. Both
  // ends are included: "0:9" is ten frames.
  first = strtol(text, &end, 10);
  // Without a ':' `last` keeps what it held. That is -1 in fresh options, so "5" fails `last >=
  // first`.
  if (*end == ':') last = strtol(end + 1, &end, 10);
  return errno == 0 && *end == '\0' && first >= 0 && last >= first;
}

// The base of the other row builders. `read` gets the typed value and returns false with its
// reason in `error`. A null `argument` makes a row without a value, as --no-seek does.
Option row(const char* name, const char* argument, const std::string& help,
           std::function<bool(const char*, std::string&)> read, OptionScope scope = OptionScope::Public) {
  Option r;
  r.name = name;
  r.argument = argument;
  r.help = help;
  r.scope = scope;
  r.read = std::move(read);
  return r;
}

// A row whose value is taken by `take` or refused with one line, "NAME
// takes, not 'VALUE'" (`takes` says what it takes).
Option checked(const char* name, const char* argument, const std::string& help, const char* takes,
               std::function<bool(const char*)> take, OptionScope scope = OptionScope::Public) {
  // The lambda copies the pointers `name` and `takes`, not their characters, so both texts must
  // outlive the table; string literals do. A refused --crf 60 reads "--crf takes H.264's quality
  // from 0 (best) to 51, not '60'".
  return row(name, argument, help, [name, takes, take](const char* value, std::string& error) {
    if (take(value)) return true;
    error = std::string(name) + " " + takes + ", not '" + value + "'";
    return false;
  }, scope);
}

// A plain number: the ranges are checked together once the line is read.
// `text`, unless null, keeps the value as typed.
Option number(const char* name, const char* argument, double& field, const std::string& help,
              std::string* text = nullptr) {
  return checked(name, argument, help, "takes a number", [&field, text](const char* value) {
    // Kept before the number is parsed, because a range test after the whole line is read may
    // still need to quote it.
    if (text) *text = value;
    return parseNumber(value, field);
  });
}

// Stores the value as it is and refuses nothing. An empty value looks the same as an option not
// given, because parseCaptureOptions tests these fields with empty().
Option text(const char* name, const char* argument, std::string& field, const std::string& help,
            OptionScope scope = OptionScope::Public) {
  return row(name, argument, help, [&field](const char* value, std::string&) {
    field = value;
    return true;
  }, scope);
}

// The rows over `o`, in the order the usage lists them. `everyText` gets
// --every's text as typed, for its message. The table holds references
// into both: it must not outlive them.
OptionTable captureOptionTable(CaptureOptions& o, std::string& everyText) {
  const OptionScope internal = OptionScope::Internal;
  const char* const ownJobs = "is for the tool's own jobs";
  // Either ends the parse: the rest of the line is neither read nor checked.
  Option help = switchOption("--help", o.help, "this text, nothing else");
  help.alias = "-h";
  help.last = true;
  Option version = switchOption("--version", o.version, "the name and version, nothing else");
  version.last = true;
  Option join = row("--join", "PART...", "join --segment's video parts into --video FILE, the music muxed once",
                    [&o](const char* value, std::string& error) {
                      // rfind from position 0 matches only at the very start, so a part with "--"
                      // inside its name is still taken. In "--join --video FILE" the next option
                      // would otherwise be stored as a part.
                      if (std::string(value).rfind("--", 0) == 0) {
                        error = "--join needs the parts to join: --join PART... --video FILE";
                        return false;
                      }
                      // Appended in the order typed, so `joinParts` keeps the parts in command
                      // line order.
                      o.joinParts.push_back(value);
                      return true;
                    });
  // Every argument up to the next option is a part.
  join.list = true;
  // Written as a plain row because it clears a flag that starts out true.
  Option noSeek = row("--no-seek", nullptr, "draw every frame before the first written one too (the same bytes)",
                      [&o](const char*, std::string&) {
                        o.seek = false;
                        return true;
                      });
  Option video = row("--video", "FILE",
                     "the span as a video with the music, in the container its name ends in:\n" + containerChoices(),
                     [&o](const char* value, std::string&) {
                       // The name and its container are set together so that they cannot disagree.
                       // An ending that matches no container leaves `container` null, which is not
                       // refused here but in parseCaptureOptions, after the tests on which options
                       // go together.
                       o.videoFile = value;
                       o.container = containerFor(o.videoFile);
                       return true;
                     });
  OptionRules rules;
  rules.unknown = "unknown argument";
  return OptionTable(
      {
          number("--fps", "F", o.fps, "frames per second on the virtual clock: frame n at n/F s (default 60)"),
          number("--from", "S", o.from, "the span's first demo time (default 0)"),
          number("--to", "S", o.to, "the span's end, not included (default 180, the show's end)"),
          row("--at", "T,T,...", "one still per demo time T, named still-TTT.TTT.png, into --png DIR",
              [&o](const char* value, std::string& error) { return parseTimes(value, o.at, error); }),
          text("--png", "DIR", o.pngDir, "the span's frames as frame-NNNNNN.png (or the stills) into DIR"),
          video,
          checked("--size", "WxH",
                  "frames of WxH (even, 64x64 to 7680x4320): the picture between the letterbox\n"
                  "bands scaled to fit (Lanczos); without it 1024x768 as drawn",
                  "takes WIDTHxHEIGHT in even pixels from 64x64 to 7680x4320",
                  [&o](const char* value) { return parseSize(value, o.width, o.height); }),
          checked("--crf", "N", "H.264's quality, 0 best to 51 (default 18)",
                  "takes H.264's quality from 0 (best) to 51", [&o](const char* value) { return parseCrf(value, o.crf); }),
          text("--sheet", "FILE.png", o.sheetFile, "one contact sheet of labelled stills of the whole show"),
          number("--every", "S", o.every, "the sheet's stills every S seconds (default 6)", &everyText),
          checked("--jobs", "N", "N processes side by side (default: one a core, at most 16)",
                  "takes a whole number of processes from 1 up",
                  [&o](const char* value) { return parseCount(value, 1, o.jobs); }),
          checked("--segment", "K/N", "render part K of N of the work, as --jobs N splits it, in this one process",
                  "takes K/N, part K of N from 1/N to N/N",
                  [&o](const char* value) { return parseSegment(value, o.part, o.parts); }),
          switchOption("--no-music", o.noMusic, "a video without sound (without it, music that cannot be read fails)"),
          join,
          noSeek,
          switchOption("--warm-up", o.warmUp, "run the demo's shader warm-up before the first frame"),
          switchOption("--quiet", o.quiet, "print nothing on success"),
          help,
          version,
          // The tool's own, for the jobs it starts; never listed.
          checked("--job", "K", "", ownJobs, [&o](const char* value) { return parseCount(value, 0, o.job); }, internal),
          checked("--job-frames", "A:B", "", ownJobs,
                  [&o](const char* value) { return parseJobFrames(value, o.jobFirst, o.jobLast); }, internal),
          checked("--progress-fd", "FD", "", ownJobs,
                  [&o](const char* value) { return parseCount(value, 0, o.progressFd); }, internal),
          text("--segment-file", "FILE", o.segmentFile, "", internal),
      },
      rules);
}

}  // namespace

// The table needs options to refer to even when it is only printed, so two throwaway objects stand
// in; nothing is parsed into them, and they outlive the temporary table. The synopsis lines are
// written by hand: an option added to the table appears in the list below them, but not in the
// synopsis.
std::string captureUsage() {
  CaptureOptions unusedOptions;
  std::string unusedText;
  return "usage: afterglow-capture [--fps F] [--from S] [--to S] [--png DIR] [--video FILE.mp4|FILE.mkv] [--size WxH]\n"
         "                    [--crf N] [--no-music] [--jobs N] [--no-seek] [--warm-up] [--quiet]\n"
         "       afterglow-capture [--fps F] --at T,T,... --png DIR [--size WxH] [--jobs N] [--no-seek] [--quiet]\n"
         "       afterglow-capture [--fps F] --sheet FILE.png [--every S] [--jobs N] [--quiet]\n"
         "       afterglow-capture ... --segment K/N (--video PART.mp4|PART.mkv | --png DIR)\n"
         "       afterglow-capture --join PART... --video FILE [--no-music] [--quiet]\n"
         "       afterglow-capture --help | --version\n"
         "  Renders the production on a virtual clock: any moment at any rate, and the same command always\n"
         "  gives the same bytes. Frames before the first written one are advanced without pixels.\n" +
         captureOptionTable(unusedOptions, unusedText).usageLines(OptionScope::Public) +
         "  The data is ./data when that holds the show's files, else data/ beside the program, else the\n"
         "  installed folder.\n";
}

// Expects `o` with its default values, since several tests read a default (-1, 0, an empty string)
// as "not given". On failure `o` may be partly filled and `error` holds the reason.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& o, std::string& error) {
  std::string everyText;
  OptionTable table = captureOptionTable(o, everyText);
  if (!table.parse(argc, argv, error)) return false;
  // Returns before the range tests, so "--fps 0 --help" still succeeds.
  if (o.help || o.version) return true;
  // Asks what was typed, because the values cannot tell: "--from 0" equals the default, yet must
  // be refused beside --sheet, --at or --join.
  const bool spanGiven = table.given("--from") || table.given("--to");
  const bool everyGiven = table.given("--every"), sizeGiven = table.given("--size"), crfGiven = table.given("--crf"),
             fpsGiven = table.given("--fps");
  // Written as a negated range so that a NaN, which fails every comparison, is refused too.
  if (!(o.fps > 0.0 && o.fps <= 1000.0)) {
    error = "--fps must be above 0 and at most 1000";
    return false;
  }
  // At the limit a step is 1000 / 0.000001 = 1e9 ms, and two steps make 2e9, which still fits in
  // 32 bits, signed or not.
  if (o.fps < MinCaptureFps) {
    error = "--fps must be at least 0.000001: slower frame grids overflow the clock's millisecond counter";
    return false;
  }
  // The span leaves out its end, so from == to would hold nothing, while 180 is a valid end. The
  // defaults take part: "--from 180" alone fails against the default end of 180.
  if (o.from < 0.0 || o.to <= o.from || o.to > DemoEndTime) {
    error = "--from and --to need 0 <= from < to <= 180";
    return false;
  }
  // The parent passes all of these together; anything else is a hand-typed
  // line that would render and write nothing.
  const bool anyInternal = o.job >= 0 || o.jobFirst >= 0 || o.progressFd >= 0 || !o.segmentFile.empty();
  // The last line ties the segment file to the output: a job for a video or a sheet must have one,
  // and a job that writes PNG frames or stills must not.
  const bool allInternal = o.job >= 0 && o.jobFirst >= 0 && o.progressFd >= 0 &&
                           o.segmentFile.empty() == (o.videoFile.empty() && o.sheetFile.empty());
  // A job already has its share of the frames, so it can be neither split again by --segment nor
  // asked to join parts.
  if (anyInternal && (!allInternal || o.parts > 0 || !o.joinParts.empty())) {
    error = table.names(OptionScope::Internal) +
            " are the tool's own, for the processes it starts: split the work with --jobs N, or with --segment K/N "
            "and --join";
    return false;
  }
  if (o.noMusic && o.videoFile.empty()) {
    error = "--no-music goes with --video (stills and frames have no sound)";
    return false;
  }
  if (!o.joinParts.empty()) {
    // The number of jobs and of parts is at least 1 once read, so above 0 means given. Size,
    // quality and rate have real defaults and need the table's answer instead.
    if (o.videoFile.empty() || !o.pngDir.empty() || !o.sheetFile.empty() || !o.at.empty() || spanGiven ||
        o.parts > 0 || sizeGiven || crfGiven || o.jobs > 0 || everyGiven || fpsGiven || !o.seek) {
      error = "--join PART... takes only --video FILE (and --quiet, --no-music): the parts say how they were made";
      return false;
    }
    // Has to be tested here as well, since a join returns before the same test further down.
    if (!o.container) {
      error = "--video needs a file ending in " + containerChoices();
      return false;
    }
    return true;
  }
  // Even --jobs 1 is refused, because 0 is the value that means not given. --segment with --at
  // passes: stills can be split too.
  if (o.parts > 0 && (o.jobs > 0 || !o.sheetFile.empty())) {
    error = "--segment renders its part in this one process, of a span or stills: give it without --jobs or --sheet "
            "(run several segments side by side instead)";
    return false;
  }
  if (!o.sheetFile.empty()) {
    if (sizeGiven || crfGiven) {
      error = "--sheet keeps its own size and makes no video: give it without --size or --crf";
      return false;
    }
    if (!o.pngDir.empty() || !o.videoFile.empty() || !o.at.empty() || spanGiven) {
      error = "--sheet makes one picture of the whole show: give it without --png, --video, --at, --from or --to";
      return false;
    }
    if (!hasSuffix(o.sheetFile, ".png")) {
      error = "--sheet needs a file ending in .png";
      return false;
    }
    // 1,800 stills at most: closer ones would repeat their labels, and
    // 1e-300 would plan more stills than memory holds numbers.
    if (!(o.every >= MinSheetEvery && o.every < DemoEndTime)) {
      // Reached only when --every was typed, since the default of 6 is in range, so `everyText`
      // has been filled by then. It shows 1e-300 just as the user wrote it.
      error = "--every takes seconds from 0.1 (the labels tell tenths apart) to below 180, not " + everyText;
      return false;
    }
    return true;
  }
  // A line with --sheet has returned by now, so --every has nothing to act on.
  if (everyGiven) {
    error = "--every goes with --sheet";
    return false;
  }
  if (o.pngDir.empty() && o.videoFile.empty()) {
    error = "nothing to write: give --png DIR, --video FILE or --sheet FILE.png";
    return false;
  }
  // Stills go into the PNG directory, so --at needs --png and leaves no room for a video. "--at 5
  // --from 0" is refused although 0 is the default, as a span and a list of times exclude each
  // other.
  if (!o.at.empty() && (o.pngDir.empty() || !o.videoFile.empty() || spanGiven)) {
    error = "--at writes PNG stills only: give it with --png DIR and without --video, --from or --to";
    return false;
  }
  if (!o.videoFile.empty() && !o.container) {
    error = "--video needs a file ending in " + containerChoices();
    return false;
  }
  // `container` is null when just PNG files are written, so it is tested before `takesCrf` is
  // read. The default quality of 18 does not count as given, so an .mkv without --crf passes.
  if (crfGiven && !(o.container && o.container->takesCrf)) {
    error = "--crf sets H.264's quality: it goes with --video FILE.mp4 (FFV1 in .mkv is lossless)";
    return false;
  }
  return true;
}
