// The help pane over a help work that help_fixtures/make_help_work.sh compiles from a readable
// source with the project's compiler: opened at its first topic through the template's open
// command, following two links and going back along the history, and the help pop-up showing a
// topic by its help context and closing on Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>
#include <string>

#include "app_core/catalogue_lookups.h"
#include "app_core/command_state.h"
#include "app_dialogs/help_popup_dialog.h"
#include "app_display/system_metrics.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/help_pane.h"
#include "app_script/command_names.h"
#include "app_script/script_class.h"
#include "app_shell/document_window.h"
#include "compiled_works.h"
#include "foundation/data_kinds.h"

namespace {

using app_script::TVLDR_Control;
using foundation::DK_Help;

class HelpPane : public pane_test::Compiled_Works {
 protected:
  void SetUp() override {
    Start_Engine();
    const std::string folder = Make_Works(std::string(HELP_FIXTURES_DIR) + "/make_help_work.sh", BUILD_DIR, "help");
    help = Install(folder, "FixtureHelp.KDR");
    ASSERT_GE(help, 0);
    for (const char* topic : {"@19", "@40", "@41"}) {
      topics.push_back(app_core::Find_In_Work_String_Table(help, topic));
      ASSERT_GE(topics.back(), 0) << topic;
    }
    app_panes::Start_Help_Pane();
    display::Set_Beep_Hook([this] { ++beeps; });
  }
  void TearDown() override {
    display::Set_Beep_Hook(nullptr);
    app_panes::Finish_Help_Pane();
    Stop_Engine();
  }
  // Runs the template's command (base code 13500 + number) for the pane, as a bound event does.
  static void Send(TVLDR_Control& pane, int32_t number, app_script::TScript_Cell cell = 0) {
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, app_panes::HELP_PANE_BASE_CODE + number, &pane, cell);
  }
  static bool Back_Enabled(const TVLDR_Control& pane) {
    return !pane.Tools_List().Test(app_core::TTools_List::Slot_Of(app_panes::HELP_BACK_COMMAND),
                                   app_core::TTools_List::DISABLED);
  }
  // The topic on view (the key at the editor's caret) and the text of the caret's paragraph.
  static int32_t Shown_Topic(TVLDR_Control& pane) {
    return pane.Editor() ? int32_t(pane.Editor()->Virtual_Editor().Get_Caret_Key()) : -1;
  }
  static std::string Caret_Text(TVLDR_Control& pane) {
    const char* text = pane.Editor()->Virtual_Editor().Caret_Paragraph_Text();
    return text ? text : "";
  }

  int32_t help = -1;
  std::vector<int32_t> topics;  // the keys of "@19", "@40" and "@41"
  int32_t beeps = 0;
};

TEST_F(HelpPane, TwoLinksAndBackTwiceReturnToTheOpeningTopic) {
  QWidget window;
  window.resize(400, 300);
  auto* pane = new TVLDR_Control(&window);
  pane->setGeometry(0, 0, 400, 300);
  window.show();
  app_script::TScript_Open_Record record;
  record.Reference_Work = help;
  record.Data_Kind = DK_Help;
  record.Key = topics[0];
  record.Target = pane;
  Send(*pane, app_script::Script_Open, reinterpret_cast<app_script::TScript_Cell>(&record));
  ASSERT_NE(app_panes::Help_Pane_Data(pane), nullptr);
  EXPECT_EQ(pane->Script_Name(), "Help Pane");
  EXPECT_EQ(pane->Caption_Title(), "Help");
  QApplication::processEvents();
  struct Tstep {
    const char* what;
    int32_t number;  // 19 follow the link at the caret, 157 back
    int32_t topic;   // index in topics of the topic then on view
    const char* text;
    bool back_enabled;
    int32_t beeps;
  } steps[] = {
      {"the opening topic", 0, 0, "Welcome to the help.", false, 0},
      {"its link", 19, 1, "Searching the works.", true, 1},
      {"the second page's link", 19, 2, "Printing a page.", true, 2},
      {"back", 157, 1, "Searching the works.", true, 2},
      {"back to the opening topic", 157, 0, "Welcome to the help.", false, 2},
      {"back with one entry left changes nothing", 157, 0, "Welcome to the help.", false, 2},
      {"the links again", 19, 1, "Searching the works.", true, 3},
      {"", 19, 2, "Printing a page.", true, 4},
      // A selection on no link is an entry too (no beep, the page stays); Back from it shows the
      // page it was made on.
      {"a selection on a page without links", 19, 2, "Printing a page.", true, 4},
      {"back from the selection", 157, 2, "Printing a page.", true, 4},
      {"back to the page before", 157, 1, "Searching the works.", true, 4},
  };
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.what);
    // The caret just after the link's first letter stands in the link.
    pane->Editor()->Virtual_Editor().Set_Caret_Position(1);
    if (s.number) Send(*pane, s.number);
    QApplication::processEvents();
    EXPECT_EQ(Shown_Topic(*pane), topics[size_t(s.topic)]);
    EXPECT_NE(Caret_Text(*pane).find(s.text), std::string::npos) << Caret_Text(*pane);
    EXPECT_EQ(Back_Enabled(*pane), s.back_enabled);
    EXPECT_EQ(beeps, s.beeps);
  }
  EXPECT_EQ(app_panes::Help_Pane_Data(pane)->History.Count(), 2);
  // Help opens nothing without a work.
  record.Reference_Work = -1;
  record.Key = topics[2];
  Send(*pane, app_script::Script_Open, reinterpret_cast<app_script::TScript_Cell>(&record));
  EXPECT_EQ(Shown_Topic(*pane), topics[1]);
  EXPECT_EQ(app_panes::Help_Pane_Data(pane)->History.Count(), 2);
}

TEST_F(HelpPane, ThePopupShowsTheTopicOfItsHelpContextAndClosesOnEscape) {
  app_dialogs::THelp_Popup_Dialog popup;
  popup.show();
  popup.Show_Topic(help, 19);
  TVLDR_Control& pane = popup.Window->Root_Pane();
  // The open record's target is the window's root pane; the help pane it builds is that pane.
  ASSERT_NE(app_panes::Help_Pane_Data(&pane), nullptr);
  EXPECT_EQ(Shown_Topic(pane), topics[0]);
  QApplication::processEvents();
  EXPECT_NE(Caret_Text(pane).find("Welcome to the help."), std::string::npos) << Caret_Text(pane);
  QDir().mkpath(PANES_OUTPUT_DIR);
  popup.grab().save(QString(PANES_OUTPUT_DIR) + "/help_popup_topic.png");
  QTest::keyClick(&popup, Qt::Key_Escape);
  EXPECT_FALSE(popup.isVisible());
}

}  // namespace
