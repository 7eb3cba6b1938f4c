/*
 * A dialog that runs typed macro commands and logs each command with its output, in a list and, if
 * the user wishes, in a file. Execute_ButtonClick leads the run: it logs the command, gives it to
 * the interpreter, runs it and logs the output. The same button aborts a run in progress, and its
 * caption is what tells the two states apart. While its window is active, the dialog also
 * remembers the control that was entered, which Macro_Dialog_Pane hands out.
 */
#include "app_script/macro_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>

#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_display/scrolling_listbox.h"
#include "app_script/entered_controls.h"
#include "app_script/macro_language.h"
#include "foundation/error_master.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {
namespace {

// More than a label: Execute_ButtonClick compares the button's text with it to know that a run is
// in progress.
const char* const ABORT_CAPTION = "Abort";

// A QPointer, so it turns null by itself if the pane is deleted while the dialog is active.
QPointer<QWidget> remembered_pane;

// The run-time error number of a failed file operation (the program's numbering).
uint32_t Io_Error_Code(int error, uint32_t otherwise) {
  // An error not listed gives the caller's own number: a full disk (ENOSPC) during a write shows
  // as 101, the fallback passed by Write_Log_Line.
  switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    default: return otherwise;
  }
}

// The run-time error of a log file that could not be opened: the file layer refuses a symbolic
// link at the name, a folder, a pipe or a device as access denied; otherwise the system's reason.
uint32_t Open_Failure_Code(uint32_t code) {
  return code == platform::ERR_ACCESS_DENIED ? 5 : Io_Error_Code(errno, 2);
}

void Error_Box(uint32_t code, const char* what) {
  app_core::Message_Box(foundation::Run_Time_Error_Text(code) + what, 0);
}

QFrame* Panel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  return panel;
}

QPushButton* Button(QWidget* parent, const char* name, const std::string& caption, int32_t help) {
  auto* button = new QPushButton(platform::ui::toolkit_text(caption), parent);
  button->setObjectName(name);
  // In a QDialog an auto-default button can be pressed by Enter; with this off, Enter is left to
  // keyPressEvent.
  button->setAutoDefault(false);
  button->setProperty(app_core::HELP_CONTEXT_PROPERTY, help);
  return button;
}

}  // namespace

