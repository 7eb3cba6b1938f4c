/*
 * Lets the status bar and toolbars be dragged with the mouse to an edge of the main window. One
 * event filter serves both ends: on a draggable item it turns a left press and a long enough move
 * into a QDrag carrying the item's object name, and on the main window it answers the drag and the
 * drop. The drop finds the item again by that name and turns the drop point into an edge number.
 * An item therefore needs its own object name and a call to Make_Draggable to take part.
 */
#include "app_shell/edge_drop.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>

#include "app_core/toolbar_docking.h"
#include "app_shell/command_frame.h"

namespace app_shell {

namespace {

// 0, 1 or 2 for the first, middle or last third of the length.
int third(int32_t at, int32_t length) {
  // The product is taken in 64 bits so that a large coordinate cannot overflow. With length 100,
  // 33 gives 99 and so 0, 34 gives 102 and so 1, and 67 gives 201 and so 2.
  if (int64_t(at) * 3 < length) return 0;
  if (int64_t(at) * 3 < int64_t(length) * 2) return 1;
  return 2;
}

}  // namespace

bool Accepts_Dock_Drag(const QPoint& at) { return at.y() >= 0; }

// Edges are 1 top, 2 bottom, 3 left, 4 right and 0 none. A status bar gets 1 or 2 by the half it
// is over. Other items must be over the middle third of a side: in a 300 by 300 window (290, 150)
// gives 4, while the corner (290, 10) gives 0.
int32_t Drop_Dock_Edge(bool status_bar, const QPoint& at, const QSize& client) {
  if (status_bar) return int64_t(at.y()) * 2 < client.height() ? 1 : 2;
  const int across = third(at.x(), client.width()), down = third(at.y(), client.height());
  if (across == 2 && down == 1) return 4;
  if (across == 0 && down == 1) return 3;
  if (down == 2 && across == 1) return 2;
  if (down == 0 && across == 1) return 1;
  return 0;
}

TEdge_Drop_Target::TEdge_Drop_Target(TCommand_Frame& frame) : frame_(frame) {
  frame_.Main_Window()->setAcceptDrops(true);
  frame_.Main_Window()->installEventFilter(this);
}

TEdge_Drop_Target::~TEdge_Drop_Target() = default;

bool TEdge_Drop_Target::Drop(const QString& item, const QPoint& at) {
  QWidget* window = frame_.Main_Window();
  if (!Accepts_Dock_Drag(at)) return false;
  if (frame_.Status_Bar() && item == frame_.Status_Bar()->objectName()) {
    frame_.Set_Status_Bar_Edge(Drop_Dock_Edge(true, at, window->size()));
    return true;
  }
  for (bool main_set : {true, false})
    for (int32_t i = 0; i < 10; ++i) {
      TVLDR_Toolbar* toolbar = frame_.Toolbar(main_set, i);
      if (!toolbar || toolbar->objectName() != item) continue;
      const int32_t edge = Drop_Dock_Edge(false, at, window->size());
      // A corner or the centre refuses the drop and leaves the toolbar where it was.
      if (edge == 0) return false;
      app_core::Dock_Toolbar(toolbar, edge);
      return true;
    }
  return false;
}

bool TEdge_Drop_Target::Drag_Event(QDropEvent* event) {
  // Returning false leaves drags from other sources to the window's own handling.
  if (!event->mimeData() || !event->mimeData()->hasFormat(DOCK_ITEM_MIME)) return false;
  const QPoint at = event->position().toPoint();
  if (event->type() == QEvent::Drop) {
    const QString item = QString::fromUtf8(event->mimeData()->data(DOCK_ITEM_MIME));
    if (Drop(item, at))
      event->acceptProposedAction();
    else
      event->ignore();
  } else if (Accepts_Dock_Drag(at)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
  return true;
}

void TEdge_Drop_Target::Make_Draggable(QWidget* item) {
  if (item) item->installEventFilter(this);
}

bool TEdge_Drop_Target::eventFilter(QObject* watched, QEvent* event) {
  QWidget* window = frame_.Main_Window();
  if (watched == window) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        // The drag enter and drag move events derive from QDropEvent in Qt, so one cast fits all
        // three types.
        return Drag_Event(static_cast<QDropEvent*>(event));
      default:
        return false;
    }
  }
  auto* item = qobject_cast<QWidget*>(watched);
  if (!item) return false;
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    pressed_ = item;
    press_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  } else if (event->type() == QEvent::MouseButtonRelease) {
    pressed_ = nullptr;
  } else if (event->type() == QEvent::MouseMove && pressed_ == item &&
             (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) &&
             (static_cast<QMouseEvent*>(event)->position().toPoint() - press_).manhattanLength() >=
                 QApplication::startDragDistance()) {
    // Cleared before exec, which runs its own event loop and may swallow the button release; a
    // stale press would let a later move start a second drag.
    pressed_ = nullptr;
    auto* drag = new QDrag(item);
    auto* data = new QMimeData;
    data->setData(DOCK_ITEM_MIME, item->objectName().toUtf8());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    return true;
  }
  return false;
}

}  // namespace app_shell
