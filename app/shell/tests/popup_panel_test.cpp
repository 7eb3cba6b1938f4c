// The popup panel's levels over panes of works held in memory: opening with and without stacking,
// Back and Home, the caption rule, the close button of a level and of the area, and which
// dispatches the panel takes. Popped levels are hidden, queued for freeing and freed once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "app_core/command_state.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_display/caption_button.h"
#include "app_display/system_metrics.h"
#include "app_core/open_reference_work.h"
#include "app_panes/popup_panel.h"
#include "app_shell/category_pane_host.h"
#include "app_shell/document_window.h"
#include "app_core/categories.h"
#include "app_script/window_templates.h"
#include "app_script/control_retirement.h"
#include "app_script/dispatcher.h"
#include "catalogue_test_support.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using app_panes::TPopup_Panel;
using app_script::TVLDR_Control;

class PopupPanel : public pane_test::Panes {
 protected:
  PopupPanel() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    if (!app_script::Dispatcher_Exists()) app_script::Create_Dispatcher();
    kjv = road_test::Catalogue_Work(works, "King James Version", "KJV",
                                    {uint32_t(foundation::Data_Kind_Section(foundation::DK_Bible))});
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    panel = new TPopup_Panel(nullptr);
    panel->setParent(window.get());
    panel->Build_Panel();
    app_panes::Popup_Stacking = true;
  }
  ~PopupPanel() override {
    window.reset();
    app_script::Free_Retired_Controls();
    app_panes::Popup_Stacking = true;
    app_script::Free_Dispatcher();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A level pane of the KJV captioned as given.
  TVLDR_Control* level(const std::string& caption) {
    TVLDR_Control* pane = TVLDR_Control::Create_For_Work(nullptr, false, true, kjv);
    pane->Set_Caption_Text(caption);
    return pane;
  }
  std::vector<QPointer<TVLDR_Control>> open(const std::vector<std::string>& captions) {
    std::vector<QPointer<TVLDR_Control>> opened;
    for (const std::string& caption : captions) {
      TVLDR_Control* pane = level(caption);
      panel->Open_Level(pane);
      opened.emplace_back(pane);
    }
    return opened;
  }
  bool back_home_enabled() const {
    const auto& tools = panel->Tools_List();
    const bool back = !tools.Test(app_core::TTools_List::Slot_Of(16656), app_core::TTools_List::DISABLED);
    const bool home = !tools.Test(app_core::TTools_List::Slot_Of(16659), app_core::TTools_List::DISABLED);
    EXPECT_EQ(back, home);
    return back;
  }
  Tengine_test_environment env;
  Tfixture_works works;
  int32_t kjv = -1;
  std::unique_ptr<QWidget> window;
  TPopup_Panel* panel = nullptr;
};

TEST_F(PopupPanel, ThreeLevelsAndBackTwiceReturnToTheFirst) {
  auto levels = open({"John 3:16", "Romans 5:8", "Footnote a"});
  EXPECT_EQ(panel->Stack_Count(), 3);
  EXPECT_EQ(app_panes::Level_Label_Text(), "Level 3");
  EXPECT_TRUE(back_home_enabled());
  // Only the newest shows; the caption follows it.
  EXPECT_TRUE(levels[2]->isVisibleTo(panel));
  EXPECT_FALSE(levels[1]->isVisibleTo(panel));
  EXPECT_EQ(panel->Caption_Title(), "Footnote a (KJV)");
  panel->Back();
  EXPECT_EQ(panel->Caption_Title(), "Romans 5:8 (KJV)");
  EXPECT_TRUE(levels[1]->isVisibleTo(panel));
  panel->Back();
  EXPECT_EQ(panel->Stack_Count(), 1);
  EXPECT_EQ(panel->Stack_Item(0), levels[0].data());
  EXPECT_EQ(app_panes::Level_Label_Text(), "Level 1");
  EXPECT_FALSE(back_home_enabled());
  // A Back with one level keeps it.
  panel->Back();
  EXPECT_EQ(panel->Stack_Count(), 1);
  // The popped levels were hidden and queued; the queue frees each once.
  EXPECT_FALSE(levels[2]->isVisible());
  EXPECT_EQ(app_script::Retired_Control_Count(), 2);
  app_script::Free_Retired_Controls();
  EXPECT_TRUE(levels[1].isNull());
  EXPECT_TRUE(levels[2].isNull());
  EXPECT_FALSE(levels[0].isNull());
  EXPECT_EQ(app_script::Retired_Control_Count(), 0);
}

