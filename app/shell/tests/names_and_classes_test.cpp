// Command names, script classes and the template registry after start-up.
#include "app_core/script_classes.h"
#include "app_core/status_window.h"
#include "app_script/command_names.h"
#include "app_script/window_templates.h"
#include "foundation/data_kinds.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;

// From 156 up, a number is a user command, and its name carries the distance from 156: 499 gives
// 499 - 156 = 343. A negative number is an indirect command: -155 takes the name of built-in 155
// behind "Indirect ", while -200, which is beyond the built-in names, keeps its signed number. The
// last row is the smallest int32_t, which has no positive counterpart in that type, so it too must
// come out with its sign.
TEST(Command_Names, NamesOfBuiltInUserAndIndirectCommands) {
  struct Tcase {
    int32_t number;
    const char* name;
  } cases[] = {
      {0, "Script_Init"},
      {155, "Script_Search_For_SubKey"},
      {54, "Script_Copy"},
      {156, "Script_156 (Script_User + 0)"},
      {157, "Script_157 (Script_User + 1)"},
      {499, "Script_499 (Script_User + 343)"},
      {-21, "Indirect Script_Key_Changed"},
      {-155, "Indirect Script_Search_For_SubKey"},
      {-200, "Indirect Script_-200"},
      {-2147483647 - 1, "Indirect Script_-2147483648"},
  };
  for (const Tcase& c : cases) EXPECT_EQ(Script_Command_Name(c.number), c.name) << c.number;
}

// Letter case is ignored, but the whole name has to match: one letter too few or too many gives
// -1. Not found can't be 0, because 0 is the number of Script_Init.
TEST(Command_Names, NamesAreFoundInAnyCase) {
  EXPECT_EQ(Find_Command_Number("script_copy"), 54);
  EXPECT_EQ(Find_Command_Number("SCRIPT_INIT"), 0);
  EXPECT_EQ(Find_Command_Number("Script_Search_For_SubKey"), 155);
  EXPECT_EQ(Find_Command_Number("Script_Cop"), -1);
  EXPECT_EQ(Find_Command_Number("Script_Copyx"), -1);
}

// A name is kept at index number - 156, and the list grows just far enough to hold it. Both ends
// count: 156 gives one entry and 500 gives 500 - 156 + 1 = 345. The numbers 155 and 501 lie
// outside and leave the list empty.
TEST(Script_Classes, UserCommandNamesFrom156To500) {
  struct Tcase {
    int32_t number;
    size_t size;  // the list's size afterwards
  } cases[] = {{157, 2}, {155, 0}, {501, 0}, {156, 1}, {500, 345}};
  for (const Tcase& c : cases) {
    // A fresh class for each row, since the expected sizes assume an empty list; the two entries
    // made for 157 would otherwise still be there when 155 is tried.
    TScript_Class script_class;
    Set_User_Command_Name(script_class, c.number, "x");
    ASSERT_EQ(script_class.User_Command_Names.size(), c.size) << c.number;
    // back() may not be called on an empty vector, so the refused numbers stop at the size check.
    // For the others, the places skipped on the way to the new name must be empty strings: 157
    // leaves index 0 blank.
    if (c.size) {
      EXPECT_EQ(script_class.User_Command_Names.back(), "x");
      for (size_t i = 0; i + 1 < c.size; ++i) EXPECT_EQ(script_class.User_Command_Names[i], "");
    }
  }
}

TEST(Script_Classes, ANewClassHasItsDefaults) {
  TScript_Class script_class;
  EXPECT_EQ(script_class.Key_Box_Help(), 1505);
  EXPECT_EQ(script_class.Work_Box_Help(), 1500);
  EXPECT_EQ(script_class.Sub_Reference_Help(), 1510);
  // The 1505 above is what the class answers while no context of its own is set; a value stored
  // here takes its place.
  script_class.Key_Box_Help_Context = 7;
  EXPECT_EQ(script_class.Key_Box_Help(), 7);
  EXPECT_EQ(script_class.Cross_Reference_Button, 1);
  EXPECT_TRUE(script_class.Free_Caption && script_class.Editing_Tools_Allowed && script_class.Editing_Tools_Allowed_2);
  EXPECT_EQ(script_class.Base_Code, 0);
}

