#pragma once
// The tools of the bookshelf categories: a category made with up to three tools (an open tool on
// main toolbar 0 and in "File" > "Bookshelf", a cross-reference tool on local toolbar 2 and in the
// cross-reference menus, a Pathmark tool on local toolbar 0 and in the Pathmark menus), and the
// routines that file a reference work under a category's bookshelf, cross-reference and Pathmark
// entries.
#include <cstdint>
#include <string>
#include <vector>

#include "app_core/program_controls.h"

namespace app_core {

class TCategory;

// One tool of a category.
struct TCategory_Information {
  // The button's bitmap; empty: no tool.
  std::string Glyph_Name;
  // The bitmap shown while the preference "Nongraphics buttons" is on.
  std::string Alternate_Glyph_Name;
  // The hint while enabled (also the menu item's hint) and while disabled.
  std::string Enabled_Hint;
  std::string Disabled_Hint;
  int32_t Glyph_Count = 0;
  int32_t Alternate_Glyph_Count = 0;
  // The button's request data (flag one) or second data (flag two) is the button itself.
  uint8_t Flag_One = 0;
  uint8_t Flag_Two = 0;
  int32_t Default_Script = 0;
  int32_t Alternate_Script = 0;
  // The shortcut: key code (0 none) and shift state (bit 0 Shift, bit 1 Alt, bit 2 Ctrl).
  uint16_t Key = 0;
  uint8_t Shift = 0;
};

void Fill_Category_Information(const std::string& glyph, const std::string& alternate_glyph,
                               const std::string& enabled_hint, const std::string& disabled_hint,
                               int32_t glyph_count, int32_t alternate_glyph_count, uint8_t flag_one,
                               uint8_t flag_two, int32_t default_script, int32_t alternate_script, uint16_t key,
                               uint8_t shift, TCategory_Information& record);

// The menus to which every category with tools adds its cross-reference and its Pathmark item
// (the program fills them while it builds its menus).
std::vector<TProgram_Menu_Item*>& Cross_Reference_Menus();
std::vector<TProgram_Menu_Item*>& Pathmark_Menus();

// The group of main toolbar 0 that holds the open buttons (message 719, "Bookshelf").
std::string Bookshelf_Group();

// Makes the category `name` with its tools and answers its open button (nullptr when the open
// tool has no glyph, or the category exists already). An empty name puts only a spacer of the
// preferences' group spacing into the "Bookshelf" group of main toolbar 0. Script category -1
// gives the controls the class name "*". Appended to the menus with append, else in caption
// order. Without the main window's command shell the category is made without menu items and
// buttons.
TProgram_Speed_Button* Create_Category_With_Tools(const std::string& name, int32_t script_category,
                                                  int32_t help_base, int32_t dropdown_help_context,
                                                  int32_t menu_help_base, uint8_t data_kind, const std::string& path,
                                                  bool spacer, const TCategory_Information& open_tool,
                                                  const TCategory_Information& cross_reference_tool,
                                                  const TCategory_Information& pathmark_tool, bool append);

// Files the work under the bookshelf entries of the path ("Category\Group\..."): an entry (work,
// kind, caption, class) when the category's bookshelf does not hold (work, kind) yet, or when the
// path's list is still empty; a glyph gives the work a button of its own on the global tool panel
// with an open request for the work. An empty caption (message 235) and an unknown category
// (message 516) are application errors; nothing is filed then.
void Add_To_Bookshelf(const std::string& caption, const std::string& path, const std::string& glyph,
                      const std::string& enabled_hint, const std::string& disabled_hint, int32_t work,
                      int32_t glyph_count, int32_t help_context, TCommand_Id command, uint8_t kind,
                      int32_t script_class);
// Files the work under the path's bookshelf entries when the category's bookshelf does not hold
// (work, kind); no button, no caption check.
void Add_Bookshelf_Entry(const std::string& path, const std::string& caption, int32_t work, uint8_t kind,
                         int32_t script_class);
// Files the work under the path's cross-reference entries when the category's do not hold
// (work, kind); no button. Messages 236 and 516 as above.
void Add_To_Cross_References(const std::string& caption, const std::string& path, int32_t work, uint8_t kind,
                             int32_t script_class);
// The same for the Pathmark entries (messages 237 and 516); a glyph gives the work a disabled
// button of its own for the category's Pathmark command, with an open request for the work.
void Add_To_Pathmarkers(const std::string& caption, const std::string& path, const std::string& glyph,
                        const std::string& enabled_hint, const std::string& disabled_hint, int32_t work,
                        int32_t glyph_count, int32_t help_context, uint8_t kind, int32_t script_class);

}  // namespace app_core
