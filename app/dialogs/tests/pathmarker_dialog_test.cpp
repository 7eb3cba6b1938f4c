// The hit chooser of the cross-reference and Pathmark commands over hits in the shipped KJV: a
// click on a hit is the choice, Escape and Cancel choose nothing; and the opening of a hit list,
// asked through the chooser or not, with the pane that opens holding the hits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app_core/current_pane.h"
#include "app_core/open_reference_work.h"
#include "app_core/preferences.h"
#include "app_core/search_hit_list.h"
#include "app_dialogs/pathmarker_dialog.h"
#include "app_dialogs/search_criteria.h"
#include "app_display/search_source.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/pane_parts.h"
#include "app_shell/search_control.h"
#include "app_shell/xref_outline.h"
#include "current_pane_stub.h"
#include "engine_refs/section_hits.h"
#include "search_fixture.h"

namespace {

using namespace search_test;
using namespace foundation;

class Hit_Chooser : public Search_Dialog {
 protected:
  // The KJV's hits of the phrase, taken over by the caller.
  app_core::TSearch_Hit_List* search(const std::string& phrase) {
    return app_dialogs::Search_By_Classification(false, app_dialogs::Build_Query(phrase), phrase, "King James Version",
                                                 Book(0), Book(65), DK_Bible, app_dialogs::SEARCH_FOOTNOTES);
  }
};

// A click on the second hit closes the chooser with OK and that hit is the choice; Escape in the
// list and the Cancel button close it with Cancel.
TEST_F(Hit_Chooser, AClickedHitIsTheChoiceEscapeAndCancelChooseNothing) {
  app_core::TSearch_Hit_Hold hits(search("born again"));
  ASSERT_NE(hits.get(), nullptr);
  ASSERT_GE(hits.get()->Count(), 3u);
  const std::string caption = app_shell::Search_Hits_Status("King James Version", "born again", hits.get()->Count());
  {
    app_dialogs::TPathmarker_Dialog dialog;
    dialog.Set_Hits(hits.get(), caption);
    dialog.show();
    QApplication::processEvents();
    app_shell::TSearch_Control& list = *dialog.Search_Box->Search_Control();
    list.Render_Pending_Rows();
    EXPECT_EQ(dialog.windowTitle().toStdString(), caption);
    EXPECT_EQ(list.Count(), int32_t(hits.get()->Count()));
    // The box fills the form above the buttons.
    EXPECT_LT(dialog.Search_Box->geometry().bottom(), dialog.Cancel_Button->geometry().top());
    EXPECT_GT(dialog.Search_Box->width(), dialog.width() - 2);
    Picture(dialog, "pathmarker_dialog_born_again");
    app_shell::THit_Choice hit;
    EXPECT_FALSE(dialog.Chosen_Hit(hit));  // nothing selected yet
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(20, list.ItemHeight() + list.ItemHeight() / 2));
    EXPECT_EQ(dialog.result(), app_shell::mrOk);
    ASSERT_TRUE(dialog.Chosen_Hit(hit));
    EXPECT_EQ(hit.Index, 1);
    EXPECT_EQ(hit.Work, kjv);
    EXPECT_EQ(hit.Kind, DK_Bible);
    std::unique_ptr<Tsection_hit_base> second(hits.get()->Get_Hit(1));
    EXPECT_EQ(hit.Key, int32_t(second->key()));
    EXPECT_EQ(hit.Key_Text, list.Search_Hit_Text(1));
    EXPECT_EQ(hit.Section, int32_t(second->section()) + 1);
  }
  for (const bool escape : {true, false}) {
    app_dialogs::TPathmarker_Dialog dialog;
    dialog.Set_Hits(hits.get(), caption);
    dialog.show();
    QApplication::processEvents();
    app_shell::TSearch_Control& list = *dialog.Search_Box->Search_Control();
    list.SetItemIndex(0);
    if (escape)
      QTest::keyClick(&list, Qt::Key_Escape);
    else
      dialog.Cancel_Button->click();
    EXPECT_EQ(dialog.result(), app_shell::mrCancel) << escape;
    EXPECT_TRUE(dialog.isHidden()) << escape;
  }
}

