#include "app_display/editor_debug_iterator.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app_display/display_window.h"
#include "app_display/editor.h"
#include "app_display/key_translator_listing.h"
#include "app_display/text_model_listings.h"
#include "app_display/toolkit_inspectors.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"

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

// The toolkit's brush for a brush handle: its style and colour.
QBrush Brush_Of(foundation::TXBrush* brush) {
  platform::ui::BrushInfo info;
  if (!brush || !platform::ui::brush_info(brush->Handle(), info)) return QBrush();
  const QColor colour(int(info.colour & 0xFF), int((info.colour >> 8) & 0xFF), int((info.colour >> 16) & 0xFF));
  switch (info.style) {
    case platform::ui::BS_NULL: return QBrush(Qt::NoBrush);
    case platform::ui::BS_HATCHED: return QBrush(colour, Qt::CrossPattern);
    default: return QBrush(colour);
  }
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
      {"Margin_Brush = " + Pointer(e.Display().Background()),
       [&e] { return new TBrush_Debug_Iterator(Brush_Of(e.Display().Background())); }},
      {"Panel = " + Pointer(&e.Panel()), [&e] { return new TWinControl_Debug_Iterator(&e.Panel()); }},
      {"Object_Manager", [&e] { return new TObject_Manager_Debug_Iterator(*e.Display().Object_Manager()); }},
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
      {"_Translator = " + Pointer(e.Translator()),
       e.Translator() ? std::function<TDebug_Iterator*()>(
                            [&e] { return new TKey_Translator_Debug_Iterator(*e.Translator()); })
                      : std::function<TDebug_Iterator*()>()},
      {"_User_Modified = " + Yes_No(e.User_Modified), nullptr},
  };
  std::sort(fields.begin(), fields.end(), [](const TField& a, const TField& b) { return a.Line < b.Line; });
  for (size_t i = 1; i < fields.size(); ++i)
    if (fields[i].Line == fields[i - 1].Line)
      throw std::runtime_error("Duplicate text in sorted Outline iterator: " + fields[i].Line);
  // After the editor's own fields come the paint window's lines, as its own listing gives them;
  // each item is made afresh from a new listing of the window when it is opened.
  QWidget* panel = &e.Panel();
  std::unique_ptr<TDebug_Iterator, TRelease_Iterator> window(new TWinControl_Debug_Iterator(panel));
  const int32_t count = window->Count();
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TDebug_Iterator, TRelease_Iterator> item(window->Child(i));
    fields.push_back({item ? item->Name() : "", [panel, i]() -> TDebug_Iterator* {
                        std::unique_ptr<TDebug_Iterator, TRelease_Iterator> again(new TWinControl_Debug_Iterator(panel));
                        TDebug_Iterator* child = i < again->Count() ? again->Child(i) : nullptr;
                        return child ? child : new TDebug_Iterator;
                      }});
  }
  return fields;
}

}  // namespace display
