// The cross-reference and map tasks over works held in memory, the program's category list and a
// host of the test's own that stands for the current pane and the engine's answers: which
// categories they mark for a place, what they ask, and what they leave alone when the pane goes,
// the task is released or the engine fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/background_jobs.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/pathmark_job.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_panes/reference_tasks.h"
#include "catalogue_test_support.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "road_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace foundation;
using app_panes::TReference_Task_Place;

class Tsupply final : public app_core::TCategory_Command_Supply {
 public:
  int32_t Next() override { return next++; }
  void Mark_Template_Used(int32_t) override {}
  int32_t next = 300;
};

// Stands for the served pane and the engine: the place is the test's, Bible_Available answers
// from a set of works (or raises), Pathmark_Available from another; every call is written down.
class Thost final : public app_panes::TReference_Task_Host {
 public:
  bool Task_Place(TReference_Task_Place& p) override {
    heard.push_back("place");
    if (place_fails) throw std::runtime_error("The pane's editor is gone");
    if (!has_pane) return false;
    p = place;
    return true;
  }
  bool Task_Pane_Alive() override { return alive; }
  bool Bible_Available(const TReference_Task_Place&, const std::vector<int32_t>& works,
                       const std::vector<uint8_t>& kinds) override {
    std::string line = "bible";
    bool found = false;
    for (size_t i = 0; i < works.size(); ++i) {
      line += " " + std::to_string(works[i]) + "/" + std::to_string(kinds[i]);
      found |= with_references.count(works[i]) > 0;
    }
    heard.push_back(line);
    if (engine_fails) throw std::runtime_error("Invalid data");
    return found;
  }
  bool Pathmark_Available(const std::string& text, const std::vector<int32_t>& works,
                          const std::vector<uint8_t>& kinds) override {
    std::string line = "pathmark " + text;
    bool found = false;
    for (size_t i = 0; i < works.size(); ++i) {
      line += " " + std::to_string(works[i]) + "/" + std::to_string(kinds[i]);
      found |= with_pathmarks.count(works[i]) > 0;
    }
    heard.push_back(line);
    return found;
  }
  void Enable_Category_Command(int32_t command, bool enabled) override {
    heard.push_back((enabled ? "enable " : "disable ") + std::to_string(command));
  }
  void Update_Links_Entry() override { heard.push_back("links"); }

  bool has_pane = true;
  bool alive = true;
  bool engine_fails = false;
  bool place_fails = false;
  TReference_Task_Place place;
  std::set<int32_t> with_references, with_pathmarks;
  std::vector<std::string> heard;
};

// A Pathmark job host with no pane, so that the Pathmark task of a start ends at once.
class Tno_pathmark_pane final : public app_core::TPathmark_Job_Host {
 public:
  bool Pane_Reference(app_core::TPathmark_Reference&) override { return false; }
  void Hidden_Verse_Mode_Off() override {}
  bool Pathmarks_Available(const app_core::TPathmark_Reference&, const std::vector<uint32_t>&,
                           const std::vector<uint8_t>&, const std::vector<int32_t>&) override {
    return false;
  }
  void Mark_Category(const app_core::TCommand_Id&) override {}
  void Refresh_Navigation_Panel() override {}
};

