#pragma once
// A panel the user resizes by its frame (a thick frame, no caption), named after its class and a
// serial number.
#include <QFrame>
#include <cstdint>

namespace display {

class TResizable_Panel : public QFrame {
 public:
  explicit TResizable_Panel(QWidget* parent = nullptr);

  int32_t Serial_Number() const { return serial_; }
  // The frame's width, by which the panel is dragged.
  int32_t Frame_Size() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Which edges lie under a point: bits 1 left, 2 top, 4 right, 8 bottom.
  int32_t Edges_At(QPoint point) const;
  int32_t serial_;
  int32_t dragged_edges_ = 0;
  QPoint press_;
  QRect start_;
};

}  // namespace display
