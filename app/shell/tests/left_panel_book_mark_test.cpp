// The navigation panel's Books tree following a pane that shows a compiled book with a two-level
// outline (fixtures/make_outline_book.sh, three parts of three sections): the tree carries the
// key's outline path as its marked path and the book as its path work; a key the outline does not
// hold marks no place; marking the work under another kind clears both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_display/debug_iterator.h"
#include "app_shell/left_panel.h"
#include "app_shell/xtree_view.h"
#include "outline_book_fixture.h"
#include "foundation/data_kinds.h"

namespace {

using namespace foundation;

class Books_Tree_Mark : public TOutline_Book_Test {
 protected:
  void SetUp() override {
    TOutline_Book_Test::SetUp();
    if (HasFatalFailure()) return;
    const int32_t shelf = app_core::Category_List().Add_Category(false, "BOOKS", DK_Book);
    app_core::Category_List().Get_Item(shelf)->Bookshelf->Add_Entry(book, DK_Book, 0, 0, "Outline Book");
    panel = std::make_unique<app_shell::TLeft_Panel>(nullptr);
    panel->Open_Window_Count = [] { return 1; };
  }
};

// A book pane at an outline place marks that place's levels; a key outside the outline marks the
// work alone; the same work marked under another kind clears the path and its work.
TEST_F(Books_Tree_Mark, APaneOnABookMarksItsOutlinePlace) {
  app_shell::TXTree_View* tree = panel->Books_Tree;
  ASSERT_GE(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "Outline Book");
  const int32_t section = key_of("\\Part 2\\Section 2.3");
  const int32_t part = key_of("\\Part 3");
  ASSERT_GE(section, 0);
  ASSERT_GE(part, 0);
  const struct {
    const char* name;
    int32_t key;
    std::vector<std::string> path;
  } cases[] = {
      {"a section, two levels deep", section, {"Part 2", "Section 2.3"}},
      {"a part", part, {"Part 3"}},
      {"a key the outline does not hold", 999999, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tree->Mark_Path = {"stale"};
    tree->Path_Work = -1;
    panel->Sync_To_Pane(DK_Book, "Outline Book", "", book, c.key);
    EXPECT_EQ(tree->Mark_Path, c.path);
    EXPECT_EQ(tree->Path_Work, book);
  }

  // A node of the same work under another kind: marking it clears the book's path.
  panel->Sync_To_Pane(DK_Book, "Outline Book", "", book, section);
  ASSERT_FALSE(tree->Mark_Path.empty());
  auto* other = new app_shell::TXTree_Node(tree, "As a Bible");
  auto* object = new display::TDebug_Iterator();
  std::unique_ptr<app_shell::TOutline_Node_Data> record(app_shell::New_Outline_Node_Data());
  record->Work = book;
  record->Kind = DK_Bible;
  app_shell::Set_Node_Data(object, record.get());
  other->Object = object;
  panel->Mark_Current_Work(tree, book, DK_Bible, 0);
  EXPECT_TRUE(tree->Mark_Path.empty());
  EXPECT_EQ(tree->Path_Work, -1);
  delete other;
}

}  // namespace
