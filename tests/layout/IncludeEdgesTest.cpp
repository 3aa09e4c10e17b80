// The include graph between the tree's folders, held to the table in the
// README's layout section: every quoted include that crosses folders must be
// listed for its folder (the whole target folder or that one header), every
// include names its file from the tree's root, every source folder has a row
// and every entry names something that exists. The checker itself is run on
// a small fixture tree first, so a checker that sees nothing cannot pass.
// The folder list above the table must name every top-level folder, so that
// a folder moved or added shows in the layout users read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// folder -> what it may include: folder names and single headers.
using Allowed = std::map<std::string, std::set<std::string>>;

std::string trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" `");
  const size_t last = s.find_last_not_of(" `");
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The rows "| folder | a, b/c.h | why |" between "## Layout" and the next
// heading; "—" lists nothing. The header and rule rows are skipped.
Allowed readAllowed(const std::string& readme) {
  Allowed allowed;
  std::istringstream lines(readme);
  std::string line;
  bool inLayout = false;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) inLayout = line == "## Layout";
    if (!inLayout || line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    std::string cell;
    while (std::getline(row, cell, '|')) cells.push_back(trim(cell));
    if (cells.size() < 2 || cells[0] == "folder") continue;
    std::set<std::string>& entries = allowed[cells[0]];
    std::stringstream list(cells[1]);
    std::string entry;
    while (std::getline(list, entry, ',')) {
      entry = trim(entry);
      if (!entry.empty() && entry != "—") entries.insert(entry);
    }
  }
  return allowed;
}

// The folder a path (relative to the root) belongs to: its top-level folder,
// or tools/<tool> for the tools, which are separate programs.
std::string folderOf(const std::string& relative) {
  const size_t slash = relative.find('/');
  if (slash == std::string::npos) return "";
  const std::string top = relative.substr(0, slash);
  if (top != "tools") return top;
  const size_t next = relative.find('/', slash + 1);
  return next == std::string::npos ? "" : relative.substr(0, next);
}

// Build trees (their CMakeCache.txt gives them away), tests, benchmarks,
// data and hidden folders are not checked.
bool skipped(const fs::path& top) {
  const std::string name = top.filename().string();
  return name == "tests" || name == "bench" || name == "data" || name[0] == '.' ||
         fs::exists(top / "CMakeCache.txt");
}

// One line per fault: "<file>: <what is wrong>".
std::vector<std::string> findViolations(const fs::path& root, const Allowed& allowed) {
  std::vector<std::string> faults;
  std::set<std::string> missingRows;
  const std::regex quoted("^\\s*#\\s*include\\s*\"([^\"]+)\"");
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    if (!top.is_directory() || skipped(top.path())) continue;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(top.path())) {
      const std::string ext = file.path().extension().string();
      if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string relative = fs::relative(file.path(), root).generic_string();
      const std::string folder = folderOf(relative);
      const auto row = allowed.find(folder);
      if (row == allowed.end()) {
        if (missingRows.insert(folder).second)
          faults.push_back(relative + ": folder " + folder + " has no row in the README's layout table");
        continue;
      }
      std::istringstream lines(readFile(file.path()));
      std::string line;
      std::smatch match;
      while (std::getline(lines, line)) {
        if (!std::regex_search(line, match, quoted)) continue;
        const std::string include = match[1];
        if (include.find('/') == std::string::npos) {
          faults.push_back(relative + ": \"" + include + "\" is not named from the tree's root");
          continue;
        }
        const std::string target = folderOf(include);
        // A quoted include outside the tree (none today) is not an edge.
        if (!fs::is_directory(root / include.substr(0, include.find('/')))) continue;
        if (target == folder) continue;
        if (row->second.count(target) || row->second.count(include)) continue;
        faults.push_back(relative + ": includes \"" + include + "\", which the README does not allow " + folder);
      }
    }
  }
  // Every entry names a folder or a file of the tree: a stale line would let
  // a new edge in unnoticed.
  for (const auto& [folder, entries] : allowed)
    for (const std::string& entry : entries)
      if (!fs::exists(root / entry)) faults.push_back("README: " + folder + " lists " + entry + ", which does not exist");
  return faults;
}

// The "    name/   what it holds" lines of the layout section.
std::set<std::string> readListedFolders(const std::string& readme) {
  std::set<std::string> folders;
  std::istringstream lines(readme);
  std::string line;
  bool inLayout = false;
  const std::regex listed("^    ([A-Za-z0-9_-]+)/\\s");
  std::smatch match;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) inLayout = line == "## Layout";
    if (inLayout && std::regex_search(line, match, listed)) folders.insert(match[1]);
  }
  return folders;
}

