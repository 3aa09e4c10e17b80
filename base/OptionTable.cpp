/*
 * Walks one vector of rows for every job: parse matches arguments to rows and hands their values
 * to each row's reader, while the text and argument builders loop over the same rows in table
 * order. Parsed values go wherever the readers put them; the table itself remembers only which
 * rows were met, in seen, which runs parallel to rows and is what given and anyGiven consult after
 * a parse.
 */
#include "base/OptionTable.h"

#include <algorithm>
#include <cstring>

#include "base/NumberText.h"

namespace {

std::string shownName(const Option& o) { return o.argument ? std::string(o.name) + " " + o.argument : o.name; }

}  // namespace

// seen takes its size from the member rows, not the moved-from parameter; this relies on rows
// being declared before seen in the class, since members are initialised in that order.
OptionTable::OptionTable(std::vector<Option> r, OptionRules ru) : rows(std::move(r)), rules(ru), seen(rows.size()) {}

// The first matching row wins. The pointer leads into rows, which lets parse turn it into an index
// by subtraction.
const Option* OptionTable::find(const std::string& argument) const {
  for (const Option& o : rows)
    if (argument == o.name || (o.alias && argument == o.alias)) return &o;
  return nullptr;
}

bool OptionTable::parse(int argc, char** argv, std::string& error) {
  // Only the record of met rows is reset; whatever the readers set in an earlier parse stays.
  std::fill(seen.begin(), seen.end(), false);
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const Option* row = find(argument);
    if (!row) {
      error = std::string(rules.unknown) + " '" + argument + "'";
      return false;
    }
    // Marked before the reader runs, so a row whose value is rejected still counts as given. An
    // alias marks the same entry as the name.
    seen[static_cast<size_t>(row - rows.data())] = true;
    const char* value = nullptr;
    if (row->argument) {
      if (i + 1 >= argc && rules.sayMissingValue) {
        error = argument + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like: in "--from --to", the reader of --from
      // gets "--to".
      if (i + 1 < argc) value = argv[++i];
    }
    if (!row->read(value, error)) return false;
    // Only a leading "--" ends the list, so "-h" here is handed to the reader as one more item,
    // not looked up as an alias.
    if (row->list)
      while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
        if (!row->read(argv[++i], error)) return false;
    if (row->last) return true;
  }
  return true;
}

bool OptionTable::given(const char* name) const {
  for (size_t k = 0; k < rows.size(); ++k)
    if (std::strcmp(rows[k].name, name) == 0) return seen[k];
  return false;
}

bool OptionTable::anyGiven(OptionScope scope) const {
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k].scope == scope && seen[k]) return true;
  return false;
}

std::string OptionTable::names(OptionScope scope) const {
  std::vector<const char*> found;
  for (const Option& o : rows)
    if (o.scope == scope) found.push_back(o.name);
  std::string text;
  for (size_t k = 0; k < found.size(); ++k) {
    if (k > 0) text += k + 1 == found.size() ? " and " : ", ";
    text += found[k];
  }
  return text;
}

std::string OptionTable::usageLines(OptionScope scope) const {
  auto start = [](const Option& o) {
    return "  " + shownName(o) + (o.alias ? ", " + std::string(o.alias) : std::string());
  };
  // One help column for every listed row, whatever its scope, two spaces
  // after the widest start.
  size_t column = 0;
  for (const Option& o : rows)
    if (o.scope != OptionScope::Internal) column = std::max(column, start(o).size() + 2);
  std::string text;
  for (const Option& o : rows) {
    if (o.scope != scope) continue;
    std::string line = start(o);
    // For a listed row the padding is at least two spaces: starts of 10 and 14 characters give
    // column 16 and paddings of 6 and 2.
    line += std::string(column - line.size(), ' ');
    for (char c : o.help) line += c == '\n' ? "\n" + std::string(column, ' ') : std::string(1, c);
    text += line + "\n";
  }
  return text;
}

std::vector<std::string> OptionTable::arguments() const {
  std::vector<std::string> args;
  for (const Option& o : rows) {
    // A row may leave write unset, and calling an empty std::function would throw.
    if (!o.write) continue;
    const std::vector<std::string> mine = o.write();
    args.insert(args.end(), mine.begin(), mine.end());
  }
  return args;
}

// Both lambdas hold a reference to field, and name is kept as a bare pointer, so both must outlive
// the option and its copies.
Option switchOption(const char* name, bool& field, const std::string& help, OptionScope scope) {
  Option o;
  o.name = name;
  o.help = help;
  o.scope = scope;
  o.read = [&field](const char*, std::string&) {
    field = true;
    return true;
  };
  o.write = [&field, name]() { return field ? std::vector<std::string>{name} : std::vector<std::string>(); };
  return o;
}

std::vector<std::string> numberArguments(const char* name, double value) { return {name, exactNumberText(value)}; }
