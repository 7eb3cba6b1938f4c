// Docking the status bar and the toolbars by global command.
#include "app_shell/dock_commands.h"

#include <QVariant>

#include "app_core/toolbar_docking.h"
#include "app_shell/command_frame.h"
#include "app_shell/toolbar.h"

namespace app_shell {

namespace {

constexpr int32_t kStatus_Bar_Bottom = 164, kStatus_Bar_Top = 165, kMain_First = 176, kMain_Last = 179,
                  kLocal_First = 207, kLocal_Last = 210;
// Bottom, top, left, right: the order of each set of four commands.
constexpr int32_t kEdges[] = {2, 1, 3, 4};

}  // namespace

// Maps 176, 177, 178 and 179 to the edges 2, 1, 3 and 4, and 207 to 210 likewise. The result 0
// marks a number that docks nothing, which Dock_By_Command relies on.
int32_t Dock_Command_Edge(int32_t number) {
  if (number == kStatus_Bar_Bottom) return 2;
  if (number == kStatus_Bar_Top) return 1;
  if (number >= kMain_First && number <= kMain_Last) return kEdges[number - kMain_First];
  if (number >= kLocal_First && number <= kLocal_Last) return kEdges[number - kLocal_First];
  return 0;
}

// Accepts either the toolbar itself or an object whose "target" property holds one; anything else
// gives null.
TVLDR_Toolbar* Dock_Command_Toolbar(QObject* data) {
  if (data == nullptr) return nullptr;
  if (auto* toolbar = dynamic_cast<TVLDR_Toolbar*>(data)) return toolbar;
  const QVariant target = data->property("target");
  return target.isValid() ? dynamic_cast<TVLDR_Toolbar*>(target.value<QObject*>()) : nullptr;
}

// Returns a description of what was docked, or an empty string if nothing was. The output pointer
// is cleared first, so the early returns leave it null.
std::string Dock_By_Command(TCommand_Frame& frame, int32_t number, QObject* data, bool classic, QWidget** docked) {
  if (docked != nullptr) *docked = nullptr;
  const int32_t edge = Dock_Command_Edge(number);
  if (edge == 0) return std::string();
  if (number == kStatus_Bar_Bottom || number == kStatus_Bar_Top) {
    frame.Set_Status_Bar_Edge(edge);
    if (docked != nullptr) *docked = frame.Status_Bar();
    return "the status bar on edge " + std::to_string(edge);
  }
  TVLDR_Toolbar* toolbar = Dock_Command_Toolbar(data);
  // Without a toolbar in data, the number chooses the default. One comparison is enough, as the
  // status bar commands have returned above and numbers between the two sets have no edge.
  if (toolbar == nullptr) toolbar = number <= kMain_Last ? frame.Toolbar(true, classic ? 0 : 1) : frame.Toolbar(false, 0);
  if (toolbar == nullptr) return std::string();
  app_core::Dock_Toolbar(toolbar, edge);
  if (docked != nullptr) *docked = toolbar;
  return toolbar->objectName().toStdString() + " on edge " + std::to_string(edge);
}

std::string Place_In_Window(TCommand_Frame& frame, const QWidget& widget) {
  QWidget* window = frame.Main_Window();
  // mapTo needs the widget to lie inside the main window. The text reads, for instance, "at 0,24
  // 640x28 in 800x600".
  const QPoint at = widget.mapTo(window, QPoint(0, 0));
  return "at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + std::to_string(widget.width()) + "x" +
         std::to_string(widget.height()) + " in " + std::to_string(window->width()) + "x" +
         std::to_string(window->height());
}

}  // namespace app_shell
