#pragma once
// The "Paragraph Style" dialog of global command 202: the paragraph types of the work "Settings"
// listed by their display names, the type handed in by the opener selected first (else the one
// selected before, else the first), the caption naming the selected type, and an example
// paragraph drawn twice in the selected type as the work resolves it. The selected type's own
// alignment, direction, text type, four margins with their units and indent are shown (empty:
// not set in this type) and edited in place in the engine's paragraph-type manager; its based-on
// type is shown. Apply and OK commit the manager's uncommitted changes, Undo and Cancel discard
// them.
//
// Global command 202 shows the dialog (made on first use and kept); with data 1 and a current
// pane whose content is the program's editor, the paragraph type at the editor's caret is
// selected first. After OK every window reloads.
#include <cstdint>
#include <functional>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_shell/dialog.h"

class QKeyEvent;

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class Tparagraph_type_api;

namespace app_shell {
class TExample_Display;
}

namespace app_dialogs {

class TParagraph_Dialog : public app_shell::TDialog {
 public:
  explicit TParagraph_Dialog(QWidget* parent = nullptr);
  ~TParagraph_Dialog() override;

  // The internal name of the type to select when the lists are next loaded (used once).
  void Preset_Type(const std::string& internal_name) { preset_ = internal_name; }
  // Loads the lists, selects the type and shows the dialog modally; its modal result.
  int32_t Run();
  // Loads the list of the paragraph types of "Settings" and selects the type (see above).
  void Load_Lists();
  // The internal name of the selected type; "" when none.
  std::string Current_Type() const;

  QListWidget* Paragraph_Types_ListBox = nullptr;
  QComboBox* Alignment_ComboBox = nullptr;
  QComboBox* Direction_ComboBox = nullptr;
  QComboBox* Text_Type_EditBox = nullptr;
  QComboBox* Margin_Units = nullptr;
  // Top, bottom, left, right.
  QLineEdit* Margins[4] = {};
  QLineEdit* Indent = nullptr;
  QComboBox* Based_On_ComboBox = nullptr;
  // The tab stops: origin, units, the position field, the positions in ascending order, and the
  // type of new stops (kept hidden).
  QComboBox* Tab_Origin = nullptr;
  QComboBox* Tab_Units = nullptr;
  QComboBox* Tab_Type = nullptr;
  QLineEdit* Tab_Positions_Edit = nullptr;
  QListWidget* Tab_Positions_List = nullptr;
  QPushButton* Set_Tab_Button = nullptr;
  QPushButton* Remove_Tab_Button = nullptr;
  QPushButton* Default_Tabs_Button = nullptr;
  QPushButton* Clear_Tabs_Button = nullptr;
  QPushButton* Copy_Button = nullptr;
  QPushButton* Paste_Button = nullptr;
  QPushButton* New_Button = nullptr;
  // Kept hidden and disabled, as the form has it.
  QPushButton* Delete_Button = nullptr;
  QPushButton* Clear_Margins_Button = nullptr;
  QPushButton* Apply_Button = nullptr;
  QPushButton* Undo_Button = nullptr;
  app_shell::TExample_Display* Example = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

  void done(int result) override;

 private:
  QLayout* make_attribute_controls();
  QWidget* make_tab_controls();
  void show_tabs();
  void set_tab();
  void remove_tab();
  void default_tabs();
  void clear_tabs();
  void tab_list_changed(QComboBox* list, int index);
  void based_on_chosen(int index);
  void paste();
  void new_type();
  void delete_type();
  std::string internal_name(int32_t row) const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void select_type();
  void show_type();
  void commit_margin(int32_t which);
  void commit_indent();
  // A released key of a number field: commits the field when it is one of the commit keys.
  bool number_key_released(QObject* watched, const QKeyEvent& key);
  // After every edit: Undo and Apply enabled, the example drawn again.
  void changed();
  void fill_example();

  // The selected type as stored (unresolved), edited in place.
  app_core::Tengine_owned<Tparagraph_type_api> current_;
  std::string preset_;
  int32_t engine_work_ = -1;
  int32_t copied_row_ = -1;
  QString based_on_before_;
  // Set by a commit key, cleared by every change: leaving a field commits only while it is set.
  bool commit_pending_ = false;
};

// Global command 202 with its data (1: preset the caret's paragraph type). Answers whether OK was
// chosen.
bool Show_Paragraph_Dialog(intptr_t data);

// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_Paragraph_Dialog_Watcher(std::function<void(TParagraph_Dialog&)> watcher);
// Forgets the kept dialog (the program's end).
void Free_Paragraph_Dialog();

}  // namespace app_dialogs
