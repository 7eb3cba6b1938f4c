#include "app_display/paragraph_dump.h"

#include <cstdio>
#include <fstream>

#include "app_display/paragraph.h"
#include "platform/paths.h"

namespace display {

namespace {

constexpr const char* kTypeNames[OBJECT_TYPE_COUNT] = {
    "OT_Unused",         "OT_Bitmap_Fixed",      "OT_Bitmap_Font",     "OT_Bitmap_Stretch", "OT_Bitmap_Variable",
    "OT_BL",             "OT_Blink_Begin",       "OT_Blink_End",       "OT_Break",          "OT_Direction_Left",
    "OT_Direction_Right", "OT_EOL",              "OT_False_Visible",   "OT_Horizontal_Line", "OT_Hyphen",
    "OT_Null",           "OT_Normal_Text",       "OT_SubScript",       "OT_SuperScript",    "OT_Tab",
    "OT_Temp_EOL",       "OT_Alignment",         "OT_Background",      "OT_Bitmap",         "OT_Block",
    "OT_Comment_Start",  "OT_Comment_End",       "OT_Control",         "OT_Decoration_Begin", "OT_Decoration_End",
    "OT_Font",           "OT_Foreground",        "OT_Indent",          "OT_New_Alignment",  "OT_Strikethrough_Begin",
    "OT_Strikethrough_End", "OT_Tag",            "OT_Embedding",       "OT_Page",           "OT_Text",
};

const char* alignment_name(int a) {
  static const char* names[] = {"Default", "Left", "Right", "Center", "Full"};
  return a >= 0 && a <= 4 ? names[a] : "(out of bounds)";
}

const char* yes_no(bool b) { return b ? "True" : "False"; }

std::string hex_of(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", uint32_t(v));
  return text;
}

std::string width4(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d", v);
  return text;
}

}  // namespace

const char* Object_Type_Name(int type) { return type >= 0 && type < OBJECT_TYPE_COUNT ? kTypeNames[type] : "(out of bounds)"; }

std::vector<std::string> Paragraph_Listing(TParagraph& p) {
  static const char* units[] = {"MARGIN_PERCENTAGES", "MARGIN_POINTS", "MARGIN_TENTHS", "MARGIN_PIXELS"};
  static const char* indents[] = {"INDENT_None",         "INDENT_Left",          "INDENT_Right",
                                  "INDENT_Left_Tab",     "INDENT_Right_Tab",     "INDENT_Left_Current",
                                  "INDENT_Right_Current", "INDENT_Left_Percent", "INDENT_Right_Percent",
                                  "INDENT_Left_Tenths",  "INDENT_Right_Tenths",  "INDENT_Left_Points",
                                  "INDENT_Right_Points"};
  const int32_t* m = p.Margins();
  const platform::ui::Rect px = p.Margin_Pixels();
  const TIndent& first = p.First_Line_Indent();
  std::string id;
  for (int i = 0; i < 8; ++i) id += std::to_string(p.ID()[i]) + " ";
  std::vector<std::string> lines{
      std::string("_Alignment = ") + alignment_name(p.Alignment()),
      "_Break_Long_Data = ",
      "Buffer = " + std::to_string(p.Buffer_Size()) + " bytes",
      "Cached_Data",
      "Cached_Full_Height = ",
      "Cached_Buffer_Width = ",
      std::string("Current_Text_Direction = ") + (p.Text_Direction() ? "Right_To_Left" : "Left_To_Right"),
      "_First_Line_Indent = Value: " + std::to_string(first.Value) + ", Relative: " + yes_no(first.Relative) +
          ", Type: " + (first.Type <= INDENT_Right_Points ? indents[first.Type] : "* Invalid * (" + std::to_string(first.Type) + ")"),
      "_Height = " + std::to_string(p.Height()),
      "_ID = " + id,
      std::string("Ignore_Indentation = ") + yes_no(p.Ignore_Indentation()),
      std::string("Ignore_Margins = ") + yes_no(p.Ignore_Margins()),
      "_Margins = " + std::to_string(m[1]) + "," + std::to_string(m[0]) + "," + std::to_string(m[3]) + "," + std::to_string(m[2]),
      "Margin_Pixels = " + std::to_string(px.top) + "," + std::to_string(px.left) + "," + std::to_string(px.bottom) + "," +
          std::to_string(px.right),
      std::string("_Margin_Units = ") + (p.Margin_Units() <= MARGIN_PIXELS ? units[p.Margin_Units()] : "(out of bounds)"),
      std::string("_Reflow_Alignment = ") + alignment_name(p.Reflow_Alignment()),
      "Rows",
      "Serial_Number = " + std::to_string(p.Serial_Number()),
      "Start_Of_Changes = " + std::to_string(p.Start_Of_Changes()),
      "Tab Manager = " + std::to_string(p.Tab_Manager().Count()),
      "_Text = \"" + p.Text() + "\"",
      "_Text_Direction = " + std::to_string(p.Text_Direction()),
      "_Visible_Line = ",
      "_Width = " + std::to_string(p.Width()),
  };
  return lines;
}

std::string Describe_Position(TParagraph& p, int32_t position) {
  const TBuffer& b = p.Buffer();
  std::string text = std::to_string(position) + " ";
  const uint8_t c = b.Byte_At(position);
  if (c != 0) return text + "\"" + char(c) + "\" (" + std::to_string(c) + ")";
  const int type = b.Object_Type_At(position);
  text += Object_Type_Name(type);
  const int32_t value = p.Object_Manager()->Object_Value(b.Get_Code(position));
  if (type == OT_New_Alignment) text += std::string(": ") + alignment_name(value);
  if (type == OT_Strikethrough_Begin || type == OT_Strikethrough_End || type == OT_Page)
    text += ": " + std::to_string(value);
  return text;
}

void Dump_Buffer(TParagraph& p, const std::string& file) {
  std::ofstream out(platform::resolve_path(file), std::ios::binary | std::ios::app);
  const TBuffer& b = p.Buffer();
  for (int32_t position = 0; position < b.Size(); ++position) {
    const int32_t offset = p.Offset_Of_Position(position);
    std::string line = width4(offset) + " ($" + hex_of(offset) + ") " + width4(position) + " ($" + hex_of(position) +
                       ") " + Describe_Position(p, position);
    if (b.Byte_At(position) == 0) line += ", Code index: " + std::to_string(b.Get_Code(position));
    if (!(out << line << "\r\n")) return;
  }
  out << " - End of Paragraph -\r\n";
}

}  // namespace display
