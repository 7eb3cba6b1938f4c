#pragma once
// The program's push button. A right click shows its help at once: the help context of the
// enabled button, or of the disabled one when the button is disabled and has one. A button of a
// standard kind (OK, Cancel, Help, Yes, No, Close, Retry, Ignore, All) takes its caption from the
// message table when it is first painted and becomes a custom button, so that captions follow the
// user's language.
#include <QPushButton>
#include <cstdint>

namespace display {

enum TButton_Kind : int32_t {
  bkCustom = 0,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll,
};

class TVLDR_Button : public QPushButton {
 public:
  explicit TVLDR_Button(QWidget* parent = nullptr);

  TButton_Kind Kind = bkCustom;
  int32_t Enabled_Help_Context = 0;
  int32_t Disabled_Help_Context = 0;
  bool Help_Pending() const { return help_pending_; }

  // The right button's release: the help context (when not 0) as a pop-up.
  void Show_Help();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool help_pending_ = false;
};

}  // namespace display
