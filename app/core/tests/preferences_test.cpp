// The preferences over a store of their own: the cases of loading and saving, the named
// preferences, the scrolling schemes, the language list, the selection-mode table, the window
// kinds and the caret blink timer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/caret_blink.h"
#include "app_core/engine_bridge.h"
#include "app_core/indirect_commands.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/selection_modes.h"
#include "app_core/window_kinds.h"
#include "foundation/data_kinds.h"
#include "foundation/os_interface.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "foundation_ui/shared_handles.h"
#include "option_store_fixture.h"
#include "platform/files.h"
#include "platform/ui/drawing.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "testsupport/engine_env.h"

using namespace app_core;

namespace {

// The option's present value as the dump shows it.
std::string value_of(const TPreferences& preferences, const std::string& path) {
  const TPreference_Option* option = Find_Preference_Option(path);
  return option ? Option_Value_Text(option->Get(preferences)) : "(no option " + path + ")";
}

std::vector<int32_t> entries(std::initializer_list<int32_t> which) {
  std::vector<int32_t> commands;
  for (int32_t entry : which) commands.push_back(Indirect_Command(entry));
  return commands;
}

void expect_raises(const std::function<void()>& call, const std::string& text) {
  try {
    call();
    ADD_FAILURE() << "no exception, expected: " << text;
  } catch (const EPreferences& e) {
    EXPECT_EQ(std::string(e.what()), text);
  }
}

}  // namespace

