// The include graph between the tree's folders, held to the table in the
// README's layout section: every quoted include that crosses folders must be
// listed for its folder (the whole target folder or that one header), every
// include names its file from the tree's root, every source folder has a row
// and every entry names something that exists. The checker itself is run on
// a small fixture tree first, so a checker that sees nothing cannot pass.
// The folder list above the table must name every top-level folder, so that
// a folder moved or added shows in the layout users read.
// The rooms stand in layers: no file includes one that includes it back, and
// no room reaches a room that reaches it back, except through the one edge the
// table marks with "↺" (and gives its reason for). A header the table lists on
// its own is a room of its own, so that the clock or the window can be read
// from below without making their folder's floor the reader's ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// The marker of the one edge allowed to close a ring, after its entry.
const std::string RingMark = "↺";

// An entry written "x ↺" is x; ringEdges collects (folder, x) for it.
std::string withoutRingMark(const std::string& entry, bool& marked) {
  marked = entry.size() > RingMark.size() && entry.compare(entry.size() - RingMark.size(), RingMark.size(), RingMark) == 0;
  if (!marked) return entry;
  std::string bare = entry.substr(0, entry.size() - RingMark.size());
  while (!bare.empty() && bare.back() == ' ') bare.pop_back();
  return bare;
}

std::string trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" `");
  const size_t last = s.find_last_not_of(" `");
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The rows "| folder | a, b/c.h | why |" between "## Layout" and the next
// heading; "—" lists nothing. The header and rule rows are skipped.
Allowed readAllowed(const std::string& readme, std::set<std::pair<std::string, std::string>>* ringEdges = nullptr) {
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
      bool marked = false;
      entry = withoutRingMark(trim(entry), marked);
      if (entry.empty() || entry == "—") continue;
      entries.insert(entry);
      if (marked && ringEdges) ringEdges->insert({cells[0], entry});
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

// What a build writes in the tree, no part of its layout: build trees (their
// CMakeCache.txt gives them away) and release folders (scripts/release's
// SHA256SUMS).
bool madeByABuild(const fs::path& top) {
  return fs::exists(top / "CMakeCache.txt") || fs::exists(top / "SHA256SUMS");
}

// Those, tests, benchmarks, data and hidden folders are not checked.
bool skipped(const fs::path& top) {
  const std::string name = top.filename().string();
  return name == "tests" || name == "bench" || name == "data" || name[0] == '.' || madeByABuild(top);
}

// Every checked .h and .cpp file (relative to the root) with its quoted
// includes in order.
std::map<std::string, std::vector<std::string>> readIncludes(const fs::path& root) {
  std::map<std::string, std::vector<std::string>> includes;
  const std::regex quoted("^\\s*#\\s*include\\s*\"([^\"]+)\"");
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    if (!top.is_directory() || skipped(top.path())) continue;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(top.path())) {
      const std::string ext = file.path().extension().string();
      if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::vector<std::string>& names = includes[fs::relative(file.path(), root).generic_string()];
      std::istringstream lines(readFile(file.path()));
      std::string line;
      std::smatch match;
      while (std::getline(lines, line))
        if (std::regex_search(line, match, quoted)) names.push_back(match[1]);
    }
  }
  return includes;
}

