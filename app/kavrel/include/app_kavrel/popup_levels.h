#pragma once
// The test hook VELDARO_POPUP_LEVELS=1: whenever the popup panels of the program change (a level
// opened, Back, Home, a panel made or gone), each shown panel is written to the message log
// (Other) as one line
//   Popup levels: N in "WINDOW"; on view SCRIPT "CAPTION" WORK at PLACE; levels "CAPTION" | ...;
//   back STATE; home STATE; label "TEXT"; caption "PANEL CAPTION"; numbers #I #J ...;
//   current SCRIPT "CAPTION"; focus in SCRIPT "CAPTION"; popup command CHECK
// N is the panel's count of levels, the levels newest first; PLACE is a Bible level's verse as a
// reader names it, another level's kind and key; STATE that of the speed buttons and menu items
// of Back (16656) and Home (16659) ("on", "off", "mixed", "none"); TEXT the level indicator's;
// then the panel's own caption, the levels' numbers (newest first; each level is numbered once,
// in the order the hook first sees it), the pane of the current control (where the program's
// commands go) and the pane that holds the keyboard focus, "none" without one; CHECK is whether
// the popup area's command Script_Popup (191) is checked on its menu items and buttons
// ("checked", "unchecked", "mixed", "none").
// Without a shown panel the line is "Popup levels: none; popup command CHECK". A numbered level
// that is freed logs "Popup level freed: #I".
// With VELDARO_POPUP_LEVELS_PICTURE=PREFIX the main window is grabbed after each line into
// PREFIX-N.png (N counting from 1). With VELDARO_POPUP_STACKING_FILE=PATH, popup stacking is off
// while that file exists and on otherwise; each change logs "Popup stacking: on|off".
namespace kavrel {

// Starts the hook when the variable asks for it; nothing otherwise.
void Start_Popup_Levels_Log();

}  // namespace kavrel
