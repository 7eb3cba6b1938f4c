/*
 * Builds a category of works with its controls, and files works in it. Create_Category_With_Tools
 * adds the category, then gives it menu items, key bindings and toolbar buttons whose commands
 * come from the category's own three lists. The functions that add works look the category up by
 * path, so it has to be created before its first work is added. Cross_Reference_Menus and
 * Pathmark_Menus are shared lists that creation walks once, so a menu put there later gets no
 * items for categories that already exist. Without a command shell the categories and their
 * entries are still made, and only the controls are left out.
 */
#include "app_core/category_tools.h"

#include <QKeySequence>

#include "app_core/application_errors.h"
#include "app_core/button_factories.h"
#include "app_core/categories.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/menu_order.h"
#include "app_core/open_requests.h"
#include "app_core/preferences.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/qt_keys.h"

namespace app_core {

namespace {

using namespace foundation;

// The menu text of a tool's key (a virtual-key code with its shift state): a tab and the key in
// the toolkit's portable text, which the menu item factory makes the item's shortcut.
std::string shortcut_suffix(uint16_t key, uint8_t shift) {
  // Bits 1, 2 and 4 of the shift state stand for Shift, Alt and Control. When the key translates
  // to Qt::Key_B, a shift state of 5 gives a tab followed by "Ctrl+Shift+B". A key without a Qt
  // counterpart gives an empty text, so the caption stays as it was.
  QKeyCombination combination = platform::ui::qt_key_of_virtual_key(key);
  if (combination.key() == Qt::Key_unknown) return std::string();
  // The translated key may bring modifiers of its own; the shift bits are added to these, not put
  // in their place.
  Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (shift & 1) modifiers |= Qt::ShiftModifier;
  if (shift & 2) modifiers |= Qt::AltModifier;
  if (shift & 4) modifiers |= Qt::ControlModifier;
  return "\t" + QKeySequence(QKeyCombination(modifiers, combination.key())).toString(QKeySequence::PortableText).toStdString();
}

// A tool's key in the key translator of the main window's central control: the command is the
// negated default script, and a default script of -2 opens the category's first work (its
// bookshelf command + 3).
void bind_tool_key(const TCategory_Information& tool, const TCategory& category) {
  // A key of 0 means that the tool has no key, so nothing is bound.
  if (tool.Key == 0) return;
  // With a bookshelf command of 700, a default script of -2 gives -703, while a default script of
  // -450 gives 450. The test for -2 has to come first, since plain negation would turn it into
  // command 2.
  const int32_t command = tool.Default_Script == -2 ? -category.Bookshelf->Command - 3 : -tool.Default_Script;
  Command_Shell().Bind_Main_Key(tool.Key, tool.Shift, command);
}

// A menu item of the category, appended or put in caption order.
void add_item(TProgram_Menu_Item& menu, TProgram_Menu_Item* item, bool append) {
  if (append) menu.Add_Item(item);
  else Insert_Menu_Item_Sorted(menu, item);
}

// Compares sort keys instead of raw captions, so two captions count as the same whenever
// Menu_Sort_Key makes them equal.
bool has_caption(TProgram_Menu_Item& menu, const std::string& caption) {
  const std::string key = Menu_Sort_Key(caption);
  for (TProgram_Menu_Item* item : Sub_Items(menu))
    if (Menu_Sort_Key(Menu_Item_Caption(*item)) == key) return true;
  return false;
}

// One tool's button on the toolbar's group, or nullptr when the tool has no glyph.
TProgram_Speed_Button* tool_button(const TCategory_Information& tool, TProgram_Toolbar* toolbar,
                                   const std::string& group, int32_t help_context, TCommand_Id command,
                                   const std::string& marker, bool spacer) {
  if (tool.Glyph_Name.empty()) return nullptr;
  // The alternate glyph needs both the preference and a name; otherwise the main glyph is drawn.
  // The same flag picks the name and the count below, which keeps the two matched.
  const bool alternate = Preferences().Nongraphics_Buttons && !tool.Alternate_Glyph_Name.empty();
  // Without a toolbar the button becomes a child of the shell's tool panel and joins no group.
  QWidget* owner = toolbar ? toolbar->Widget() : Command_Shell().Tool_Panel();
  TProgram_Speed_Button* button =
      Create_Speed_Button(owner, alternate ? tool.Alternate_Glyph_Name : tool.Glyph_Name,
                          alternate ? tool.Alternate_Glyph_Count : tool.Glyph_Count, tool.Enabled_Hint,
                          tool.Disabled_Hint, help_context, 0, command, "");
  // The button keeps both glyph names and both counts whichever one was drawn, and Current_Glyph
  // tells which: 1 for the alternate, 0 for the main one.
  button->Class_Name = marker;
  button->Glyph_Name = tool.Glyph_Name;
  button->Glyph_Alt_Name = tool.Alternate_Glyph_Name;
  button->Glyph_Counts[0] = tool.Glyph_Count;
  button->Glyph_Counts[1] = tool.Alternate_Glyph_Count;
  button->Default_Script = tool.Default_Script;
  button->Alternate_Script = tool.Alternate_Script;
  button->Current_Glyph = alternate ? 1 : 0;
  button->Request_Is_Self = tool.Flag_One != 0;
  button->Second_Data_Is_Self = tool.Flag_Two != 0;
  // The button starts disabled, and nothing later in the creation of the category enables it.
  button->Button()->setEnabled(false);
  // The spacer follows its own button in the same group, so the order of these two calls sets the
  // order on the toolbar.
  if (toolbar) {
    toolbar->Add_Control(button->Button(), group);
    if (spacer) toolbar->Add_Spacer(group, Preferences().Group_Spacing);
  }
  return button;
}

// The category of the path's first part; an application error (message 516) when there is none.
TCategory* category_of_path(const std::string& path) {
  // The lookup gets the whole path, while the error names only the part before the first
  // backslash: "Bibles\English" is reported as "Bibles". A path without a backslash is reported
  // whole.
  const int32_t index = Category_List().Find_Name(path);
  if (index < 0) {
    Report_Application_Error(Msg_Undefined_Category_516() + path.substr(0, path.find('\\')));
    return nullptr;
  }
  return Category_List().Get_Item(index);
}

// Ties the work's number to the button's widget, because the button's command does not say which
// work is meant. The other fields of the request keep their defaults.
void give_open_request(TProgram_Speed_Button* button, int32_t work) {
  TOpen_Request request;
  request.Work = work;
  Set_Open_Request(button->Button(), request);
}

}  // namespace

// Copies each argument into the field of its name. Neighbouring parameters share a type, so two
// swapped hints or counts still compile; keep to the order when calling. In the finished record a
// key of 0 means no key and an empty glyph name means no button.
void Fill_Category_Information(const std::string& glyph, const std::string& alternate_glyph,
                               const std::string& enabled_hint, const std::string& disabled_hint,
                               int32_t glyph_count, int32_t alternate_glyph_count, uint8_t flag_one,
                               uint8_t flag_two, int32_t default_script, int32_t alternate_script, uint16_t key,
                               uint8_t shift, TCategory_Information& record) {
  record.Glyph_Name = glyph;
  record.Alternate_Glyph_Name = alternate_glyph;
  record.Enabled_Hint = enabled_hint;
  record.Disabled_Hint = disabled_hint;
  record.Glyph_Count = glyph_count;
  record.Alternate_Glyph_Count = alternate_glyph_count;
  record.Flag_One = flag_one;
  record.Flag_Two = flag_two;
  record.Default_Script = default_script;
  record.Alternate_Script = alternate_script;
  record.Key = key;
  record.Shift = shift;
}

// Callers add their menus through the returned reference. The pointers are not owned here and are
// used without a null check when a category is created, so a menu has to leave the list before it
// is destroyed.
std::vector<TProgram_Menu_Item*>& Cross_Reference_Menus() {
  static std::vector<TProgram_Menu_Item*> menus;
  return menus;
}

// Follows the same rules as Cross_Reference_Menus: plain pointers, not owned, that must be valid
// whenever a category is created.
std::vector<TProgram_Menu_Item*>& Pathmark_Menus() {
  static std::vector<TProgram_Menu_Item*> menus;
  return menus;
}

// This text is also the name of the toolbar group, so the open buttons and the spacer of a
// nameless category must both take it from here to land side by side.
std::string Bookshelf_Group() { return Msg_Bookshelf_719(); }

// Returns the open button, which may be null even though the category was made: without a command
// shell, or when the open tool has no glyph. An empty or already used name also gives null, so
// callers cannot read null as failure.
TProgram_Speed_Button* Create_Category_With_Tools(const std::string& name, int32_t script_category,
                                                  int32_t help_base, int32_t dropdown_help_context,
                                                  int32_t menu_help_base, uint8_t data_kind, const std::string& path,
                                                  bool spacer, const TCategory_Information& open_tool,
                                                  const TCategory_Information& cross_reference_tool,
                                                  const TCategory_Information& pathmark_tool, bool append) {
  // Without the main window's controls (a program part that runs without its window) the
  // category is made without menu items and buttons.
  const bool shell = Has_Command_Shell();
  // An empty name makes no category; it only puts a gap into the bookshelf group of the main
  // toolbar.
  if (name.empty()) {
    if (TProgram_Toolbar* toolbar = shell ? Command_Shell().Main_Toolbar(0) : nullptr)
      toolbar->Add_Spacer(Bookshelf_Group(), Preferences().Group_Spacing);
    return nullptr;
  }
  // The marker goes into Class_Name of the menu items and buttons made below, so "*" picks out
  // those of a category with global commands.
  const std::string marker = script_category == GLOBAL_COMMANDS ? "*" : "";
  const int32_t open_help = Preferences().Button_Dropdowns ? dropdown_help_context : help_base;
  // One glyph name among the six is enough to count as having tools.
  const bool has_tools = !(open_tool.Glyph_Name.empty() && open_tool.Alternate_Glyph_Name.empty() &&
                           cross_reference_tool.Glyph_Name.empty() &&
                           cross_reference_tool.Alternate_Glyph_Name.empty() && pathmark_tool.Glyph_Name.empty() &&
                           pathmark_tool.Alternate_Glyph_Name.empty());
  TCategory_List& categories = Category_List();
  // This test must come before Add_Category. A name that is already there leaves the existing
  // category and its controls untouched.
  if (categories.Find_Name(name) >= 0) return nullptr;
  const int32_t index = categories.Add_Category(true, name, data_kind);
  TCategory& category = *categories.Get_Item(index);
  // Help contexts, spacing and keys are stored before the shell is tested, so a category made
  // without a window carries them too.
  category.Category_Hint_Path = path;
  category.Menu_Help = menu_help_base;
  category.Enabled_Help = help_base;
  category.Disabled_Help = dropdown_help_context;
  category.Spacing = spacer ? 1 : 0;
  category.Open_Key = open_tool.Key;
  category.Open_Shift = open_tool.Shift;
  category.Pathmark_Key = pathmark_tool.Key;
  category.Pathmark_Shift = pathmark_tool.Shift;
  category.Cross_Reference_Key = cross_reference_tool.Key;
  category.Cross_Reference_Shift = cross_reference_tool.Shift;

  if (!shell) return nullptr;
  TCommand_Shell& controls = Command_Shell();
  // A category of Bibles gets its bookshelf item even when none of its tools has a glyph.
  if (has_tools || data_kind == DK_Bible) {
    TProgram_Menu_Item* bookshelf = Find_Menu_Item(Msg_File_733(), Msg_Bookshelf_734());
    // The menu may be missing, and it may already hold an item of this name; in both cases no item
    // is added, but the steps after it still run.
    if (bookshelf != nullptr && !has_caption(*bookshelf, name)) {
      std::string caption = name;
      if (open_tool.Key != 0) caption += shortcut_suffix(open_tool.Key, open_tool.Shift);
      TProgram_Menu_Item* item = Create_Menu_Item(caption, open_tool.Enabled_Hint, 0,
                                                  {GLOBAL_COMMANDS, category.Bookshelf->Command}, true, false);
      item->Class_Name = marker;
      add_item(*bookshelf, item, append);
    }
  }
  // Bound outside the menu test, so the open key works for a category without tools or without a
  // new bookshelf item.
  bind_tool_key(open_tool, category);
  if (has_tools) {
    // Adds one item for this category to each registered menu. The captured locals are references,
    // so the lambda must not outlive this call.
    auto tool_items = [&](const std::vector<TProgram_Menu_Item*>& menus, const TCategory_Information& tool,
                          int32_t command, int32_t help) {
      for (TProgram_Menu_Item* menu : menus) {
        TProgram_Menu_Item* item =
            Create_Menu_Item(name + Msg_277(), tool.Enabled_Hint, 0, {GLOBAL_COMMANDS, command}, true, true);
        item->Class_Name = marker;
        item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, help);
        // The action carries the category's index in the list, which stays right only as long as
        // the categories before it keep their places.
        item->Action()->setData(index);
        add_item(*menu, item, append);
      }
    };
    // Help contexts count up from the menu help base: a base of 4000 gives 4001 for the
    // cross-reference items and 4002 for the pathmark items.
    tool_items(Cross_Reference_Menus(), cross_reference_tool, category.Cross_References->Command,
               menu_help_base + 1);
    bind_tool_key(cross_reference_tool, category);
    tool_items(Pathmark_Menus(), pathmark_tool, category.Pathmarkers->Command, menu_help_base + 2);
    bind_tool_key(pathmark_tool, category);
  }
  // Buttons carry the caller's script category, whereas the menu items above use GLOBAL_COMMANDS
  // with the same command numbers. Each of the three fields may be left null by a tool without a
  // glyph, and only the open button can get a spacer.
  category.Open_Button = tool_button(open_tool, controls.Main_Toolbar(0), Bookshelf_Group(), open_help,
                                     {script_category, category.Bookshelf->Command}, marker, spacer);
  category.Cross_Reference_Button =
      tool_button(cross_reference_tool, controls.Local_Toolbar(2), Msg_CrossReference_720(), help_base + 1,
                  {script_category, category.Cross_References->Command}, marker, false);
  category.Pathmark_Button = tool_button(pathmark_tool, controls.Local_Toolbar(0), Msg_Pathmarker_721(), help_base + 2,
                                         {script_category, category.Pathmarkers->Command}, marker, false);
  return category.Open_Button;
}

