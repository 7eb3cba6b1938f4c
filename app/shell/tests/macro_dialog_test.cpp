// The macro dialog on Qt's offscreen platform, driven by keys and clicks: commands and their
// outputs in the log, Enter in an empty box, double clicks on command and output lines,
// variables kept until Clear, the Abort button during a run, and the log written to a file with
// its failures. Its picture goes to build/tests/script_output/macro_dialog.png.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_display/scrolling_listbox.h"
#include "app_script/entered_controls.h"
#include "app_script/macro_dialog.h"
#include "app_script/macro_language.h"
#include "foundation/error_master.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
namespace fs = std::filesystem;

class Tboxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t,
                           bool&, int32_t) override {
    shown.push_back(text);
    return app_core::RESULT_OK;
  }
  std::vector<std::string> shown;
};

// The program's messages handled between statements: clicks Execute (then "Abort") at the
// statement asked for.
class Tclicking_host final : public TMacro_Host {
 public:
  void Handle_Pending_Messages() override {
    ++statements;
    if (dialog && statements == click_at) dialog->Execute_Button->click();
  }
  TMacro_Dialog* dialog = nullptr;
  int click_at = 0;
  int statements = 0;
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Macro_Dialog : public road_test::Road {
 protected:
  Macro_Dialog() {
    app_core::Set_Message_Box_Face(&boxes);
    Set_Macro_Host(&host);
    dialog.show();
    folder = (fs::path(testing::TempDir()) / ("macro_dialog_" + std::to_string(getpid()))).lexically_normal().string();
    fs::create_directories(folder);
  }
  ~Macro_Dialog() override {
    Set_Macro_Host(nullptr);
    app_core::Set_Message_Box_Face(nullptr);
    fs::remove_all(folder);
  }
  // Types the text into the command box and presses Enter.
  void Run(const QString& text) {
    QTest::keyClicks(dialog.Command_Box, text);
    QTest::keyClick(dialog.Command_Box, Qt::Key_Return);
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < dialog.Log_List->count(); ++i) lines.push_back(dialog.Log_List->Line(i));
    return lines;
  }
  void Double_Click(int row) {
    QListWidgetItem* item = dialog.Log_List->item(row);
    const QPoint at = dialog.Log_List->visualItemRect(item).center();
    QTest::mouseClick(dialog.Log_List->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dialog.Log_List->viewport(), Qt::LeftButton, {}, at);
  }
  // Checks "Log to file" and answers the file dialog with the name (cancels it with "").
  void Choose_Log_File(const std::string& name) {
    QTimer::singleShot(0, [this, name] {
      ASSERT_NE(dialog.File_Dialog, nullptr);
      EXPECT_EQ(dialog.File_Dialog->windowTitle(), "Log macros to file");
      EXPECT_EQ(dialog.File_Dialog->defaultSuffix(), "log");
      if (name.empty()) {
        static_cast<QDialog*>(dialog.File_Dialog)->reject();
        return;
      }
      dialog.File_Dialog->selectFile(QString::fromStdString(name));
      static_cast<QDialog*>(dialog.File_Dialog)->accept();
    });
    QTest::mouseClick(dialog.Log_To_File, Qt::LeftButton);
  }

  Tboxes boxes;
  Tclicking_host host;
  TMacro_Dialog dialog;
  std::string folder;
};

// Each control keeps its help topic under the property the program's help lookup reads, so F1
// and context help reach it.
TEST_F(Macro_Dialog, HelpContextsReachTheHelpLookup) {
  const struct {
    QWidget* control;
    int32_t context;
  } cases[] = {
      {&dialog, MACRO_DIALOG_HELP},          {dialog.Command_Box, MACRO_COMMAND_BOX_HELP},
      {dialog.Close_Button, MACRO_CLOSE_HELP}, {dialog.Clear_Button, MACRO_CLEAR_HELP},
      {dialog.Execute_Button, MACRO_EXECUTE_HELP}, {dialog.Help_Button, MACRO_HELP_BUTTON_HELP},
      {dialog.Log_List, MACRO_LOG_HELP},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.control->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), c.context) << c.context;
}

