#pragma once
// The toolkit's identifiers of enumeration values and sets, as the debug listings of controls
// and forms print them ("alClient", "[akTop,akLeft]"). A value outside its enumeration gives
// "* unknown *" where noted, otherwise an empty text. A set gives the members present, joined by
// "," and enclosed in "[" and "]"; member i of a set is bit i of its value unless noted.
#include <cstdint>
#include <string>

namespace display {

// "alNone" .. "alClient" for 0 .. 5 of the value's low 7 bits.
std::string Alignment_Text(int32_t value);
// "taLeftJustify", "taRightJustify", "taCenter"; "* unknown *".
std::string Text_Alignment_Text(int32_t value);
// Left is bit 1, top bit 2, right bit 4, bottom bit 8; listed top, left, right, bottom.
std::string Anchors_Text(uint32_t set);
// "bdLeftToRight" .. "bdRightToLeftReadingOnly"; "* unknown *".
std::string Bidi_Mode_Text(int32_t value);
// "biSystemMenu", "biMinimize", "biMaximize", "biHelp".
std::string Border_Icons_Text(uint32_t set);
// A form's border: "bsNone" .. "bsSizeToolWin"; "* unknown *".
std::string Form_Border_Style_Text(int32_t value);
// A control's border: "bsNone", "bsSingle"; "* unknown *".
std::string Border_Style_Text(int32_t value);
// "dmDesktop" .. "dmActiveForm"; "* unknown *".
std::string Default_Monitor_Text(int32_t value);
// "csLoading" .. "csFixups".
std::string Component_State_Text(uint32_t set);
// "csInheritable", "csCheckPropAvail".
std::string Component_Style_Text(uint32_t set);
// Bits 0 to 6 ("csLButtonDown" .. "csCreating"), then 8 to 10 ("csCustomPaint" ..
// "csDocking").
std::string Control_State_Text(uint32_t set);
// Bits 0 to 16, listed with "csFramed" (bit 4) before "csClickEvents" (bit 3).
std::string Control_Style_Text(uint32_t set);
// The cursor's name ("crDefault", "crHandPoint"); any other value as its number.
std::string Cursor_Text(int32_t value);
// "doNoOrient", "doHorizontal", "doVertical"; "* unknown *".
std::string Dock_Orientation_Text(int32_t value);
// "dkDrag", "dkDock".
std::string Drag_Kind_Text(int32_t value);
// "dmManual", "dmAutomatic".
std::string Drag_Mode_Text(int32_t value);
// "fsNormal" .. "fsStayOnTop"; "* unknown *".
std::string Form_Style_Text(int32_t value);
// "mrNone" .. "mrAll"; "* unknown *".
std::string Modal_Result_Text(int32_t value);
// "bvNone", "bvLowered", "bvRaised"; "* unknown *".
std::string Bevel_Text(int32_t value);
// "poDesigned" .. "poDesktopCenter"; "* unknown *".
std::string Position_Text(int32_t value);
// "poNone", "poProportional", "poPrintToFit"; "* unknown *".
std::string Print_Scale_Text(int32_t value);
// "tbHorizontal", "tbVertical".
std::string Tab_Orientation_Text(int32_t value);
// "wsNormal", "wsMinimized", "wsMaximized"; "* unknown *".
std::string Window_State_Text(int32_t value);

}  // namespace display
