// The font size dialog over a recording face (which scheme is applied when, what is committed,
// discarded and stored) and the display's default background it brings in line, the new study-note work dialog's fields and its opening by global command
// 220, and the information dialog of a work the catalogue does not know. Offscreen, each modal
// dialog answered by the test's watcher.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app_core/message_boxes.h"
#include "app_core/program_launch.h"
#include "app_dialogs/font_size_dialog.h"
#include "app_dialogs/work_dialog_commands.h"
#include "app_dialogs/work_info_dialogs.h"
#include "app_display/editor_face.h"
#include "app_script/global_commands.h"
#include "current_pane_stub.h"
#include "engine_api/tag.h"
#include "dialog_fixture.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"
#include "platform/ui/windows.h"

namespace {

// Remembers every call; the example is left empty.
class Trecording_face final : public app_dialogs::TFont_Size_Face {
 public:
  // Only the "Font Size" name is answered from this; a read of any other name, "Setup Font Size"
  // included, gives an empty string.
  std::string Stored_Font_Size;
  bool Apply_Succeeds = true;
  std::vector<std::string> Calls;

  std::string Read_String(const std::string& name) override { return name == "Font Size" ? Stored_Font_Size : ""; }
  void Write_String(const std::string& name, const std::string& value) override { Calls.push_back("store " + name + "=" + value); }
  // The call is recorded before the answer is given, so a refused apply still appears in Calls and
  // a test can see that it was tried.
  bool Apply_Scheme(const std::string& scheme, bool all) override {
    Calls.push_back("apply " + scheme + (all ? " all" : " sizes"));
    return Apply_Succeeds;
  }
  void Update_Types(bool commit) override { Calls.push_back(commit ? "commit" : "discard"); }
  void Fill_Example(app_shell::TExample_Display&) override {}
};

class Font_Size : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    dialog_ = std::make_unique<app_dialogs::TFont_Size_Dialog>(&face_);
  }
  void TearDown() override {
    // The watcher holds references to a test's locals, so it is cleared before they could be used
    // again. The dialog then goes before the store is torn down.
    app_dialogs::Set_Font_Size_Dialog_Watcher(nullptr);
    dialog_.reset();
    Store_Test::TearDown();
  }
  // Runs the dialog; the action gets it once shown. Answers its modal result.
  int32_t Run(const std::function<void(app_dialogs::TFont_Size_Dialog&)>& action) {
    app_dialogs::Set_Font_Size_Dialog_Watcher(action);
    pane_stub::Tcurrent_pane no_pane;
    return dialog_->Run();
  }
  // Declared before dialog_, which keeps a bare pointer to it: members are destroyed in reverse
  // order, so the face outlives the dialog.
  Trecording_face face_;
  std::unique_ptr<app_dialogs::TFont_Size_Dialog> dialog_;
};

// The stored text is matched without regard to case ("DeFault" gives 1), an empty one counts as
// the default scheme, and an unknown one such as "Huge" selects no button (-1). The same dialog
// object is run for each row, so the choice has to be read afresh at each opening.
TEST_F(Font_Size, TheStoredChoiceIsSelectedWithoutApplyingIt) {
  const struct {
    const char* stored;
    int32_t selected;
  } cases[] = {{"", 1}, {"default", 1}, {"DeFault", 1}, {"Large", 2}, {"small", 0}, {"Huge", -1}};
  for (const auto& c : cases) {
    face_.Stored_Font_Size = c.stored;
    face_.Calls.clear();
    // -1 is a real answer here (nothing selected), so -2 marks a watcher that was never called.
    int32_t shown = -2;
    std::vector<std::string> calls_when_shown;
    Run([&](app_dialogs::TFont_Size_Dialog& dialog) {
      shown = dialog.Selected_Scheme();
      // Copied while the dialog is still open, because the reject that follows adds its own
      // "discard".
      calls_when_shown = face_.Calls;
      dialog.reject();
    });
    EXPECT_EQ(shown, c.selected) << c.stored;
    EXPECT_TRUE(calls_when_shown.empty()) << c.stored;
    // Cancel discards whatever is uncommitted, and stores nothing.
    EXPECT_EQ(face_.Calls, std::vector<std::string>{"discard"}) << c.stored;
  }
}

