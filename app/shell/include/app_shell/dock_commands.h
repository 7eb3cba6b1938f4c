#pragma once
// Docking the status bar and the toolbars on the main window's edges by global command:
//
//   164, 165   the status bar on the bottom (2) or top (1) edge;
//   176-179    a main toolbar on the bottom, top, left or right edge (2, 1, 3, 4);
//   207-210    a local toolbar on the bottom, top, left or right edge (2, 1, 3, 4).
//
// The toolbar is the one the command's data names: the toolbar itself, or the item of a
// toolbar's position menu, whose "target" property holds its toolbar. A command without a
// toolbar in its data (one run from a macro) docks the main toolbar of the arrangement (main
// toolbar 0 in the classic arrangement, 1 in the tabbed one) or local toolbar 0.
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <string>

namespace app_shell {

class TCommand_Frame;
class TVLDR_Toolbar;

// The edge a docking command docks on; 0 for any other number.
int32_t Dock_Command_Edge(int32_t number);
// The toolbar the data names (above); nullptr when it names none.
TVLDR_Toolbar* Dock_Command_Toolbar(QObject* data);
// Carries the docking command out on the frame; classic chooses the main toolbar docked without
// a toolbar in the data. What was docked where, for the message log ("Main_Toolbar_0 on edge
// 3"); empty when the number is no docking command or names no toolbar there is. With docked, the
// toolbar or status bar docked is left there (nullptr when none).
std::string Dock_By_Command(TCommand_Frame& frame, int32_t number, QObject* data, bool classic,
                            QWidget** docked = nullptr);
// Where the widget lies in the frame's window, for the message log: "at X,Y WxH in WxH".
std::string Place_In_Window(TCommand_Frame& frame, const QWidget& widget);

}  // namespace app_shell