// Unlike command names, class names are matched with their letter case. "Unknown" holds index 0,
// so a failed search has to answer -1.
TEST_F(Road, TheRegistryStartsWithUnknown) {
  EXPECT_EQ(Script_Class_List().Count(), 1);
  EXPECT_EQ(Script_Class_List().Find_Name("Unknown"), 0);
  EXPECT_EQ(Script_Class_List().Find_Name("unknown"), -1);
}

TEST_F(Road, AfterStartTheRegistryHoldsUnknownAndTheTemplatesInOrder) {
  Register_Window_Templates();
  const std::vector<std::string> expected = {
      "Unknown", "Multipane Bible Window", "Commentary", "Encyclopedia", "Interlinear Window",
      "Maps As Photos Legend", "Photo Legend", "Photo Template", "Photo Pane", "StatusBar", "Dictionary Window",
      "Treasury", "Strongs Enhanced", "Popup Template", "Book Window", "Maps Template", "Concordance Window",
      "Englishmans Window", "Timeline Template", "Timeline StatusBar", "Music Window", "Combination Pane",
      "Commentary Pane", "Commentary Chapter Pane", "Commentary Book Pane", "Tabbed Commentary Pane",
      "Encyclopedia Pane", "Dictionary Pane", "Strongs Enhanced Pane", "Interlinear Pane", "Search Pane",
      "Search Results Pane", "Phrase Pane", "RefList Pane", "Popup List", "Book Combo Pane", "Book Pane",
      "Outline Pane", "Timeline Pane", "Parsings Pane", "Help Pane", "Bible Pane", "Fixed Bible Pane",
      "Footnote Pane", "Music Pane"};
  std::vector<std::string> names;
  for (int32_t i = 0; i < Script_Class_List().Count(); ++i) names.push_back(Script_Class_List().Get_Item(i)->Name);
  EXPECT_EQ(names, expected);
  // A refused registration leaves a line in the log, so an empty log shows that no template was
  // turned away.
  EXPECT_TRUE(log.lines.empty());

  // A sample of what each row sets, and that each base code's category has an executor under the
  // template's name.
  struct Tcase {
    const char* name;
    const char* group;
    int32_t base;
    uint8_t kind;
    const char* default_pane;
    const char* category;
  } cases[] = {
      {"Multipane Bible Window", "Multipane Bible Window", 500, foundation::DK_Bible, "Bible Pane", "BIBLES"},
      {"Commentary", "Commentary Window", 4500, foundation::DK_Commentary, "Tabbed Commentary Pane", "COMMENTARIES"},
      {"Photo Pane", "", 3000, foundation::DK_Photo, "", "PHOTOS"},
      {"Concordance Window", "Concordance_Template", 23500, 0, "", ""},
      {"Timeline Template", "Timeline_Template", 25500, foundation::DK_Timeline, "Timeline Pane", "TIMELINES"},
      {"Commentary Book Pane", "Commentary_Book", 5000, foundation::DK_Commentary_Book, "", "COMMENTARIES"},
      {"Music Pane", "Music", 28000, foundation::DK_Song_Text, "", "MUSIC"},
  };
  for (const Tcase& c : cases) {
    const TScript_Class& script_class = *Script_Class_List().Get_Item(Script_Class_List().Find_Name(c.name));
    EXPECT_EQ(script_class.Template_Toolbar_Group, c.group) << c.name;
    EXPECT_EQ(script_class.Base_Code, c.base) << c.name;
    EXPECT_EQ(script_class.Data_Kind, c.kind) << c.name;
    EXPECT_EQ(script_class.Default_Pane, c.default_pane) << c.name;
    EXPECT_EQ(script_class.Category_Caption, c.category) << c.name;
  }
  for (const TWindow_Template& row : Window_Templates()) {
    // Each category spans 500 codes, counted downwards from -1: base code 500 gives -2, and 5000
    // gives -(10) - 1 = -11.
    const int32_t category = -(row.Base_Code / 500) - 1;
    EXPECT_TRUE(Has_Script_Executor(category)) << row.Name;
    // Commentary Pane and Commentary Book Pane share base code 5000 and so one category, whose
    // executor can carry only one name. The blank in the prefix matters: plain "Commentary" and
    // "Tabbed Commentary Pane" are still compared.
    if (std::string(row.Name).rfind("Commentary ", 0) != 0) {
      EXPECT_EQ(Script_Executor_Name(category), row.Name);
    }
  }
  EXPECT_FALSE(Script_Class_List().Get_Item(Script_Class_List().Find_Name("Bible Pane"))->Editing_Tools_Allowed);
  EXPECT_FALSE(Script_Class_List().Get_Item(Script_Class_List().Find_Name("Treasury"))->Editing_Tools_Allowed_2);
  EXPECT_EQ(Script_Class_List().Get_Item(Script_Class_List().Find_Name("Dictionary Pane"))->Alternate_Code, 6000);
  // The Bible pane's reference bar: its Bible box and verse box with their help contexts; the
  // fixed Bible pane, placed inside other windows, has none of its own yet. The legends of the
  // maps and photos windows choose work and entry; their picture panes do not.
  struct Tboxes {
    const char* name;
    bool work_box, key_box;
    // 1500 and 1505 are the answers of a new class, so rows with these numbers expect no help
    // contexts of their own, whether or not the boxes are present.
    int32_t work_help, key_help;
  } boxes[] = {
      {"Bible Pane", true, true, 2206, 2201},
      {"Fixed Bible Pane", false, false, 1500, 1505},
      {"Maps As Photos Legend", true, true, 1500, 1505},
      {"Photo Legend", true, true, 1500, 1505},
      {"Photo Pane", false, false, 1500, 1505},
  };
  for (const Tboxes& b : boxes) {
    const TScript_Class& script_class = *Script_Class_List().Get_Item(Script_Class_List().Find_Name(b.name));
    EXPECT_EQ(script_class.Has_Work_Box, b.work_box) << b.name;
    EXPECT_EQ(script_class.Has_Key_Box, b.key_box) << b.name;
    EXPECT_EQ(script_class.Work_Box_Help(), b.work_help) << b.name;
    EXPECT_EQ(script_class.Key_Box_Help(), b.key_help) << b.name;
  }
}

