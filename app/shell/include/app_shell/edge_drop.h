#pragma once
// Docking the status bar and the toolbars by dragging them onto the main window. A drag carries
// the object name of the status bar or of a toolbar of the frame (MIME type
// "application/x-veldaro-dock-item"); the window accepts it while the drag point's vertical
// position is not negative. Dropped, the status bar docks at the top edge in the upper half of
// the client area, else at the bottom; a toolbar docks at the right edge in the right third and
// the middle third of the height, the left edge in the left third and the middle height, the
// bottom edge in the bottom third and the middle width, the top edge in the top third and the
// middle width, and nowhere in the four corner thirds or the centre.
#include <QObject>
#include <QPoint>
#include <QSize>
#include <cstdint>

class QDropEvent;
class QWidget;

namespace app_shell {

class TCommand_Frame;

inline constexpr const char* DOCK_ITEM_MIME = "application/x-veldaro-dock-item";

// Form_Drag_Over: whether a drag at the point (client coordinates) is accepted.
bool Accepts_Dock_Drag(const QPoint& at);
// The edge a drop at the point docks the item on: 1 top, 2 bottom, 3 left, 4 right, 0 none.
int32_t Drop_Dock_Edge(bool status_bar, const QPoint& at, const QSize& client);

// The window's side of the drag (Form_Drag_Over, Form_Drag_Drop) and the items' side: the status
// bar and the frame's toolbars start a drag when the left button moves them by the drag distance.
class TEdge_Drop_Target final : public QObject {
 public:
  explicit TEdge_Drop_Target(TCommand_Frame& frame);
  ~TEdge_Drop_Target() override;
  // Form_Drag_Drop for the item of that object name; false when nothing docked.
  bool Drop(const QString& item, const QPoint& at);
  // The window's drag events (enter, move: Form_Drag_Over; drop: Form_Drag_Drop) for a dock
  // item; false for another drag, which the window handles as it would.
  bool Drag_Event(QDropEvent* event);
  // Lets the item start drags (the status bar and the toolbars are made draggable by the frame).
  void Make_Draggable(QWidget* item);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TCommand_Frame& frame_;
  QPoint press_;
  QWidget* pressed_ = nullptr;
};

}  // namespace app_shell
