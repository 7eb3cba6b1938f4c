#pragma once
// The program's preferences: every application option in one object, the global Preferences().
//
// Each option is one value of the application options in the persistent data (keys 1 and -1 of
// app_core/option_store.h) under its persistence name, and one field here named after it
// ("Popups\Autohide" is Popups_Autohide). The options, in the order of the fields, with their
// types and defaults, are the table of app_core/preference_options.h; the named preferences (by
// help context and NAME) are the table of app_core/preference_table.h. A few options live
// outside the object (editor settings, the application's hint timings) and are reached through
// paired operations; the scrolling options write the editors' indirect-command table and are set
// only through their operations.
//
// Persisted forms: a boolean as a boolean value, an integer or a byte as an integer (a byte keeps
// the low byte on load), a text as a text, a real as a decimal text with "." (read with "." or
// the locale's decimal separator).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/window_kinds.h"

namespace app_core {

class TOption_Store;
class TCategory_List;
class TPreferences;

// Raised by the operations below with the texts they name.
class EPreferences : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What takes options over when the preferences are applied: the libraries above the core
// register one for the windows they own.
class TPreferences_Observer {
 public:
  virtual ~TPreferences_Observer();
  virtual void Preferences_Applied(const TPreferences& preferences) = 0;
};
void Add_Preferences_Observer(TPreferences_Observer* observer);
void Remove_Preferences_Observer(TPreferences_Observer* observer);

class TPreferences {
 public:
  // Every option at its default (Set_Defaults).
  TPreferences();
  TPreferences(const TPreferences&) = delete;
  TPreferences& operator=(const TPreferences&) = delete;

  // Every option to its default; the options that live outside take theirs too, and the
  // scrolling options write their entries.
  void Set_Defaults();
  // Reads every option from the persistent data, each keeping its present value when nothing
  // usable is stored ("Bible Abbreviation Style" the engine's present style), then applies them. A stored real that is no number under either decimal
  // separator raises EPreferences naming the option (the options read before it stay read).
  void Load();
  void Load(TOption_Store& store);
  // Writes every option ("Bible Abbreviation Style" excepted: the engine keeps it).
  void Save();
  void Save(TOption_Store& store);
  // Writes the options of those persistence names alone (a dialog that shows a few of them stores
  // what it shows); a name that no saved option has is skipped.
  void Save_Options(const std::vector<std::string>& paths);
  void Save_Options(const std::vector<std::string>& paths, TOption_Store& store);
  // Once per configuration-store user (the main window calls it after Load when a user name is
  // given): unless the user's flag "Software\Larkmoor\Veldaro\Registry Converted" is set, saves
  // every option, then sets the flag.
  void Convert_Registry();
  void Convert_Registry(TOption_Store& store);
  // Pushes the options into the program: the tab text format, the engine's abbreviation style
  // (once the engine is there), the editors' auto-scroll speed, the check marks of the global
  // commands 239, 244 and 251, the caret blink timer, the editors' control keys and selection
  // switch, then every registered observer (the main window's broadcasts, captions and modes).
  void Apply();
  // Applies the options of help context 161, 177 or 180; nothing for others.
  void Apply_One(int32_t help_context);
  // Persists the one named preference of a help context (its field already changed by the
  // caller); "Unknown preference being persisted" when no row has it, "Unknown preference type
  // being persisted" for a choice group.
  void Save_Preference(int32_t help_context);
  void Save_Preference(int32_t help_context, TOption_Store& store);

  // Named preferences, the name compared in upper case. Get_Boolean knows the boolean names that
  // other parts of the program read; any other name raises "Invalid call to Get_String for: " and
  // the upper-cased name. Get_Integer knows "MAIN_TOOLBAR_STYLE" and "FOOTNOTES_HEIGHT". No text
  // or real is readable by name.
  bool Get_Boolean(const std::string& name) const;
  int32_t Get_Integer(const std::string& name) const;
  [[noreturn]] std::string Get_String(const std::string& name) const;
  [[noreturn]] double Get_Real(const std::string& name) const;

  // Orders the bookshelf entries of every category of the target after the program's category
  // list: the saved orderings ("Ordering\" + caption, when use_saved), the built-in defaults
  // (Bibles NIV, NKJV, NASU, KJV; the Strong's lexicon first) and then every active work of the
  // category by language (the Languages list), sort weight and full name. Makes sure a study-notes
  // category exists and has writable commentary works take part in the commentary notes. The
  // target keeps exactly its own entries; only their order changes.
  void Apply_Bible_Ordering(TCategory_List& target, bool use_saved);

  // "Toolbars\Local Tool Size" × 3 / 4, rounded toward zero.
  int32_t Local_Button_Size() const;