// Files the work under the path and, when a glyph is given, makes a button that opens it. A
// missing caption or category ends the call before either step.
void Add_To_Bookshelf(const std::string& caption, const std::string& path, const std::string& glyph,
                      const std::string& enabled_hint, const std::string& disabled_hint, int32_t work,
                      int32_t glyph_count, int32_t help_context, TCommand_Id command, uint8_t kind,
                      int32_t script_class) {
  if (caption.empty()) {
    Report_Application_Error(Msg_Adding_To_Bookshelf_With_A_235());
    return;
  }
  TCategory* category = category_of_path(path);
  if (category == nullptr) return;
  TCategory_Entry_List* list = Category_List().Find_Path(path, LIST_BOOKSHELF);
  // A work that the category's bookshelf already knows under this kind is not added again, except
  // when the path's own list is still empty; then it goes in regardless.
  if (list != nullptr && (category->Bookshelf->Index_Of_Work(work, kind) < 0 || list->Count() == 0))
    list->Add_Entry(work, kind, script_class, 0, caption);
  // Tested only after the entry is made, so works without a glyph, or in a program without its
  // window, are still listed.
  if (glyph.empty() || !Has_Command_Shell()) return;
  TProgram_Speed_Button* button = Create_Speed_Button(Command_Shell().Tool_Panel(), glyph, glyph_count, enabled_hint,
                                                      disabled_hint, help_context, 0, command, "");
  give_open_request(button, work);
}

