#pragma once
// The debug listings of the text model: one companion listing per class (object manager, sparse
// array, buffer, tab manager, tab set, paragraph, its cache, its rows and their sub-lines), each
// holding a reference to the object it lists and computing its items from it when asked; an
// item that stands for an owned object opens that object's listing. Listing changes nothing.
//
// Values print as the model keeps them: booleans "True" / "False", enumerations by name,
// addresses as "$" + hexadecimal + " (" + decimal + ")" (or "nil"), or, where an item names an
// object by number, the decimal address followed by " ($" + hexadecimal + ")".
#include <cstdint>
#include <vector>

#include "app_display/debug_iterator.h"
#include "app_display/paragraph.h"

class Ttab_set_api;

namespace display {

class TBuffer;
class TObject_Manager;
class TTab_Manager;
class TWord_Sparse_Array;

// One item per table entry: the entry number and a blank, then "OT_Unused @ " and the entry's
// address for a free entry; for an entry in use the type name, " @ ", the entry's address, a
// blank, the data and ", count = " with the reference count. The data is the tag's type name,
// value and offset for a tag; the object's class name and address between parentheses for the
// types that hold an object (after an embedding's type name and text); else the value.
class TObject_Manager_Debug_Iterator : public TField_Listing {
 public:
  explicit TObject_Manager_Debug_Iterator(TObject_Manager& manager) : manager_(manager) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TObject_Manager& manager_;
};

// One item per entry: "[ " + key + " ] = " + value.
class TWord_Sparse_Array_Debug_Iterator : public TOutline_Iterator {
 public:
  explicit TWord_Sparse_Array_Debug_Iterator(const TWord_Sparse_Array& array);
};

// Ten items: "Allocated = ", "Data = " (up to 255 bytes between double quotes, control
// characters as "."; "Data = nil" without data), "End_Of_Buffer = ", "Object_Manager = ",
// "_Object_Counts" (the non-zero counts by type), "Size = ", "Special_Codes = ",
// "_On_Pointer_Change = ", "_On_Change = ", "_On_Delete = ".
class TBuffer_Debug_Iterator : public TField_Listing {
 public:
  static constexpr int32_t SHOWN_BYTES = 255;
  explicit TBuffer_Debug_Iterator(TBuffer& buffer) : buffer_(buffer) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TBuffer& buffer_;
};

// "Contents" of a paragraph's buffer: no items; its action (Fill, as a viewer clicks it) opens the
// paragraph's contents windows.
class TBuffer_Contents_Debug_Iterator : public TDebug_Iterator {
 public:
  explicit TBuffer_Contents_Debug_Iterator(TParagraph& paragraph) : paragraph_(paragraph) {}
  // Opens the windows; true.
  bool Fill() override;
  // An item to act on, not to open: asking whether it opens shows nothing.
  bool Expandable() override { return false; }

 private:
  TParagraph& paragraph_;
};

// A paragraph's buffer: "Contents", then the buffer's items.
class TXBuffer_Debug_Iterator : public TBuffer_Debug_Iterator {
 public:
  explicit TXBuffer_Debug_Iterator(TParagraph& paragraph)
      : TBuffer_Debug_Iterator(paragraph.Buffer()), paragraph_(paragraph) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TParagraph& paragraph_;
};

// Five items: "_Inter_Margin_Width = ", "_Left_Margin = ", "_PPI = ", "_Tab_Set = " + number
// (opens the tab set's listing while there is one), "_Width = ".
class TTab_Manager_Debug_Iterator : public TField_Listing {
 public:
  explicit TTab_Manager_Debug_Iterator(TTab_Manager& manager) : manager_(manager) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TTab_Manager& manager_;
};

// Three items: "Origin = ", "Tabs" (one item per stop: number + ": " + position + " (" + kind
// + ")"), "Units = " ("(out of bounds)" for units the set should not hold).
class TTab_Set_Debug_Iterator : public TField_Listing {
 public:
  explicit TTab_Set_Debug_Iterator(const Ttab_set_api& tab_set) : tab_set_(tab_set) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  const Ttab_set_api& tab_set_;
};

class TTabs_Debug_Iterator : public TField_Listing {
 public:
  explicit TTabs_Debug_Iterator(const Ttab_set_api& tab_set) : tab_set_(tab_set) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  const Ttab_set_api& tab_set_;
};

// The paragraph's 24 fields, in order (see the .cpp); "Buffer = ", "Cached_Data", "Rows" and
// "Tab Manager = " open the listings of those parts. Listing never lays the paragraph out: a
// paragraph not laid out yet has no rows.
class TParagraph_Debug_Iterator : public TField_Listing {
 public:
  explicit TParagraph_Debug_Iterator(TParagraph& paragraph) : paragraph_(paragraph) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TParagraph& paragraph_;
};

// Five items: "Cached_Buffer_Width = ", "Cached_Full_Height = ", "Cached_Max_Width = ",
// "Cached_Offset_Range = ", "Cached_Size = " (which caches hold; the maximum width as a number).
class TParagraph_Cache_Debug_Iterator : public TField_Listing {
 public:
  explicit TParagraph_Cache_Debug_Iterator(TParagraph& paragraph) : paragraph_(paragraph) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TParagraph& paragraph_;
};

// One item per row of the current layout: "Row " + number (from 1), opening the row's listing.
class TParagraph_Line_Debug_Iterator : public TField_Listing {
 public:
  explicit TParagraph_Line_Debug_Iterator(TParagraph& paragraph) : paragraph_(paragraph) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TParagraph& paragraph_;
};

// One row, as it was when the listing was made: twelve items, "Start = " giving the row's text
// up to the buffer's end or its first code, "Sub-lines" one item per entry of the row's
// line-height list.
class TLine_Debug_Iterator : public TField_Listing {
 public:
  TLine_Debug_Iterator(TParagraph& paragraph, const TRow_Info& row) : paragraph_(paragraph), row_(row) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TParagraph& paragraph_;
  TRow_Info row_;
};

class TParagraph_SubLine_Debug_Iterator : public TField_Listing {
 public:
  explicit TParagraph_SubLine_Debug_Iterator(const TRow_Info& row) : row_(row) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TRow_Info row_;
};

// "Line_Height = " and "XLine_Height = " of one sub-line (none once the row has no line-height
// lists).
class TSubLine_Debug_Iterator : public TField_Listing {
 public:
  TSubLine_Debug_Iterator(const TRow_Info& row, int32_t index) : row_(row), index_(index) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TRow_Info row_;
  int32_t index_;
};

}  // namespace display