TEST_F(PopupPanel, HomeOnFiveLevelsLeavesTheOldest) {
  auto levels = open({"one", "two", "three", "four", "five"});
  panel->Home();
  EXPECT_EQ(panel->Stack_Count(), 1);
  EXPECT_EQ(panel->Stack_Item(0), levels[0].data());
  EXPECT_TRUE(levels[0]->isVisibleTo(panel));
  for (size_t i = 1; i < levels.size(); ++i) EXPECT_FALSE(levels[i]->isVisibleTo(panel)) << i;
  EXPECT_EQ(app_panes::Level_Label_Text(), "Level 1");
  EXPECT_FALSE(back_home_enabled());
  EXPECT_EQ(app_script::Retired_Control_Count(), 4);
}

TEST_F(PopupPanel, WithoutStackingANewPaneReplacesEveryLevel) {
  auto old_levels = open({"one", "two", "three"});
  app_panes::Popup_Stacking = false;
  auto fresh = open({"four"});
  EXPECT_EQ(panel->Stack_Count(), 1);
  EXPECT_EQ(panel->Stack_Item(0), fresh[0].data());
  EXPECT_TRUE(fresh[0]->isVisibleTo(panel));
  EXPECT_EQ(app_panes::Level_Label_Text(), "Level 1");
  EXPECT_FALSE(back_home_enabled());
  EXPECT_EQ(app_script::Retired_Control_Count(), 3);
  app_script::Free_Retired_Controls();
  for (const auto& pane : old_levels) EXPECT_TRUE(pane.isNull());
  // Freed once: a second pass has nothing left to free.
  app_script::Free_Retired_Controls();
  EXPECT_FALSE(fresh[0].isNull());
}

