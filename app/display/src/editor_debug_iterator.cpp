#include "app_display/editor_debug_iterator.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app_display/display_window.h"
#include "app_display/editor.h"

namespace display {

namespace {

std::string Yes_No(bool on) { return on ? "True" : "False"; }

std::string Number_And_Hex(int64_t value) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%X", uint32_t(value));
  return std::to_string(value) + " ($" + hex + ")";
}

std::string Pointer(const void* p) {
  return p ? Number_And_Hex(int64_t(reinterpret_cast<uintptr_t>(p) & 0xFFFFFFFF)) : "nil";
}

}  // namespace

std::vector<TField_Listing::TField> TEditor_Debug_Iterator::Fields() {
  TEditor& e = editor_;
  std::vector<TField> fields = {
      {"_Caret_Enabled = " + Yes_No(e.Caret_Enabled()), nullptr},
      {"_Caret_Line = " + std::to_string(e.Caret_Line()), nullptr},
      {"_Caret_Offset_In_Line = " + std::to_string(e.Caret_Offset_In_Line()), nullptr},
      {"_Caret_Paragraph = " + std::to_string(e.Caret_Paragraph()), nullptr},
      {"Focus_Enabled = " + Yes_No(e.Focus_Enabled), nullptr},
      {"Indirection_Count = " + std::to_string(e.Indirection_Count), nullptr},
      {"Last_Selection_Position = " + Number_And_Hex(e.Last_Selection_Position), nullptr},
      {"Logical_X_Pixel = " + std::to_string(e.Logical_X_Pixel), nullptr},
      {"Margins = " + std::to_string(e.Margin(1)) + "," + std::to_string(e.Margin(0)) + "," +
           std::to_string(e.Margin(3)) + "," + std::to_string(e.Margin(2)),
       nullptr},
      {"Nested_Blocks = " + Yes_No(e.Nested_Blocks), nullptr},
      {"Pause_Paints = " + Yes_No(e.Display().Repaint_Suspended()), nullptr},
      {"_Read_Only = " + Yes_No(e.Read_Only), nullptr},
      {"V_Scrollbar = " + Pointer(e.Vertical_Bar()), nullptr},
      {"H_Scrollbar = " + Pointer(e.Horizontal_Bar()), nullptr},
      {"_Selection_Count = " + std::to_string(e.Selection_Count()), nullptr},
      {"_Show_Errors = " + Yes_No(e.Show_Errors), nullptr},
      {"_Target_Window = " + Pointer(e.Target_Window()), nullptr},
      {"_Translator = " + Pointer(e.Translator()), nullptr},
      {"_User_Modified = " + Yes_No(e.User_Modified), nullptr},
  };
  std::sort(fields.begin(), fields.end(), [](const TField& a, const TField& b) { return a.Line < b.Line; });
  for (size_t i = 1; i < fields.size(); ++i)
    if (fields[i].Line == fields[i - 1].Line)
      throw std::runtime_error("Duplicate text in sorted Outline iterator: " + fields[i].Line);
  return fields;
}

}  // namespace display