class ReferenceTasks : public road_test::Road {
 protected:
  ReferenceTasks() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Set_Category_Command_Supply(&supply);
    app_panes::Set_Reference_Task_Host(&host);
    app_core::Set_Pathmark_Job_Host(&no_pathmarks);
    app_core::Set_Pending_Events_Handler([] {});
    auto section = [](uint8_t kind) { return uint32_t(Data_Kind_Section(kind)); };
    kjv = road_test::Catalogue_Work(works, "King James Version", "KJV", {section(DK_Bible)});
    scofield = road_test::Catalogue_Work(works, "Scofield Reference Notes", "Scofield", {section(DK_Commentary_Chapter)});
    no_notes = road_test::Catalogue_Work(works, "Empty Notes", "Empty", {});
    exodus = road_test::Catalogue_Work(works, "Exodus Encyclopedia", "EXE", {}, {"EXODUS, BOOK OF", "MOSES"});
    genesis = road_test::Catalogue_Work(works, "Genesis Encyclopedia", "GEE", {}, {"ADAM", "GENESIS, BOOK OF"});
    names = road_test::Catalogue_Work(works, "Names", "NAM", {}, {"NOAH"});
    strongs = road_test::Catalogue_Work(works, "Strong's Greek", "StrongG", {section(DK_Lexicon)});
    maps = road_test::Catalogue_Work(works, "Bible Maps", "Maps", {section(DK_Map)});
    photos = road_test::Catalogue_Work(works, "Bible Photos", "Photos", {section(DK_Photo)});
    // 0 Bibles: the KJV only (skipped by every Bible passage). 1 Commentaries: the Scofield notes
    // and a commentary without notes. 2 Encyclopedias: the Exodus work, then a folder holding the
    // Genesis work. 3 Lexicons. 4 Maps: a map work and a photo work at the top of its Pathmark
    // list, another map in a folder below.
    add_category("Bibles", DK_Bible, {{kjv, DK_Bible}});
    add_category("Commentaries", DK_Commentary, {{scofield, DK_Commentary}, {no_notes, DK_Commentary}});
    app_core::TCategory* encyclopedias = add_category("Encyclopedias", DK_Encyclopedia, {{exodus, DK_Encyclopedia}});
    encyclopedias->Cross_References->Add_Folder("More")->Add_Entry(genesis, DK_Encyclopedia, 0, 0, "GEE");
    add_category("Lexicons", DK_Lexicon, {{strongs, DK_Lexicon}});
    app_core::TCategory* pictures = add_category("Maps", DK_Map, {});
    pictures->Pathmarkers->Add_Entry(maps, DK_Map, 0, 0, "Maps");
    pictures->Pathmarkers->Add_Entry(kjv, DK_Bible, 0, 0, "KJV");
    pictures->Pathmarkers->Add_Entry(photos, DK_Photo, 0, 0, "Photos");
    pictures->Pathmarkers->Add_Folder("Older")->Add_Entry(maps, DK_Map, 0, 0, "Maps again");
    host.place.Work = kjv;
    host.place.Kind = DK_Bible;
    host.place.Key = 26137;
    host.place.Content = app_panes::TASK_CONTENT_EDITOR;
    host.place.Reference_Text = "John 3:16";
    host.place.Key_Text = "For God so loved the world";
  }
  ~ReferenceTasks() override {
    app_core::Thread_Manager().Release_All();
    app_core::Category_List().Clear();
    app_core::Cross_Reference_Category_Hits().Clear();
    app_core::Pathmark_Category_Hits().Clear();
    app_core::Set_Pending_Events_Handler(nullptr);
    app_core::Set_Pathmark_Job_Host(nullptr);
    app_panes::Set_Reference_Task_Host(nullptr);
    app_core::Set_Category_Command_Supply(nullptr);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  struct Tentry {
    int32_t work;
    uint8_t kind;
  };
  app_core::TCategory* add_category(const std::string& caption, uint8_t kind, const std::vector<Tentry>& cross) {
    auto& list = app_core::Category_List();
    app_core::TCategory* category = list.Get_Item(list.Add_Category(true, caption, kind));
    for (const Tentry& e : cross) category->Cross_References->Add_Entry(e.work, e.kind, 0, 0, caption);
    return category;
  }
  int32_t command(int32_t category) const {
    return app_core::Category_List().Get_Item(category)->Cross_References->Command;
  }
  int32_t pathmark_command(int32_t category) const {
    return app_core::Category_List().Get_Item(category)->Pathmarkers->Command;
  }
  template <class Task>
  void Run() {
    host.heard.clear();
    auto* task = new Task;
    task->Finished = true;
    app_core::Run_Background_Job();
  }
  static std::string Hits(const foundation::TBoolean_List& list) {
    std::string text;
    for (int32_t i = 0; i < list.Count(); ++i) text += list.Get(i) ? "1" : "0";
    return text;
  }
  static std::string Kinds(int32_t work) {
    return std::to_string(work) + "/" + std::to_string(DK_Commentary_Verse) + " " + std::to_string(work) + "/" +
           std::to_string(DK_Commentary_Chapter) + " " + std::to_string(work) + "/" +
           std::to_string(DK_Commentary_Book);
  }
  Tengine_test_environment env;
  Tfixture_works works;
  Tsupply supply;
  Thost host;
  Tno_pathmark_pane no_pathmarks;
  int32_t kjv = -1, scofield = -1, no_notes = -1, exodus = -1, genesis = -1, names = -1, strongs = -1, maps = -1, photos = -1;
};

