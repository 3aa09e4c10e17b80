// The name a program was started as, for its usage and its bad-command-line
// line: a link or a renamed copy shows its own name, as the shell knows it.
// Nothing else changes with the name (the data folder, the messages of a run).
#pragma once

#include <string>

// argv[0]'s last part; ownName when argv[0] is missing or ends in '/'.
std::string programName(const char* argv0, const char* ownName);

// text with every whole ownName replaced by name. Whole: not part of a
// longer name, so "afterglow-capture" stays in afterglow's usage.
std::string withProgramName(const std::string& text, const std::string& ownName, const std::string& name);