TMacro_Dialog::TMacro_Dialog(QWidget* parent) : QDialog(parent) {
  setObjectName("Macro_Dialog");
  resize(677, 435);
  setProperty(app_core::HELP_CONTEXT_PROPERTY, int32_t(MACRO_DIALOG_HELP));
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Execute_Macro_Commands_1389()));
  setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint);
  // Not modal, so the panes can still be used while the dialog is open.
  setModal(false);

  Top_Panel = Panel(this, "Top_Panel");
  Top_Panel->setFixedHeight(65);
  Label1 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Command_To_Execute_1388()), Top_Panel);
  Label1->setObjectName("Label1");
  Command_Box = new QLineEdit(Top_Panel);
  Command_Box->setObjectName("Command_Box");
  Command_Box->setProperty(app_core::HELP_CONTEXT_PROPERTY, int32_t(MACRO_COMMAND_BOX_HELP));
  auto* top = new QVBoxLayout(Top_Panel);
  top->addWidget(Label1);
  top->addWidget(Command_Box);

  Result_Panel = Panel(this, "Result_Panel");
  Log_List = new display::TScrolling_ListBox(Result_Panel);
  Log_List->setObjectName("Log_List");
  Log_List->setProperty(app_core::HELP_CONTEXT_PROPERTY, int32_t(MACRO_LOG_HELP));
  auto* result = new QVBoxLayout(Result_Panel);
  result->setContentsMargins(0, 0, 0, 0);
  result->addWidget(Log_List);

  Panel1 = Panel(this, "Panel1");
  Panel1->setFixedHeight(31);
  Close_Button = Button(Panel1, "Close_Button", foundation::Msg_Close_130(), MACRO_CLOSE_HELP);
  Clear_Button = Button(Panel1, "Clear_Button", foundation::Msg_Clear_1386(), MACRO_CLEAR_HELP);
  Execute_Button = Button(Panel1, "Execute_Button", foundation::Msg_Execute_1387(), MACRO_EXECUTE_HELP);
  // The command box starts empty; Command_BoxChange enables the button once there is text.
  Execute_Button->setEnabled(false);
  Help_Button = Button(Panel1, "Help_Button", foundation::Msg_Help_138(), MACRO_HELP_BUTTON_HELP);
  Log_To_File = new QCheckBox("Log to file", Panel1);
  Log_To_File->setObjectName("Log_To_File");
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(4, 2, 4, 2);
  for (QWidget* w : {static_cast<QWidget*>(Close_Button), static_cast<QWidget*>(Clear_Button),
                     static_cast<QWidget*>(Execute_Button), static_cast<QWidget*>(Help_Button)})
    bottom->addWidget(w);
  bottom->addWidget(Log_To_File);
  bottom->addStretch();

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addWidget(Top_Panel);
  // The log is the only part that stretches; the panels above and below it have fixed heights.
  form->addWidget(Result_Panel, 1);
  form->addWidget(Panel1);

  // The user's own commands: every statement is allowed.
  Interpreter.Allow_Include_And_Launch = true;

  connect(Command_Box, &QLineEdit::textChanged, this, [this] { Command_BoxChange(); });
  connect(Execute_Button, &QPushButton::clicked, this, [this] { Execute_ButtonClick(); });
  connect(Clear_Button, &QPushButton::clicked, this, [this] { Clear_ButtonClick(); });
  connect(Close_Button, &QPushButton::clicked, this, [this] { close(); });
  connect(Help_Button, &QPushButton::clicked, this,
          [] { app_core::Show_Help_Context(MACRO_HELP_BUTTON_HELP, false); });
  connect(Log_To_File, &QCheckBox::clicked, this, [this] { Log_To_FileClick(); });
  connect(Log_List, &QListWidget::itemDoubleClicked, this, [this] { Log_Double_Click(); });
  Command_Box->setFocus();
}

TMacro_Dialog::~TMacro_Dialog() {
  // Losing activation already forgets the pane, so this is for a dialog destroyed while it is
  // still active.
  if (remembered_pane && isActiveWindow()) remembered_pane = nullptr;
}

// The box is cleared only after a run, so the button stays enabled meanwhile and can serve as
// Abort, unless the user empties the box.
void TMacro_Dialog::Command_BoxChange() { Execute_Button->setEnabled(!Command_Box->text().isEmpty()); }

// Goes through the button's click, so Enter during a run asks for an abort just as the mouse
// would.
void TMacro_Dialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter runs the command; in an empty box it does nothing (and never closes the dialog).
    if (Execute_Button->isEnabled()) Execute_Button->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Takes note of the entered control on activation and forgets it on deactivation, so the pane is
// known only while the user is working in this dialog. The event still goes on to QDialog.
bool TMacro_Dialog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    remembered_pane = Entered_Control();
  } else if (event->type() == QEvent::WindowDeactivate) {
    remembered_pane = nullptr;
  }
  return QDialog::event(event);
}

void TMacro_Dialog::Execute_ButtonClick() {
  // A second click can arrive here while the first call is still inside Run_Macro_Text. It only
  // asks for the abort; the first call then finishes and restores the caption.
  if (Execute_Button->text() == ABORT_CAPTION) {
    Request_Macro_Abort();
    return;
  }
  const std::string command = platform::ui::stored_text(Command_Box->text());
  Write_Log_Line(">" + command);
  Interpreter.Set_Text(command);
  Execute_Button->setText(ABORT_CAPTION);
  // The caption comes back however the run ends.
  struct TRestore {
    QPushButton* button;
    ~TRestore() { button->setText(platform::ui::toolkit_text(foundation::Msg_Execute_1387())); }
  } restore{Execute_Button};
  try {
    Run_Macro_Text(Interpreter);
  } catch (const std::exception& e) {
    // Another macro is running (this command arrived while it handled its window messages) or
    // the run failed: shown as the program shows an exception, and the dialog stays usable.
    app_core::Message_Box(e.what(), 0);
  }
  // Also reached after an exception, so each command is followed by an output entry.
  // Log_Double_Click relies on this alternation.
  Write_Log_Line(Interpreter.Output);
  Command_Box->clear();
  // The macro may have brought another window to the front, so the dialog takes the focus back for
  // the next command.
  raise();
  activateWindow();
}

