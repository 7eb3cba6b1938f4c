#pragma once
// An up-down control made of two caption buttons, the up button on the top half and the down
// button on the bottom half. The buttons are given to it and stay their giver's: the control
// lets go of them when it goes. A right click on one of them opens that button's tool
// properties.
#include <QPointer>
#include <QWidget>

#include "app_display/caption_button.h"

namespace display {

class TVLDR_Up_Down : public QWidget {
 public:
  explicit TVLDR_Up_Down(QWidget* parent = nullptr);
  ~TVLDR_Up_Down() override;

  TCaption_Button* Up_Button() const { return up_; }
  TCaption_Button* Down_Button() const { return down_; }
  // Nothing when it is that button already. The old button loses its parent; the new one is
  // put on the top (bottom) half of the control, half the client height high (div 2).
  void Set_Up_Button(TCaption_Button* button);
  void Set_Down_Button(TCaption_Button* button);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Take_Button(QPointer<TCaption_Button>& slot, TCaption_Button* button, bool top);
  void Place_Buttons();

  QPointer<TCaption_Button> up_, down_;
};

}  // namespace display
