/*
 * Builds set operations such as union, removal and membership from a cursor walk with Next_Item
 * and Delete_Current. The indexed base supplies that cursor for storage reached by position, and
 * two free functions add the pieces of delimited text to a set.
 */
#include "app_display/string_sets.h"

namespace display {

bool TString_Set_Base::Add_Set(IString_Set* other) {
  if (!other) return false;
  bool added = false;
  int32_t cursor = 0;
  std::string item;
  other->Reset_Cursor(cursor);
  while (other->Next_Item(cursor, item))
    if (Add(item)) added = true;
  return added;
}

void TString_Set_Base::Clear() {
  int32_t cursor = 0;
  std::string item;
  Reset_Cursor(cursor);
  while (Next_Item(cursor, item)) Delete_Current(cursor);
}

int32_t TString_Set_Base::Count() {
  int32_t count = 0, cursor = 0;
  std::string item;
  Reset_Cursor(cursor);
  while (Next_Item(cursor, item)) ++count;
  return count;
}

bool TString_Set_Base::Includes(const std::string& text) {
  int32_t cursor = 0;
  std::string item;
  Reset_Cursor(cursor);
  while (Next_Item(cursor, item))
    if (item == text) return true;
  return false;
}

bool TString_Set_Base::Includes_Any(IString_Set* other) {
  if (!other) return false;
  int32_t cursor = 0;
  std::string item;
  Reset_Cursor(cursor);
  while (Next_Item(cursor, item))
    if (other->Includes(item)) return true;
  return false;
}

bool TString_Set_Base::Remove(const std::string& text) {
  int32_t cursor = 0;
  std::string item;
  Reset_Cursor(cursor);
  while (Next_Item(cursor, item)) {
    if (item != text) continue;
    Delete_Current(cursor);
    return true;
  }
  return false;
}

bool TString_Set_Base::Remove_Set(IString_Set* other) {
  if (!other) return false;
  bool removed = false;
  int32_t cursor = 0;
  std::string item;
  Reset_Cursor(cursor);
  while (Next_Item(cursor, item)) {
    if (!other->Includes(item)) continue;
    Delete_Current(cursor);
    removed = true;
  }
  return removed;
}

bool TString_Set_Indexed_Base::Add(const std::string& text) {
  if (Includes(text)) return false;
  Append_Item(text);
  return true;
}

bool TString_Set_Indexed_Base::Next_Item(int32_t& cursor, std::string& text) {
  text.clear();
  // The cursor is the index of the item last returned, so -1 stands before the first. A derived
  // class must supply its own Count(), because the base version walks Next_Item and would recurse
  // without end.
  if (cursor + 1 >= Count()) return false;
  ++cursor;
  Get_Item(cursor, text);
  return true;
}

void TString_Set_Indexed_Base::Delete_Current(int32_t& cursor) {
  if (cursor < 0 || cursor >= Count()) return;
  Delete_Item(cursor);
  // Stepping back keeps a walk from skipping an item: after deleting index 1 of a, b, c, c moves
  // to 1 and the cursor is 0, so Next_Item returns c.
  --cursor;
}

bool Add_Delimited_Chars(IString_Set* set, const char* characters, char delimiter, int32_t length) {
  if (!set || length <= 0 || !characters) return false;
  bool added = false;
  std::string piece;
  // Running up to length itself adds the last piece, and testing i == length first avoids reading
  // past the end. Empty pieces are dropped, so "a,,b" gives a and b.
  for (int32_t i = 0; i <= length; ++i) {
    if (i == length || characters[i] == delimiter) {
      if (!piece.empty() && set->Add(piece)) added = true;
      piece.clear();
    } else {
      piece += characters[i];
    }
  }
  return added;
}

bool Add_Delimited_Strings(IString_Set* set, const std::string& text) {
  if (text.empty()) return false;
  // The first character names the delimiter: ";a;b" adds a and b.
  return Add_Delimited_Chars(set, text.data() + 1, text[0], int32_t(text.size()) - 1);
}

}  // namespace display
