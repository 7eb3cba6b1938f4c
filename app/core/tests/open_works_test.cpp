// Opening works through the open-command host, here a recording dispatcher that writes down each
// command it is asked to run with its request, the hit lists handed to the pane and the
// highlights asked for. Works are held in memory in the catalogue, with categories made by the
// test; the canon is the one in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/macro_text.h"
#include "app_core/open_reference_work.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "app_core/search_hit_list.h"
#include "app_core/work_choice.h"
#include "engine_api/creator.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace foundation;

// Stands in for the host that runs open commands. A test steers it by two switches: `pane` is the
// answer to a command, and `keep` decides whether a hit list is held on to. The vectors grow until
// a test clears them, so a test with a table of cases clears the ones it compares before each
// case.
class Trecording_dispatcher final : public app_core::TOpen_Command_Host {
 public:
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& r) override {
    // The hits part is written when the request carries a list, so a request without a list reads
    // differently from one with an empty list. The key text comes last, and with no text the line
    // ends in "text " with a trailing blank, which the expected strings must have too.
    ran.push_back(std::to_string(number) + " kind " + std::to_string(int(r.Kind)) + " key " + std::to_string(r.Key) +
                  (r.Hits ? " hits " + std::to_string(r.Hits->Count()) : std::string()) + " text " + r.Key_Text);
    return pane;
  }
  bool Set_Search_Hits(app_core::TSearch_Hit_List& hits, int32_t, const std::string& caption) override {
    attached.push_back(caption);
    // Attach takes a reference of the dispatcher's own, which lets the list outlive the opening.
    // Whoever sets `keep` must Detach `kept` later, or the list is never freed.
    if (keep) kept = hits.Attach();
    return keep;
  }
  void Show_Highlight(const std::string& text, int32_t key, int32_t scroll) override {
    highlights.push_back(text + "@" + std::to_string(key) + "/" + std::to_string(scroll));
  }
  void Place_Caret(int32_t position, int32_t offset) override {
    carets.push_back(std::to_string(position) + "/" + std::to_string(offset));
  }
  // False plays a command that produced no pane; the opener then answers false and hands over
  // neither hits nor caret place.
  bool pane = true;
  bool keep = false;
  app_core::TSearch_Hit_List* kept = nullptr;
  std::vector<std::string> ran, attached, highlights, carets;
};

// A hit list that tells when it is freed.
class Twatched_list final : public app_core::TSearch_Hit_List {
 public:
  // The constructor sets the flag to false itself, so a true flag can come from nothing but the
  // destructor. The flag is held by reference and has to outlive the list.
  explicit Twatched_list(bool& freed) : freed_(freed) { freed_ = false; }
  ~Twatched_list() override { freed_ = true; }

 private:
  bool& freed_;
};

