// The bookshelf categories read from a category file and the choice of works their menus offer,
// over a command frame and a catalogue of the program's own works made by the test: categories,
// nests, buttons and keys read back; damaged text read as far as it goes; the kind endings of
// two items of one work, the folding of one-item levels, the commands of the Pathmark items; and
// the Bibles' open command not turned into a menu by the dropdown preference.
#include <gtest/gtest.h>

#include <QMenu>

#include "app_core/categories.h"
#include "app_core/category_tools.h"
#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_display/fake_reference_work.h"
#include "app_script/category_commands.h"
#include "app_shell/bookshelf_commands.h"
#include "app_shell/category_file.h"
#include "app_shell/toolbar.h"
#include "command_frame_fixture.h"
#include "empty_option_store.h"
#include "foundation/data_kinds.h"

namespace {

using namespace foundation;
using app_core::TCategory;
using app_core::TCategory_Entry_List;
using app_shell::TRW_Candidate;

// No window templates: every kind is shown by class 0.
struct No_Templates final : app_core::TScript_Class_Registry, app_core::TScript_Class_Facts_Source {
  int32_t Find_Script_Class(uint8_t) override { return 0; }
  int32_t Find_Script_Class_By_Name(const std::string&) override { return 0; }
  bool Class_Facts(int32_t, app_core::TScript_Class_Facts&) override { return false; }
  int32_t Class_Index(const std::string&) override { return -1; }
};

class Bookshelf_Commands : public command_frame_test::Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    app_core::Set_Script_Class_Registry(&templates);
    app_core::Set_Script_Class_Facts_Source(&templates);
    app_script::Start_Category_Commands();
    file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
    bookshelf = app_core::Create_Menu_Item("Bookshelf", "", 0, {}, true, true);
    file->Add_Item(bookshelf);
    frame->Main_Menu()->addAction(file->Action());
    Add_Works({"King James Version", "Scofield Reference Notes", "Matthew Henry", "Bible Atlas", "Hidden Notes"});
    app_core::Reference_Work_List().Get_Item(HIDDEN)->Set_Hidden(true);
    saved_dropdowns = app_core::Preferences().Button_Dropdowns;
  }
  void TearDown() override {
    app_core::Preferences().Button_Dropdowns = saved_dropdowns;
    app_shell::Remove_Bookshelf_Commands();
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_script::Stop_Category_Commands();
    app_core::Set_Script_Class_Registry(nullptr);
    app_core::Set_Script_Class_Facts_Source(nullptr);
    Command_Frame_Test::TearDown();
  }
  static std::vector<std::string> captions(const std::vector<TRW_Candidate>& level) {
    std::vector<std::string> out;
    for (const TRW_Candidate& item : level) out.push_back(item.Caption + (item.Children.empty() ? "" : "/"));
    return out;
  }
  TCategory& category(const std::string& caption) {
    const int32_t index = app_core::Category_List().Find_Name(caption);
    EXPECT_GE(index, 0) << caption;
    return *app_core::Category_List().Get_Item(index);
  }

  static constexpr int32_t KJV = 0, SCOFIELD = 1, HENRY = 2, ATLAS = 3, HIDDEN = 4;
  command_frame_test::TEmpty_Option_Store options;
  No_Templates templates;
  app_core::TProgram_Menu_Item *file = nullptr, *bookshelf = nullptr;
  bool saved_dropdowns = false;
};

// What the organize dialog writes, by hand: a commentary category before the Bibles, with
// buttons, keys, helps, a sub-category and works (one not catalogued), then the Bibles.
const char* const CATEGORY_FILE =
    "<header>VLDR Category Outline V1<\\header>\r\n<body>\r\n"
    "<reference works>\r\n<reference work><full name>Matthew Henry<\\full name><short name>Matthew<\\short name>"
    "<\\reference work>\r\n<\\reference works>\r\n"
    "<category>C&ommentaries<#section=dk_commentary>"
    "<open button><glyph name>COMMENTARY_OPEN_BUTTON<\\glyph name><enabled hint>Commentaries<\\enabled hint>"
    "<disabled hint>No Commentaries available<\\disabled hint><#glyph count=2><#alt glyph count=x><\\open button>"
    "<xref button><glyph name>COMMENTARY_XREF_BUTTON<\\glyph name><enabled hint>Commentaries on $r<\\enabled hint>"
    "<\\xref button><hint path>Commentary<\\hint path><#menu help=80><#spacing=1>"
    "<open key>72<#ctrl><\\open key><xref key><#shift>12<#alt><\\xref key><#enabled help=77><#disabled help=78>"
    "<nest>Scofield Notes [Commentary_Verse]<reference work>scofield reference notes<\\reference work><\\nest>"
    "<nest>Older<nest>Matthew Henry [Commentary_Verse]<reference work>Matthew<\\reference work><\\nest>"
    "<nest>Lost [Commentary]<reference work>Nobody's Notes<\\reference work><\\nest><\\nest>"
    "<\\category>\r\n"
    "<category>&Bibles<#section=DK_Bible><open button><glyph name>BOOK_BUTTON<\\glyph name><\\open button>"
    "<nest>King James Version [Bible]<reference work>King James Version<\\reference work><\\nest><\\category>\r\n"
    "<\\body>\r\n";

