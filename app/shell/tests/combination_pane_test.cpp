// The combination pane and its window's information panel (classic arrangement): the build binds
// the window's panel to the combination and keeps the pane it was bound to; the combination's
// Script_Visibility reaches its Bible pane only while the combination is shown, holds the panel
// and the panel is hidden. Without a study-notes work there are no notes and the notes toggle is
// off, and an activated text without a note marker leaves everything as it was. The catalogue
// holds one Bible of its own (a work held in memory).
#include <QWidget>
#include <algorithm>

#include "app_core/command_state.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_display/splitter.h"
#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/info_panel_face.h"
#include "app_script/window_templates.h"
#include "catalogue_test_support.h"
#include "engine_api/creator.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;
using pane_test::Trecording_pane;

// A window's information panel that keeps the pane it is bound to and whether it shows.
class Tinfo_panel final : public TInfo_Panel_Face {
 public:
  bool Info_Panel_Shown() const override { return shown; }
  void Show_Info_Panel(bool show) override { shown = show; }
  QWidget* Info_Panel_Pane() const override { return bound; }
  void Show_Info_Panel_For(TVLDR_Control* pane) override {
    bound = pane;
    shown = true;
  }
  void Scroll_Info_Panel(bool) override {}
  void Attach_Info_Panel(TVLDR_Control* pane) override { bound = pane; }
  QWidget* bound = nullptr;
  bool shown = false;
};

class Combination : public pane_test::Panes {
 protected:
  Combination() {
    // One Bible on the shelf, no study-notes work.
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    road_test::Shelve_Category("BIBLES", foundation::DK_Bible,
                               {road_test::Catalogue_Work(works, "King James Version", "KJV", {SECTION_BIBLE_TEXT})});
    app_core::Classic_UI = true;
    app_script::Register_Window_Templates();
    app_panes::Start_Bible_Pane();
    app_panes::Start_Tabbed_Commentary_Pane();
    app_panes::Start_Combination_Pane();
    Register_Info_Panel(&window, &panel);
  }
  ~Combination() override {
    Register_Info_Panel(&window, nullptr);
    delete pane;
    app_panes::Finish_Combination_Pane();
    app_panes::Finish_Tabbed_Commentary_Pane();
    app_panes::Finish_Bible_Pane();
    app_core::Classic_UI = classic;
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A combination pane built in the window.
  TVLDR_Control* Build() {
    pane = new TVLDR_Control(&window);
    pane->resize(400, 300);
    TScript_Cell cell = No_Argument;
    Execute_Script(app_panes::COMBINATION_PANE_CATEGORY, Script_Init, pane, cell);
    return pane;
  }
  Tengine_test_environment env;
  Tfixture_works works;
  const bool classic = app_core::Classic_UI;
  QWidget window;
  Tinfo_panel panel;
  TVLDR_Control* pane = nullptr;
};

TEST_F(Combination, TakesItsWindowsInformationPanelAndPassesVisibilityOnlyWhileThePanelIsHidden) {
  std::vector<std::string> heard;
  Trecording_pane former(heard, &window), watcher(heard);
  panel.bound = &former;
  Build();
  app_panes::TCombination_Data* data = app_panes::Combination_Data(pane);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->Bible_Pane, nullptr);
  EXPECT_EQ(panel.bound, pane);
  EXPECT_EQ(data->Former_Info_Pane, &former);
  // The Bible pane's Script_Visibility, seen through a post-notification to the watcher.
  data->Bible_Pane->Set_Post_Notification(Script_Visibility, Make_Notification_Target(&watcher, 75));
  window.show();

  const struct {
    const char* what;
    bool panel_holds_combination, panel_shown, combination_shown;
    bool reaches_bible;
  } cases[] = {
      {"held and hidden", true, false, true, true},
      {"held and shown", true, true, true, false},
      {"held by another pane", false, false, true, false},
      {"the combination hidden", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel.bound = c.panel_holds_combination ? static_cast<QWidget*>(pane) : &former;
    panel.shown = c.panel_shown;
    pane->setVisible(c.combination_shown);
    heard.clear();
    pane->Send_Command(Script_Visibility);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "pane 75"), c.reaches_bible ? 1 : 0);
  }
}

TEST_F(Combination, WithoutStudyNotesThereIsNoNotesPaneAndItsToggleIsOff) {
  Build();
  app_panes::TCombination_Data* data = app_panes::Combination_Data(pane);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Notes_Pane, nullptr);
  EXPECT_EQ(data->Splitter, nullptr);
  const int32_t toggle =
      app_core::TTools_List::Slot_Of(app_panes::COMBINATION_PANE_BASE_CODE + app_panes::COMBINATION_STUDY_NOTES);
  ASSERT_GE(toggle, 0);
  EXPECT_FALSE(pane->Is_Command_Enabled(toggle));
  // The Bible pane's text activated with no note marker at its caret: nothing shows.
  data->Bible_Pane->Send_Command(Script_Activate_Text);
  EXPECT_FALSE(app_panes::Combination_Notes_Shown(pane));
}

}  // namespace
