#pragma once
// The credits form the about box shows when its OK button is pressed with Ctrl, Shift and Alt
// held: the product's name as caption, the product title in a heading panel, one dedication
// line, and a panel of credit lines that scroll up one pixel every 40 ms, each line that has
// risen above -150 coming back 150 pixels below the panel's bottom; the lines stay centred when
// the form is resized. The tune "Media\Passport.mid" of the Windows folder is asked for when it
// exists; failing to play it changes nothing.
#include <functional>
#include <vector>

#include "app_shell/dialog.h"

class QLabel;
class QPushButton;
class QTimer;

namespace app_shell {

class TEaster_Egg_Form : public TDialog {
 public:
  explicit TEaster_Egg_Form(QWidget* parent = nullptr);

  QLabel* Heading = nullptr;
  QLabel* Credits = nullptr;
  QWidget* People = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QTimer* Timer = nullptr;
  // The credit lines of People, top to bottom as first placed.
  std::vector<QLabel*> Lines;

  // One tick of the timer: every line one pixel up, a line above -150 back below the panel.
  void Tick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void centre_lines();
};

// A look at the credits form once it is shown modally (a test answers it there); without one the
// form is not shown on the offscreen platform.
std::function<void(TEaster_Egg_Form&)>& Credits_Form_Watcher();

}  // namespace app_shell
