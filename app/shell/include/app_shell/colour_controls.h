#pragma once
// The colour controls of the font, colour and style dialogs: a colour sample panel with a
// drop-down arrow, the 16-colour grid, the borderless popup that holds it, the component that
// opens the popup under a control, and the owner-drawn colour combo box. The rules they follow
// without a window are in colour_names.h. The colour dialog behind "Custom" is the toolkit's.
#include <QComboBox>
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "app_shell/colour_names.h"

class QPushButton;
class QColorDialog;

namespace app_shell {

class TVLDR_Caption_Button;

// Asks the user for a colour, starting from `colour`, with the custom colours as "ColorA=..."
// texts; true with the chosen colour when the user confirmed. The toolkit's colour dialog unless
// replaced (tests replace it; an empty function restores it).
using TColour_Picker = std::function<bool(uint32_t& colour, const std::vector<std::string>& custom_colours)>;
bool Pick_Colour(uint32_t& colour, const std::vector<std::string>& custom_colours);
void Set_Colour_Picker(TColour_Picker picker);

// A colour sample with a drop-down arrow button (a caption-bar down arrow, 18 pixels wide, at the
// right). The arrow and Alt+Down raise On_Arrow_Down.
class TColor_Panel : public QWidget {
 public:
  explicit TColor_Panel(QWidget* parent = nullptr);
  uint32_t Panel_Color() const { return panel_color_; }
  void Set_Panel_Color(uint32_t colour);
  bool Locked = false;
  std::function<void(QObject*)> On_Arrow_Down;
  TVLDR_Caption_Button* Arrow_Button() const { return arrow_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  uint32_t panel_color_ = 0x80000005;
  TVLDR_Caption_Button* arrow_;
};

// The 16 colours of the system palette in cells of 15 x 15 with 2-pixel grid lines (8 columns,
// 4 rows when made; the popup shows 2 rows). A press frames the cell under the pointer; the
// release chooses it (On_Color_Change). Shift+Enter chooses the current cell.
class TColor_Grid : public QWidget {
 public:
  explicit TColor_Grid(QWidget* parent = nullptr);

  std::function<void(QObject*)> On_Color_Change;
  std::function<void(QObject*, QKeyEvent*)> On_Key_Down;
  int32_t ColCount = 8;
  int32_t RowCount = 4;
  int32_t DefaultColWidth = 15;
  int32_t DefaultRowHeight = 15;
  int32_t GridLineWidth = 2;
  int32_t Col = 0;
  int32_t Row = 0;
  int32_t Color_Index = 0;

  uint32_t Selected_Color() const;
  void Select_Color(uint32_t colour);
  // The cell under a point (the point first clamped into the control).
  int32_t Cell_At(QPoint point) const;
  // Resizes the control to its cells: cell size × count + (count + 1) × line width.
  void Fit_To_Cells();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect cell_rect(int32_t column, int32_t row) const;
  int32_t pressed_cell_ = -1;
};

// The borderless popup (client 235 × 95): the grid at 5,5 (8 columns, 2 rows), "&Auto" (the
// window colour), "&Custom" (the colour dialog) and, with Show_None, "&None" (clNone).
class TColor_Popup : public QDialog {
 public:
  explicit TColor_Popup(QWidget* parent = nullptr);

  QWidget* Background_Panel = nullptr;
  TColor_Grid* Color_Grid = nullptr;
  QPushButton* Auto_Button = nullptr;
  QPushButton* Custom_Button = nullptr;
  QPushButton* None_Button = nullptr;
  uint32_t Current_Color = 0;
  bool Show_None = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// Opens the popup under its associated control and answers whether a colour was chosen.
class TColor_Popup_Dialog : public QObject {
 public:
  explicit TColor_Popup_Dialog(QObject* parent = nullptr) : QObject(parent) {}
  uint32_t Color = 0;
  QWidget* Associated_Control = nullptr;
  bool Show_None_Button = false;
  bool Show_Color_Popup();
  // The popup made and placed for the next show; the tests look at it before it is shown.
  std::function<void(TColor_Popup&)> On_Popup_Ready;
};

// The owner-drawn colour combo box: each entry a colour square and its name.
class TCustom_Color_ComboBox : public QComboBox {
 public:
  explicit TCustom_Color_ComboBox(QWidget* parent = nullptr);

  uint32_t Style() const { return style_; }
  void Set_Style(uint32_t style);
  // The selected entry's colour; FF000000 when none is selected.
  uint32_t Selected() const;
  // Selects the entry of that colour; without one, and with CB_Custom_Color, "Custom..." takes it.
  void Set_Selected(uint32_t colour);
  uint32_t DefaultColorColor() const { return default_color_color_; }
  void Set_DefaultColorColor(uint32_t colour);
  uint32_t NoneColorColor() const { return none_color_color_; }
  void Set_NoneColorColor(uint32_t colour);
  uint32_t Item_Colour(int32_t index) const;
  // The colour a square of that entry is painted in.
  uint32_t Square_Colour(int32_t index) const;

  // Asks for a colour for "Custom..." (false without that entry); true when the user confirmed.
  virtual bool Pick_Custom_Color();
  std::function<void(QObject*)> On_Select;
  bool Closed_By_Mouse = false;

  void hidePopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill();
  void chosen(int index);
  int32_t custom_index() const;

  uint32_t style_ = DEFAULT_COMBO_STYLE;
  uint32_t selected_value_ = clDefault;
  uint32_t default_color_color_ = 0;
  uint32_t none_color_color_ = 0;
};

class TColor_ComboBox : public TCustom_Color_ComboBox {
 public:
  using TCustom_Color_ComboBox::TCustom_Color_ComboBox;
};

// A colour combo box with the setup helper's settings: width 140, item 0 selected, standard,
// extended, default, custom and pretty names, drop-down count 10, item height 21.
TColor_ComboBox* Create_Color_ComboBox(QWidget* owner);
void Apply_Setup_Defaults(TColor_ComboBox& box);

}  // namespace app_shell