TEST(BookTopic, TheBookPartOfAReferenceUpperCased) {
  struct Tcase {
    const char* text;
    const char* topic;
  } cases[] = {
      {"Genesis 1:1", "GENESIS, BOOK OF"},        {"1 John 3:16-18", "1 JOHN, BOOK OF"},
      {"Song of Solomon 2", "SONG OF SOLOMON, BOOK OF"}, {"  Jude ", "JUDE, BOOK OF"},
      {"", ""},
  };
  for (const Tcase& c : cases) EXPECT_EQ(app_panes::Book_Topic_Of(c.text), c.topic) << c.text;
}

TEST_F(ReferenceTasks, ABiblePassageMarksTheCategoriesThatRelateToIt) {
  struct Tcase {
    const char* reference;
    std::set<int32_t> with_references;
    std::string hits;
    bool encyclopedia_enabled;
  } cases[] = {
      // A note on the verse: only the commentaries; no encyclopedia has an article on John.
      {"John 3:16", {0}, "01000", false},
      // Genesis: the article "GENESIS, BOOK OF" of the work in the folder marks the
      // encyclopedias; the Exodus work before it has none.
      {"Genesis 1:1", {}, "00100", true},
      {"Exodus 2:1", {}, "00100", true},
      {"Leviticus 1:1", {}, "00000", false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.reference);
    host.place.Reference_Text = c.reference;
    host.with_references.clear();
    for (int32_t w : c.with_references) host.with_references.insert(w == 0 ? scofield : w);
    app_core::Cross_Reference_Category_Hits().Clear();
    Run<app_panes::TCross_Reference_Thread>();
    EXPECT_EQ(Hits(app_core::Cross_Reference_Category_Hits()), c.hits);
    // The Bibles category asks nothing (its Bible is skipped); the commentaries ask for the three
    // levels of the work with notes only; the lexicons ask nothing of a Bible passage.
    const std::string bible_question = "bible " + Kinds(scofield);
    ASSERT_GE(host.heard.size(), 2u);
    EXPECT_EQ(host.heard[0], "place");
    EXPECT_EQ(host.heard[1], bible_question);
    const bool commentary_enabled = c.hits[1] == '1';
    int32_t enabled = 0;
    for (const std::string& line : host.heard) enabled += line.rfind("enable ", 0) == 0;
    EXPECT_EQ(enabled, int32_t(commentary_enabled) + int32_t(c.encyclopedia_enabled));
    if (c.encyclopedia_enabled) {
      EXPECT_NE(std::find(host.heard.begin(), host.heard.end(), "enable " + std::to_string(command(2))),
                host.heard.end());
    }
    EXPECT_EQ(host.heard.back(), "links");
  }
}

TEST_F(ReferenceTasks, WhatAPaneOfAnotherKindRelatesTo) {
  struct Tcase {
    const char* what;
    uint8_t kind;
    app_panes::TTask_Content content;
    int32_t work;
    std::vector<uint32_t> key_list;
    std::string hits;  // "" when the task ends before the categories
  } cases[] = {
      {"a lexicon pane relates to the lexicons", DK_Lexicon, app_panes::TASK_CONTENT_EDITOR, strongs, {}, "00010"},
      // Topics are read from the pane's own work: topic 1 of the Genesis encyclopedia is its
      // "GENESIS, BOOK OF", the one topic of the names work "NOAH".
      {"an encyclopedia pane with topics relates to the works with those articles", DK_Encyclopedia,
       app_panes::TASK_CONTENT_EDITOR, genesis, {1}, "00100"},
      {"a topic no work has relates to nothing", DK_Encyclopedia, app_panes::TASK_CONTENT_EDITOR, names, {0}, "00000"},
      {"a music pane changes no button", DK_Song_Text, app_panes::TASK_CONTENT_EDITOR, kjv, {}, ""},
      {"a content that is no editor, search box, timeline or picture", DK_Bible, app_panes::TASK_CONTENT_OTHER, kjv,
       {}, ""},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    host.place.Work = c.work;
    host.place.Kind = c.kind;
    host.place.Content = c.content;
    host.place.Has_Key_List = !c.key_list.empty();
    host.place.Keys = c.key_list;
    app_core::Cross_Reference_Category_Hits().Clear();
    Run<app_panes::TCross_Reference_Thread>();
    EXPECT_EQ(Hits(app_core::Cross_Reference_Category_Hits()), c.hits);
    if (c.hits.empty()) {
      EXPECT_EQ(host.heard, std::vector<std::string>{"place"});
      continue;
    }
    for (const std::string& line : host.heard) EXPECT_EQ(line.rfind("bible", 0), std::string::npos) << line;
  }
}

