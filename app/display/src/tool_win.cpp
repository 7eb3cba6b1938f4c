/*
 * A floating tool window that borrows a widget from its parent while shown and hands it back on
 * close. The original parent and visibility are kept in between.
 */
#include "app_display/tool_win.h"

#include <QGuiApplication>
#include <QScreen>

#include "app_display/control_properties.h"

namespace display {

TTool_Win::TTool_Win(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle("Tool Bar");
  resize(518, 37);
  hosted_ = nullptr;
}

void TTool_Win::showEvent(QShowEvent* event) {
  // Skipped when the widget is already here, since a repeated show would otherwise record this
  // window as the previous parent.
  if (hosted_ && hosted_->parentWidget() != this) {
    previous_parent_ = hosted_->parentWidget();
    hosted_was_visible_ = Control_Visible(hosted_);
    hosted_->setParent(this);
    hosted_->move(0, 0);
    hosted_->show();
    resize(hosted_->size());
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(std::max(0, area.x() + (area.width() - frameGeometry().width()) / 2),
         std::max(0, area.y() + (area.height() - frameGeometry().height()) / 2));
  }
  QWidget::showEvent(event);
}

void TTool_Win::closeEvent(QCloseEvent* event) {
  if (hosted_ && hosted_->parentWidget() == this) {
    hosted_->setParent(previous_parent_);
    // Qt hides a widget when its parent changes, so a visible one must be shown again.
    if (hosted_was_visible_) hosted_->show();
  }
  QWidget::closeEvent(event);
}

}  // namespace display
