#pragma once
// TMainForm, the compiler program's window: three pages in a page control.
//
// Auto: the folder list (the folders of the folder shown, which is the process's current
// directory), the source files (*.ktx) of that folder in two sorted lists, Available and In Use,
// with buttons that move one or all names between them, and four buttons that make every In Use
// source up to a verified source, a dynamic, a static or an indexed work by file age: each step
// runs only when its target is older than its input.
// Manual: one command on files chosen in the open dialog, and Edit, which opens chosen sources
// with their associated program.
// Status: the file, the sections and the progress of the running command, the message list and
// the status bar.
//
// Every command goes through Run_Command, which hands the engine the status display and, for a
// compile, the build logger. While a command runs the window handles its events (the status
// display pumps them): a further command is refused with message 63, and closing the window asks
// message 45; Yes stops the engine at its next check, and the program ends once the command has
// returned.
#include <QListWidget>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "host.h"
#include "loggers.h"
#include "status.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace compiler {

// A file list of the Auto page: a name dragged from the other list moves to it, and Shift+Enter
// moves the selected name to the other list.
class TFile_ListBox : public QListWidget {
 public:
  explicit TFile_ListBox(QWidget* parent);
  std::function<void(QListWidget* source)> On_Drop;
  std::function<void()> On_Shift_Enter;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// What became of the commands of a run, for the program's exit status.
struct TRun_Outcome {
  bool errors = false;             // the engine reported an error
  bool aborted = false;            // the user stopped a command
  bool exception = false;          // an exception was reported
  bool extension_refused = false;  // a file of the wrong kind was named
  bool closed_while_busy = false;  // the window was closed during a command
};

class TMainForm : public QMainWindow, private TStatus_View {
 public:
  // work_directory: where the log files lie, with a trailing separator.
  TMainForm(TCompiler_Host& host, const std::string& work_directory);
  ~TMainForm() override;

  // Runs one command on one file (completed with the folder shown when it names none); false
  // when the user stopped it. `failed`, when given, tells whether the engine reported an error.
  // Raises what the engine binding or the log file raise.
  bool Run_Command(const std::string& file, TCommand command, bool* failed = nullptr);
  // The command of the command line: nothing runs for a file of the wrong kind; the status bar
  // ends with "Done", "Aborted" or, before the exception goes on, "Exception".
  void Run_Command_Line_Command(const std::string& file, TCommand command);
  // The command line's command, run when the program is first idle.
  void Queue_Command(TCommand command, const std::string& file);
  bool Take_Pending_Command(TCommand& command, std::string& file);

  // The make: the file's target kind (1 dynamic, 2 static, 3 index) made by file age. False when
  // a step was stopped by the user, or failed (the engine reported an error in it: its command is
  // then in `failed`); no further step runs.
  bool Make_Target(const std::string& file, TFile_Kind target, std::optional<TCommand>& failed);
  // Makes each In Use source in turn. The first that does not get made ends the make: a failed
  // step is named in the status bar (message 65, "Compile failed for hymns.ktx: the make stopped
  // there"), a stopped one appends "Aborted"; "Make complete" only when every source was made.
  void Make_In_Use(TFile_Kind target);
  enum class TBatch_Source { In_Use, Chosen };
  void Run_Batch(TCommand command, TBatch_Source source);
  // The open dialog with one filter; every chosen file must have the kind's extension.
  bool Choose_Files(TFile_Kind kind, const std::string& description, const std::string& pattern,
                    std::vector<std::string>& files);

  // Buttons.
  void Verify_ButtonClick();
  void Dynamic_ButtonClick();
  void Static_ButtonClick();
  void Indexed_ButtonClick();
  void Edit_ButtonClick();
  void MarkReferences_ButtonClick();
  void ManualVerify_ButtonClick();
  void ManualCompile_ButtonClick();
  void ManualOptimize_ButtonClick();
  void ManualStatic_ButtonClick();
  void ManualIndex_ButtonClick();
  void All_To_InUseClick();
  void All_To_AvailableClick();
  void One_To_InUseClick();
  void One_To_AvailableClick();

