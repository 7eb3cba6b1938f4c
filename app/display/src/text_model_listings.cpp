/*
 * Builds the debug listings of a paragraph and of what hangs below it, from the buffer and its
 * objects to tabs, rows and sub-lines. Fields returns lines of text, each with a function that
 * makes the child listing, or an empty one where nothing lies below. A child is made only when its
 * function is called. The functions for paragraphs, buffers and tab sets refer to the live object,
 * which must therefore outlive the listing, while rows are copied.
 */
#include "app_display/text_model_listings.h"

#include <algorithm>
#include <string>

#include "app_display/buffer.h"
#include "app_display/display.h"
#include "app_display/display_object.h"
#include "app_display/listing_names.h"
#include "app_display/object_manager.h"
#include "app_display/paragraph_contents.h"
#include "app_display/paragraph_dump.h"
#include "app_display/placeholder.h"
#include "app_display/tab_manager.h"
#include "app_display/word_sparse_array.h"
#include "engine_api/style_api.h"
#include "foundation/utility_diagnostics.h"
#include "foundation/utility_texts.h"

namespace display {

namespace {

using foundation::utility::Address_Text;
using foundation::utility::Boolean_Text;

// The class of the object an entry of the object manager holds.
const char* Class_Of(int type, TObject_Manager& manager, int32_t index) {
  // A null result means that the entry is not listed as an object, and the caller then prints its
  // data as a plain number.
  switch (type) {
    case OT_Background: return "TXBrush";
    // The cast tells a placeholder from a plain bitmap, since both are stored under the same type.
    case OT_Bitmap: return dynamic_cast<TPlaceholder*>(manager.Bitmap_Of(index)) ? "TPlaceholder" : "TXBitmap";
    case OT_Block: return "TDisplay";
    case OT_Comment_Start:
    case OT_Comment_End: return "TComment";
    case OT_Control: return "TDisplay_Object";
    case OT_Font: return "TXFont";
    case OT_Embedding: return "TEmbedding_Object";
    default: return nullptr;
  }
}

// The non-zero object counts of a buffer, one item per type.
class TObject_Counts_Debug_Iterator : public TField_Listing {
 public:
  explicit TObject_Counts_Debug_Iterator(TBuffer& buffer) : buffer_(buffer) {}

 protected:
  std::vector<TField> Fields() override {
    std::vector<TField> fields;
    // Types with a count of zero are left out, so an empty listing means that no objects are
    // counted.
    for (int type = 0; type < OBJECT_TYPE_COUNT; ++type)
      if (const int32_t n = buffer_.Object_Type_Count(type); n != 0)
        fields.push_back({std::string(Object_Type_Name(type)) + " = " + std::to_string(n), {}});
    return fields;
  }

