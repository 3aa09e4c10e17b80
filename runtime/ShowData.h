// The show's data files, as the manifest and the post stage name them, and
// the one call both programs make to find the folder that holds them.
// The list is what tells the show's data/ from another folder of that name;
// the files the shaders include are not in it (a folder lacking one of those
// is still the show's, and the shader's line says what is missing where).
#pragma once

#include <string>
#include <vector>

// Paths inside the data folder, each once: "shaders/sprite.vert", "cloud.BMP",
// "music.mp3".
std::vector<std::string> showDataFiles();

// Chooses the data folder (see DataFolder) and opens it for DataFile. A ./data
// passed over is said in one line on stderr unless quiet. False, with the
// one line naming every place looked in, when none serves.
bool findShowData(bool quiet, std::string& whyNot);
