// The registration routines of the maps and photos window templates (Script_Install): the fields of
// each template's class that the start-up table leaves at their defaults, its tool group, its
// toolbar buttons and its submenu. The two differ in their hint keys ("Maps\" or "Photos\"), some
// captions and hints, and how the previous and next location buttons look.
#include <string>
#include <vector>

#include "app_core/preferences.h"
#include "app_display/key_translator.h"
#include "app_panes/maps_window.h"
#include "app_panes/template_registration.h"
#include "app_script/script_class.h"
#include "foundation/message_accessors.h"

namespace app_panes {

namespace {

// The shift states passed to Key_Suffix beside a key; the submenu captions below pair CTRL with
// letters and ALT with the three keys that follow.
constexpr uint8_t CTRL = display::SHIFT_Ctrl, ALT = display::SHIFT_Alt;
// Key codes of the editor's key table for the keys that are no letters: 256 + the virtual key.
constexpr int32_t KEY_HOME = 256 + 0x24, KEY_LEFT = 256 + 0x25, KEY_RIGHT = 256 + 0x27;

// The window's commands as global codes (the photo template's block).
constexpr int32_t command(int32_t number) { return PHOTO_TEMPLATE_BASE_CODE + number; }

}  // namespace

// Fills in one template per call, so both kinds need a call of their own. The class is looked up
// first, then the groups are declared, then the buttons and spacers go in from left to right, and
// the submenu's entries come last. The order of the Add calls is the order in which the toolbar is
// put together, so moving one moves its button.
void Register_Picture_Window_Template(bool map) {
  const std::string name = map ? "Maps Template" : "Photo Template";
  const std::string group = map ? "Map_Window" : "Photo_Window";
  const std::string keys = map ? "Maps\\" : "Photos\\";
  // The class must already exist under this name. When it is not found the routine ends here,
  // before any group, button or submenu has been added.
  app_script::TScript_Class* script_class = Template_Class(name);
  if (!script_class) return;
  Declare_Template_Groups(group, group);
  // The submenu can come back null. The toolbar is still registered then; the link to the class
  // and the menu entries are what is left out.
  app_core::TProgram_Menu_Item* submenu =
      Add_Template_Submenu(map ? foundation::Msg_Maps_824() : foundation::Msg_Photos_859(), 0);
  script_class->Template_Toolbar_Group = group;
  script_class->Work_Box_Help_Context = 3100;
  script_class->Key_Box_Help_Context = 3105;
  script_class->Default_Pane = "Photo Pane";
  // Ties the submenu's action to the class, so that code holding just the class can reach the menu
  // item.
  if (submenu) script_class->Menu_Item = submenu->Action();
  // The group name stands twice, once for the group and once for the toolbar inside it: for maps
  // the path is "Map_Window\Map_Window". The buttons and spacers of the window's own commands must
  // all use this same path to end up together.
  const std::string path = group + "\\" + group;

  // The Bible references of the legend.
  const std::string embeddings = map ? "Embeddings\\Maps Template" : "Embeddings\\Photo Legend";
  // These two buttons differ from the rest: they are added with an empty template name, under the
  // legend's embedding path, and their codes 50 and 49 are given as they stand instead of going
  // through command(). Adding the photo block's base to them would make them different commands.
  Add_Template_Buttons("", embeddings,
                       {{"PRIOR_BIBLE_REFERENCE_BUTTON", 1, 50, 5010, "Previous_Bible_Reference_Button",
                         "Go to previous Bible reference", "No previous Bible references in the text", 2, false, true},
                        {"NEXT_BIBLE_REFERENCE_BUTTON", 1, 49, 5008, "Next_Bible_Reference_Button",
                         "Go to next Bible reference",
                         map ? "No more Bible references in the text" : "No Next Bible references in the text", 2, false,
                         true}});

  // The search button stands alone in front of the first spacer. From here on the buttons carry
  // the template's name and codes from the photo block, for maps as well as for photos, so a
  // handler of these codes serves both windows.
  Add_Template_Buttons(name, path,
                       {{"CONCORDANCE_SEARCH_BUTTON", 1, command(PICTURE_CONCORDANCE), 3120, keys + "Concordance_Button",
                         "Concordance Search this Location", "No Locations Available", 0, false, true}});
  Add_Group_Spacer(0, path);
  // Both buttons are kept as named values because the two branches below need the same
  // descriptions; a change to a hint or a code then holds for either look.
  const TTemplate_Button previous{"PREVIOUS_BUTTON", 1, command(PICTURE_PREVIOUS_LOCATION), 3110,
                                  keys + "Previous_Location_Button", "Previous Location", "No Locations Available", 0,
                                  false, true};
  const TTemplate_Button next{"NEXT_BUTTON", 1, command(PICTURE_NEXT_LOCATION), 3111, keys + "Next_Location_Button",
                              "Next Location", "No Locations Available", 0, false, true};
  // The paired look needs both the maps template and the preference. Photos get two separate
  // buttons whatever the preference says. The preference is read at registration, so a later
  // change does not reach buttons already made here.
  if (map && app_core::Preferences().Split_Up_Downs)
    Add_Caption_Button_Pair(name, path, previous, next, {0});
  else
    Add_Template_Buttons(name, path, {previous, next});
  Add_Group_Spacer(0, path);
  // The commands that act on the picture, its legend and the current location. Where map appears
  // among the values the two templates differ in more than wording: the copy button's last flag is
  // true for maps and false for photos, and the legend toggle has help context 3122 for maps and
  // 3123 for photos.
  Add_Template_Buttons(name, path,
                       {{"CC_BUTTON", 1, command(PICTURE_COPY), 3112,
                         map ? "Maps\\Copy_Map_Button" : "Photos\\Copy_Photo_Button",
                         map ? "Copy map to clipboard" : "Copy photo to clipboard", "", 0, false, map},
                        {"CCL_BUTTON", 1, command(PICTURE_COPY_LEGEND), 3113, keys + "Copy_Legend_Button",
                         "Copy legend text to clipboard", "", 0},
                        {"L_BUTTON", 1, command(PICTURE_CHOOSE_LOCATION), 3114, keys + "Choose_Location_Button",
                         "Choose a Location from a list", "No Locations Available", 0, false, true},
                        {"X_BUTTON", 1, command(PICTURE_CENTER_LOCATION), 3115, keys + "Center_Location_Button",
                         map ? "Center the city or location on the map" : "Center the focused location on the Photo",
                         "No Locations Available", 0, false, true},
                        {"FULL_SCREEN_BUTTON", 1, command(PICTURE_FULL_SCREEN), 3116, keys + "Display_Max_Button",
                         map ? "Display Map at maximum size" : "Display image at maximum size",
                         map ? "Maximum size Map not available" : "Maximum size image not available", 0, false, true},
                        {"HIDE_LEGEND_BUTTON", 1, command(PICTURE_TOGGLE_LEGEND), map ? 3122 : 3123,
                         keys + "Hide_Legend_Button", "Hide or Show Legend", "Legend not available", 0, false, true},
                        {"PRINT_BUTTON", 2, command(PICTURE_PRINT), 1691, keys + "Print_Button",
                         map ? "Print the current map or selection" : "Print the current photo or selected area",
                         map ? "Map not available for printing" : "Photo not available for printing", 0, false, true}});
  // Everything below writes through the submenu pointer, so a missing submenu has to end the
  // routine here.
  if (!submenu) return;
  // Each entry repeats the command code of its toolbar button, so menu and toolbar lead to the
  // same handler, but it has its own help context and hint key: the search is 3120 on the button
  // and 3121 in the menu. The caption is the translated message plus the shortcut text. Copying
  // the legend and printing have no shortcut added here. The legend toggle has a button but no
  // entry in this list.
  std::vector<TTemplate_Menu_Entry> entries = {
      {foundation::Msg_Concordance_Search_773() + Key_Suffix('S', CTRL), command(PICTURE_CONCORDANCE), 3121,
       keys + "Concordance", "Concordance Search this Location", false, name},
      {(map ? foundation::Msg_Previous_Location_823() : foundation::Msg_Previous_Location_858()) + Key_Suffix('P', CTRL),
       command(PICTURE_PREVIOUS_LOCATION), 3126, keys + "Previous_Location", "Go To Previous Location", false, name},
      {(map ? foundation::Msg_Next_Location_822() : foundation::Msg_Next_Location_857()) + Key_Suffix('N', CTRL),
       command(PICTURE_NEXT_LOCATION), 3127, keys + "Next_Location", "Go To Next Location", false, name},
      {(map ? foundation::Msg_Copy_Map_To_Clipboard_785() : foundation::Msg_Copy_Photo_To_Clipboard_787()) +
           Key_Suffix('C', CTRL),
       command(PICTURE_COPY), 3128, map ? "Maps\\Copy_Map" : "Photos\\Copy_Photo",
       map ? "Copy the Map to the clipboard" : "Copy the Photo to the clipboard", false, name},
      {foundation::Msg_Copy_Legend_Text_To_Clipboard_783(), command(PICTURE_COPY_LEGEND), 3129, keys + "Copy_Legend",
       "Copy legend text to clipboard", false, name},
      {(map ? foundation::Msg_Choose_Location_820() : foundation::Msg_Choose_Location_855()) + Key_Suffix('L', CTRL),
       command(PICTURE_CHOOSE_LOCATION), 3130, keys + "Choose_Location", "Choose a Location from a list", false, name},
      {foundation::Msg_Center_Location_764() + Key_Suffix('X', CTRL), command(PICTURE_CENTER_LOCATION), 3131,
       keys + "Center_Location",
       map ? "Center the city or location on the map" : "Center the focused location on the Photo", false, name},
      {(map ? foundation::Msg_Display_Map_At_Maximum_Size_821() : foundation::Msg_Display_Image_At_Maximum_Size_856()) +
           Key_Suffix('F', CTRL),
       command(PICTURE_FULL_SCREEN), 3132, keys + "Display_Max",
       map ? "Display Map at maximum size" : "Display image at maximum size", false, name},
      {foundation::Msg_Print_1098(), command(PICTURE_PRINT), 1696, keys + "Print",
       map ? "Print the current map or selection" : "Print the current photo or selected area", false, name},
  };
  // The synonym commands exist for photos alone. They borrow the hint keys of "Topic_Pane\" in
  // place of the keys prefix, and use Alt with Home, Left and Right.
  if (!map) {
    entries.push_back({foundation::Msg_First_Synonym_812() + Key_Suffix(KEY_HOME, ALT), command(PICTURE_FIRST_SYNONYM),
                       5404, "Topic_Pane\\First_Synonym", "Go To First Synonym", false, name});
    entries.push_back({foundation::Msg_Scroll_Synonyms_Left_909() + Key_Suffix(KEY_LEFT, ALT),
                       command(PICTURE_SYNONYMS_LEFT), 5405, "Topic_Pane\\Scroll_Left", "Scroll synonyms left", false,
                       name});
    entries.push_back({foundation::Msg_Scroll_Synonyms_Right_910() + Key_Suffix(KEY_RIGHT, ALT),
                       command(PICTURE_SYNONYMS_RIGHT), 5406, "Topic_Pane\\Scroll_Right", "Scroll synonyms right",
                       false, name});
  }
  // The entries go in with one call after the list is complete, so their order in the vector, with
  // the synonym entries at the end, is the order handed to the submenu.
  Add_Submenu_Entries(*submenu, entries);
}

}  // namespace app_panes
