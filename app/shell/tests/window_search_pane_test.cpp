// The document window's search pane: shown above the content with global command 211 checked,
// its caption's Close button hiding it again and unchecking the command, the content pane back at
// the top, and the caption of an empty result; on Qt's offscreen platform over the command road's
// fixtures.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "app_core/command_state.h"
#include "app_core/program_controls.h"
#include "app_display/caption_button.h"
#include "app_shell/command_frame.h"
#include "app_shell/document_window.h"
#include "app_shell/pane_parts.h"
#include "app_shell/search_control.h"
#include "app_shell/search_templates.h"
#include "app_core/help.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_core/search_hit_list.h"
#include "engine_refs/section_hits.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "engine_api/creator.h"
#include "engine_api/tag.h"
#include "testsupport/engine_env.h"
#include "pane_test_support.h"

namespace {

using app_shell::TVLDR_Window;

// The engine of a test environment of the test's own, with the program's global managers: the
// search pane's hit list and the hits' reference texts come from it.
struct Engine {
  Engine() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  ~Engine() {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
};

// What the controls' side of command state is told, last state per global number.
class Recording_Controls final : public app_core::TCommand_Controls {
 public:
  void Set_Enabled(app_core::TCommand_Id command, bool enabled) override { enabled_[command.Number] = enabled; }
  void Set_Checked(app_core::TCommand_Id command, bool checked) override { checked_[command.Number] = checked; }
  void Set_Visible(app_core::TCommand_Id, bool) override {}
  std::map<int32_t, bool> enabled_, checked_;
};

class WindowSearchPane : public pane_test::Panes {
 protected:
  WindowSearchPane() { before = app_core::Set_Command_Controls(&controls); }
  ~WindowSearchPane() override { app_core::Set_Command_Controls(before); }
  Recording_Controls controls;
  app_core::TCommand_Controls* before = nullptr;
};

TEST_F(WindowSearchPane, ShownAboveTheContentAndClosedByItsButton) {
  Engine engine;
  TVLDR_Window window(nullptr, -1);
  window.resize(600, 450);
  window.show();
  window.Document_Content()->show();
  QApplication::processEvents();
  EXPECT_FALSE(window.Is_Search_Pane_Visible());
  const int content_top = window.Document_Content()->geometry().top();

  window.Show_Search_Pane();
  QApplication::processEvents();
  ASSERT_TRUE(window.Is_Search_Pane_Visible());
  EXPECT_TRUE(window.Search_Opened());
  EXPECT_TRUE(controls.checked_[211]);
  EXPECT_TRUE(controls.enabled_[211]);
  EXPECT_GT(window.Document_Content()->geometry().top(), window.Search_Pane()->geometry().bottom());
  // An empty result list names itself in the caption.
  window.Set_Search_Hits(nullptr, "");
  EXPECT_EQ(window.Search_Pane()->Caption_Title(), "NO SEARCH RESULTS");
  EXPECT_EQ(window.Search_Box()->Search_Control()->Count(), 0);
  const QImage picture = window.grab().toImage();
  picture.save(QString::fromStdString(std::string(std::getenv("VELDARO_BUILD_DIR")) + "/tests/window_search_pane.png"));

  // The caption's Close button.
  ASSERT_TRUE(window.Search_Pane()->Close_Button_Visible());
  window.Search_Pane()->Close_Button().click();
  QApplication::processEvents();
  EXPECT_FALSE(window.Is_Search_Pane_Visible());
  EXPECT_FALSE(controls.checked_[211]);
  // The content pane's top goes to the window's top, without the margin it had at first.
  EXPECT_EQ(window.Document_Content()->geometry().top(), 0);
  EXPECT_GE(content_top, 0);

  // Toggling shows it again.
  window.Toggle_Search_Pane();
  EXPECT_TRUE(window.Is_Search_Pane_Visible());
  EXPECT_TRUE(controls.checked_[211]);
}

}  // namespace

namespace {

// Find Next over three hits: the first after new hits goes to the first, then one a step, the
// last stays; Find Next (182) is disabled at the last hit and enabled at any other.
// The hits' reference texts come from the engine's Bible information.

// Three Bible hits at keys 10, 20 and 30.
app_core::TSearch_Hit_List* three_hits() {
  auto* hits = new app_core::TSearch_Hit_List();
  for (uint32_t key : {10u, 20u, 30u}) {
    Tsection_hit hit(0, SECTION_BIBLE_TEXT, key, 0, 0);
    hits->Append(&hit);
  }
  return hits;
}

TEST_F(WindowSearchPane, FindNextStepsThroughTheHits) {
  Engine engine;
  TVLDR_Window window(nullptr, -1);
  window.resize(600, 450);
  window.show();
  window.Set_Search_Hits(three_hits(), "3 hits");
  app_shell::TSearch_Control& list = *window.Search_Box()->Search_Control();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.ItemIndex(), -1);
  struct {
    int32_t selected;
    bool find_next;
  } steps[] = {{0, true}, {1, true}, {2, false}, {2, false}};
  for (const auto& step : steps) {
    window.Search_Find_Next();
    EXPECT_EQ(list.ItemIndex(), step.selected);
    EXPECT_EQ(controls.enabled_[182], step.find_next) << step.selected;
  }
  // New hits: the next Find Next goes to the first hit again.
  auto* again = new app_core::TSearch_Hit_List();
  Tsection_hit hit(0, SECTION_BIBLE_TEXT, 40, 0, 0);
  again->Append(&hit);
  again->Append(&hit);
  window.Set_Search_Hits(again, "2 hits");
  window.Search_Find_Next();
  EXPECT_EQ(list.ItemIndex(), 0);
  EXPECT_TRUE(controls.enabled_[182]);
}

// The pane the window's search hits are linked to, noting every dispatch its template would be
// sent (Script_Dispatcher).
class Dispatch_Recorder final : public app_script::TVLDR_Control {
 public:
  using TVLDR_Control::TVLDR_Control;
  struct Received {
    int32_t work;
    uint8_t kind, link_kind;
    uint32_t key, offset;
    std::array<uint32_t, 4> tag;
  };
  void Send_Dispatcher(QWidget*, int32_t work, int32_t, const std::array<uint32_t, 4>& reference, const std::string&,
                       uint32_t offset, uint32_t key, uint8_t link_kind, uint8_t kind) override {
    received.push_back({work, kind, link_kind, key, offset, reference});
  }
  std::vector<Received> received;
};

// A hit chosen with the mouse or the keyboard goes to the linked pane as a dispatch its template
// follows (whether or not that pane has the focus): any Bible pane's verse (work -1, kind 3), the
// search-hit mode 4, the row's search-item tag, the hit's section (plus one) and key. A click, then
// Enter; a click on another row, then a double click there.
TEST_F(WindowSearchPane, AChosenHitIsSentToTheLinkedPane) {
  Engine engine;
  TVLDR_Window window(nullptr, -1);
  window.resize(600, 450);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.Set_Search_Hits(three_hits(), "3 hits");
  Dispatch_Recorder linked(window.Document_Content());
  window.Link_Search_Target(&linked);
  app_shell::TSearch_Control& list = *window.Search_Box()->Search_Control();
  QApplication::processEvents();
  const auto row = [&](int32_t index) { return QPoint(20, index * list.ItemHeight() + list.ItemHeight() / 2); };
  const struct {
    const char* step;
    std::function<void()> act;
    int32_t row;
    uint32_t key;
  } steps[] = {
      {"click", [&] { QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, row(1)); }, 1, 20},
      {"Enter", [&] { QTest::keyClick(&list, Qt::Key_Return); }, 1, 20},
      {"click", [&] { QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, row(2)); }, 2, 30},
      {"double click", [&] { QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, row(2)); }, 2, 30},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    const size_t before = linked.received.size();
    step.act();
    EXPECT_EQ(list.ItemIndex(), step.row);
    ASSERT_GT(linked.received.size(), before);
    const Dispatch_Recorder::Received& got = linked.received.back();
    EXPECT_EQ(got.work, -1);
    EXPECT_EQ(got.kind, 3);
    EXPECT_EQ(got.link_kind, app_script::TVLDR_Control::DISPATCH_SEARCH_HIT);
    EXPECT_EQ(got.key, step.key);
    EXPECT_EQ(got.offset, uint32_t(SECTION_BIBLE_TEXT) + 1);
    EXPECT_EQ(got.tag, (std::array<uint32_t, 4>{uint32_t(TAG_SEARCH_ITEM), uint32_t(step.row), 0, 0}));
  }
}