  // ---- Options kept in the object, in the order of the preference table ----
  int32_t Annotations_Height = 0;
  bool UI_Auto_Hide_Navigation = false;
  bool Popups_Autohide = false;
  bool ZereRuzod = false;
  bool Application_Autorun = false;
  bool Application_Autosave = false;
  bool Application_Autosave_Desktop = false;
  bool Autoscroll_Graduated = false;
  int32_t Autoscroll_LPS = 0;
  bool Tiling_Auto_Tile = false;
  int32_t Bible_Abbreviation_Style = 0;
  bool Blink_Enabled = false;
  int32_t Blink_Off_Period = 0;
  int32_t Blink_On_Period = 0;
  bool Popups_Bound = false;
  bool Button_Dropdowns = false;
  int32_t Group_Spacing = 0;
  int32_t Button_Margins = 0;
  bool Style_2_1_Buttons = false;
  bool Caret_At_Top = false;
  bool Menus_Collapse = false;
  bool Center_Captions = false;
  uint8_t Internet_Check_Updates = 0;
  bool Clipboard_Confirm_Append = false;
  bool Clipboard_Append = false;
  int32_t Combination_Pane_Width = 0;
  bool Commentary_Warning = false;
  bool Commentary_Closest_Warning = false;
  bool Confirm_Exit = false;
  bool Clipboard_Confirm_Multiple_Clear = false;
  bool UI_Classic = false;
  bool Internet_Direct = false;
  bool Clipboard_Message = false;
  bool Display_On_Highlight = false;
  bool Display_UI_Query_Message = false;
  bool UI_Edit_Select_On_Click = false;
  bool Embedding_Movement_Relative_To_Caret = false;
  std::string Error_Font;
  bool Extended_Hints = false;
  bool Fancy_Current_Context = false;
  bool Popups_Find = false;
  bool Window_Fixed_Position[WINDOW_KIND_COUNT] = {};
  int32_t Footnotes_Height = 0;
  bool Hide_Search = false;
  double Hints_Short_Delay = 0;
  bool Include_Footnotes_In_SR = false;
  bool Include_Language_Tags = false;
  bool Include_Verses_In_Search_Results = false;
  int32_t Info_Pane_Alignment = 0;
  bool Keep_Caret_In_View = false;
  // Language names, most preferred first ("Language\0", "Language\1", ...).
  std::vector<std::string> Languages;
  bool Toolbars_Local_Toolbar0_Enable = false;
  uint8_t Toolbars_Local_Toolbar0_Position = 0;
  int32_t Toolbars_Local_Tool_Size = 0;
  int32_t UI_Main_Tab_Row_Max_Count = 0;
  bool Toolbars_Main_Toolbar0_Enable = false;
  uint8_t Toolbars_Main_Toolbar0_Position = 0;
  uint8_t SetupHelper_Main_Toolbar_Style = 0;
  int32_t Margin_Size = 0;
  bool Application_MDI = false;
  bool Maps_Metric_Units = false;
  bool Toolbars_Navigation_Toolbar_Enabled = false;
  uint8_t Toolbars_Navigation_Toolbar_Position = 0;
  bool New_Note_Reference_Work = false;
  bool Require_Control_Keys = false;
  bool Nongraphics_Buttons = false;
  bool No_Menu_Bitmaps = false;
  bool No_RW_Spin_General_Books = false;
  bool One_Key_Per_Paragraph = false;
  int32_t Outline_Pane_Width = 0;
  int32_t Pane_Margin = 0;
  // Written only by the setup helper's page and persisted through the named preference
  // "PARAGRAPH_KEY_SYNC" (under "One Key Per Paragraph"); never loaded.
  bool Setup_One_Verse_Per_Paragraph = false;
  int32_t Window_Heights[WINDOW_KIND_COUNT] = {};
  int32_t Window_Widths[WINDOW_KIND_COUNT] = {};
  uint8_t Default_Printing = 0;
  bool Print_Monochrome_Text = true;
  int32_t Popup_Height = 0;
  int32_t Popup_Width = 0;
  bool Rabbit_Trail = false;
  bool Reduced_Buttons = false;
  bool Reduced_Caption_Text = false;
  bool Reduced_Menu_Text = false;
  bool UI_RW_Name_On_Left = false;
  bool Reference_Work_View = false;
  bool RW_Organizer_Query_Cut = false;
  bool RW_Organizer_Query_Delete = false;
  int32_t Search_Height = 0;
  int32_t Search_Maximum = 0;
  bool Search_Show_Continuation_Markers = false;
  bool Search_Show_Context = false;
  bool Annotations_Show = false;
  bool Show_Info_Panels = false;
  bool SetupHelper_Show_Lower_Toolbar = false;
  bool Commentary_SN_Auto_Tag = false;
  bool Commentary_SN_Editing_Tools = false;
  // Compile an edited study note without asking whether to save it (not yet in the stored table).
  bool Save_Notes_Without_Asking = false;
  bool Commentary_Com_Editing_Tools = false;
  bool Show_Outline_Lines = false;
  bool Internet_Show_Notice = false;
  bool Show_Outline_Pane = false;
  bool Show_Startup_Hints = false;
  bool Show_Tool_Labels = false;
  bool Show_Tutorial_Hint = false;
  bool Pathmarker_Dialog = false;
  bool Split_Up_Downs = false;
  int32_t Splitter_Size = 0;
  bool Status_Bar_Enabled = false;
  uint8_t Status_Bar_Position = 0;
  bool Strongs_Dictionary_Button = false;
  uint8_t UI_Tab_Positioning = 0;
  int32_t UI_Tab_Max_Characters = 0;
  std::string UI_Tab_Text_Format;
  bool Toolbars_Toolbar_3D = false;
  int32_t Toolbar_Magnification = 0;
  int32_t Toolbar_Margin = 0;
  bool Application_Tabbed = false;
  bool Treasury_Delete_Query = false;
  bool Treasury_Confirm_Paste = false;
  int32_t Treasury_Reference_Pane_Height = 0;
  int32_t Treasury_Reference_Pane_Width = 0;
  bool Tiling_Vertical = false;
  bool Verse_At_Top = false;
  int32_t Up_Down_Width = 0;
  bool Maps_US_Units = false;
  bool SetupHelper_Use_Default_Colors = false;
  // TWindow_Size_Mode of each window kind.
  uint8_t Window_Sizes[WINDOW_KIND_COUNT] = {};
  bool Toolbars_XRef_Toolbar_Enable = false;
  uint8_t Toolbars_XRef_Toolbar_Position = 0;
  bool Cross_Reference_Menus_Verse_Only = false;

