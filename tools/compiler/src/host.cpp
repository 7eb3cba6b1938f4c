/*
 * Connects the compiler program to the desktop through Qt. Message boxes arrive as flag words in
 * the Windows style; show_box turns them into a QMessageBox and the pressed button back into an
 * answer code, once Install_Qt_Message_Boxes has registered it. TQt_Host covers the open dialog,
 * the opening of files and the exception report. Its unattended flag, fixed at construction, keeps
 * the dialog and the report from waiting for a user.
 */
#include "host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>

#include "exception_form.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"

namespace compiler {
namespace {

QString shown(const char* bytes) { return platform::ui::toolkit_text(bytes); }

int show_box(const char* text, const char* caption, uint32_t flags) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(shown(caption));
  box.setText(shown(text));
  switch (flags & 0xF0) {
    case platform::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case platform::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case platform::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case platform::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice {
    QMessageBox::StandardButton button;
    int answer;
  };
  // The order of the choices matters: the default button is picked by its index, and the first
  // entry is the last resort for an answer.
  std::vector<Choice> choices;
  switch (flags & 0xF) {
    case platform::MB_OKCANCEL:
      choices = {{QMessageBox::Ok, platform::IDOK}, {QMessageBox::Cancel, platform::IDCANCEL}};
      break;
    case platform::MB_ABORTRETRYIGNORE:
      choices = {{QMessageBox::Abort, platform::IDABORT},
                 {QMessageBox::Retry, platform::IDRETRY},
                 {QMessageBox::Ignore, platform::IDIGNORE}};
      break;
    case platform::MB_YESNOCANCEL:
      choices = {{QMessageBox::Yes, platform::IDYES},
                 {QMessageBox::No, platform::IDNO},
                 {QMessageBox::Cancel, platform::IDCANCEL}};
      break;
    case platform::MB_YESNO:
      choices = {{QMessageBox::Yes, platform::IDYES}, {QMessageBox::No, platform::IDNO}};
      break;
    case platform::MB_RETRYCANCEL:
      choices = {{QMessageBox::Retry, platform::IDRETRY}, {QMessageBox::Cancel, platform::IDCANCEL}};
      break;
    default:
      choices = {{QMessageBox::Ok, platform::IDOK}};
      break;
  }
  QMessageBox::StandardButtons buttons;
  for (const Choice& c : choices) buttons |= c.button;
  box.setStandardButtons(buttons);
  // With Yes, No and Cancel, MB_DEFBUTTON3 gives index 2, Cancel. An index beyond the list, such
  // as 1 for a box with OK alone, falls back to the first button.
  const size_t preferred = (flags & platform::MB_DEFBUTTON3) ? 2 : (flags & platform::MB_DEFBUTTON2) ? 1 : 0;
  box.setDefaultButton(choices[preferred < choices.size() ? preferred : 0].button);
  const int pressed = box.exec();
  for (const Choice& c : choices)
    if (pressed == c.button) return c.answer;
  // Closed without a button: the box's Cancel or No, else its only answer.
  for (const Choice& c : choices)
    if (c.answer == platform::IDCANCEL || c.answer == platform::IDNO) return c.answer;
  // Reached by a set that has neither Cancel nor No: IDOK for OK alone, IDABORT for Abort, Retry
  // and Ignore.
  return choices.front().answer;
}

}  // namespace

std::vector<std::string> TQt_Host::Choose_Files(QWidget* parent, const std::string& description,
                                                const std::string& pattern,
                                                const std::string& folder) {
  // The same empty result as a cancelled dialog, so a caller has one case to handle.
  if (unattended_) return {};
  // The pattern in both letter cases: names on this system are case-sensitive.
  const QString p = QString::fromStdString(pattern);
  // "*.ktx" becomes "(*.ktx *.KTX)"; Qt reads the patterns in the brackets as separated by spaces.
  const QString filter = shown(description.c_str()) + " (" + p.toLower() + " " + p.toUpper() + ")";
  std::vector<std::string> files;
  for (const QString& file :
       QFileDialog::getOpenFileNames(parent, QString(), QString::fromStdString(folder), filter))
    files.push_back(file.toStdString());
  return files;
}

// openUrl tells only success or failure, so the missing file is tested first to get its own code
// 2; any other failure becomes 31, and success 33, just above the limit of 32.
int TQt_Host::Shell_Open(const std::string& file) {
  if (!platform::file_exists(file)) return 2;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file))) ? 33 : 31;
}

void TQt_Host::Show_Report(TExceptionForm& form, const std::vector<std::string>& lines) {
  if (!unattended_) {
    form.exec();
    return;
  }
  // Title and lines are turned from code page 1252 to UTF-8 for standard error. Each line carries
  // the title, so it can be told from other output.
  const std::string caption = platform::ui::stored_text(form.windowTitle());
  for (const std::string& line : lines)
    std::fprintf(stderr, "[%s] %s\n", platform::cp1252_to_utf8(caption).c_str(),
                 platform::cp1252_to_utf8(line).c_str());
  std::fflush(stderr);
}

void Install_Qt_Message_Boxes() { platform::set_message_box_handler(show_box); }

}  // namespace compiler
