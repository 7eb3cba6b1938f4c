/*
 * Answers the main form's questions with modal toolkit boxes and file dialogs, or without a user
 * when the platform has no screen. Each method tests for that first, since a modal box would
 * otherwise wait for a click nobody can give. Callers share one object, which keeps no state.
 */
#include "prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>

#include "form_text.h"

namespace lectoplan_window {
namespace {

// The name is that of the toolkit's platform plugin, which is known once the application object
// exists.
bool Unattended() {
  const QString name = QGuiApplication::platformName();
  return name == "offscreen" || name == "minimal";
}

// "Reading Plan|*.pln" as the toolkit writes a filter: "Reading Plan (*.pln)".
QString Toolkit_Filter(const std::string& filter) {
  // Parts are taken in pairs of description and pattern: "A|*.a|B|*.b" gives "A (*.a);;B (*.b)",
  // and a last part without a partner is dropped.
  const QStringList parts = Q(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
  return filters.join(";;");
}

void Print_Box(const char* kind, const std::string& text) {
  std::fprintf(stderr, "lectoplan %s: %s\n", kind, platform::cp1252_to_utf8(text).c_str());
}

class TToolkit_Prompts final : public TForm_Prompts {
 public:
  TAnswer Ask(const std::string& text) override {
    if (Unattended()) {
      Print_Box("question", text);
      return No;
    }
    switch (QMessageBox::question(nullptr, Q("Lectoplan"), Q(text),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
      case QMessageBox::Yes: return Yes;
      case QMessageBox::No: return No;
      // Escape or closing the box also ends here, as Cancel is one of its buttons.
      default: return Cancel;
    }
  }
  void Show_Message(const std::string& text) override {
    if (Unattended()) return Print_Box("message", text);
    QMessageBox::information(nullptr, Q("Lectoplan"), Q(text));
  }
  void Show_Error(const std::string& text) override {
    if (Unattended()) return Print_Box("error", text);
    QMessageBox::critical(nullptr, Q("Lectoplan"), Q(text));
  }
  std::string Open_File_Name(const std::string& filter) override {
    if (Unattended()) return {};
    // The name leaves as UTF-8, unlike the Windows-1252 text of the boxes.
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(), Toolkit_Filter(filter)).toStdString();
  }
  std::string Save_File_Name(const std::string& filter) override {
    if (Unattended()) return {};
    QString name = QFileDialog::getSaveFileName(nullptr, QString(), QString(), Toolkit_Filter(filter));
    if (!name.isEmpty() && !name.contains('.')) name += ".pln";
    return name.toStdString();
  }
};

}  // namespace

TForm_Prompts& Toolkit_Prompts() {
  static TToolkit_Prompts prompts;
  return prompts;
}

}  // namespace lectoplan_window