TEST_F(Bookshelf_Commands, ACategoryFileReplacesTheCategoriesWithItsOwn) {
  app_core::Category_List().Add_Category(true, "Old Shelf", DK_Book);
  app_shell::Parse_Category_File(CATEGORY_FILE);
  app_core::TCategory_List& categories = app_core::Category_List();
  ASSERT_EQ(categories.Count(), 2);
  // The Bibles come first though the file has them second; the numbers start again at 277.
  EXPECT_EQ(categories.Get_Item(0)->Caption, "&Bibles");
  TCategory& commentaries = category("C&ommentaries");
  EXPECT_EQ(commentaries.Bookshelf->Command, 277);
  EXPECT_EQ(commentaries.Kind, DK_Commentary);
  EXPECT_EQ(commentaries.Menu_Help, 80);
  EXPECT_EQ(commentaries.Spacing, 1);
  EXPECT_EQ(commentaries.Category_Hint_Path, "Commentary");
  EXPECT_EQ(commentaries.Open_Key, 72);
  EXPECT_EQ(commentaries.Open_Shift, 4);
  EXPECT_EQ(commentaries.Cross_Reference_Key, 12);
  EXPECT_EQ(commentaries.Cross_Reference_Shift, 3);
  EXPECT_NE(commentaries.Open_Button, nullptr);
  EXPECT_NE(commentaries.Cross_Reference_Button, nullptr);
  EXPECT_EQ(commentaries.Pathmark_Button, nullptr);
  EXPECT_EQ(category("&Bibles").Open_Button, nullptr);  // the Bibles' buttons are the Bible toolbar's
  // The same tree in each of the three lists: a work, then a sub-category with the other work; the
  // work that is not catalogued is left out.
  for (TCategory_Entry_List* list : {commentaries.Bookshelf, commentaries.Cross_References, commentaries.Pathmarkers}) {
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Get_Item(0)->Caption, "Scofield Notes");
    EXPECT_EQ(list->Get_Item(0)->Work, SCOFIELD);
    EXPECT_EQ(list->Get_Item(0)->Kind, DK_Commentary_Verse);
    ASSERT_NE(list->Get_Item(1)->Sub_Entries, nullptr);
    EXPECT_EQ(list->Get_Item(1)->Caption, "Older");
    ASSERT_EQ(list->Get_Item(1)->Sub_Entries->Count(), 1);
    EXPECT_EQ(list->Get_Item(1)->Sub_Entries->Get_Item(0)->Work, HENRY);
  }
  // "File" > "Bookshelf" holds the file's categories only (each caption with a tab and its key).
  std::vector<std::string> items;
  for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*bookshelf)) {
    const QKeySequence key = item->Action()->shortcut();
    items.push_back(item->Action()->text().toStdString() + (key.isEmpty() ? "" : "\t" + key.toString().toStdString()));
  }
  EXPECT_EQ(items, (std::vector<std::string>{"C&ommentaries\tCtrl+H", "&Bibles"}));
}

TEST_F(Bookshelf_Commands, ButtonAndKeyPartsAndDamagedText) {
  app_core::TCategory_Information record;
  app_shell::Parse_Button_Information(record, "<glyph name>A<<B<\\glyph name><#glyph count=zwei><enabled hint>On $r<\\enabled hint>");
  EXPECT_EQ(record.Glyph_Name, "A<<B");  // element contents are taken as they stand
  EXPECT_EQ(record.Glyph_Count, 1);
  EXPECT_EQ(record.Enabled_Hint, "On $r");
  app_core::TCategory_Information key;
  app_shell::Parse_Shortcut_Key(key, "<#alt>5<#shift>66");
  EXPECT_EQ(key.Key, 66);
  EXPECT_EQ(key.Shift, 3);
  // Text cut off inside a nest: the category and its work as far as they were read.
  for (const char* text : {"<body><category>&Maps<#section=DK_Map_Legend><nest>Atlas [Map_Legend]<reference work>Bible Atlas",
                           "<body><category>&Maps<#section=DK_MAP_LEGEND><nest>Atlas [Map_Legend]<reference work>Bible Atlas<\\reference work><\\ne"}) {
    SCOPED_TRACE(text);
    app_shell::Parse_Category_File(text);
    ASSERT_EQ(app_core::Category_List().Count(), 1);
    TCategory& maps = category("&Maps");
    EXPECT_EQ(maps.Kind, DK_Map_Legend);
    ASSERT_EQ(maps.Bookshelf->Count(), 1);
    EXPECT_EQ(maps.Bookshelf->Get_Item(0)->Work, ATLAS);
  }
  // Nothing but noise: no categories, no crash.
  for (const char* text : {"", "<", "<body>", "<body><category>", "<body><category><#section=><nest><\\nest>", "<<<>>>"}) {
    app_shell::Parse_Category_File(text);
    EXPECT_EQ(app_core::Category_List().Count(), 0) << text;
  }
}

