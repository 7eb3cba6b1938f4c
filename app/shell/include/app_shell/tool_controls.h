#pragma once
// The small controls of toolbars beside the buttons: a label and an up-down (two arrow buttons
// stacked, the upper one stepping up).
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace app_shell {

class TVLDR_Label : public QLabel {
 public:
  explicit TVLDR_Label(QWidget* parent = nullptr);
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
