/*
 * Sets up two kinds of document window: one that starts at 435 by 300, and a frameless one in the
 * tooltip colour whose single control fills it.
 */
#include "app_shell/window_forms.h"

#include <QResizeEvent>

namespace app_shell {

TMDI_Child_Window::TMDI_Child_Window(QWidget* owner, int32_t work) : TVLDR_Window(owner, work) {
  resize(435, 300);
}

TVLDR_Popup::TVLDR_Popup(QWidget* owner) : TVLDR_Window(owner, -1) {
  setWindowTitle("VLDR_Popup");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
  setPalette(colours);
  popup_pane_ = new app_script::TVLDR_Control(this);
  popup_pane_->setObjectName("Popup_Pane");
  resize(443, 100);
  // Qt holds back the resize event of a hidden window until it is shown, so the pane gets its
  // first size here.
  popup_pane_->setGeometry(rect());
  popup_pane_->raise();
  popup_pane_->show();
}

void TVLDR_Popup::resizeEvent(QResizeEvent* event) {
  TVLDR_Window::resizeEvent(event);
  if (popup_pane_) popup_pane_->setGeometry(0, 0, event->size().width(), event->size().height());
}

}  // namespace app_shell
