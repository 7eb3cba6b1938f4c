#pragma once
// The floating "Tool Bar" window: a tool window that stays on top, centred on the screen, with a
// client area of 518 by 37 until it hosts a control. While shown it holds the hosted control and
// takes its size; when closed it gives the control back to the parent it came from.
#include <QPointer>
#include <QWidget>

namespace display {

class TTool_Win : public QWidget {
 public:
  explicit TTool_Win(QWidget* parent = nullptr);

  QWidget* Hosted_Control() const { return hosted_; }
  void Set_Hosted_Control(QWidget* control) { hosted_ = control; }
  QWidget* Previous_Parent() const { return previous_parent_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<QWidget> hosted_;
  QPointer<QWidget> previous_parent_;
  bool hosted_was_visible_ = false;
};

}  // namespace display
