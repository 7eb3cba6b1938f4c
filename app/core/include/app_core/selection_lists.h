#pragma once
// Combo boxes and list boxes filled with reference works, the works of one category, Bible book
// names and the names of text and paragraph types, with the current entry selected.
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;

namespace app_core {

// Clears the box and adds the name of every book from first to last in the abbreviation style;
// nothing is added when last < first.
void Fill_Book_Combo_Box(int32_t style, QComboBox& box, int32_t first, int32_t last);
// Every book of the Bible.
void Fill_All_Books_Combo_Box(int32_t style, QComboBox& box);

// Adds every catalogue work, in catalogue order, that offers the kind (any work for kind 0) and
// is not excluded from lists: its short name, or with full_names its full name. A selected work
// of -1 clears the selection; another selects the item its text would be, when there is one.
void Fill_Work_List_Control(uint8_t kind, QComboBox& box, bool full_names, int32_t selected);
// The same in a list box; with two columns each item is "short name" + tab + "full name" (with
// full_names "full name" + tab + "short name").
void Fill_Work_List_Control(uint8_t kind, QListWidget& list, bool full_names, int32_t selected, bool two_columns);

// Adds the full name of every work of the category's entry list (folders searched depth first)
// that is not excluded from lists, is not hidden unless include_hidden, and offers the kind
// (kinds 0 and 6, the verse commentary, take every work); each name once. Then selects the
// selected work's name, or else the name of the category's first usable work.
void Fill_Category_Combo_Box(int32_t category, QComboBox& box, bool include_hidden, uint8_t kind, int32_t selected);

// Appends the display name of every text type (paragraph type) of the work of default styles,
// in its table's order; nothing when there is no such work.
void Fill_Text_Type_Names(std::vector<std::string>& names);
void Fill_Paragraph_Type_Names(std::vector<std::string>& names);

}  // namespace app_core
