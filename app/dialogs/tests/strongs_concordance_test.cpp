// The search of one Strong's number over the shipped works in this process: the range a lexicon's
// number or an Englishman's text chooses, the hits of NT:25 against a scan of every New Testament
// verse's numbers as the engine probe renders them, an Old Testament number kept to Genesis to
// Malachi, the caption of the hits, and the lexicons' number steps and fixed testaments.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app_core/reference_texts.h"
#include "app_core/search_hit_list.h"
#include "app_dialogs/strongs_concordance.h"
#include "search_fixture.h"

namespace {

using namespace search_test;
using app_dialogs::TStrongs_Search_Range;

class Strongs_Concordance : public Search_Dialog {
 protected:
  void SetUp() override {
    Search_Dialog::SetUp();
    install_shipped({"KJV_englishmans.KSR", "KJV_mapping.KSR", "StrongsGreek.KSR", "StrongsHebrew.KSR"});
  }
  // The verse names of the hits, each once.
  static std::set<std::string> verses_of(app_core::TSearch_Hit_List& hits) {
    std::set<std::string> verses;
    for (uint32_t i = 0; i < hits.Count(); ++i) verses.insert(hits.Hit_Text(i, 0));
    return verses;
  }
  // The verses of the range whose Strong's numbers (as the probe renders the Strong's-number work)
  // hold the number.
  static std::set<std::string> scanned_verses(const std::string& range, const std::string& number) {
    int status = 0;
    const std::string out = probe_run::Shell_Output("LARKMOOR_ROOT=" + build() + "/shipped_root " + build() +
                                                        "/shipped/tests/engine_probe render " + *shipped +
                                                        "/KJV_englishmans.KSR '" + range + "' --plain",
                                                    status);
    EXPECT_EQ(status, 0);
    std::set<std::string> verses;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      std::istringstream words(line.substr(tab + 1));
      for (std::string word; words >> word;)
        if (word == number) verses.insert(line.substr(0, tab));
    }
    return verses;
  }
};

TEST_F(Strongs_Concordance, TheNumberChoosesTheTestamentsText) {
  struct Tcase {
    const char* what;
    TStrongs_Search_Range range;
    TStrongs_Search_Range expected;
  } cases[] = {
      {"a Greek lexicon number", app_dialogs::Lexicon_Search_Range("NT:25"),
       {"TR (Strong's)", "Matthew", "Revelation", "25", 'N'}},
      {"a Hebrew lexicon number", app_dialogs::Lexicon_Search_Range("OT:7225"),
       {"BHS (Strong's)", "Genesis", "Malachi", "7225", 'O'}},
      {"a lexicon text too short for a number", app_dialogs::Lexicon_Search_Range("OT"),
       {"BHS (Strong's)", "Genesis", "Malachi", "", 'O'}},
      {"an Englishman's text with OT: inside", app_dialogs::Englishmans_Search_Range("7225+OT:430"),
       {"BHS (Strong's)", "Genesis", "Malachi", "7225+430", 'O'}},
      {"an Englishman's text without OT:", app_dialogs::Englishmans_Search_Range("NT:25"),
       {"TR (Strong's)", "Matthew", "Revelation", "25", 'N'}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.range.Work_Name, c.expected.Work_Name);
    EXPECT_EQ(c.range.First_Book, c.expected.First_Book);
    EXPECT_EQ(c.range.Last_Book, c.expected.Last_Book);
    EXPECT_EQ(c.range.Number, c.expected.Number);
    EXPECT_EQ(c.range.Testament, c.expected.Testament);
  }
}

TEST_F(Strongs_Concordance, HitsOfNt25AreTheVersesThatCarryIt) {
  app_core::TSearch_Hit_List* hits = app_dialogs::Search_Strongs_Number(app_dialogs::Lexicon_Search_Range("NT:25"));
  ASSERT_NE(hits, nullptr);
  hits->Attach();
  const std::set<std::string> found = verses_of(*hits);
  const std::set<std::string> scanned = scanned_verses("Matt 1:1-Rev 22:21", "NT:25");
  EXPECT_GT(scanned.size(), 100u);
  EXPECT_EQ(found, scanned);
  EXPECT_EQ(app_dialogs::Strongs_Matches_Caption(hits->Count(), "King James Version", "NT:25"),
            std::to_string(hits->Count()) + " matches found in King James Version for NT:25");
  hits->Detach();
  EXPECT_TRUE(report.lines.empty());
}