TEST_F(Font_Size, AChosenSchemeIsAppliedAtOnceUncommittedAndCancelDiscardsIt) {
  std::vector<std::string> after_click;
  bool ok_enabled = false;
  const int32_t result = Run([&](app_dialogs::TFont_Size_Dialog& dialog) {
    // Each new choice first drops the previous uncommitted one, hence "discard" before "apply
    // Large sizes". The word "sizes" shows that the scheme was applied with all false, unlike Set
    // to Default, which passes true.
    dialog.Scheme_Buttons[2]->click();
    after_click = face_.Calls;
    ok_enabled = dialog.OK_Button->isEnabled();
    QTest::mouseClick(dialog.Cancel_Button, Qt::LeftButton);
  });
  EXPECT_EQ(result, app_shell::mrCancel);
  EXPECT_EQ(after_click, (std::vector<std::string>{"discard", "apply Large sizes"}));
  EXPECT_TRUE(ok_enabled);
  EXPECT_EQ(face_.Calls, (std::vector<std::string>{"discard", "apply Large sizes", "discard"}));
}

// With no button selected (-1), OK stores "Default", just as for scheme 1. The calls are compared
// after Run has returned, so a discard following the commit would fail the test.
TEST_F(Font_Size, OKCommitsAndStoresTheChoiceUnderBothNames) {
  const struct {
    int32_t select;
    const char* stored;
  } cases[] = {{0, "Small"}, {2, "Large"}, {1, "Default"}, {-1, "Default"}};
  for (const auto& c : cases) {
    // "Medium" is none of the three schemes, so the choice under test comes from Select_Scheme and
    // not from the stored text.
    face_.Stored_Font_Size = "Medium";
    const int32_t result = Run([&](app_dialogs::TFont_Size_Dialog& dialog) {
      dialog.Select_Scheme(c.select);
      // Drops whatever the opening and the selection recorded; what remains is the work of the OK
      // click.
      face_.Calls.clear();
      QTest::mouseClick(dialog.OK_Button, Qt::LeftButton);
    });
    EXPECT_EQ(result, app_shell::mrOk) << c.stored;
    const std::string stored = c.stored;
    EXPECT_EQ(face_.Calls, (std::vector<std::string>{"commit", "store Setup Font Size=" + stored, "store Font Size=" + stored}))
        << c.select;
  }
}

// Both runs begin with "Large" (2) selected. When the apply succeeds, the selection moves to 1 and
// "commit" follows at once, so the later reject has nothing of it left to undo. When it fails,
// there is no commit and the selection returns to 2. The last "discard" in both lists comes from
// the reject.
TEST_F(Font_Size, SetToDefaultCommitsAtOnceOrPutsTheChoiceBackWhenItFails) {
  for (const bool succeeds : {true, false}) {
    face_.Stored_Font_Size = "Large";
    face_.Apply_Succeeds = succeeds;
    int32_t selected = -2;
    Run([&](app_dialogs::TFont_Size_Dialog& dialog) {
      face_.Calls.clear();
      QTest::mouseClick(dialog.Default_Button, Qt::LeftButton);
      selected = dialog.Selected_Scheme();
      EXPECT_TRUE(dialog.OK_Button->isEnabled());
      dialog.reject();
    });
    if (succeeds) {
      EXPECT_EQ(selected, 1);
      EXPECT_EQ(face_.Calls, (std::vector<std::string>{"discard", "apply Default all", "commit", "discard"}));
    } else {
      EXPECT_EQ(selected, 2);
      EXPECT_EQ(face_.Calls, (std::vector<std::string>{"discard", "apply Default all", "discard"}));
    }
  }
}