// Cross-reference and Pathmark lists built in place: kind endings, folding, commands.
TEST_F(Bookshelf_Commands, TheChoiceOfWorksForTheMenus) {
  const int32_t index = app_core::Category_List().Add_Category(true, "C&ommentaries", DK_Commentary);
  TCategory& shelf = *app_core::Category_List().Get_Item(index);
  for (TCategory_Entry_List* list : {shelf.Cross_References, shelf.Pathmarkers}) {
    list->Add_Entry(SCOFIELD, DK_Commentary_Verse, 0, 0, "Scofield Reference Notes");
    list->Add_Entry(SCOFIELD, DK_Commentary_Chapter, 0, 0, "Scofield &Reference Notes");
    list->Add_Entry(HIDDEN, DK_Commentary_Verse, 0, 0, "Hidden Notes");
    list->Add_Folder("Older")->Add_Entry(HENRY, DK_Commentary_Verse, 0, 0, "Henry");
    TCategory_Entry_List* maps = list->Add_Folder("Maps");
    maps->Add_Entry(ATLAS, DK_Map_Legend, 0, 0, "Atlas");
    maps->Add_Entry(KJV, DK_Bible, 0, 0, "KJV");
    list->Add_Folder("Empty")->Add_Entry(HIDDEN, DK_Commentary_Verse, 0, 0, "Hidden again");
  }
  const auto all = [](const app_core::TCategory_Entry&) { return true; };
  // Two items of Scofield, both captioned with its name: each gets its kind; the hidden work and
  // the folder left without items go; the one-commentary folder folds only with the preference.
  app_shell::TRW_Choice_Options options;
  std::vector<TRW_Candidate> level = app_shell::Select_Candidates(shelf, app_shell::RW_MODE_CROSS_REFERENCE, all, options);
  EXPECT_EQ(captions(level), (std::vector<std::string>{"Scofield Reference Notes (Commentary Verse)",
                                                       "Scofield &Reference Notes (Commentary Chapter)", "Older/", "Maps/"}));
  options.Collapse = true;
  level = app_shell::Select_Candidates(shelf, app_shell::RW_MODE_CROSS_REFERENCE, all, options);
  ASSERT_EQ(captions(level).size(), 4u);
  EXPECT_EQ(level[2].Caption, "Older");
  EXPECT_TRUE(level[2].Children.empty());
  EXPECT_EQ(level[2].Work, HENRY);
  EXPECT_EQ(level[3].Children.size(), 2u);  // two items: no folding
  for (const TRW_Candidate& item : level)
    if (item.Children.empty()) EXPECT_EQ(item.Command, app_shell::SCRIPT_OPEN_CROSS_REFERENCE) << item.Caption;
  // Pathmark items: 216 for a map legend, 235 for a commentary and the rest.
  level = app_shell::Select_Candidates(shelf, app_shell::RW_MODE_PATHMARK, all, options);
  EXPECT_EQ(level[0].Command, app_shell::SCRIPT_OPEN_PATHMARK);
  EXPECT_EQ(level[2].Command, app_shell::SCRIPT_OPEN_PATHMARK);
  EXPECT_EQ(level[3].Children[0].Command, app_shell::SCRIPT_OPEN_PATHMARK_TEXT);
  EXPECT_EQ(level[3].Children[1].Command, app_shell::SCRIPT_OPEN_PATHMARK);
  // A qualifier leaves out the works without anything on the reference.
  level = app_shell::Select_Candidates(shelf, app_shell::RW_MODE_PATHMARK,
                                       [](const app_core::TCategory_Entry& entry) { return entry.Work == ATLAS; }, options);
  EXPECT_EQ(captions(level), (std::vector<std::string>{"Maps/"}));
  // The menu of a choice; invalid modes.
  std::unique_ptr<QMenu> menu(app_shell::Build_RW_Menu(index, app_shell::RW_MODE_PATHMARK, level));
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->menu()->actions().size(), 1);
  EXPECT_THROW(app_shell::Select_Candidates(shelf, 4, all, options), std::invalid_argument);
  EXPECT_THROW(app_shell::Build_RW_Menu(index, 0, level), std::invalid_argument);
}