  // Folders and lists.
  void Set_Folder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  void Directory_ListBoxChange();
  void Files_HiddenListBoxChange();
  void Move_Selected(QListWidget* from, QListWidget* to);
  void Update_Buttons();
  // A file named without a folder in the folder shown; a Windows path through the path layer.
  std::string Complete_Path(const std::string& file) const;

  // Runs a handler of the window; an exception it raises goes to the exception report.
  void Guarded(const std::function<void()>& handler);

  bool Busy() const { return busy_; }
  TStatus& Status() { return *status_; }
  TRun_Outcome& Outcome() { return outcome_; }
  std::string Status_Text() const;
  void Set_Status_Text(const std::string& text);
  void Append_Status_Text(const std::string& text);
  // The names of a list, in its order.
  static std::vector<std::string> Names(const QListWidget* list);

  QTabWidget* Compiler_PageControl;
  QWidget* Auto_Sheet;
  QWidget* Manual_Sheet;
  QWidget* Status_Sheet;
  QLabel* Folder_Label;
  QListWidget* Directory_ListBox;
  TFile_ListBox* Available_ListBox;
  TFile_ListBox* InUse_ListBox;
  QPushButton* One_To_InUse;
  QPushButton* All_To_InUse;
  QPushButton* All_To_Available;
  QPushButton* One_To_Available;
  QPushButton* Verify_Button;
  QPushButton* Dynamic_Button;
  QPushButton* Static_Button;
  QPushButton* Indexed_Button;
  QPushButton* Edit_Button;
  QPushButton* MarkReferences_Button;
  QPushButton* ManualVerify_Button;
  QPushButton* ManualCompile_Button;
  QPushButton* ManualOptimize_Button;
  QPushButton* ManualStatic_Button;
  QPushButton* ManualIndex_Button;
  QLabel* FileLabel;
  QLabel* MajorLabel;
  QLabel* MinorLabel;
  QLabel* MinorStatusLabel;
  QProgressBar* MinorProgress;
  QPlainTextEdit* MessageMemo;
  QStatusBar* StatusBar;

 protected:
  void closeEvent(QCloseEvent* event) override;     // FormClose
  void showEvent(QShowEvent* event) override;       // FormShow
  void keyPressEvent(QKeyEvent* event) override;    // FormKeyPress

 private:
  // The status display's view.
  void Set_Major_Section(const std::string& text) override;
  void Set_Minor_Section(const std::string& text) override;
  void Set_Count_Text(const std::string& text) override;
  void Set_Progress(int32_t percent) override;
  void Show_Progress_Bar(bool bar) override;
  void Clear_Message_List() override;
  void Add_Message_List_Line(const std::string& line) override;
  void Pump() override;

  void Build_Auto_Sheet();
  void Build_Manual_Sheet();
  void Build_Status_Sheet();
  // True (after message 63) when a command runs.
  bool Refuse_While_Busy();
  // A command of the Manual page on files chosen in the open dialog.
  void Run_Manual(TCommand command);
  // Calls the command's engine operation on the path without its extension; true when the
  // engine reported an error (a compile's result code, or an error through the status display).
  bool Call_Engine(TCommand command, const std::string& stem);

  TCompiler_Host& host_;
  std::unique_ptr<TStatus> status_;
  std::unique_ptr<TCompiler_Logger> logger_;
  QLabel* status_text_;
  std::vector<std::string> files_hidden_;
  std::string folder_;
  bool busy_ = false;
  bool pending_ = false;
  TCommand pending_command_ = CMD_MARK;
  std::string pending_file_;
  TRun_Outcome outcome_;
};

// Compares the file's extension with the kind's, without regard to case; when they differ, a
// beep and message 37 in a box captioned message 36.
bool Check_Extension(const std::string& file, TFile_Kind kind);

// The text of an error code of Shell_Open (messages 47 to 62).
std::string Shell_Open_Error_Text(int code);

}  // namespace compiler