  // ---- The scrolling options: each write rewrites entries of the indirect-command table ----
  // Bible text, large scroll: by page (true) or by chapter.
  bool Scrolling_Bible_Large_Page() const { return bible_large_page_; }
  void Set_Scrolling_Bible_Large_Page(bool by_page);
  // Bible text, small scroll: by line, paragraph or verse, at most one set. Setting one rewrites
  // the entries and clears the other two; clearing one only clears it; setting a flag to the
  // value it has does nothing.
  bool Scrolling_Bible_Small_Line() const { return bible_small_line_; }
  bool Scrolling_Bible_Small_Paragraph() const { return bible_small_paragraph_; }
  bool Scrolling_Bible_Small_Verse() const { return bible_small_verse_; }
  void Set_Scrolling_Bible_Small_Line(bool on);
  void Set_Scrolling_Bible_Small_Paragraph(bool on);
  void Set_Scrolling_Bible_Small_Verse(bool on);
  // Articles: large scroll by page (true) or by paragraph; small scroll by line (true) or by
  // paragraph.
  bool Scrolling_Article_Large_Page() const { return article_large_page_; }
  void Set_Scrolling_Article_Large_Page(bool by_page);
  bool Scrolling_Article_Small_Line() const { return article_small_line_; }
  void Set_Scrolling_Article_Small_Line(bool by_line);

  // ---- Options that live outside the object ----
  // "Autoscroll\Enabled": the editors' auto-scroll speed is not 0. Enabling sets the speed to
  // "Autoscroll\LPS", negated when "Autoscroll\Graduated" is set; disabling sets it to 0.
  bool Autoscroll_Enabled() const;
  void Set_Autoscroll_Enabled(bool on);
  // "Caret\BarWidth", "Default Alignment" (0 default, 1 left, 2 right, 3 centre, 4 fully
  // justified), "Deferred Font Update", "Fill EOL", "Force fill", "Single Selections",
  // "Thresholds\Maximum", "Thresholds\Minimum": editor settings.
  int32_t Caret_BarWidth() const;
  void Set_Caret_BarWidth(int32_t width);
  int32_t Default_Alignment() const;
  void Set_Default_Alignment(int32_t alignment);
  bool Deferred_Font_Update() const;
  void Set_Deferred_Font_Update(bool on);
  bool Fill_EOL() const;
  void Set_Fill_EOL(bool on);
  bool Force_Fill() const;
  void Set_Force_Fill(bool on);
  bool Single_Selections() const;
  void Set_Single_Selections(bool on);
  int32_t Thresholds_Maximum() const;
  void Set_Thresholds_Maximum(int32_t count);
  int32_t Thresholds_Minimum() const;
  void Set_Thresholds_Minimum(int32_t count);
  // "Fit bitmaps": always true; writing it is ignored.
  bool Fit_Bitmaps() const { return true; }
  void Set_Fit_Bitmaps(bool) {}
  // "Hints\Delay", "Hints\Hide delay": the application's hint pauses, in seconds here and in
  // milliseconds there (seconds × 1000, rounded); "Hints\Enabled": its show-hint switch.
  double Hints_Delay() const;
  void Set_Hints_Delay(double seconds);
  double Hints_Hide_Delay() const;
  void Set_Hints_Hide_Delay(double seconds);
  bool Hints_Enabled() const;
  void Set_Hints_Enabled(bool on);

 private:
  bool article_small_line_ = false;
  bool article_large_page_ = false;
  bool bible_small_line_ = false;
  bool bible_small_paragraph_ = false;
  bool bible_small_verse_ = false;
  bool bible_large_page_ = false;
};

// The program's preferences, made with their defaults on first use.
TPreferences& Preferences();

// A start-up hint: the text value "Hints\" + the current language + "\" + name + "\Enabled"
// ("\Disabled" when enabled is false) of the application options, or default_text when none is
// stored; with a substitute, the text's first "|" is replaced by it.
std::string Load_Hint(const std::string& name, const std::string& default_text,
                      const std::optional<std::string>& substitute, bool enabled);

}  // namespace app_core
