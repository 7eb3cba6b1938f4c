// File > Import and File > Export through the shared export text.
#include <QApplication>
#include <QTreeWidget>

#include "main_form.h"
#include "shown_text.h"
#include "vakcommon/export_text.h"

namespace optedit {
namespace {

// The export and import as the windows show them: message boxes, the Overwrite dialog and
// the status bar.
class Window_Transfer : public vaktools::Transfer_Host {
 public:
  // Keeps references only, so the form and the prompts must outlive it; the menu handlers create
  // it on the stack for one transfer.
  Window_Transfer(TMain_Form& form, TPrompts& prompts) : form_(form), prompts_(prompts) {}
  void Report(const std::string& text) override { prompts_.Message(&form_, Shown(text)); }
  vaktools::Overwrite_Answer Ask_Overwrite(const std::string& path) override {
    // The dialog's own text is fixed, so the title tells which value is meant.
    form_.Overwrite_Dialog->setWindowTitle(Shown(path));
    switch (prompts_.Run(*form_.Overwrite_Dialog)) {
      case RESULT_YES: return vaktools::Overwrite_Answer::Yes;
      case RESULT_YES_TO_ALL: return vaktools::Overwrite_Answer::All;
      case RESULT_NO: return vaktools::Overwrite_Answer::No;
      case RESULT_NO_TO_ALL: return vaktools::Overwrite_Answer::None;
      // Any result other than the four above, RESULT_CANCEL among them, counts as Cancel.
      default: return vaktools::Overwrite_Answer::Cancel;
    }
  }
  void Importing(const std::string& path) override {
    form_.Show_Status("Importing " + Shown(path));
    // The import holds the window's thread, so pending events are run here to let the status bar
    // repaint.
    QCoreApplication::processEvents();
  }

 private:
  TMain_Form& form_;
  TPrompts& prompts_;
};

}  // namespace

void TMain_Form::Import1Click() {
  const QString file = prompts_.File_Name(this, File_Dialog::Import, QString());
  if (file.isEmpty()) return;
  Window_Transfer host(*this, prompts_);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  vaktools::Import_Text(store_, vaktools::Transfer_Tool::Optedit, file.toStdString(), host);
  // Override cursors stack, so this must match the one set above.
  QApplication::restoreOverrideCursor();
  // The import changes the store, not the widgets, so the tree and list are read again; the
  // selected path then replaces the last "Importing" text.
  refresh();
  Show_Status(Shown(Selected_Path()));
}

void TMain_Form::Export1Click() {
  const QString file = prompts_.File_Name(this, File_Dialog::Export, QString());
  if (file.isEmpty()) return;
  Window_Transfer host(*this, prompts_);
  // With no node selected the path is empty; Selected_Path would give the first root node instead.
  const QTreeWidgetItem* node = TreeView1->currentItem();
  vaktools::Export_Text(store_, vaktools::Transfer_Tool::Optedit, node ? Node_Path(node) : "",
                        file.toStdString(), host);
}

}  // namespace optedit
