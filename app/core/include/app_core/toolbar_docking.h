#pragma once
// The main window's four edge panels: docking a toolbar on an edge, laying out the toolbars of
// each edge (stacked across the edge, scrolled with the edge's two scroll buttons when they do
// not fit), the status bar's size grip, and spreading the buttons of a button panel over equal
// cells.
//
// Edges: 1 top, 2 bottom (horizontal), 3 left, 4 right (vertical). Each edge's docking panel
// lies in a scroller inside a dock site (TDock_Edge). Controls of a docking panel are ordered by
// their tag (Control_Tag).
#include <QWidget>
#include <cstdint>

#include "app_core/program_controls.h"

namespace app_core {

// Set while a layout is being applied; no relayout happens then, nor while the program is
// shutting down.
extern bool Layout_Being_Applied;

// Puts the toolbar into the docking panel of the edge (horizontal on 1 and 2, vertical on 3 and
// 4), then Update_Status_Bar_Grip; any other edge changes nothing.
void Dock_Toolbar(TProgram_Toolbar* toolbar, int32_t edge);
// Lays out the docking panel of the edge; available_height counts for the vertical edges. A panel
// with no visible control hides its dock site.
void Layout_Dock_Panel(int32_t edge, int32_t available_height);
// Lays out the four edges and shows the status bar's size grip only when the bar reaches the
// bottom of the main window and the bottom edge shows no scroll buttons.
void Update_Status_Bar_Grip();
// Spreads the visible controls of the panel over equal cells; controls wider together than the
// panel are packed from the left without overlapping.
void Arrange_Button_Panel(QWidget* panel);

}  // namespace app_core