// One line per top-level folder the list leaves out or names wrongly. Build
// trees and hidden folders are not the layout's.
std::vector<std::string> findUnlisted(const fs::path& root, const std::set<std::string>& listed) {
  std::vector<std::string> faults;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name[0] == '.' || fs::exists(top.path() / "CMakeCache.txt")) continue;
    if (!listed.count(name)) faults.push_back(name + "/ is missing from the README's layout list");
  }
  for (const std::string& name : listed)
    if (!fs::is_directory(root / name)) faults.push_back("README: the layout list names " + name + "/, which does not exist");
  return faults;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(IncludeEdges, CheckerReportsEveryKindOfFaultInAFixtureTree) {
  TempDir dir("layout");
  const fs::path root = dir.path();
  const struct {
    const char* path;
    const char* text;
  } files[] = {
      {"low/Low.h", "#pragma once\n"},
      {"low/Low.cpp", "#include \"low/Low.h\"\n#include <vector>\n"},
      {"mid/Mid.h", "#include \"low/Low.h\"\n"},                           // folder allowed
      {"mid/Mid.cpp", "#include \"top/Clock.h\"\n  #include \"top/Top.h\"\n"},  // one header allowed, one not
      {"mid/Local.cpp", "#include \"Mid.h\"\n"},                           // not from the root
      {"top/Clock.h", "#pragma once\n"},
      {"top/Top.h", "#include \"mid/Mid.h\"\n#include \"tests/Helper.h\"\n"},
      {"tools/gen/Gen.cpp", "#include \"tools/gen/Gen.h\"\n#include \"tools/other/X.h\"\n"},
      {"tools/gen/Gen.h", "#pragma once\n"},
      {"newdir/New.cpp", "#include \"low/Low.h\"\n"},  // no row
      {"tests/Helper.h", "#include \"top/Top.h\"\n"},  // tests are free
      {"build-x/CMakeCache.txt", ""},
      {"build-x/Probe.cpp", "#include \"Anything.h\"\n"},  // build trees are skipped
  };
  for (const auto& f : files) {
    fs::create_directories((root / f.path).parent_path());
    std::ofstream(root / f.path) << f.text;
  }
  const Allowed allowed = readAllowed(
      "# Other\n| mid | top |\n## Layout\n\n| folder | may include | why |\n|---|---|---|\n"
      "| low | — | alone |\n| mid | low, `top/Clock.h`, gone/Gone.h | |\n| top | mid | |\n| tools/gen | — | |\n"
      "## Later\n| low | top |\n");
  ASSERT_EQ(allowed.size(), 4u) << "only the rows of the layout section";
  EXPECT_TRUE(allowed.at("low").empty());
  EXPECT_EQ(allowed.at("mid"), (std::set<std::string>{"low", "top/Clock.h", "gone/Gone.h"}));

  std::vector<std::string> faults = findViolations(root, allowed);
  std::sort(faults.begin(), faults.end());
  const std::vector<std::string> expected = {
      "README: mid lists gone/Gone.h, which does not exist",
      "mid/Local.cpp: \"Mid.h\" is not named from the tree's root",
      "mid/Mid.cpp: includes \"top/Top.h\", which the README does not allow mid",
      "newdir/New.cpp: folder newdir has no row in the README's layout table",
      "tools/gen/Gen.cpp: includes \"tools/other/X.h\", which the README does not allow tools/gen",
      "top/Top.h: includes \"tests/Helper.h\", which the README does not allow top",
  };
  EXPECT_EQ(faults, expected) << joined(faults);
}

TEST(IncludeEdges, TheFolderListCheckerReportsMissingAndStaleFolders) {
  TempDir dir("layout-list");
  const fs::path root = dir.path();
  for (const char* d : {"engine", "program", "moved", ".hidden", "build-x"}) fs::create_directories(root / d);
  std::ofstream(root / "build-x" / "CMakeCache.txt") << "";
  const std::set<std::string> listed = readListedFolders(
      "## Layout\n\n    engine/     the engine\n    program/    a program\n    old/        moved away\n"
      "  indented/ not a list line\n## Later\n    moved/      another section\n");
  EXPECT_EQ(listed, (std::set<std::string>{"engine", "program", "old"}));
  std::vector<std::string> faults = findUnlisted(root, listed);
  std::sort(faults.begin(), faults.end());
  const std::vector<std::string> expected = {
      "README: the layout list names old/, which does not exist",
      "moved/ is missing from the README's layout list",
  };
  EXPECT_EQ(faults, expected) << joined(faults);
}

TEST(IncludeEdges, TheReadmesFolderListNamesEveryTopLevelFolder) {
  const fs::path root = SOURCE_DIR;
  const std::vector<std::string> faults = findUnlisted(root, readListedFolders(readFile(root / "README.md")));
  EXPECT_TRUE(faults.empty()) << "list the folder in the README's layout section, or drop the line:\n" << joined(faults);
}

TEST(IncludeEdges, TheTreeIncludesOnlyWhatTheReadmeAllows) {
  const fs::path root = SOURCE_DIR;
  const Allowed allowed = readAllowed(readFile(root / "README.md"));
  ASSERT_FALSE(allowed.empty()) << "no layout table in README.md";
  const std::vector<std::string> faults = findViolations(root, allowed);
  EXPECT_TRUE(faults.empty()) << "add the edge to the README's layout table with its reason, or drop it:\n"
                              << joined(faults);
}

}  // namespace
