// Where the programs take their data from, as a table over one fixture: a
// working directory, a program folder and an installed folder, each made
// (or not) per row. Each row checks the folder chosen and every word said,
// so a decoy data/ that wins, a partial one taken for the show's, or a line
// that stops naming a place all fail. The real list of the show's files is
// then held to the build's own data folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "base/DataFolder.h"
#include "runtime/ShowData.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> ShowFiles = {"shaders/tv.frag", "cloud.BMP", "music.mp3"};

void fill(const std::string& folder, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    fs::create_directories(fs::path(folder + "/" + file).parent_path());
    std::ofstream(folder + "/" + file) << "x";
  }
}

struct Places {
  std::string wd, program, installed;
};

struct Row {
  const char* name;
  std::function<void(const Places&)> make;
  const char* chosen;  // "wd", "program", "installed" or "" for none
  std::function<std::string(const Places&)> note;
  std::function<std::string(const Places&)> whyNot;
  bool startedInProgramFolder = false;
};

std::string nothing(const Places&) { return ""; }

TEST(DataFolder, LookupOrderTable) {
  const std::string none = "Couldn't find the show's data; looked in ";
  const std::string advice = ": install the data (package afterglow-data) or run the program from the folder that "
                             "holds its data/";
  const Row rows[] = {
      {"a real ./data wins over the program's own",
       [](const Places& p) {
         fill(p.wd + "/data", ShowFiles);
         fill(p.program + "/data", ShowFiles);
       },
       "wd", nothing, nothing},
      {"a decoy ./data is passed over for the one beside the program",
       [](const Places& p) {
         fill(p.wd + "/data", {"photos/beach.jpg"});
         fill(p.program + "/data", ShowFiles);
       },
       "program",
       [](const Places& p) {
         return "Passed over " + p.wd + "/data, not the show's data: it holds none of the show's 3 files; using " +
                p.program + "/data";
       },
       nothing},
      {"a partial ./data is passed over, its first missing file named",
       [](const Places& p) {
         fill(p.wd + "/data", {"shaders/tv.frag", "music.mp3"});
         fill(p.program + "/data", ShowFiles);
       },
       "program",
       [](const Places& p) {
         return "Passed over " + p.wd + "/data, not the show's data: it lacks 1 of the show's 3 files, cloud.BMP "
                "first; using " + p.program + "/data";
       },
       nothing},
      {"a FIFO counts as a file: the check opens nothing",
       [](const Places& p) {
         fill(p.wd + "/data", {"shaders/tv.frag", "music.mp3"});
         ASSERT_EQ(mkfifo((p.wd + "/data/cloud.BMP").c_str(), 0644), 0);
       },
       "wd", nothing, nothing},
      {"no ./data: the program's own, unchecked",
       [](const Places& p) { fill(p.program + "/data", {"music.mp3"}); }, "program", nothing, nothing},
      {"started in the program's folder, its data/ is its own even if partial",
       [](const Places& p) { fill(p.program + "/data", {"music.mp3"}); }, "program", nothing, nothing, true},
      {"a file named data is no folder",
       [](const Places& p) {
         std::ofstream(p.wd + "/data") << "x";
         fill(p.installed, ShowFiles);
       },
       "installed", nothing, nothing},
      {"nothing beside the program: the installed folder",
       [](const Places& p) { fill(p.installed, ShowFiles); }, "installed", nothing, nothing},
      {"a decoy ./data and the installed folder",
       [](const Places& p) {
         fill(p.wd + "/data", {"photos/beach.jpg"});
         fill(p.installed, ShowFiles);
       },
       "installed",
       [](const Places& p) {
         return "Passed over " + p.wd + "/data, not the show's data: it holds none of the show's 3 files; using " +
                p.installed;
       },
       nothing},
      {"none at all", [](const Places&) {}, "", nothing,
       [&](const Places& p) {
         return none + p.wd + "/data (none), " + p.program + "/data (none), " + p.installed + " (none)" + advice;
       }},
      {"only a decoy: one line, the decoy's state in it",
       [](const Places& p) { fill(p.wd + "/data", {"cloud.BMP"}); }, "", nothing,
       [&](const Places& p) {
         return none + p.wd + "/data (it lacks 2 of the show's 3 files, shaders/tv.frag first), " + p.program +
                "/data (none), " + p.installed + " (none)" + advice;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir("datafolder");
    Places p{dir / "home", dir / "games", dir / "share/games/afterglow"};
    fs::create_directories(p.wd);
    fs::create_directories(p.program);
    if (row.startedInProgramFolder) p.wd = p.program;
    row.make(p);
    const DataFolderChoice c = chooseDataFolder({p.wd, p.program, p.installed}, ShowFiles);
    const std::string chosen = row.chosen;
    const std::string expected = chosen == "wd"        ? p.wd + "/data"
                                 : chosen == "program" ? p.program + "/data"
                                 : chosen == "installed" ? p.installed
                                                         : "";
    EXPECT_EQ(c.folder, expected);
    EXPECT_EQ(c.note, row.note(p));
    EXPECT_EQ(c.whyNot, row.whyNot(p));
  }
}

// The list names every shader, image and the music the start-up reads, and
// the build's data folder holds all of them: were one missing from the build
// (or misspelt here), the build tree's ./data would be passed over.
TEST(DataFolder, TheBuildsDataFolderIsTheShows) {
  const std::vector<std::string> files = showDataFiles();
  for (const char* expected : {"shaders/sprite.vert", "shaders/tv.frag", "shaders/dofPrePassPart.frag",
                               "rockwall_color.BMP", "terrainalpha.BMP", "font.bmp", "music.mp3"})
    EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
  for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(std::string(BUILD_DIR) + "/data/" + file)) << file;
  const DataFolderChoice c = chooseDataFolder({BUILD_DIR, "", "/nonexistent"}, files);
  EXPECT_EQ(c.folder, std::string(BUILD_DIR) + "/data");
  EXPECT_EQ(c.note, "");
}

}  // namespace