TEST_F(ReferenceTasks, AnEngineFailureCountsAsNothingRelatedAndIsLoggedOnce) {
  // A second commentary category, so that the engine fails twice in one step.
  add_category("More Commentaries", DK_Commentary, {{scofield, DK_Commentary}});
  host.with_references = {scofield};
  host.engine_fails = true;
  log.lines.clear();
  Run<app_panes::TCross_Reference_Thread>();
  EXPECT_EQ(Hits(app_core::Cross_Reference_Category_Hits()), "000000");
  int32_t asked = 0, errors = 0;
  for (const std::string& line : host.heard) asked += line.rfind("bible", 0) == 0;
  for (const std::string& line : log.lines) errors += line.find("Cross references: Invalid data") != std::string::npos;
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(host.heard.back(), "links");
}

TEST_F(ReferenceTasks, AFailureOutsideTheEngineQuestionEndsTheTaskWithALine) {
  host.place_fails = true;
  for (int32_t task = 0; task < 2; ++task) {
    log.lines.clear();
    if (task == 0)
      Run<app_panes::TCross_Reference_Thread>();
    else
      Run<app_panes::TMaps_Pathmarker_Thread>();
    EXPECT_EQ(host.heard, std::vector<std::string>{"place"});
    bool logged = false;
    for (const std::string& line : log.lines)
      logged |= line.find("Reference task: The pane's editor is gone") != std::string::npos;
    EXPECT_TRUE(logged) << task;
    // Ended and freed, not left queued to fail again.
    EXPECT_TRUE(app_core::Thread_Manager().Jobs().empty()) << task;
  }
}

TEST_F(ReferenceTasks, APaneClosedOrATaskReleasedDuringAStepTouchesNoButtonAfterwards) {
  struct Tcase {
    const char* what;
    bool release;
  } cases[] = {{"the pane closes", false}, {"the task is released", true}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    host.alive = true;
    host.place.Reference_Text = "Genesis 1:1";
    host.with_references = {scofield};
    int32_t calls = 0;
    // The events let in after the second category (the commentaries) close the pane or release
    // the task.
    app_core::Set_Pending_Events_Handler([&] {
      if (++calls < 2) return;
      if (c.release)
        app_core::TFake_Thread::Release(app_core::Thread_Manager().Running());
      else
        host.alive = false;
    });
    app_core::Cross_Reference_Category_Hits().Clear();
    Run<app_panes::TCross_Reference_Thread>();
    const std::vector<std::string> expected = {"place", "bible " + Kinds(scofield), "enable " + std::to_string(command(1))};
    EXPECT_EQ(host.heard, expected);
    // The encyclopedias were never asked: their flag stays as the start left it.
    EXPECT_EQ(Hits(app_core::Cross_Reference_Category_Hits()), "01000");
    EXPECT_TRUE(app_core::Thread_Manager().Jobs().empty());
  }
}

