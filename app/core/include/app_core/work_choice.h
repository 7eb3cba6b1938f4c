#pragma once
// Choosing the work that shows a reference: searches of a category's entry trees for a listed
// work that holds data of a kind, and the rules by which a work shares the window of the pane a
// link comes from. An entry tree is a category's list of entries, each a work (catalogue index)
// with a data kind or a folder with entries of its own.
#include <cstdint>

namespace app_core {

class TCategory_Entry_List;

// The first work of the tree, from the start position, whose entry kind is compatible with the
// kind (any kind for 0), whose work is not hidden and takes part in the entry's kind; a folder's
// own search from its start replaces the answer (-1 included). -1 when none.
int32_t Work_In_Entry_Tree(const TCategory_Entry_List& list, uint8_t kind, int32_t start);
int32_t First_Work_In_Entry_Tree(const TCategory_Entry_List& list, uint8_t kind);
// The same search running backwards from the position; folders are searched forwards.
int32_t Last_Work_In_Entry_Tree(const TCategory_Entry_List& list, uint8_t kind, int32_t position);
// The first plain entry of the kind whose work is listed (neither hidden nor excluded), has data
// of the kind at the key and takes part in the kind; then, folder by folder, the same search in
// each folder. -2 when none.
int32_t Find_Work_With_Key(const TCategory_Entry_List& list, uint8_t kind, int32_t key);
// Whether the work carries the caption of the category (an index of the category list).
bool Work_In_Category(int32_t category, int32_t work);
// False for the Englishman's and treasury kinds and for a work of the category "TOPICAL BIBLES";
// such references always open a window of their own.
bool May_Share_Window(int32_t work, uint8_t kind);
// Whether a reference of the kind opens in the default pane class of its template: never in the
// classic interface, nor for the Bible, map, photo and timeline kinds; for the interlinear kind
// when it opens in the right panel; otherwise always.
bool Uses_Default_Pane_Class(uint8_t kind, bool right_panel);

// The first usable work of the first category of the Bible kind, of the study-note kind, and of
// the category whose kind is that of the kind's window template; -1 when none.
int32_t Default_Bible();
int32_t Default_Study_Note_Work();
int32_t Default_Work_For_Script_Class(uint8_t kind);

}  // namespace app_core
