// The preference table as data: the named-preference rows in their order, each standing for an
// option of a matching kind, and every persistence name used by one option only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_core/preference_options.h"
#include "app_core/preference_table.h"

using namespace app_core;

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The kind of a named preference that stands for an option of the type.
TPreference_Kind kind_of(TOption_Type type) {
  switch (type) {
    case TOption_Type::Boolean: return KIND_BOOLEAN;
    case TOption_Type::Text: return KIND_TEXT;
    case TOption_Type::Real: return KIND_REAL;
    default: return KIND_INTEGER;
  }
}

}  // namespace

TEST(PreferenceTable, RowsInTheirOrderWithKindPathAndName) {
  const TPreferences_Information_List& table = Preference_Table();
  ASSERT_EQ(table.Count(), 119);
  struct Row {
    int32_t index, help_context;
    TPreference_Kind kind;
    const char* path;
    const char* name;
  };
  const Row rows[] = {
      {0, 200, KIND_BOOLEAN, "Application\\MDI", "APPLICATION_MDI"},
      {8, 235, KIND_BOOLEAN, "Autoscroll\\Enabled", "AUTOSCROLL_ENABLED"},
      {27, 150, KIND_INTEGER, "Footnotes\\Height", "FOOTNOTES_HEIGHT"},
      {36, 139, KIND_CHOICE_GROUP, "Default Alignment", ""},
      {104, 1110, KIND_CHOICE_GROUP, "Scrolling\\Bible\\Large", ""},
      {105, 1109, KIND_CHOICE_GROUP, "Scrolling\\Bible\\Small", ""},
      {109, 150, KIND_INTEGER, "Footnotes\\Height", "FOOTNOTE_PANE_PERCENTAGE"},
      {117, 26157, KIND_BOOLEAN, "Internet\\Check_Updates", "CHECK_UPDATES"},
      {118, 180, KIND_INTEGER, "UI\\Tab positioning", "TAB_POSITIONING"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    const TPreferences_Information& item = table.Get_Item(r.index);
    EXPECT_EQ(item.Help_Context, r.help_context);
    EXPECT_EQ(item.Kind, r.kind);
    EXPECT_EQ(item.Path, r.path);
    EXPECT_EQ(item.Name, r.name);
  }
  EXPECT_EQ(table.Index_Of_Help_Context(150), 27);  // the first of its two rows
  EXPECT_EQ(table.Index_Of_Help_Context(180), 118);
  EXPECT_EQ(table.Index_Of_Help_Context(4711), -1);
  EXPECT_THROW(table.Get_Item(119), std::out_of_range);
}

// Each row names an option by its persistence name, with the kind of the option's type, apart
// from the choice groups (kind 0) and "CHECK_UPDATES", a byte that is read as a boolean; and
// each named preference that an option carries is a row of the table once.
TEST(PreferenceTable, EveryRowStandsForItsOption) {
  const TPreferences_Information_List& table = Preference_Table();
  std::set<int32_t> groups;
  for (const TPreference_Group_Row& group : Preference_Group_Rows()) groups.insert(group.Help_Context);
  std::map<std::pair<int32_t, std::string>, int> seen;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const TPreferences_Information& row = table.Get_Item(i);
    SCOPED_TRACE(row.Path);
    ++seen[{row.Help_Context, row.Name}];
    if (groups.count(row.Help_Context)) {
      EXPECT_EQ(row.Kind, KIND_CHOICE_GROUP);
      EXPECT_EQ(Find_Preference_Option(row.Path), nullptr);
      continue;
    }
    const TPreference_Option* option = Find_Preference_Option(row.Path);
    ASSERT_NE(option, nullptr);
    if (row.Kind == KIND_CHOICE_GROUP) {
      EXPECT_TRUE(row.Name.empty());
    } else if (row.Help_Context == 26157) {
      EXPECT_EQ(option->Type, TOption_Type::Byte);
      EXPECT_EQ(row.Kind, KIND_BOOLEAN);
    } else {
      EXPECT_EQ(row.Kind, kind_of(option->Type));
    }
  }
  size_t carried = groups.size();
  for (const TPreference_Option& option : Preference_Options())
    for (const TPreference_Row& row : option.Rows) {
      ++carried;
      EXPECT_EQ((seen[{row.Help_Context, row.Name}]), 1) << option.Path << " " << row.Help_Context;
    }
  EXPECT_EQ(carried, 119u);
}

