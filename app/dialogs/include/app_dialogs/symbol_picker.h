#pragma once
// The "Symbol" picker: a grid of the characters 32 to 255 in the font of a chosen text type, the
// selected character large in a panel beside the text-type list, its code, and the keys that type
// it. Opened with an insert notification (the search dialog), Insert calls the notification and
// the picker stays open so that several characters can be inserted; Close ends it. Opened without
// one (the note editor), Insert closes it with OK and the opener reads Code().
//
// The text-type list holds the text types of the work of default styles, less those whose font in
// the work "Settings" is "VLDR Hebrew" (the grid's codes are not the letters such a font draws).
// The type chosen last is remembered for the run and chosen again at the next opening ("Normal"
// the first time).
#include <QFont>
#include <cstdint>
#include <functional>
#include <string>

#include "app_shell/dialog.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace app_dialogs {

class TInsert_Symbol_Form : public app_shell::TDialog {
 public:
  static constexpr int32_t FIRST_CODE = 32;
  static constexpr int32_t LAST_CODE = 255;

  explicit TInsert_Symbol_Form(QWidget* owner = nullptr);

  QWidget* Font_Panel = nullptr;
  QLabel* StaticText1 = nullptr;
  QComboBox* Fonts = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Big_Image = nullptr;
  QLabel* ASCII_Value = nullptr;
  QWidget* Main_Panel = nullptr;
  QTableWidget* Grid = nullptr;
  QWidget* Button_Panel = nullptr;
  QPushButton* Insert_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;
  QLabel* Keystrokes = nullptr;

  // The insert notification; without one Insert closes the picker with OK.
  std::function<void()> On_Insert;

  // The code shown in ASCII_Value.
  int32_t Code() const;
  // The font of the big character (the chosen text type's face and style).
  QFont Big_Font() const;
  // The text type chosen in the list.
  std::string Text_Type_Name() const;

  void FontsChange();
  // The cell at the row and column; cells past character 255 are ignored.
  void GridSelectCell(int32_t row, int32_t column);
  void Insert_ButtonClick();
  // Columns and rows for the panel's width and the font, then the characters in them.
  void Lay_Out_Grid();
  int32_t Columns() const { return columns_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QFont grid_font_;
  int32_t columns_ = 1;
};

// The keys that type the character code in the program's default key bindings, as the picker
// shows them ("Ctrl+', e" for 233); empty for a code without keys.
std::string Keystroke_Text(int32_t code);
// The text type chosen last in a picker; empty before the first choice.
const std::string& Last_Symbol_Text_Type();

}  // namespace app_dialogs