TEST_F(Strongs_Concordance, AnOldTestamentNumberStaysInGenesisToMalachi) {
  app_core::TSearch_Hit_List* hits =
      app_dialogs::Search_Strongs_Number(app_dialogs::Englishmans_Search_Range("OT:7225"));
  ASSERT_NE(hits, nullptr);
  hits->Attach();
  const std::set<std::string> found = verses_of(*hits);
  EXPECT_EQ(found, scanned_verses("Gen 1:1-Mal 4:6", "OT:7225"));
  EXPECT_EQ(found.count("Genesis 1:1"), 1u);
  hits->Detach();
}

TEST_F(Strongs_Concordance, CaptionOfTheHits) {
  struct Tcase {
    uint32_t count;
    const char* caption;
  } cases[] = {{0, "No matches"},
               {1, "1 match found in King James Version for NT:25"},
               {109, "109 matches found in King James Version for NT:25"}};
  for (const Tcase& c : cases)
    EXPECT_EQ(app_dialogs::Strongs_Matches_Caption(c.count, "King James Version", "NT:25"), c.caption);
}

// The installed lexicons: the Hebrew one holds OT:7225, steps stop at the ends of the numbers, and
// each lexicon fixes the number dialog to its own testament.
TEST_F(Strongs_Concordance, LexiconStepsAndTestaments) {
  const int32_t greek = app_core::Find_Reference_Work_By_Short_Name("StrongsGreek");
  const int32_t hebrew = app_core::Find_Reference_Work_By_Short_Name("StrongsHebrew");
  ASSERT_GE(greek, 0);
  ASSERT_GE(hebrew, 0);
  app_core::TReference_Work_Info* hebrew_entry = app_core::Reference_Work_List().Get_Item(hebrew);
  EXPECT_TRUE(hebrew_entry->Has_Data(DK_Lexicon, uint32_t(app_core::Strongs_Number_Key("OT:7225"))));
  EXPECT_EQ(app_dialogs::Lexicon_Fixed_Testament(greek), 'N');
  EXPECT_EQ(app_dialogs::Lexicon_Fixed_Testament(hebrew), 'O');
  EXPECT_EQ(app_dialogs::Lexicon_Fixed_Testament(kjv), 0) << "a work without lexicon keys";
  struct Tcase {
    const char* from;
    int32_t step;
    const char* to;  // "" where no number is
  } cases[] = {
      {"NT:25", 1, "NT:26"},    {"NT:25", -1, "NT:24"},  {"NT:5624", 1, ""}, {"NT:5624", -1, "NT:5623"},
      // The Hebrew numbers end with the marker of a word the translators added (9999).
      {"OT:1", -1, ""},         {"OT:8674", 1, "OT:9999"},  {"OT:9999", 1, "NT:1"},  {"NT:1", -1, "OT:9999"},
      {"nonsense", 1, ""},
  };
  for (const Tcase& c : cases)
    EXPECT_EQ(app_dialogs::Stepped_Strongs_Text(c.from, c.step), c.to) << c.from << " " << c.step;
  // The marker number has no article: the note on added words stands in for it.
  EXPECT_FALSE(hebrew_entry->Has_Data(DK_Lexicon, uint32_t(app_core::Strongs_Number_Key("OT:9999"))));
  EXPECT_EQ(app_dialogs::Missing_Article_Text("OT:9999").rfind("9999  inserted word", 0), 0u);
  EXPECT_EQ(app_dialogs::Missing_Article_Text("NT:25"),
            "There is no definition for this Strong's number in this reference work.");
}

}  // namespace