TEST_F(Font_Size, TheDefaultBackgroundFollowsNormalOnlyWhenItDiffers) {
  const uint32_t window = platform::ui::colour_value(platform::ui::to_qcolor(0x80000005u));
  const uint32_t yellow = 0x0000FFFFu;
  // Asks for the brush anew each time, so a replaced brush is seen. A brush that cannot be read
  // gives 0xDEAD, which keeps a failed read from passing as yellow.
  const auto brush_colour = [] {
    platform::ui::BrushInfo info;
    return platform::ui::brush_info(display::Get_Default_Background_Brush()->Handle(), info) ? info.colour : 0xDEADu;
  };
  // The default brush is shared by the whole program, so it is first brought to a known state;
  // without this the first step's "unchanged" would depend on what ran before.
  app_dialogs::Match_Default_Background(0xFFFFFFFFu);
  // 0xFFFFFFFF stands for no colour of its own and gives the window colour. Yellow is reported as
  // a change the first time and not the second, and the last step puts the window colour back for
  // later tests.
  const struct {
    uint32_t normal;
    bool changed;
    uint32_t after;
  } steps[] = {{0xFFFFFFFFu, false, window}, {yellow, true, yellow}, {yellow, false, yellow}, {0xFFFFFFFFu, true, window}};
  for (const auto& step : steps) {
    EXPECT_EQ(app_dialogs::Match_Default_Background(step.normal), step.changed) << std::hex << step.normal;
    EXPECT_EQ(brush_colour(), step.after) << std::hex << step.normal;
  }
}

class New_Work_Form : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    app_dialogs::Start_Work_Dialog_Commands();
  }
  void TearDown() override {
    app_dialogs::Set_New_RW_Form_Watcher(nullptr);
    app_dialogs::Finish_Work_Dialog_Commands();
    Store_Test::TearDown();
  }
  // Delivers the focus loss straight to the field, with no need for real window focus. sendEvent
  // returns only after the handler has run, so the results can be checked on the next line.
  static void Leave(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field, &out);
  }
};

TEST_F(New_Work_Form, OKWaitsForBothNamesAndTheFileNameFollowsTheShortName) {
  app_dialogs::TNew_RW_Form form;
  form.Default_Folder = "D:\\Notes";
  EXPECT_FALSE(form.OK_Button->isEnabled());
  // Each row sets both fields. The last row empties the short name after OK was enabled, showing
  // that the button is disabled again and not merely enabled once.
  const struct {
    const char* full;
    const char* short_name;
    bool ok;
  } steps[] = {{"My Notes", "", false}, {"", "Mine", false}, {"My Notes", "Mine", true}, {"My Notes", "", false}};
  for (const auto& step : steps) {
    form.Full_Name->setText(step.full);
    form.Short_Name->setText(step.short_name);
    EXPECT_EQ(form.OK_Button->isEnabled(), step.ok) << step.full << "/" << step.short_name;
  }
  // The file name is the default folder, a backslash and the short name, with no extension added.
  form.Short_Name->setText("Notes");
  EXPECT_EQ(form.File_Name->text(), QStringLiteral("D:\\Notes\\Notes"));
}

TEST_F(New_Work_Form, LeavingAuthorRewritesTheShortCopyrightAndLeavingTheTitleAddsATitleLine) {
  app_dialogs::TNew_RW_Form form;
  const QString year = QString::number(QDate::currentDate().year());
  const QString memo = form.Copyright_Memo->toPlainText();
  EXPECT_EQ(memo, QStringLiteral("Copyright \u00a9 ") + year + QStringLiteral(" .  All rights reserved."));
  form.Author->setText("Ann Writer");
  Leave(form.Author);
  EXPECT_EQ(form.Short_Copyright->text(), QStringLiteral("Copyright \u00a9 ") + year + QStringLiteral(" Ann Writer.  All rights reserved."));
  EXPECT_EQ(form.Copyright_Memo->toPlainText(), memo);
  form.Full_Name->setText("My Notes");
  Leave(form.Full_Name);
  // Leaving the title appends a line without looking for an earlier one, so a second leave with
  // the same text gives a second line.
  Leave(form.Full_Name);
  EXPECT_EQ(form.Title_Page_Memo->toPlainText(),
            QStringLiteral("<PARAGRAPH:Section Title 1>My Notes\n<PARAGRAPH:Section Title 1>My Notes\n"));
}