// The plain form of Add_To_Bookshelf: it makes no button and does not check the caption. A known
// work is skipped even if the path's list is empty, and the error names the whole path.
void Add_Bookshelf_Entry(const std::string& path, const std::string& caption, int32_t work, uint8_t kind,
                         int32_t script_class) {
  const int32_t index = Category_List().Find_Name(path);
  if (index < 0) {
    Report_Application_Error(Msg_Undefined_Category_516() + path);
    return;
  }
  TCategory_Entry_List* list = Category_List().Find_Path(path, LIST_BOOKSHELF);
  if (list != nullptr && Category_List().Get_Item(index)->Bookshelf->Index_Of_Work(work, kind) < 0)
    list->Add_Entry(work, kind, script_class, 0, caption);
}

// Makes an entry but no button. Duplicates are judged by work and kind together, so one work may
// appear once for each kind.
void Add_To_Cross_References(const std::string& caption, const std::string& path, int32_t work, uint8_t kind,
                             int32_t script_class) {
  if (caption.empty()) {
    Report_Application_Error(Msg_Adding_To_Cross_References_With_236());
    return;
  }
  TCategory* category = category_of_path(path);
  if (category == nullptr) return;
  TCategory_Entry_List* list = Category_List().Find_Path(path, LIST_CROSS_REFERENCES);
  if (list != nullptr && category->Cross_References->Index_Of_Work(work, kind) < 0)
    list->Add_Entry(work, kind, script_class, 0, caption);
}

