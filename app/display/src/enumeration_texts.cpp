/*
 * Turns numeric enumeration values and bit sets into display text. Single values are used as an
 * index into a list of names, and sets become a bracketed, comma-separated list such as
 * "[akTop,akLeft]". The public functions hold little but their name tables and pass them to three
 * private helpers, so the position or bit number given in a table is what ties a number to its
 * name. Cursors are the exception, looked up by value in a table of their own. Nothing here fails
 * on an unexpected number: each function still returns some text.
 */
#include "app_display/enumeration_texts.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace display {

namespace {

constexpr const char* UNKNOWN = "* unknown *";

// The name of value i of a list, the fallback outside it.
std::string name_of(std::initializer_list<const char*> names, int32_t value, const char* fallback = "") {
  // The negative test must come first in effect: a value below zero would pass the size test and
  // index before the start of the list.
  if (value < 0 || value >= int32_t(names.size())) return fallback;
  return names.begin()[value];
}

// The members of a set, in the order listed, each with its bit.
std::string set_text(std::initializer_list<std::pair<int32_t, const char*>> members, uint32_t set) {
  std::string text = "[";
  bool first = true;
  for (const auto& [bit, name] : members) {
    // Bits must lie in 0 to 31 for this shift to be defined. Set bits that no member lists are
    // dropped without a trace, and an empty set gives "[]".
    if (!(set & (1u << bit))) continue;
    if (!first) text += ",";
    text += name;
    first = false;
  }
  return text + "]";
}

// A set whose members are bits 0, 1, 2, ... in the order listed.
std::string ordinal_set_text(std::initializer_list<const char*> names, uint32_t set) {
  std::string text = "[";
  int32_t bit = 0;
  bool first = true;
  for (const char* name : names) {
    if (set & (1u << bit)) {
      if (!first) text += ",";
      text += name;
      first = false;
    }
    // Counted for absent members too, so the position in the list stays equal to the bit: set 5
    // with the border icon names gives "[biSystemMenu,biMaximize]".
    ++bit;
  }
  return text + "]";
}

}  // namespace

