// The option table on a small table of its own: what parse takes and
// refuses, the lists and usage lines it makes, and the arguments it writes
// back. The programs' own tables are held by their options' tests.
#include "base/OptionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NumberText.h"

namespace {

struct Toy {
  bool fast = false;
  bool secret = false;
  double speed = 1.0;
  std::vector<std::string> parts;
  bool help = false;
};

OptionTable toyTable(Toy& t, OptionRules rules = OptionRules()) {
  Option speed;
  speed.name = "--speed";
  speed.argument = "X";
  speed.help = "how fast\nin times";
  speed.read = [&t](const char* value, std::string& error) {
    if (parseNumber(value, t.speed)) return true;
    error = "--speed takes a number, not '" + std::string(value ? value : "") + "'";
    return false;
  };
  speed.write = [&t]() { return t.speed != 1.0 ? numberArguments("--speed", t.speed) : std::vector<std::string>(); };
  Option parts;
  parts.name = "--parts";
  parts.argument = "P...";
  parts.help = "parts";
  parts.list = true;
  parts.read = [&t](const char* value, std::string&) {
    t.parts.push_back(value);
    return true;
  };
  Option help;
  help.name = "--help";
  help.alias = "-h";
  help.help = "this";
  help.last = true;
  help.read = [&t](const char*, std::string&) {
    t.help = true;
    return true;
  };
  return OptionTable({switchOption("--fast", t.fast, "go"), speed, parts, help,
                      switchOption("--secret", t.secret, "", OptionScope::Internal)},
                     rules);
}

bool parse(OptionTable& table, std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "toy");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  return table.parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(OptionTable, ParsesSwitchesValuesListsAndAliases) {
  Toy t;
  OptionTable table = toyTable(t);
  std::string error;
  ASSERT_TRUE(parse(table, {"--speed", "2.5", "--parts", "a", "b c", "--fast", "--parts", "d"}, error)) << error;
  EXPECT_TRUE(t.fast);
  EXPECT_EQ(t.speed, 2.5);
  EXPECT_EQ(t.parts, (std::vector<std::string>{"a", "b c", "d"}));
  EXPECT_TRUE(table.given("--fast") && table.given("--speed") && table.given("--parts"));
  EXPECT_FALSE(table.given("--help") || table.given("--secret"));
  EXPECT_FALSE(table.anyGiven(OptionScope::Internal));

  // A second parse forgets what the first one met.
  ASSERT_TRUE(parse(table, {"--secret"}, error)) << error;
  EXPECT_FALSE(table.given("--fast"));
  EXPECT_TRUE(table.anyGiven(OptionScope::Internal));

  // The alias is the row itself; a "last" row ends the parse, unread
  // arguments and all.
  Toy h;
  OptionTable helped = toyTable(h);
  ASSERT_TRUE(parse(helped, {"--fast", "-h", "--no-such", "--speed"}, error)) << error;
  EXPECT_TRUE(h.help && h.fast);
  EXPECT_TRUE(helped.given("--help"));
}

TEST(OptionTable, RefusalsAreTheReadersOrTheTablesOneLine) {
  struct Case {
    std::vector<std::string> args;
    bool sayMissingValue;
    const char* error;
  } cases[] = {
      {{"--slow"}, true, "unknown thing '--slow'"},
      {{"--fast", "fast"}, true, "unknown thing 'fast'"},
      {{"--speed"}, true, "--speed needs a value"},
      {{"--speed"}, false, "--speed takes a number, not ''"},
      {{"--speed", "2x"}, true, "--speed takes a number, not '2x'"},
      {{"--parts"}, true, "--parts needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Toy t;
    OptionRules rules;
    rules.unknown = "unknown thing";
    rules.sayMissingValue = c.sayMissingValue;
    OptionTable table = toyTable(t, rules);
    std::string error;
    EXPECT_FALSE(parse(table, c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(OptionTable, ListsNamesAndUsageLinesByScopeInTableOrder) {
  Toy t;
  const OptionTable table = toyTable(t);
  EXPECT_EQ(table.names(OptionScope::Public), "--fast, --speed, --parts and --help");
  EXPECT_EQ(table.names(OptionScope::Internal), "--secret");
  EXPECT_EQ(table.names(OptionScope::StudioOnly), "");
  // The help in one column two spaces after the widest start, which is
  // "  --help, -h" and "  --parts P..." (12 and 14 characters); a
  // continuation line in the same column; internal rows never listed.
  EXPECT_EQ(table.usageLines(OptionScope::Public),
            "  --fast        go\n"
            "  --speed X     how fast\n"
            "                in times\n"
            "  --parts P...  parts\n"
            "  --help, -h    this\n");
  EXPECT_EQ(table.usageLines(OptionScope::Internal).find("--secret"), 2u);
}

TEST(OptionTable, WritesEveryRowBackInTableOrderAndParsesToTheSame) {
  Toy t;
  EXPECT_TRUE(toyTable(t).arguments().empty()) << "defaults write nothing";
  t.secret = true;
  t.speed = 0.1 + 0.2;
  t.fast = true;
  const std::vector<std::string> args = toyTable(t).arguments();
  EXPECT_EQ(args, (std::vector<std::string>{"--fast", "--speed", "0.30000000000000004", "--secret"}));
  Toy back;
  OptionTable table = toyTable(back);
  std::string error;
  ASSERT_TRUE(parse(table, args, error)) << error;
  EXPECT_EQ(back.speed, t.speed);
  EXPECT_TRUE(back.fast && back.secret);
}

}  // namespace
