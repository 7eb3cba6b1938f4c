// The fatal-error dialog shown through Show_Error_Message and driven by clicks (its memo, captions
// and hints, saving the memo under the default name, a save that cannot create its file, the two
// ways out), and the help pop-up handing its topic to the help pane's open command, here answered
// by a stand-in that shows a plain text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_core/message_boxes.h"
#include "app_dialogs/error_message_dialog.h"
#include "app_dialogs/help_popup_dialog.h"
#include "app_script/command_names.h"
#include "app_script/control_retirement.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_display/key_translator.h"
#include "app_script/execute_script.h"
#include "app_script/script_class.h"
#include "app_script/script_control.h"
#include "app_script/window_templates.h"
#include "app_shell/document_window.h"
#include "app_shell/error_report.h"
#include "app_shell/pane_parts.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "dialog_fixture.h"
#include "foundation/data_kinds.h"
#include "platform/msgbox.h"

namespace {

using app_dialogs::TErrorMessageDlg;
using app_dialogs::TError_Dialog_Answer;

class Trecorded_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool,
                           int32_t kind, bool&, int32_t) override {
    shown.push_back(text);
    return kind;
  }
  std::vector<std::string> shown;
};

class Error_Dialog : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    // The user's documents folder lies in the test's own home.
    home_ = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(root_.native("home")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(root_.native("home/.config")));
    documents_ = root_.native("home/Documents");
    std::filesystem::create_directories(documents_);
    before_ = app_core::Set_Message_Box_Face(&box_);
    // A modal dialog asks for the current pane before it runs and gives it back after.
    app_shell::Start_Pane_Parts();
  }
  void TearDown() override {
    app_shell::Finish_Pane_Parts();
    app_core::Set_Message_Box_Face(before_);
    app_dialogs::Set_Error_Dialog_Watcher({});
    qputenv("HOME", home_);
    qunsetenv("XDG_CONFIG_HOME");
    Store_Test::TearDown();
  }
  QByteArray home_;
  std::string documents_;
  Trecorded_box box_;
  app_core::TMessage_Box_Face* before_ = nullptr;
};

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// With no engine error pending (the engine is not loaded: state 7, whose text is empty) the
// caption is empty and the memo holds the text alone. Save writes it under the default name in
// the documents folder and names the file in the caption; Close then answers Terminate.
TEST_F(Error_Dialog, TheMemoIsSavedUnderTheDefaultNameAndCloseEndsAtOnce) {
  std::string caption, memo, saved_caption;
  std::vector<std::string> texts;
  app_dialogs::Set_Error_Dialog_Watcher([&](TErrorMessageDlg& dialog) {
    caption = dialog.windowTitle().toStdString();
    memo = dialog.Error_Text->toPlainText().toStdString();
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.Error_OK, dialog.Error_Close, dialog.Error_Save,
                                                            dialog.Error_Help})
      texts.push_back(static_cast<QPushButton*>(control)->text().toStdString() + "|" +
                      control->toolTip().toStdString());
    EXPECT_EQ(dialog.Error_Text->toolTip().toStdString(),
              "If this error can be reproduced \nplease save this error log and \ncontact technical support.");
    EXPECT_TRUE(dialog.Error_Text->isReadOnly());
    EXPECT_TRUE(dialog.Error_OK->isDefault());
    EXPECT_EQ(dialog.Error_Save_Dialog->defaultSuffix(), "err");
    EXPECT_EQ(dialog.Error_Save_Dialog->nameFilters(), QStringList{"Error Log (*.err)"});
    EXPECT_FALSE(dialog.Error_Save_Dialog->testOption(QFileDialog::DontConfirmOverwrite));
    // The save dialog offers the default name; accepting it saves.
    QTimer::singleShot(0, &dialog, [&dialog] { static_cast<QDialog*>(dialog.Error_Save_Dialog)->accept(); });
    QTest::mouseClick(dialog.Error_Save, Qt::LeftButton);
    saved_caption = dialog.windowTitle().toStdString();
    dialog_test::Save_Picture(dialog, "error_dialog");
    QTest::mouseClick(dialog.Error_Close, Qt::LeftButton);
  });
  EXPECT_EQ(app_dialogs::Show_Error_Message("Access violation at address 0042"), TError_Dialog_Answer::Terminate);
  EXPECT_EQ(caption, "");
  EXPECT_EQ(memo, "Access violation at address 0042");
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "&OK|Continue the application.  Warning!  The application may not run properly.",
                       "&Close|Terminate the application!", "&Save|Save the error message", "Help|"}));
  const std::string file = documents_ + "/Error Log.err";
  EXPECT_EQ(Read(file), "Access violation at address 0042\n");
  EXPECT_EQ(saved_caption, "Error saved to " + file);
  EXPECT_TRUE(box_.shown.empty());
}

