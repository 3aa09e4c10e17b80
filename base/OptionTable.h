// A program's command line as one table, a row per option: its name, its
// argument, the reader of that argument, its help and its scope. Parsing,
// the usage's option lines, the option lists in the messages and the
// writing of a state back into arguments all walk the same rows, so an
// option is added in one place and cannot be left out of any of them.
// It does not decide which options go together (each program checks that
// after parsing, with given()) and prints nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class OptionScope {
  Public,      // listed in the usage, taken anywhere
  StudioOnly,  // listed; afterglow refuses it without --studio
  Internal,    // never listed: the program's own, for the processes it starts
};

struct Option {
  const char* name = "";           // "--from"
  const char* argument = nullptr;  // its argument in the usage ("S"); nullptr for a switch
  std::string help;                // the usage's text; "\n" starts a continuation line
  OptionScope scope = OptionScope::Public;
  // Takes the argument, or the switch (value nullptr); false with the
  // one-line reason. A valued option whose line ends early gets nullptr too
  // when the table passes it on (OptionRules::sayMissingValue off).
  std::function<bool(const char* value, std::string& error)> read;
  // The arguments that give the present value back; none for the default.
  std::function<std::vector<std::string>()> write;
  const char* alias = nullptr;  // a second name ("-h")
  bool list = false;  // also takes every following argument up to one starting "--"
  bool last = false;  // parsing stops after it (the rest is not read)
};

// How a program words what no row can.
struct OptionRules {
  const char* unknown = "unknown option";  // "unknown option '--x'"
  // On: "--x needs a value" when the line ends after a valued option. Off:
  // its reader gets nullptr and says what it takes.
  bool sayMissingValue = true;
};

class OptionTable {
 public:
  explicit OptionTable(std::vector<Option> rows, OptionRules rules = OptionRules());

  // Reads argv[1..] through the rows, in order; false with the first
  // reader's one-line reason, or the table's for an unknown argument.
  bool parse(int argc, char** argv, std::string& error);
  // Whether the last parse met the option, asked by its name ("--help",
  // however it was typed); false for a name no row has.
  bool given(const char* name) const;
  bool anyGiven(OptionScope scope) const;

  // The names of the rows of one scope, in table order: "--a, --b and --c".
  std::string names(OptionScope scope) const;
  // The usage's lines for the rows of one scope: "  --name ARG  help", the
  // help in one column.
  std::string usageLines(OptionScope scope) const;
  // Every row's write, in table order: parsed again, the same options.
  std::vector<std::string> arguments() const;

 private:
  const Option* find(const std::string& argument) const;

  std::vector<Option> rows;
  OptionRules rules;
  std::vector<bool> seen;
};

// Rows and writers the programs share.
// A switch that sets `field`, written back while it is set.
Option switchOption(const char* name, bool& field, const std::string& help, OptionScope scope = OptionScope::Public);
// {name, the exact text of value} (exactNumberText): for a write.
std::vector<std::string> numberArguments(const char* name, double value);
