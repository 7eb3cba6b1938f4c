#pragma once
// The full-screen viewer of a picture: a borderless modal window as large as the screen with the
// picture in a scroll box and, along the bottom, a line of help. While the left button is held the
// reader draws lines on the picture (routes of travel for a presentation); any other button takes
// every line away. The arrow keys scroll the picture 8 pixels; any other key, or a click on the
// help line, closes the viewer.
#include <QDialog>
#include <QImage>
#include <QPolygon>
#include <cstdint>
#include <vector>

class QLabel;
class QScrollArea;

namespace app_panes {

class TFull_Screen_Viewer final : public QDialog {
 public:
  TFull_Screen_Viewer(const QImage& picture, QWidget* parent);

  QScrollArea* Scroll_Box() const { return scroll_box_; }
  // The layer over the picture that takes the mouse (its coordinates are the picture's).
  QWidget* Paint_Box() const { return paint_box_; }
  QLabel* Help_Label() const { return help_; }
  // The lines drawn so far, one a stroke of the held button.
  const std::vector<QPolygon>& Lines() const { return lines_; }

  // The paint box's mouse, in picture coordinates.
  void Paint_Box_Press(Qt::MouseButton button, const QPoint& at);
  void Paint_Box_Move(const QPoint& at);
  void Paint_Box_Release();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QScrollArea* scroll_box_;
  QWidget* paint_box_;
  QLabel* help_;
  std::vector<QPolygon> lines_;
  bool drawing_ = false;
};

}  // namespace app_panes
