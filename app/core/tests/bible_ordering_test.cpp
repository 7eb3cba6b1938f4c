// The order of the works on the categories' bookshelves, over works held in memory and a store of
// options of the test's own: the default Bible order, saved orderings with folders, the reset with
// an empty target, the order of the other works by language, weight and name, and the study notes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "option_store_fixture.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace foundation;
using app_core::TCategory_Entry_List;
using app_core::TReference_Work_Info;

class Tsupply final : public app_core::TCategory_Command_Supply {
 public:
  int32_t Next() override { return next++; }
  void Mark_Template_Used(int32_t) override {}
  int32_t next = 100;
};

class Ordering : public ::testing::Test {
 protected:
  Ordering() {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Use_Option_Store(&*store);
    app_core::Set_Category_Command_Supply(&supply);
    preferences.Languages = {"English", "Greek"};
    bibles = app_core::Category_List().Get_Item(app_core::Category_List().Add_Category(true, "&Bibles", DK_Bible))->Bookshelf;
  }
  ~Ordering() override {
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Set_Category_Command_Supply(nullptr);
    app_core::Use_Option_Store(nullptr);
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A work with a record in each section, its category keyword and language; its catalogue index.
  int32_t add(const std::string& full, const std::string& brief, const std::vector<uint32_t>& sections,
              const std::string& keyword, const std::string& language = "") {
    const uint32_t id = works.add(brief + ".KDR", full, brief);
    for (uint32_t section : sections) works.work(id)->put(section, 0, "x");
    if (!language.empty()) works.work(id)->put_text(SECTION_GENERAL_DATA, 12, language);
    TReference_Work_Info* entry = TReference_Work_Info::Create(int32_t(id));
    entry->Add_Category(keyword);
    return app_core::Reference_Work_List().Add(entry);
  }
  int32_t bible(const std::string& full, const std::string& brief, const std::string& language = "") {
    return add(full, brief, {SECTION_BIBLE_TEXT}, "BIBLES", language);
  }
  // The entries of a list as short names, folders as "[caption]".
  static std::vector<std::string> shelf(const TCategory_Entry_List& list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.Count(); ++i) {
      const app_core::TCategory_Entry& entry = *list.Get_Item(i);
      names.push_back(entry.Sub_Entries ? "[" + entry.Caption + "]"
                                        : app_core::Reference_Work_List().Get_Item(entry.Work)->Short_Name());
    }
    return names;
  }
  Tengine_test_environment env;
  Tfixture_works works;
  TTest_Store store;
  Tsupply supply;
  app_core::TPreferences preferences;
  TCategory_Entry_List* bibles = nullptr;
};

TEST_F(Ordering, DefaultBiblesComeFirstThenTheOthersByName) {
  for (int32_t work : {bible("Darby Translation", "Darby"), bible("King James Version", "KJV"),
                       bible("Amplified", "AMP"), bible("New King James Version", "NKJV")})
    bibles->Add_Entry(work, DK_Bible, 0, 0, "");
  preferences.Apply_Bible_Ordering(app_core::Category_List(), true);
  EXPECT_EQ(shelf(*bibles), (std::vector<std::string>{"NKJV", "KJV", "AMP", "Darby"}));
}

TEST_F(Ordering, ASavedOrderComesFirstWithItsFolders) {
  const int32_t niv = bible("New International Version", "NIV");
  const int32_t nkjv = bible("New King James Version", "NKJV");
  const int32_t kjv = bible("King James Version", "KJV");
  const int32_t elsewhere = add("Old Commentary", "Old", {SECTION_BOOK_COMMENTARY}, "COMMENTARIES");
  bibles->Add_Entry(nkjv, DK_Bible, 0, 0, "");
  bibles->Add_Folder("Older Versions")->Add_Entry(elsewhere, DK_Commentary, 0, 0, "");
  bibles->Add_Entry(niv, DK_Bible, 0, 0, "");
  bibles->Add_Entry(kjv, DK_Bible, 0, 0, "");
  // KJV before NIV, a folder between them, and a work that is not installed.
  store.Write_Text("Ordering\\&Bibles", "\xB7KJV;DK_Bible\xB7Older Versions;\xB7Nowhere;DK_Bible\xB7NIV;DK_Bible");
  preferences.Apply_Bible_Ordering(app_core::Category_List(), true);
  EXPECT_EQ(shelf(*bibles), (std::vector<std::string>{"KJV", "[Older Versions]", "NIV", "NKJV"}));
  // Without saved orderings the defaults rule again.
  preferences.Apply_Bible_Ordering(app_core::Category_List(), false);
  EXPECT_EQ(shelf(*bibles), (std::vector<std::string>{"NIV", "NKJV", "KJV", "[Older Versions]"}));
}