// Works like Add_To_Bookshelf, but a work already known is skipped even when the path's list is
// empty. The button's command is the category's own pathmark command instead of one passed in.
void Add_To_Pathmarkers(const std::string& caption, const std::string& path, const std::string& glyph,
                        const std::string& enabled_hint, const std::string& disabled_hint, int32_t work,
                        int32_t glyph_count, int32_t help_context, uint8_t kind, int32_t script_class) {
  if (caption.empty()) {
    Report_Application_Error(Msg_Adding_To_Pathmarkers_With_A_237());
    return;
  }
  TCategory* category = category_of_path(path);
  if (category == nullptr) return;
  TCategory_Entry_List* list = Category_List().Find_Path(path, LIST_PATHMARKERS);
  if (list != nullptr && category->Pathmarkers->Index_Of_Work(work, kind) < 0)
    list->Add_Entry(work, kind, script_class, 0, caption);
  if (glyph.empty() || !Has_Command_Shell()) return;
  TProgram_Speed_Button* button =
      Create_Speed_Button(Command_Shell().Tool_Panel(), glyph, glyph_count, enabled_hint, disabled_hint, help_context,
                          0, {GLOBAL_COMMANDS, category->Pathmarkers->Command}, "");
  give_open_request(button, work);
  // Unlike the bookshelf button, this one starts disabled.
  button->Button()->setEnabled(false);
}

}  // namespace app_core
