// The navigation panel's Books tree filled from the book category over a compiled book with a
// two-level outline (fixtures/make_outline_book.sh, three parts of three sections): one top node
// per folder or listed book entry of kind 5 that has something below it, each with a placeholder
// that expanding replaces by the folder's works or the book's outline; the tree is hidden when
// it offers no work; an outline place chosen gives its key to Go and New.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_shell/category_entry_iterator.h"
#include "app_shell/left_panel.h"
#include "app_shell/speed_button.h"
#include "app_shell/two_d_menu.h"
#include "app_shell/xtree_view.h"
#include "outline_book_fixture.h"
#include "foundation/data_kinds.h"

namespace {

using namespace foundation;
using app_shell::TXTree_Node;

void Dump(QTreeWidgetItem* node, int depth, std::vector<std::string>& out) {
  out.push_back(std::string(size_t(depth) * 2, ' ') + node->text(0).toStdString());
  for (int i = 0; i < node->childCount(); ++i) Dump(node->child(i), depth + 1, out);
}
std::vector<std::string> Dump(QTreeWidget* tree) {
  std::vector<std::string> out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) Dump(tree->topLevelItem(i), 0, out);
  return out;
}

TXTree_Node* child_named(QTreeWidgetItem* parent, const std::string& caption) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0).toStdString() == caption) return static_cast<TXTree_Node*>(parent->child(i));
  return nullptr;
}

class Books_Tree_Fill : public TOutline_Book_Test {
 protected:
  void SetUp() override {
    TOutline_Book_Test::SetUp();
    if (HasFatalFailure()) return;
    const int32_t id = book_work;
    app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
    // The same book entered twice more, once left out of the lists and once hidden; and an entry
    // without an engine work, which has no outline.
    excluded = catalogue.Add(app_core::TReference_Work_Info::Create(id));
    catalogue.Get_Item(excluded)->Set_Excluded(true);
    hidden = catalogue.Add(app_core::TReference_Work_Info::Create(id));
    catalogue.Get_Item(hidden)->Set_Hidden(true);
    bare = catalogue.Add(new app_core::TReference_Work_Info(-1));
  }
  // The shelf of books the way a category file gives it: the book (its caption with an
  // accelerator), a folder holding it once more beside a work of another kind, a folder with no
  // book, the excluded and hidden entries, the entry without a work behind it, and one whose
  // work the catalogue does not hold.
  void shelve_books() {
    app_core::TCategory_List& categories = app_core::Category_List();
    categories.Add_Category(false, "BIBLES", DK_Bible);
    app_core::TCategory_Entry_List& shelf = *categories.Get_Item(categories.Add_Category(false, "BOOKS", DK_Book))->Bookshelf;
    shelf.Add_Entry(book, DK_Book, 0, 0, "&Outline Book");
    app_core::TCategory_Entry_List* supplements = shelf.Add_Folder("Supplements");
    supplements->Add_Entry(book, DK_Bible, 0, 0, "Outline Book as a Bible");
    supplements->Add_Entry(book, DK_Book, 0, 0, "Outline Book Again");
    shelf.Add_Folder("No Books")->Add_Entry(book, DK_Bible, 0, 0, "A Bible");
    shelf.Add_Entry(excluded, DK_Book, 0, 0, "Excluded Book");
    shelf.Add_Entry(hidden, DK_Book, 0, 0, "Hidden Book");
    shelf.Add_Entry(bare, DK_Book, 0, 0, "Book Without Outline");
    shelf.Add_Entry(999, DK_Book, 0, 0, "Not In The Catalogue");
  }
  void make_panel() {
    panel = std::make_unique<app_shell::TLeft_Panel>(nullptr);
    panel->Open_Window_Count = [] { return 1; };
    panel->Open_Work = [this](int32_t work, uint8_t kind, int32_t key, const std::string&) {
      opened.emplace_back(work, kind, key);
      return true;
    };
    panel->Replace_Work = [this](QWidget*, int32_t work, uint8_t kind, int32_t key, const std::string&) {
      replaced.emplace_back(work, kind, key);
    };
    panel->Current_Pane = [this] { return pane.get(); };
  }

  std::unique_ptr<QWidget> pane;
  std::vector<std::tuple<int32_t, uint8_t, int32_t>> opened, replaced;
  int32_t excluded = -1, hidden = -1, bare = -1;
};

// The top level holds the book (caption without "&") and the folder that holds a book, each
// with one placeholder, then the selected empty root; expanding the book gives its three parts,
// a part its sections, the folder its book of kind 5 only; collapsing brings the placeholder back.
TEST_F(Books_Tree_Fill, TheBookCategoryGivesFoldersAndBooksThatOpenIntoTheirOutlines) {
  shelve_books();
  make_panel();
  app_shell::TXTree_View* tree = panel->Books_Tree;
  EXPECT_EQ(Dump(tree), (std::vector<std::string>{"Outline Book", "  ", "Supplements", "  ", ""}));
  EXPECT_FALSE(tree->isHidden());
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));
  EXPECT_EQ(tree->Last_Node, tree->topLevelItem(2));

  auto* outline_book = static_cast<TXTree_Node*>(tree->topLevelItem(0));
  auto* supplements = static_cast<TXTree_Node*>(tree->topLevelItem(1));
  // The work nodes carry the work and the entry's kind; a folder carries no work.
  ASSERT_NE(app_shell::Node_Data(outline_book->Object), nullptr);
  EXPECT_EQ(app_shell::Node_Data(outline_book->Object)->Work, book);
  EXPECT_EQ(app_shell::Node_Data(outline_book->Object)->Kind, DK_Book);
  EXPECT_EQ(app_shell::Node_Data(supplements->Object), nullptr);

  outline_book->setExpanded(true);
  ASSERT_NE(child_named(outline_book, "Part 2"), nullptr);
  child_named(outline_book, "Part 2")->setExpanded(true);
  supplements->setExpanded(true);
  const std::vector<std::string> expanded = {
      "Outline Book",  "  Part 1", "    ",          "  Part 2",           "    Section 2.1",
      "    Section 2.2", "    Section 2.3", "  Part 3", "    ", "Supplements", "  Outline Book Again", "    ",
      ""};
  EXPECT_EQ(Dump(tree), expanded);
  TXTree_Node* again = child_named(supplements, "Outline Book Again");
  ASSERT_NE(again, nullptr);
  ASSERT_NE(app_shell::Node_Data(again->Object), nullptr);
  EXPECT_EQ(app_shell::Node_Data(again->Object)->Work, book);

  outline_book->setExpanded(false);
  EXPECT_EQ(Dump(outline_book->treeWidget()).at(1), "  ");
  EXPECT_EQ(outline_book->childCount(), 1);
}

