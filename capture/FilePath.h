// File-name helpers shared by the options, the work folder, the jobs and the
// video pipe. They only take strings apart: nothing here touches the file
// system, so any room of the capture may use them without a ring.
#pragma once

#include <string>

bool hasSuffix(const std::string& s, const char* suffix);
std::string folderOf(const std::string& file);  // "." for a bare name, "/" for a file in the root
std::string fileNameOf(const std::string& path);  // the part after the last "/", the whole of a bare name
