// Template registration with the main window's controls there: the reference bar, the work and
// sub-reference boxes a template asks for (on local toolbars 1 and 3, with their menu items under
// the template's menu item), the refusal of the main menu's own first items, and the template's
// toolbar group inside "Embeddings".
#include <gtest/gtest.h>

#include <QMenu>
#include <algorithm>
#include <QTest>

#include "app_core/categories.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/menu_factories.h"
#include "app_core/program_controls.h"
#include "app_core/reference_edits.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/pane_control.h"
#include "app_script/reference_boxes.h"
#include "app_script/script_class.h"
#include "app_shell/outline_reference_edit_box.h"
#include "app_shell/pane_parts.h"
#include "app_shell/reference_edit_factory.h"
#include "app_shell/selection_box.h"
#include "app_shell/tool_controls.h"
#include "app_shell/toolbar.h"
#include "command_frame_fixture.h"
#include "empty_option_store.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"

namespace {

using command_frame_test::Command_Frame_Test;

class Reference_Bars : public Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    foundation::Fill_Kind_Nouns();
    app_shell::Start_Reference_Edits();
    saved_split = app_core::Preferences().Split_Up_Downs;
    saved_size = app_core::Preferences().Toolbars_Local_Tool_Size;
    app_core::Preferences().Toolbars_Local_Tool_Size = 20;
    app_script::Free_Script_Class_List();
  }
  void TearDown() override {
    app_script::Free_Script_Class_List();
    app_core::Preferences().Split_Up_Downs = saved_split;
    app_core::Preferences().Toolbars_Local_Tool_Size = saved_size;
    app_shell::Finish_Reference_Edits();
    Command_Frame_Test::TearDown();
  }
  // A template of the kind asking for a reference bar, with a menu item when asked.
  app_script::TScript_Class& register_class(const std::string& name, uint8_t kind, bool with_menu,
                                            bool key_box = true, bool work_box = false) {
    auto script_class = std::make_unique<app_script::TScript_Class>();
    script_class->Name = name;
    script_class->Base_Code = 90000 + 500 * app_script::Script_Class_List().Count();
    script_class->Data_Kind = kind;
    script_class->Template_Toolbar_Group = name;
    script_class->Has_Key_Box = key_box;
    script_class->Has_Work_Box = work_box;
    if (with_menu) script_class->Menu_Item = app_core::Create_Menu_Item(name, "", 0, {}, true, true)->Action();
    const int32_t index = app_script::Register_Class(std::move(script_class));
    EXPECT_GE(index, 0);
    return *app_script::Script_Class_List().Get_Item(index);
  }
  std::vector<QWidget*> bar(int i, const std::string& group) { return frame->Toolbar(false, i)->Group_Controls("", group); }
  // Each item's caption, with a tab and its key when it has one.
  static std::vector<std::string> item_captions(QAction* menu_item) {
    std::vector<std::string> out;
    if (menu_item && menu_item->menu())
      for (QAction* a : menu_item->menu()->actions())
        out.push_back(a->text().toStdString() +
                      (a->shortcut().isEmpty() ? "" : "\t" + a->shortcut().toString(QKeySequence::PortableText).toStdString()));
    return out;
  }

  bool saved_split = false;
  int32_t saved_size = 0;
  command_frame_test::TEmpty_Option_Store options;
};