std::string Alignment_Text(int32_t value) {
  // The mask keeps the low seven bits, so 0x85 is read as 5 and gives "alClient". It also makes
  // negative input non-negative: -1 becomes 127, which is outside the list and gives empty text.
  return name_of({"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}, value & 0x7F);
}

std::string Text_Alignment_Text(int32_t value) {
  return name_of({"taLeftJustify", "taRightJustify", "taCenter"}, value, UNKNOWN);
}

std::string Anchors_Text(uint32_t set) {
  // The pairs set the output order apart from the bit order: set 3 gives "[akTop,akLeft]" although
  // akLeft is bit 0.
  return set_text({{1, "akTop"}, {0, "akLeft"}, {2, "akRight"}, {3, "akBottom"}}, set);
}

std::string Bidi_Mode_Text(int32_t value) {
  return name_of({"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}, value,
                 UNKNOWN);
}

std::string Border_Icons_Text(uint32_t set) {
  return ordinal_set_text({"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}, set);
}

std::string Form_Border_Style_Text(int32_t value) {
  return name_of({"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}, value, UNKNOWN);
}

// Shares its first two names with the form border styles, but 2 is already outside this list and
// gives UNKNOWN.
std::string Border_Style_Text(int32_t value) { return name_of({"bsNone", "bsSingle"}, value, UNKNOWN); }

std::string Default_Monitor_Text(int32_t value) {
  return name_of({"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"}, value, UNKNOWN);
}

std::string Component_State_Text(uint32_t set) {
  return ordinal_set_text(
      {"csLoading", "csReading", "csWriting", "csDestroying", "csDesigning", "csAncestor", "csUpdating", "csFixups"},
      set);
}

std::string Component_Style_Text(uint32_t set) { return ordinal_set_text({"csInheritable", "csCheckPropAvail"}, set); }

std::string Control_State_Text(uint32_t set) {
  // Bit 7 has no entry, so explicit bits are needed; in a plain ordinal list csCustomPaint would
  // slip from bit 8 to 7. Set 0x180 gives "[csCustomPaint]".
  return set_text({{0, "csLButtonDown"},
                   {1, "csClicked"},
                   {2, "csPalette"},
                   {3, "csReadingState"},
                   {4, "csAlignmentNeeded"},
                   {5, "csFocusing"},
                   {6, "csCreating"},
                   {8, "csCustomPaint"},
                   {9, "csDestroyingHandle"},
                   {10, "csDocking"}},
                  set);
}

std::string Control_Style_Text(uint32_t set) {
  // Bit 4 is listed ahead of bit 3, so 0x18 gives "[csFramed,csClickEvents]". Sorting the entries
  // would change the text.
  return set_text({{0, "csAcceptsControls"},
                   {1, "csCaptureMouse"},
                   {2, "csDesignInteractive"},
                   {4, "csFramed"},
                   {3, "csClickEvents"},
                   {5, "csSetCaption"},
                   {6, "csOpaque"},
                   {7, "csDoubleClicks"},
                   {8, "csFixedWidth"},
                   {9, "csFixedHeight"},
                   {10, "csNoDesignVisible"},
                   {11, "csReplicatable"},
                   {12, "csNoStdEvents"},
                   {13, "csDisplayDragImage"},
                   {14, "csReflector"},
                   {15, "csActionClient"},
                   {16, "csMenuEvents"}},
                  set);
}

std::string Cursor_Text(int32_t value) {
  // Built once, on the first call, and searched by value because the numbers run downwards from
  // zero and skip -5.
  static const std::vector<std::pair<int32_t, const char*>> cursors = {
      {0, "crDefault"},     {-1, "crNone"},       {-2, "crArrow"},      {-3, "crCross"},     {-4, "crIBeam"},
      {-6, "crSizeNESW"},   {-7, "crSizeNS"},     {-8, "crSizeNWSE"},   {-9, "crSizeWE"},    {-10, "crUpArrow"},
      {-11, "crHourGlass"}, {-12, "crDrag"},      {-13, "crNoDrop"},    {-14, "crHSplit"},   {-15, "crVSplit"},
      {-16, "crMultiDrag"}, {-17, "crSQLWait"},   {-18, "crNo"},        {-19, "crAppStart"}, {-20, "crHelp"},
      {-21, "crHandPoint"}, {-22, "crSize"}};
  for (const auto& [cursor, name] : cursors)
    if (cursor == value) return name;
  // An unlisted cursor keeps its number instead of a fallback word, so -5 gives "-5" and 3 gives
  // "3".
  return std::to_string(value);
}

std::string Dock_Orientation_Text(int32_t value) {
  return name_of({"doNoOrient", "doHorizontal", "doVertical"}, value, UNKNOWN);
}

// Without a third argument the fallback is empty text, so 2 gives "" here rather than UNKNOWN.
std::string Drag_Kind_Text(int32_t value) { return name_of({"dkDrag", "dkDock"}, value); }

std::string Drag_Mode_Text(int32_t value) { return name_of({"dmManual", "dmAutomatic"}, value); }

std::string Form_Style_Text(int32_t value) {
  return name_of({"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}, value, UNKNOWN);
}

std::string Modal_Result_Text(int32_t value) {
  // The order of the names is the numbering: mrOk is 1 and mrAll is 8, so a name inserted midway
  // would shift all those after it.
  return name_of({"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes", "mrNo", "mrAll"}, value,
                 UNKNOWN);
}

std::string Bevel_Text(int32_t value) { return name_of({"bvNone", "bvLowered", "bvRaised"}, value, UNKNOWN); }

std::string Position_Text(int32_t value) {
  return name_of({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                  "poDesktopCenter"},
                 value, UNKNOWN);
}

std::string Print_Scale_Text(int32_t value) {
  return name_of({"poNone", "poProportional", "poPrintToFit"}, value, UNKNOWN);
}

std::string Tab_Orientation_Text(int32_t value) { return name_of({"tbHorizontal", "tbVertical"}, value); }

std::string Window_State_Text(int32_t value) {
  return name_of({"wsNormal", "wsMinimized", "wsMaximized"}, value, UNKNOWN);
}

}  // namespace display