// A file that cannot be created: a message box names it, the caption stays and the dialog stays
// open; OK then answers Continue.
TEST_F(Error_Dialog, ASaveThatCannotCreateItsFileKeepsTheDialogOpen) {
  const std::string blocked = root_.native("not_a_folder");
  std::ofstream(blocked) << "a file where a folder would be";
  bool saved = true, still_shown = false;
  std::string caption;
  app_dialogs::Set_Error_Dialog_Watcher([&](TErrorMessageDlg& dialog) {
    dialog.Error_Text->setPlainText("first line\nsecond line");
    saved = dialog.Save_Error_Text(blocked + "/Error Log.err");
    caption = dialog.windowTitle().toStdString();
    still_shown = dialog.isVisible();
    QTest::keyClick(dialog.Error_OK, Qt::Key_Return);
  });
  EXPECT_EQ(app_dialogs::Show_Error_Message("Stack overflow"), TError_Dialog_Answer::Continue);
  EXPECT_FALSE(saved);
  EXPECT_EQ(caption, "");
  EXPECT_TRUE(still_shown);
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].rfind("Cannot create file \"" + blocked + "/Error Log.err\". ", 0), 0u) << box_.shown[0];
  EXPECT_FALSE(std::filesystem::exists(blocked + "/Error Log.err"));
}

std::vector<std::string> platform_boxes;
int Record_Platform_Box(const char* text, const char* caption, uint32_t) {
  platform_boxes.push_back(std::string(caption) + "|" + text);
  return platform::IDOK;
}

// Without a screen and without a watcher the dialog is not shown: its memo goes to the platform's
// box (headless, standard error) and an unattended run still ends.
TEST_F(Error_Dialog, WithoutAScreenTheMemoGoesToThePlatformBox) {
  platform_boxes.clear();
  const platform::MessageBoxHandler before = platform::set_message_box_handler(Record_Platform_Box);
  EXPECT_EQ(app_dialogs::Show_Error_Message("Out of memory"), TError_Dialog_Answer::Continue);
  platform::set_message_box_handler(before);
  EXPECT_EQ(platform_boxes, std::vector<std::string>{"|Out of memory"});
}

// The help pane's Script_Open, as a stand-in: records the request and shows a plain text in the
// pane it names.
class Tstand_in_help_pane final : public app_script::TScript_Executor {
 public:
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override {
    ASSERT_EQ(number, app_script::Script_Open);
    const auto& request = *reinterpret_cast<const app_script::TScript_Open_Record*>(data);
    work = request.Reference_Work;
    kind = request.Data_Kind;
    key = request.Key;
    target = request.Target;
    EXPECT_EQ(control, request.Target);
    if (!fill_content) return;
    // The text becomes the pane's content control, as the help pane's text view does.
    static_cast<app_script::TVLDR_Control*>(request.Target)->Insert_Content(new QLabel("Saving the error log: press Save."));
  }
  bool fill_content = true;
  int32_t work = -2, key = -2;
  uint8_t kind = 0;
  app_script::TScript_Control* target = nullptr;
};