TEST_F(New_Work_Form, Command220ShowsTheFormModallyWithReadOnlyDisabled) {
  int32_t shown = 0;
  // The form is modal, so these checks run inside Execute_Global_Script, which returns only once
  // Cancel is clicked. The counter proves that they ran at all.
  app_dialogs::Set_New_RW_Form_Watcher([&](app_dialogs::TNew_RW_Form& form) {
    ++shown;
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Create a Study Note Reference Work"));
    EXPECT_FALSE(form.Read_Only->isEnabled());
    EXPECT_FALSE(form.OK_Button->isEnabled());
    QTest::mouseClick(form.Cancel_Button, Qt::LeftButton);
  });
  pane_stub::Tcurrent_pane no_pane;
  app_script::TScript_Cell data = 0;
  app_script::Execute_Global_Script(220, nullptr, data);
  EXPECT_EQ(shown, 1);
}

TEST_F(New_Work_Form, TheInformationDialogOfAnUnknownWorkIsNotShown) {
  int32_t shown = 0;
  // Should the dialog appear after all, the reject closes it, so the test fails on the count
  // instead of waiting forever. The count is needed because mrCancel alone does not tell a dialog
  // that never opened from one that was cancelled.
  app_dialogs::Set_RW_Info_Dialog_Watcher([&](app_dialogs::TRW_Info_Dialog& dialog) {
    ++shown;
    dialog.reject();
  });
  app_dialogs::TRW_Info_Dialog dialog;
  dialog.Work_Name = "No Such Work";
  pane_stub::Tcurrent_pane no_pane;
  EXPECT_EQ(dialog.Run(), app_shell::mrCancel);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(dialog.Pages->count(), 0);
  // TearDown clears only the new work form's watcher; this one refers to a local of the test and
  // has to be removed here.
  app_dialogs::Set_RW_Info_Dialog_Watcher(nullptr);
}

// The links of the information dialog's pages: a script link says scripts are not implemented and
// does nothing else; a program link of a work without launch entries asks and starts nothing; any
// other kind of link does nothing here.
TEST_F(New_Work_Form, TheInformationDialogFollowsOnlyProgramMacroAndScriptLinks) {
  struct Recording_Box final : app_core::TMessage_Box_Face {
    std::vector<std::string> shown;
    int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t,
                             bool&, int32_t) override {
      shown.push_back(text);
      // Every question is answered Yes, so a program that stays unstarted was not held back by a
      // refusal.
      return app_core::RESULT_YES;
    }
  } box;
  struct Recording_Starter final : app_core::TProgram_Starter {
    std::vector<std::string> opened;
    void Open(const std::string& file, const std::string&, const std::string&) override { opened.push_back(file); }
  } starter;
  // Both faces are locals installed program-wide, so the previous ones are kept and put back
  // before the test ends.
  app_core::TMessage_Box_Face* previous_box = app_core::Set_Message_Box_Face(&box);
  app_core::TProgram_Starter* previous_starter = app_core::Set_Program_Starter(&starter);
  app_dialogs::TRW_Info_Dialog dialog;
  const struct {
    Ttag_type type;
    std::vector<std::string> shown;
  } cases[] = {
      {TAG_SCRIPT, {"Scripts not implemented yet"}},
      {TAG_LAUNCH, {}},
      {TAG_VERSES, {}},
      {TAG_LINK, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    // Messages are judged case by case, while the starter's list gathers over all the cases and is
    // checked once after the loop.
    box.shown.clear();
    Ttag tag{};
    tag.type = c.type;
    dialog.Follow_Link(tag);
    EXPECT_EQ(box.shown, c.shown);
  }
  EXPECT_TRUE(starter.opened.empty());
  app_core::Set_Program_Starter(previous_starter);
  app_core::Set_Message_Box_Face(previous_box);
}

}  // namespace
