#pragma once
// The start-up hints: numbered hint pages, each a rich-text file "<n>.RTF" in the hints folder
// (n from 1 without gaps) with optional pictures around it ("<n>LEFT", "<n>RIGHT", "<n>Top",
// "<n>BOTTOM", each ".BMP", else ".JPG"), and the persistent integer "Next Startup Hint"
// (program-wide, default 1): the hint shown first next time. It only grows while hints are
// browsed, so the offer after the start stops once every hint was seen, while the dialog opened
// by hand then shows the hints from 1 again.
//
// The dialog (caption message 1279 "Hints", help context 26000): the hint's text in the middle,
// the pictures on its four sides, buttons Close (message 130), "See next hint" (1225), "See
// previous hint" (1226) and Help, and the check box "Don't show this again" (1224). Esc anywhere
// and Enter in the text close it.
//
// Showing a hint (on show and by "See next hint"): the number is the fixed one in tutorial mode;
// otherwise, when Current is 0, Highest when that is at least 1, else the stored next hint. A
// missing hint file above 1 stops in tutorial mode; otherwise Highest takes the number and hint 1
// is shown (the hints wrap around). The text is loaded (a file that cannot be read or a picture
// that cannot be decoded raises), the pictures set their image's width (left, right) or height
// (top, bottom) and show it, missing ones hide it; "See previous hint" is enabled above hint 1;
// Current becomes the number plus 1. In browsing mode, when Highest is below Current, Highest
// becomes Current and Current is stored as the next hint; "See next hint" is disabled when hint
// Current does not exist.
//
// "See previous hint": Current goes back by 2; above 0, "See next hint" is enabled and the check
// box is applied to preference 199 as a click on it does; then the hint is shown. A click on the
// check box (browsing mode only): when its state equals preference 199 ("Show Startup Hints"),
// the preference becomes the opposite of the box and is saved at once.
#include <QPixmap>
#include <cstdint>
#include <functional>
#include <string>

#include "app_shell/dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace app_dialogs {

class TStartup_Hint_Dialog : public app_shell::TDialog {
 public:
  explicit TStartup_Hint_Dialog(QWidget* owner = nullptr);

  // Tutorial mode: only the hint of that number (help context 26006, 26007 on the check box, the
  // next and previous buttons hidden); nothing is stored.
  void Set_Fixed(int32_t hint);
  void Show_Hint();
  void Previous_Hint_Click();
  void Dont_Show_Again_Click();

  int32_t Current = 0;
  int32_t Highest = 0;
  int32_t Fixed = 0;

  QWidget* Main_Panel;
  QTextBrowser* RichEdit1;
  QLabel* Top_Image;
  QLabel* Bottom_Image;
  QLabel* Left_Image;
  QLabel* Right_Image;
  QPushButton* BitBtn1;
  QPushButton* Show_Next_Button;
  QPushButton* Previous_Hint;
  QPushButton* Help_Button;
  QCheckBox* Dont_Show_Again;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show_Picture(QLabel* image, const std::string& side, bool sets_width);
};

// The folder of the hint files, with its separator at the end: the first folder of the
// configured "Hint Path" (folders separated by ";") that holds "1.RTF"; else the first parent
// folder of a folder of the "Reference Work Path" that holds it; else the program folder's
// "Hints" folder, whether or not it holds hints.
std::string Find_Startup_Hint_Folder();
// Hint 1 exists (the menus offer the hints by it).
bool Has_Startup_Hints();
// The hint that "Next Startup Hint" names exists.
bool Startup_Hint_Available();

// The hints opened by hand: the dialog in browsing mode, modally, then freed (the caption given
// stands until the dialog shows its own, message 1279).
void Show_Startup_Hints(const QString& caption);
// After the start, when the start was not silent and the preference "Show Startup Hints" is on
// or the last run did not end cleanly: after an unclean end, the first-run hint (tutorial mode,
// hint 1) when the preference "Show tutorial hint" is on and hint 1 exists, and a ticked "Don't
// show this again" switches that preference off and saves it; when it was not shown, the dialog
// in browsing mode when a start-up hint is available. Answers which was shown.
enum class TStartup_Hint_Offer { None, Tutorial, Browsing };
TStartup_Hint_Offer Offer_Startup_Hints(bool unclean_start, const QString& caption);

// Called with each start-up hint dialog once it is shown modally (tests answer it); empty: none.
// Global command 265 ("View startup hints"): Show_Startup_Hints captioned with the main window's
// caption. Start registers it, Finish takes it back.
void Start_Startup_Hints_Command();
void Finish_Startup_Hints_Command();

void Set_Startup_Hint_Watcher(std::function<void(TStartup_Hint_Dialog&)> watcher);

}  // namespace app_dialogs