TEST_F(Macro_Dialog, CommandsAndOutputsFillTheLogAndVariablesLastUntilClear) {
  EXPECT_EQ(dialog.objectName(), "Macro_Dialog");
  EXPECT_EQ(dialog.windowTitle(), "Execute macro commands");
  EXPECT_EQ(dialog.size(), QSize(677, 435));
  EXPECT_FALSE(dialog.isModal());
  EXPECT_FALSE(dialog.Execute_Button->isEnabled());

  // Enter in the empty box does nothing, and the dialog stays.
  QTest::keyClick(dialog.Command_Box, Qt::Key_Return);
  QTest::keyClick(dialog.Command_Box, Qt::Key_Enter);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(dialog.isVisible());

  QTest::keyClicks(dialog.Command_Box, "$A");
  EXPECT_TRUE(dialog.Execute_Button->isEnabled());
  QTest::keyClick(dialog.Command_Box, Qt::Key_Backspace);
  QTest::keyClick(dialog.Command_Box, Qt::Key_Backspace);
  EXPECT_FALSE(dialog.Execute_Button->isEnabled());

  Run("$A = \"kept\"");
  EXPECT_TRUE(dialog.Command_Box->text().isEmpty());
  EXPECT_FALSE(dialog.Execute_Button->isEnabled());
  EXPECT_EQ(dialog.Execute_Button->text(), "&Execute");
  Run("$a");
  // A command that reports nothing shows the output before it again.
  Run("$B = 1");
  Run("no_such_word");
  QTest::mouseClick(dialog.Clear_Button, Qt::LeftButton);
  Run("$A");
  EXPECT_EQ(Log(), (std::vector<std::string>{">$A = \"kept\"", "", ">$a", "kept", ">$B = 1", "kept",
                                             ">no_such_word", "Error: Illegal command: NO_SUCH_WORD", ">$A", ""}));

  fs::create_directories(SCRIPT_OUTPUT_DIR);
  EXPECT_TRUE(dialog.grab().save(SCRIPT_OUTPUT_DIR "/macro_dialog.png"));
}

TEST_F(Macro_Dialog, ADoubleClickOnACommandLineTakesItBackAndOnAnOutputLineDoesNothing) {
  Run("$X = \"seven\"");
  Run("$X");
  EXPECT_EQ(Log(), (std::vector<std::string>{">$X = \"seven\"", "", ">$X", "seven"}));
  ASSERT_EQ(Log().size(), 4u);
  Double_Click(3);
  EXPECT_TRUE(dialog.Command_Box->text().isEmpty());
  Double_Click(1);
  EXPECT_TRUE(dialog.Command_Box->text().isEmpty());
  Double_Click(2);
  EXPECT_EQ(dialog.Command_Box->text(), "$X");
  EXPECT_TRUE(dialog.Execute_Button->isEnabled());
}

TEST_F(Macro_Dialog, AbortStopsTheRunningCommand) {
  host.dialog = &dialog;
  host.click_at = 3;
  // A command box holds one line: the endless loop is one line of statements.
  Run("$N = 0  TOP:  $N = 1  GOTO TOP");
  EXPECT_GE(host.statements, 3);
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "Macro aborted by user request");
  EXPECT_EQ(dialog.Execute_Button->text(), "&Execute");
  EXPECT_FALSE(Macro_Abort_Requested());
  // The next command runs normally.
  host.dialog = nullptr;
  Run("42");
  EXPECT_EQ(Log().back(), "42");
}

// A command given while another macro runs (the dialog's events are handled between that macro's
// statements) cannot run: the box says why and the dialog stays usable.
TEST_F(Macro_Dialog, ACommandWhileAnotherMacroRunsIsRefusedWithABox) {
  class Tnested_host final : public TMacro_Host {
   public:
    void Handle_Pending_Messages() override {
      if (typed) return;
      typed = true;
      QTest::keyClicks(dialog->Command_Box, "1");
      QTest::keyClick(dialog->Command_Box, Qt::Key_Return);
    }
    TMacro_Dialog* dialog = nullptr;
    bool typed = false;
  } nested;
  nested.dialog = &dialog;
  Set_Macro_Host(&nested);
  TMacro_Interface other;
  other.Lines = {"2"};
  Run_Macro_Text(other);
  Set_Macro_Host(&host);
  EXPECT_EQ(other.Output, "2");
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"A macro is already running"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{">1", ""}));
  EXPECT_EQ(dialog.Execute_Button->text(), "&Execute");
  Run("3");
  EXPECT_EQ(Log().back(), "3");
}

