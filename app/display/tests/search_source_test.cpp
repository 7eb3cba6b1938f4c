// The search entry points' queries, their refusals and the Pathmark passes, over the engine's
// own code in this process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_display/search_source.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "testsupport/engine_env.h"

namespace {

const std::string F(1, '\x02');  // the function mark every built query starts with

TEST(SearchQueries, MarkerTopicAndStrongsTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {display::Marker_Query("abc"), F + "MARKER(\"abc\")"},
      {display::Topic_Query("Grace of God"), F + "TOPIC(\"Grace of God\")"},
      // A quote would end a quoted argument: the bare argument carries it as it stands.
      {display::Marker_Query("say \"amen\" now"), F + "MARKER(say \"amen\" now)"},
      {display::Topic_Query("6\" rule"), F + "TOPIC(6\" rule)"},
      // No argument form carries a quote together with a ")", or a quote first.
      {display::Marker_Query("a\"b) | x"), ""},
      {display::Marker_Query("\"quoted\""), ""},
      {display::Topic_Query("end \" "), ""},
      {display::Strongs_Query("1234", false), F + "STRONGS(OT:1234)"},
      {display::Strongs_Query("1234", true), F + "STRONGS(NT:1234)"},
      {display::Strongs_Query("12 and 345", false), F + "STRONGS(OT:12) and " + F + "STRONGS(OT:345)"},
      {display::Strongs_Query("(26|25)", true), "(" + F + "STRONGS(NT:26)|" + F + "STRONGS(NT:25))"},
      {display::Strongs_Query("agape", true), "agape"},
      {display::Strongs_Query("", true), ""},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(SearchQueries, StrongsTestamentFollowsTheFromReference) {
  Tengine_test_environment env;
  app_core::Use_Engine(creator());
  app_core::Create_Global_Managers();
  EXPECT_EQ(display::Strongs_Search_Query("1234", "Genesis 1:1"), F + "STRONGS(OT:1234)");
  EXPECT_EQ(display::Strongs_Search_Query("1234", "Malachi 4"), F + "STRONGS(OT:1234)");
  EXPECT_EQ(display::Strongs_Search_Query("1234", "Matthew 1:1"), F + "STRONGS(NT:1234)");
  EXPECT_EQ(display::Strongs_Search_Query("1234", "Rev 22:21"), F + "STRONGS(NT:1234)");
  app_core::Finalize_Globals();
  app_core::Use_Engine(nullptr);
}

// An engine that counts the search objects asked of it and makes none.
class Tcounting_engine final : public Tcreator {
 public:
  Tsection_hits_api* section_hits() override {
    ++made;
    return nullptr;
  }
  Tsearch_engine_api* search_engine(uint32_t, uint32_t, uint32_t, uint32_t) override {
    ++made;
    return nullptr;
  }
  void hidden_verse_mode(uint32_t value) override { modes.push_back(value); }
  int made = 0;
  std::vector<uint32_t> modes;
};

class Tquiet_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t kind,
                           bool&, int32_t) override {
    shown.push_back(text);
    return kind;
  }
  std::vector<std::string> shown;
};

TEST(SearchWork, AQueryThatCannotBeSearchedMakesNoEngineObject) {
  Tcounting_engine engine;
  app_core::Use_Engine(&engine);
  Tquiet_box box;
  app_core::Set_Message_Box_Face(&box);
  auto* entry = new app_core::TReference_Work_Info(3);
  entry->Set_Short_Name("W");
  app_core::Reference_Work_List().Add(entry);

  EXPECT_EQ(display::Search_Work("W", foundation::DK_Bible, 0, uint32_t(-2), "", false, 0), nullptr);
  EXPECT_EQ(display::Search_Marker("\"quoted\"", "W"), nullptr);
  EXPECT_EQ(display::Search_Dictionary("love", "no such work", false, 0), nullptr);
  EXPECT_EQ(engine.made, 0);
  EXPECT_TRUE(box.shown.empty());
  // A query over a listed work asks the engine for its search (which this one refuses).
  EXPECT_EQ(display::Search_Dictionary("love", "W", false, 0), nullptr);
  EXPECT_EQ(engine.made, 1);
  EXPECT_EQ(box.shown, std::vector<std::string>{"The work cannot be searched"});

  app_core::Reference_Work_List().Forget();
  app_core::Set_Message_Box_Face(nullptr);
  app_core::Use_Engine(nullptr);
}

TEST(Pathmark, ADictionaryTargetHasTheHiddenVerseModeOnlyForTheSearch) {
  Tcounting_engine engine;
  app_core::Use_Engine(&engine);
  display::TSearch_Source source;
  source.Set_Verses(new std::vector<int32_t>());
  // This engine makes no hit list: the search raises, and the mode is off again all the same.
  EXPECT_THROW(display::Search_Reference_Work(source, 12, foundation::DK_Dictionary), std::exception);
  EXPECT_EQ(engine.modes, (std::vector<uint32_t>{1, 0}));
  app_core::Use_Engine(nullptr);
}

TEST(Pathmark, TheFootnotePassTakesWhatIsLeftOfTheLimit) {
  struct Case {
    uint32_t limit;
    bool footnotes;
    uint32_t first_pass;
    std::vector<std::pair<bool, uint32_t>> passes;  // (footnotes, limit) of each pass run
  } cases[] = {
      {5000, true, 4990, {{false, 5000}, {true, 10}}},
      {5000, true, 5000, {{false, 5000}}},
      {5000, false, 10, {{false, 5000}}},
      {5000, true, 0, {{false, 5000}, {true, 5000}}},
      {0, true, 0, {{false, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<bool, uint32_t>> passes;
    uint32_t count = 0;
    display::Run_Pathmark_Passes(c.limit, c.footnotes, [&](bool footnotes, uint32_t limit) {
      passes.emplace_back(footnotes, limit);
      count += footnotes ? limit : c.first_pass;
      return count;
    });
    EXPECT_EQ(passes, c.passes) << c.limit << " " << c.footnotes << " " << c.first_pass;
  }
}

TEST(SearchSource, OwnsItsListsAndKeepsTheSameOne) {
  display::TSearch_Source source;
  EXPECT_EQ(source.Verses(), nullptr);
  auto* first = new std::vector<int32_t>{1, 2, 3};
  source.Set_Verses(first);
  // The same list again is kept, not freed (the sanitizer build would see a use after free).
  source.Set_Verses(first);
  ASSERT_EQ(source.Verses(), first);
  EXPECT_EQ(source.Verses()->size(), 3u);
  auto* second = new std::vector<int32_t>{7};
  source.Set_Verses(second);
  EXPECT_EQ(source.Verses(), second);
  auto* range = new display::TBible_Reference_List();
  source.Set_Range(range);
  source.Set_Range(range);
  EXPECT_EQ(source.Range(), range);
}

}  // namespace