// With "Split up downs" the previous and next buttons stand alone with the local tool size;
// without it they are the halves of one up-down before the edit. A template without a menu item
// gets the controls but no menu items.
TEST_F(Reference_Bars, UpDownsSplitOrJoinedAndTheMenuItems) {
  struct Case {
    bool split;
    bool menu;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.split) + " " + std::to_string(c.menu));
    app_core::Preferences().Split_Up_Downs = c.split;
    const std::string name = "Bible Bar " + std::to_string(n++);
    app_script::TScript_Class& bible = register_class(name, foundation::DK_Bible, c.menu);
    auto* edit = app_core::As_Reference_Edit(bible.Key_Box);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Edit_Kind(), app_core::TReference_Edit_Kind::Bible_Reference_Combo);
    EXPECT_EQ(edit->Help_Context(), 25000 + foundation::DK_Bible);
    const std::vector<QWidget*> controls = bar(1, name);
    ASSERT_EQ(controls.size(), c.split ? 3u : 2u);
    EXPECT_EQ(controls.back(), bible.Key_Box);
    if (c.split) {
      for (int i = 0; i < 2; ++i) {
        auto* button = dynamic_cast<app_core::TProgram_Speed_Button*>(controls[size_t(i)]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(controls[size_t(i)]->size(), QSize(20, 20));
        EXPECT_EQ(button->Command.Number, i == 0 ? 28 : 27);
        EXPECT_EQ(button->Class_Name, name);
      }
    } else {
      EXPECT_NE(dynamic_cast<app_shell::TVLDR_Up_Down*>(controls[0]), nullptr);
      EXPECT_EQ(controls[0]->height(), bible.Key_Box->height());
    }
    // The buttons (and the menu items) are linked with the edit as previous and next.
    ASSERT_EQ(edit->Previous_Controls().size(), c.menu ? 2u : 1u);
    ASSERT_EQ(edit->Next_Controls().size(), c.menu ? 2u : 1u);
    EXPECT_EQ(app_core::As_Speed_Button(edit->Previous_Controls()[0])->Enabled_Hint, "Previous verse");
    EXPECT_EQ(app_core::As_Speed_Button(edit->Next_Controls()[0])->Disabled_Hint, "No next verse");
    EXPECT_EQ(app_core::As_Speed_Button(edit->Next_Controls()[0])->Enabled_Help_Context, 25000 + 3 + 1);
    if (c.menu) {
      EXPECT_EQ(item_captions(bible.Menu_Item),
                (std::vector<std::string>{"P&revious verse\tCtrl+U", "Ne&xt verse\tCtrl+D", "New &verse\tCtrl+R"}));
      EXPECT_EQ(edit->Linked_Items().size(), 1u);
    } else {
      EXPECT_TRUE(edit->Linked_Items().empty());
    }
    // The template's group inside "Embeddings", hidden, on the toolbars but the second ones.
    EXPECT_FALSE(frame->Toolbar(true, 0)->Group_Visible(app_script::EMBEDDINGS_GROUP, name));
    EXPECT_TRUE(frame->Toolbar(false, 2)->Set_Group_Visible(app_script::EMBEDDINGS_GROUP, name, false));
    EXPECT_FALSE(frame->Toolbar(true, 1)->Set_Group_Visible(app_script::EMBEDDINGS_GROUP, name, false));
  }
  EXPECT_TRUE(errors.lines.empty());
}

// A book template's edit is the outline edit, followed by the map button; each kind has its edit.
TEST_F(Reference_Bars, TheEditOfEachKindAndTheMapButtonOfBooks) {
  app_core::Preferences().Split_Up_Downs = true;
  struct Case {
    uint8_t kind;
    app_core::TReference_Edit_Kind edit;
    size_t controls;
    int32_t level;
  } cases[] = {
      {foundation::DK_Book, app_core::TReference_Edit_Kind::Outline_Edit, 4, -1},
      {foundation::DK_Commentary_Chapter, app_core::TReference_Edit_Kind::Bible_Range_Combo, 3, 1},
      {foundation::DK_Commentary_Book, app_core::TReference_Edit_Kind::Bible_Range_Combo, 3, 0},
      {foundation::DK_Lexicon, app_core::TReference_Edit_Kind::Strongs_Combo, 3, -1},
      {foundation::DK_Map, app_core::TReference_Edit_Kind::Selection_Box, 3, -1},
      {foundation::DK_Encyclopedia, app_core::TReference_Edit_Kind::Selection_Box, 3, -1},
  };
  for (const Case& c : cases) {
    const std::string name = std::string("Kind ") + foundation::Data_Kind_Name(c.kind);
    SCOPED_TRACE(name);
    app_script::TScript_Class& script_class = register_class(name, c.kind, true);
    auto* edit = app_core::As_Reference_Edit(script_class.Key_Box);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Edit_Kind(), c.edit);
    EXPECT_EQ(edit->Level(), c.level);
    const std::vector<QWidget*> controls = bar(1, name);
    ASSERT_EQ(controls.size(), c.controls);
    EXPECT_EQ(controls[2], script_class.Key_Box);
    if (c.kind == foundation::DK_Book) {
      auto* map = app_core::As_Speed_Button(controls[3]);
      ASSERT_NE(map, nullptr);
      EXPECT_EQ(map->Command.Number, 83);
      EXPECT_EQ(map->Enabled_Hint, "Click here to select map");
      EXPECT_EQ(map->Disabled_Hint, "No maps available");
      EXPECT_NE(dynamic_cast<app_shell::TOutline_Reference_Edit_Box*>(script_class.Key_Box), nullptr);
      EXPECT_EQ(item_captions(script_class.Menu_Item).back(), "Select a map...");
    }
    if (c.edit == app_core::TReference_Edit_Kind::Selection_Box) {
      const bool pictures = c.kind == foundation::DK_Map;
      EXPECT_EQ(edit->Sorted(), !pictures);
      EXPECT_EQ(edit->Dialog_Button_Visible(), pictures);
    }
  }
}

