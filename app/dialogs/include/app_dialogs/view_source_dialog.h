#pragma once
// The "View Source" dialog of global command 263: the compiler source of the entry a pane's editor
// shows, editable, with three buttons that put tags around the selection, and stored back into
// the pane's work. A text is stored only after it compiled into the scratch work without error, so
// that a broken text never reaches the user's work.
#include <QResizeEvent>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/dialog.h"

class QPlainTextEdit;
class QPushButton;
class QAbstractButton;

namespace app_script {
class TVLDR_Control;
}

namespace app_dialogs {

class TView_Source_Dialog : public app_shell::TDialog {
 public:
  explicit TView_Source_Dialog(QWidget* parent = nullptr);

  // Shows the source (the program's single-byte text), read-only or not, unmodified, with Save
  // disabled, for saving at that work, kind and key.
  void Set_Source(const std::string& source, bool read_only, int32_t work, uint8_t kind, int32_t key);
  std::string Source() const;
  bool Modified() const;

  // The tag buttons' work on the memo's selection (an empty one included):
  //   Bible tag       S becomes " <Bible:" S "> ";
  //   text-type tag   S becomes " <Begin_Text_Type:" N ">" S "<End_Text_Type> ";
  //   paragraph tag   S becomes "<PARAGRAPH:" N ">" S;
  // N is chosen from the default work's text or paragraph types; nothing changes when none is.
  void Insert_Bible_Tag();
  void Insert_Text_Type_Tag();
  void Insert_Paragraph_Tag();

  // Save: the memo's text compiled into the scratch work at the kind and key; only when that
  // succeeded into the work; then Save is disabled and the memo is unmodified. True when stored.
  bool Save();
  // Close: a modified memo asks message 432 (Yes, No, Cancel): Cancel keeps the dialog; Yes saves,
  // and a save that failed keeps it too; No closes without saving. True when the dialog closed.
  bool Close_Query();

  QPlainTextEdit* Memo = nullptr;
  QWidget* Button_Panel = nullptr;
  QPushButton* Close_Button = nullptr;
  QPushButton* Save_Button = nullptr;
  QPushButton* Help_Button = nullptr;
  QWidget* Tool_Panel = nullptr;
  QAbstractButton* Bible_Button = nullptr;
  QAbstractButton* Text_Type_Button = nullptr;
  QAbstractButton* Paragraph_Button = nullptr;

  // The choice list of the text-type and paragraph buttons: the name chosen under the caption, ""
  // when cancelled. A test may put its own in place.
  std::function<std::string(const std::string& caption, const std::vector<std::string>& names)> Choose_Name;

  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Key = 0;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void replace_selection(const std::string& before, const std::string& after);
  void place_parts();
};

// 263 on the pane: its editor's whole text rendered back to source into a new dialog (read-only
// when the editor is), shown modally and freed. False (nothing shown) without an editor. On the
// offscreen platform without a watcher the dialog is not shown, and this is logged.
bool View_Source(app_script::TVLDR_Control& pane);

// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_View_Source_Watcher(std::function<void(TView_Source_Dialog&)> watcher);

// Global command 263 runs View_Source on the current pane; Finish takes it away again.
void Start_View_Source_Command();
void Finish_View_Source_Command();

}  // namespace app_dialogs
