// The Pathmark job over the program's category list and a host of the test's own: which categories
// it marks for a reference, which (work, kind) pairs it asks the engine about, and what it leaves
// alone when the reference names no key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app_core/background_jobs.h"
#include "app_core/categories.h"
#include "app_core/pathmark_job.h"
#include "app_core/preferences.h"
#include "engine_api/tag.h"
#include "foundation/data_kinds.h"

namespace {

using namespace foundation;
using app_core::TCategory;
using app_core::TCategory_Entry_List;
using app_core::TPathmark_Reference;

// Gives out rising command numbers, the first being 300. The tests read the numbers back from the
// lists instead of assuming which list received which.
class Tsupply final : public app_core::TCategory_Command_Supply {
 public:
  int32_t Next() override { return next++; }
  void Mark_Template_Used(int32_t) override {}
  int32_t next = 300;
};

// Answers the queries from a set of works that have Pathmarks, and records every call.
class Thost final : public app_core::TPathmark_Job_Host {
 public:
  // The call is recorded before the pane is checked, so "reference" is heard even when the answer
  // is no; in that case r is left as the caller passed it.
  bool Pane_Reference(TPathmark_Reference& r) override {
    heard.push_back("reference");
    if (!has_pane) return false;
    r = reference;
    return true;
  }
  void Hidden_Verse_Mode_Off() override { heard.push_back("hidden off"); }
  // Works and kinds are parallel lists: entry i of both makes one pair, written work/kind. Work 6
  // with kinds 9, 8 and 7 reads "6/9 6/8 6/7". Kinds must be at least as long as works.
  bool Pathmarks_Available(const TPathmark_Reference& r, const std::vector<uint32_t>& keys,
                           const std::vector<uint8_t>& kinds, const std::vector<int32_t>& works) override {
    std::string line = "ask tag " + std::to_string(r.Tag_Type) + " keys";
    for (uint32_t k : keys) line += " " + std::to_string(k);
    line += " pairs";
    bool found = false;
    for (size_t i = 0; i < works.size(); ++i) {
      line += " " + std::to_string(works[i]) + "/" + std::to_string(kinds[i]);
      // Only the work decides the answer, not its kind. The loop goes on after a match so that the
      // recorded line holds every pair asked.
      found |= with_pathmarks.count(works[i]) > 0;
    }
    heard.push_back(line);
    return found;
  }
  void Mark_Category(const app_core::TCommand_Id& command) override {
    heard.push_back("mark " + std::to_string(command.Category) + "," + std::to_string(command.Number));
  }
  void Refresh_Navigation_Panel() override { heard.push_back("refresh"); }
  // Leaves no line in heard, so the expected lists don't depend on how often the job checks the
  // pane.
  bool Pane_Alive() override { return alive; }

