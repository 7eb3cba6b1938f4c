#include "app_core/preference_options.h"

#include <charconv>
#include <map>
#include <utility>

#include "app_core/preferences.h"
#include "app_core/window_kinds.h"

namespace app_core {

namespace {

using T = TOption_Type;
using L = TOption_Load;
using Rows = std::vector<TPreference_Row>;

TOption_Value to_value(bool v) { return v; }
TOption_Value to_value(int32_t v) { return v; }
TOption_Value to_value(uint8_t v) { return int32_t(v); }
TOption_Value to_value(const std::string& v) { return v; }
TOption_Value to_value(double v) { return v; }

void from_value(bool& field, const TOption_Value& v) { field = std::get<bool>(v); }
void from_value(int32_t& field, const TOption_Value& v) { field = std::get<int32_t>(v); }
// A byte option keeps the low byte of the integer.
void from_value(uint8_t& field, const TOption_Value& v) { field = uint8_t(std::get<int32_t>(v) & 0xFF); }
void from_value(std::string& field, const TOption_Value& v) { field = std::get<std::string>(v); }
void from_value(double& field, const TOption_Value& v) { field = std::get<double>(v); }

template <typename V>
V value_as(const TOption_Value& v) {
  if constexpr (std::is_same_v<V, uint8_t>)
    return uint8_t(std::get<int32_t>(v) & 0xFF);
  else
    return std::get<V>(v);
}

// An option kept in a field of the object.
template <auto Member>
TPreference_Option field(const char* path, T type, TOption_Value fallback, Rows rows = {}, L load = L::Fixed) {
  TPreference_Option option{path, type, load, true, true, false, true, std::move(fallback), {}, {}, std::move(rows), 0,
                            {}};
  option.Get = [](const TPreferences& p) { return to_value(p.*Member); };
  option.Set = [](TPreferences& p, const TOption_Value& v) { from_value(p.*Member, v); };
  return option;
}

// A field that is not persisted (named by the field).
template <auto Member>
TPreference_Option unpersisted(const char* name, T type, TOption_Value fallback) {
  TPreference_Option option = field<Member>(name, type, std::move(fallback), {}, L::Never);
  option.Persisted = option.Saved = false;
  return option;
}

// An option reached through a read and a write operation of the object.
template <auto Getter, auto Setter>
TPreference_Option operation(const char* path, T type, TOption_Value fallback, Rows rows = {},
                             L load = L::Fixed, bool outside = false) {
  TPreference_Option option{path, type, load, true, true, outside, true, std::move(fallback), {}, {}, std::move(rows), 0,
                            {}};
  option.Get = [](const TPreferences& p) { return to_value((p.*Getter)()); };
  option.Set = [](TPreferences& p, const TOption_Value& v) {
    using Argument = std::decay_t<decltype((p.*Getter)())>;
    (p.*Setter)(value_as<Argument>(v));
  };
  return option;
}

template <auto Getter, auto Setter>
TPreference_Option outside(const char* path, T type, TOption_Value fallback, Rows rows = {}) {
  return operation<Getter, Setter>(path, type, std::move(fallback), std::move(rows), L::Fixed, true);
}

// An outside option whose default is the value it has outside when the program starts.
template <auto Getter, auto Setter>
TPreference_Option outside_as_found(const char* path, T type, TOption_Value fallback_type, Rows rows = {}) {
  TPreference_Option option = outside<Getter, Setter>(path, type, std::move(fallback_type), std::move(rows));
  option.Has_Default = false;
  return option;
}

// The options of one kind's entry of a per-kind array: one row per window kind.
template <auto Array>
void per_kind(std::vector<TPreference_Option>& options, const std::string& prefix, T type,
              const std::function<TOption_Value(int32_t kind)>& fallback) {
  for (int32_t kind = 0; kind < WINDOW_KIND_COUNT; ++kind) {
    TPreference_Option option{prefix + Window_Kind_Name(kind), type, L::Window_Kind, true, true, false, true,
                              fallback(kind), {}, {}, {}, 0, {}};
    option.Get = [kind](const TPreferences& p) { return to_value((p.*Array)[kind]); };
    option.Set = [kind](TPreferences& p, const TOption_Value& v) { from_value((p.*Array)[kind], v); };
    options.push_back(std::move(option));
  }
}

std::vector<TPreference_Option> make_options() {
  using P = TPreferences;
  std::vector<TPreference_Option> o;
  // An option with the page of the options dialog that edits it and the names of its controls.
  auto add = [&o](TPreference_Option option, char page = 0, std::vector<std::string> controls = {}) {
    option.Page = page;
    option.Controls = std::move(controls);
    o.push_back(std::move(option));
  };
  add(operation<&P::Scrolling_Article_Small_Line, &P::Set_Scrolling_Article_Small_Line>(
          "Scrolling\\Article\\Small line", T::Boolean, true, {}, L::Scroll),
      'S', {"Article_Line", "Article_Paragraph1"});
  add(operation<&P::Scrolling_Article_Large_Page, &P::Set_Scrolling_Article_Large_Page>(
          "Scrolling\\Article\\Large page", T::Boolean, true, {}, L::Scroll),
      'S', {"Article_Page", "Article_Paragraph"});
  add(field<&P::Annotations_Height>("Annotations\\Height", T::Integer, 40, {{114, "ANNOTATIONS_HEIGHT", KIND_INTEGER}}),
      'B', {"Annotation_Pane_Size"});
  add(field<&P::UI_Auto_Hide_Navigation>("UI\\Auto_Hide_Navigation", T::Boolean, false,
                                         {{158, "AUTO_HIDE_NAVIGATION", KIND_BOOLEAN}}),
      'A', {"Auto_Hide_Nav_Panel"});
  add(field<&P::Popups_Autohide>("Popups\\Autohide", T::Boolean, true, {{272, "AUTOHIDE_POPUPS", KIND_BOOLEAN}}), 'A',
      {"Autohide_Popups"});
  add(field<&P::ZereRuzod>("ZereRuzod", T::Boolean, false, {{282, "ZERERUZOD", KIND_BOOLEAN}}), 'A',
      {"Autohighlights"});
  add(field<&P::Application_Autorun>("Application\\Autorun", T::Boolean, true, {{135, "AUTORUN", KIND_BOOLEAN}}), 'B',
      {"Autorun"});
  add(field<&P::Application_Autosave>("Application\\Autosave", T::Boolean, true, {{283, "AUTOSAVE", KIND_BOOLEAN}}),
      'A', {"AutoSaveBox"});
  add(field<&P::Application_Autosave_Desktop>("Application\\Autosave Desktop", T::Boolean, true));
  add(field<&P::Autoscroll_Graduated>("Autoscroll\\Graduated", T::Boolean, true,
                                      {{237, "GRADUATED_AUTOSCROLL", KIND_BOOLEAN}}),
      'A', {"Graduated_Autoscroll"});
  add(field<&P::Autoscroll_LPS>("Autoscroll\\LPS", T::Integer, 12, {{236, "AUTOSCROLL_LPS", KIND_INTEGER}}), 'A',
      {"Auto_Scroll_LPS"});
  add(field<&P::Tiling_Auto_Tile>("Tiling\\Auto Tile", T::Boolean, false, {{131, "AUTO_TILE", KIND_BOOLEAN}}), 'B',
      {"Auto_Tile"});
  {
    TPreference_Option style =
        field<&P::Bible_Abbreviation_Style>("Bible Abbreviation Style", T::Integer, 1, {}, L::Abbreviation);
    style.Saved = false;
    add(std::move(style));
  }
  add(operation<&P::Scrolling_Bible_Small_Line, &P::Set_Scrolling_Bible_Small_Line>("Scrolling\\Bible\\Small line",
                                                                                    T::Boolean, true, {}, L::Scroll),
      'S', {"Bible_Line"});
  add(operation<&P::Scrolling_Bible_Small_Paragraph, &P::Set_Scrolling_Bible_Small_Paragraph>(
          "Scrolling\\Bible\\Small paragraph", T::Boolean, false, {}, L::Scroll),
      'S', {"Bible_Paragraph"});
  add(operation<&P::Scrolling_Bible_Small_Verse, &P::Set_Scrolling_Bible_Small_Verse>("Scrolling\\Bible\\Small verse",
                                                                                      T::Boolean, false, {}, L::Scroll),
      'S', {"Bible_Verse"});
  add(operation<&P::Scrolling_Bible_Large_Page, &P::Set_Scrolling_Bible_Large_Page>("Scrolling\\Bible\\Large page",
                                                                                    T::Boolean, true, {}, L::Scroll),
      'S', {"Bible_Page", "Bible_Chapter"});
  add(field<&P::Blink_Enabled>("Blink\\Enabled", T::Boolean, false));
  add(field<&P::Blink_Off_Period>("Blink\\Off Period", T::Integer, 250));
  add(field<&P::Blink_On_Period>("Blink\\On Period", T::Integer, 750));
  add(field<&P::Popups_Bound>("Popups\\Bound", T::Boolean, false, {{273, "BOUND_POPUPS", KIND_BOOLEAN}}), 'A',
      {"Bound_Popups"});
  add(field<&P::Button_Dropdowns>("Button dropdowns", T::Boolean, true, {{244, "BUTTON_DROPDOWNS", KIND_BOOLEAN}}), 'A',
      {"Button_DropDowns"});
  add(unpersisted<&P::Group_Spacing>("Group_Spacing", T::Integer, 8));
  add(field<&P::Button_Margins>("Button margins", T::Integer, 2, {{275, "BUTTON_MARGINS", KIND_INTEGER}}), 'A',
      {"Button_Margins"});
  add(field<&P::Style_2_1_Buttons>("2.1 Style buttons", T::Boolean, true, {{257, "2_1_STYLE_BUTTONS", KIND_BOOLEAN}}),
      'A', {"Buttons_Ala_2_1"});
  add(field<&P::Caret_At_Top>("Caret at top", T::Boolean, true, {{144, "CARET_AT_TOP", KIND_BOOLEAN}}), 'A',
      {"Caret_At_Top"});
  add(field<&P::Menus_Collapse>("Menus\\Collapse", T::Boolean, true));
  add(field<&P::Center_Captions>("Center captions", T::Boolean, true, {{266, "CENTER_CAPTIONS", KIND_BOOLEAN}}), 'A',
      {"Center_Captions"});
  add(field<&P::Internet_Check_Updates>("Internet\\Check_Updates", T::Byte, 1,
                                        {{26157, "CHECK_UPDATES", KIND_BOOLEAN}}),
      'A', {"Check_For_Updates"});
  add(field<&P::Clipboard_Confirm_Append>("Clipboard\\Confirm append", T::Boolean, true,
                                          {{195, "CLIPBOARD_APPEND_CONFIRM", KIND_BOOLEAN}}),
      'B', {"Clipboard_Append_Confirm"});
  add(field<&P::Clipboard_Append>("Clipboard\\Append", T::Boolean, true, {{116, "CLIPBOARD_APPEND", KIND_BOOLEAN}}),
      'B', {"Clipboard_Append_Mode"});
  add(field<&P::Combination_Pane_Width>("Combination Pane\\Width", T::Integer, 45,
                                        {{234, "COMBINATION_PANE_WIDTH", KIND_INTEGER}}),
      'A', {"Combination_Pane_Size"});
  add(field<&P::Commentary_Warning>("Commentary\\Warning", T::Boolean, true,
                                    {{222, "COMMENTARY_WARNING", KIND_BOOLEAN}}),
      'A', {"Ask_Box"});
  add(field<&P::Commentary_Closest_Warning>("Commentary\\Closest Warning", T::Boolean, true,
                                            {{290, "COMMENTARY_CLOSEST_WARNING", KIND_BOOLEAN}}),
      'A', {"Closest_Ask_Box"});
  add(field<&P::Confirm_Exit>("Confirm exit", T::Boolean, true, {{107, "CONFIRM_EXIT", KIND_BOOLEAN}}), 'B',
      {"Confirm_Exit"});
  add(field<&P::Clipboard_Confirm_Multiple_Clear>("Clipboard\\Confirm multiple clear", T::Boolean, true,
                                                  {{136, "CONFIRM_MULTIPLE_CLIPBOARD_CLEAR", KIND_BOOLEAN}}),
      'B', {"Clipboard_Confirm_multiple_clear"});
  add(field<&P::UI_Classic>("UI\\Classic", T::Boolean, false, {{152, "CLASSIC_UI", KIND_BOOLEAN}}), 'A',
      {"Default_New_UI"});
  add(field<&P::Internet_Direct>("Internet\\Direct", T::Boolean, false, {{156, "DIRECT_INTERNET", KIND_BOOLEAN}}), 'A',
      {"Direct_Internet"});
  add(field<&P::Clipboard_Message>("Clipboard\\Message", T::Boolean, true, {{115, "CLIPBOARD_MESSAGE", KIND_BOOLEAN}}),
      'B', {"Display_Clipboard_Message"});
  add(field<&P::Display_On_Highlight>("Display on highlight", T::Boolean, true,
                                      {{230, "DISPLAY_ON_HIGHLIGHT", KIND_BOOLEAN}}),
      'B', {"Display_On_Highlight"});
  add(field<&P::Display_UI_Query_Message>("Display UI query message", T::Boolean, true,
                                          {{151, "CHANGE_UI_MESSAGE", KIND_BOOLEAN}}));
  add(field<&P::UI_Edit_Select_On_Click>("UI\\Edit Select On Click", T::Boolean, true));
  add(field<&P::Embedding_Movement_Relative_To_Caret>("Embedding movement relative to caret", T::Boolean, true));
  add(field<&P::Error_Font>("Error Font", T::Text, std::string("Arial"), {{600, "ERROR_FONT", KIND_TEXT}}), 'C',
      {"Error_Fonts"});
  add(field<&P::Extended_Hints>("Extended hints", T::Boolean, true, {{250, "EXTENDED_HINTS", KIND_BOOLEAN}}), 'A',
      {"Extended_Hints"});
  add(field<&P::Fancy_Current_Context>("Fancy current context", T::Boolean, true,
                                       {{271, "FANCY_CURRENT_CONTEXT", KIND_BOOLEAN}}),
      'A', {"Fancy_Current_Context"});
  add(field<&P::Popups_Find>("Popups\\Find", T::Boolean, true, {{274, "POPUPS_FIND", KIND_BOOLEAN}}), 'A',
      {"Find_Popup"});
  per_kind<&P::Window_Fixed_Position>(o, "Windows\\Fixed Position\\", T::Boolean, [](int32_t) { return true; });
  add(field<&P::Footnotes_Height>(
          "Footnotes\\Height", T::Integer, 15,
          {{150, "FOOTNOTES_HEIGHT", KIND_INTEGER}, {150, "FOOTNOTE_PANE_PERCENTAGE", KIND_INTEGER}}),
      'B', {"Footnote_Pane_Size"});
  add(field<&P::Hide_Search>("Hide search", T::Boolean, true, {{232, "HIDE_SEARCH", KIND_BOOLEAN}}), 'A',
      {"Hide_Search"});
  add(field<&P::Hints_Short_Delay>("Hints\\Short delay", T::Real, 0.05, {{201, "HINT_SHORT_DELAY", KIND_REAL}}), 'A',
      {"Hint_Short_Delay"});
  add(field<&P::Include_Footnotes_In_SR>("Include Footnotes In SR", T::Boolean, true));
  add(field<&P::Include_Language_Tags>("Include Language Tags", T::Boolean, true,
                                       {{124, "INCLUDE_LANGUAGE_TAGS", KIND_BOOLEAN}}),
      'B', {"Include_Language_Tags"});
  add(field<&P::Include_Verses_In_Search_Results>("Include Verses In Search Results", T::Boolean, false));
  add(field<&P::Info_Pane_Alignment>("Info Pane Alignment", T::Integer, 1, {{138, "", KIND_CHOICE_GROUP}}), 'A',
      {"Default_Info_Alignment", "Left_Info_Alignment", "Right_Info_Alignment", "Center_Info_Alignment",
       "Full_Info_Alignment"});
  add(field<&P::Keep_Caret_In_View>("Keep Caret In View", T::Boolean, true,
                                    {{247, "KEEP_CARET_IN_VIEW", KIND_BOOLEAN}}),
      'A', {"Keep_Caret_In_View"});
  add(field<&P::Toolbars_Local_Toolbar0_Enable>("Toolbars\\Local Toolbar0\\Enable", T::Boolean, true,
                                                {{207, "", KIND_BOOLEAN}}),
      'B', {"Local_Toolbar_Enabled"});
  add(field<&P::Toolbars_Local_Toolbar0_Position>("Toolbars\\Local Toolbar0\\Position", T::Byte, 2,
                                                  {{141, "", KIND_CHOICE_GROUP}}),
      'B', {"Local_Toolbar_Top", "Local_Toolbar_Bottom", "Local_Toolbar_Left", "Local_Toolbar_Right"});
  add(field<&P::Toolbars_Local_Tool_Size>("Toolbars\\Local Tool Size", T::Integer, 20));
  add(field<&P::UI_Main_Tab_Row_Max_Count>("UI\\Main Tab Row Max Count", T::Integer, 2, {{175, "", KIND_INTEGER}}), 'A',
      {"Main_Tab_Row_Count"});
  add(field<&P::Toolbars_Main_Toolbar0_Enable>("Toolbars\\Main Toolbar0\\Enable", T::Boolean, true,
                                               {{112, "", KIND_BOOLEAN}}),
      'B', {"Main_Toolbar_Enabled"});
  add(field<&P::Toolbars_Main_Toolbar0_Position>("Toolbars\\Main Toolbar0\\Position", T::Byte, 1,
                                                 {{140, "", KIND_CHOICE_GROUP}}),
      'B', {"Main_Toolbar_Top", "Main_Toolbar_Bottom", "Main_Toolbar_Left", "Main_Toolbar_Right"});
  add(field<&P::SetupHelper_Main_Toolbar_Style>("SetupHelper\\Main Toolbar Style", T::Byte, 2,
                                                {{161, "MAIN_TOOLBAR_STYLE", KIND_INTEGER}}),
      'A', {"Show_Button_Text"});
  add(field<&P::Margin_Size>("Margin size", T::Integer, 4, {{267, "MARGIN_SIZE", KIND_INTEGER}}), 'A', {"Margin_Size"});
  add(field<&P::Application_MDI>("Application\\MDI", T::Boolean, true, {{200, "APPLICATION_MDI", KIND_BOOLEAN}}), 'A',
      {"MDI"});
  add(field<&P::Maps_Metric_Units>("Maps\\Metric Units", T::Boolean, false, {{288, "MAPS_METRIC_UNITS", KIND_BOOLEAN}}),
      'A', {"Metric_Units", "Both_Units"});
  add(field<&P::Toolbars_Navigation_Toolbar_Enabled>("Toolbars\\Navigation Toolbar\\Enabled", T::Boolean, true,
                                                     {{221, "", KIND_BOOLEAN}}),
      'B', {"Navigation_Toolbar_Enabled"});
  add(field<&P::Toolbars_Navigation_Toolbar_Position>("Toolbars\\Navigation Toolbar\\Position", T::Byte, 1,
                                                      {{142, "", KIND_CHOICE_GROUP}}),
      'B',
      {"Navigation_Toolbar_Top", "Navigation_Toolbar_Bottom", "Navigation_Toolbar_Left", "Navigation_Toolbar_Right"});
  add(field<&P::New_Note_Reference_Work>("New Note Reference Work", T::Boolean, false));
  add(field<&P::Require_Control_Keys>("Require control keys", T::Boolean, false,
                                      {{137, "REQUIRE_CONTROL_KEYS", KIND_BOOLEAN}}),
      'A', {"Dont_Require_Control_Keys"});
  add(field<&P::Nongraphics_Buttons>("Nongraphics buttons", T::Boolean, true,
                                     {{245, "NONGRAPHICS_BUTTONS", KIND_BOOLEAN}}),
      'A', {"Non_Graphic_Buttons"});
  add(field<&P::No_Menu_Bitmaps>("No Menu Bitmaps", T::Boolean, true), 'A', {"No_Menu_Bitmaps"});
  add(field<&P::No_RW_Spin_General_Books>("No RW Spin\\General Books", T::Boolean, true));
  add(field<&P::One_Key_Per_Paragraph>("One Key Per Paragraph", T::Boolean, false,
                                       {{262, "PARAGRAPH_KEY_SYNC", KIND_BOOLEAN}}),
      'A', {"One_Key_Per_Paragraph"});
  add(field<&P::Outline_Pane_Width>("Outline Pane\\Width", T::Integer, 35, {{259, "OUTLINE_PANE_WIDTH", KIND_INTEGER}}),
      'A', {"Outline_Pane_Size"});
  add(field<&P::Pane_Margin>("Pane margin", T::Integer, 3, {{268, "PANE_MARGIN", KIND_INTEGER}}), 'A', {"Pane_Margin"});
  add(unpersisted<&P::Setup_One_Verse_Per_Paragraph>("Setup_One_Verse_Per_Paragraph", T::Boolean, false));
  per_kind<&P::Window_Heights>(o, "Windows\\Heights\\", T::Integer, [](int32_t) { return int32_t(100); });
  per_kind<&P::Window_Widths>(o, "Windows\\Widths\\", T::Integer,
                              [](int32_t kind) { return int32_t(kind == WINDOW_KIND_BIBLE ? 65 : 100); });
  add(field<&P::Default_Printing>("Default Printing", T::Byte, 0), 'A',
      {"Print_Selection", "Print_Page", "Print_Article", "Print_RefWork", "Print_Answers", "Print_Questions",
       "Print_Questions_Answers"});
  add(field<&P::Print_Monochrome_Text>("Print Monochrome Text", T::Boolean, true));
  add(field<&P::Popup_Height>("Popup\\Height", T::Integer, 65, {{214, "POPUP_HEIGHT", KIND_INTEGER}}), 'A',
      {"Popup_Height"});
  add(field<&P::Popup_Width>("Popup\\Width", T::Integer, 67, {{213, "POPUP_WIDTH", KIND_INTEGER}}), 'A',
      {"Popup_Width"});
  add(field<&P::Rabbit_Trail>("Rabbit Trail", T::Boolean, false, {{197, "RABBIT_TRAIL", KIND_BOOLEAN}}), 'A',
      {"Rabbit_Trail"});
  add(field<&P::Reduced_Buttons>("Reduced buttons", T::Boolean, true, {{251, "REDUCED_BUTTONS", KIND_BOOLEAN}}), 'A',
      {"Reduced_Buttons"});
  add(field<&P::Reduced_Caption_Text>("Reduced caption text", T::Boolean, false,
                                      {{26111, "REDUCED_CAPTION_TEXT", KIND_BOOLEAN}}),
      'A', {"Reduced_Caption_Text"});
  add(field<&P::Reduced_Menu_Text>("Reduced menu text", T::Boolean, true, {{252, "REDUCED_MENU_TEXT", KIND_BOOLEAN}}),
      'A', {"Reduced_Menu_Text"});
  add(field<&P::UI_RW_Name_On_Left>("UI\\RW Name On Left", T::Boolean, false, {{177, "RW NAME ON LEFT", KIND_BOOLEAN}}),
      'A', {"RW_Name_On_Left"});
  add(field<&P::Reference_Work_View>("Reference Work view", T::Boolean, true,
                                     {{233, "REFERENCE_WORK_VIEW", KIND_BOOLEAN}}),
      'A', {"Ask_RW"});
  add(field<&P::RW_Organizer_Query_Cut>("RW Organizer\\Query Cut", T::Boolean, true,
                                        {{154, "QUERY_RW_ORGANIZER_CUT", KIND_BOOLEAN}}),
      'A', {"RW_Organizer_Query_Cut"});
  add(field<&P::RW_Organizer_Query_Delete>("RW Organizer\\Query Delete", T::Boolean, true,
                                           {{155, "QUERY_RW_ORGANIZER_DELETE", KIND_BOOLEAN}}),
      'A', {"RW_Organizer_Query_Delete"});
  add(field<&P::Search_Height>("Search\\Height", T::Integer, 25, {{216, "SEARCH_HEIGHT", KIND_INTEGER}}), 'A',
      {"Search_Height"});
  add(field<&P::Search_Maximum>("Search\\Maximum", T::Integer, 5000, {{119, "SEARCH_MAXIMUM", KIND_INTEGER}}), 'B',
      {"Search_Results_Count"});
  add(field<&P::Search_Show_Continuation_Markers>("Search\\Show continuation markers", T::Boolean, false));
  add(field<&P::Search_Show_Context>("Search show context", T::Boolean, true,
                                     {{120, "SEARCH_SHOW_CONTEXT", KIND_BOOLEAN}}),
      'B', {"Search_Show_Context_Check_Box"});
  add(field<&P::Annotations_Show>("Annotations\\Show", T::Boolean, false, {{113, "SHOW_ANNOTATIONS", KIND_BOOLEAN}}),
      'B', {"Show_Annotations"});
  add(field<&P::Show_Info_Panels>("Show Info Panels", T::Boolean, true, {{223, "SHOW_INFO_PANELS", KIND_BOOLEAN}}), 'A',
      {"Info_Panels_Enabled"});
  add(field<&P::SetupHelper_Show_Lower_Toolbar>("SetupHelper\\Show Lower Toolbar", T::Boolean, true,
                                                {{160, "SHOW_LOWER_TOOLBAR", KIND_BOOLEAN}}),
      'A', {"Show_Local_Toolbar"});
  add(field<&P::Commentary_SN_Auto_Tag>("Commentary\\SN Auto Tag", T::Boolean, true, {{132, "AUTO_TAG", KIND_BOOLEAN}}),
      'A', {"SN_Auto_TagBox"});
  add(field<&P::Commentary_SN_Editing_Tools>("Commentary\\SN Editing Tools", T::Boolean, false,
                                             {{291, "SHOW_ANNOTATION_EDITING_TOOLS", KIND_BOOLEAN}}),
      'A', {"SN_Tools_VisibleBox"});
  add(field<&P::Commentary_Com_Editing_Tools>("Commentary\\Com Editing Tools", T::Boolean, true,
                                              {{292, "SHOW_EDITING_TOOLS", KIND_BOOLEAN}}),
      'A', {"Commentary_Tools_VisibleBox"});
  add(field<&P::Show_Outline_Lines>("Show Outline Lines", T::Boolean, true,
                                    {{261, "SHOW_OUTLINE_LINES", KIND_BOOLEAN}}),
      'A', {"Outline_Show_Lines"});
  add(field<&P::Internet_Show_Notice>("Internet\\Show_Notice", T::Boolean, true, {{178, "SHOW_NOTICE", KIND_BOOLEAN}}),
      'A', {"Show_Notice"});
  add(field<&P::Show_Outline_Pane>("Show Outline Pane", T::Boolean, false, {{260, "SHOW_OUTLINE_PANE", KIND_BOOLEAN}}),
      'A', {"Show_Outline_Pane"});
  add(field<&P::Show_Startup_Hints>("Show Startup Hints", T::Boolean, true,
                                    {{199, "SHOW_STARTUP_HINTS", KIND_BOOLEAN}}),
      'A', {"Show_Startup_Hints"});
  add(field<&P::Show_Tool_Labels>("Show tool labels", T::Boolean, true, {{269, "SHOW_TOOL_LABELS", KIND_BOOLEAN}}), 'A',
      {"Show_Tool_Labels"});
  add(field<&P::Show_Tutorial_Hint>("Show tutorial hint", T::Boolean, true,
                                    {{198, "SHOW_TUTORIAL_HINT", KIND_BOOLEAN}}),
      'A', {"Show_Tutorial_Hint"});
  add(field<&P::Pathmarker_Dialog>("Pathmarker dialog", T::Boolean, true, {{224, "PATHMARKER_DIALOG", KIND_BOOLEAN}}),
      'A', {"Pathmarker_Dialog"});
  add(field<&P::Split_Up_Downs>("Split up downs", T::Boolean, true, {{231, "SPLIT_UP_DOWNS", KIND_BOOLEAN}}), 'A',
      {"Split_Up_Downs"});
  add(field<&P::Splitter_Size>("Splitter size", T::Integer, 5, {{255, "SPLITTER_SIZE", KIND_INTEGER}}), 'A',
      {"Splitter_Size"});
  add(field<&P::Status_Bar_Enabled>("Status bar\\Enabled", T::Boolean, false,
                                    {{208, "STATUS_BAR_ENABLED", KIND_BOOLEAN}}),
      'A', {"Status_Bar_Enabled"});
  add(field<&P::Status_Bar_Position>("Status bar\\Position", T::Byte, 2, {{299, "", KIND_CHOICE_GROUP}}), 'A',
      {"Status_Bar_Top", "Status_Bar_Bottom"});
  add(field<&P::Strongs_Dictionary_Button>("Strongs Dictionary Button", T::Boolean, true, {{246, "", KIND_BOOLEAN}}),
      'A', {"Strongs_Dictionary_Button"});
  add(field<&P::UI_Tab_Positioning>("UI\\Tab positioning", T::Byte, 2, {{180, "TAB_POSITIONING", KIND_INTEGER}}), 'A',
      {"Tab_Positioning"});
  add(field<&P::UI_Tab_Max_Characters>("UI\\Tab Max Characters", T::Integer, 30, {{196, "", KIND_INTEGER}}));
  add(field<&P::UI_Tab_Text_Format>("UI\\Tab Text Format", T::Text, std::string("$1$2 ($3)")));
  add(field<&P::Toolbars_Toolbar_3D>("Toolbars\\Toolbar 3D", T::Boolean, true, {{270, "3D_TOOLBAR", KIND_BOOLEAN}}),
      'B', {"Toolbar_3D"});
  add(field<&P::Toolbar_Magnification>("Toolbar magnification", T::Integer, 100,
                                       {{276, "TOOLBAR_MAGNIFICATION", KIND_INTEGER}}),
      'A', {"Toolbar_Magnification"});
  add(field<&P::Toolbar_Margin>("Toolbar margin", T::Integer, 4, {{256, "TOOLBAR_MARGIN", KIND_INTEGER}}), 'A',
      {"Toolbar_Margin"});
  add(field<&P::Application_Tabbed>("Application\\Tabbed", T::Boolean, false,
                                    {{211, "APPLICATION_TABBED", KIND_BOOLEAN}}),
      'A', {"Tabbed"});
  add(field<&P::Treasury_Delete_Query>("Treasury\\Delete Query", T::Boolean, true,
                                       {{285, "TREASURY_DELETE_QUERY", KIND_BOOLEAN}}),
      'A', {"Treasury_Delete_Query"});
  add(field<&P::Treasury_Confirm_Paste>("Treasury\\Confirm Paste", T::Boolean, true,
                                        {{284, "TREASURY_CONFIRM_PASTE", KIND_BOOLEAN}}),
      'A', {"Treasury_Confirm_Paste"});
  add(field<&P::Treasury_Reference_Pane_Height>("Treasury\\Reference pane\\Height", T::Integer, 50,
                                                {{248, "TREASURY_REFERENCE_PANE_HEIGHT", KIND_INTEGER}}),
      'A', {"Reference_Pane_Height"});
  add(field<&P::Treasury_Reference_Pane_Width>("Treasury\\Reference pane\\Width", T::Integer, 30,
                                               {{249, "TREASURY_REFERENCE_PANE_WIDTH", KIND_INTEGER}}),
      'A', {"Reference_Pane_Width"});
  add(field<&P::Tiling_Vertical>("Tiling\\Vertical", T::Boolean, true, {{118, "VERTICAL_TILING", KIND_BOOLEAN}}), 'B',
      {"Vertical_Tiling", "Horizontal_Tiling"});
  add(field<&P::Verse_At_Top>("Verse At top", T::Boolean, true, {{264, "VERSE_AT_TOP", KIND_BOOLEAN}}), 'A',
      {"Verse_At_Top"});
  add(field<&P::Up_Down_Width>("Up-Down Width", T::Integer, 16));
  add(field<&P::Maps_US_Units>("Maps\\US Units", T::Boolean, true, {{287, "MAPS_US_UNITS", KIND_BOOLEAN}}), 'A',
      {"US_Units", "Both_Units"});
  add(field<&P::SetupHelper_Use_Default_Colors>("SetupHelper\\Use Default Colors", T::Boolean, true,
                                                {{165, "USE_DEFAULT_COLORS", KIND_BOOLEAN}}));
  per_kind<&P::Window_Sizes>(o, "Windows\\Sizes\\", T::Byte, [](int32_t kind) {
    return int32_t(kind == WINDOW_KIND_UNKNOWN || kind == WINDOW_KIND_BIBLE ? SIZE_PERCENTAGE
                                                                            : SIZE_APPLICATION_DEFAULT);
  });
  add(field<&P::Toolbars_XRef_Toolbar_Enable>("Toolbars\\XRef Toolbar\\Enable", T::Boolean, true,
                                              {{298, "", KIND_BOOLEAN}}, L::Toolbar),
      'B', {"Xref_Toolbar_Enabled"});
  add(field<&P::Toolbars_XRef_Toolbar_Position>("Toolbars\\XRef Toolbar\\Position", T::Byte, 2,
                                                {{143, "", KIND_CHOICE_GROUP}}, L::Toolbar),
      'B', {"XRef_Toolbar_Top", "XRef_Toolbar_Bottom", "XRef_Toolbar_Left", "XRef_Toolbar_Right"});
  add(field<&P::Cross_Reference_Menus_Verse_Only>("Cross Reference Menus\\Verse Only", T::Boolean, false,
                                                  {{293, "VERSE_ONLY_XREF_SEARCH", KIND_BOOLEAN}}),
      'A', {"Xref_Verse_Only"});

  // Options that live outside the object.
  add(outside<&P::Autoscroll_Enabled, &P::Set_Autoscroll_Enabled>("Autoscroll\\Enabled", T::Boolean, true,
                                                                  {{235, "AUTOSCROLL_ENABLED", KIND_BOOLEAN}}),
      'A', {"Autoscroll_Enabled"});
  add(outside<&P::Caret_BarWidth, &P::Set_Caret_BarWidth>("Caret\\BarWidth", T::Integer, 2,
                                                          {{265, "CARET_BARWIDTH", KIND_INTEGER}}),
      'A', {"BarWidth"});
  add(outside<&P::Default_Alignment, &P::Set_Default_Alignment>("Default Alignment", T::Integer, 4,
                                                                {{139, "", KIND_CHOICE_GROUP}}),
      'A', {"Default_Alignment", "Left_Alignment", "Right_Alignment", "Center_Alignment", "Full_Alignment"});
  add(outside_as_found<&P::Deferred_Font_Update, &P::Set_Deferred_Font_Update>(
          "Deferred Font Update", T::Boolean, false, {{241, "DEFERRED_FONT_UPDATE", KIND_BOOLEAN}}),
      'A', {"Deferred_Font_Update"});
  add(outside<&P::Fill_EOL, &P::Set_Fill_EOL>("Fill EOL", T::Boolean, true, {{240, "FILL_EOL", KIND_BOOLEAN}}), 'A',
      {"Line_Fill"});
  {
    // Written as true, never read.
    TPreference_Option fit = outside<&P::Fit_Bitmaps, &P::Set_Fit_Bitmaps>("Fit bitmaps", T::Boolean, true,
                                                                           {{258, "FIT_BITMAPS", KIND_BOOLEAN}});
    fit.Load = L::Never;
    add(std::move(fit), 'A', {"Fit_Bitmaps"});
  }
  add(outside<&P::Force_Fill, &P::Set_Force_Fill>("Force fill", T::Boolean, true, {{242, "FORCE_FILL", KIND_BOOLEAN}}),
      'A', {"Force_Fill"});
  add(outside_as_found<&P::Hints_Delay, &P::Set_Hints_Delay>("Hints\\Delay", T::Real, 0.0,
                                                             {{106, "HINT_DELAY", KIND_REAL}}),
      'B', {"Hint_Delay"});
  add(outside<&P::Hints_Hide_Delay, &P::Set_Hints_Hide_Delay>("Hints\\Hide delay", T::Real, 200.0,
                                                              {{202, "HINT_HIDE_DELAY", KIND_REAL}}),
      'A', {"Hint_Hide_Delay"});
  add(outside<&P::Hints_Enabled, &P::Set_Hints_Enabled>("Hints\\Enabled", T::Boolean, true,
                                                        {{105, "HINTS_ENABLED", KIND_BOOLEAN}}),
      'B', {"Hints_Enabled"});
  add(outside<&P::Single_Selections, &P::Set_Single_Selections>("Single Selections", T::Boolean, true));
  add(outside<&P::Thresholds_Maximum, &P::Set_Thresholds_Maximum>("Thresholds\\Maximum", T::Integer, 3,
                                                                  {{239, "MAXIMUM_THRESHOLD", KIND_INTEGER}}),
      'A', {"Maximum_Threshold"});
  add(outside<&P::Thresholds_Minimum, &P::Set_Thresholds_Minimum>("Thresholds\\Minimum", T::Integer, 2,
                                                                  {{238, "MINIMUM_THRESHOLD", KIND_INTEGER}}),
      'A', {"Minimum_Threshold"});
  return o;
}

}  // namespace

const std::vector<TPreference_Option>& Preference_Options() {
  static const std::vector<TPreference_Option> options = make_options();
  return options;
}

const TPreference_Option* Find_Preference_Option(const std::string& path) {
  static const std::map<std::string, const TPreference_Option*> by_path = [] {
    std::map<std::string, const TPreference_Option*> m;
    for (const TPreference_Option& option : Preference_Options())
      if (option.Persisted) m.emplace(option.Path, &option);
    return m;
  }();
  auto it = by_path.find(path);
  return it == by_path.end() ? nullptr : it->second;
}

const std::vector<TPreference_Group_Row>& Preference_Group_Rows() {
  static const std::vector<TPreference_Group_Row> rows = {
      {1110, "Scrolling\\Bible\\Large"},
      {1109, "Scrolling\\Bible\\Small"},
      {1112, "Scrolling\\Article\\Large"},
      {1111, "Scrolling\\Article\\Small"},
  };
  return rows;
}

std::string Option_Value_Text(const TOption_Value& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
  return std::string(buffer, result.ptr);
}

}  // namespace app_core
