#include "base/ProgramName.h"

#include <cctype>

namespace {

bool partOfName(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'; }

}  // namespace

std::string programName(const char* argv0, const char* ownName) {
  if (!argv0) return ownName;
  std::string name(argv0);
  name = name.substr(name.rfind('/') + 1);
  return name.empty() ? ownName : name;
}

std::string withProgramName(const std::string& text, const std::string& ownName, const std::string& name) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(ownName); at != std::string::npos; at = text.find(ownName, at + 1)) {
    const size_t end = at + ownName.size();
    // A '.' ends a sentence as often as it joins a name: only "name." followed
    // by a name character is a longer name.
    const bool before = at > 0 && partOfName(text[at - 1]);
    const bool after = end < text.size() && partOfName(text[end]) &&
                       !(text[end] == '.' && (end + 1 == text.size() || !partOfName(text[end + 1])));
    if (before || after) continue;
    out += text.substr(from, at - from) + name;
    from = end;
  }
  return out + text.substr(from);
}