class OpenWorks : public ::testing::Test {
 protected:
  // The engine is set before the managers are made. The destructor goes the other way: the host is
  // taken away, the lists are emptied, then the managers end and the engine goes last. Its body
  // runs while `works` and `dispatcher` still exist, so no global pointer is left to a dead
  // member.
  OpenWorks() {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Set_Open_Command_Host(&dispatcher);
    // The interface mode is a global that several tests switch, so the value found here is put
    // back by the destructor.
    classic = app_core::Classic_UI;
  }
  ~OpenWorks() override {
    app_core::Classic_UI = classic;
    app_core::Set_Open_Command_Host(nullptr);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // Makes a work with one record, at key 0, in each given section. The answer is the position in
  // the reference work list, which the open functions take as the work, and not the id that
  // `works` gave. The brief name is what shows up in hit captions such as "2 matches in BB".
  int32_t entry(const std::string& brief, const std::vector<uint32_t>& sections) {
    const uint32_t id = works.add(brief + ".KDR", brief + " work", brief);
    for (uint32_t section : sections) works.work(id)->put(section, 0, "x");
    return app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
  }
  // The hits differ in their key, 0 to count - 1. Each is deleted right after Append, so the hit
  // made here stays the helper's to free.
  void add_hits(app_core::TSearch_Hit_List& list, int count) {
    for (int k = 0; k < count; ++k) {
      Tsection_hit_base* hit = app_core::Get_Engine().section_hit(0, SECTION_BIBLE_TEXT, uint32_t(k), 1, 2, -1);
      list.Append(hit);
      delete hit;
    }
  }
  // Members are built in this order and destroyed in reverse, so the environment is there before
  // the works and outlasts them.
  Tengine_test_environment env;
  Tfixture_works works;
  Trecording_dispatcher dispatcher;
  bool classic = false;
};

// Runs the whole range of kinds through both interfaces and both window choices, so a kind added
// to the program without a row here is expected to raise and makes the test fail if it opens.
TEST_F(OpenWorks, CommandNumberOfEveryKindClassicAndTabbedNewWindowOrNot) {
  const int32_t work = entry("GW", {SECTION_BIBLE_TEXT});
  const int32_t interlinear = entry("IL", {uint32_t(Data_Kind_Section(DK_Interlinear))});
  // The columns pair the window choice with the interface. A Book gives 21507 for a new window in
  // the classic interface and 22507 in the other three; the Bible gives 1007 just for the same
  // window in the classic one.
  struct Tcase {
    uint8_t kind;
    int32_t new_classic, new_tabbed, same_classic, same_tabbed;  // -1: the kind raises
  } cases[] = {
      {DK_Bible, 507, 507, 1007, 507},
      {DK_Book, 21507, 22507, 22507, 22507},
      {DK_Commentary, 4507, 20007, 20007, 20007},
      {DK_Commentary_Book, 4507, 20007, 20007, 20007},
      {DK_Commentary_Chapter, 4507, 20007, 20007, 20007},
      {DK_Commentary_Verse, 4507, 20007, 20007, 20007},
      {DK_Dictionary, 7507, 8007, 8007, 8007},
      {DK_Encyclopedia, 5507, 6007, 6007, 6007},
      {DK_Englishmans, 24007, 24007, 24007, 24007},
      {DK_Interlinear, 1507, 1507, 2007, 2007},
      {DK_Lexicon, 24507, 25007, 25007, 25007},
      {DK_Map, 12007, 12007, 12007, 12007},
      {DK_Map_Legend, 12007, 12007, 12007, 12007},
      {DK_Photo, 2507, 2507, 2507, 2507},
      {DK_Photo_Legend, 2507, 2507, 2507, 2507},
      {DK_Song, 27507, 28007, 28007, 28007},
      {DK_Song_Text, 27507, 28007, 28007, 28007},
      {DK_Timeline, 25507, 25507, 25507, 25507},
      {DK_Treasury, 8507, 8507, 8507, 8507},
      {DK_Concordance, 23507, 23507, 23507, 23507},
  };
  // No row holds -1 itself; the value comes from falling through the table, so leaving a kind out
  // is how it is marked as unsupported.
  auto expected = [&](uint8_t kind, bool is_classic, bool new_window) {
    for (const Tcase& c : cases)
      if (c.kind == kind) return is_classic ? (new_window ? c.new_classic : c.same_classic)
                                            : (new_window ? c.new_tabbed : c.same_tabbed);
    return -1;
  };
  for (int kind = 0; kind < DATA_KIND_COUNT; ++kind) {
    if (kind == DK_Footnote) continue;  // a chain of footnotes opens otherwise
    for (bool is_classic : {true, false}) {
      for (bool new_window : {true, false}) {
        SCOPED_TRACE(std::string(Data_Kind_Name(uint8_t(kind))) + (is_classic ? " classic" : " tabbed") +
                     (new_window ? " new window" : " same window"));
        app_core::Classic_UI = is_classic;
        dispatcher.ran.clear();
        const int32_t number = expected(uint8_t(kind), is_classic, new_window);
        if (number < 0) {
          // ADD_FAILURE records and does not throw, so the handler below cannot swallow it. An
          // exception of another type is not caught here and fails the test by itself.
          try {
            app_core::Open_Reference_Work(work, uint8_t(kind), 0, new_window);
            ADD_FAILURE() << "an unsupported kind opened";
          } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Bookmark reference to unsupported section: " + std::to_string(kind));
          }
          EXPECT_TRUE(dispatcher.ran.empty());
          continue;
        }
        EXPECT_TRUE(app_core::Open_Reference_Work(work, uint8_t(kind), 0, new_window));
        // An assertion that stops the test, because the next line reads the first element.
        ASSERT_EQ(dispatcher.ran.size(), 1u);
        // Compares the text up to the first blank: "507 kind 3 key 0 text " is cut to "507". The
        // rest of the request is checked elsewhere.
        EXPECT_EQ(dispatcher.ran[0].substr(0, dispatcher.ran[0].find(' ')), std::to_string(number));
      }
    }
  }
  // Kind 0 lets the work choose: an interlinear work opens the interlinear template.
  app_core::Classic_UI = true;
  dispatcher.ran.clear();
  // The request carries the kind that was found, 16, and not the 0 that was passed. The number
  // 2007 is the one the table has for an interlinear in the same window of the classic interface.
  EXPECT_TRUE(app_core::Open_Reference_Work(interlinear, 0, 4, false));
  EXPECT_EQ(dispatcher.ran, std::vector<std::string>{"2007 kind 16 key 4 text "});
}

