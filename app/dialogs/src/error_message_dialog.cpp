/*
 * Shows an error text in a modal dialog that lets the user continue, end the program, save the
 * text or open help, and hands the choice back to the caller. Show_Error_Message drives it: it
 * joins the caller's text with the details of a pending engine error, fills the memo, shows the
 * dialog and finally clears the engine's exception. The choice travels in Answer, not in the
 * dialog's result. Saving reads the lines back from the memo, so the file holds what was on
 * display. A watcher, when set, is handed the dialog once it is running.
 */
#include "app_dialogs/error_message_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t ERROR_HELP_CONTEXT = 19;
// The engine state that means no engine error is pending.
constexpr int32_t NO_ENGINE_ERROR = 7;

// A hint as a tool tip: its carriage returns break lines.
QString hint(const std::string& text) {
  QString tip = platform::ui::toolkit_text(text);
  tip.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return tip;
}
// A hint of the application options; its default while there are no options to read without
// starting the engine (the dialog may report that the engine failed to start).
std::string error_hint(const std::string& name, const std::string& default_text) {
  if (!app_core::Option_Store_Available()) return default_text;
  // A failure while reading a hint must not keep the error dialog from appearing, so an exception
  // here ends in the default text.
  try {
    return app_core::Load_Hint(name, default_text, std::nullopt, true);
  } catch (const std::exception&) {
    return default_text;
  }
}

// The function lives in a local static, made on first use, so it can be set at any point in
// start-up. It is empty until then, and Show_Error_Message tests for that before calling it.
std::function<void(TErrorMessageDlg&)>& watcher() {
  static std::function<void(TErrorMessageDlg&)> set;
  return set;
}

}  // namespace

std::string Error_Log_Folder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

// Builds the controls, prepares the save dialog once for repeated use and connects the buttons.
// The caption given here holds only until Show_Error_Message replaces it with the engine's state
// text.
TErrorMessageDlg::TErrorMessageDlg() {
  setObjectName(QStringLiteral("ErrorMessageDlg"));
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Error_194()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, ERROR_HELP_CONTEXT);
  resize(480, 260);
  Error_Text = new QPlainTextEdit(this);
  Error_Text->setReadOnly(true);
  // The memo takes no return key: Enter reaches the default button.
  Error_Text->setTabChangesFocus(true);
  Error_OK = new QPushButton(platform::ui::toolkit_text(foundation::Msg_OK_145()), this);
  Error_Close = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Close_130()), this);
  Error_Save = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Save_157()), this);
  Error_Help = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Help_137()), this);
  Error_OK->setDefault(true);

  Error_Text->setToolTip(hint(error_hint(
      "Error_Tech_Support",
      "If this error can be reproduced \rplease save this error log and \rcontact technical support.")));
  Error_OK->setToolTip(
      hint(error_hint("Error_Continue_Application",
                      "Continue the application.  Warning!  The application may not run properly.")));
  Error_Close->setToolTip(platform::ui::toolkit_text(foundation::Msg_Terminate_The_Application_498()));
  Error_Save->setToolTip(platform::ui::toolkit_text(foundation::Msg_Save_The_Error_Message_431()));

  const std::string extension = foundation::Msg_Err_1095();
  const std::string file_name = foundation::Msg_Error_Log_1096() + extension;
  Error_Save_Dialog = new QFileDialog(this);
  Error_Save_Dialog->setObjectName(QStringLiteral("Error_Save_Dialog"));
  Error_Save_Dialog->setOption(QFileDialog::DontUseNativeDialog);
  Error_Save_Dialog->setAcceptMode(QFileDialog::AcceptSave);
  Error_Save_Dialog->setFileMode(QFileDialog::AnyFile);
  // Asks before an existing file is replaced.
  Error_Save_Dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
  // The suffix is handed over without its leading dot: ".log" would become "log". A text of one
  // character or none is passed as it is, so the substr call never runs on it.
  Error_Save_Dialog->setDefaultSuffix(platform::ui::toolkit_text(extension.size() > 1 && extension[0] == '.' ? extension.substr(1) : extension));
  Error_Save_Dialog->setNameFilter(platform::ui::toolkit_text(foundation::Msg_Error_Log_1096() + " (*" + extension + ")"));
  Error_Save_Dialog->setDirectory(QString::fromStdString(Error_Log_Folder()));
  Error_Save_Dialog->selectFile(platform::ui::toolkit_text(file_name));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // The list order is the order on screen, and the stretch added before it pushes the row to the
  // right.
  for (QPushButton* button : {Error_OK, Error_Close, Error_Save, Error_Help}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Error_Text);
  layout->addLayout(buttons);

  connect(Error_OK, &QPushButton::clicked, this, [this] {
    Answer = TError_Dialog_Answer::Continue;
    accept();
  });
  // Answer is set before reject, because rejecting ends the modal loop and Show_Error_Message
  // reads Answer right after it.
  connect(Error_Close, &QPushButton::clicked, this, [this] {
    Answer = TError_Dialog_Answer::Terminate;
    reject();
  });
  connect(Error_Help, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(ERROR_HELP_CONTEXT, false); });
  // Neither outcome closes the error dialog. Cancelling the file choice changes nothing, and after
  // a save the user must still choose whether to continue.
  connect(Error_Save, &QPushButton::clicked, this, [this] {
    if (Error_Save_Dialog->exec() != QDialog::Accepted) return;
    const QStringList chosen = Error_Save_Dialog->selectedFiles();
    if (!chosen.isEmpty()) Save_Error_Text(chosen.first().toStdString());
  });
}

