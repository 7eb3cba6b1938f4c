#pragma once
// Test hooks of the toolbar editor and the right-click menus in the running program, run once the
// start-up work is done:
//   VELDARO_TOOLBAR_EDIT="CATEGORY>ENTRY": in the toolbar editor the start-up macro opened (global
//     command 180), the entry of the category's command list is dropped on main toolbar 0 and the
//     editor is closed with its Close button, which saves the main toolbars. Logged as
//       Toolbar editor: CATEGORY>ENTRY placed on main toolbar 0
//     or "... not listed" / "Toolbar editor: none shown"; with VELDARO_TOOLBAR_EDITOR_PICTURE=FILE
//     the editor is grabbed into FILE (a PNG) after the drop, before it closes.
//   VELDARO_LOG_MAIN_TOOLBAR=1: the buttons on main toolbar 0, in their order, as
//       Main toolbar 0: NAME NAME ...
//   VELDARO_RIGHT_CLICK="TARGET;TARGET...": each target is right-clicked as the user would, and
//     the popup menu that opens is logged with its items (a submenu's items in brackets) and
//     closed again:
//       Right click on TARGET: menu CAPTION | CAPTION [CAPTION | CAPTION] | ...
//     or "Right click on TARGET: no menu" (a button's help goes to the help window's own log
//     line). Targets: "status bar", "pane" (the current pane), "main form", "main toolbar 0",
//     "bookshelf N" (the open button of bookshelf category N), or a button's name
//     ("HELP_BUTTON").
namespace kavrel {

void Run_Toolbar_Editor_Hooks();

}  // namespace kavrel
