// The prompts shown with Qt's standard boxes and dialogs.
#include "prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace optedit {

// Puts each question to the user through a modal Qt box or dialog, so a call returns only once the
// user has answered. Refusals come back as plain values, false or an empty string, which callers
// test before going on.
void Qt_Prompts::Message(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, "OptEdit", text);
}

bool Qt_Prompts::Yes_No(QWidget* parent, const QString& caption, const QString& text) {
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

// The caller's value seeds the box and is overwritten only on OK, so Cancel leaves it untouched.
// OK on an empty box returns true with an empty value.
bool Qt_Prompts::Input(QWidget* parent, const QString& caption, const QString& prompt,
                       QString& value) {
  bool ok = false;
  QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
  if (ok) value = text;
  return ok;
}

int Qt_Prompts::Run(QDialog& dialog) { return dialog.exec(); }

// Only Open_Store uses preset. The default suffix completes a name typed without one: "base"
// becomes "base.vak" for an export.
QString Qt_Prompts::File_Name(QWidget* parent, File_Dialog kind, const QString& preset) {
  QFileDialog dialog(parent);
  switch (kind) {
    case File_Dialog::Open_Store:
      // A missing file may be named: the store makes it.
      dialog.setWindowTitle("Open VAK data file");
      dialog.setNameFilters({"Data files (*.dat)", "All files (*)"});
      dialog.setDefaultSuffix("dat");
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.selectFile(preset.isEmpty() ? QString("vak.dat") : preset);
      break;
    case File_Dialog::Import:
      dialog.setWindowTitle("Import a file");
      dialog.setNameFilters({"VAK files (*.vak)"});
      dialog.setDefaultSuffix("vak");
      // Unlike Open_Store, an import has to name a file that is already there.
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
    case File_Dialog::Export:
      dialog.setWindowTitle("Export to file");
      dialog.setNameFilters({"VAK files (*.vak)"});
      dialog.setDefaultSuffix("vak");
      dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
      break;
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace optedit
