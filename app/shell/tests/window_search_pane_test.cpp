// The document window's search pane: shown above the content with global command 211 checked,
// its caption's Close button hiding it again and unchecking the command, the content pane back at
// the top, and the caption of an empty result; on Qt's offscreen platform over the command road's
// fixtures.
#include <QApplication>
#include <QTest>
#include <map>

#include "app_core/command_state.h"
#include "app_display/caption_button.h"
#include "app_shell/document_window.h"
#include "app_shell/pane_parts.h"
#include "app_shell/search_control.h"
#include "app_core/search_hit_list.h"
#include "engine_refs/section_hits.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "engine_api/creator.h"
#include "testsupport/engine_env.h"
#include "pane_test_support.h"

namespace {

using app_shell::TVLDR_Window;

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
TEST_F(WindowSearchPane, FindNextStepsThroughTheHits) {
  // The hits' reference texts come from the engine's Bible information.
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
  } engine;
  TVLDR_Window window(nullptr, -1);
  window.resize(600, 450);
  window.show();
  auto* hits = new app_core::TSearch_Hit_List();
  for (uint32_t key : {10u, 20u, 30u}) {
    Tsection_hit hit(0, SECTION_BIBLE_TEXT, key, 0, 0);
    hits->Append(&hit);
  }
  window.Set_Search_Hits(hits, "3 hits");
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

}  // namespace
