#pragma once
// The small controls of toolbars beside the buttons: a label and an up-down (two arrow buttons
// stacked, the upper one stepping up).
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace app_shell {

// A label that shows help when clicked in the main window's context-help mode, or after a right
// click: its own help context, or when 0 that of the nearest parent that has one (none: nothing).
// A plain left click outside help mode does nothing.
class TVLDR_Label : public QLabel {
 public:
  explicit TVLDR_Label(QWidget* parent = nullptr);
  int32_t Help_Context = 0;
  bool Right_Clicked = false;
  int32_t Serial = 0;
  int32_t Help_Work = -1;
  // The click handling (above); Right_Clicked is cleared.
  void Click();
  // The help context a click shows; 0 when neither the label nor a parent has one.
  int32_t Click_Help_Context() const;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TVLDR_Up_Down : public QWidget {
 public:
  explicit TVLDR_Up_Down(QWidget* parent = nullptr);
  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace app_shell
