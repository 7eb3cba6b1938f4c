#pragma once
// Test hooks of the toolbar editor in the running program, run once the start-up work is done:
//   VELDARO_TOOLBAR_EDIT="CATEGORY>ENTRY": in the toolbar editor the start-up macro opened (global
//     command 180), the entry of the category's command list is dropped on main toolbar 0 and the
//     editor is closed with its Close button, which saves the main toolbars. Logged as
//       Toolbar editor: CATEGORY>ENTRY placed on main toolbar 0
//     or "... not listed" / "Toolbar editor: none shown"; with VELDARO_TOOLBAR_EDITOR_PICTURE=FILE
//     the editor is grabbed into FILE (a PNG) after the drop, before it closes.
//   VELDARO_LOG_MAIN_TOOLBAR=1: the buttons on main toolbar 0, in their order, as
//       Main toolbar 0: NAME NAME ...
namespace kavrel {

void Run_Toolbar_Editor_Hooks();

}  // namespace kavrel
