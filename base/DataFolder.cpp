/*
 * Picks the data folder by statting candidate places in turn, reading no file contents.
 * dataFolderPlaces gathers the candidates from the running process, and chooseDataFolder takes
 * them as plain values, so its answer depends only on its arguments and the file system. As it
 * goes it builds up two texts, a note about a rejected ./data and a list of the places that
 * failed, and at the end keeps at most one of them.
 */
#include "base/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#ifndef AFTERGLOW_DATA_DIR
#error "AFTERGLOW_DATA_DIR (the installed data folder) is set by the build"
#endif

namespace {

// stat follows symbolic links, so a link to a folder counts as one; a path that can't be examined
// counts as no folder.
bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Device and inode together identify a folder, so two spellings or a symbolic link to the same
// place match where comparing the strings would not. If either path is absent the answer is false.
bool sameFolder(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// "holds none of the show's 42 files" or "lacks 3 of the show's 42 files,
// shaders/tv.frag first"; empty when it lacks none.
std::string whatItLacks(const std::string& folder, const std::vector<std::string>& showFiles) {
  size_t missing = 0;
  std::string first;
  for (const std::string& file : showFiles) {
    struct stat st;
    if (stat((folder + "/" + file).c_str(), &st) == 0) continue;
    if (missing++ == 0) first = file;
  }
  // This test comes first so that an empty list, where missing and size are both 0, means nothing
  // is lacking rather than "holds none".
  if (missing == 0) return "";
  if (missing == showFiles.size()) return "holds none of the show's " + std::to_string(showFiles.size()) + " files";
  return "lacks " + std::to_string(missing) + " of the show's " + std::to_string(showFiles.size()) + " files, " +
         first + " first";
}

}  // namespace

DataFolderChoice chooseDataFolder(const DataFolderPlaces& places, const std::vector<std::string>& showFiles) {
  DataFolderChoice choice;
  std::string looked;  // "place (why not), ..." for the line when nothing serves
  const std::string here = places.workingDir + "/data";
  const std::string beside = places.programDir.empty() ? "" : places.programDir + "/data";
  // Started from its own folder, ./data is the program's own data/ and
  // taken as such: a file missing there is that folder's fault, said when read.
  if (!beside.empty() && sameFolder(here, beside)) {
    choice.folder = beside;
    return choice;
  }
  if (isFolder(here)) {
    const std::string lacks = whatItLacks(here, showFiles);
    if (lacks.empty()) {
      choice.folder = here;
      return choice;
    }
    // Written before a replacement is known; the end of the function completes it with the chosen
    // folder or clears it.
    choice.note = "Passed over " + here + ", not the show's data: it " + lacks;
    looked = here + " (it " + lacks + ")";
  } else {
    looked = here + " (none)";
  }
  if (!beside.empty() && isFolder(beside)) {
    choice.folder = beside;
  } else {
    looked += ", " + (beside.empty() ? std::string("beside the program (its folder is unknown)") : beside + " (none)");
    if (isFolder(places.installedDir)) {
      choice.folder = places.installedDir;
    } else {
      looked += ", " + places.installedDir + " (none)";
    }
  }
  if (choice.folder.empty()) {
    // With no folder chosen, whyNot already carries the reason ./data was rejected, through
    // looked.
    choice.note.clear();
    choice.whyNot = "Couldn't find the show's data; looked in " + looked +
                    ": install the data (package afterglow-data) or run the program from the folder that holds "
                    "its data/";
  } else if (!choice.note.empty()) {
    choice.note += "; using " + choice.folder;
  }
  return choice;
}

DataFolderPlaces dataFolderPlaces() {
  DataFolderPlaces places;
  char path[PATH_MAX];
  places.workingDir = getcwd(path, sizeof path) ? path : ".";
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) {
    const std::string exe(path, static_cast<size_t>(n));
    places.programDir = exe.substr(0, std::max<size_t>(exe.rfind('/'), 1));  // "/" for "/afterglow"
  }
  places.installedDir = installedDataFolder();
  return places;
}

const char* installedDataFolder() { return AFTERGLOW_DATA_DIR; }