// The window's search pane and the results pane inside it are built by their templates: their
// script names, bindings and help context, the results pane's data; with the templates running,
// the Close button goes through the search pane's template and its Find Next steps the results.
TEST_F(WindowSearchPane, TheTemplatesBuildThePanes) {
  Engine engine;
  app_shell::Start_Search_Templates();
  {
    TVLDR_Window window(nullptr, -1);
    window.resize(600, 450);
    window.show();
    window.Set_Search_Hits(three_hits(), "3 hits");
    app_script::TVLDR_Control* search = window.Search_Pane();
    app_script::TVLDR_Control* results = window.Search_Results_Pane();
    ASSERT_NE(search, nullptr);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(search->Script_Name(), "Search Pane");
    EXPECT_EQ(results->Script_Name(), "Search Results Pane");
    EXPECT_EQ(results->parentWidget(), search);
    EXPECT_EQ(window.Search_Box()->parentWidget(), results);
    const struct {
      app_script::TVLDR_Control* pane;
      int32_t index, code;
    } bindings[] = {
        {search, app_script::Script_Close_Button, 20520}, {search, app_script::Script_Open, 20507},
        {results, app_script::Script_Select, 7019},       {results, app_script::Script_Activate_Text, 7017},
        {results, app_script::Script_Properties, 7018},   {results, app_script::Script_Focus, 7008},
        {results, 58, 7058},                              {results, 59, 7059},
    };
    for (const auto& b : bindings) {
      const app_script::TScript_Id id = b.pane->Get_Command_Binding(b.index);
      EXPECT_EQ(id.Category, app_script::GLOBAL_CATEGORY) << b.index;
      EXPECT_EQ(id.Number, b.code) << b.index;
    }
    for (QWidget* control : std::initializer_list<QWidget*>{search, results, window.Search_Box()})
      EXPECT_EQ(control->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), 5700);
    app_shell::TSearch_Results_Data* data = app_shell::Search_Results_Data(results);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Box, window.Search_Box());
    EXPECT_TRUE(data->First_Pending);

    // Next and Previous reference on the results pane: the first Next goes to hit 1, then one a
    // step within the list; Find Next (182) follows the selected hit's place.
    app_shell::TSearch_Control& list = *window.Search_Box()->Search_Control();
    const struct {
      int32_t command, selected;
      bool find_next;
    } steps[] = {{58, 0, true}, {58, 1, true}, {59, 0, true}, {59, 0, true},
                 {58, 1, true}, {58, 2, false}, {58, 2, false}, {59, 1, true}};
    for (const auto& step : steps) {
      app_script::TScript_Cell cell = app_script::No_Argument;
      app_script::Execute_Script(-15, step.command, results, cell);
      EXPECT_EQ(list.ItemIndex(), step.selected) << step.command;
      EXPECT_EQ(controls.enabled_[182], step.find_next) << step.command << " " << step.selected;
    }
    EXPECT_FALSE(data->First_Pending);
    // New results set it again.
    window.Set_Search_Hits(three_hits(), "3 hits");
    EXPECT_TRUE(data->First_Pending);

    // The search pane's own Find Next (156) is the window's: after new results the selected hit,
    // then one hit down.
    list.SetItemIndex(0);
    for (int32_t expected : {0, 1}) {
      app_script::TScript_Cell cell = app_script::No_Argument;
      app_script::Execute_Script(-42, 156, search, cell);
      EXPECT_EQ(list.ItemIndex(), expected);
    }

    // The Close button through the template.
    ASSERT_TRUE(app_script::Has_Registered_Executor(-42));
    search->Close_Button().click();
    QApplication::processEvents();
    EXPECT_FALSE(window.Is_Search_Pane_Visible());
    EXPECT_FALSE(controls.checked_[211]);
  }
  app_shell::Finish_Search_Templates();
}