// With "Button dropdowns" on, a category's open button shows a menu of its works; the Bibles'
// button still opens the first Bible. Numbers that no category holds are not carried out.
TEST_F(Bookshelf_Commands, TheOpenNumbersOfTheCategories) {
  app_shell::Install_Bookshelf_Commands();
  app_shell::Parse_Category_File(CATEGORY_FILE);
  app_core::Preferences().Button_Dropdowns = true;
  TCategory& bibles = category("&Bibles");
  TCategory& commentaries = category("C&ommentaries");
  QObject* button = dynamic_cast<QObject*>(commentaries.Open_Button->Button());
  ASSERT_TRUE(app_shell::Run_Category_Number(bibles.Bookshelf->Command, reinterpret_cast<app_script::TScript_Cell>(button)));
  EXPECT_EQ(app_shell::Last_Category_Action().rfind("open King ", 0), 0u) << app_shell::Last_Category_Action();
  ASSERT_TRUE(app_shell::Run_Category_Number(commentaries.Bookshelf->Command, reinterpret_cast<app_script::TScript_Cell>(button)));
  EXPECT_EQ(app_shell::Last_Category_Action(), "menu 2 items of C&ommentaries");
  // From the menu (no button) the first work opens; so does the fourth number.
  ASSERT_TRUE(app_shell::Run_Category_Number(commentaries.Bookshelf->Command, 0));
  EXPECT_EQ(app_shell::Last_Category_Action().rfind("open Scofield ", 0), 0u) << app_shell::Last_Category_Action();
  ASSERT_TRUE(app_shell::Run_Category_Number(bibles.Bookshelf->Command + 3, 0));
  EXPECT_EQ(app_shell::Last_Category_Action().rfind("open King ", 0), 0u);
  EXPECT_FALSE(app_shell::Run_Category_Number(497, 0));
}

}  // namespace

// The categories written as the organiser writes them read back the same: tools, keys, helps,
// hint path, spacing and the tree of sub-categories and works; a "<" of a caption is kept.
TEST_F(Bookshelf_Commands, TheWrittenCategoriesReadBackTheSame) {
  app_shell::Parse_Category_File(CATEGORY_FILE);
  std::vector<app_shell::TCategory_Outline_Node> outline = app_shell::Current_Category_Outline();
  ASSERT_EQ(outline.size(), 2u);
  app_shell::TCategory_Outline_Node folder;
  folder.Caption = "Old < New";
  outline[1].Children.push_back(folder);
  const std::string text = app_shell::Category_File_Text(outline);
  for (const char* part : {"<reference work><full name>King James Version<\\full name><short name>King<\\short name>"
                           "<\\reference work>\r\n",
                           "<category>C&ommentaries<#section=DK_Commentary><open button><glyph name>COMMENTARY_OPEN_BUTTON"
                           "<\\glyph name><enabled hint>Commentaries<\\enabled hint><disabled hint>No Commentaries available"
                           "<\\disabled hint><#glyph count=2><#alt glyph count=1><\\open button>",
                           "<hint path>Commentary<\\hint path><#menu help=80><#spacing=1><open key>72<#ctrl><\\open key>"
                           "<sref key>0<\\sref key><xref key>12<#shift><#alt><\\xref key><#enabled help=77><#disabled help=78>"
                           "<nest>Scofield Notes [Commentary_Verse]<reference work>Scofield Reference Notes<\\reference work>"
                           "<\\nest><nest>Older<nest>Matthew Henry [Commentary_Verse]<reference work>Matthew Henry"
                           "<\\reference work><\\nest><\\nest><nest>Old << New<\\nest><\\category>\r\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  app_shell::Parse_Category_File(text);
  TCategory& commentaries = category("C&ommentaries");
  EXPECT_EQ(commentaries.Menu_Help, 80);
  EXPECT_EQ(commentaries.Spacing, 1);
  EXPECT_EQ(commentaries.Cross_Reference_Shift, 3);
  ASSERT_NE(commentaries.Open_Button, nullptr);
  EXPECT_EQ(commentaries.Open_Button->Glyph_Counts[0], 2);
  ASSERT_EQ(commentaries.Bookshelf->Count(), 3);
  EXPECT_EQ(commentaries.Bookshelf->Get_Item(2)->Caption, "Old < New");
  EXPECT_EQ(category("&Bibles").Bookshelf->Get_Item(0)->Work, KJV);
  // Written again, the text is the same.
  std::vector<app_shell::TCategory_Outline_Node> again = app_shell::Current_Category_Outline();
  EXPECT_EQ(app_shell::Category_File_Text(again), text);
}