// The work box: speed buttons on local toolbar 3 in the tabbed interface with the new-work menu
// item; caption buttons on toolbar 1 in the classic interface, without it.
TEST_F(Reference_Bars, TheWorkBoxInBothInterfaces) {
  app_core::Preferences().Split_Up_Downs = true;
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic);
    app_core::Classic_UI = classic;
    const std::string name = classic ? "Classic Works" : "Tabbed Works";
    app_script::TScript_Class& script_class = register_class(name, foundation::DK_Commentary_Verse, true, false, true);
    auto* box = app_core::As_Reference_Edit(script_class.Work_Box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Edit_Kind(), app_core::TReference_Edit_Kind::Work_Selection_Box);
    EXPECT_EQ(box->Hint_Text(), "Click here to change to a new Commentary");
    EXPECT_EQ(bar(3, name).size(), classic ? 0u : 2u);
    EXPECT_EQ(bar(1, name).size(), classic ? 3u : 1u);
    EXPECT_EQ(script_class.Key_Box, nullptr);
    std::vector<std::string> items = item_captions(script_class.Menu_Item);
    EXPECT_EQ(items.size(), classic ? 2u : 3u);
    if (!classic) EXPECT_EQ(items.back(), "Ne&w Commentary");
  }
}

// A template's key box serves the pane bound to it: a typed entry ended with Enter selects the
// entry it names, letter case and blanks aside, before the pane hears of it; stepping controls
// follow what the pane allows.
TEST_F(Reference_Bars, TheKeyBoxServesThePaneBoundToIt) {
  app_script::TScript_Class& script_class = register_class("Topics", foundation::DK_Encyclopedia, true);
  app_script::TReference_Box* box = app_script::Reference_Box_Of(script_class.Key_Box);
  auto* edit_box = dynamic_cast<app_shell::TVLDR_Reference_Edit_Box*>(script_class.Key_Box);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(edit_box, nullptr);
  ASSERT_TRUE(box->Is_Selection_Box());
  box->Set_Source({"FAITH", "GRACE", "HOPE"});
  EXPECT_EQ(box->Get_Item_Index(), -1);
  int changes = 0;
  int32_t seen = -2;
  box->On_Change = [&] {
    ++changes;
    seen = box->Get_Item_Index();
  };
  struct Tcase {
    const char* typed;
    int32_t index;
  };
  for (const Tcase& c : {Tcase{"grace", 1}, Tcase{" Hope ", 2}, Tcase{"LOVE", -1}, Tcase{"FAITH", 0}}) {
    SCOPED_TRACE(c.typed);
    changes = 0;
    edit_box->Edit()->setText(c.typed);
    QTest::keyClick(edit_box->Edit(), Qt::Key_Return);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, c.index);
    EXPECT_EQ(box->Box_Key(), c.index);
  }
  box->Set_Item_Index(2);
  EXPECT_EQ(box->Box_Text(), "HOPE");
  box->On_Change = nullptr;

  const auto& next = app_core::As_Reference_Edit(script_class.Key_Box)->Next_Controls();
  ASSERT_FALSE(next.empty());
  for (bool enabled : {false, true}) {
    box->Enable_Next_Controls(enabled);
    for (QObject* control : next)
      if (auto* widget = qobject_cast<QWidget*>(control)) EXPECT_EQ(widget->isEnabled(), enabled);
  }
}

