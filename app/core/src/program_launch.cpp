#include "app_core/program_launch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cctype>

#include "app_core/message_boxes.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"

namespace app_core {

namespace {

// The longest parameter text handed on.
constexpr size_t MAXIMUM_PARAMETERS = 200;

// A scheme of two or more letters before ":" ("http:", "mailto:"); a single letter is a drive.
bool Has_Scheme(const std::string& file) {
  const size_t colon = file.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  return std::all_of(file.begin(), file.begin() + std::ptrdiff_t(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

class TDesktop_Starter final : public TProgram_Starter {
 public:
  void Open(const std::string& file, const std::string& parameters, const std::string& folder) override {
    const QString name = QString::fromStdString(file).trimmed();
    if (name.isEmpty()) return;
    if (Has_Scheme(file)) {
      QDesktopServices::openUrl(QUrl(name));
      return;
    }
    const QString directory = QString::fromStdString(folder);
    QFileInfo local(QDir(directory), name);
    QString program;
    if (local.exists() && local.isFile() && local.isExecutable())
      program = local.absoluteFilePath();
    else if (!name.contains('/'))
      program = QStandardPaths::findExecutable(name);
    if (!program.isEmpty()) {
      // Arguments straight to the program: no shell reads the text.
      QProcess::startDetached(program, QProcess::splitCommand(QString::fromStdString(parameters)), directory);
      return;
    }
    if (local.exists()) QDesktopServices::openUrl(QUrl::fromLocalFile(local.absoluteFilePath()));
  }
};

TProgram_Starter* registered_starter = nullptr;

}  // namespace

bool Is_Dangerous_Command(const std::string& command_line) {
  std::string lower = command_line;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"format", "fdisk", "deltree", "move", "copy"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

TProgram_Starter* Set_Program_Starter(TProgram_Starter* starter) {
  TProgram_Starter* before = registered_starter;
  registered_starter = starter;
  return before;
}

TProgram_Starter& Desktop_Program_Starter() {
  static TDesktop_Starter starter;
  return starter;
}

TProgram_Starter& Program_Starter() { return registered_starter ? *registered_starter : Desktop_Program_Starter(); }

bool Launch_Program(const std::string& command_line) {
  if (Is_Dangerous_Command(command_line)) {
    bool ticked = false;
    const std::string question = foundation::Substitute_1(foundation::Msg_Veldaro_Has_Detected_A_Possible_1191(), command_line);
    if (Message_Box_Ex(foundation::Msg_WARNING_533(), question, 22000, "", true, ticked) != RESULT_YES) return false;
  }
  std::string file = command_line;
  std::string parameters;
  const size_t comma = command_line.find(',');
  if (comma != std::string::npos) {
    file = command_line.substr(0, comma);
    parameters = command_line.substr(comma + 1, MAXIMUM_PARAMETERS);
  }
  TProgram_Starter& starter = Program_Starter();
  starter.Open(file, parameters, foundation::Program_Directory());
  return true;
}

bool Launch_Embedded_Program(const std::string& command_line) {
  // A work's text may name an address; of those only a web address is ever opened, so that a
  // work cannot reach a file or another handler of this machine through the desktop's opener.
  const std::string target = command_line.substr(0, command_line.find(','));
  if (Has_Scheme(target)) {
    std::string scheme = target.substr(0, target.find(':'));
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if ((scheme != "http" && scheme != "https") || target.size() <= scheme.size() + 3 ||
        target.compare(scheme.size(), 3, "://") != 0) {
      foundation::Log_Message("Launch: not opened, no web address: " + target, foundation::LOG_Other);
      foundation::Log_Outdent();
      return false;
    }
  }
  bool ticked = false;
  const std::string question = foundation::Substitute_1(foundation::Msg_Veldaro_Has_Detected_A_Possible_1191(), command_line);
  if (Show_Message_Box(foundation::Msg_WARNING_533(), question, 22000, "", true, BOX_YES_NO_DEFAULT_NO, ticked, 0) !=
      RESULT_YES)
    return false;
  std::string file = command_line;
  std::string parameters;
  const size_t comma = command_line.find(',');
  if (comma != std::string::npos) {
    file = command_line.substr(0, comma);
    parameters = command_line.substr(comma + 1);
  }
  TProgram_Starter& starter = Program_Starter();
  starter.Open(file, parameters, foundation::Program_Directory());
  return true;
}

}  // namespace app_core
