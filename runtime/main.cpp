// The demo's entry. Without arguments it is the production, full screen, as
// it always was; the options (see DemoOptions) add a window, the studio and a
// shift of the music, each opt-in.
#include <cstdio>
#include <string>

#include "audio/SoundSystem.h"
#include "runtime/DataFile.h"
#include "runtime/Demo.h"
#include "runtime/DemoOptions.h"
#include "runtime/Entry.h"
#include "runtime/MainLoop.h"
#include "runtime/StandardStreams.h"
#include "runtime/Studio.h"

int main(int argc, char** argv) {
  secureStandardStreams();
  DemoOptions options;
  std::string error;
  if (!parseDemoOptions(argc, argv, options, error)) {
    fprintf(stderr, "demo: %s\n%s", error.c_str(), DemoUsage);
    return 2;
  }
  if (options.help) {
    fputs(DemoUsage, stdout);
    return 0;
  }
  std::string why;
  if (!findDataFolder(why)) {
    fprintf(stderr, "Couldn't find the data folder: %s\n", why.c_str());
    return 1;
  }
  if (options.studio) runStudio(options);
  startProduction(true, true, !options.window);
  // The first frame starts the music this far into it (or after silence).
  if (options.avOffsetMs != 0.0 && gDemo->soundSystem)
    gDemo->soundSystem->setStartFrame(musicFrameAt(0.0, options.avOffsetMs));
  runMainLoop();
}