// One line per fault: "<file>: <what is wrong>".
std::vector<std::string> findViolations(const fs::path& root, const Allowed& allowed) {
  std::vector<std::string> faults;
  std::set<std::string> missingRows;
  for (const auto& [relative, includes] : readIncludes(root)) {
    const std::string folder = folderOf(relative);
    const auto row = allowed.find(folder);
    if (row == allowed.end()) {
      if (missingRows.insert(folder).second)
        faults.push_back(relative + ": folder " + folder + " has no row in the README's layout table");
      continue;
    }
    for (const std::string& include : includes) {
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
  // Every entry names a folder or a file of the tree: a stale line would let
  // a new edge in unnoticed.
  for (const auto& [folder, entries] : allowed)
    for (const std::string& entry : entries)
      if (!fs::exists(root / entry)) faults.push_back("README: " + folder + " lists " + entry + ", which does not exist");
  return faults;
}

// A module is a header and its source file: "runtime/DemoClock" for
// runtime/DemoClock.h and runtime/DemoClock.cpp.
std::string moduleOf(const std::string& relative) {
  const size_t dot = relative.rfind('.');
  return dot == std::string::npos ? relative : relative.substr(0, dot);
}

using Graph = std::map<std::string, std::set<std::string>>;

// module -> the modules its files include, for every checked file of the tree.
Graph readModuleGraph(const fs::path& root) {
  Graph graph;
  for (const auto& [relative, includes] : readIncludes(root)) {
    const std::string module = moduleOf(relative);
    std::set<std::string>& out = graph[module];
    for (const std::string& include : includes)
      if (fs::is_regular_file(root / include) && moduleOf(include) != module) out.insert(moduleOf(include));
  }
  return graph;
}

// Every strongly connected set of more than one node, each sorted, in the
// order of their smallest member (Tarjan's algorithm over a std::map).
std::vector<std::vector<std::string>> rings(const Graph& graph) {
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> found;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    const auto edges = graph.find(v);
    if (edges != graph.end())
      for (const std::string& w : edges->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] != index[v]) return;
    std::vector<std::string> component;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      component.push_back(w);
    } while (w != v);
    if (component.size() > 1) {
      std::sort(component.begin(), component.end());
      found.push_back(component);
    }
  };
  for (const auto& [v, edges] : graph)
    if (!index.count(v)) visit(v);
  std::sort(found.begin(), found.end());
  return found;
}

std::string listed(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
  return all;
}