  bool has_pane = true;
  bool alive = true;
  TPathmark_Reference reference;
  std::set<int32_t> with_pathmarks;
  std::vector<std::string> heard;
};

// Fills the program-wide category list and registers the host, the supply and an idle events
// handler for one test, then takes all of it back so that the next test starts from empty lists.
class PathmarkJob : public ::testing::Test {
 protected:
  PathmarkJob() {
    app_core::Set_Category_Command_Supply(&supply);
    app_core::Set_Pathmark_Job_Host(&host);
    app_core::Set_Pending_Events_Handler([] {});
    // Preferences outlive the test, so the old value is kept for the destructor and the tests
    // start with footnotes off.
    saved_footnotes = app_core::Preferences().Include_Footnotes_In_SR;
    app_core::Preferences().Include_Footnotes_In_SR = false;
    auto& list = app_core::Category_List();
    // Category 0: a Bible and a commentary. Category 1: a dictionary, then a folder holding a
    // nested folder with an encyclopedia, then an interlinear and a dictionary after it.
    TCategory* bibles = list.Get_Item(list.Add_Category(true, "Bibles", DK_Bible));
    bibles->Pathmarkers->Add_Entry(4, DK_Bible, 0, 0, "KJV");
    bibles->Pathmarkers->Add_Entry(6, DK_Commentary, 0, 0, "Notes");
    TCategory* books = list.Get_Item(list.Add_Category(true, "Books", DK_Dictionary));
    TCategory_Entry_List* folder = books->Pathmarkers->Add_Folder("Older");
    folder->Add_Folder("Deeper")->Add_Entry(9, DK_Encyclopedia, 0, 0, "Encyclopedia");
    books->Pathmarkers->Add_Entry(10, DK_Interlinear, 0, 0, "Interlinear");
    books->Pathmarkers->Add_Entry(11, DK_Dictionary, 0, 0, "Dictionary");
    // These are the commands of the two outer lists. A hit inside a nested folder is expected
    // under books_command, not under a number of the folder's own.
    bible_command = bibles->Pathmarkers->Command;
    books_command = books->Pathmarkers->Command;
    // The reference stands in work 4, the same work as the Bible entry of category 0.
    host.reference.Work = 4;
    host.reference.Kind = DK_Bible;
    host.reference.Tag_Type = TAG_VERSES;
    host.reference.Key = 1000;
  }
  ~PathmarkJob() override {
    // Jobs are released first, while the lists, the host and the handler they may use are still in
    // place.
    app_core::Thread_Manager().Release_All();
    app_core::Category_List().Clear();
    app_core::Pathmark_Category_Hits().Clear();
    app_core::Preferences().Include_Footnotes_In_SR = saved_footnotes;
    app_core::Set_Pending_Events_Handler(nullptr);
    app_core::Set_Pathmark_Job_Host(nullptr);
    app_core::Set_Category_Command_Supply(nullptr);
  }
  // Makes a new job on each call, so a test can run several cases in a row. The job is not deleted
  // here; two tests check that the thread manager's list ends empty.
  void Run_Job() {
    auto* job = new app_core::TPathmarker_Thread;
    job->Finished = true;
    app_core::Run_Background_Job();
  }
  // One digit per category in list order: "01" means category 0 has no hit and category 1 has one.
  // An empty hit list gives an empty string.
  std::string Hits() const {
    std::string text;
    for (int32_t i = 0; i < app_core::Pathmark_Category_Hits().Count(); ++i)
      text += app_core::Pathmark_Category_Hits().Get(i) ? "1" : "0";
    return text;
  }
  Tsupply supply;
  Thost host;
  int32_t bible_command = 0, books_command = 0;
  bool saved_footnotes = false;
};

TEST_F(PathmarkJob, ANestedCategoryIsMarkedWithoutAskingAboutItsLaterEntries) {
  // Work 9 sits two folders deep in category 1. The 9 in "6/9" is a kind, not a work, so the
  // question for category 0 is still answered no.
  host.with_pathmarks = {9};
  Run_Job();
  const std::vector<std::string> expected = {
      "reference", "hidden off",
      // The Bible adds nothing of its own; the commentary its three commentary kinds.
      "ask tag 11 keys 1000 pairs 6/9 6/8 6/7",
      // The nested folder answers first; the interlinear and the dictionary after it are not asked.
      "ask tag 11 keys 1000 pairs 9/" + std::to_string(DK_Encyclopedia),
      "mark -1," + std::to_string(books_command), "refresh"};
  EXPECT_EQ(host.heard, expected);
  EXPECT_EQ(Hits(), "01");
}

// No work has Pathmarks here, so each question is answered no. Only the first one, for category 0,
// is compared.
TEST_F(PathmarkJob, TheKeysAndPairsAskedFollowTheReference) {
  struct Tcase {
    const char* what;
    bool key_list;
    uint32_t tag;
    bool footnotes;
    std::string first_question;
  } cases[] = {
      {"a single key with its own tag type", false, TAG_VERSES, false, "ask tag 11 keys 1000 pairs 6/9 6/8 6/7"},
      {"a key list of another tag type is asked as verses", true, TAG_CHAPTERS, false,
       "ask tag 11 keys 1000 1001 1002 pairs 6/9 6/8 6/7"},
      {"footnotes are added for every entry when the preference asks", false, TAG_VERSES, true,
       "ask tag 11 keys 1000 pairs 4/13 6/9 6/8 6/7 6/13"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    host.heard.clear();
    host.reference.Tag_Type = c.tag;
    host.reference.Has_Key_List = c.key_list;
    // Filled in for every case, yet the cases with Has_Key_List off must still ask about key 1000
    // alone.
    host.reference.Keys = {1000, 1001, 1002};
    app_core::Preferences().Include_Footnotes_In_SR = c.footnotes;
    Run_Job();
    // The first two lines heard are "reference" and "hidden off", so the question is at index 2.
    // The assertion stops the test before a shorter list is read past its end.
    ASSERT_GE(host.heard.size(), 3u);
    EXPECT_EQ(host.heard[2], c.first_question);
  }
}

// Each case spoils one condition and keeps the other two good, so each must stop the job by
// itself.
TEST_F(PathmarkJob, WithoutAKeyOrAPaneNeitherTheEngineNorTheHitListIsTouched) {
  struct Tcase {
    const char* what;
    bool pane;
    int32_t key;
    uint32_t tag;
  } cases[] = {
      {"no pane", false, 1000, TAG_VERSES},
      {"key -1", true, -1, TAG_VERSES},
      {"an invalid tag type", true, 1000, TAG_INVALID},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    host.heard.clear();
    host.has_pane = c.pane;
    host.reference.Key = c.key;
    host.reference.Tag_Type = c.tag;
    Run_Job();
    // Comparing the whole list also shows that hidden verse mode was not turned off and the panel
    // not refreshed.
    EXPECT_EQ(host.heard, std::vector<std::string>{"reference"});
    EXPECT_EQ(app_core::Pathmark_Category_Hits().Count(), 0);
  }
}

TEST_F(PathmarkJob, ReleasedWhileItRunsItStopsAfterTheCategoryAndRefreshesNothing) {
  // Both categories would be hits, so the missing question about work 9 shows that the job stopped
  // and did not merely find nothing.
  host.with_pathmarks = {6, 9};
  app_core::Set_Pending_Events_Handler([] { app_core::TFake_Thread::Release(app_core::Thread_Manager().Running()); });
  Run_Job();
  const std::vector<std::string> expected = {"reference", "hidden off", "ask tag 11 keys 1000 pairs 6/9 6/8 6/7",
                                             "mark -1," + std::to_string(bible_command)};
  EXPECT_EQ(host.heard, expected);
  // The second digit is there although category 1 was never asked: the hit list already has a
  // place for it, still unset.
  EXPECT_EQ(Hits(), "10");
  EXPECT_TRUE(app_core::Thread_Manager().Jobs().empty());
}

TEST_F(PathmarkJob, APaneClosedDuringTheStepEndsItWithoutTouchingAnything) {
  host.with_pathmarks = {6, 9};
  // The events let in after the first category close the pane.
  app_core::Set_Pending_Events_Handler([this] { host.alive = false; });
  Run_Job();
  const std::vector<std::string> expected = {"reference", "hidden off", "ask tag 11 keys 1000 pairs 6/9 6/8 6/7",
                                             "mark -1," + std::to_string(bible_command)};
  EXPECT_EQ(host.heard, expected);
  EXPECT_EQ(Hits(), "10");
  EXPECT_TRUE(app_core::Thread_Manager().Jobs().empty());
}

}  // namespace
