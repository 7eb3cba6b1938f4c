// Links followed from panes: the choice of work, window template and place (new window, right
// panel, the pane the right panel shows, the source window's popup panel), the reports when
// nothing can open, the footnote chain, and the window templates' own questions. The panes are
// plain widgets with the pane face; a recording host answers for panes and windows and writes
// down what it is asked to do; each pane it opens becomes the focus destination. Works are held in
// memory in the catalogue with categories made by the test; the canon is the one in memory.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/category_pane.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/message_boxes.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_replacement.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_core/search_hit_list.h"
#include "engine_api/creator.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "pane_test_support.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace foundation;
using pane_test::Tpane;
using pane_test::Twindow;

// The templates as the script layer registers them (a few), by position.
class Tclasses final : public app_core::TScript_Class_Registry, public app_core::TScript_Class_Facts_Source {
 public:
  // The values of a row are the name, the base template's name, the base code, the data kind, the
  // default pane and the category's caption. Order matters: row 0 stands for no template, "Bible
  // Pane" is expected at 2, and the first row of a kind answers for it. "Map Pane Missing" and
  // "Gone Pane" name no row on purpose, and the two Loop rows are each other's base.
  Tclasses() {
    rows = {
        {"Unknown", "", 0, 0, "", ""},
        {"Multipane Bible Window", "", 500, DK_Bible, "Bible Pane", "BIBLES"},
        {"Bible Pane", "", 1000, DK_Bible, "", "BIBLES"},
        {"Fixed Bible Pane", "Bible Pane", 18000, DK_Bible, "", "BIBLES"},
        {"Encyclopedia", "", 5500, DK_Encyclopedia, "Encyclopedia Pane", "DICTIONARIES AND ENCYCLOPEDIAS"},
        {"Encyclopedia Pane", "", 6000, DK_Encyclopedia, "", "DICTIONARIES AND ENCYCLOPEDIAS"},
        {"Strongs Enhanced", "", 24500, DK_Lexicon, "Strongs Enhanced Pane", "GREEK HEBREW STUDY TOOLS"},
        {"Strongs Enhanced Pane", "", 25000, DK_Lexicon, "", "GREEK HEBREW STUDY TOOLS"},
        {"Maps Template", "", 12000, DK_Map, "Map Pane Missing", "MAPS"},
        {"Treasury", "", 8500, DK_Treasury, "Gone Pane", "CROSS REFERENCE TOOLS"},
        {"Loop A", "Loop B", 30000, 0, "", ""},
        {"Loop B", "Loop A", 30500, 0, "", ""},
    };
  }
  // The first row with the kind wins, so DK_Bible gives row 1, the multipane window, and not the
  // panes after it. A kind no row has gives 0.
  int32_t Find_Script_Class(uint8_t kind) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Data_Kind == kind) return int32_t(i);
    return 0;
  }
  // Turns the -1 of Class_Index into 0. The two answers for a missing name differ by interface,
  // and the code under test meets both.
  int32_t Find_Script_Class_By_Name(const std::string& name) override {
    const int32_t index = Class_Index(name);
    return index < 0 ? 0 : index;
  }
  // The sign is tested before the cast to size_t. On false `facts` is left as it came.
  bool Class_Facts(int32_t index, app_core::TScript_Class_Facts& facts) override {
    if (index < 0 || size_t(index) >= rows.size()) return false;
    facts = rows[size_t(index)];
    return true;
  }
  int32_t Class_Index(const std::string& name) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Name == name) return int32_t(i);
    return -1;
  }
  std::vector<app_core::TScript_Class_Facts> rows;
};

