#pragma once
// The credits form the about box shows when its OK button is pressed with Ctrl, Shift and Alt
// held: the product's name as caption, the product title in a heading panel, one dedication
// line, and a panel of credit lines that scroll up one pixel every 40 ms, each line that has
// risen above -150 coming back 150 pixels below the panel's bottom; the lines stay centred when
// the form is resized. The tune "Media\Passport.mid" of the Windows folder plays while the form
// is open when it exists and a tune player is registered; failing to play it is written to the
// message log and changes nothing else.
#include <functional>
#include <memory>
#include <string>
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
  // What keeps the tune playing; let go with the form, which stops it.
  std::shared_ptr<void> Tune;
  // The credit lines of People, top to bottom as first placed.
  std::vector<QLabel*> Lines;

  // One tick of the timer: every line one pixel up, a line above -150 back below the panel.
  void Tick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void centre_lines();
};

// The player of the credits' tune: opens and starts the file and answers what keeps it playing
// until it is let go (the tune stops then); nullptr, with the reason in failure, when it cannot
// play the file. The program registers its song player's; none registered: no tune plays.
using TCredits_Tune_Player = std::function<std::shared_ptr<void>(const std::string& file, std::string& failure)>;
void Set_Credits_Tune_Player(TCredits_Tune_Player player);

// A look at the credits form once it is shown modally (a test answers it there); without one the
// form is not shown on the offscreen platform.
std::function<void(TEaster_Egg_Form&)>& Credits_Form_Watcher();

}  // namespace app_shell
