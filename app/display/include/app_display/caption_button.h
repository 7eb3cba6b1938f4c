#pragma once
// The small speed button of captions and of the up-down control: a flat button face with the
// symbol of a system frame control on it (a caption's close, minimise, maximise, restore or help
// button, or a scroll arrow), chosen by category and type. The symbol is drawn greyed when the
// button is disabled and one pixel right and down while it is pressed. The button is as large as
// a caption button less 2 pixels wide and 4 high.
#include <QAbstractButton>
#include <cstdint>

#include "app_display/frame_control.h"

namespace display {

class TCaption_Button : public QAbstractButton {
 public:
  explicit TCaption_Button(QWidget* parent = nullptr);

  int32_t Button_Category() const { return category_; }
  int32_t Button_Type() const { return type_; }
  // Store and repaint when changed.
  void Set_Button_Category(int32_t category);
  void Set_Button_Type(int32_t type);

  // The button as it paints it, for a look at it.
  QImage Face() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Paint_Face(QPainter& painter) const;
  int32_t category_ = DFC_CAPTION;
  int32_t type_ = DFCS_CAPTIONCLOSE;
  bool hot_ = false;
};

}  // namespace display