// The results list's properties menu: a right-button press on the list in the window's search
// pane asks the results pane for it, and its template pops up "Text Styles" (global 170, for every
// template) and "Pane Help" (global 13, for the results pane), each with its hint and help context;
// asked again, a new menu replaces the last.
TEST_F(WindowSearchPane, TheResultsListOffersItsPropertiesMenu) {
  Engine engine;
  // Menu items are made by the program's command shell.
  app_shell::TCommand_Frame frame;
  app_shell::Start_Search_Templates();
  {
    TVLDR_Window window(nullptr, -1);
    window.resize(600, 450);
    window.show();
    window.Set_Search_Hits(three_hits(), "3 hits");
    app_shell::TSearch_Control& list = *window.Search_Box()->Search_Control();
    QApplication::processEvents();
    EXPECT_EQ(app_shell::Search_Properties_Menu(), nullptr);
    QTest::mousePress(&list, Qt::RightButton, Qt::NoModifier, QPoint(20, 5));
    QMenu* menu = app_shell::Search_Properties_Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(list.ItemIndex(), -1) << "the right button leaves the selection";
    const struct {
      const char* caption;
      const char* hint;
      int32_t command, help;
      const char* class_name;
    } items[] = {{"&Text Styles...", "Manage text styles", 170, 1634, "*"},
                 {"&Pane Help...", "Pane Help", 13, 1631, "Search Results Pane"}};
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(items[i].caption);
      EXPECT_EQ(actions[i]->text().toStdString(), items[i].caption);
      EXPECT_EQ(actions[i]->statusTip().toStdString(), items[i].hint);
      EXPECT_EQ(actions[i]->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), items[i].help);
      app_core::TProgram_Menu_Item* item = app_core::As_Menu_Item(actions[i]);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->Command.Category, app_core::GLOBAL_COMMANDS);
      EXPECT_EQ(item->Command.Number, items[i].command);
      EXPECT_EQ(item->Class_Name, items[i].class_name);
    }
    menu->hide();
    // Asked again, the template makes a new one; the last goes.
    const QPointer<QMenu> last(menu);
    QTest::mousePress(&list, Qt::RightButton, Qt::NoModifier, QPoint(20, 5));
    ASSERT_NE(app_shell::Search_Properties_Menu(), nullptr);
    EXPECT_TRUE(last.isNull());
    EXPECT_EQ(app_shell::Search_Properties_Menu()->actions().size(), 2);
    app_shell::Search_Properties_Menu()->hide();
  }
  app_shell::Finish_Search_Templates();
  EXPECT_EQ(app_shell::Search_Properties_Menu(), nullptr);
}

}  // namespace
