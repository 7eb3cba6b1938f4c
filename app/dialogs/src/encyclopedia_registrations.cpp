// The registration routines of the encyclopedia and dictionary templates (Script_Install): the
// fields of each template's class, its tool groups, hidden submenu, menu items and buttons.
#include "app_core/program_controls.h"
#include "app_dialogs/encyclopedia_panes.h"
#include "app_display/key_translator.h"
#include "app_panes/template_registration.h"
#include "app_script/script_class.h"
#include "foundation/message_table.h"
#include "encyclopedia_registrations.h"

namespace app_dialogs {

namespace {

constexpr int32_t CTRL = display::SHIFT_Ctrl;
// Comes to 283 (256 + 27). It is passed to Key_Suffix with a shift of 0, where the copy entries
// pass a plain letter with CTRL.
constexpr int32_t KEY_ESCAPE = 256 + 0x1B;

// Turns a number counted from the encyclopedia base into a full command code. A button and a menu
// entry built from the same number get the same code, so keep the two in step when either changes.
int32_t code(int32_t n) { return ENCYCLOPEDIA_PANE_BASE_CODE + n; }

// The Bible-reference and Strong's buttons both panes carry, in their group.
void add_reference_buttons(const std::string& name, const std::string& group) {
  // These two pass an empty name and the fixed codes 50 and 49. The Strong's button below passes
  // the pane's own name and a code counted from the encyclopedia base, so the two calls can't
  // simply be merged into one.
  app_panes::Add_Template_Buttons(
      "", group,
      {{"PRIOR_BIBLE_REFERENCE_BUTTON", 1, 50, 5010, "Prior_Bible_Reference_Button", "Go to previous Bible reference",
        "No previous Bible references in the text", 2, false, true},
       {"NEXT_BIBLE_REFERENCE_BUTTON", 1, 49, 5008, "Next_Bible_Reference_Button", "Go to next Bible reference",
        "No more Bible references in the text", 2, false, true}});
  app_panes::Add_Group_Spacer(0, group);
  app_panes::Add_Group_Spacer(3, group);
  app_panes::Add_Template_Buttons(name, group,
                                  {{"SHOW_STRONGS_BUTTON", 2, code(ENCYCLOPEDIA_SHOW_STRONGS), 1679,
                                    "Show_Strongs_Button", "Show Strong's definition", "No Strong's numbers present", 0,
                                    false, true}});
  app_panes::Add_Group_Spacer(0, group);
  app_panes::Add_Group_Spacer(3, group);
}

}  // namespace

// Fills in the class first, then adds the buttons, then the menu entries. A template without a
// class is no failure: the routine registers nothing and still answers true, as it does on every
// other path.
bool Register_Encyclopedia_Pane(app_script::TScript_Cell&) {
  const std::string name = "Encyclopedia Pane", group = "Encyclopedia Pane";
  app_script::TScript_Class* script_class = app_panes::Template_Class(name);
  if (!script_class) return true;
  // Both arguments are the same name, and the button path below joins that name to itself with a
  // backslash. The strings have to agree, or the buttons would name a group other than the one
  // declared here.
  app_panes::Declare_Template_Groups(group, group);
  app_core::TProgram_Menu_Item* submenu =
      app_panes::Add_Template_Submenu(foundation::Get_Text(804, "&Encyclopedia"), 0);
  script_class->Template_Toolbar_Group = group;
  script_class->Has_Work_Box = script_class->Has_Key_Box = true;
  script_class->Work_Box_Help_Context = 2404;
  script_class->Key_Box_Help_Context = 2409;
  // Only the menu depends on the submenu. When it is null this field is left alone, the buttons
  // below are still added, and just the entries at the end are skipped.
  if (submenu) script_class->Menu_Item = submenu->Action();
  const std::string path = group + "\\" + group;
  add_reference_buttons(name, path);
  // Code 76 counted from the encyclopedia base is used again by the "Choose a new topic" entry, so
  // the button and the menu entry stand for one command.
  app_panes::Add_Template_Buttons(name, path,
                                  {{"T_BUTTON", 1, code(76), 2414, "New_Topic_Button", "Choose a new topic", "", 0}});
  app_panes::Add_Group_Spacer(0, path);
  app_panes::Add_Template_Buttons(
      name, path,
      {{"CC_BUTTON", 1, code(ENCYCLOPEDIA_COPY_REFERENCE), 2401, "Copy_Reference_Button",
        "Copy reference or selection to clipboard", "No reference or selection highlighted", 0},
       {"PP_BUTTON", 1, code(ENCYCLOPEDIA_COPY_PARAGRAPH), 2402, "Copy_Paragraph_Button", "Copy paragraph to clipboard",
        "", 0},
       {"AA_BUTTON", 1, code(ENCYCLOPEDIA_COPY_ARTICLE), 2403, "Copy_Article_Button", "Copy the article on $r to clipboard",
        "", 0}});
  if (!submenu) return true;
  // Each entry repeats the code of its button above. The key shown in a caption is appended with
  // Key_Suffix, outside the text looked up by number, so that text needs no key name in it.
  app_panes::Add_Submenu_Entries(
      *submenu,
      {{foundation::Get_Text(835, "&Choose a new topic") + app_panes::Key_Suffix(KEY_ESCAPE, 0), code(76), 2415,
        "New_Topic", "Choose a new topic", false, name},
       {foundation::Get_Text(788, "Copy &reference or selection to clipboard"), code(ENCYCLOPEDIA_COPY_REFERENCE), 2401,
        "Copy_Reference", "Copy highlighted reference or selection to clipboard", false, name},
       {foundation::Get_Text(786, "Copy &paragraph to clipboard") + app_panes::Key_Suffix('P', CTRL),
        code(ENCYCLOPEDIA_COPY_PARAGRAPH), 2402, "Copy_Paragraph", "Copy current paragraph to the clipboard", false, name},
       {foundation::Get_Text(780, "Copy &article to clipboard") + app_panes::Key_Suffix('A', CTRL),
        code(ENCYCLOPEDIA_COPY_ARTICLE), 2403, "Copy_Article", "Copy current article to the clipboard", false, name}});
  return true;
}

// Sets class fields only: the window gets a tool group and no search, while the buttons, submenu
// and menu entries are registered for the pane.
bool Register_Encyclopedia_Window(app_script::TScript_Cell&) {
  app_script::TScript_Class* script_class = app_panes::Template_Class("Encyclopedia");
  if (!script_class) return true;
  app_panes::Declare_Template_Groups("Encyclopedia", "Encyclopedia");
  script_class->Template_Toolbar_Group = "Encyclopedia";
  script_class->No_Search = true;
  return true;
}

// Follows the same steps as the encyclopedia pane, but here the template name and the group
// differ. Buttons and entries are registered under "Dictionary Pane", while their path is
// "Dictionary\Dictionary".
bool Register_Dictionary_Pane(app_script::TScript_Cell&) {
  const std::string name = "Dictionary Pane", group = "Dictionary";
  app_script::TScript_Class* script_class = app_panes::Template_Class(name);
  if (!script_class) return true;
  app_panes::Declare_Template_Groups(group, group);
  app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(foundation::Get_Text(799, "&Dictionary"), 0);
  script_class->Template_Toolbar_Group = group;
  script_class->Has_Work_Box = script_class->Has_Key_Box = true;
  script_class->Work_Box_Help_Context = 3401;
  script_class->Key_Box_Help_Context = 3406;
  if (submenu) script_class->Menu_Item = submenu->Action();
  const std::string path = group + "\\" + group;
  add_reference_buttons(name, path);
  // The three copy buttons reuse the encyclopedia's command codes, so changing one of those codes
  // changes both panes. Only the new-word button counts from the dictionary's own base.
  app_panes::Add_Template_Buttons(
      name, path,
      {{"CC_BUTTON", 1, code(ENCYCLOPEDIA_COPY_REFERENCE), 3411, "Copy_Reference_Button",
        "Copy reference or selection to clipboard", "No reference or selection highlighted", 0},
       {"PP_BUTTON", 1, code(ENCYCLOPEDIA_COPY_PARAGRAPH), 3412, "Copy_Paragraph_Button", "Copy paragraph to clipboard",
        "", 0},
       {"AA_BUTTON", 1, code(ENCYCLOPEDIA_COPY_ARTICLE), 3413, "Copy_Section_Button", "Copy section to clipboard", "", 0},
       {"W_BUTTON", 1, DICTIONARY_PANE_BASE_CODE + 76, 2414, "New_Word_Button", "Prompt for new word", "", 0}});
  if (!submenu) return true;
  // The three copy captions are fixed text with no key shown. Only the study-word caption is
  // looked up by number and given the Escape suffix.
  app_panes::Add_Submenu_Entries(
      *submenu,
      {{"Copy &reference to clipboard", code(ENCYCLOPEDIA_COPY_REFERENCE), 3411, "Copy_Reference",
        "Copy highlighted reference to the clipboard", false, name},
       {"Copy &paragraph to clipboard", code(ENCYCLOPEDIA_COPY_PARAGRAPH), 3412, "Copy_Paragraph",
        "Copy current paragraph to the clipboard", false, name},
       {"Copy &article to clipboard", code(ENCYCLOPEDIA_COPY_ARTICLE), 3413, "Copy_Article",
        "Copy current article to the clipboard", false, name},
       {foundation::Get_Text(908, "&Study Word") + app_panes::Key_Suffix(KEY_ESCAPE, 0), DICTIONARY_PANE_BASE_CODE + 76,
        2414, "New_Word", "Prompt for new word", false, name}});
  return true;
}

// Needs only the search switched off. As in the other routines, a class that isn't found is passed
// over and the answer is still true.
bool Register_Dictionary_Window(app_script::TScript_Cell&) {
  if (app_script::TScript_Class* script_class = app_panes::Template_Class("Dictionary Window"))
    script_class->No_Search = true;
  return true;
}

}  // namespace app_dialogs