// The open command host of the test: each open makes a new pane, current in the tabbed
// arrangement, and is recorded as "command work kind key".
class Tnew_pane_host final : public app_core::TOpen_Command_Host {
 public:
  explicit Tnew_pane_host(pane_stub::Tcurrent_pane& current) : current_(current) {}
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& request) override {
    runs.push_back(std::to_string(number) + " " + std::to_string(request.Work) + " " + std::to_string(request.Kind) + " " +
                   std::to_string(request.Key));
    last = new app_script::TVLDR_Control(&parent);
    current_.pane = last;
    return true;
  }
  std::vector<std::string> runs;
  QWidget parent;
  app_script::TVLDR_Control* last = nullptr;

 private:
  pane_stub::Tcurrent_pane& current_;
};

// Without the preference the first hit opens unasked; with it the chooser's hit opens, and a
// cancelled choice opens nothing. The opened pane holds the hits under the status text and knows
// which hit it shows.
TEST_F(Hit_Chooser, TheChooserDecidesTheHitThatOpens) {
  app_script::Register_Window_Templates();
  app_shell::Start_Pane_Parts();
  pane_stub::Tcurrent_pane current;
  Tnew_pane_host host(current);
  app_core::TOpen_Command_Host* before = app_core::Set_Open_Command_Host(&host);
  app_core::Set_Current_Control(nullptr);
  const bool preference_before = app_core::Preferences().Pathmarker_Dialog;
  struct Case {
    const char* name;
    bool preference, chooser;
    int32_t pick;  // -1: cancel
    bool opened, asked;
    int32_t index;
  };
  for (const Case& c : std::vector<Case>{{"preference clear: the first hit", false, true, 2, true, false, 0},
                                        {"the chooser's third hit", true, true, 2, true, true, 2},
                                        {"a cancelled choice", true, true, -1, false, true, -1},
                                        {"no chooser: the first hit", true, false, 2, true, false, 0}}) {
    app_core::Preferences().Pathmarker_Dialog = c.preference;
    std::vector<std::string> captions;
    app_shell::Set_Hit_Chooser(nullptr);
    if (c.chooser)
      app_shell::Set_Hit_Chooser(
          [&](app_core::TSearch_Hit_List& list, const std::string& caption, app_shell::THit_Choice& hit) {
            captions.push_back(caption);
            if (c.pick < 0) return false;
            app_dialogs::TPathmarker_Dialog dialog;
            dialog.Set_Hits(&list, caption);
            dialog.Search_Box->Search_Control()->SetItemIndex(c.pick);
            return dialog.Chosen_Hit(hit);
          });
    host.runs.clear();
    host.last = nullptr;
    app_core::TSearch_Hit_List* hits = search("born again");
    ASSERT_NE(hits, nullptr);
    // One reference handed over with the list, one kept for the checks below.
    hits->Attach();
    hits->Attach();
    const std::string status = app_shell::Search_Hits_Status("King James Version", "born again", hits->Count());
    app_shell::Xref_Search_Source().Search_Text.clear();
    EXPECT_EQ(app_shell::Show_Search_Hits(kjv, hits, "born again", DK_Bible), c.opened) << c.name;
    EXPECT_EQ(captions, c.asked ? std::vector<std::string>{status} : std::vector<std::string>{}) << c.name;
    if (c.opened) {
      std::unique_ptr<Tsection_hit_base> shown(hits->Get_Hit(uint32_t(c.index)));
      EXPECT_EQ(host.runs, std::vector<std::string>{"507 " + std::to_string(kjv) + " 3 " + std::to_string(shown->key())})
          << c.name;
      ASSERT_NE(host.last, nullptr) << c.name;
      EXPECT_EQ(host.last->Hit_List(), hits) << c.name;
      EXPECT_EQ(host.last->Hit_List_Text(), status) << c.name;
      EXPECT_EQ(host.last->Hit_Index, c.index) << c.name;
    } else {
      EXPECT_TRUE(host.runs.empty()) << c.name;
    }
    hits->Detach();
  }
  app_shell::Set_Hit_Chooser(nullptr);
  app_core::Preferences().Pathmarker_Dialog = preference_before;
  app_core::Set_Open_Command_Host(before);
  app_shell::Finish_Pane_Parts();
  app_script::Free_Script_Class_List();
}

}  // namespace