TEST_F(Error_Dialog, TheHelpPopupOpensItsTopicInItsOwnPane) {
  app_shell::Start_Script_Stack();
  app_shell::Start_Window_List();
  app_shell::Start_Error_Report();
  app_script::Register_Window_Templates();
  Tstand_in_help_pane help_pane;
  // The help pane's commands: base 13500, category -(13500 div 500) - 1.
  app_script::Set_Script_Executor(-28, &help_pane);
  {
    app_dialogs::THelp_Popup_Dialog popup;
    EXPECT_EQ(popup.windowTitle(), "Help");
    popup.show();
    popup.Show_Topic(-1, 19);
    EXPECT_EQ(help_pane.work, -1);
    EXPECT_EQ(help_pane.kind, foundation::DK_Help);
    EXPECT_EQ(help_pane.key, -1) << "no help work in the catalogue: no topic key";
    EXPECT_EQ(help_pane.target, &popup.Window->Root_Pane());
    EXPECT_EQ(popup.Window->geometry(), popup.rect());
    EXPECT_TRUE(popup.Window->isVisible());
    const QList<QLabel*> shown = popup.Window->findChildren<QLabel*>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->text(), "Saving the error log: press Save.");
    dialog_test::Save_Picture(popup, "help_popup");
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
  }
  app_script::Set_Script_Executor(-28, nullptr);
  app_script::Free_Script_Class_List();
  app_shell::Finish_Error_Report();
  app_shell::Finish_Window_List();
  app_shell::Finish_Script_Stack();
}

// Once the topic is open, Esc without shift keys closes the window of the current pane when that
// pane has a content control: the binding to the indirect command 11 goes into the pane's own
// translator, replacing an earlier binding of Esc; a pane that used the program's translator gets
// its own copy, and the program's stays as it was. A current pane without content gets nothing.
// The focus destination is cleared either way.
TEST_F(Error_Dialog, TheHelpPopupBindsEscToCloseTheCurrentPanesWindow) {
  app_shell::Start_Script_Stack();
  app_shell::Start_Window_List();
  app_shell::Start_Error_Report();
  app_script::Register_Window_Templates();
  Tstand_in_help_pane help_pane;
  app_script::Set_Script_Executor(-28, &help_pane);
  const auto escape_commands = [](display::TTranslator& translator) {
    int32_t commands[4] = {};
    int32_t capacity = 4;
    const int32_t count = translator.Lookup_Key(27, 0, capacity, commands, 0);
    return std::vector<int32_t>(commands, commands + std::max(0, std::min(count, capacity)));
  };
  const std::vector<int32_t> program_escape = escape_commands(app_script::Global_Key_Translator());
  struct Tcase {
    bool content;
    bool own_translator;
    std::vector<int32_t> escape;
  } cases[] = {
      {true, true, {-11}},
      {true, false, {-11}},
      {false, false, {}},
  };
  for (const Tcase& c : cases) {
    help_pane.fill_content = c.content;
    app_dialogs::THelp_Popup_Dialog popup;
    app_script::TVLDR_Control& pane = popup.Window->Root_Pane();
    if (c.own_translator) {
      pane.Key_Translator = std::make_unique<display::TKey_Translator>();
      const int32_t earlier = -99;
      pane.Key_Translator->Define_Key(27, 0, 1, &earlier, 0);
    }
    popup.show();
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    pane.setFocusPolicy(Qt::StrongFocus);
    pane.setFocus();
    app_script::Set_Focus_Destination(&pane);
    popup.Show_Topic(-1, 19);
    EXPECT_EQ(app_script::Current_Control(), nullptr);
    EXPECT_EQ(pane.Key_Translator != nullptr, c.content || c.own_translator) << c.content << c.own_translator;
    if (pane.Key_Translator) {
      EXPECT_EQ(escape_commands(*pane.Key_Translator), c.escape) << c.content << c.own_translator;
    }
    EXPECT_EQ(escape_commands(app_script::Global_Key_Translator()), program_escape);
  }
  app_script::Set_Script_Executor(-28, nullptr);
  app_script::Free_Script_Class_List();
  app_shell::Finish_Error_Report();
  app_shell::Finish_Window_List();
  app_shell::Finish_Script_Stack();
}

}  // namespace