TEST_F(Macro_Dialog, TheLogGoesToTheChosenFileLineByLine) {
  const std::string name = folder + "/macros.log";
  { std::ofstream(name) << "old text\n"; }
  Choose_Log_File(name);
  EXPECT_TRUE(dialog.Log_To_File->isChecked());
  EXPECT_EQ(dialog.Log_To_File->text().toStdString(), "Log to file " + name);
  EXPECT_EQ(Read(name), "");
  Run("1");
  Run("$V");
  EXPECT_EQ(Read(name), ">1\r\n1\r\n>$V\r\n\r\n");

  // Unchecked: no more lines, and the caption stays.
  QTest::mouseClick(dialog.Log_To_File, Qt::LeftButton);
  EXPECT_FALSE(dialog.Log_To_File->isChecked());
  Run("2");
  EXPECT_EQ(Read(name), ">1\r\n1\r\n>$V\r\n\r\n");
  EXPECT_EQ(dialog.Log_To_File->text().toStdString(), "Log to file " + name);
  EXPECT_TRUE(boxes.shown.empty());

  // A cancelled choice unchecks the box.
  Choose_Log_File("");
  EXPECT_FALSE(dialog.Log_To_File->isChecked());
  // A name without an extension gets ".log".
  Choose_Log_File(folder + "/session");
  EXPECT_EQ(dialog.Log_To_File->text().toStdString(), "Log to file " + folder + "/session.log");
  EXPECT_TRUE(fs::exists(folder + "/session.log"));
}

TEST_F(Macro_Dialog, FilesThatCannotBeWrittenAreToldAndTheLinesStayInTheList) {
  // A file in a folder that does not exist cannot be made (the system says no such file).
  Choose_Log_File(folder + "/absent/macros.log");
  EXPECT_FALSE(dialog.Log_To_File->isChecked());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], foundation::Run_Time_Error_Text(2) + " while creating log file");

  // The chosen file replaced by a folder: each line's append fails, the list keeps it.
  const std::string name = folder + "/macros.log";
  Choose_Log_File(name);
  ASSERT_TRUE(dialog.Log_To_File->isChecked());
  fs::remove(name);
  fs::create_directory(name);
  Run("5");
  EXPECT_EQ(Log(), (std::vector<std::string>{">5", "5"}));
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{foundation::Run_Time_Error_Text(2) + " while creating log file",
                                                   foundation::Run_Time_Error_Text(5) + " while appending to log file",
                                                   foundation::Run_Time_Error_Text(5) + " while appending to log file"}));

  // A file that opens but takes no more bytes (the process may write no larger file): each line's
  // write fails.
  boxes.shown.clear();
  QTest::mouseClick(dialog.Log_To_File, Qt::LeftButton);
  Choose_Log_File(folder + "/full.log");
  ASSERT_TRUE(dialog.Log_To_File->isChecked());
  {
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &before);
    rlimit kept{};
    ::getrlimit(RLIMIT_FSIZE, &kept);
    rlimit tiny = kept;
    tiny.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    Run("6");
    ::setrlimit(RLIMIT_FSIZE, &kept);
    ::sigaction(SIGXFSZ, &before, nullptr);
  }
  EXPECT_EQ(Log(), (std::vector<std::string>{">5", "5", ">6", "6"}));
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{foundation::Run_Time_Error_Text(101) + " while writing to log file",
                                                   foundation::Run_Time_Error_Text(101) + " while writing to log file"}));
}

// The log is never written through a symbolic link at its name: a link chosen as the log file, or
// one put where the chosen file was, is refused and the file it points to stays as it was.
TEST_F(Macro_Dialog, TheLogIsNeverWrittenThroughALink) {
  const std::string target = folder + "/target.txt";
  { std::ofstream(target) << "kept\n"; }
  fs::create_symlink(target, folder + "/link.log");
  Choose_Log_File(folder + "/link.log");
  EXPECT_FALSE(dialog.Log_To_File->isChecked());
  EXPECT_EQ(boxes.shown, std::vector<std::string>{foundation::Run_Time_Error_Text(5) + " while creating log file"});

  const std::string name = folder + "/macros.log";
  Choose_Log_File(name);
  ASSERT_TRUE(dialog.Log_To_File->isChecked());
  fs::remove(name);
  fs::create_symlink(target, name);
  Run("7");
  EXPECT_EQ(Log(), (std::vector<std::string>{">7", "7"}));
  EXPECT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown.back(), foundation::Run_Time_Error_Text(5) + " while appending to log file");
  EXPECT_EQ(Read(target), "kept\n");
}

TEST_F(Macro_Dialog, WhileActiveItRemembersThePaneCommandsApplyTo) {
  QWidget pane;
  Enter_Control(&pane);
  ASSERT_EQ(Entered_Control(), &pane);
  dialog.hide();
  EXPECT_EQ(Macro_Dialog_Pane(), nullptr);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(Macro_Dialog_Pane(), &pane);
  dialog.hide();
  EXPECT_EQ(Macro_Dialog_Pane(), nullptr);
}

}  // namespace
