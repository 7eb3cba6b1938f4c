// The message log's options forms with clicks and keys: the switches from VLDRMO.CFG, OK writing
// it, the Windows Messages form, Clear, and the form as the log's switch store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/message_options.h"
#include "current_pane_stub.h"
#include "dialog_fixture.h"
#include "modal_step.h"
#include "foundation/message_log.h"
#include "platform/files.h"

namespace {

using app_shell::TMessage_Options;
using app_shell::TProgram_Message_Log_Host;
using app_shell::TWindows_Options_Dialog;

class Lines final : public foundation::TMessage_Window {
 public:
  void Add_Line(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class Message_Options_Test : public dialog_test::Store_Test {
 protected:
  std::string File() const { return root_.native("prog/bin/VLDRMO.CFG"); }
  void Write(const std::string& text) { ASSERT_TRUE(platform::write_whole_file(File(), text)); }
  std::string Read() const {
    std::string text;
    platform::read_whole_file(File(), text);
    return text;
  }
  static std::vector<QCheckBox*> Nine(const TMessage_Options& form) {
    return {form.Dispatches, form.Errors, form.Scripts, form.Windows,   form.Render,
            form.Other,      form.Logging, form.Traces, form.Interfaces};
  }
  static std::string States(const TMessage_Options& form) {
    std::string states;
    for (const QCheckBox* box : Nine(form)) states += box->isChecked() ? '1' : '0';
    return states;
  }

  pane_stub::Tcurrent_pane framework_;
};

// The boxes start from the file, in its order; missing lines read as checked, a missing file
// gives the defaults.
TEST_F(Message_Options_Test, TheBoxesStartFromTheFile) {
  struct Case {
    const char* file;  // nullptr: no file
    const char* states;  // Dispatches, Errors, Scripts, Windows, Render, Other, Log to file, Traces, Interface
  } cases[] = {
      {nullptr, "111111000"},
      {"False\nFalse\nFalse\n", "000111111"},
      {"yes\nNo\n1\n0\nja\nVERD\n\nfalse\nTr\n", "101011101"},
      {"True\r\nTrue\r\nTrue\r\nTrue\r\nTrue\r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\n", "111111010"},
  };
  for (const Case& c : cases) {
    platform::delete_file(File());
    if (c.file) Write(c.file);
    TMessage_Options form;
    EXPECT_EQ(States(form), c.states) << (c.file ? c.file : "(no file)");
    EXPECT_TRUE(form.Save_Settings->isChecked());
    EXPECT_EQ(form.Log_To_File(), c.states[6] == '1');
  }
}

// Clicked boxes, then OK: the file holds the nine switches; without "Save settings" it is left;
// Escape closes with Cancel and writes nothing.
TEST_F(Message_Options_Test, OkWritesTheFileWhenSaveSettingsIsChecked) {
  platform::delete_file(File());
  {
    TMessage_Options form;
    form.show();
    for (QCheckBox* box : {form.Errors, form.Render, form.Traces, form.Logging})
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_EQ(States(form), "101101110");
    modal_step::Save_Dialog_Picture(form, "msglog_options");
    QTest::mouseClick(form.OK_Button, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), app_shell::mrOk);
  }
  EXPECT_EQ(Read(), "True\nFalse\nTrue\nTrue\nFalse\nTrue\nTrue\nTrue\nFalse\n");
  {
    TMessage_Options form;
    EXPECT_EQ(States(form), "101101110");  // read back as written
    form.show();
    QTest::mouseClick(form.Save_Settings, Qt::LeftButton, {}, QPoint(6, form.Save_Settings->height() / 2));
    QTest::mouseClick(form.Dispatches, Qt::LeftButton, {}, QPoint(6, form.Dispatches->height() / 2));
    QTest::mouseClick(form.OK_Button, Qt::LeftButton);
  }
  EXPECT_EQ(Read(), "True\nFalse\nTrue\nTrue\nFalse\nTrue\nTrue\nTrue\nFalse\n");
  {
    TMessage_Options form;
    form.show();
    QTest::mouseClick(form.Other, Qt::LeftButton, {}, QPoint(6, form.Other->height() / 2));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), app_shell::mrCancel);
  }
  EXPECT_EQ(Read(), "True\nFalse\nTrue\nTrue\nFalse\nTrue\nTrue\nTrue\nFalse\n");
  // A save that cannot be made is not reported and breaks nothing.
  platform::delete_file(File());
  platform::create_directory(File());
  TMessage_Options form;
  form.show();
  QTest::mouseClick(form.OK_Button, Qt::LeftButton);
  EXPECT_TRUE(platform::directory_exists(File()));
}