TEST_F(OpenWorks, HitListsOfMoreThanOneHitGoToThePaneOthersAreFreed) {
  const int32_t bible = entry("BB", {SECTION_BIBLE_TEXT});
  // `pane` and `keep` are the dispatcher's answers, `attached` the captions it should receive. One
  // hit is not offered to the pane; two are offered and kept; three are offered and declined, so
  // the list is freed; with no pane there is nobody to offer them to and the list is freed as
  // well.
  struct Tcase {
    int hits;
    bool pane, keep;
    std::vector<std::string> attached;
    bool freed;
  } cases[] = {
      {1, true, true, {}, true},
      {2, true, true, {"2 matches in BB for \"grace\""}, false},
      {3, true, false, {"3 matches in BB for \"grace\""}, true},
      {3, false, true, {}, true},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.hits) + (c.pane ? " pane" : " no pane") + (c.keep ? " keeps" : ""));
    bool freed = false;
    // Made with new because the opening takes the list over along with the options; the test
    // itself never deletes it.
    auto* list = new Twatched_list(freed);
    add_hits(*list, c.hits);
    dispatcher.pane = c.pane;
    dispatcher.keep = c.keep;
    // Without this reset a pointer kept by an earlier row would be detached a second time.
    dispatcher.kept = nullptr;
    dispatcher.attached.clear();
    app_core::TOpen_Options options;
    options.Hits = list;
    options.Key_Text = "grace";
    EXPECT_EQ(app_core::Open_Reference_Work(bible, DK_Bible, 5, options), c.pane);
    EXPECT_EQ(dispatcher.attached, c.attached);
    EXPECT_EQ(freed, c.freed);
    // A count of 1 shows that the opener has let go of its own reference and the dispatcher's is
    // the last. Detach then has to run the destructor, which turns the flag.
    if (dispatcher.kept) {
      EXPECT_EQ(dispatcher.kept->Reference_Count(), 1);
      dispatcher.kept->Detach();
      EXPECT_TRUE(freed);
    }
  }
  // An unsupported kind frees the list too.
  bool freed = false;
  // Here the opening ends by an exception, before a pane could take the list, and the list must
  // still not leak.
  auto* list = new Twatched_list(freed);
  app_core::TOpen_Options options;
  options.Hits = list;
  EXPECT_THROW(app_core::Open_Reference_Work(bible, DK_Genealogy, 0, options), std::runtime_error);
  EXPECT_TRUE(freed);
}

// The key 7 passed in arrives as -1, while the list travels inside the request, even with a single
// hit. The recorder counts the hits during the command, so the list is still alive then; it is
// freed afterwards, as the dispatcher took no reference.
TEST_F(OpenWorks, TheConcordanceOpensOnItsHitsWithoutAKey) {
  const int32_t bible = entry("BB", {SECTION_BIBLE_TEXT});
  bool freed = false;
  auto* list = new Twatched_list(freed);
  add_hits(*list, 1);
  app_core::TOpen_Options options;
  options.Hits = list;
  EXPECT_TRUE(app_core::Open_Reference_Work(bible, DK_Concordance, 7, options));
  EXPECT_EQ(dispatcher.ran, std::vector<std::string>{"23507 kind 34 key -1 hits 1 text "});
  EXPECT_TRUE(freed);
}

TEST_F(OpenWorks, HighlightsAreAskedForEveryKindButTheBibleAndTheLegends) {
  const int32_t work = entry("GW", {SECTION_BIBLE_TEXT});
  // A text or a scroll is enough for a request: an empty text with scroll 9 gives "@3/9", while an
  // empty text with scroll 0 gives none. The 3 is the key used for each row.
  struct Tcase {
    uint8_t kind;
    std::string highlight;
    int32_t scroll;
    std::vector<std::string> asked;
  } cases[] = {
      {DK_Book, "grace", 7, {"grace@3/7"}},
      {DK_Book, "", 9, {"@3/9"}},
      {DK_Book, "", 0, {}},
      {DK_Bible, "grace", 7, {}},
      {DK_Map_Legend, "grace", 7, {}},
      {DK_Englishmans, "grace", 7, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(Data_Kind_Name(c.kind)) + " " + c.highlight);
    dispatcher.highlights.clear();
    app_core::TOpen_Options options;
    options.Highlight = c.highlight;
    options.Scroll = c.scroll;
    app_core::Open_Reference_Work(work, c.kind, 3, options);
    EXPECT_EQ(dispatcher.highlights, c.asked);
  }
}

