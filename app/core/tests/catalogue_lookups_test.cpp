// The catalogue's look-ups over works held in memory: names, kinds and categories of works, the
// source-language works, stepping through a category's bookshelf, and showing and removing works
// with the boxes answered by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_change_notices.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace foundation;
using app_core::TReference_Work_Info;

// Answers every box with a set answer (closing a box answers its kind) and keeps what it showed.
class Tboxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&,
                           bool yes_no, int32_t kind, bool&, int32_t) override {
    shown.push_back(text + " #" + std::to_string(help_context) + (yes_no ? " yes/no" : " ok"));
    return close ? kind : answer;
  }
  int32_t answer = app_core::RESULT_YES;
  bool close = false;
  std::vector<std::string> shown;
};

class Tnotices final : public app_core::TWork_Change_Notices {
 public:
  void Announce_Work_Change(int32_t work) override { heard.push_back("change " + std::to_string(work)); }
  void Announce_Work_Shown(int32_t work) override { heard.push_back("shown " + std::to_string(work)); }
  std::vector<std::string> heard;
};

class Lookups : public ::testing::Test {
 protected:
  Lookups() {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Set_Message_Box_Face(&boxes);
    app_core::Set_Work_Change_Notices(&notices);
  }
  ~Lookups() override {
    app_core::Set_Work_Change_Notices(nullptr);
    app_core::Set_Message_Box_Face(nullptr);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A work with a record in each section given, added to the catalogue; its index.
  int32_t add(const std::string& full, const std::string& brief, const std::vector<uint32_t>& sections) {
    const uint32_t id = works.add(brief + ".KDR", full, brief);
    for (uint32_t section : sections) works.work(id)->put(section, 0, "x");
    return app_core::Reference_Work_List().Add(TReference_Work_Info::Create(int32_t(id)));
  }
  TReference_Work_Info& info(int32_t work) { return *app_core::Reference_Work_List().Get_Item(work); }
  Tengine_test_environment env;
  Tfixture_works works;
  Tboxes boxes;
  Tnotices notices;
};

TEST_F(Lookups, WorksByNameKindAndCategory) {
  const int32_t by_short = add("Authorised Version", "KJV", {SECTION_BIBLE_TEXT});
  // The engine installs no two works under one name: the second takes its full name afterwards.
  const int32_t by_full = add("Reader's Version", "Reader", {SECTION_BIBLE_TEXT});
  info(by_full).Set_Full_Name("KJV");
  const int32_t notes = add("Study Notes", "SNotes", {SECTION_BOOK_COMMENTARY});
  info(notes).Add_Category("Commentaries");
  app_core::Category_List().Add_Category(false, "Bibles", DK_Bible);
  app_core::Category_List().Add_Category(false, "&Commentaries...", DK_Commentary);

  struct Case {
    const char* text;
    int32_t by_name, by_short_name;
  } cases[] = {
      {"kjv", by_full, by_short},           // a full name beats a short name
      {"authorised version", by_short, -1},  // full names ignore letter case too
      {"reader", by_full, by_full},          // no full name: the short name
      {"snotes", notes, notes},
      {"Nowhere", -1, -1},
      {"", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app_core::Find_Reference_Work(c.text), c.by_name) << c.text;
    EXPECT_EQ(app_core::Find_Reference_Work_By_Short_Name(c.text), c.by_short_name) << c.text;
  }
  EXPECT_EQ(app_core::Reference_Work_Count(), 3);
  EXPECT_EQ(app_core::Reference_Work_Name(by_short), "Authorised Version");
  EXPECT_EQ(app_core::Reference_Work_Short_Name(by_full), "Reader");
  for (int32_t outside : {-1, 3}) EXPECT_EQ(app_core::Reference_Work_Name(outside), "") << outside;
  EXPECT_TRUE(app_core::Work_Has_Data_Kind(notes, DK_Commentary));
  EXPECT_FALSE(app_core::Work_Has_Data_Kind(notes, DK_Bible));
  EXPECT_FALSE(app_core::Work_Has_Data_Kind(-1, DK_Bible));
  EXPECT_EQ(app_core::Category_Of_Work(notes), 1);
  EXPECT_EQ(app_core::Category_Of_Work(by_short), -1);  // no keyword
  EXPECT_EQ(app_core::Category_Of_Work(-1), -1);
}

TEST_F(Lookups, SourceLanguageWorks) {
  EXPECT_EQ(app_core::Hebrew_Interlinear_Name(), "");
  // The interlinear Hebrew is taken only when it offers the interlinear kind.
  const int32_t interlinear = add("Hebrew Interlinear", "BHS (Interlinear)", {SECTION_BIBLE_TEXT});
  EXPECT_EQ(app_core::Hebrew_Interlinear_Name(), "");
  works.work(uint32_t(info(interlinear).Engine_Index()))->put(SECTION_INTERLINEAR, 0, "x");
  EXPECT_EQ(app_core::Hebrew_Interlinear_Name(), "BHS (Interlinear)");
  // The mapping wins whenever it is installed, whatever it offers.
  add("Hebrew Mapping", "BHS (Mapping)", {SECTION_ENGLISHMANS});
  EXPECT_EQ(app_core::Hebrew_Interlinear_Name(), "BHS (Mapping)");

  EXPECT_EQ(app_core::Greek_Strongs_Interlinear_Name(), "");
  add("Greek with numbers", "UBS (Strong's)", {});
  EXPECT_EQ(app_core::Greek_Strongs_Interlinear_Name(), "UBS (Strong's)");
  add("Newer Greek with numbers", "NA27 (Strong's)", {});
  EXPECT_EQ(app_core::Greek_Strongs_Interlinear_Name(), "NA27 (Strong's)");
}

TEST_F(Lookups, DictionaryEntriesNoticesAndStartupTexts) {
  const int32_t dictionary = add("Dictionary", "Dict", {});
  const int32_t bare = add("Bare", "Bare", {});
  works.add_names(uint32_t(info(dictionary).Engine_Index()), SECTION_DICTIONARY_ENTRIES, {"AARON", "ABEL"});
  works.work(uint32_t(info(dictionary).Engine_Index()))->put_text(SECTION_GENERAL_DATA, 2, "(c) Fixtures");
  works.work(uint32_t(info(dictionary).Engine_Index()))->put_text(SECTION_GENERAL_DATA, 24, "Welcome");
  works.work(uint32_t(info(bare).Engine_Index()))->put(SECTION_GENERAL_DATA, 24, "W");
  EXPECT_EQ(app_core::Find_Dictionary_Entry(dictionary, "ABEL"), 1);
  EXPECT_EQ(app_core::Find_Dictionary_Entry(dictionary, "CAIN"), -1);
  EXPECT_EQ(app_core::Find_Dictionary_Entry(bare, "ABEL"), -1);
  EXPECT_EQ(app_core::Reference_Work_Notice(dictionary), "(c) Fixtures");
  EXPECT_EQ(app_core::Reference_Work_Startup_Text(dictionary), "Welcome");
  EXPECT_EQ(app_core::Reference_Work_Startup_Text(bare), "");  // shorter than 2 bytes
}

// One bookshelf with a hidden work, a work listed twice, a work without the entry's kind and a
// folder at the end; each case is a step from a work to the next and to the previous one. A folder
// counts only where no usable work entry follows it in the scan.
TEST_F(Lookups, SteppingThroughACategory) {
  const int32_t a = add("Alpha", "A", {SECTION_BIBLE_TEXT});
  const int32_t hidden = add("Hidden", "H", {SECTION_BIBLE_TEXT});
  const int32_t no_kind = add("Notes Only", "N", {SECTION_BOOK_COMMENTARY});
  const int32_t b = add("Beta", "B", {SECTION_BIBLE_TEXT});
  const int32_t c = add("Gamma", "C", {SECTION_BIBLE_TEXT});
  const int32_t d = add("Delta", "D", {SECTION_BIBLE_TEXT});
  info(hidden).Set_Hidden(true);
  app_core::TCategory_List& categories = app_core::Category_List();
  categories.Add_Category(false, "Empty", DK_Bible);
  app_core::TCategory_Entry_List& shelf = *categories.Get_Item(categories.Add_Category(false, "Bibles", DK_Bible))->Bookshelf;
  // A, (hidden), B, B again, (no kind), D, folder {C}
  for (int32_t work : {a, hidden, b, b, no_kind, d}) shelf.Add_Entry(work, DK_Bible, 0, 0, "");
  shelf.Add_Folder("Folder")->Add_Entry(c, DK_Bible, 0, 0, "C");

  struct Case {
    int32_t from, next, previous;
  } cases[] = {
      {-1, a, d},      // the first and the last usable work
      {a, b, d},       // past the hidden work; previous wraps to the end
      {b, d, a},       // past B's second listing and the work without the kind
      {d, c, b},       // into the folder
      {c, a, d},       // wraps to the start
      {hidden, b, a},  // a work that may not be shown still has its place
  };
  for (const Case& k : cases) {
    EXPECT_EQ(app_core::Next_Work_In_Category(1, k.from), k.next) << k.from;
    EXPECT_EQ(app_core::Previous_Work_In_Category(1, k.from), k.previous) << k.from;
  }
  EXPECT_EQ(app_core::Next_Work_In_Category(-1, a), -1);
  EXPECT_EQ(app_core::Next_Work_In_Category(0, a), -1);
  EXPECT_EQ(app_core::Previous_Work_In_Category(0, a), -1);
}

// A, B and C with one of them listed twice: the first work twice in a row, another work twice in
// a row, the first work again at the end. Every walk steps A, B, C round, never from a work to
// itself.
TEST_F(Lookups, AWorkListedTwiceIsPassed) {
  const int32_t a = add("Alpha", "A", {SECTION_BIBLE_TEXT});
  const int32_t b = add("Beta", "B", {SECTION_BIBLE_TEXT});
  const int32_t c = add("Gamma", "C", {SECTION_BIBLE_TEXT});
  const std::vector<std::vector<int32_t>> shelves{{a, a, b, c}, {a, b, b, c}, {a, b, c, a}};
  app_core::TCategory_List& categories = app_core::Category_List();
  for (const std::vector<int32_t>& works_listed : shelves) {
    app_core::TCategory_Entry_List& shelf = *categories.Get_Item(categories.Add_Category(false, "Bibles", DK_Bible))->Bookshelf;
    for (int32_t work : works_listed) shelf.Add_Entry(work, DK_Bible, 0, 0, "");
  }
  const int32_t round[] = {a, b, c};
  for (int32_t category = 0; category < 3; ++category) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(app_core::Next_Work_In_Category(category, round[i]), round[(i + 1) % 3]) << category << " " << i;
      EXPECT_EQ(app_core::Previous_Work_In_Category(category, round[i]), round[(i + 2) % 3]) << category << " " << i;
    }
  }
}