// Splits the memo at its line breaks and keeps empty lines, so an empty memo gives one empty line
// and not an empty list. Each line is turned from the toolkit's text back into the stored form.
std::vector<std::string> TErrorMessageDlg::Error_Lines() const {
  std::vector<std::string> lines;
  for (const QString& line : Error_Text->toPlainText().split(QLatin1Char('\n'))) lines.push_back(platform::ui::stored_text(line));
  return lines;
}

// Writes each line with a newline after it, the last one too: lines "a" and "b" become "a\nb\n".
// The caption names the path only after the write has succeeded.
bool TErrorMessageDlg::Save_Error_Text(const std::string& path) {
  std::string text;
  for (const std::string& line : Error_Lines()) text += line + "\n";
  uint32_t error = 0;
  if (!platform::write_whole_file(path, text, &error)) {
    // The caption stays and the dialog stays open.
    app_core::Message_Box("Cannot create file \"" + path + "\". " + platform::error_text(error), 0);
    return false;
  }
  setWindowTitle(platform::ui::toolkit_text(foundation::Substitute_1(foundation::Msg_Error_Saved_To_290(), path)));
  return true;
}

void TErrorMessageDlg::keyPressEvent(QKeyEvent* event) {
  // Esc leaves as OK does: the caller ends the program in order.
  if (event->key() == Qt::Key_Escape) {
    // The dialog's result can't tell the choices apart: Esc rejects with Continue, while the close
    // button rejects with Terminate.
    Answer = TError_Dialog_Answer::Continue;
    reject();
    return;
  }
  app_shell::TDialog::keyPressEvent(event);
}

void Set_Error_Dialog_Watcher(std::function<void(TErrorMessageDlg&)> set) { watcher() = std::move(set); }

// Blocks until the user has answered. The dialog is a local object, so a watcher must not keep its
// reference after this returns.
TError_Dialog_Answer Show_Error_Message(const std::string& text) {
  TErrorMessageDlg dialog;
  const int32_t state = app_core::Engine_State();
  const std::string state_text = app_core::Engine_State_Text(state);
  dialog.setWindowTitle(platform::ui::toolkit_text(state_text));
  std::vector<std::string> lines{text};
  // With no engine error pending, the memo holds the caller's text alone. Otherwise the state text
  // follows it, and then the lines the engine bridge adds.
  if (state != NO_ENGINE_ERROR) {
    lines.push_back(state_text);
    app_core::Engine_Error_Lines(lines, false);
  }
  QString memo;
  for (size_t i = 0; i < lines.size(); ++i) memo += (i ? "\n" : "") + platform::ui::toolkit_text(lines[i]);
  dialog.Error_Text->setPlainText(memo);
  const bool screen = QGuiApplication::platformName() != QLatin1String("offscreen");
  // A watcher gets the dialog even on the offscreen platform, so this test comes before the one
  // for a screen.
  if (watcher()) {
    // The timer is queued before the modal call, which blocks, and fires once that call's event
    // loop runs. Calling the watcher directly would reach a dialog not yet shown.
    QTimer::singleShot(0, &dialog, [&dialog] { watcher()(dialog); });
    dialog.Show_Modal();
  } else if (screen) {
    dialog.Show_Modal();
  } else {
    // No screen: the platform's box reports the memo (headless, on standard error) and answers.
    std::string shown_text;
    for (size_t i = 0; i < lines.size(); ++i) shown_text += (i ? "\r\n" : "") + lines[i];
    // The dialog is never shown on this path and no button sets Answer, so the caller gets the
    // value it was constructed with.
    platform::message_box(shown_text.c_str(), state_text.c_str(), platform::MB_OK | platform::MB_ICONERROR);
  }
  // Comes last, since the state and the error lines above are read from the engine's pending
  // error.
  app_core::Clear_Engine_Exception();
  return dialog.Answer;
}

}  // namespace app_dialogs