 private:
  TBuffer& buffer_;
};

template <class Callback>
std::string Callback_Text(const Callback& callback) {
  // The address is that of the callback object itself, not of the function it would call.
  return callback ? Address_Text(&callback) : "nil";
}

}  // namespace

std::vector<TField_Listing::TField> TObject_Manager_Debug_Iterator::Fields() {
  std::vector<TField> fields;
  for (int32_t entry = 0; entry < manager_.Entry_Count(); ++entry) {
    const TObject_Manager::TEntry* e = manager_.entries_[size_t(entry)].get();
    std::string line = std::to_string(entry) + " ";
    // A null entry is listed as unused too, so the numbers shown keep matching the positions in
    // the table.
    if (!e || e->Type == OT_Unused) {
      fields.push_back({line + "OT_Unused @ " + Address_Text(e), {}});
      continue;
    }
    // The lookups below take an index that starts after the bare types, so entry 0 is looked up as
    // LAST_BARE_TYPE + 1. The line itself shows the entry number.
    const int32_t index = entry + LAST_BARE_TYPE + 1;
    line += std::string(Object_Type_Name(e->Type)) + " @ " + Address_Text(e) + " ";
    if (e->Type == OT_Tag) {
      // The zeroed tag gives defined numbers to print even if the lookup does not fill it in.
      TTag tag{};
      manager_.Tag_Of(index, tag);
      line += std::string(Tag_Type_Name(tag.type)) + ", " + std::to_string(tag.value) + ", " + std::to_string(tag.offset);
    } else if (const char* class_name = Class_Of(e->Type, manager_, index)) {
      // An embedding that the lookup does not return is still listed, by its class and address
      // alone.
      if (e->Type == OT_Embedding)
        if (const TEmbedding_Object* embedding = manager_.Embedding_Of(index))
          line += std::string(Embedding_Type_Name(embedding->Type)) + " \"" + embedding->Text + "\" ";
      line += "(" + std::string(class_name) + " @ " + Address_Text(reinterpret_cast<const void*>(e->Data)) + ")";
    } else {
      line += std::to_string(e->Data);
    }
    fields.push_back({line + ", count = " + std::to_string(e->Reference_Count), {}});
  }
  return fields;
}

// The children are added here at once, so the listing is a snapshot and later changes to the array
// do not show in it.
TWord_Sparse_Array_Debug_Iterator::TWord_Sparse_Array_Debug_Iterator(const TWord_Sparse_Array& array) {
  for (int32_t i = 0; i < array.Count(); ++i)
    Add_Child("[ " + std::to_string(array.Key_At(i)) + " ] = " + std::to_string(array.Value_At(i)));
}

std::vector<TField_Listing::TField> TBuffer_Debug_Iterator::Fields() {
  TBuffer& b = buffer_;
  std::string data = "Data = nil";
  if (b.Data()) {
    // Only the beginning of a long buffer is shown, which keeps the line short.
    const int32_t shown = std::min(b.Size(), SHOWN_BYTES);
    data = "Data = \"" +
           foundation::utility::Printable_Text(std::string_view(reinterpret_cast<const char*>(b.Data()), size_t(shown)), ".") +
           "\"";
  }
  // The functions capture the buffer or one of its parts and not this listing, so they stay usable
  // after Fields returns. The object manager and the special codes get a function only when they
  // exist.
  std::vector<TField> fields{
      {"Allocated = " + std::to_string(b.Allocated()), {}},
      {data, {}},
      {"End_Of_Buffer = " + std::to_string(b.Size()), {}},
      {b.Object_Manager() ? "Object_Manager = " + Address_Text(b.Object_Manager()) : "Object_Manager = nil",
       b.Object_Manager() ? [m = b.Object_Manager()]() -> TDebug_Iterator* { return new TObject_Manager_Debug_Iterator(*m); }
                          : std::function<TDebug_Iterator*()>()},
      {"_Object_Counts", [&b] { return new TObject_Counts_Debug_Iterator(b); }},
      {"Size = " + std::to_string(b.Size()), {}},
      {"Special_Codes = " + Address_Text(b.Special_Codes()),
       b.Special_Codes() ? [codes = b.Special_Codes()]() -> TDebug_Iterator* {
         return new TWord_Sparse_Array_Debug_Iterator(*codes);
       }
                         : std::function<TDebug_Iterator*()>()},
      {"_On_Pointer_Change = " + Callback_Text(b.On_Pointer_Change), {}},
      {"_On_Change = " + Callback_Text(b.On_Change), {}},
      {"_On_Delete = " + Callback_Text(b.On_Delete), {}},
  };
  return fields;
}

bool TBuffer_Contents_Debug_Iterator::Fill() {
  Show_Contents(paragraph_);
  return true;
}

std::vector<TField_Listing::TField> TXBuffer_Debug_Iterator::Fields() {
  // The contents go first; the lines of the plain buffer listing follow in their own order.
  std::vector<TField> fields{{"Contents", [&p = paragraph_] { return new TBuffer_Contents_Debug_Iterator(p); }}};
  for (TField& field : TBuffer_Debug_Iterator::Fields()) fields.push_back(std::move(field));
  return fields;
}

std::vector<TField_Listing::TField> TTab_Manager_Debug_Iterator::Fields() {
  // This may be null, in which case the tab set line gets no child listing.
  const Ttab_set_api* set = manager_.Tab_Set();
  return {
      {"_Inter_Margin_Width = " + std::to_string(manager_.Inter_Margin_Width), {}},
      {"_Left_Margin = " + std::to_string(manager_.Left_Margin), {}},
      {"_PPI = " + std::to_string(manager_.PPI), {}},
      {"_Tab_Set = " + Number_And_Hex(set),
       set ? [set]() -> TDebug_Iterator* { return new TTab_Set_Debug_Iterator(*set); } : std::function<TDebug_Iterator*()>()},
      {"_Width = " + std::to_string(manager_.Width), {}},
  };
}

std::vector<TField_Listing::TField> TTab_Set_Debug_Iterator::Fields() {
  // Engine objects are reached through their abstract faces only: their code is the engine
  // library's.
  const Ttab_set_api_base& set = tab_set_;
  // Two views of one set: the abstract one above answers the calls, and this one is what the child
  // listing is built from.
  const Ttab_set_api& tabs = tab_set_;
  return {
      {std::string("Origin = ") + Tab_Origin_Name(set.get_origin()), {}},
      {"Tabs", [&tabs] { return new TTabs_Debug_Iterator(tabs); }},
      {std::string("Units = ") + Tab_Units_Name(set.get_units()), {}},
  };
}

std::vector<TField_Listing::TField> TTabs_Debug_Iterator::Fields() {
  const Ttab_set_api_base& set = tab_set_;
  std::vector<TField> fields;
  for (uint32_t i = 0; i < set.get_count(); ++i) {
    const Ttab tab = set.get_tab(i);
    // Positions are shown as stored, in the set's own units; TTab_Manager::Tab_Position is what
    // turns them into pixels.
    fields.push_back({std::to_string(i) + ": " + std::to_string(tab.position) + " (" + Tab_Type_Name(tab.type) + ")", {}});
  }
  return fields;
}

std::vector<TField_Listing::TField> TParagraph_Debug_Iterator::Fields() {
  // p names the paragraph itself, so the functions that capture it stay valid after this method
  // returns, for as long as the paragraph lives.
  TParagraph& p = paragraph_;
  const int32_t* m = p.Margins();
  const platform::ui::Rect px = p.Margin_Pixels();
  const TIndent& first = p.First_Line_Indent();
  // The name is put into a line only when the type is no greater than INDENT_Right_Points; a
  // greater one is shown as invalid with its number.
  const char* indent_type = Indent_Type_Name(first.Type);
  std::string id;
  // The id is shown as eight numbers, each followed by a blank, the last one too.
  for (int i = 0; i < 8; ++i) id += std::to_string(p.ID()[i]) + " ";
  // Margins are kept left, top, right, bottom and shown top, left, bottom, right.
  auto four = [](int32_t top, int32_t left, int32_t bottom, int32_t right) {
    // Margins kept as 1, 2, 3, 4 are passed as m[1], m[0], m[3], m[2] and so are shown as 2,1,4,3.
    return std::to_string(top) + "," + std::to_string(left) + "," + std::to_string(bottom) + "," + std::to_string(right);
  };
  return {
      {std::string("_Alignment = ") + Alignment_Name(p.Alignment()), {}},
      {"_Break_Long_Data = " + Boolean_Text(p.break_long_data_), {}},
      {"Buffer = " + Address_Text(&p.Buffer()), [&p] { return new TXBuffer_Debug_Iterator(p); }},
      {"Cached_Data", [&p] { return new TParagraph_Cache_Debug_Iterator(p); }},
      {"Cached_Full_Height = " + std::to_string(p.cached_full_height_), {}},
      // Measured widths are not cached by this layout.
      {"Cached_Buffer_Width = 0", {}},
      {std::string("Current_Text_Direction = ") + (p.current_text_direction_ ? "Right_To_Left" : "Left_To_Right"), {}},
      {"_First_Line_Indent = Value: " + std::to_string(first.Value) + ", Relative: " + Boolean_Text(first.Relative) +
           ", Type: " +
           (first.Type <= INDENT_Right_Points ? std::string(indent_type) : "* Invalid * (" + std::to_string(first.Type) + ")"),
       {}},
      {"_Height = " + std::to_string(p.Height()), {}},
      {"_ID = " + id, {}},
      {"Ignore_Indentation = " + Boolean_Text(p.Ignore_Indentation()), {}},
      {"Ignore_Margins = " + Boolean_Text(p.Ignore_Margins()), {}},
      {"_Margins = " + four(m[1], m[0], m[3], m[2]), {}},
      {"Margin_Pixels = " + four(px.top, px.left, px.bottom, px.right), {}},
      {std::string("_Margin_Units = ") + Margin_Units_Name(p.Margin_Units()), {}},
      {std::string("_Reflow_Alignment = ") + Alignment_Name(p.Reflow_Alignment()), {}},
      {"Rows", [&p] { return new TParagraph_Line_Debug_Iterator(p); }},
      {"Serial_Number = " + std::to_string(p.Serial_Number()), {}},
      {"Start_Of_Changes = " + std::to_string(p.Start_Of_Changes()), {}},
      {"Tab Manager = " + Number_And_Hex(&p.Tab_Manager()), [&p] { return new TTab_Manager_Debug_Iterator(p.Tab_Manager()); }},
      {"_Text = \"" + p.Text() + "\"", {}},
      {"_Text_Direction = " + std::to_string(p.Text_Direction()), {}},
      {"_Visible_Line = " + std::to_string(p.visible_line_), {}},
      {"_Width = " + std::to_string(p.Width()), {}},
  };
}

std::vector<TField_Listing::TField> TParagraph_Cache_Debug_Iterator::Fields() {
  TParagraph& p = paragraph_;
  // Apart from Cached_Max_Width, which is a number, these lines tell whether a value is cached and
  // not what it is. The first is fixed at false, in line with the fixed 0 in the paragraph
  // listing.
  return {
      {"Cached_Buffer_Width = " + Boolean_Text(false), {}},
      {"Cached_Full_Height = " + Boolean_Text(p.cached_full_height_valid_), {}},
      {"Cached_Max_Width = " + std::to_string(p.cached_max_width_), {}},
      {"Cached_Offset_Range = " + Boolean_Text(p.cached_offset_range_valid_), {}},
      {"Cached_Size = " + Boolean_Text(p.cached_size_valid_), {}},
  };
}

std::vector<TField_Listing::TField> TParagraph_Line_Debug_Iterator::Fields() {
  TParagraph& p = paragraph_;
  std::vector<TField> fields;
  // Rows that are not made yet give an empty listing; looking at a paragraph here does not lay it
  // out.
  if (!p.rows_made_) return fields;
  for (size_t r = 0; r < p.rows_.size(); ++r) {
    // The row is copied so that the child listing still has it if the paragraph makes its rows
    // anew.
    const TRow_Info row = p.rows_[r];
    fields.push_back({"Row " + std::to_string(r + 1), [&p, row] { return new TLine_Debug_Iterator(p, row); }});
  }
  return fields;
}

std::vector<TField_Listing::TField> TLine_Debug_Iterator::Fields() {
  const TBuffer& b = paragraph_.Buffer();
  std::string start;
  // The text runs from the start of the row to the first zero byte or the end of the buffer, not
  // to the end of the row, so it can take in later rows. A negative start is taken as 0.
  for (int32_t i = std::max(row_.Start_Offset, 0); i < b.Size() && b.Byte_At(i) != 0; ++i) start.push_back(char(b.Byte_At(i)));
  // The sub-line function captures this name by value, which copies the whole row although the
  // name is a reference.
  const TRow_Info& row = row_;
  return {
      {"Alignment = " + std::to_string(row.Alignment), {}},
      {"Count = " + std::to_string(row.Count), {}},
      {"Descent = " + std::to_string(row.Descent), {}},
      {"Direction = " + std::to_string(row.Direction), {}},
      {"Forced_Right_Side = " + Boolean_Text(row.Forced_Right_Side), {}},
      {"Height = " + std::to_string(row.Height), {}},
      {"Paragraph_Alignment = " + std::to_string(row.Paragraph_Alignment), {}},
      {"Spaces = " + std::to_string(row.Spaces), {}},
      {"Start = " + start, {}},
      {"Start_Offset = " + std::to_string(row.Start_Offset), {}},
      {"Width = " + std::to_string(row.Width), {}},
      {"Sub-lines", [row] { return new TParagraph_SubLine_Debug_Iterator(row); }},
  };
}

std::vector<TField_Listing::TField> TParagraph_SubLine_Debug_Iterator::Fields() {
  std::vector<TField> fields;
  // Line_Height alone sets the number of sub-lines; each child listing checks the second array for
  // itself.
  for (size_t i = 0; i < row_.Line_Height.size(); ++i) {
    const TRow_Info row = row_;
    const int32_t index = int32_t(i);
    fields.push_back({"Sub-line " + std::to_string(i + 1), [row, index] { return new TSubLine_Debug_Iterator(row, index); }});
  }
  return fields;
}

std::vector<TField_Listing::TField> TSubLine_Debug_Iterator::Fields() {
  const size_t i = size_t(index_);
  // XLine_Height may be shorter than Line_Height, so an index outside either one gives an empty
  // listing instead of a read past the end.
  if (index_ < 0 || i >= row_.Line_Height.size() || i >= row_.XLine_Height.size()) return {};
  return {
      {"Line_Height = " + std::to_string(row_.Line_Height[i]), {}},
      {"XLine_Height = " + std::to_string(row_.XLine_Height[i]), {}},
  };
}

}  // namespace display
