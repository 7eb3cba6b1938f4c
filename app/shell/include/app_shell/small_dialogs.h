#pragma once
// The two small dialogs on the dialog base: the about box and the file-overwrite confirmation.
#include <cstdint>
#include <string>
#include <vector>

#include "app_shell/dialog.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace app_shell {

// The product title: "Veldaro V", the version text and " for Linux".
std::string Product_Title();

// The about box: pages "&About" and "&More" over a bottom panel with OK and "System &Information"
// (which opens the system-information dialog). OK with Ctrl+Shift+Alt held shows the credits form
// (credits_form.h) and leaves the box open.
class TAbout_Box : public TDialog {
 public:
  explicit TAbout_Box(QWidget* parent = nullptr);

  QTabWidget* Pages = nullptr;
  QWidget* About_Page = nullptr;
  QWidget* More_Page = nullptr;
  QLabel* Logo = nullptr;
  QLabel* Heading_Label = nullptr;
  QLabel* Version_Label = nullptr;
  QLabel* More_Version_Label = nullptr;
  QLabel* Web_Label = nullptr;
  QLabel* Notice_Label = nullptr;
  QWidget* Bottom_Panel = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* System_Information_Button = nullptr;

  // OK: with Ctrl, Shift and Alt all held the credits form is shown modally and the box stays
  // open; otherwise it closes with OK.
  void OK_Button_Click(Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The gaps of a button row: with the widths' sum smaller than panel width − 24, the gap is
// (panel width − sum) ÷ (count + 1), else 0. The answer is each button's left edge: the first at
// one gap, each next one gap after the previous one's right edge.
std::vector<int32_t> Spread_Buttons(const std::vector<int32_t>& widths, int32_t panel_width);

// "File already exists.  Do you wish to override?" with Yes, Yes to all, No, No to all, Cancel
// and Help (help contexts 28000 for the dialog, 28001 .. 28006 for the buttons).
class TFile_Overwrite_Dialog : public TDialog {
 public:
  explicit TFile_Overwrite_Dialog(QWidget* parent = nullptr);

  QLabel* Message_Label = nullptr;
  QWidget* Button_Panel = nullptr;
  QPushButton* Yes_Button = nullptr;
  QPushButton* Yes_To_All_Button = nullptr;
  QPushButton* No_Button = nullptr;
  QPushButton* No_To_All_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void lay_out_buttons();
};

}  // namespace app_shell