TEST_F(Ordering, AResetWithAnEmptyTargetChangesNothing) {
  for (int32_t work : {bible("King James Version", "KJV"), bible("New International Version", "NIV")})
    bibles->Add_Entry(work, DK_Bible, 0, 0, "");
  app_core::TCategory_List target;
  preferences.Apply_Bible_Ordering(target, false);
  EXPECT_EQ(target.Count(), 0);
  EXPECT_EQ(shelf(*bibles), (std::vector<std::string>{"KJV", "NIV"}));
}

// The works after the defaults go by language (the preferred languages first, letter case
// ignored, unlisted ones last), then sort weight, then full name; a folder moves with its work.
TEST_F(Ordering, OtherWorksOrderFoldersByLanguageAndName) {
  const int32_t greek = bible("Aaron Greek Text", "Greek", "GREEK");
  const int32_t latin = bible("Aardvark Latin Text", "Latin", "LATIN");
  const int32_t zed = bible("Zed Bible", "Zed");
  const int32_t able = bible("Able Bible", "Able");
  bibles->Add_Folder("Ancient")->Add_Entry(latin, DK_Bible, 0, 0, "");
  bibles->Add_Folder("Greek")->Add_Entry(greek, DK_Bible, 0, 0, "");
  bibles->Add_Folder("Later")->Add_Entry(zed, DK_Bible, 0, 0, "");
  bibles->Add_Entry(able, DK_Bible, 0, 0, "");
  preferences.Apply_Bible_Ordering(app_core::Category_List(), true);
  EXPECT_EQ(shelf(*bibles), (std::vector<std::string>{"Able", "[Later]", "[Greek]", "[Ancient]"}));
}

TEST_F(Ordering, StudyNotesAndCommentaryParticipation) {
  const int32_t notes = add("Writable Notes", "WNotes", {SECTION_BOOK_COMMENTARY}, "COMMENTARIES");
  const int32_t printed = add("Printed Notes", "PNotes", {SECTION_BOOK_COMMENTARY}, "COMMENTARIES");
  works.work(uint32_t(app_core::Reference_Work_List().Get_Item(printed)->Engine_Index()))->set_read_only_flag(true);
  for (int32_t work : {notes, printed}) app_core::Reference_Work_List().Get_Item(work)->Set_Commentary_Participation(false);
  add("My Personal Notes", "Mine", {SECTION_BOOK_COMMENTARY}, "STUDY NOTES");
  TCategory_Entry_List* commentaries =
      app_core::Category_List().Get_Item(app_core::Category_List().Add_Category(true, "Commentaries", DK_Commentary_Verse))->Bookshelf;
  for (int32_t work : {notes, printed}) commentaries->Add_Entry(work, DK_Commentary, 0, 0, "");
  preferences.Apply_Bible_Ordering(app_core::Category_List(), true);

  // A study-notes category with command numbers was added (its bookshelf is the script layer's
  // to fill); the writable commentary takes part in the commentary notes, the read-only one not.
  const int32_t study = app_core::Category_List().Find_Kind(DK_Study_Note);
  ASSERT_EQ(study, 2);
  EXPECT_EQ(app_core::Category_List().Get_Item(study)->Caption, "STUDY NOTES");
  EXPECT_GE(app_core::Category_List().Get_Item(study)->Bookshelf->Command, 100);
  EXPECT_EQ(shelf(*commentaries), (std::vector<std::string>{"PNotes", "WNotes"}));
  EXPECT_TRUE(app_core::Reference_Work_List().Get_Item(notes)->Commentary_Participation());
  EXPECT_FALSE(app_core::Reference_Work_List().Get_Item(printed)->Commentary_Participation());
}

}  // namespace