// The start-up status window hears one step before the first template and after the 9th, 20th,
// 26th, 34th and 44th, with no text: the registry's size (with "Unknown") at each step.
TEST_F(Road, RegistrationAdvancesTheStartUpStatusInSteps) {
  struct Tstatus final : app_core::TStatus_Window_Face {
    std::vector<std::string> steps;
    std::string Caption() const override { return {}; }
    void Set_Caption(const std::string&) override {}
    void Set_Status(const std::string& text, int32_t step) override {
      // The count is read while registration is still running, so each entry shows how far it had
      // come: "10 1 ''" is "Unknown" plus nine templates, step 1, empty text.
      steps.push_back(std::to_string(Script_Class_List().Count()) + " " + std::to_string(step) + " '" + text + "'");
    }
    void Show_Rebuild_Notice(bool, bool) override {}
    void Hide_Window() override {}
  } status;
  app_core::TStatus_Window_Face* before = app_core::Set_Status_Window(&status);
  Register_Window_Templates();
  // The previous window goes back before the test ends, because `status` is a local object and the
  // program would otherwise keep a pointer to it after its lifetime.
  app_core::Set_Status_Window(before);
  EXPECT_EQ(status.steps, (std::vector<std::string>{"1 1 ''", "10 1 ''", "21 1 ''", "27 1 ''", "35 1 ''",
                                                    "45 1 ''"}));
}

