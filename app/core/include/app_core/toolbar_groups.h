#pragma once
// The groups of the main window's toolbars: declaring and showing a group on every toolbar, the
// standard groups laid out at start-up with the standard buttons put into them, and the look-up
// of the control bound to a command.
//
// The main window keeps two sets of ten toolbars, the main set and the local set; a missing
// toolbar is skipped. A group path is "parent\name" or a name.
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "app_core/program_controls.h"

namespace app_core {

// Shows or hides the group on local toolbar i and main toolbar i, i = 0 to 9.
void Show_Toolbar_Group(const std::string& parent, const std::string& name, bool visible);
// Declares the group inside the parent group on local and main toolbar i, i = 0 to 9, except
// toolbar pair 1 for the parent "Embeddings"; a group without a parent is hidden at once on the
// local toolbars.
void Declare_Toolbar_Group(const std::string& parent, const std::string& name);
// The first control bound to the command on main toolbar i (skipping main toolbar 1) or local
// toolbar i, in that order for each i = 0 to 9; else the first button of the global tool panel
// with that command; nullptr.
QWidget* Find_Tool_Control(int32_t category, int32_t number);
// Lays out the standard groups on every toolbar (the margins first).
void Build_Toolbar_Groups();
// Shows or hides the labels before the cross-reference and the Pathmark buttons.
void Show_Tool_Labels(bool shown);
// Puts the standard command buttons into their groups of main toolbar 0.
void Group_Main_Toolbar_Buttons();
// The windowed controls of the four docking panels, panel after panel for the edges 1, 3, 4,
// 2, each panel's controls in ascending tag order (equal tags keep their order).
std::vector<QWidget*> Collect_Toolbar_Controls();

}  // namespace app_core
