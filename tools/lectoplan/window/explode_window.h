#pragma once
// The exploding window: when its owner window is shown, a rectangle grows from a source point
// (or control) on the screen to the owner's bounds in a number of steps, and when it is hidden
// it shrinks back. The frames are drawn in a transparent top-level window of the program's own
// that covers both rectangles (the program never draws on the screen itself); each frame is
// shown once, with the window messages processed before the next, as fast as they come.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace lectoplan_window {

enum class TShow_Type { Always, Show, Hide };
enum class TExplode_Type { Filled, Hollow };

// The frames from the source to the target: with n steps (0 counts as 1) the source moved n + 1
// times by (target - source) / n, each coordinate truncated when drawn, then the target.
std::vector<QRect> Explode_Frames(const QRect& source, const QRect& target, int steps);

class TExplode_Window final : public QObject {
 public:
  explicit TExplode_Window(QWidget* owner, int steps = 40);

  int steps = 40;
  TShow_Type show_type = TShow_Type::Always;
  TExplode_Type explode_type = TExplode_Type::Filled;
  QPointer<QWidget> source_control;
  // The source rectangle when no control is set, in screen coordinates.
  QRect source;

  // The source becomes the point (left = right = x, top = bottom = y).
  void Set_Source_Point(const QPoint& point) { source = QRect(point, QSize(0, 0)); }
  // The frames of the last animation run (what was drawn), for a look afterwards.
  const std::vector<QRect>& Last_Frames() const { return last_frames_; }
  bool Armed() const { return armed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Animate(bool exploding);
  QRect Source_Rect() const;

  QWidget* owner_;
  bool armed_ = true;
  std::vector<QRect> last_frames_;
};

}  // namespace lectoplan_window