// A bookmark's caret place goes to the pane that took the request, except for the Bible, the
// Englishman's lists, the legends and the concordance, for a missing key and when nothing opened.
TEST_F(OpenWorks, CaretPlacesAreHandedOnForEveryKindButTheBibleAndTheLegends) {
  const int32_t work = entry("GW", {SECTION_BIBLE_TEXT});
  // A position or an offset other than zero is enough: 0/7 is handed on, and 0/0 counts as no
  // caret place.
  struct Tcase {
    uint8_t kind;
    int32_t key, position, offset;
    bool pane;
    std::vector<std::string> asked;
  } cases[] = {
      {DK_Book, 3, 12, 5, true, {"12/5"}},
      {DK_Book, 3, 0, 7, true, {"0/7"}},
      {DK_Book, 3, 0, 0, true, {}},
      {DK_Book, -1, 12, 5, true, {}},
      {DK_Book, 3, 12, 5, false, {}},
      {DK_Encyclopedia, 3, 2, 1, true, {"2/1"}},
      {DK_Bible, 3, 12, 5, true, {}},
      {DK_Englishmans, 3, 12, 5, true, {}},
      {DK_Map_Legend, 3, 12, 5, true, {}},
      {DK_Photo_Legend, 3, 12, 5, true, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(Data_Kind_Name(c.kind)) + " key " + std::to_string(c.key) + " at " +
                 std::to_string(c.position) + "/" + std::to_string(c.offset));
    dispatcher.carets.clear();
    dispatcher.pane = c.pane;
    app_core::TOpen_Options options;
    options.Caret_Position = c.position;
    options.Caret_Offset = c.offset;
    app_core::Open_Reference_Work(work, c.kind, c.key, options);
    EXPECT_EQ(dispatcher.carets, c.asked);
  }
  dispatcher.pane = true;
}

// The searches of an entry tree: hidden works are passed over, and a plain entry after a folder
// answers before the folder's own answer.
TEST_F(OpenWorks, WorksOfAnEntryTree) {
  const int32_t hidden = entry("HB", {SECTION_BIBLE_TEXT});
  const int32_t in_folder = entry("FB", {SECTION_BIBLE_TEXT});
  const int32_t later = entry("LB", {SECTION_BIBLE_TEXT});
  const int32_t map = entry("MP", {uint32_t(Data_Kind_Section(DK_Map))});
  // The mark sits on the work in the catalogue, not on its tree entry, so both trees still list
  // the work and the searches have to look it up to pass it over.
  app_core::Reference_Work_List().Get_Item(hidden)->Set_Hidden(true);
  const int32_t with_later = app_core::Category_List().Add_Category(false, "BIBLES", DK_Bible);
  app_core::TCategory_Entry_List& tree = *app_core::Category_List().Get_Item(with_later)->Bookshelf;
  tree.Add_Entry(hidden, DK_Bible, 0, 0, "HB");
  tree.Add_Folder("Folder")->Add_Entry(in_folder, DK_Bible, 0, 0, "FB");
  tree.Add_Entry(later, DK_Bible, 0, 0, "LB");
  tree.Add_Entry(map, DK_Map_Legend, 0, 0, "MP");
  const int32_t without_later = app_core::Category_List().Add_Category(false, "OTHER", DK_Bible);
  app_core::TCategory_Entry_List& short_tree = *app_core::Category_List().Get_Item(without_later)->Bookshelf;
  short_tree.Add_Entry(hidden, DK_Bible, 0, 0, "HB");
  short_tree.Add_Folder("Folder")->Add_Entry(in_folder, DK_Bible, 0, 0, "FB");
  short_tree.Add_Entry(map, DK_Map, 0, 0, "MP");
  // The searches are the first work, the last one when starting from entry 99, far past the end,
  // and the last one when starting from entry 1. Entry 1 is the folder, so going back from it in
  // `tree` finds "FB" for the Bible and -1 for a map. Kind 0 accepts any kind, and a map matches a
  // legend entry and the other way round.
  struct Tcase {
    const app_core::TCategory_Entry_List* list;
    uint8_t kind;
    int32_t first, last_from_end, last_from_1;
  } cases[] = {
      {&tree, DK_Bible, later, later, in_folder},
      {&tree, 0, later, map, in_folder},
      {&tree, DK_Map, map, map, -1},
      {&tree, DK_Photo, -1, -1, -1},
      {&short_tree, DK_Bible, in_folder, in_folder, in_folder},
      {&short_tree, DK_Map_Legend, map, map, -1},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.list == &tree) + " " + Data_Kind_Name(c.kind));
    EXPECT_EQ(app_core::First_Work_In_Entry_Tree(*c.list, c.kind), c.first);
    EXPECT_EQ(app_core::Last_Work_In_Entry_Tree(*c.list, c.kind, 99), c.last_from_end);
    EXPECT_EQ(app_core::Last_Work_In_Entry_Tree(*c.list, c.kind, 1), c.last_from_1);
  }
  // A work with data at the key: plain entries first, then the folders; hidden works never.
  EXPECT_EQ(app_core::Find_Work_With_Key(tree, DK_Bible, 0), later);
  EXPECT_EQ(app_core::Find_Work_With_Key(short_tree, DK_Bible, 0), in_folder);
  EXPECT_EQ(app_core::Find_Work_With_Key(tree, DK_Bible, 5), -2);
  EXPECT_EQ(app_core::Find_Work_With_Key(tree, DK_Map, 0), -2);
  // Membership goes by the captions added to the work: "FB" stands in the tree of this category
  // and still does not belong to it. A category number out of range answers false.
  app_core::Reference_Work_List().Get_Item(later)->Add_Category("BIBLES");
  EXPECT_TRUE(app_core::Work_In_Category(with_later, later));
  EXPECT_FALSE(app_core::Work_In_Category(with_later, in_folder));
  EXPECT_FALSE(app_core::Work_In_Category(99, later));
}

