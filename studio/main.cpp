// The demo's entry. Without arguments it is the production, full screen,
// with the frames the capture renders; the options (see DemoOptions) add a
// window, the studio and a shift of the music, each opt-in.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/SoundSystem.h"
#include "base/OutOfMemory.h"
#include "base/ProgramName.h"
#include "base/StandardStreams.h"
#include "runtime/Demo.h"
#include "runtime/Entry.h"
#include "runtime/MainLoop.h"
#include "runtime/ShowData.h"
#include "studio/DemoOptions.h"
#include "studio/Studio.h"

int main(int argc, char** argv) {
  secureStandardStreams();
  reportOutOfMemoryInOneLine("afterglow");
  // Only under an address-space limit, and only when nobody chose: llvmpipe
  // would start a thread per core and fail inside its own start-up.
  const int cores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  if (!getenv("LP_NUM_THREADS") && rasteriserThreadsWithin(cores) < cores)
    setenv("LP_NUM_THREADS", std::to_string(rasteriserThreadsWithin(cores)).c_str(), 1);
  DemoOptions options;
  std::string error;
  const std::string name = programName(argv[0], "afterglow");
  const std::string usage = withProgramName(demoUsage(), "afterglow", name);
  if (!parseDemoOptions(argc, argv, options, error)) {
    fprintf(stderr, "%s: %s\n%s", name.c_str(), error.c_str(), usage.c_str());
    return 2;
  }
  if (options.help) return answerOnStandardOutput(name, "usage", usage);
  if (options.version) return answerOnStandardOutput(name, "version", name + " " + AFTERGLOW_VERSION + "\n");
  std::string why;
  if (!findShowData(false, why)) {
    fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  if (options.studio) runStudio(options);
  ProductionStart start;
  start.fullscreen = !options.window;
  startProduction(start);
  // The first frame starts the music this far into it (or after silence).
  if (options.avOffsetMs != 0.0 && gDemo->soundSystem)
    gDemo->soundSystem->setStartFrame(musicFrameAt(0.0, options.avOffsetMs));
  runMainLoop();
}