// One line per ring of modules and per ring of rooms. A room is a folder, or
// a header some row lists on its own (with its source file): a module's room
// is its header's when that header is listed, else its folder. Includes
// inside a folder tie its rooms together only from a listed header's module
// outwards (the folder's other files may read their own listed header
// freely). The edges the table marks as the ring are left out of both graphs.
std::vector<std::string> findRings(const Graph& modules, const Allowed& allowed,
                                   const std::set<std::pair<std::string, std::string>>& ringEdges) {
  std::set<std::string> singleHeaders;
  for (const auto& [folder, entries] : allowed)
    for (const std::string& entry : entries)
      if (entry.size() > 2 && entry.compare(entry.size() - 2, 2, ".h") == 0) singleHeaders.insert(entry);
  auto roomOf = [&](const std::string& module) {
    return singleHeaders.count(module + ".h") ? module + ".h" : folderOf(module + ".h");
  };
  auto isRingEdge = [&](const std::string& from, const std::string& to) {
    const std::string folder = folderOf(from + ".h");
    return ringEdges.count({folder, to + ".h"}) || ringEdges.count({folder, folderOf(to + ".h")});
  };
  Graph moduleGraph, roomGraph;
  for (const auto& [from, targets] : modules) {
    moduleGraph[from];
    for (const std::string& to : targets) {
      if (isRingEdge(from, to)) continue;
      moduleGraph[from].insert(to);
      const std::string a = roomOf(from), b = roomOf(to);
      if (a == b) continue;
      const bool sameFolder = folderOf(from + ".h") == folderOf(to + ".h");
      if (sameFolder && a == folderOf(from + ".h")) continue;  // the folder reading its own listed header
      roomGraph[a].insert(b);
    }
  }
  std::vector<std::string> faults;
  for (const std::vector<std::string>& ring : rings(moduleGraph))
    faults.push_back("files include each other round a ring: " + listed(ring));
  for (const std::vector<std::string>& ring : rings(roomGraph))
    faults.push_back("rooms include each other round a ring: " + listed(ring));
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
    if (!top.is_directory() || name[0] == '.' || madeByABuild(top.path())) continue;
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

struct FixtureFile {
  const char* path;
  const char* text;
};

template <size_t N>
void writeTree(const fs::path& root, const FixtureFile (&files)[N]) {
  for (const FixtureFile& f : files) {
    fs::create_directories((root / f.path).parent_path());
    std::ofstream(root / f.path) << f.text;
  }
}

TEST(IncludeEdges, CheckerReportsEveryKindOfFaultInAFixtureTree) {
  TempDir dir("layout");
  const fs::path root = dir.path();
  const FixtureFile files[] = {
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
  writeTree(root, files);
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
  for (const char* d : {"engine", "program", "moved", ".hidden", "build-x", "release"}) fs::create_directories(root / d);
  std::ofstream(root / "build-x" / "CMakeCache.txt") << "";
  std::ofstream(root / "release" / "SHA256SUMS") << "";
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

TEST(IncludeEdges, TheRingCheckerFindsFileAndRoomRingsButNotTheMarkedEdge) {
  TempDir dir("layout-rings");
  const fs::path root = dir.path();
  const FixtureFile files[] = {
      {"low/A.h", "#pragma once\n"},
      {"low/A.cpp", "#include \"low/A.h\"\n#include \"low/B.h\"\n"},
      {"low/B.h", "#pragma once\n"},
      {"low/B.cpp", "#include \"low/B.h\"\n#include \"low/A.h\"\n"},  // a file ring inside one folder
      {"clock/Clock.h", "#pragma once\n"},
      {"clock/Clock.cpp", "#include \"clock/Clock.h\"\n#include \"low/A.h\"\n"},
      {"clock/Owner.cpp", "#include \"clock/Clock.h\"\n#include \"user/User.h\"\n"},
      {"user/User.h", "#include \"clock/Clock.h\"\n"},  // reads the listed header only: no room ring
      {"top/Top.h", "#include \"script/Script.h\"\n"},
      {"script/Script.h", "#pragma once\n"},
      {"script/Script.cpp", "#include \"script/Script.h\"\n#include \"top/Top.h\"\n"},  // the marked ring
      {"up/Up.cpp", "#include \"down/Down.h\"\n"},
      {"down/Down.cpp", "#include \"up/Up.h\"\n"},  // a room ring of two folders
      {"up/Up.h", "#pragma once\n"},
      {"down/Down.h", "#pragma once\n"},
  };
  writeTree(root, files);
  std::set<std::pair<std::string, std::string>> ringEdges;
  const Allowed allowed = readAllowed(
      "## Layout\n| folder | may include | why |\n|---|---|---|\n| low | — | |\n| clock | low, user | |\n"
      "| user | clock/Clock.h | |\n| top | script/Script.h ↺ | the named ring |\n| script | top | |\n"
      "| up | down | |\n| down | up | |\n",
      &ringEdges);
  EXPECT_EQ(ringEdges, (std::set<std::pair<std::string, std::string>>{{"top", "script/Script.h"}}));
  EXPECT_EQ(allowed.at("top"), (std::set<std::string>{"script/Script.h"}));
  std::vector<std::string> faults = findRings(readModuleGraph(root), allowed, ringEdges);
  const std::vector<std::string> expected = {
      "files include each other round a ring: down/Down, up/Up",
      "files include each other round a ring: low/A, low/B",
      "rooms include each other round a ring: down, up",
  };
  std::sort(faults.begin(), faults.end());
  EXPECT_EQ(faults, expected) << joined(faults);

  // Without the mark the script's ring is a fault at both levels.
  faults = findRings(readModuleGraph(root), allowed, {});
  EXPECT_NE(std::find(faults.begin(), faults.end(), "rooms include each other round a ring: script/Script.h, top"),
            faults.end())
      << joined(faults);
  EXPECT_NE(std::find(faults.begin(), faults.end(), "files include each other round a ring: script/Script, top/Top"),
            faults.end())
      << joined(faults);
}

TEST(IncludeEdges, TheTreesRoomsStandInLayers) {
  const fs::path root = SOURCE_DIR;
  std::set<std::pair<std::string, std::string>> ringEdges;
  const Allowed allowed = readAllowed(readFile(root / "README.md"), &ringEdges);
  EXPECT_EQ(ringEdges.size(), 1u) << "the README's table marks exactly one edge with " << RingMark;
  const std::vector<std::string> faults = findRings(readModuleGraph(root), allowed, ringEdges);
  EXPECT_TRUE(faults.empty()) << "break the ring (move the shared part down a floor), or name it in the table:\n"
                              << joined(faults);
}

}  // namespace