TEST(Preferences, Cases) {
  struct Case {
    const char* what;
    std::function<void(TTest_Store&)> run;
  };
  const Case cases[] = {
      {"Bible small-scroll flags all false select the verse scheme",
       [](TTest_Store& store) {
         store.Write_Boolean("Scrolling\\Bible\\Small line", false);
         store.Write_Boolean("Scrolling\\Bible\\Small paragraph", false);
         store.Write_Boolean("Scrolling\\Bible\\Small verse", false);
         TPreferences preferences;
         preferences.Load(*store);
         EXPECT_FALSE(preferences.Scrolling_Bible_Small_Line());
         EXPECT_FALSE(preferences.Scrolling_Bible_Small_Paragraph());
         EXPECT_TRUE(preferences.Scrolling_Bible_Small_Verse());
         EXPECT_EQ(entries({4, 5, 6, 7, 16, 17}), (std::vector<int32_t>{-169, 50, -170, 49, 46, 45}));
       }},
      {"a first run scrolls the Bible by line and sizes kind 0 by percentage, 100 by 100, fixed",
       [](TTest_Store& store) {
         TPreferences preferences;
         preferences.Load(*store);
         EXPECT_TRUE(preferences.Scrolling_Bible_Small_Line());
         EXPECT_EQ(entries({4, 5, 6, 7, 16, 17}), (std::vector<int32_t>{46, -169, 45, -170, 50, 49}));
         EXPECT_EQ(preferences.Window_Sizes[WINDOW_KIND_UNKNOWN], SIZE_PERCENTAGE);
         EXPECT_EQ(preferences.Window_Heights[WINDOW_KIND_UNKNOWN], 100);
         EXPECT_EQ(preferences.Window_Widths[WINDOW_KIND_UNKNOWN], 100);
         EXPECT_TRUE(preferences.Window_Fixed_Position[WINDOW_KIND_UNKNOWN]);
         EXPECT_EQ(preferences.Window_Widths[WINDOW_KIND_BIBLE], 65);
       }},
      {"a stored size mode 2 of kind 0 loads as mode 1 at 100 by 100, fixed",
       [](TTest_Store& store) {
         store.Write_Integer("Windows\\Sizes\\Unknown", 2);
         store.Write_Integer("Windows\\Heights\\Unknown", 40);
         store.Write_Integer("Windows\\Widths\\Unknown", 50);
         store.Write_Boolean("Windows\\Fixed Position\\Unknown", false);
         store.Write_Integer("Windows\\Sizes\\Bible", 2);
         TPreferences preferences;
         preferences.Load(*store);
         EXPECT_EQ(preferences.Window_Sizes[WINDOW_KIND_UNKNOWN], SIZE_PERCENTAGE);
         EXPECT_EQ(preferences.Window_Heights[WINDOW_KIND_UNKNOWN], 100);
         EXPECT_EQ(preferences.Window_Widths[WINDOW_KIND_UNKNOWN], 100);
         EXPECT_TRUE(preferences.Window_Fixed_Position[WINDOW_KIND_UNKNOWN]);
         EXPECT_EQ(preferences.Window_Sizes[WINDOW_KIND_BIBLE], SIZE_APPLICATION_DEFAULT);
       }},
      {"help context 150 writes \"Footnotes\\Height\"",
       [](TTest_Store& store) {
         TPreferences preferences;
         preferences.Footnotes_Height = 33;
         preferences.Save_Preference(150, *store);
         TPreferences loaded;
         loaded.Load(*store);
         EXPECT_EQ(loaded.Footnotes_Height, 33);
       }},
      {"help context 262 writes the setup helper's flag, which loads as one key per paragraph",
       [](TTest_Store& store) {
         TPreferences preferences;
         preferences.Setup_One_Verse_Per_Paragraph = true;
         preferences.Save_Preference(262, *store);
         EXPECT_EQ(store.Text("One Key Per Paragraph"), "(type 3)");
         TPreferences loaded;
         loaded.Load(*store);
         EXPECT_TRUE(loaded.One_Key_Per_Paragraph);
         EXPECT_FALSE(loaded.Setup_One_Verse_Per_Paragraph);
       }},
      {"\"clipboard_append\" finds \"Clipboard\\Append\"",
       [](TTest_Store&) {
         TPreferences preferences;
         EXPECT_TRUE(preferences.Get_Boolean("clipboard_append"));
         preferences.Clipboard_Append = false;
         EXPECT_FALSE(preferences.Get_Boolean("clipboard_append"));
       }},
      {"the local button size of 20 is 15",
       [](TTest_Store&) {
         TPreferences preferences;
         EXPECT_EQ(preferences.Toolbars_Local_Tool_Size, 20);
         EXPECT_EQ(preferences.Local_Button_Size(), 15);
         preferences.Toolbars_Local_Tool_Size = 31;
         EXPECT_EQ(preferences.Local_Button_Size(), 23);
       }},
      {"options without a default start false",
       [](TTest_Store&) {
         TPreferences preferences;
         EXPECT_FALSE(preferences.Tiling_Auto_Tile);
         EXPECT_FALSE(preferences.Annotations_Show);
         EXPECT_FALSE(preferences.Status_Bar_Enabled);
         EXPECT_FALSE(preferences.Application_Tabbed);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTest_Store store;
    c.run(store);
  }
}

// What a load takes from a stored value: only a value of the option's type (a boolean also from
// an integer), a byte's low byte, a real from a decimal text; anything else leaves the option.
TEST(Preferences, StoredValuesAndTheirTypes) {
  struct Case {
    const char* path;
    std::function<void(TTest_Store&)> store;
    const char* loaded;
  };
  const Case cases[] = {
      {"Splitter size", [](TTest_Store& s) { s.Write_Integer("Splitter size", 9); }, "9"},
      {"Splitter size", [](TTest_Store& s) { s.Write_Text("Splitter size", "9"); }, "5"},
      {"Up-Down Width", [](TTest_Store& s) { s.Write_Integer("Up-Down Width", 21); }, "21"},
      {"UI\\Auto_Hide_Navigation", [](TTest_Store& s) { s.Write_Boolean("UI\\Auto_Hide_Navigation", true); }, "true"},
      {"Popups\\Autohide", [](TTest_Store& s) { s.Write_Integer("Popups\\Autohide", 0); }, "false"},
      {"Popups\\Autohide", [](TTest_Store& s) { s.Write_Text("Popups\\Autohide", "0"); }, "true"},
      {"Popups\\Autohide", [](TTest_Store& s) { s.Write_Binary("Popups\\Autohide", std::string(1, '\0')); }, "true"},
      {"Error Font", [](TTest_Store& s) { s.Write_Integer("Error Font", 7); }, "Arial"},
      {"Error Font", [](TTest_Store& s) { s.Write_Text("Error Font", ""); }, ""},
      {"Internet\\Check_Updates", [](TTest_Store& s) { s.Write_Integer("Internet\\Check_Updates", 0x102); }, "2"},
      {"Search\\Maximum", [](TTest_Store& s) { s.Write_Integer("Search\\Maximum", -1); }, "-1"},
      {"Hints\\Short delay", [](TTest_Store& s) { s.Write_Integer("Hints\\Short delay", 1); }, "0.05"},
      {"Hints\\Short delay", [](TTest_Store& s) { s.Write_Text("Hints\\Short delay", " 1.5 "); }, "1.5"},
      {"Hints\\Short delay", [](TTest_Store& s) { s.Write_Text("Hints\\Short delay", "-2E-2"); }, "-0.02"},
      {"Hints\\Hide delay", [](TTest_Store& s) { s.Write_Text("Hints\\Hide delay", "2.5"); }, "2.5"},
      {"Caret\\BarWidth", [](TTest_Store& s) { s.Write_Integer("Caret\\BarWidth", 3); }, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + std::string(" -> ") + c.loaded);
    TTest_Store store;
    c.store(store);
    TPreferences preferences;
    preferences.Load(*store);
    EXPECT_EQ(value_of(preferences, c.path), c.loaded);
  }
}

// A stored real that is no number with "." nor with the locale's separator fails the load with
// the option's name; what is stored stays as it was.
TEST(Preferences, ARealThatIsNoNumberFailsTheLoad) {
  const char* texts[] = {"abc", "0,05", "", "1.2.3", ".", "nan", "inf", "0x10", "1e999", "5 s"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TTest_Store store;
    store.Write_Text("Hints\\Short delay", text);
    TPreferences preferences;
    expect_raises([&] { preferences.Load(*store); },
                  "\"Hints\\Short delay\" is not a number: \"" + std::string(text) + "\"");
    EXPECT_EQ(store.Text("Hints\\Short delay"), text);
    EXPECT_EQ(preferences.Hints_Short_Delay, 0.05);
  }
}

TEST(Preferences, NamedPreferencesThatCannotBeReadOrPersisted) {
  TTest_Store store;
  TPreferences preferences;
  struct Case {
    std::function<void()> call;
    const char* text;
  };
  const Case cases[] = {
      {[&] { preferences.Get_Boolean("nope"); }, "Invalid call to Get_String for: NOPE"},
      {[&] { preferences.Get_Boolean("AUTOHIDE_POPUPS"); }, "Invalid call to Get_String for: AUTOHIDE_POPUPS"},
      {[&] { preferences.Get_Integer("Splitter_Size"); }, "Invalid call to Get_Integer for: Splitter_Size"},
      {[&] { preferences.Get_String("Error_Font"); }, "Invalid call to Get_String for: Error_Font"},
      {[&] { preferences.Get_Real("hint_delay"); }, "Invalid call to Get_Real for: hint_delay"},
      {[&] { preferences.Save_Preference(4711, *store); }, "Unknown preference being persisted"},
      {[&] { preferences.Save_Preference(139, *store); }, "Unknown preference type being persisted"},
      {[&] { preferences.Save_Preference(600, *store); }, "Invalid call to Get_String for: ERROR_FONT"},
      {[&] { preferences.Save_Preference(201, *store); }, "Invalid call to Get_Real for: HINT_SHORT_DELAY"},
      {[&] { preferences.Save_Preference(272, *store); }, "Invalid call to Get_String for: AUTOHIDE_POPUPS"},
  };
  for (const Case& c : cases) expect_raises(c.call, c.text);
  EXPECT_EQ(store.Text("Error Font"), "(absent)");
}

// The help contexts that the rest of the program persists one by one, each under its option's
// name, with the value the load then takes.
TEST(Preferences, EveryPersistedHelpContextWritesItsOption) {
  const int32_t help_contexts[] = {107, 115, 116, 132, 136, 152, 160, 161, 195, 197,
                                   198, 199, 222, 223, 262, 282, 284, 285, 290, 291};
  for (int32_t help_context : help_contexts) {
    SCOPED_TRACE(help_context);
    TTest_Store store;
    TPreferences preferences;
    const TPreference_Option* option = nullptr;
    for (const TPreference_Option& candidate : Preference_Options())
      for (const TPreference_Row& row : candidate.Rows)
        if (row.Help_Context == help_context) option = &candidate;
    ASSERT_NE(option, nullptr);
    // The changed field: its other value, or a byte's other style.
    const TOption_Value changed = option->Type == TOption_Type::Boolean
                                      ? TOption_Value(!std::get<bool>(option->Get(preferences)))
                                      : TOption_Value(int32_t(0));
    if (help_context == 262)
      preferences.Setup_One_Verse_Per_Paragraph = true;
    else
      option->Set(preferences, changed);
    preferences.Save_Preference(help_context, *store);
    TPreferences loaded;
    loaded.Load(*store);
    EXPECT_EQ(Option_Value_Text(option->Get(loaded)),
              help_context == 262 ? "true" : Option_Value_Text(changed));
  }
}

// The options are saved once per configuration-store user: the user's flag in the store beside
// the program says the save was made.
TEST(Preferences, ConvertRegistrySavesOncePerUser) {
  TTest_Store store;
  const std::string folder = store.Root().native("Prog/Veldaro");
  ASSERT_TRUE(platform::create_directories(folder));
  foundation::Close_VAK();
  foundation::Set_Program_File_Name(folder + "/kavrel");
  struct Step {
    const char* user;
    int32_t splitter_size;
    const char* stored;
  };
  const Step steps[] = {{"Tester", 9, "9"}, {"Tester", 11, "9"}, {"Other", 13, "13"}};
  TPreferences preferences;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.user) + " " + step.stored);
    foundation::User_Name = step.user;
    preferences.Splitter_Size = step.splitter_size;
    preferences.Convert_Registry(*store);
    int32_t type = 0;
    std::string bytes;
    ASSERT_TRUE(store.Read("Splitter size", type, bytes));
    EXPECT_EQ(std::to_string(uint8_t(bytes[0])), step.stored);
    EXPECT_TRUE(foundation::VAK_Read_Boolean("Software\\Larkmoor\\Veldaro\\Registry Converted"));
  }
  EXPECT_EQ(foundation::VAK_File_Name(), store.Root().native("Prog/VAK.DAT"));
  foundation::Close_VAK();
  foundation::Set_Program_File_Name("");
  foundation::User_Name.clear();
}