// Answers for panes and windows; writes down each thing it is asked to do. A pane it opens is
// named "new" (or "popup") and becomes the focus destination.
class Thost final : public app_core::TCategory_Pane_Host,
                    public app_core::TOpen_Command_Host,
                    public app_core::TPane_Replacement_Host {
 public:
  // The map's operator[] makes an entry with default facts for a pane no test has described, so
  // asking never fails.
  app_core::TLink_Pane_Facts Pane_Facts(QWidget* pane) override { return facts[pane]; }
  bool New_Window_Flag(int32_t) override { return new_window_preference; }
  bool Page_Mode() override { return false; }
  bool Left_Panel_Anchored() override { return anchored; }
  void Set_Right_Panel_Opening(bool opening) override { steps.push_back(opening ? "opening" : "opened"); }
  QWidget* Right_Panel_Pane() override { return right_pane; }
  // The question is written down even when it is refused, so a test can see that it was asked.
  // Window_May_Close goes by the same switch.
  bool Close_Right_Panel_Window() override {
    steps.push_back(refuse_close ? "close right refused" : "close right");
    return !refuse_close;
  }
  void Set_Right_Panel_Window(QWidget*) override { steps.push_back("right window"); }
  void Repaint_Pane(QWidget*) override { steps.push_back("repaint"); }
  // Opens its pane at once, like Run_Open_Command, so the caller finds the new pane as the focus
  // destination as soon as the call returns.
  QWidget* Open_In_Popup_Panel(QWidget*, int32_t command, const app_core::TOpen_Request& r) override {
    steps.push_back("popup " + std::to_string(command) + " " + text(r));
    return open("popup");
  }
  void Relayout_In_Parent(QWidget*, int32_t size) override { steps.push_back("relayout " + std::to_string(size)); }
  QWidget* Open_Footnote_In_Popup(QWidget* pane, int32_t, int32_t key) override {
    steps.push_back("footnote " + std::to_string(key) + " over " + name(pane));
    return open("footnote " + std::to_string(key));
  }
  // open() returns a pane each time, so commands always succeed with this host; refusals are
  // played through `refuse_close`.
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& r) override {
    steps.push_back("run " + std::to_string(number) + " " + text(r));
    return open("new") != nullptr;
  }

  // Replacing a pane's work.
  int32_t Pane_Work(QWidget* pane) override { return facts[pane].Work; }
  uint8_t Pane_Kind(QWidget* pane) override { return facts[pane].Kind; }
  bool Window_May_Close(QWidget* pane) override {
    steps.push_back("may " + name(pane) + " close" + (refuse_close ? ": no" : ""));
    return !refuse_close;
  }
  void Close_Window(QWidget* pane) override { steps.push_back("close " + name(pane)); }
  void Free_Popup_Form() override { steps.push_back("free popup form"); }
  void Save_Tab_Snapshot() override { steps.push_back("snapshot"); }
  bool In_Right_Panel(QWidget* pane) override { return pane == right_pane; }
  void Set_New_Window_Mark(bool marked) override { steps.push_back(marked ? "mark" : "unmark"); }
  void Replace_Window(QWidget* old_pane) override { steps.push_back("replace window of " + name(old_pane)); }
  void Make_Popup_Form(QWidget* pane) override { steps.push_back("popup form " + name(pane)); }
  void Show_Window(QWidget* pane) override { steps.push_back("show " + name(pane)); }
  // The facts follow the change, so a later Pane_Work for the same pane answers with the new work.
  void Set_Pane_Work(QWidget* pane, int32_t work) override {
    steps.push_back("work " + std::to_string(work));
    facts[pane].Work = work;
  }
  void Show_Legend_Key(QWidget*, int32_t key) override { steps.push_back("legend key " + std::to_string(key)); }
  // Gives the text a test has set and does not follow Set_Pane_Key. This lets a test say that the
  // pane already shows the reference asked for.
  std::string Pane_Reference_Text(QWidget*) override { return pane_text; }
  void Set_Pane_Key(QWidget*, const std::string& key_text, int32_t, uint8_t) override {
    steps.push_back("key \"" + key_text + "\"");
  }
  void Place_View(QWidget*, const std::string& highlight, int32_t key, int32_t scroll) override {
    steps.push_back("view " + highlight + "@" + std::to_string(key) + "/" + std::to_string(scroll));
  }
  void Pane_Refreshed(QWidget*) override { steps.push_back("refreshed"); }
  // Declines the list, so the caller stays responsible for freeing it.
  bool Set_Pane_Search_Hits(QWidget*, app_core::TSearch_Hit_List&, int32_t, const std::string& caption) override {
    steps.push_back("hits " + caption);
    return false;
  }

  // The key text is added in quotes when there is one. Expected lines built by hand must leave it
  // out in the same way when it is empty.
  static std::string text(const app_core::TOpen_Request& r) {
    return "work " + std::to_string(r.Work) + " cat " + std::to_string(r.Category) + " kind " +
           std::to_string(int(r.Kind)) + " key " + std::to_string(r.Key) + (r.Key_Text.empty() ? "" : " \"" + r.Key_Text + "\"");
  }
  // `opened` owns the pane, and making it the current control is how the code under test learns
  // which pane a command produced. The focus must be taken off it before `opened` is cleared.
  QWidget* open(const std::string& caption) {
    opened.push_back(std::make_unique<Tpane>(nullptr, "", caption));
    app_core::Set_Current_Control(opened.back().get());
    return opened.back().get();
  }
  static std::string name(const QWidget* pane) {
    if (!pane) return "none";
    const auto* face = dynamic_cast<const Tpane*>(pane);
    return face ? face->caption : "other";
  }

  // The key is the widget's address. Tests that build their panes anew for each case clear the
  // map, since a new pane may land on an old address and would inherit its facts.
  std::map<QWidget*, app_core::TLink_Pane_Facts> facts;
  bool new_window_preference = false;
  bool anchored = false;
  bool refuse_close = false;
  QWidget* right_pane = nullptr;
  std::string pane_text;
  std::vector<std::string> steps;
  std::vector<std::unique_ptr<Tpane>> opened;
};