// Every option is read and written under exactly one name: no two options share a persistence
// name (letter case aside, as the stores compare names), no two rows of the table share a path
// but the two rows of help context 150, and no two share a NAME.
TEST(PreferenceTable, PersistenceNamesAreUnique) {
  std::map<std::string, std::string> owners;
  for (const TPreference_Option& option : Preference_Options()) {
    if (!option.Persisted) continue;
    const auto [it, added] = owners.emplace(lower(option.Path), option.Path);
    EXPECT_TRUE(added) << option.Path << " and " << it->second;
    EXPECT_EQ(Find_Preference_Option(option.Path), &option);
  }
  const TPreferences_Information_List& table = Preference_Table();
  std::map<std::string, int32_t> paths, names;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const TPreferences_Information& row = table.Get_Item(i);
    const auto [path, new_path] = paths.emplace(lower(row.Path), row.Help_Context);
    if (!new_path) {
      EXPECT_TRUE(row.Help_Context == 150 && path->second == 150) << row.Path;
    }
    if (!row.Name.empty()) {
      EXPECT_TRUE(names.emplace(row.Name, row.Help_Context).second) << row.Name;
    }
  }
  EXPECT_EQ(paths.size(), 118u);
}

// The controls of the options dialog that show each option: on which page, and the buttons of a
// group in the order of its values. A control shows one option, apart from "Both_Units", which
// shows both map units.
TEST(PreferenceTable, OptionsAndTheirDialogControls) {
  struct Case {
    const char* path;
    char page;
    std::vector<std::string> controls;
  };
  const Case cases[] = {
      {"Annotations\\Height", 'B', {"Annotation_Pane_Size"}},
      {"Scrolling\\Bible\\Large page", 'S', {"Bible_Page", "Bible_Chapter"}},
      {"Toolbars\\XRef Toolbar\\Position",
       'B',
       {"XRef_Toolbar_Top", "XRef_Toolbar_Bottom", "XRef_Toolbar_Left", "XRef_Toolbar_Right"}},
      {"Default Alignment",
       'A',
       {"Default_Alignment", "Left_Alignment", "Right_Alignment", "Center_Alignment", "Full_Alignment"}},
      {"Status bar\\Position", 'A', {"Status_Bar_Top", "Status_Bar_Bottom"}},
      {"Error Font", 'C', {"Error_Fonts"}},
      {"Hints\\Delay", 'B', {"Hint_Delay"}},
      {"Fit bitmaps", 'A', {"Fit_Bitmaps"}},
      {"Menus\\Collapse", 0, {}},
      {"Windows\\Sizes\\Bible", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const TPreference_Option* option = Find_Preference_Option(c.path);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->Page, c.page);
    EXPECT_EQ(option->Controls, c.controls);
  }
  std::map<std::string, std::string> shown_by;
  for (const TPreference_Option& option : Preference_Options()) {
    SCOPED_TRACE(option.Path);
    EXPECT_EQ(option.Page == 0, option.Controls.empty());
    if (option.Page != 0) {
      EXPECT_NE(std::string("BASC").find(option.Page), std::string::npos);
    }
    for (const std::string& control : option.Controls) {
      const auto [it, added] = shown_by.emplace(control, option.Path);
      if (!added) {
        EXPECT_EQ(control, "Both_Units") << it->second;
      }
    }
  }
}