TEST_F(Lookups, AWorkAnotherReliesOnIsNotRemoved) {
  const int32_t kjv = add("King James Version", "KJV", {SECTION_BIBLE_TEXT});
  const int32_t lexicon = add("Greek Lexicon", "StrongsGreek", {SECTION_STRONGS_TEXT});
  EXPECT_EQ(app_core::Remove_Reference_Work(kjv, true), app_core::RESULT_NO);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{
                             "King James Version cannot be removed because Greek Lexicon relies upon it. #29021 ok"}));
  EXPECT_FALSE(info(kjv).Excluded());
  EXPECT_FALSE(info(lexicon).Excluded());
  EXPECT_TRUE(notices.heard.empty());

  // Kept aside, or hidden, the lexicon no longer holds the Bible back.
  boxes.shown.clear();
  const std::vector<int32_t> keep{lexicon};
  EXPECT_EQ(app_core::Remove_Reference_Work(kjv, false, nullptr, &keep), 1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(info(kjv).Excluded());
  EXPECT_EQ(notices.heard, (std::vector<std::string>{"change 0"}));
}

TEST_F(Lookups, RemovalAsksFirstAndClosingTheQuestionKeepsTheWork) {
  struct Case {
    const char* what;
    int32_t answer;
    bool close;
    int32_t result;
  } cases[] = {
      {"yes", app_core::RESULT_YES, false, 1},
      {"no", app_core::RESULT_NO, false, app_core::RESULT_NO},
      {"closed", app_core::RESULT_YES, true, app_core::RESULT_NO},
  };
  for (const Case& c : cases) {
    const int32_t work = add(std::string("Old Notes ") + c.what, std::string("Old") + c.what, {SECTION_BOOK_COMMENTARY});
    boxes = Tboxes();
    boxes.answer = c.answer;
    boxes.close = c.close;
    notices.heard.clear();
    EXPECT_EQ(app_core::Remove_Reference_Work(work, true), c.result) << c.what;
    EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Are you sure you want to delete Old Notes " + std::string(c.what) + "? #29020 yes/no"})) << c.what;
    EXPECT_EQ(info(work).Excluded(), c.result == 1) << c.what;
    EXPECT_EQ(notices.heard.size(), c.result == 1 ? 1u : 0u) << c.what;
  }
}