// Writes down the text and the help number, as in "... #3900", and answers with the `kind` it was
// given, without waiting for anybody.
class Tboxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help, const std::string&, bool,
                           int32_t kind, bool&, int32_t) override {
    shown.push_back(text + " #" + std::to_string(help));
    return kind;
  }
  std::vector<std::string> shown;
};

class Terrors final : public app_core::TError_Report_Face {
 public:
  void Report_Error(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class CategoryPane : public pane_test::Tpane_world {
 protected:
  // One host object answers for three interfaces and `classes` for two, so the steps of opening,
  // placing and replacing land in a single list in the order in which they happen.
  CategoryPane() {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Set_Script_Class_Registry(&classes);
    app_core::Set_Script_Class_Facts_Source(&classes);
    app_core::Set_Open_Command_Host(&host);
    app_core::Set_Category_Pane_Host(&host);
    app_core::Set_Pane_Replacement_Host(&host);
    app_core::Set_Message_Box_Face(&boxes);
    errors_before = app_core::Set_Error_Report_Face(&errors);
    classic = app_core::Classic_UI;
    rabbit_trail = app_core::Preferences().Rabbit_Trail;
  }
  ~CategoryPane() override {
    // First of all, because the current control may be a pane that `host.opened` owns and that
    // dies with the members after this body.
    app_core::Set_Current_Control(nullptr);
    app_core::Preferences().Rabbit_Trail = rabbit_trail;
    app_core::Classic_UI = classic;
    app_core::Set_Error_Report_Face(errors_before);
    app_core::Set_Message_Box_Face(nullptr);
    app_core::Set_Pane_Replacement_Host(nullptr);
    app_core::Set_Category_Pane_Host(nullptr);
    app_core::Set_Open_Command_Host(nullptr);
    app_core::Set_Script_Class_Facts_Source(nullptr);
    app_core::Set_Script_Class_Registry(nullptr);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A work with a record at each key of each section.
  int32_t entry(const std::string& brief, uint32_t section, const std::vector<uint32_t>& keys) {
    const uint32_t id = works.add(brief + ".KDR", brief + " work", brief);
    for (uint32_t key : keys) works.work(id)->put(section, key, "x");
    return app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
  }
  // A category whose bookshelf and cross references list the works with the kind.
  int32_t category(const std::string& caption, uint8_t kind, const std::vector<int32_t>& listed) {
    const int32_t index = app_core::Category_List().Add_Category(false, caption, kind);
    for (int32_t work : listed) {
      app_core::Category_List().Get_Item(index)->Bookshelf->Add_Entry(work, kind, 0, 0, "");
      app_core::Category_List().Get_Item(index)->Cross_References->Add_Entry(work, kind, 0, 0, "");
      app_core::Reference_Work_List().Get_Item(work)->Add_Category(caption);
    }
    return index;
  }
  Tengine_test_environment env;
  Tfixture_works works;
  Tclasses classes;
  Thost host;
  Tboxes boxes;
  Terrors errors;
  app_core::TError_Report_Face* errors_before = nullptr;
  bool classic = false;
  bool rabbit_trail = false;
};

TEST_F(CategoryPane, TheTemplatesOwnQuestions) {
  // The command is the base code plus 7: 5500 gives 5507, and through the default pane 6000 gives
  // 6007. When the default pane has no row, the template's own code serves in both interfaces, as
  // 12000 does with 12007.
  struct Tcase {
    std::string name;
    int32_t classic, tabbed;
  } opens[] = {
      {"Multipane Bible Window", 507, 507},  // BIBLES opens its own template in both interfaces
      {"Encyclopedia", 5507, 6007},          // another category opens through its default pane
      {"Strongs Enhanced", 24507, 25007},
      {"Maps Template", 12007, 12007},       // MAPS, and its default pane is not registered
      {"Treasury", 8507, 8507},              // a default pane that is not registered
      {"Bible Pane", 1007, 1007},
  };
  for (const Tcase& c : opens) {
    const int32_t index = classes.Class_Index(c.name);
    app_core::Classic_UI = true;
    EXPECT_EQ(app_core::Script_Class_Open_Command(index), c.classic) << c.name;
    app_core::Classic_UI = false;
    EXPECT_EQ(app_core::Script_Class_Open_Command(index), c.tabbed) << c.name;
  }
  // A position past the end and a negative one both answer -1 instead of reading a row.
  EXPECT_EQ(app_core::Script_Class_Open_Command(99), -1);
  EXPECT_EQ(app_core::Script_Class_Open_Command(-1), -1);

  // The walk goes up the base names: a template counts as derived from itself, but a base does not
  // derive from its child. Names without a row and empty names answer false, even when both are
  // equal.
  struct Tderive {
    std::string name, ancestor;
    bool derives;
  } derives[] = {
      {"Fixed Bible Pane", "Bible Pane", true}, {"Fixed Bible Pane", "Fixed Bible Pane", true},
      {"Bible Pane", "Fixed Bible Pane", false}, {"Loop A", "Bible Pane", false},  // a loop of base names ends
      {"Not Registered", "Bible Pane", false},  {"", "", false},
  };
  for (const Tderive& c : derives)
    EXPECT_EQ(app_core::Script_Class_Derives_From(c.name, c.ancestor), c.derives) << c.name << " < " << c.ancestor;

  app_core::TScript_Class_Facts found;
  EXPECT_EQ(app_core::Find_Script_Class_By_Name("Bible Pane", &found), 2);
  EXPECT_EQ(found.Base_Code, 1000);
  // A miss also empties the facts found before, so an old row cannot be mistaken for an answer. It
  // is not reported as an error; an empty name is, and there the facts pointer may be null.
  EXPECT_EQ(app_core::Find_Script_Class_By_Name("bible pane", &found), -1);  // letter case counts
  EXPECT_EQ(found.Name, "");
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_EQ(app_core::Find_Script_Class_By_Name("", nullptr), -1);
  EXPECT_EQ(errors.lines, std::vector<std::string>{"Application error: Find_Class on null class name"});

  // The category is found by the caption in the template's row. Only BIBLES exists here, so the
  // Encyclopedia template, whose caption is not in the list, gets -1.
  const int32_t bibles = app_core::Category_List().Add_Category(false, "BIBLES", DK_Bible);
  EXPECT_EQ(app_core::Script_Class_Category(classes.Class_Index("Fixed Bible Pane")), bibles);
  EXPECT_EQ(app_core::Script_Class_Category(classes.Class_Index("Encyclopedia")), -1);
  EXPECT_EQ(app_core::Script_Class_Data_Kind(classes.Class_Index("Strongs Enhanced")), DK_Lexicon);
}

// Where a Bible link from a pane opens, by interface, the panes' own new-window flags, the
// preference of the classic interface, the right panel of the tabbed one and the anchored left
// panel. The source pane shows the Bible "SRC"; "KJ" and "WB" are the Bible category's works.
TEST_F(CategoryPane, WhereABibleLinkOpens) {
  // The order of creation fixes the numbers in the expected lines: "KJ" is work 0 and "WB" is work
  // 1.
  const int32_t kjv = entry("KJ", SECTION_BIBLE_TEXT, {0, 5});
  const int32_t web = entry("WB", SECTION_BIBLE_TEXT, {0, 5});
  // Has no record at key 5, so a link to that key cannot stay with the source's work and goes to
  // "KJ", the first work of the category that has one.
  const int32_t lacking = entry("SRC", SECTION_BIBLE_TEXT, {0});
  const int32_t bibles = category("BIBLES", DK_Bible, {kjv, web});
  // The expected lines are written with "cat 0", so any other number would make every case fail
  // for a reason that has nothing to do with it.
  ASSERT_EQ(bibles, 0);
  const std::string kjv_at_5 = "work 0 cat 0 kind 3 key 5";
  const std::string web_at_5 = "work 1 cat 0 kind 3 key 5";
  const std::string verse_5 = app_core::Reference_Text_For_Kind(web, DK_Bible, 5);
  // `pane_flag` and `parent_flag` are the new-window flags of the source and of the pane around
  // it, `preference` that of the template. `steps` is the full sequence of host calls, and
  // `result` the caption of the pane returned, "none" for null.
  struct Tcase {
    std::string name;
    bool classic;
    int32_t source_work;  // -1: the link comes from no pane
    bool pane_flag, parent_flag, preference, right_shows_bible, refuse, anchored;
    int32_t work;
    std::vector<std::string> steps;
    std::string result;
  } cases[] = {
      {"tabbed: a new window in the right panel", false, lacking, false, false, false, false, false, false, -2,
       {"opening", "run 507 " + kjv_at_5, "opened", "close right", "right window", "repaint"}, "new"},
      {"tabbed: the source's own work when it has the key", false, web, false, false, false, false, false, false, -2,
       {"opening", "run 507 " + web_at_5, "opened", "close right", "right window", "repaint"}, "new"},
      {"tabbed: the right panel's Bible pane shows it", false, lacking, false, false, false, true, false, false, -2,
       {"opening", "key \"" + verse_5 + "\"", "show right", "refreshed", "opened"}, "right"},
      {"tabbed: the right panel's window refuses to close", false, lacking, false, false, false, false, true, false, -2,
       {"opening", "run 507 " + kjv_at_5, "opened", "close right refused"}, "none"},
      {"tabbed: the anchored left panel keeps the focus", false, lacking, false, false, false, false, false, true, -2,
       {"opening", "run 507 " + kjv_at_5, "opened", "close right", "right window", "repaint"}, "source"},
      {"classic: the source window's popup panel", true, lacking, false, false, false, false, false, false, -2,
       {"popup 1007 " + kjv_at_5}, "popup"},
      {"classic: the template's preference opens a window", true, lacking, false, false, true, false, false, false, -2,
       {"run 507 " + kjv_at_5, "repaint"}, "new"},
      {"classic: the outermost pane's flag decides", true, lacking, false, true, false, false, false, false, -2,
       {"run 507 " + kjv_at_5, "repaint"}, "new"},
      {"classic: a link from no pane opens a window", true, -1, false, false, false, false, false, false, kjv,
       {"run 507 " + kjv_at_5, "repaint"}, "new"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    app_core::Classic_UI = c.classic;
    host.steps.clear();
    // The panes are local to each pass, so facts kept from the last pass would belong to widgets
    // that are gone.
    host.facts.clear();
    host.new_window_preference = c.preference;
    host.refuse_close = c.refuse;
    host.anchored = c.anchored;
    Twindow window;
    // Two panes lie one in the other so that the outermost pane's flag can differ from the
    // source's own; the classic case with just `parent_flag` set shows that the outer one counts.
    Tpane parent(&window, "Multipane Bible Window", "parent");
    Tpane source(&parent, "Bible Pane", "source");
    Tpane right(nullptr, "Bible Pane", "right");
    window.content = &parent;
    host.facts[&parent] = {lacking, DK_Bible, bibles, c.parent_flag, ""};
    host.facts[&source] = {c.source_work, DK_Bible, bibles, c.pane_flag, ""};
    host.facts[&right] = {web, DK_Bible, bibles, false, ""};
    // With no pane here the right panel shows nothing that could be reused, so a new window is
    // run. With the Bible pane the link is shown in place: the key is set, and no command runs.
    host.right_pane = c.right_shows_bible ? &right : nullptr;
    app_core::Set_Current_Control(&source);
    // The source keeps the focus even when the link comes from no pane, so the focus alone must
    // not be taken for the link's origin.
    QWidget* from = c.source_work >= 0 ? static_cast<QWidget*>(&source) : nullptr;
    QWidget* result = app_core::Open_Category_Pane(from, c.work, DK_Bible, 5, false);
    EXPECT_EQ(host.steps, c.steps);
    EXPECT_EQ(Thost::name(result), c.result);
    // The new window is opened before the old one is asked to close. When that one refuses, the
    // new pane is hidden and null is returned, so the right panel keeps what it had.
    if (c.refuse) {
      EXPECT_TRUE(host.opened.back()->isHidden());  // the new pane was retired
    }
    // In this order, because clearing `opened` frees the pane that has the focus.
    app_core::Set_Current_Control(nullptr);
    host.opened.clear();
  }
}

// The tabbed interface's lexicon links: with "Rabbit Trail" on they stay in the source window's
// popup panel, otherwise they open the template's pane class in the right panel.
TEST_F(CategoryPane, LexiconLinksFollowTheRabbitTrail) {
  const int32_t lexicon = entry("SL", uint32_t(Data_Kind_Section(DK_Lexicon)), {3});
  const int32_t bible = entry("KJ", SECTION_BIBLE_TEXT, {0});
  const int32_t tools = category("GREEK HEBREW STUDY TOOLS", DK_Lexicon, {lexicon});
  const int32_t bibles = category("BIBLES", DK_Bible, {bible});
  app_core::Classic_UI = false;
  Twindow window;
  Tpane source(&window, "Bible Pane", "source");
  host.facts[&source] = {bible, DK_Bible, bibles, false, ""};
  // The lexicon is made first and so is work 0. Both settings ask for the same work, category and
  // key and even the same command, 25007, from the pane's base code 25000; they differ in the
  // place alone.
  const std::string request = "work 0 cat " + std::to_string(tools) + " kind 17 key 3";
  for (bool trail : {true, false}) {
    app_core::Preferences().Rabbit_Trail = trail;
    host.steps.clear();
    // Needed in each pass, because the pane opened by the first one has taken the focus.
    app_core::Set_Current_Control(&source);
    app_core::Open_Category_Pane(&source, -2, DK_Lexicon, 3, false);
    const std::vector<std::string> in_popup{"popup 25007 " + request};
    const std::vector<std::string> in_right_panel{"opening", "run 25007 " + request, "opened", "close right",
                                                  "right window", "repaint"};
    EXPECT_EQ(host.steps, trail ? in_popup : in_right_panel) << trail;
  }
}

// Links that cannot open: a dictionary text that no work has gives the "no articles" box and
// leaves the current pane; a work no category offers is an application error; a kind no link
// opens raises. Nothing runs in any of them. (Encyclopedia topics need the engine's topic list,
// which works held in memory do not have.)
TEST_F(CategoryPane, LinksThatCannotOpen) {
  const int32_t bible = entry("KJ", SECTION_BIBLE_TEXT, {0, 1});
  // A real work with a record at key 1, but listed in no category and without a caption, so the
  // link fails on the category and not on the data.
  const int32_t lonely = entry("LN", SECTION_BIBLE_TEXT, {0, 1});
  // Has a record at key 0 and none for the text of verse 1, so the category exists and still has
  // nothing to offer.
  const int32_t dictionary = entry("DC", uint32_t(Data_Kind_Section(DK_Dictionary)), {0});
  const int32_t bibles = category("BIBLES", DK_Bible, {bible});
  category("WORD STUDIES", DK_Dictionary, {dictionary});
  app_core::Classic_UI = true;
  Twindow window;
  Tpane source(&window, "Bible Pane", "source");
  window.content = &source;
  host.facts[&source] = {bible, DK_Bible, bibles, false, ""};
  const std::string verse = app_core::Reference_Text_For_Kind(bible, DK_Bible, 1);
  // An empty text would turn the expected message into one that names nothing, so the test stops
  // here.
  ASSERT_FALSE(verse.empty());
  // The work -2 leaves the choice to the code under test. Each row expects one of three outcomes,
  // a box, an error line or an exception, and requires the other two to stay empty.
  struct Tcase {
    std::string name;
    int32_t work;
    uint8_t kind;
    std::vector<std::string> boxes, errors;
    std::string raised;
  } cases[] = {
      {"no dictionary has the text", -2, DK_Dictionary, {"There are no articles for " + verse + " in the system. #3900"}, {}, ""},
      {"no category offers the work", lonely, DK_Bible, {},
       {"Application error: Cannot find category for RW/Section: " + std::to_string(lonely) + Data_Kind_Name(DK_Bible)}, ""},
      {"a genealogy", -2, DK_Genealogy, {}, {}, "Attempt to create a cross-reference for unsupported section: 14"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    errors.lines.clear();
    host.steps.clear();
    app_core::Set_Current_Control(&source);
    // Stays empty when nothing is thrown, so one comparison covers both the rows that raise and
    // those that must not.
    std::string raised;
    QWidget* result = nullptr;
    try {
      result = app_core::Open_Category_Pane(&source, c.work, c.kind, 1, false);
    } catch (const std::runtime_error& error) {
      raised = error.what();
    }
    EXPECT_EQ(boxes.shown, c.boxes);
    EXPECT_EQ(errors.lines, c.errors);
    EXPECT_EQ(raised, c.raised);
    EXPECT_TRUE(host.steps.empty());
    EXPECT_TRUE(host.opened.empty());
    // After the box the answer is the current pane, here still the source, since no pane was
    // opened to take the focus. The other rows do not check the result.
    if (!c.boxes.empty()) {
      EXPECT_EQ(result, app_core::Get_Current_Pane());
    }
  }
}

// A footnote that leads through two more footnotes to a verse: the verse opens, then the
// footnotes of the chain from the last to the first, each over the pane before. A table that
// leads round in a circle raises and opens nothing; so does a footnote link through
// Open_Reference_Work.
TEST_F(CategoryPane, FootnoteChains) {
  const uint32_t footnote = uint32_t(Data_Kind_Section(DK_Footnote));
  const uint32_t id = works.add("FN.KDR", "FN work", "FN");
  // The values are pairs of section and key, and pair n tells where footnote n leads: 0 to
  // footnote 2, 1 to verse 7, 2 to footnote 1, 3 to 4 and 4 back to 3. Starting at 0 the way is 0,
  // 2, 1, verse 7; starting at 3 or 4 it never ends.
  works.put_u32s(id, SECTION_GENERAL_DATA, 44,
                 {footnote, 2, SECTION_BIBLE_TEXT, 7, footnote, 1, footnote, 4, footnote, 3});
  works.work(id)->put(SECTION_BIBLE_TEXT, 7, "x");
  const int32_t work = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
  QWidget* last = app_core::Open_Footnote_Chain(work, 0);
  const std::string verse = app_core::Reference_Text_For_Kind(work, DK_Bible, 7);
  (void)verse;
  ASSERT_GE(host.steps.size(), 1u);
  // The 23 characters reach to the k of "kind": the command, the work and category -1, as the test
  // makes no category. What follows is not compared.
  EXPECT_EQ(host.steps[0].substr(0, 23), "run 507 work 0 cat -1 k");
  // The way is opened backwards: footnote 1, which points at the verse, comes first and footnote 0
  // last, so the footnote that was followed ends up as the pane returned.
  EXPECT_EQ(std::vector<std::string>(host.steps.begin() + 1, host.steps.end()),
            (std::vector<std::string>{"footnote 1 over new", "footnote 2 over footnote 1", "footnote 0 over footnote 2"}));
  EXPECT_EQ(Thost::name(last), "footnote 0");
  for (int32_t start : {3, 4}) {
    host.steps.clear();
    EXPECT_THROW(app_core::Open_Footnote_Chain(work, start), std::runtime_error) << start;
    EXPECT_THROW(app_core::Open_Reference_Work(work, DK_Footnote, start, true), std::runtime_error) << start;
    // The empty list shows that the whole chain is followed before the first pane opens; otherwise
    // a circle would leave panes behind when it raises.
    EXPECT_TRUE(host.steps.empty());
  }
}


// A hit list that tells when it is freed.
class Twatched_list final : public app_core::TSearch_Hit_List {
 public:
  // Starts the flag at false; the destructor alone sets it to true, so the flag must live longer
  // than the list.
  explicit Twatched_list(bool& freed) : freed_(freed) { freed_ = false; }
  ~Twatched_list() override { freed_ = true; }

 private:
  bool& freed_;
};

// Showing a work in a pane already open: in place when the pane shows the request's family of
// kinds, otherwise by closing its window and opening another (classic) or by a new window that
// takes the old one's place or becomes the popup form (tabbed); a window that refuses to close
// leaves everything as it was.
TEST_F(CategoryPane, ReplacingAPanesWork) {
  const int32_t kjv = entry("KJ", SECTION_BIBLE_TEXT, {0, 5});
  const int32_t web = entry("WB", SECTION_BIBLE_TEXT, {0, 5});
  const int32_t dictionary = entry("DC", uint32_t(Data_Kind_Section(DK_Dictionary)), {2});
  const int32_t maps = entry("MP", uint32_t(Data_Kind_Section(DK_Map_Legend)), {0});
  const int32_t bibles = category("BIBLES", DK_Bible, {kjv, web});
  const int32_t words = category("WORD STUDIES", DK_Dictionary, {dictionary});
  const std::string verse_5 = app_core::Reference_Text_For_Kind(web, DK_Bible, 5);
  const std::string entry_2 = app_core::Reference_Text_For_Kind(dictionary, DK_Dictionary, 2);
  // Built by the same rule as Thost::text, which leaves out an empty key text. The Bible line
  // after it has no text: a verse travels by its key.
  const std::string dictionary_run = "work " + std::to_string(dictionary) + " cat " + std::to_string(words) +
                                     " kind 10 key 2" + (entry_2.empty() ? "" : " \"" + entry_2 + "\"");
  const std::string web_run = "work 1 cat " + std::to_string(bibles) + " kind 3 key 5";
  // `refuse` is the window's answer to closing, and `snapshot` asks for the tabs to be saved. In
  // the expected steps the snapshot comes after the window has agreed to close, so a refusal
  // leaves neither a snapshot nor a new window behind.
  struct Tcase {
    std::string name;
    bool classic;
    uint8_t pane_kind;  // 0: no pane
    int32_t pane_work;
    bool in_right, refuse, snapshot;
    int32_t work;
    uint8_t kind;
    int32_t key;
    std::vector<std::string> steps;
    bool answer;
    // Left empty it differs from the reference asked for, so the key is set. The row that passes
    // `verse_5` shows the opposite: with the same work and text neither a work nor a key step
    // appears, and the pane is just shown.
    std::string shown_text = "";  // the reference text the pane shows
  } cases[] = {
      {"classic: another Bible in place", true, DK_Bible, kjv, false, false, false, web, DK_Bible, 5,
       {"work 1", "key \"" + verse_5 + "\"", "show pane", "refreshed"}, true},
      {"classic: the text shown already", true, DK_Bible, web, false, false, false, web, DK_Bible, 5,
       {"show pane", "refreshed"}, true, verse_5},
      {"classic: another kind closes the window", true, DK_Bible, kjv, false, false, false, dictionary, DK_Dictionary, 2,
       {"may pane close", "close pane", "run 7507 " + dictionary_run}, true},
      {"classic: the window refuses to close", true, DK_Bible, kjv, false, true, false, dictionary, DK_Dictionary, 2,
       {"may pane close: no"}, false},
      {"classic: no pane", true, 0, -1, false, false, false, web, DK_Bible, 5, {"run 507 " + web_run}, true},
      {"classic: a legend key of the pane's own", true, DK_Map_Legend, maps, false, false, false, maps, DK_Map_Legend, -5,
       {"legend key -5"}, true},
      {"tabbed: in place after the snapshot", false, DK_Bible, kjv, false, false, true, web, DK_Bible, 5,
       {"snapshot", "work 1", "key \"" + verse_5 + "\"", "show pane", "refreshed"}, true},
      {"tabbed: a new window takes the old one's place", false, DK_Bible, kjv, false, false, true, dictionary,
       DK_Dictionary, 2, {"may pane close", "snapshot", "run 8007 " + dictionary_run, "replace window of pane", "show new"},
       true},
      {"tabbed: from the right panel it becomes the popup form", false, DK_Bible, kjv, true, false, false, dictionary,
       DK_Dictionary, 2, {"may pane close", "mark", "run 8007 " + dictionary_run, "unmark", "popup form new", "show new"},
       true},
      {"tabbed: a treasury never shares a window", false, DK_Bible, kjv, false, false, false, kjv, DK_Treasury, 5,
       {"run 8507 work 0 cat " + std::to_string(bibles) + " kind 32 key 5"}, true},
      {"tabbed: no work frees the popup form", false, DK_Bible, kjv, false, false, false, -1, DK_Bible, 5,
       {"free popup form"}, true},
      {"tabbed: the window refuses to close", false, DK_Bible, kjv, false, true, true, dictionary, DK_Dictionary, 2,
       {"may pane close: no"}, false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    app_core::Classic_UI = c.classic;
    host.steps.clear();
    host.facts.clear();
    host.refuse_close = c.refuse;
    host.pane_text = c.shown_text;
    Twindow window;
    Tpane pane(&window, "Bible Pane", "pane");
    window.content = &pane;
    // The window is local to the pass, so it is entered in the framework's list here and taken out
    // again before it is destroyed.
    framework.windows = {&window};
    host.facts[&pane] = {c.pane_work, c.pane_kind, -1, false, ""};
    // The same pane serves as the right panel's when the row asks for it. The new window is then
    // marked while its command runs and becomes the popup form, instead of taking the old one's
    // place.
    host.right_pane = c.in_right ? &pane : nullptr;
    app_core::Set_Current_Control(&pane);
    // Kind 0 in a row passes no pane. The braces give default options: no highlight, no hits and
    // no text.
    EXPECT_EQ(app_core::Replace_Pane_Work(c.pane_kind ? &pane : nullptr, c.work, c.kind, c.key, {}, c.snapshot),
              c.answer);
    EXPECT_EQ(host.steps, c.steps);
    app_core::Set_Current_Control(nullptr);
    framework.windows.clear();
    host.opened.clear();
  }

  // In place with a highlight and a list of hits: the view is placed at the key and the hits go
  // to the pane with their caption; the list the pane did not keep is freed.
  app_core::Classic_UI = true;
  host.steps.clear();
  Twindow window;
  Tpane pane(&window, "Dictionary Pane", "pane");
  framework.windows = {&window};
  host.facts[&pane] = {dictionary, DK_Dictionary, words, false, ""};
  // The pane already shows the entry and its work is the one asked for, so no work or key step is
  // expected and the view is placed on what is there.
  host.pane_text = entry_2;
  bool freed = false;
  auto* list = new Twatched_list(freed);
  // Two is the smallest number of hits that is handed to a pane.
  for (uint32_t k = 0; k < 2; ++k) {
    Tsection_hit_base* hit = app_core::Get_Engine().section_hit(0, SECTION_BIBLE_TEXT, k, 1, 2, -1);
    list->Append(hit);
    delete hit;
  }
  app_core::TOpen_Options options;
  options.Highlight = "grace";
  options.Scroll = 3;
  options.Hits = list;
  options.Key_Text = "grace";
  EXPECT_TRUE(app_core::Replace_Pane_Work(&pane, dictionary, DK_Dictionary, 2, options, false));
  // The hits come last, after the pane has been refreshed. The view line reads highlight, key and
  // scroll. Thost declines the list, so it must be gone when the call returns.
  EXPECT_EQ(host.steps, (std::vector<std::string>{"show pane", "view grace@2/3", "refreshed",
                                                  "hits 2 matches in DC for \"grace\""}));
  EXPECT_TRUE(freed);
  framework.windows.clear();
}

}  // namespace