// Go and New on the chosen node: the book's own node gives its first key, an outline place the
// key of its path; New moves the current pane (and without one opens a window); the root and a
// folder give nothing.
TEST_F(Books_Tree_Fill, GoAndNewOpenTheChosenPlaceOfTheBook) {
  shelve_books();
  make_panel();
  pane = std::make_unique<QWidget>();
  panel->Menu->Open_Sub_Menu(panel->Books_Index);
  app_shell::TXTree_View* tree = panel->Books_Tree;
  auto* outline_book = static_cast<TXTree_Node*>(tree->topLevelItem(0));
  outline_book->setExpanded(true);
  TXTree_Node* part = child_named(outline_book, "Part 2");
  ASSERT_NE(part, nullptr);
  part->setExpanded(true);
  TXTree_Node* section = child_named(part, "Section 2.3");
  ASSERT_NE(section, nullptr);
  const int32_t first = int32_t(app_core::Reference_Work_List().Get_Item(book)->First_Key(DK_Book));
  const int32_t section_key = key_of("\\Part 2\\Section 2.3");
  ASSERT_GE(section_key, 0);
  ASSERT_NE(section_key, first);
  using Call = std::tuple<int32_t, uint8_t, int32_t>;
  const struct {
    const char* name;
    QTreeWidgetItem* chosen;
    bool with_pane;
    std::vector<Call> go, repl;
  } cases[] = {
      {"the book's own node", outline_book, true, {{book, DK_Book, first}}, {{book, DK_Book, first}}},
      {"a section", section, true, {{book, DK_Book, section_key}}, {{book, DK_Book, section_key}}},
      {"a section, no pane: New opens a window", section, false, {{book, DK_Book, section_key}}, {}},
      {"the folder", tree->topLevelItem(1), true, {}, {}},
      {"the empty root", tree->topLevelItem(2), true, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.with_pane) pane.reset();
    tree->setCurrentItem(c.chosen);
    opened.clear();
    replaced.clear();
    panel->Book_Go_Click();
    EXPECT_EQ(opened, c.go);
    EXPECT_TRUE(replaced.empty());
    opened.clear();
    panel->Book_New_Click();
    EXPECT_EQ(replaced, c.repl);
    EXPECT_EQ(opened, c.with_pane ? std::vector<Call>{} : c.go);
    if (!c.with_pane) pane = std::make_unique<QWidget>();
  }
  // Go follows the opened book: the tree marks the section's path under the book.
  tree->setCurrentItem(section);
  panel->Book_Go_Click();
  EXPECT_EQ(tree->Mark_Path, (std::vector<std::string>{"Part 2", "Section 2.3"}));
  EXPECT_EQ(tree->Path_Work, book);
  // The buttons run the commands.
  opened.clear();
  panel->Sub_Panels[size_t(panel->Books_Index)].Go_Button->click();
  EXPECT_EQ(opened, (std::vector<Call>{{book, DK_Book, section_key}}));
}

// A shelf that offers no book leaves only the empty root, and the tree is hidden: no book
// category, a category whose entries have nothing below them; a book added shows it again.
TEST_F(Books_Tree_Fill, ATreeWithoutBooksIsHidden) {
  make_panel();
  app_shell::TXTree_View* tree = panel->Books_Tree;
  EXPECT_EQ(Dump(tree), (std::vector<std::string>{""}));
  EXPECT_TRUE(tree->isHidden());

  app_core::TCategory_List& categories = app_core::Category_List();
  app_core::TCategory_Entry_List& shelf = *categories.Get_Item(categories.Add_Category(false, "BOOKS", DK_Book))->Bookshelf;
  shelf.Add_Folder("No Books")->Add_Entry(book, DK_Bible, 0, 0, "A Bible");
  shelf.Add_Entry(bare, DK_Book, 0, 0, "Book Without Outline");
  shelf.Add_Entry(excluded, DK_Book, 0, 0, "Excluded Book");
  panel->Reference_Works_Changed(-1);
  EXPECT_EQ(Dump(tree), (std::vector<std::string>{""}));
  EXPECT_TRUE(tree->isHidden());

  shelf.Add_Entry(book, DK_Book, 0, 0, "Outline Book");
  panel->Reference_Works_Changed(book);
  EXPECT_EQ(Dump(tree), (std::vector<std::string>{"Outline Book", "  ", ""}));
  EXPECT_FALSE(tree->isHidden());
}

}  // namespace
