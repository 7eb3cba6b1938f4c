#pragma once
// The paints of a start as start-up steps (foundation/start_up_trace.h): the first paint of the
// main window ("main window painted") and the first paint after the start-up work, the window at
// the place the start opened ("painted after the start-up work"). Made only while the steps are
// traced; it watches the application's events until the second paint and then stops watching.
#include <QObject>

class QWidget;

namespace kavrel {

class TStart_Up_Paints final : public QObject {
 public:
  explicit TStart_Up_Paints(const QWidget* window);
  // The start-up work is done: the next paint of the window is its second step.
  void Start_Up_Work_Done();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  const QWidget* window_;
  bool work_done_ = false;
  bool painted_ = false;
};

}  // namespace kavrel