void TMacro_Dialog::Clear_ButtonClick() { Interpreter.Clear(); }

// Puts a logged command back into the box for another run. Commands are on the even rows and
// output on the odd ones, so a double click on output does nothing. The leading ">" is cut off:
// ">beep" comes back as "beep".
void TMacro_Dialog::Log_Double_Click() {
  const int32_t index = Log_List->currentRow();
  if (index < 0 || index % 2 != 0) return;
  const std::string line = Log_List->Line(index);
  Command_Box->setText(platform::ui::toolkit_text(line.empty() ? line : line.substr(1)));
}

// Unticking needs no work, as Write_Log_Line looks at the box itself. Every failure below unticks
// it again; setChecked does not send clicked, so this method is not entered a second time.
void TMacro_Dialog::Log_To_FileClick() {
  if (!Log_To_File->isChecked()) return;
  QFileDialog chooser(this, "Log macros to file");
  chooser.setObjectName("File_Dialog");
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  chooser.setDefaultSuffix("log");
  chooser.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  // Points to the local chooser only while it is open, and is reset before the chooser goes out of
  // scope.
  File_Dialog = &chooser;
  const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
  File_Dialog = nullptr;
  if (!chosen) {
    Log_To_File->setChecked(false);
    return;
  }
  const std::string name = chooser.selectedFiles().first().toStdString();
  platform::File file;
  uint32_t code = 0;
  // Cleared so that an old errno is not taken for the reason of this failure; if the open leaves
  // it at 0, the fallback number 2 is shown.
  errno = 0;
  if (!file.open(name, platform::ACCESS_WRITE, platform::SHARE_READ_WRITE, platform::CREATE_ALWAYS, &code)) {
    Error_Box(Open_Failure_Code(code), " while creating log file");
    Log_To_File->setChecked(false);
    return;
  }
  file.close();
  // Stored only after the file could be opened, so a failed choice leaves the earlier name in
  // place.
  log_file_name_ = name;
  Log_To_File->setText(QString::fromStdString("Log to file " + name));
}

// The list gets the line first, so it is shown even if the file fails. The file is opened anew for
// every line, and an error leaves the box ticked, so the next line tries again.
void TMacro_Dialog::Write_Log_Line(const std::string& line) {
  Log_List->Add_Line(line);
  if (!Log_To_File->isChecked() || log_file_name_.empty()) return;
  platform::File file;
  uint32_t code = 0;
  errno = 0;
  if (!file.open(log_file_name_, platform::ACCESS_WRITE, platform::SHARE_READ_WRITE, platform::OPEN_ALWAYS, &code)) {
    Error_Box(Open_Failure_Code(code), " while appending to log file");
    return;
  }
  const std::string text = line + "\r\n";
  errno = 0;
  // The size is the place to write at, which appends: ">beep" and its line end fill bytes 120 to
  // 126 of a file that held 120. UINT64_MAX means that the size could not be read.
  const uint64_t end = file.size();
  if (end == UINT64_MAX || !file.write_at(end, text.data(), text.size()))
    Error_Box(Io_Error_Code(errno, 101), " while writing to log file");
}

// Null when the dialog is not active, when no control had been entered or when the pane has been
// deleted since, so callers must test it.
QWidget* Macro_Dialog_Pane() { return remembered_pane.data(); }

}  // namespace app_script
