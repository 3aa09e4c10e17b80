/*
 * Collects the shader, image and music paths from the tables into one list, then uses that list to
 * choose and open the data folder.
 */
#include "runtime/ShowData.h"

#include <algorithm>
#include <cstdio>

#include "content/Manifest.h"
#include "post/BloomNode.h"
#include "base/DataFile.h"
#include "base/DataFolder.h"

namespace {

// A linear search keeps the order of first appearance; a shader file named by two programs is
// listed once.
void addOnce(std::vector<std::string>& files, const std::string& file) {
  if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

// "data/cloud.BMP" -> "cloud.BMP"
std::string insideDataFolder(const char* path) { return std::string(path).substr(5); }

}  // namespace

std::vector<std::string> showDataFiles() {
  std::vector<std::string> files;
  auto addPrograms = [&files](const auto& table) {
    for (const ProgramFiles& p : table) {
      addOnce(files, std::string("shaders/") + p.vertexFile);
      addOnce(files, std::string("shaders/") + p.fragmentFile);
    }
  };
  addPrograms(StartupPrograms);
  addPrograms(PostPrograms);
  // insideDataFolder cuts five characters, the length of "data/", so every path given to it must
  // begin with that prefix.
  for (const ImageFile& image : StartupImages) addOnce(files, insideDataFolder(image.path));
  addOnce(files, insideDataFolder(MusicFile));
  return files;
}

bool findShowData(bool quiet, std::string& whyNot) {
  const DataFolderChoice choice = chooseDataFolder(dataFolderPlaces(), showDataFiles());
  if (choice.folder.empty()) {
    whyNot = choice.whyNot;
    return false;
  }
  if (!quiet && !choice.note.empty()) fprintf(stderr, "%s\n", choice.note.c_str());
  // A folder was chosen, but the result still depends on opening it.
  return openDataFolder(choice.folder, whyNot);
}
