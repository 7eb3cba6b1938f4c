#pragma once
// The "Text Style Dialog": the text types of the work of default styles (the engine's global
// work) listed by their display names; the selected type's own font name, size, colours, bold,
// italic, strikethru, underline, script and based-on type shown (empty, "None" or unchecked: not
// set in this type) and edited in place in the engine's text-type manager. An example line and a
// one-line summary show the type as resolved through its based-on chain and "Normal". Apply and
// OK commit the manager's uncommitted changes (of every type), Undo and Cancel discard them. Copy
// and Paste copy every attribute of one type into another; New adds a type; a based-on choice
// that would make a circle is refused.
//
// The font size dialog's "Advanced..." shows it (made on first use and kept).
#include <cstdint>
#include <functional>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_shell/dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Ttext_type_api;

namespace app_shell {
class TExample_Display;
}

namespace app_dialogs {

class TStyle_Dialog : public app_shell::TDialog {
 public:
  explicit TStyle_Dialog(QWidget* parent = nullptr);
  ~TStyle_Dialog() override;

  // Loads the lists, selects the type and shows the dialog modally; its modal result.
  int32_t Run();
  // Fills the font list and loads the type lists (the selected type kept), as at every showing.
  void Load_Lists();
  // The internal name of the selected type; "" when none.
  std::string Current_Type() const;
  // Selects the type of that display name in the list (false when it is not listed).
  bool Select_Display_Name(const std::string& display_name);

  QListWidget* Text_Types_ListBox = nullptr;
  QComboBox* Font_Name_ComboBox = nullptr;
  QLineEdit* Size_EditBox = nullptr;
  QListWidget* Size_ListBox = nullptr;
  // The colour panels: a sample of the colour, "Auto" or "None".
  QPushButton* Foreground_Panel = nullptr;
  QPushButton* Background_Panel = nullptr;
  QCheckBox* Style_Bold = nullptr;
  QCheckBox* Style_Italic = nullptr;
  QCheckBox* Style_Strikethru = nullptr;
  QComboBox* Underline_ComboBox = nullptr;
  QComboBox* Baseline_ComboBox = nullptr;
  QComboBox* Based_On_ComboBox = nullptr;
  app_shell::TExample_Display* Example = nullptr;
  QLabel* Full_Attributes_Label = nullptr;
  QPushButton* Apply_Button = nullptr;
  QPushButton* Undo_Button = nullptr;
  QPushButton* Copy_Button = nullptr;
  QPushButton* Paste_Button = nullptr;
  QPushButton* New_Text_Type_Button = nullptr;
  QPushButton* Delete_Type_Button = nullptr;
  QPushButton* Style_OK_Button = nullptr;
  QPushButton* Style_Cancel_Button = nullptr;
  QPushButton* Style_Help_Button = nullptr;

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void make_controls();
  void select_type();
  void show_type();
  // After every edit: Undo and Apply enabled, the example and the summary rebuilt.
  void changed();
  void fill_example();
  void size_typed(const QString& before);
  // Up (false) or Down (true) in the size field.
  void size_stepped(bool down);
  void style_clicked(QCheckBox* box);
  void based_on_chosen(int index);
  void pick_colour(bool foreground);
  void paste();
  void new_type();
  void delete_type();
  std::string internal_name(int32_t row) const;

  // The selected type as stored (unresolved), edited in place.
  app_core::Tengine_owned<Ttext_type_api> current_;
  int32_t engine_work_ = -1;
  int32_t copied_row_ = -1;
  QString based_on_before_;
  QString size_before_;
};

// The font size dialog's "Advanced...": the dialog (made on first use and kept), shown modally;
// answers whether OK was chosen.
bool Show_Style_Dialog();

// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_Style_Dialog_Watcher(std::function<void(TStyle_Dialog&)> watcher);
// Forgets the kept dialog (the program's end).
void Free_Style_Dialog();

}  // namespace app_dialogs