TEST_F(Road, LookUpsByBaseCodeAndDataKind) {
  Register_Window_Templates();
  // Commentary Book Pane has base code 5000 as well; the class registered first is the one found.
  EXPECT_EQ(Script_Class_List().Find_Base_Code(5000), Script_Class_List().Find_Name("Commentary Pane"));
  EXPECT_EQ(Script_Class_List().Find_Base_Code(9000), -1);
  // The application core asks the same registry: the first class of a kind, 0 for none.
  EXPECT_EQ(app_core::Find_Script_Class(foundation::DK_Bible), 1);
  // Here a failed search gives 0, the index of "Unknown", where the registry's own searches give
  // -1.
  EXPECT_EQ(app_core::Find_Script_Class(foundation::DK_Macro), 0);
  EXPECT_EQ(app_core::Find_Script_Class_By_Name("Bible Pane"), Script_Class_List().Find_Name("Bible Pane"));
  EXPECT_EQ(app_core::Find_Script_Class_By_Name("bible pane"), 0);
}

// Each refused class has a single defect, so each log line can be tied to its cause. A refusal
// must leave the count, the index and the base code of the existing class as they were.
TEST_F(Road, RegistrationRefusesDuplicatesAndIncompleteClasses) {
  Register_Window_Templates();
  const int32_t count = Script_Class_List().Count();
  const int32_t first = Script_Class_List().Find_Name("Bible Pane");
  auto again = std::make_unique<TScript_Class>();
  again->Name = "Bible Pane";
  again->Base_Code = 99500;
  EXPECT_EQ(Register_Class(std::move(again)), -1);
  auto nameless = std::make_unique<TScript_Class>();
  nameless->Base_Code = 99500;
  EXPECT_EQ(Register_Class(std::move(nameless)), -1);
  auto without_codes = std::make_unique<TScript_Class>();
  without_codes->Name = "Without Codes";
  EXPECT_EQ(Register_Class(std::move(without_codes)), -1);
  EXPECT_EQ(Script_Class_List().Count(), count);
  EXPECT_EQ(Script_Class_List().Find_Name("Bible Pane"), first);
  EXPECT_EQ(Script_Class_List().Get_Item(first)->Base_Code, 1000);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Redefinition of script class Bible Pane",
                           "Application error: Registering a null class name",
                           "Application error: Registering a class with no offset",
                       }));
  auto added = std::make_unique<TScript_Class>();
  added->Name = "Added";
  added->Base_Code = 99500;
  // A new class goes to the end, so its index equals the old count. Its code 99500 is still free
  // although two refused classes carried it.
  EXPECT_EQ(Register_Class(std::move(added)), count);
}

}  // namespace

namespace {

using namespace app_script;

// A combined code is (-category - 1) * 500 + number: category -3 with number 7 gives 2 * 500 + 7 =
// 1007. Splitting takes the quotient and remainder by 500, so 999 is category -2, number 499.
TEST(Script_Ids, CombinedCodesAndTheirParts) {
  struct Tcase {
    int32_t code, category, number;
  } cases[] = {{0, -1, 0}, {499, -1, 499}, {500, -2, 0}, {999, -2, 499}, {1007, -3, 7}, {28500, -58, 0}};
  for (const Tcase& c : cases) {
    EXPECT_EQ(Script_Category_Of(c.code), c.category) << c.code;
    EXPECT_EQ(Script_Number_Of(c.code), c.number) << c.code;
    EXPECT_EQ(Script_Code_Of(Make_Script_Id(c.category, c.number)), c.code) << c.code;
  }
  // For the macro category and for a positive category the code is the number alone, so the
  // category can't be recovered from it.
  EXPECT_EQ(Script_Code_Of(Make_Script_Id(MACRO_CATEGORY, 7)), 7);
  EXPECT_EQ(Script_Code_Of(Make_Script_Id(3, 7)), 7);
  EXPECT_TRUE(Same_Script_Id(Make_Script_Id(-2, 7), Make_Script_Id(-2, 7)));
  // Ids are compared by their parts: both of these would come to 507 by the sum above, yet they
  // are different.
  EXPECT_FALSE(Same_Script_Id(Make_Script_Id(-2, 7), Make_Script_Id(-1, 507)));
}

}  // namespace
