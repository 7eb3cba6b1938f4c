#pragma once
// What the window tests of the dialogs share: a step run on a modal dialog once it is on screen,
// and the dialog's picture saved under the build folder's tests/dialogs.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace modal_step {

// Runs the step on the modal dialog of the kind once it is on screen (checked every 20 ms for up
// to a minute); ran is set after the step.
template <typename Dialog>
void On_Modal(std::function<void(Dialog&)> step, bool& ran) {
  auto* timer = new QTimer;
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=, &ran] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      if ((*waited += 20) > 60000) timer->deleteLater();
      return;
    }
    timer->stop();
    timer->deleteLater();
    step(*dialog);
    ran = true;
  });
  timer->start(20);
}

// Saves what the widget shows as NAME.png in the build folder's tests/dialogs.
inline void Save_Dialog_Picture(QWidget& widget, const std::string& name) {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  const QString folder = QString::fromStdString(std::string(build ? build : ".") + "/tests/dialogs");
  QDir().mkpath(folder);
  widget.grab().save(folder + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace modal_step
