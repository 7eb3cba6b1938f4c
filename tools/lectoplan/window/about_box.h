#pragma once
// The about box: the program's picture, name, version, rights notice and maker, and hidden
// credits that the key "d" brings up: the credit picture grows upward from its bottom edge,
// 5 pixels each 50 ms tick.
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "explode_window.h"

namespace lectoplan_window {

// The texts of the box, read from the credits that come with the program.
struct TCredits {
  QString rights;        // the rights notice
  QString maker;         // the maker's name
  QString developed_by;  // "Developed By"
  QString developer;     // the second credit label
};
TCredits Program_Credits();

class TAbout_Box final : public QDialog {
 public:
  TAbout_Box(const QPixmap& picture, QWidget* parent);
  ~TAbout_Box() override;

  TExplode_Window& Explode() { return *explode_; }
  // The credits' state, read back by tests.
  bool Credits_Shown() const { return credits_shown_; }
  bool Timer_Running() const { return timer_.isActive(); }
  int Credit_Picture_Height() const { return credit_picture_->height(); }
  int Credit_Picture_Top() const { return credit_picture_->y(); }
  int Credit_Full_Height() const { return full_height_; }
  int Credit_Bottom_Top() const { return credit_top_; }
  // One tick of the timer (what the timer runs every 50 ms).
  void Tick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Show_Credits();

  QLabel* program_icon_;
  QLabel* product_name_;
  QLabel* version_;
  QLabel* rights_;
  QLabel* maker_;
  QLabel* product_;
  QLabel* credit_picture_;
  QLabel* developed_by_;
  QLabel* developer_;
  QTimer timer_;
  TExplode_Window* explode_;
  bool credits_shown_ = false;
  int full_height_ = 0;
  int credit_top_ = 0;
  int counter_ = 0;
};

}  // namespace lectoplan_window