TEST_F(ReferenceTasks, TheMapTaskMarksPictureCategoriesByTheKeyText) {
  const std::string pairs =
      " " + std::to_string(maps) + "/" + std::to_string(DK_Map) + " " + std::to_string(photos) + "/" +
      std::to_string(DK_Photo);
  const std::string pm = std::to_string(pathmark_command(4));
  struct Tcase {
    const char* what;
    uint8_t kind;
    app_panes::TTask_Content content;
    std::string key_text;
    bool flag_set;
    std::set<int32_t> with_pathmarks;
    std::vector<std::string> after_place;
  } cases[] = {
      {"a place named in a map", DK_Bible, app_panes::TASK_CONTENT_EDITOR, "Jerusalem", false, {-1},
       {"pathmark Jerusalem" + pairs, "enable " + pm, "links"}},
      {"nothing named", DK_Bible, app_panes::TASK_CONTENT_EDITOR, "Selah", false, {},
       {"pathmark Selah" + pairs, "disable " + pm, "links"}},
      {"the Pathmark task found the category already", DK_Bible, app_panes::TASK_CONTENT_EDITOR, "Selah", true, {},
       {"enable " + pm, "links"}},
      {"a map legend changes nothing", DK_Map_Legend, app_panes::TASK_CONTENT_EDITOR, "Jerusalem", false, {-1}, {}},
      {"an empty key text changes nothing", DK_Bible, app_panes::TASK_CONTENT_EDITOR, "", false, {-1}, {}},
      {"a content that is no editor only updates the links", DK_Bible, app_panes::TASK_CONTENT_OTHER, "Jerusalem",
       false, {-1}, {"links"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    host.place.Kind = c.kind;
    host.place.Content = c.content;
    host.place.Key_Text = c.key_text;
    host.with_pathmarks.clear();
    for (int32_t w : c.with_pathmarks) host.with_pathmarks.insert(w == -1 ? maps : w);
    app_core::Pathmark_Category_Hits().Clear();
    for (int32_t i = 0; i < 5; ++i) app_core::Pathmark_Category_Hits().Add(c.flag_set && i == 4);
    Run<app_panes::TMaps_Pathmarker_Thread>();
    std::vector<std::string> expected = {"place"};
    expected.insert(expected.end(), c.after_place.begin(), c.after_place.end());
    EXPECT_EQ(host.heard, expected);
  }
}

TEST_F(ReferenceTasks, AStartReplacesTheTasksWhichRunInTheOrderTheyWereMade) {
  log.lines.clear();
  // What an earlier passage found is cleared, and every category's two commands disabled.
  app_core::Cross_Reference_Category_Hits().Add(true);
  app_core::Pathmark_Category_Hits().Add(true);
  host.heard.clear();
  app_panes::Start_Reference_Tasks();
  EXPECT_EQ(Hits(app_core::Cross_Reference_Category_Hits()), "00000");
  EXPECT_EQ(Hits(app_core::Pathmark_Category_Hits()), "00000");
  int32_t disabled = 0;
  for (const std::string& line : host.heard) disabled += line.rfind("disable ", 0) == 0;
  EXPECT_EQ(disabled, 10);
  app_panes::Start_Reference_Tasks();
  // The second start released the three tasks of the first.
  ASSERT_EQ(app_core::Thread_Manager().Jobs().size(), 3u);
  int32_t starts = 0;
  for (const std::string& line : log.lines) starts += line.find("Reference tasks started") != std::string::npos;
  EXPECT_EQ(starts, 2);
  ASSERT_NE(app_panes::Running_Cross_Reference_Task(), nullptr);
  ASSERT_NE(app_panes::Running_Pathmarker_Task(), nullptr);
  ASSERT_NE(app_panes::Running_Maps_Pathmarker_Task(), nullptr);
  host.heard.clear();
  // The cross-reference task first, its pointer cleared when it ends; then the Pathmark task;
  // then the map task.
  app_core::Run_Background_Job();
  EXPECT_EQ(app_panes::Running_Cross_Reference_Task(), nullptr);
  EXPECT_NE(app_panes::Running_Pathmarker_Task(), nullptr);
  EXPECT_EQ(host.heard.back(), "links");
  app_core::Run_Background_Job();
  EXPECT_EQ(app_panes::Running_Pathmarker_Task(), nullptr);
  EXPECT_NE(app_panes::Running_Maps_Pathmarker_Task(), nullptr);
  app_core::Run_Background_Job();
  EXPECT_EQ(app_panes::Running_Maps_Pathmarker_Task(), nullptr);
  EXPECT_TRUE(app_core::Thread_Manager().Jobs().empty());
  // Releasing after the queue let them all go touches nothing.
  app_panes::Start_Reference_Tasks();
  app_core::Thread_Manager().Release_All();
  app_panes::Release_Reference_Tasks();
  EXPECT_EQ(app_panes::Running_Cross_Reference_Task(), nullptr);
  // A program without a host for the tasks queues none.
  app_panes::Set_Reference_Task_Host(nullptr);
  app_panes::Start_Reference_Tasks();
  EXPECT_TRUE(app_core::Thread_Manager().Jobs().empty());
}

}  // namespace
