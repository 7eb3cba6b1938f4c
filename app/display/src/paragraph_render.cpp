// A paragraph's range replayed into a render interface, in the form in which it was rendered:
// text runs as add_text, each code as the operation that made it.
#include <algorithm>
#include <string>

#include "app_display/display.h"
#include "app_display/display_object.h"
#include "app_display/paragraph.h"
#include "app_display/placeholder.h"
#include "app_display/render_interface.h"
#include "foundation_ui/shared_handles.h"

namespace display {

// Replays the part of a paragraph between two offsets into a render interface, in buffer order.
// The offsets are first turned into buffer positions, then the codes before the start are scanned
// for the direction, background, font and colour in force there, and these are sent ahead of the
// content. The rows are then walked in turn, with bytes gathered into runs and codes turned into
// calls on the interface; nested displays recurse through their own paragraphs. The result is the
// offset of the last position replayed, or from itself when the range is empty.
int32_t TParagraph::Render_Range(TRender_Interface& ri, int32_t from, int32_t to, bool margin_lines, bool row_ends) {
  Recalculate();
  const int32_t size = buffer_->Size();
  const int32_t first = std::clamp(Position_Of_Offset(std::max(from, 0)), 0, size);
  // last is inclusive. With 10 positions, END_OF_PARAGRAPH gives 9; with an empty buffer it gives
  // -1, and the next test returns before any position is read.
  const int32_t last = to >= END_OF_PARAGRAPH ? size - 1 : std::min(Position_Of_Offset(to), size - 1);
  if (size == 0 || first > last) return from;

  // The state in force at the start of the range.
  int32_t direction = -1, foreground = -1, font = -1, background = -1;
  // A zero byte marks a code, and a later code of a kind overwrites the earlier one, so the last
  // before first wins. With fonts at 2 and 6 and first at 8, only the one at 6 is sent; a value
  // still at -1 sends nothing.
  for (int32_t p = 0; p < first; ++p) {
    if (buffer_->Byte_At(p) != 0) continue;
    const int32_t index = buffer_->Get_Code(p);
    switch (manager_->Object_Type(index)) {
      case OT_Direction_Left: direction = 0; break;
      case OT_Direction_Right: direction = 1; break;
      case OT_Background: background = index; break;
      case OT_Font: font = index; break;
      case OT_Foreground: foreground = index; break;
      default: break;
    }
  }
  if (direction >= 0) ri.set_direction(direction);
  if (background >= 0) ri.Set_Background(manager_->Background_Of(background));
  if (font >= 0) ri.Set_Font(manager_->Font_Of(font));
  if (foreground >= 0) ri.set_color(uint32_t(manager_->Object_Value(foreground)));

  const platform::ui::Rect m = Margin_Pixels();
  if (margin_lines && row_ends && first == 0 && m.top > 0) ri.add_eol();

  std::string text;
  // Text is held back until a code or the row end and must go out before either, or it would land
  // behind a call that follows it in the buffer.
  auto flush = [&] {
    if (text.empty()) return;
    ri.add_text(text.data(), uint32_t(text.size()));
    text.clear();
  };
  const int32_t rows = int32_t(rows_.size());
  for (int32_t r = 1; r <= rows; ++r) {
    const int32_t row_start = rows_[size_t(r - 1)].Start_Offset, row_end = Row_End(r);
    // row_end is exclusive while last is inclusive. For rows 0 to 5 and 5 to 9 with first 5 and
    // last 6, the first row is skipped because 5 <= 5, and the second yields positions 5 and 6.
    if (row_end <= first || row_start > last) continue;
    for (int32_t p = std::max(row_start, first); p < row_end && p <= last; ++p) {
      const uint8_t c = buffer_->Byte_At(p);
      if (c != 0) {
        text.push_back(char(c));
        continue;
      }
      flush();
      const int32_t index = buffer_->Get_Code(p);
      const TObject_Data data = manager_->Object_Data(index);
      switch (manager_->Object_Type(index)) {
        case OT_Bitmap_Fixed: ri.Set_Bitmap_Fixed(); break;
        case OT_Bitmap_Font: ri.Set_Bitmap_Font(); break;
        case OT_Bitmap_Stretch: ri.Set_Bitmap_Stretch(); break;
        case OT_Bitmap_Variable: ri.Set_Bitmap_Variable(); break;
        case OT_BL: ri.Begin_Line(); break;
        case OT_Break: ri.add_break(); break;
        case OT_Direction_Left: ri.set_direction(0); break;
        case OT_Direction_Right: ri.set_direction(1); break;
        case OT_EOL:
        case OT_Temp_EOL: ri.add_eol(); break;
        case OT_Horizontal_Line: ri.add_horizontal_line(); break;
        case OT_Hyphen: ri.add_hyphen(); break;
        case OT_Normal_Text: ri.Set_Script(0); break;
        case OT_SubScript: ri.Set_Script(1); break;
        case OT_SuperScript: ri.Set_Script(2); break;
        case OT_Tab: ri.add_tab(); break;
        case OT_Background: ri.Set_Background(manager_->Background_Of(index)); break;
        case OT_Bitmap: {
          foundation::TXBitmap* picture = manager_->Bitmap_Of(index);
          // A placeholder is swapped for its real picture when it has one; otherwise the
          // placeholder itself is sent.
          if (auto* placeholder = dynamic_cast<TPlaceholder*>(picture); placeholder && placeholder->Real())
            picture = placeholder->Real();
          ri.Add_Bitmap(picture);
          break;
        }
        case OT_Block:
          if (TDisplay* block = manager_->Block_Of(index)) {
            Tnested_block_style style{{Tdisplayer_mode(block->Width_Sizing_Mode()), block->Width_Sizing_Value()},
                                      {Tdisplayer_mode(block->Height_Sizing_Mode()), block->Height_Sizing_Value()}};
            ri.start_block(&style);
            for (int32_t i = 0; i < block->Paragraph_Count(); ++i) {
              // Paragraph ends go between paragraphs, so three paragraphs give two calls, and
              // end_block closes the third.
              if (i > 0) ri.end_paragraph();
              block->Paragraph(i)->Render_Range(ri, 0, END_OF_PARAGRAPH, margin_lines, row_ends);
            }
            ri.end_block(false);
          }
          break;
        case OT_Control: ri.Add_Object(manager_->Control_Of(index)); break;
        case OT_Decoration_Begin: ri.Start_Decoration(int32_t(data)); break;
        case OT_Decoration_End: ri.End_Decoration(int32_t(data)); break;
        case OT_Font: ri.Set_Font(manager_->Font_Of(index)); break;
        case OT_Foreground: ri.set_color(uint32_t(data)); break;
        case OT_Indent: {
          const TIndent indent = Unpack_Indent(uint32_t(data));
          ri.Add_Indent(indent.Value, indent.Type);
          break;
        }
        case OT_Strikethrough_Begin: ri.start_strikethrough(int32_t(data)); break;
        case OT_Strikethrough_End: ri.end_strikethrough(int32_t(data)); break;
        case OT_Tag: {
          TTag tag{};
          if (manager_->Tag_Of(index, tag)) ri.add_tag(tag);
          break;
        }
        case OT_Embedding:
          if (TEmbedding_Object* embedding = manager_->Embedding_Of(index)) {
            std::string value = embedding->Text;
            ri.add_embedding(embedding->Type, value.data());
          }
          break;
        case OT_Page: ri.add_page(int32_t(data)); break;
        default: break;
      }
    }
    flush();
    if (row_ends) ri.Soft_EOL();
  }
  if (margin_lines && row_ends && last == size - 1 && m.bottom > 0) ri.add_eol();
  return Offset_Of_Position(last);
}

}  // namespace display
