#pragma once
// Offering the catalogue's works to the user at start-up: every listed work is filed through its
// start-up records (or, without any, through default records made from its data kinds) in the
// bookshelf (the category lists and the category submenus of "File" > "Bookshelf"), among the
// cross-reference tools and behind the Pathmark buttons; each Bible also gets a button on the
// Bible toolbar (a Bible without a bitmap of its own shows its short name there). The same
// filing serves works added later.
//
// Menu texts, hints and group names come from works: menus show them as plain text (each "&" is
// doubled), and a group path deeper than MAXIMUM_GROUP_DEPTH is cut there with a line in the log.
#include <cstdint>
#include <functional>
#include <string>

#include "app_core/program_controls.h"
#include "app_core/startup_records.h"

namespace app_core {

class TCategory_Entry_List;

inline constexpr int32_t MAXIMUM_GROUP_DEPTH = 8;

// The toolbar that takes one button per Bible (nullptr: none; the buttons then wait on the
// global tool panel). It stays the caller's.
void Set_Bible_Toolbar(TProgram_Toolbar* toolbar);
TProgram_Toolbar* Bible_Toolbar();
// The group of the Bible toolbar that holds the Bible buttons.
inline constexpr const char* BIBLE_BUTTON_GROUP = "Bibles";

// The bookshelf of the catalogue already loaded (Load_Reference_Work_List): makes sure the scratch
// work exists, runs the program's global start-up script (which builds the menus and the
// categories), then files every entry that is neither temporary nor hidden in catalogue order (an
// error while filing one work is shown as "Cannot use reference work NAME due to error: TEXT" and
// the load goes on), with "Preparing NAME for use" (message 1618) in the start-up status window for
// every even catalogue index. With a Bible filed, every category submenu gets its "Default..." item
// and the preferences arrange the categories: true. Without one, message 380 is shown (help
// context 3912): false, and the caller ends the program.
bool Install_Bookshelf(const std::function<void()>& install_global_script);

// Files one work through all its start-up records; a work without records through default records,
// one per data kind that a category stands for, each offered at the three places.
void Install_Startup_Records(int32_t index);
// Files one work through one record (nothing for a record without script class). An unknown
// category is an application error (message 522).
void Install_Startup_Record(int32_t index, const TStartup_Record& record);
// Whether the record's place in the record's category already holds the work with the data kind
// of the record's script class.
bool Category_Has_Record(const TStartup_Record& record, int32_t index);
// Reads one start-up line of the older form ("|"-delimited: placement word, menu text, category
// keyword, bitmap name, enabled hint, disabled hint, bitmap count) for the work; an empty record
// (script class 0) when the line is empty, a related work is missing or it names concordances.
void Parse_Startup_Record(int32_t index, const std::string& line, TStartup_Record& record);
// The script class that shows works of the category: the standard categories by name, else the
// first data kind of the work from 1 to 37 that has a script class; 0 when none.
int32_t Default_Script_Class(int32_t index, const std::string& category_name);
// Gives the work the category keyword; a commentary also gets "STUDY NOTES" and is filed in that
// category's bookshelf (made when missing).
void Add_Work_Category(int32_t index, const std::string& keyword);
// The bookshelf steps of Install_Startup_Record.
void Install_Bookshelf_Entry(const std::string& menu_text, const std::string& bitmap_name,
                             const std::string& enabled_hint, bool window_type_is_0, int32_t category, int32_t index,
                             int32_t script_class, int32_t bitmap_count, const std::string& group,
                             const std::string& disabled_hint);
void Add_Bookshelf_Menu_Item(const std::string& menu_text, int32_t category, int32_t script_class, int32_t index,
                             const std::string& group);
// Makes sure the list holds the group path ("\"-separated) as nested folders.
void Ensure_Group_Path(TCategory_Entry_List& list, const std::string& group);
// "Default..." (message 796) at the top of every category submenu of "File" > "Bookshelf", taking
// the category item's shortcut, which the category item then loses.
void Add_Open_Default_Items();
void Add_Open_Default_Item(TProgram_Menu_Item& category_item);

}  // namespace app_core