TEST_F(Lookups, ShowingAWorkAgain) {
  const int32_t work = add("Hidden Notes", "HNotes", {SECTION_BOOK_COMMENTARY});
  info(work).Set_Hidden(true);
  app_core::Show_Reference_Work(work);
  EXPECT_FALSE(info(work).Hidden());
  EXPECT_EQ(notices.heard, (std::vector<std::string>{"shown 0"}));
  // The option is stored: the next entry of the work reads it.
  std::unique_ptr<TReference_Work_Info> again(TReference_Work_Info::Create(info(work).Engine_Index()));
  EXPECT_FALSE(again->Hidden());

  // A removed work stays away.
  info(work).Set_Hidden(true);
  ASSERT_EQ(app_core::Remove_Reference_Work(work, false), 1);
  notices.heard.clear();
  app_core::Show_Reference_Work(work);
  EXPECT_TRUE(info(work).Hidden());
  EXPECT_TRUE(notices.heard.empty());
}

// Hiding a work stores its Hidden option and announces the change; an index outside the catalogue
// raises before anything is announced.
TEST_F(Lookups, HidingAWork) {
  const int32_t work = add("Shown Notes", "SNotes", {SECTION_BOOK_COMMENTARY});
  app_core::Hide_Reference_Work(work);
  EXPECT_TRUE(info(work).Hidden());
  EXPECT_EQ(notices.heard, (std::vector<std::string>{"change 0"}));
  std::unique_ptr<TReference_Work_Info> again(TReference_Work_Info::Create(info(work).Engine_Index()));
  EXPECT_TRUE(again->Hidden());

  notices.heard.clear();
  EXPECT_ANY_THROW(app_core::Hide_Reference_Work(work + 1));
  EXPECT_TRUE(notices.heard.empty());
}

}  // namespace
