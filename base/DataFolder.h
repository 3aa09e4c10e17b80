// DataFolder: which folder the programs read their data from, chosen once at
// start-up. The places, in order:
//   1. data/ in the working directory, only when it holds every one of the
//      show's files (a launcher starts in $HOME, where a data/ of photos is
//      no rarity, and would otherwise win and fail at the first shader);
//   2. data/ beside the executable (the build tree, an unpacked archive);
//   3. the installed data folder, compiled in from the install prefix.
// The folders in places 2 and 3 are the program's own: they are taken when
// they exist, and a file missing there later says so with the folder named.
// It only decides: DataFile reads from the folder once openDataFolder has it.
#pragma once

#include <string>
#include <vector>

struct DataFolderPlaces {
  std::string workingDir;    // the working directory, absolute
  std::string programDir;    // the executable's folder; empty when unknown
  std::string installedDir;  // the installed data folder itself (no data/ below it)
};

struct DataFolderChoice {
  std::string folder;  // absolute; empty when no place serves
  // One line when a ./data was passed over on the way to `folder`, else empty.
  std::string note;
  // One line naming every place looked in, when no place serves.
  std::string whyNot;
};

// showFiles: paths inside the data folder ("shaders/tv.frag") that a
// working-directory data/ must all hold. Nothing is opened (stat only, so a
// FIFO in the list cannot block); a file that exists in any form counts, and
// the loaders say what is wrong with it.
DataFolderChoice chooseDataFolder(const DataFolderPlaces& places, const std::vector<std::string>& showFiles);

// This process's places: getcwd, /proc/self/exe, the compiled-in folder.
DataFolderPlaces dataFolderPlaces();

// The installed data folder compiled in (<prefix>/share/games/afterglow).
const char* installedDataFolder();