// Freeing a popped level that holds a popup panel of its own (as a Bible level holds its
// footnotes' panel), and then the window's panel itself, is silent: a panel leaving its template
// asks the registry for no class.
TEST_F(PopupPanel, FreeingLevelsWithTheirOwnPanelsReportsNothing) {
  auto levels = open({"one", "two"});
  for (const auto& level : levels) {
    auto* own = new TPopup_Panel(nullptr);
    own->setParent(level.data());
    own->Build_Panel();
  }
  const auto errors = [&] {
    std::vector<std::string> found;
    for (const std::string& line : log.lines)
      if (line.find("rror") != std::string::npos) found.push_back(line);
    return found;
  };
  panel->Back();
  app_script::Free_Retired_Controls();
  EXPECT_TRUE(levels[1].isNull());
  EXPECT_EQ(errors(), std::vector<std::string>{});
  QPointer<TPopup_Panel> gone(panel);
  window.reset();
  EXPECT_TRUE(gone.isNull());
  EXPECT_TRUE(levels[0].isNull());
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(PopupPanel, TheCaptionRule) {
  struct Tcase {
    const char* level_caption;
    const char* panel_caption;
  } cases[] = {
      {"John 3:16", "John 3:16 (KJV)"},
      {"Footnotes (KJV John 3)", "Footnotes (KJV John 3)"},
      {"(", "("},
  };
  for (const Tcase& c : cases) {
    panel->Open_Level(level(c.level_caption));
    EXPECT_EQ(panel->Caption_Title(), c.panel_caption) << c.level_caption;
  }
}

TEST_F(PopupPanel, ALevelsCloseButtonGoesBackAndTheLastClosesTheArea) {
  int32_t closed = 0;
  panel->On_Close_Area = [&](TPopup_Panel&) { ++closed; };
  auto levels = open({"one", "two"});
  panel->Close(levels[1]);
  EXPECT_EQ(panel->Stack_Count(), 1);
  EXPECT_EQ(closed, 0);
  panel->Close(levels[0]);
  EXPECT_EQ(panel->Stack_Count(), 1);
  EXPECT_EQ(closed, 1);
  // The panel's own close button closes the area whatever the levels.
  open({"three"});
  panel->Close(panel);
  EXPECT_EQ(panel->Stack_Count(), 2);
  EXPECT_EQ(closed, 2);
  // Without a window hook the panel's parent is hidden.
  panel->On_Close_Area = nullptr;
  window->show();
  panel->Close(panel);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(PopupPanel, OnlyFootnoteDispatchesReachAPanelInAPopup) {
  struct Tcase {
    bool in_popup;
    uint8_t kind;
    bool accepted;
  } cases[] = {
      {true, foundation::DK_Footnote, true},   {true, foundation::DK_Bible, false},
      {true, foundation::DK_Lexicon, false},   {false, foundation::DK_Footnote, false},
  };
  for (const Tcase& c : cases) {
    panel->In_Popup_Mark = c.in_popup;
    EXPECT_EQ(panel->Accept_Dispatch(c.kind), c.accepted) << int(c.kind) << " " << c.in_popup;
  }
}

TEST_F(PopupPanel, TheTemplateCommandsReachThePanel) {
  auto levels = open({"one", "two", "three"});
  app_script::TScript_Cell none = 0;
  // The Back button's code; the Home button's code.
  app_script::Execute_Script(-1, 16656, panel, none);
  EXPECT_EQ(panel->Stack_Count(), 2);
  app_script::Execute_Script(-1, 16659, panel, none);
  EXPECT_EQ(panel->Stack_Count(), 1);
  // Script_Open with a record whose target is the new pane.
  app_script::TScript_Open_Record record;
  record.Target = level("four");
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Execute_Script(-1, 16507, panel, cell);
  EXPECT_EQ(panel->Stack_Count(), 2);
  EXPECT_EQ(panel->Caption_Title(), "four (KJV)");
  // The full-window command follows the focus: not for a panel in a popup, again when a level
  // takes the focus.
  auto full_window_enabled = [&] {
    return !panel->Tools_List().Test(app_core::TTools_List::Slot_Of(16645), app_core::TTools_List::DISABLED);
  };
  panel->In_Popup_Mark = true;
  app_script::Execute_Script(-1, 16508, panel, none);
  EXPECT_FALSE(full_window_enabled());
  app_script::Execute_Script(-1, 16660, panel, none);
  EXPECT_TRUE(full_window_enabled());
  panel->In_Popup_Mark = false;
  // The panel's close button (its event 20 is bound to 16520) closes the area.
  int32_t closed = 0;
  panel->On_Close_Area = [&](TPopup_Panel&) { ++closed; };
  panel->Send_Command(20, none);
  EXPECT_EQ(closed, 1);
}

}  // namespace

// A window whose lower part is its popup area, three levels deep: the picture is left in the
// build folder (panes_output/popup_panel.png) to be looked at.
TEST_F(PopupPanel, APictureOfAWindowWithItsPopupPanel) {
  auto* layout = new QVBoxLayout(window.get());
  auto* text = new QLabel("John 3 (KJV)\n16 For God so loved the world ...", window.get());
  layout->addWidget(text, 2);
  layout->addWidget(panel, 1);
  auto levels = open({"John 3:3", "Romans 5:8", "Footnotes (KJV John 3)"});
  for (const auto& level : levels) level->Ensure_Editor();
  window->resize(480, 360);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(panel->Caption_Title(), "Footnotes (KJV John 3)");
  EXPECT_TRUE(panel->Close_Button_Visible());
  EXPECT_GT(panel->height(), 0);
  QDir().mkpath(PANES_OUTPUT_DIR);
  const QString path = QString(PANES_OUTPUT_DIR) + "/popup_panel.png";
  ASSERT_TRUE(window->grab().save(path));
  EXPECT_GT(QFileInfo(path).size(), 0);
}

// The panel's caption has the standard caption height and its close button stands inside it at
// the right end, as tall as the caption less two pixels: a person can see and click it.
TEST_F(PopupPanel, TheCloseButtonStandsVisiblyInTheCaption) {
  open({"John 3:3"});
  window->show();
  panel->resize(300, 150);
  QApplication::processEvents();
  const QWidget& caption = panel->Caption();
  const display::TCaption_Button& button = panel->Close_Button();
  EXPECT_EQ(caption.height(), display::System_Metric(display::SM_CYCAPTION) - 1);
  ASSERT_TRUE(button.isVisibleTo(panel));
  EXPECT_EQ(button.height(), caption.height() - 2);
  EXPECT_EQ(button.width(), button.height());
  EXPECT_TRUE(caption.rect().contains(button.geometry())) << button.geometry().x() << "," << button.geometry().y();
  EXPECT_GT(button.geometry().left(), caption.width() / 2);
}

// The window's popup area: made on the first request, each request's pane built by the template
// command (a recording Bible template here, which captions the pane it is given) and stacked as
// a level; the last level's close button takes the area away.
TEST_F(PopupPanel, AWindowOpensRequestsInItsPopupArea) {
  Record({-3});
  Executor(-3).action = [](int32_t number, app_script::TScript_Control*, app_script::TScript_Cell& cell) {
    if (number != 7 || !cell) return;
    auto* record = reinterpret_cast<app_script::TScript_Open_Record*>(cell);
    if (auto* target = dynamic_cast<TVLDR_Control*>(record->Target)) target->Set_Caption_Text(record->Text);
  };
  auto* window = new app_shell::TVLDR_Window(nullptr, kjv);
  window->resize(500, 400);
  window->show();
  EXPECT_EQ(window->Popup_Panel(), nullptr);
  app_core::TOpen_Request request;
  request.Work = kjv;
  request.Kind = foundation::DK_Bible;
  request.Key_Text = "John 3:16";
  QPointer<TVLDR_Control> first = window->Open_In_Popup_Panel(1007, request);
  ASSERT_NE(window->Popup_Panel(), nullptr);
  EXPECT_TRUE(window->Popup_Holder()->isVisible());
  EXPECT_TRUE(window->Is_In_Popup_Panel(first));
  EXPECT_FALSE(window->Is_In_Popup_Panel(&window->Root_Pane()));
  // The holder lies in the window's lower right corner.
  const QRect holder = window->Popup_Holder()->geometry();
  EXPECT_EQ(holder.right(), window->width() - 1);
  EXPECT_EQ(holder.bottom(), window->height() - 1);
  EXPECT_EQ(window->Popup_Panel()->Stack_Count(), 1);
  EXPECT_EQ(window->Popup_Panel()->Caption_Title(), "John 3:16 (KJV)");
  request.Key_Text = "Romans 5:8";
  QPointer<TVLDR_Control> second = window->Open_In_Popup_Panel(1007, request);
  EXPECT_EQ(window->Popup_Panel()->Stack_Count(), 2);
  EXPECT_EQ(window->Popup_Panel()->Caption_Title(), "Romans 5:8 (KJV)");
  EXPECT_EQ(app_panes::Level_Label_Text(), "Level 2");
  // A level's close button with two levels goes back; with one it closes the area.
  window->Popup_Panel()->Close(second);
  EXPECT_EQ(window->Popup_Panel()->Stack_Count(), 1);
  window->Popup_Panel()->Close(first);
  EXPECT_EQ(window->Popup_Panel(), nullptr);
  app_script::Free_Retired_Controls();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
  // Closing again reports the missing area.
  log.lines.clear();
  window->Close_Popup_Panel();
  bool reported = false;
  for (const std::string& line : log.lines) reported |= line.find("non-existant morphable pane") != std::string::npos;
  EXPECT_TRUE(reported);
  delete window;
}

// Reopen behind (16657) with the level on view, whose content is an editor: the level's work is
// opened at the editor's key through the category-pane request from the panel, which adds a level;
// that new level waits behind the one on view, which stays on view with its caption. A pane without
// an editor reopens nothing.
TEST_F(PopupPanel, ReopenBehindPutsTheReopenedLevelBehindTheOneOnView) {
  Record({-3});
  Executor(-3).action = [](int32_t number, app_script::TScript_Control*, app_script::TScript_Cell& cell) {
    if (number != 7 || !cell) return;
    auto* record = reinterpret_cast<app_script::TScript_Open_Record*>(cell);
    if (auto* target = dynamic_cast<TVLDR_Control*>(record->Target))
      target->Set_Caption_Text(record->Text.empty() ? std::string("reopened") : record->Text);
  };
  app_core::Category_List().Clear();
  road_test::Shelve_Category("BIBLES", foundation::DK_Bible, {kjv});
  const bool classic = app_core::Classic_UI;
  app_core::Classic_UI = true;
  app_script::Register_Window_Templates();
  app_shell::TShell_Category_Pane_Host host;
  app_core::TCategory_Pane_Host* const host_before = app_core::Set_Category_Pane_Host(&host);
  auto* window = new app_shell::TVLDR_Window(nullptr, kjv);
  window->resize(500, 400);
  window->show();
  app_core::TOpen_Request request;
  request.Work = kjv;
  request.Kind = foundation::DK_Bible;
  request.Key_Text = "John 3:16";
  window->Open_In_Popup_Panel(1007, request);
  request.Key_Text = "Romans 5:8";
  QPointer<TVLDR_Control> on_view = window->Open_In_Popup_Panel(1007, request);
  TPopup_Panel* area = window->Popup_Panel();
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->Stack_Count(), 2);
  ASSERT_EQ(area->Stack_Item(0), on_view.data());

  on_view->Data_Kind = foundation::DK_Bible;
  // Without an editor nothing is reopened.
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(on_view.data());
  app_script::Execute_Script(-1, 16657, area, cell);
  EXPECT_EQ(area->Stack_Count(), 2);

  on_view->Ensure_Editor();
  app_script::Execute_Script(-1, 16657, area, cell);
  ASSERT_EQ(area->Stack_Count(), 3);
  EXPECT_EQ(area->Stack_Item(0), on_view.data());
  EXPECT_TRUE(on_view->isVisible());
  TVLDR_Control* behind = area->Stack_Item(1);
  ASSERT_NE(behind, nullptr);
  EXPECT_NE(behind, on_view.data());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_EQ(behind->Work_Index(), kjv);
  EXPECT_EQ(area->Caption_Title(), "Romans 5:8 (KJV)");
  EXPECT_EQ(app_panes::Level_Label_Text(), "Level 3");
  EXPECT_TRUE(!area->Tools_List().Test(app_core::TTools_List::Slot_Of(16656), app_core::TTools_List::DISABLED));
  // Back now shows the reopened level.
  area->Back();
  EXPECT_EQ(area->Stack_Item(0), behind);
  EXPECT_TRUE(behind->isVisible());

  delete window;
  app_core::Set_Category_Pane_Host(host_before);
  app_core::Classic_UI = classic;
  app_core::Category_List().Clear();
}
