// The executor of the global commands: what the table carries out itself, what it reports, the
// handlers registered for numbers (the bookshelf's among them) and both global categories; and
// the word of an information lookup with its retries.
#include <set>

#include "app_script/global_commands.h"
#include "app_script/information_lookup.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;

// Runs global commands by number against an installed table and checks what is logged and which
// handlers ran. Each test gets the table from the fixture's constructor, registers lambdas for the
// numbers it needs and executes scripts, then compares the log and its own counters. The lookup
// test at the end needs no table and feeds selections to the word search through a recording
// callback.
class GlobalCommands : public Road {
 protected:
  GlobalCommands() { Install_Global_Commands(); }
  ~GlobalCommands() override {
    // Registered lambdas hold references to a test's locals, which are gone by the time the
    // fixture is destroyed, so they must not stay registered for the next test.
    for (int32_t number : {163, 214, 300}) Set_Global_Command_Handler(number, nullptr);
    Remove_Global_Commands();
  }
};

// The offset in an unimplemented report is the number less 156: 171 gives 15, 214 gives 58.
TEST_F(GlobalCommands, TheTableSaysWhatRunsAndWhatIsReported) {
  std::vector<std::string> ran;
  Set_Global_Command_Handler(300, [&ran](TScript_Control*, TScript_Cell& data) { ran.push_back("300 " + std::to_string(data)); });
  struct Tcase {
    int32_t category, number;
    std::vector<std::string> log;
  } cases[] = {
      {-1, 171, {"Unimplemented Specials Script: Script_171 (Script_User + 15)"}},
      {-1, 245, {"Unimplemented Specials Script: Script_245 (Script_User + 89)"}},
      {-1, 301, {"Unimplemented Specials Script: Script_301 (Script_User + 145)"}},
      {-1, 3, {"Application error: No deinstall script for the main form"}},
      {-1, 44, {}},
      {-1, 51, {}},
      {-1, 154, {}},
      {-1, 246, {}},
      {-1, 269, {}},
      {-1, 300, {}},
      {-58, 300, {}},
      {-58, 269, {}},
      // A number that the table gives an action and nobody carries out in this run.
      {-1, 214,
       {"Unimplemented Specials Script: Script_214 (Script_User + 58)",
        "Specials 214 (Script_LPL): start the reading-plan program; nothing in this run carries it out"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "," + std::to_string(c.number));
    // Each row is compared with the whole log, so lines from the row before must go first.
    log.lines.clear();
    TScript_Cell data = 7;
    Execute_Script(c.category, c.number, nullptr, data);
    EXPECT_EQ(log.lines, c.log);
  }
  // Number 300 has a row under category -1 and one under -58; both reach the same handler with the
  // cell's 7, hence two equal entries.
  EXPECT_EQ(ran, (std::vector<std::string>{"300 7", "300 7"}));
  // 500 and above splits into another category on the road; the executor itself calls them invalid.
  log.lines.clear();
  TScript_Cell data = 0;
  Execute_Global_Script(600, nullptr, data);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Application error: Invalid script passed to Specials: 600"});
}

TEST_F(GlobalCommands, AHandlerTakesItsNumberUntilItIsTakenBack) {
  int32_t runs = 0;
  Set_Global_Command_Handler(163, [&runs](TScript_Control*, TScript_Cell&) { ++runs; });
  TScript_Cell data = 0;
  Execute_Script(-1, 163, nullptr, data);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(log.lines.empty());
  // A handler may take itself back while it runs.
  Set_Global_Command_Handler(163, [&runs](TScript_Control*, TScript_Cell&) {
    ++runs;
    Set_Global_Command_Handler(163, nullptr);
  });
  // The first call runs the replacement, which raises runs to 2 and removes itself; the second
  // finds no handler, so runs stays at 2 and the log gets its lines.
  Execute_Script(-1, 163, nullptr, data);
  Execute_Script(-1, 163, nullptr, data);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(Has_Global_Command_Handler(163));
  // Stops the test here on a wrong count, since the next line indexes the log.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "Unimplemented Specials Script: Script_163 (Script_User + 7)");
}

TEST_F(GlobalCommands, NumbersWithoutAGlobalActionHaveNoRow) {
  const std::set<int32_t> without = {0,   4,   6,   7,   9,   10,  16,  39,  42,  43,  45,  50,  53,  60,  62,
                                     66,  68,  113, 121, 123, 126, 127, 135, 139, 140, 143, 145, 148, 150, 152,
                                     155, 171, 175, 184, 190, 206, 215, 218, 221, 228, 234, 236, 238, 245, 262};
  for (int32_t number : without) EXPECT_EQ(Global_Command_Action(number), "") << number;
  for (int32_t number : {1, 13, 67, 114, 162, 163, 172, 193, 201, 240, 276})
    EXPECT_NE(Global_Command_Action(number), "") << number;
  EXPECT_EQ(Global_Command_Action(277), "");
}

// For "Parties", PARTIES finds nothing, then PART without IES, then PARTIE without the S is found.
// For "berries", BERR already hits, so the known BERRIE is not tried. With no hit at all the last
// word tried is kept, as SINN for "sinned"; a selection without letters makes no lookup.
TEST(InformationLookup, PluralEndingsAreTriedOnlyWhileNothingIsFound) {
  struct Tcase {
    std::string selection;
    std::set<std::string> known;
    std::vector<std::string> tried;
    std::string word;
    size_t hits;
  } cases[] = {
      {"berries", {"BERR", "BERRIE"}, {"BERRIES", "BERR"}, "BERR", 1},
      {"Parties", {"PARTIE"}, {"PARTIES", "PART", "PARTIE"}, "PARTIE", 1},
      {"cats", {"CAT"}, {"CATS", "CAT"}, "CAT", 1},
      {"dogs", {"DOGS", "DOG"}, {"DOGS"}, "DOGS", 1},
      {"walked", {"WALK"}, {"WALKED", "WALK"}, "WALK", 1},
      {"singing", {"SING"}, {"SINGING", "SING"}, "SING", 1},
      {"sinned", {}, {"SINNED", "SINN"}, "SINN", 0},
      {"  Grace, 3:16! ", {"GRACE"}, {"GRACE"}, "GRACE", 1},
      {"ies", {}, {"IES", "IE"}, "IE", 0},
      {"12:3, 4-5!", {"X"}, {}, "", 0},
      {"", {"X"}, {}, "", 0},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.selection);
    std::vector<std::string> tried;
    const TLookup_Result result = Information_Lookup(c.selection, [&](const std::string& word) {
      tried.push_back(word);
      std::vector<TLookup_Hit> hits;
      // The hit's values don't matter here, as only the number of hits is checked.
      if (c.known.count(word)) hits.push_back({2, 11, 5});
      return hits;
    });
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(result.Word, c.word);
    EXPECT_EQ(result.Hits.size(), c.hits);
  }
}

}  // namespace