// A catalogue entry without an engine: its name, the kinds it holds, its category keyword, hidden
// or not.
class Tshelved_work final : public app_core::TReference_Work_Info {
 public:
  Tshelved_work(const std::string& name, std::vector<uint8_t> kinds, const std::string& keyword, bool hidden)
      : TReference_Work_Info(-1), name_(name), kinds_(std::move(kinds)) {
    if (!keyword.empty()) Add_Category(keyword);
    Keep_Hidden(hidden);
  }
  std::string Full_Name() const override { return name_; }
  bool Has_Kind(uint8_t kind) const override {
    return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
  }

 private:
  std::string name_;
  std::vector<uint8_t> kinds_;
};

// The work box of a pane without a works list offers the works of the pane's category that hold
// a kind compatible with the template's: folders walked, each work once, hidden works and works
// filed for a kind they do not hold left out. A category that offers none gives way to the one
// that files the pane's work: the work's own keyword's, else the template kind's, else the first.
// A works list the pane was given is kept, with the pane's work added.
TEST_F(Reference_Bars, TheWorkBoxOffersTheWorksOfTheCategoryForThePanesKind) {
  using namespace foundation;
  app_shell::Start_Pane_Parts();
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  catalogue.Clear();
  app_core::TCategory_List& categories = app_core::Category_List();
  categories.Clear();
  const auto work = [&](const std::string& name, std::vector<uint8_t> kinds, const std::string& keyword = "",
                        bool hidden = false) {
    return catalogue.Add(new Tshelved_work(name, std::move(kinds), keyword, hidden));
  };
  const int32_t sowing = work("Sowing", {DK_Book}, "GENERAL BOOKS"), reaping = work("Reaping", {DK_Book}, "ELSEWHERE"),
                hidden = work("Hidden Book", {DK_Book}, "GENERAL BOOKS", true), not_book = work("Not A Book", {DK_Map}),
                nave = work("Nave", {DK_Encyclopedia}, "DICTIONARIES AND ENCYCLOPEDIAS"),
                smith = work("Smith", {DK_Encyclopedia}), gcide = work("GCIDE", {DK_Dictionary}, "WORD STUDIES"),
                webster = work("Webster", {DK_Dictionary}), farm = work("Farm Maps", {DK_Map, DK_Map_Legend}),
                legend = work("Farm Legend", {DK_Map_Legend}), loose = work("Loose Topics", {DK_Encyclopedia}),
                unfiled = work("Unfiled", {DK_Book});
  const auto category = [&](const std::string& caption, uint8_t kind,
                            std::vector<std::pair<int32_t, uint8_t>> entries, const std::string& folder = "",
                            std::vector<std::pair<int32_t, uint8_t>> in_folder = {}) {
    const int32_t index = categories.Add_Category(false, caption, kind);
    app_core::TCategory_Entry_List& shelf = *categories.Get_Item(index)->Bookshelf;
    for (const auto& [w, k] : entries) shelf.Add_Entry(w, k, 0, 0, "");
    if (!folder.empty()) {
      app_core::TCategory_Entry_List* sub = shelf.Add_Folder(folder);
      for (const auto& [w, k] : in_folder) sub->Add_Entry(w, k, 0, 0, "");
    }
    return index;
  };
  const int32_t maps = category("MAPS", DK_Map, {{farm, DK_Map}, {legend, DK_Map_Legend}});
  const int32_t books = category("GENERAL BOOKS", DK_Book,
                                 {{sowing, DK_Book}, {nave, DK_Encyclopedia}, {hidden, DK_Book}, {not_book, DK_Book}},
                                 "More", {{reaping, DK_Book}, {sowing, DK_Book}});
  const int32_t encyclopedias = category("DICTIONARIES AND ENCYCLOPEDIAS", DK_Encyclopedia,
                                         {{nave, DK_Encyclopedia}, {gcide, DK_Dictionary}, {smith, DK_Encyclopedia}});
  const int32_t word_studies = category("WORD STUDIES", DK_Dictionary, {{gcide, DK_Dictionary}, {webster, DK_Dictionary}});
  const int32_t extra = category("EXTRA", DK_HTML, {{loose, DK_Encyclopedia}});
  const int32_t none = -1;

  app_script::TScript_Class* templates[40] = {};
  for (uint8_t kind : {DK_Book, DK_Encyclopedia, DK_Dictionary, DK_Map})
    templates[kind] = &register_class(std::string("Boxed ") + Data_Kind_Name(kind), kind, false, false, true);
  struct Tcase {
    const char* what;
    uint8_t kind;
    int32_t work, category;
    std::vector<int32_t> given;
    std::vector<std::string> listed;
    int32_t category_after;
  } cases[] = {
      {"a book: its folder walked, each work once, no hidden book, no work filed without the kind", DK_Book, sowing,
       books, {}, {"Sowing", "Reaping"}, books},
      {"an encyclopedia beside a dictionary in its category", DK_Encyclopedia, smith, encyclopedias, {},
       {"Nave", "Smith"}, encyclopedias},
      {"a dictionary in the encyclopedias' category", DK_Dictionary, gcide, encyclopedias, {}, {"GCIDE"},
       encyclopedias},
      {"a map and its legend", DK_Map, farm, maps, {}, {"Farm Maps", "Farm Legend"}, maps},
      {"a category without the kind: the work's own keyword's", DK_Dictionary, gcide, books, {},
       {"GCIDE", "Webster"}, word_studies},
      {"no category: the work's own keyword's", DK_Book, sowing, none, {}, {"Sowing", "Reaping"}, books},
      {"a keyword naming no category: the template kind's", DK_Book, reaping, maps, {}, {"Sowing", "Reaping"}, books},
      {"neither files the work: the first category that does", DK_Encyclopedia, loose, maps, {}, {"Loose Topics"},
       extra},
      {"filed nowhere: the pane's work alone", DK_Book, unfiled, none, {}, {"Unfiled"}, none},
      {"a works list given is kept, the pane's work added", DK_Dictionary, gcide, word_studies, {webster},
       {"Webster", "GCIDE"}, word_studies},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    app_script::TVLDR_Control pane;
    pane.Set_Script_Name(templates[c.kind]->Name);
    pane.Data_Kind = c.kind;
    pane.Category_Index = c.category;
    pane.Works_List = c.given;
    pane.Set_Pane_Reference_Work(c.work);
    pane.Fill_Work_Box();
    app_script::TReference_Box& box = *pane.Work_Box();
    std::vector<std::string> listed;
    for (int32_t i = 0; i < box.Item_Count(); ++i) listed.push_back(box.Get_Item_Text(i));
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(box.Box_Text(), app_core::Reference_Work_Name(c.work));
    EXPECT_EQ(box.Box_Enabled(), c.listed.size() > 1);
    EXPECT_EQ(pane.Category_Index, c.category_after);
    // The pane steps through what its box lists.
    EXPECT_EQ(pane.Works_List.size(), c.listed.size());
    pane.Set_Pane_Reference_Work(-1);
  }
  categories.Clear();
  catalogue.Clear();
  app_shell::Finish_Pane_Parts();
}

// A template whose menu item is one of the main menu's first two is refused with a log line.
TEST_F(Reference_Bars, TheMainMenusOwnItemsAreRefused) {
  QAction* file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true)->Action();
  frame->Main_Menu()->addAction(file);
  auto script_class = std::make_unique<app_script::TScript_Class>();
  script_class->Name = "Inside";
  script_class->Base_Code = 95000;
  script_class->Menu_Item = file;
  const int32_t count = app_script::Script_Class_List().Count();
  EXPECT_EQ(app_script::Register_Class(std::move(script_class)), -1);
  EXPECT_EQ(app_script::Script_Class_List().Count(), count);
}

}  // namespace
