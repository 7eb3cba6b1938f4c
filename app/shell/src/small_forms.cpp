/*
 * Two small windows: a frameless popup that pushes the main form down the window stack when shown,
 * and an off-screen dialog that closes itself. The dialog posts itself an event while being built,
 * and the modal loop started afterwards delivers it, so exec() returns as rejected.
 */
#include "app_shell/small_forms.h"

#include <QCoreApplication>
#include <QEvent>

#include "app_shell/main_form.h"

namespace app_shell {

namespace {
// The event the dummy form posts to itself.
const QEvent::Type kClose_Dummy = QEvent::Type(QEvent::User);
}  // namespace

TCaptionless_Form::TCaptionless_Form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Popup) {}

void TCaptionless_Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (TVLDR_Main_Form* form = Main_Form()) form->lower();
}

TDummy_Form::TDummy_Form(QWidget* parent) : QDialog(parent) {
  setGeometry(-200, -200, 123, 127);
  setWindowTitle(QString());
  // Posted rather than sent, so the event waits in the queue until exec() runs and reject() has a
  // loop to end.
  QCoreApplication::postEvent(this, new QEvent(kClose_Dummy));
}

void TDummy_Form::customEvent(QEvent* event) {
  if (event->type() == kClose_Dummy) {
    reject();
    return;
  }
  QDialog::customEvent(event);
}

int Show_Dummy_Form() {
  TDummy_Form form;
  return form.exec();
}

}  // namespace app_shell