// Window messages: before the Windows Messages form exists the four noisy ones are left out; the
// form ("...") has a box per number and "All others"; after Clear nothing is logged.
TEST_F(Message_Options_Test, TheWindowsMessagesFormDecidesWhichWindowMessagesAreLogged) {
  TMessage_Options form;
  form.show();
  struct Number {
    int64_t number;
    bool logged;
  } defaults[] = {{15, false}, {160, false}, {280, false}, {512, false}, {0, true}, {14, true},
                  {16, true},  {876, true},  {877, true},  {100000, true}};
  for (const Number& n : defaults) EXPECT_EQ(form.Log_Window_Message(uint32_t(n.number)), n.logged) << n.number;
  EXPECT_EQ(form.Windows_Dialog(), nullptr);

  bool ran = false;
  modal_step::On_Modal<TWindows_Options_Dialog>(
      [&](TWindows_Options_Dialog& messages) {
        EXPECT_EQ(messages.windowTitle(), "Windows Messages");
        ASSERT_EQ(messages.Boxes.size(), 878u);
        EXPECT_EQ(messages.Boxes[15]->text(), "WM_PAINT");
        EXPECT_EQ(messages.Boxes[512]->text(), "WM_MOUSEMOVE");
        EXPECT_EQ(messages.Boxes[877]->text(), "All others");
        for (size_t i = 0; i < messages.Boxes.size(); ++i)
          ASSERT_EQ(messages.Boxes[i]->isChecked(), i != 15 && i != 160 && i != 280 && i != 512) << i;
        EXPECT_EQ(messages.Boxes[0]->geometry().topLeft(), QPoint(10, 2));
        EXPECT_EQ(messages.Boxes[1]->y(), 2 + messages.Boxes[0]->height() + 2);
        // WM_PAINT switched on, WM_CREATE (1) off, with the mouse.
        for (int number : {15, 1}) {
          QCheckBox* box = messages.Boxes[size_t(number)];
          messages.findChild<QScrollArea*>()->ensureWidgetVisible(box);
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        }
        modal_step::Save_Dialog_Picture(messages, "msglog_windows_messages");
        QTest::keyClick(&messages, Qt::Key_Escape);
      },
      ran);
  QTest::mouseClick(form.Windows_Options, Qt::LeftButton);
  ASSERT_TRUE(ran);
  ASSERT_NE(form.Windows_Dialog(), nullptr);
  EXPECT_FALSE(form.Windows_Dialog()->isVisible());
  EXPECT_TRUE(form.Log_Window_Message(15));
  EXPECT_FALSE(form.Log_Window_Message(1));
  EXPECT_TRUE(form.Log_Window_Message(100000));

  QTest::mouseClick(form.Clear_Button, Qt::LeftButton);
  for (uint32_t number : {0u, 15u, 300u, 876u, 877u, 100000u, 0xFFFFFFFFu})
    EXPECT_FALSE(form.Log_Window_Message(number)) << number;
  // Clear before the Windows Messages form exists makes it, all unchecked.
  TMessage_Options fresh;
  fresh.show();
  QTest::mouseClick(fresh.Clear_Button, Qt::LeftButton);
  ASSERT_NE(fresh.Windows_Dialog(), nullptr);
  EXPECT_FALSE(fresh.Log_Window_Message(16));
  EXPECT_FALSE(fresh.Log_Window_Message(5000));
}

// The form is the log's switch store, through the program's own host: made on the first message,
// a box changed takes effect for the next message, and the log forgets a form that is destroyed.
TEST_F(Message_Options_Test, TheLogUsesTheFormsBoxes) {
  TProgram_Message_Log_Host host;
  EXPECT_FALSE(host.Program_Closing());
  Lines window;
  foundation::Set_Message_Log_Host(&host);
  foundation::Set_Message_Window(&window);
  foundation::Forget_Message_Log_Switches();
  foundation::Log_Message("first", foundation::LOG_Scripts);
  foundation::Log_Outdent();
  auto* form = dynamic_cast<TMessage_Options*>(foundation::Message_Log_Switches());
  ASSERT_NE(form, nullptr);
  form->show();
  QTest::mouseClick(form->Scripts, Qt::LeftButton, {}, QPoint(6, form->Scripts->height() / 2));
  foundation::Log_Message("second", foundation::LOG_Scripts);
  foundation::Log_Outdent();
  QTest::mouseClick(form->Traces, Qt::LeftButton, {}, QPoint(6, form->Traces->height() / 2));
  foundation::Log_Message("third", foundation::LOG_Traces);
  foundation::Log_Outdent();
  EXPECT_EQ(window.lines, (std::vector<std::string>{"first", "third"}));
  delete form;
  EXPECT_EQ(foundation::Message_Log_Switches(), nullptr);
  foundation::Forget_Message_Window();
  foundation::Set_Message_Log_Host(nullptr);
}

}  // namespace