TEST_F(OpenWorks, DefaultWorksAreTheFirstUsableOfTheirKindsCategory) {
  // Answers 0, the position that stands for no template, for maps and 5 for every other kind, so
  // the map question below has no template to go by.
  struct Tregistry final : app_core::TScript_Class_Registry {
    int32_t Find_Script_Class(uint8_t kind) override { return kind == DK_Map ? 0 : 5; }
    int32_t Find_Script_Class_By_Name(const std::string&) override { return 0; }
  } registry;
  // The registry is a local object and must be taken away before the test returns. The checks in
  // between are EXPECTs, which carry on after a failure; an ASSERT could leave the global pointing
  // at a dead object.
  app_core::Set_Script_Class_Registry(&registry);
  EXPECT_EQ(app_core::Default_Bible(), -1);
  const int32_t hidden = entry("HB", {SECTION_BIBLE_TEXT});
  const int32_t bible = entry("BB", {SECTION_BIBLE_TEXT});
  const int32_t encyclopedia = entry("EN", {uint32_t(Data_Kind_Section(DK_Encyclopedia))});
  app_core::Reference_Work_List().Get_Item(hidden)->Set_Hidden(true);
  const int32_t bibles = app_core::Category_List().Add_Category(false, "BIBLES", DK_Bible);
  // The hidden work is listed first on purpose: a search that took the first entry unseen would
  // answer "HB" instead of "BB".
  app_core::Category_List().Get_Item(bibles)->Bookshelf->Add_Entry(hidden, DK_Bible, 0, 0, "HB");
  app_core::Category_List().Get_Item(bibles)->Bookshelf->Add_Entry(bible, DK_Bible, 0, 0, "BB");
  const int32_t topics = app_core::Category_List().Add_Category(false, "TOPICS", DK_Encyclopedia);
  app_core::Category_List().Get_Item(topics)->Bookshelf->Add_Entry(encyclopedia, DK_Encyclopedia, 0, 0, "EN");
  EXPECT_EQ(app_core::Default_Bible(), bible);
  EXPECT_EQ(app_core::Default_Study_Note_Work(), -1);
  EXPECT_EQ(app_core::Default_Work_For_Script_Class(DK_Encyclopedia), encyclopedia);
  EXPECT_EQ(app_core::Default_Work_For_Script_Class(DK_Map), -1);
  app_core::Set_Script_Class_Registry(nullptr);
}

