#pragma once
// The objects of the text model: every piece of a paragraph's text that is no plain character (a
// font change, a tab, a line end, a picture, a nested display, a tag, an embedding, a page mark)
// is an object of one of these 40 types. A text buffer keeps such an object as a byte 0 with a
// 16-bit object index beside it: indices 0 to 20 are the types 0 to 20 themselves, which carry no
// data; an index of 21 or more names entry index − 21 of the display's object manager.
//
// Packed indent (the data of OT_Indent): bits 0-15 the value as a signed 16-bit number, bits
// 16-23 the indent kind (TIndent_Type), bit 31 set when the value is relative.
#include <cstdint>
#include <string>

#include "engine_api/tag.h"
#include "engine_kvcomp/embedding_ids.h"
#include "engine_render/render_interface.h"

namespace display {

enum TObject_Type : uint8_t {
  OT_Unused = 0,
  OT_Bitmap_Fixed = 1,
  OT_Bitmap_Font = 2,
  OT_Bitmap_Stretch = 3,
  OT_Bitmap_Variable = 4,
  OT_BL = 5,
  OT_Blink_Begin = 6,
  OT_Blink_End = 7,
  OT_Break = 8,
  OT_Direction_Left = 9,
  OT_Direction_Right = 10,
  OT_EOL = 11,
  OT_False_Visible = 12,
  OT_Horizontal_Line = 13,
  OT_Hyphen = 14,
  OT_Null = 15,
  OT_Normal_Text = 16,
  OT_SubScript = 17,
  OT_SuperScript = 18,
  OT_Tab = 19,
  OT_Temp_EOL = 20,
  OT_Alignment = 21,
  OT_Background = 22,
  OT_Bitmap = 23,
  OT_Block = 24,
  OT_Comment_Start = 25,
  OT_Comment_End = 26,
  OT_Control = 27,
  OT_Decoration_Begin = 28,
  OT_Decoration_End = 29,
  OT_Font = 30,
  OT_Foreground = 31,
  OT_Indent = 32,
  OT_New_Alignment = 33,
  OT_Strikethrough_Begin = 34,
  OT_Strikethrough_End = 35,
  OT_Tag = 36,
  OT_Embedding = 37,
  OT_Page = 38,
  OT_Text = 39,
};
inline constexpr int OBJECT_TYPE_COUNT = 40;
// The highest index that is a bare type.
inline constexpr int32_t LAST_BARE_TYPE = OT_Temp_EOL;

// The data of an object: a pointer to its holder or record, or a 32-bit value.
using TObject_Data = intptr_t;

// Types that make a line count as holding something visible.
bool Is_Visible_Type(int type);

enum TIndent_Type : uint8_t {
  INDENT_None = 0,
  INDENT_Left = 1,
  INDENT_Right = 2,
  INDENT_Left_Tab = 3,
  INDENT_Right_Tab = 4,
  INDENT_Left_Current = 5,
  INDENT_Right_Current = 6,
  INDENT_Left_Percent = 7,
  INDENT_Right_Percent = 8,
  INDENT_Left_Tenths = 9,
  INDENT_Right_Tenths = 10,
  INDENT_Left_Points = 11,
  INDENT_Right_Points = 12,
};

struct TIndent {
  int32_t Value = 0;
  TIndent_Type Type = INDENT_None;
  bool Relative = false;
  bool operator==(const TIndent&) const = default;
};
uint32_t Pack_Indent(const TIndent& indent);
TIndent Unpack_Indent(uint32_t packed);

enum TDecoration : uint8_t {
  Decoration_LL_Corner = 0,
  Decoration_UL_Corner = 1,
  Decoration_Left = 2,
  Decoration_LeftX = 3,
  Decoration_LR_Corner = 4,
  Decoration_UR_Corner = 5,
  Decoration_Right = 6,
  Decoration_RightX = 7,
  Decoration_LL_Table = 8,
  Decoration_UL_Table = 9,
  Decoration_LR_Table = 10,
  Decoration_UR_Table = 11,
  Decoration_Left_Border = 12,
  Decoration_Right_Border = 13,
};
inline constexpr int DECORATION_COUNT = 14;
// The decorations on a line's left side (the others lie on its right).
bool Is_Left_Decoration(int decoration);

using TAlignment = ::Talignment;
using TTag = ::Ttag;
using TTag_Type = ::Ttag_type;
using TEmbedding_Type = ::Tembedding_id;

// The record of a comment start: a 32-bit word and a text.
struct TComment {
  int32_t Value = 0;
  std::string Text;
};

// The data of an embedding code.
class TEmbedding_Object {
 public:
  TEmbedding_Object(std::string text, TEmbedding_Type type) : Text(std::move(text)), Type(type) {}
  std::string Text;
  TEmbedding_Type Type;
};

}  // namespace display