// Start-up hints in the current language, enabled or disabled, with the first "|" replaced.
TEST(Preferences, StartUpHints) {
  TTest_Store store;
  store.Write_Text("Hints\\ENGLISH\\Tip\\Enabled", "Open | or |");
  store.Write_Text("Hints\\ENGLISH\\Tip\\Disabled", "Closed |");
  store.Write_Integer("Hints\\ENGLISH\\Number\\Enabled", 4);
  store.Write_Text("Hints\\GERMAN\\Tip\\Enabled", "Offen");
  Use_Option_Store(&*store);
  const std::string language = foundation::Current_Language;
  foundation::Current_Language = "ENGLISH";
  struct Case {
    const char* name;
    std::optional<std::string> substitute;
    bool enabled;
    const char* text;
  };
  const Case cases[] = {
      {"Tip", "KJV", true, "Open KJV or |"},
      {"Tip", std::nullopt, true, "Open | or |"},
      {"Tip", "KJV", false, "Closed KJV"},
      {"Missing", "KJV", true, "default KJV text"},
      {"Missing", "", true, "default  text"},
      {"Number", std::nullopt, true, "default | text"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Load_Hint(c.name, "default | text", c.substitute, c.enabled), c.text) << c.name << " " << c.enabled;
  foundation::Current_Language = language;
  Use_Option_Store(nullptr);
}

// The three Bible small-scroll flags: setting one writes its scheme and clears the others,
// clearing one only clears it, and a flag set to its own value changes nothing; the two-way
// options always write their scheme.
TEST(Preferences, ScrollFlagsAndTheirSchemes) {
  TPreferences preferences;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool line, paragraph, verse;
    std::vector<int32_t> entries_4_to_7;
  };
  const Step steps[] = {
      {"defaults: by line", [] {}, true, false, false, {46, -169, 45, -170}},
      {"paragraph set", [&] { preferences.Set_Scrolling_Bible_Small_Paragraph(true); }, false, true, false,
       {50, 46, 49, 45}},
      {"paragraph cleared: the entries stay", [&] { preferences.Set_Scrolling_Bible_Small_Paragraph(false); }, false,
       false, false, {50, 46, 49, 45}},
      {"line set", [&] { preferences.Set_Scrolling_Bible_Small_Line(true); }, true, false, false,
       {46, -169, 45, -170}},
      {"line set again: nothing is written",
       [&] {
         Set_Indirect_Command(4, 999);
         preferences.Set_Scrolling_Bible_Small_Line(true);
       },
       true, false, false, {999, -169, 45, -170}},
      {"verse set", [&] { preferences.Set_Scrolling_Bible_Small_Verse(true); }, false, false, true,
       {-169, 50, -170, 49}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(preferences.Scrolling_Bible_Small_Line(), step.line);
    EXPECT_EQ(preferences.Scrolling_Bible_Small_Paragraph(), step.paragraph);
    EXPECT_EQ(preferences.Scrolling_Bible_Small_Verse(), step.verse);
    EXPECT_EQ(entries({4, 5, 6, 7}), step.entries_4_to_7);
  }
  Set_Indirect_Command(0, 999);
  preferences.Set_Scrolling_Bible_Large_Page(true);
  EXPECT_EQ(entries({0, 1, 2, 3}), (std::vector<int32_t>{48, -160, 47, -159}));
  preferences.Set_Scrolling_Bible_Large_Page(false);
  EXPECT_EQ(entries({0, 1, 2, 3}), (std::vector<int32_t>{-160, 48, -159, 47}));
  preferences.Set_Scrolling_Article_Large_Page(false);
  EXPECT_EQ(entries({8, 9, 10, 11}), (std::vector<int32_t>{50, 48, 49, 47}));
  preferences.Set_Scrolling_Article_Small_Line(false);
  EXPECT_EQ(entries({12, 13, 14, 15}), (std::vector<int32_t>{50, 46, 49, 45}));
}

// Saving the named options writes those and nothing else: an option left out keeps what was
// stored for it, or stays unstored; a name that is no option is passed over.
TEST(Preferences, SavingNamedOptionsLeavesTheOthersAlone) {
  for (const bool classic_stored : {false, true}) {
    SCOPED_TRACE(classic_stored);
    TTest_Store store;
    if (classic_stored) store.Write_Boolean("UI\\Classic", true);
    TPreferences preferences;
    preferences.Load(*store);
    preferences.UI_Classic = false;
    preferences.Clipboard_Append = !preferences.Clipboard_Append;
    const bool append = preferences.Clipboard_Append;
    preferences.Save_Options({"Clipboard\\Append", "No\\Such Option"}, *store);
    TPreferences loaded;
    loaded.Load(*store);
    EXPECT_EQ(loaded.Clipboard_Append, append);
    EXPECT_EQ(loaded.UI_Classic, classic_stored);
    int32_t type = 0;
    std::string bytes;
    EXPECT_EQ(store.Read("UI\\Classic", type, bytes), classic_stored);
    EXPECT_FALSE(store.Read("Tiling\\Vertical", type, bytes));
  }
}

// A shorter language list saved over a longer one loads as the shorter one.
TEST(Preferences, TheLanguageListKeepsItsLength) {
  TTest_Store store;
  TPreferences preferences;
  preferences.Languages = {"GREEK", "HEBREW", "ENGLISH"};
  preferences.Save(*store);
  preferences.Languages = {"LATIN"};
  preferences.Save(*store);
  TPreferences loaded;
  loaded.Load(*store);
  EXPECT_EQ(loaded.Languages, (std::vector<std::string>{"LATIN"}));
  preferences.Languages.clear();
  preferences.Save(*store);
  loaded.Load(*store);
  EXPECT_EQ(loaded.Languages, (std::vector<std::string>{"ENGLISH"}));
}

namespace {

std::string record(uint8_t background, uint8_t foreground, uint32_t brush_field, int32_t colour) {
  std::string bytes(12, '\0');
  bytes[0] = char(background);
  bytes[1] = char(foreground);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = char(brush_field >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[8 + i] = char(uint32_t(colour) >> (8 * i));
  return bytes;
}

// "colour C style S" of a record's brush, "none" without one.
std::string brush_of(int32_t n) {
  const TSelection_Mode_Record& r = Selection_Mode(n);
  platform::ui::BrushInfo info{};
  if (!r.Brush || !platform::ui::brush_info(r.Brush->Handle(), info)) return "none";
  return "colour " + std::to_string(info.colour) + " style " + std::to_string(info.style);
}

}  // namespace

TEST(SelectionModes, LoadedFromTheirStoredRecords) {
  TTest_Store store;
  // Record 0 forces a background but has no brush stored; record 2 has one; the brush fields
  // hold what a writer once kept there.
  store.Write_Binary("Selection Modes", record(2, 1, 0xDEADBEEF, 0x00112233) + record(1, 2, 0x12345678, -1) +
                                            record(2, 0, 0, 5) + record(0, 0, 0xFFFFFFFF, 0));
  std::string brush;
  foundation::TXBrush stored(platform::ui::create_solid_brush(0x0000FF));
  stored.Write_Brush(brush);
  store.Write_Binary(Selection_Brush_Name(2), brush);
  store.Write_Binary(Selection_Brush_Name(1), brush);  // record 1 does not force: ignored
  Load_Selection_Modes(*store);
  struct Expected {
    uint8_t background, foreground;
    int32_t colour;
    std::string brush;
  };
  const std::string highlight = [] {
    platform::ui::BrushInfo info{};
    foundation::TXBrush* b = Selection_Mode(0).Brush;
    return b && platform::ui::brush_info(b->Handle(), info) ? "colour " + std::to_string(info.colour) + " style 0"
                                                            : std::string("none");
  }();
  const Expected expected[] = {
      {2, 1, 0x00112233, highlight}, {1, 2, -1, "none"}, {2, 0, 5, "colour 255 style 0"}, {0, 0, 0, "none"}};
  for (int32_t n = 0; n < SELECTION_MODE_COUNT; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Selection_Mode(n).Background_Mode, expected[n].background);
    EXPECT_EQ(Selection_Mode(n).Foreground_Mode, expected[n].foreground);
    EXPECT_EQ(Selection_Mode(n).Foreground_Color, expected[n].colour);
    EXPECT_EQ(brush_of(n), expected[n].brush);
  }
  EXPECT_NE(highlight, "none");
  // Written back, the records hold no address: their brush fields are 0.
  EXPECT_EQ(Selection_Modes_Bytes(), record(2, 1, 0, 0x00112233) + record(1, 2, 0, -1) + record(2, 0, 0, 5) +
                                         record(0, 0, 0, 0));

  // A shorter value replaces only the bytes it has.
  store.Write_Binary("Selection Modes", record(0, 1, 0, 7) + std::string(1, '\1'));
  Load_Selection_Modes(*store);
  EXPECT_EQ(Selection_Modes_Bytes(), record(0, 1, 0, 7) + record(1, 2, 0, -1) + record(2, 0, 0, 5) +
                                         record(0, 0, 0, 0));
  EXPECT_EQ(brush_of(0), "none");
  EXPECT_EQ(brush_of(2), "colour 255 style 0");

  // Without a stored table (or with a value of another type) every record takes modes 0 and 0.
  TTest_Store empty;
  empty.Write_Text("Selection Modes", "not binary");
  Load_Selection_Modes(*empty);
  EXPECT_EQ(Selection_Modes_Bytes(), record(0, 0, 0, 7) + record(0, 0, 0, -1) + record(0, 0, 0, 5) +
                                         record(0, 0, 0, 0));
  Release_Selection_Modes();
  EXPECT_EQ(brush_of(2), "none");
}

TEST(WindowKinds, DataKindsGiveTheirWindowKinds) {
  using namespace foundation;
  const std::pair<uint8_t, int32_t> cases[] = {
      {DK_Bible, 1},          {DK_Bible | 0x80, 1},   {DK_Book, 2},         {DK_Commentary_Verse, 3},
      {DK_Study_Note, 3},     {DK_Treasury, 4},       {DK_Dictionary, 5},   {DK_Encyclopedia, 6},
      {DK_Interlinear, 7},    {DK_Map_Legend, 8},     {DK_Photo, 9},        {DK_Lexicon, 11},
      {DK_Concordance, 12},   {DK_Englishmans, 13},   {DK_Timeline, 14},    {DK_Song_Text, 15},
      {DK_Footnote, 0},       {DK_Unknown, 0},        {DK_Help, 0},
  };
  for (const auto& [data_kind, window_kind] : cases)
    EXPECT_EQ(Window_Kind_Of_Data_Kind(data_kind), window_kind) << int(data_kind);
  EXPECT_EQ(Window_Kind_Name(11), "Strongs_Enhanced");
  EXPECT_EQ(Window_Kind_Name(16), "Max");
  EXPECT_EQ(Window_Kind_Name(17), "");
}

namespace {

class TRecording_Editor final : public TCaret_Phase_Receiver {
 public:
  void Set_Caret_Phase(bool on) override {
    phases.push_back(on);
    if (leaving) Remove_Caret_Phase_Receiver(leaving);
  }
  std::vector<bool> phases;
  // An editor that closes another when it is told (the other is then not told).
  TCaret_Phase_Receiver* leaving = nullptr;
};

}  // namespace

// The blink timer: each tick inverts the phase, tells every editor and runs for the new phase's
// period; applying the preferences starts it (with the on period) or stops it.
TEST(CaretBlink, TicksAndTheirPeriods) {
  Test_Application();
  TPreferences& preferences = Preferences();
  TRecording_Editor first, second;
  Add_Caret_Phase_Receiver(&first);
  Add_Caret_Phase_Receiver(&second);
  preferences.Blink_Enabled = true;
  preferences.Apply();
  EXPECT_TRUE(Caret_Blink_Running());
  EXPECT_EQ(Caret_Blink_Interval(), 750);
  const bool start = Caret_Phase();
  Caret_Blink_Tick();
  EXPECT_EQ(Caret_Blink_Interval(), Caret_Phase() ? 750 : 250);
  Caret_Blink_Tick();
  EXPECT_EQ(Caret_Blink_Interval(), Caret_Phase() ? 750 : 250);
  EXPECT_EQ(Caret_Phase(), start);
  EXPECT_EQ(first.phases, (std::vector<bool>{!start, start}));
  Remove_Caret_Phase_Receiver(&second);
  Caret_Blink_Tick();
  EXPECT_EQ(first.phases.size(), 3u);
  EXPECT_EQ(second.phases.size(), 2u);
  // A period below the shortest the system takes.
  preferences.Blink_On_Period = preferences.Blink_Off_Period = 0;
  Caret_Blink_Tick();
  EXPECT_EQ(Caret_Blink_Interval(), 10);
  // An editor closed by another during a tick is not told.
  Add_Caret_Phase_Receiver(&second);
  first.leaving = &second;
  Caret_Blink_Tick();
  EXPECT_EQ(first.phases.size(), 5u);
  EXPECT_EQ(second.phases.size(), 2u);
  preferences.Blink_On_Period = 750;
  preferences.Blink_Off_Period = 250;
  preferences.Blink_Enabled = false;
  preferences.Apply();
  EXPECT_FALSE(Caret_Blink_Running());
  EXPECT_EQ(Caret_Blink_Interval(), 0);
  Remove_Caret_Phase_Receiver(&first);
}

namespace {

class PreferencesOverEngine : public ::testing::Test {
 protected:
  PreferencesOverEngine() {
    Use_Engine(creator());
    Create_Global_Managers();
    engine_style = Bible_Info().Default_Abbreviation_Style();
  }
  ~PreferencesOverEngine() override {
    Bible_Info().Set_Default_Abbreviation_Style(engine_style);
    Finalize_Globals();
    Use_Engine(nullptr);
  }
  Tengine_test_environment env;
  uint32_t engine_style = 0;
};

}  // namespace

// Loading the preferences hands the stored abbreviation style to the engine, whose references
// then name their books in it; without a stored style the engine keeps its own; applying them
// again (as after the Preferences dialog) hands the option over once more.
TEST_F(PreferencesOverEngine, TheAbbreviationStyleReachesTheEngine) {
  const struct {
    const char* what;
    std::optional<int32_t> stored;
    uint32_t engine_before;
    uint32_t engine_after;
  } cases[] = {
      {"a stored compact style", 3, 0, 3},
      {"a stored full style", 0, 3, 0},
      {"no stored style", std::nullopt, 3, 3},
  };
  for (const auto& c : cases) {
    TTest_Store store;
    if (c.stored) store.Write_Integer("Bible Abbreviation Style", *c.stored);
    Bible_Info().Set_Default_Abbreviation_Style(c.engine_before);
    TPreferences preferences;
    preferences.Load(*store);
    EXPECT_EQ(preferences.Bible_Abbreviation_Style, int32_t(c.engine_after)) << c.what;
    EXPECT_EQ(Bible_Info().Default_Abbreviation_Style(), c.engine_after) << c.what;
    // The engine's references in its default style are those of the style applied.
    const uint32_t john_3_16 = Bible_Info().Parse_Reference("John 3:16");
    EXPECT_EQ(Bible_Info().Verse_Range_As_String(john_3_16, john_3_16, STYLE_DEFAULT),
              Bible_Info().Verse_Range_As_String(john_3_16, john_3_16, c.engine_after))
        << c.what;
  }
  TPreferences preferences;
  preferences.Bible_Abbreviation_Style = 3;
  Bible_Info().Set_Default_Abbreviation_Style(0);
  preferences.Apply();
  EXPECT_EQ(Bible_Info().Default_Abbreviation_Style(), 3u);
}