TEST_F(OpenWorks, WhichReferencesShareTheSourceWindow) {
  const int32_t plain = entry("PL", {SECTION_BIBLE_TEXT});
  const int32_t topical = entry("TB", {SECTION_BIBLE_TEXT});
  app_core::Reference_Work_List().Get_Item(topical)->Add_Category("TOPICAL BIBLES");
  // The kind and the work both count. An encyclopedia reference shares the window from "PL" but
  // not from "TB", which differs in its TOPICAL BIBLES caption; with no work, -1, the Bible
  // shares.
  struct Tcase {
    int32_t work;
    uint8_t kind;
    bool shares;
  } shares[] = {
      {plain, DK_Encyclopedia, true}, {plain, DK_Englishmans, false}, {plain, DK_Treasury, false},
      {topical, DK_Encyclopedia, false}, {-1, DK_Bible, true},
  };
  for (const Tcase& c : shares) EXPECT_EQ(app_core::May_Share_Window(c.work, c.kind), c.shares) << c.work << " " << int(c.kind);
  // For an interlinear the answer follows the right panel: yes inside it, no outside. The Bible,
  // map, photo and timeline rows say no even in the right panel, and the encyclopedia in the
  // classic interface does too.
  struct Tpane_case {
    bool classic;
    uint8_t kind;
    bool right_panel, uses;
  } panes[] = {
      {true, DK_Encyclopedia, true, false}, {false, DK_Encyclopedia, false, true}, {false, DK_Bible, true, false},
      {false, DK_Map, true, false},         {false, DK_Photo, true, false},        {false, DK_Timeline, true, false},
      {false, DK_Interlinear, true, true},  {false, DK_Interlinear, false, false},
  };
  for (const Tpane_case& c : panes) {
    app_core::Classic_UI = c.classic;
    EXPECT_EQ(app_core::Uses_Default_Pane_Class(c.kind, c.right_panel), c.uses)
        << c.classic << " " << int(c.kind) << " " << c.right_panel;
  }
}

// Keeps the two ways into the macro layer apart: text to be parsed goes to `texts`, finished
// values go to `opens`. An outside text that reached `texts` would have been run as statements.
class Trecording_runner final : public app_core::TMacro_Text_Runner {
 public:
  std::string Run_Text(const std::string& text, app_core::TMacro_Origin) override {
    texts.push_back(text);
    return {};
  }
  std::string Run_Open(const app_core::TOpen_Values& v) override {
    // An empty value leaves two bars side by side, as in "BIBLES||DK_BIBLE", so a work that was
    // not given can be told from one that was.
    opens.push_back(v.Category + "|" + v.Work + "|" + v.Kind + "|" + v.Key + "|" + v.Modifier);
    return {};
  }
  std::vector<std::string> texts, opens;
};

class Trecording_errors final : public app_core::TError_Report_Face {
 public:
  void Report_Error(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// Texts from outside the program are values of one OPEN statement: quotes, commas and statement
// separators in them stay part of the book, key or topic and never run as macro text.
TEST_F(OpenWorks, OpeningByNameCarriesTheTextsAsValues) {
  Trecording_runner runner;
  Trecording_errors errors;
  app_core::Set_Macro_Text_Runner(&runner);
  // The face that was set before is returned and put back at the end, since `errors` and `runner`
  // are locals.
  app_core::TError_Report_Face* before = app_core::Set_Error_Report_Face(&errors);
  app_core::Open_Dictionary_Topic("Adam \"the first\"; OPEN BIBLES");
  app_core::Open_General_Book("A \"quoted\", book", "\\Part One; VERSION");
  app_core::Open_Bible_At_Reference("John 3:16");
  // Bible references are checked before anything opens: this one is reported as an error, which is
  // why four calls above and here leave just three lines in `opens` once the book and the topic
  // are counted.
  app_core::Open_Bible_At_Reference("John 3:16\"; LAUNCH x");
  EXPECT_TRUE(runner.texts.empty());
  EXPECT_EQ(runner.opens,
            (std::vector<std::string>{
                "DICTIONARIES AND ENCYCLOPEDIAS||DK_ENCYCLOPEDIA|Adam \"the first\"; OPEN BIBLES|EXISTING",
                "GENERAL BOOKS|A \"quoted\", book|DK_BOOK|\\Part One; VERSION|EXISTING",
                "BIBLES||DK_BIBLE|John 3:16|EXISTING"}));
  EXPECT_EQ(errors.lines, std::vector<std::string>{"Application error: John 3:16\"; LAUNCH x is not a valid verse or "
                                                   "verse range!"});
  app_core::Set_Error_Report_Face(before);
  app_core::Set_Macro_Text_Runner(nullptr);
}

}  // namespace
