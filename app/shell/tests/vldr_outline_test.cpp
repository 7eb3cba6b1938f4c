// The outline tree over a book of 5,000 sections (fixtures/make_outline_book.sh, compiled by the
// project's compiler): nodes exist only for expanded levels, expanding again reloads a level
// without doubling it, the chosen node's path, finding the node of an index path, and a second
// outline in place of the first; the focus leaving the tree for a button beside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/book_outline.h"
#include "app_shell/outline_reference_edit_box.h"
#include "app_shell/outline_selection_dialog.h"
#include "app_shell/pane_parts.h"
#include "app_shell/vldr_outline.h"
#include "dialog_fixture.h"
#include "empty_option_store.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

using app_shell::TVLDR_Outline;

// The outline's main nodes as the top entries of an iterator, each entry its node's iterator.
class Tmain_nodes final : public display::TDebug_Iterator {
 public:
  explicit Tmain_nodes(display::TBook_Outline* outline) : outline_(outline) {
    outline_->Attach();
    Tuint_array_api_base* main = app_core::Get_Engine().uint_array1(0, 8);
    outline_->Get_Children(0, main);
    for (uint32_t i = 0; i < main->get_count(); ++i) nodes_.push_back(int32_t(main->get_element(i)));
    app_core::Destroy_Engine_Object(main);
  }
  int32_t Count() override { return int32_t(nodes_.size()); }
  display::TDebug_Iterator* Child(int32_t index) override {
    auto* child = new display::TBook_Outline_Iterator;
    child->Set_Outline(outline_, nodes_.at(size_t(index)));
    return child;
  }

 private:
  ~Tmain_nodes() override { outline_->Detach(); }
  display::TBook_Outline* outline_;
  std::vector<int32_t> nodes_;
};

int32_t all_items(QTreeWidgetItem* item) {
  int32_t count = 1;
  for (int i = 0; i < item->childCount(); ++i) count += all_items(item->child(i));
  return count;
}

class Outline_Tree : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new platform::TempRoot;
    made = new platform::ProgramRun(platform::run_program(
        {"/bin/bash", std::string(std::getenv("VELDARO_SOURCE_DIR")) + "/app/shell/tests/fixtures/make_outline_book.sh",
         std::string(std::getenv("VELDARO_BUILD_DIR")), folder->native("book")}));
  }
  static void TearDownTestSuite() {
    delete made;
    delete folder;
  }
  void SetUp() override {
    ASSERT_EQ(made->exit_code, 0) << made->out << made->err;
    dialog_test::Application();
    app_core::Use_Engine(creator());
    id = env.install_copy(folder->native("book/OutlineBook.KDR"));
    ASSERT_GE(id, 0);
    outline = display::TBook_Outline::Of_Work(id);
    ASSERT_NE(outline, nullptr);
    outline->Attach();
    tree = std::make_unique<TVLDR_Outline>();
    tree->Set_Iterator(new Tmain_nodes(outline));
  }
  void TearDown() override {
    tree.reset();
    if (outline) outline->Detach();
    app_core::Use_Engine(nullptr);
  }
  int32_t tree_size() const {
    int32_t count = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) count += all_items(tree->topLevelItem(i));
    return count;
  }

  static platform::TempRoot* folder;
  static platform::ProgramRun* made;
  command_frame_test::TEmpty_Option_Store options;
  Tengine_test_environment env;
  display::TBook_Outline* outline = nullptr;
  std::unique_ptr<TVLDR_Outline> tree;
  int32_t id = -1;  // the book's engine work
};
platform::TempRoot* Outline_Tree::folder = nullptr;
platform::ProgramRun* Outline_Tree::made = nullptr;

// Only the top level exists at first, each part holding one placeholder; expanding a part loads
// its 99 sections, collapsing frees them, and expanding again (twice) loads them once.
TEST_F(Outline_Tree, NodesAreMadeOnlyOnExpansion) {
  ASSERT_EQ(tree->topLevelItemCount(), 50);
  EXPECT_EQ(tree_size(), 100);
  QTreeWidgetItem* part = tree->topLevelItem(2);
  EXPECT_EQ(part->text(0), "Part 3");
  ASSERT_EQ(part->childCount(), 1);
  EXPECT_TRUE(part->child(0)->text(0).isEmpty());
  EXPECT_EQ(TVLDR_Outline::Node_Iterator(part->child(0)), nullptr);
  struct Tstep {
    const char* what;
    std::function<void()> step;
    int32_t children;
    int32_t size;
  } steps[] = {
      {"expand", [&] { part->setExpanded(true); }, 99, 100 + 98},
      {"expand again", [&] { tree->Load_Children(part); }, 99, 100 + 98},
      {"collapse", [&] { part->setExpanded(false); }, 1, 100},
      {"expand after collapsing", [&] { part->setExpanded(true); }, 99, 100 + 98},
  };
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.what);
    s.step();
    EXPECT_EQ(part->childCount(), s.children);
    EXPECT_EQ(tree_size(), s.size);
  }
  EXPECT_EQ(part->child(0)->text(0), "Section 3.1");
  EXPECT_EQ(part->child(98)->text(0), "Section 3.99");
}

// The node of an index path; nothing for a path deeper than the outline or past the last sibling.
TEST_F(Outline_Tree, FindingNodesByTheirPlace) {
  struct Tcase {
    std::vector<uint32_t> path;
    const char* found;  // nullptr: no node
  } cases[] = {
      {{0}, "Part 1"},
      {{0, 0}, "Section 1.1"},
      {{49, 98}, "Section 50.99"},
      {{49, 99}, nullptr},
      {{50}, nullptr},
      {{3, 4, 0}, nullptr},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.path.size());
    QTreeWidgetItem* node = tree->Find_Node(c.path);
    if (!c.found) {
      EXPECT_EQ(node, nullptr);
      continue;
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0).toStdString(), c.found);
  }
  // Only the levels walked through were loaded.
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
}

// Choosing a node gives its path from the top and its text; a second outline replaces every node
// and its first node is chosen.
TEST_F(Outline_Tree, TheChosenNodesPathAndASecondOutline) {
  EXPECT_EQ(tree->Path(), "\\Part 1");
  QTreeWidgetItem* node = tree->Find_Node({6, 41});
  ASSERT_NE(node, nullptr);
  tree->setCurrentItem(node);
  EXPECT_EQ(tree->Path(), "\\Part 7\\Section 7.42");
  EXPECT_EQ(tree->Node_Text(), "Section 7.42");
  tree->Set_Iterator(new Tmain_nodes(outline));
  EXPECT_EQ(tree->topLevelItemCount(), 50);
  EXPECT_EQ(tree_size(), 100);
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
}

// The focus leaving the tree for a button beside it (a dialog's OK pressed) makes no native
// windows of the tree and its siblings: made in the middle of the press, the button's own window
// would not receive the release and the click would be lost.
TEST_F(Outline_Tree, LeavingTheTreeMakesNoNativeWindows) {
  QWidget holder;
  auto* layout = new QVBoxLayout(&holder);
  TVLDR_Outline* own = tree.release();
  layout->addWidget(own);
  auto* button = new QPushButton("OK", &holder);
  layout->addWidget(button);
  holder.show();
  holder.activateWindow();
  QApplication::setActiveWindow(&holder);
  own->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(own->hasFocus());
  button->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(button->hasFocus());
  EXPECT_FALSE(own->testAttribute(Qt::WA_NativeWindow));
  EXPECT_FALSE(button->testAttribute(Qt::WA_NativeWindow));
  own->setParent(nullptr);
  tree.reset(own);
}

// "Select Section" from the book's section box: the tree stands at the box's section (the first
// node for a section the outline does not know), the list names the box's book alone and is
// disabled; the node reached with the keys and taken with Enter becomes the box's section and
// path, and the pane bound to the box hears of it once. Cancel leaves the box as it was.
TEST_F(Outline_Tree, TheSectionBoxChoosesASectionInSelectSection) {
  app_shell::Start_Pane_Parts();
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  catalogue.Clear();
  const int32_t work = catalogue.Add(app_core::TReference_Work_Info::Create(id));
  QWidget holder;
  auto* layout = new QVBoxLayout(&holder);
  auto* box = new app_shell::TOutline_Reference_Edit_Box(&holder);
  layout->addWidget(box);
  holder.show();
  box->Set_Reference_Work(work);
  int32_t section_7_42 = -1;
  ASSERT_TRUE(outline->Get_Id("\\Part 7\\Section 7.42", section_7_42));
  int changes = 0;
  box->On_Change = [&] { ++changes; };
  struct Tcase {
    const char* what;
    int32_t standing;           // the box's section before (-1 none)
    const char* shown;          // the tree's node when the dialog opens
    std::vector<int> keys;      // pressed in the tree, then Enter (Escape: cancel)
    const char* path;           // the box's path after; nullptr: unchanged
  } cases[] = {
      {"the box's section, the next one taken", section_7_42, "Section 7.42", {Qt::Key_Down, Qt::Key_Return},
       "\\Part 7\\Section 7.43"},
      {"no section: the first node, opened and entered", -1, "Part 1", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return},
       "\\Part 1\\Section 1.1"},
      {"cancelled", section_7_42, "Section 7.42", {Qt::Key_Down, Qt::Key_Escape}, nullptr},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    box->Set_Box_Key(c.standing);
    box->Update_Text("before");
    changes = 0;
    bool answered = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      auto* dialog = dynamic_cast<app_shell::TOutline_Selection_Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle().toStdString(), "Select Section");
      EXPECT_EQ(dialog->Reference_Works->count(), 1);
      EXPECT_EQ(dialog->Reference_Works->currentText().toStdString(), "Outline Book");
      EXPECT_FALSE(dialog->Reference_Works->isEnabled());
      QTreeWidgetItem* current = dialog->Outline->currentItem();
      ASSERT_NE(current, nullptr);
      EXPECT_EQ(current->text(0).toStdString(), c.shown);
      for (int key : c.keys) QTest::keyClick(dialog->Outline, Qt::Key(key));
      answered = true;
    });
    app_shell::Choose_Section_In_Dialog(*box);
    EXPECT_TRUE(answered);
    if (!c.path) {
      EXPECT_EQ(changes, 0);
      EXPECT_EQ(box->Get_Text(), "before");
      EXPECT_EQ(box->Box_Key(), c.standing);
      continue;
    }
    int32_t expected = -1;
    ASSERT_TRUE(outline->Get_Id(c.path, expected));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->Get_Text(), c.path);
    EXPECT_EQ(box->Box_Key(), expected);
  }
  box->On_Change = nullptr;
  catalogue.Clear();
  app_shell::Finish_Pane_Parts();
}

// Choosing a work in "Select Section" with the keys gives the tree that work's own book font
// (its face and weight at the tree's present size); a work without one gives the tree back the
// font it had at first.
TEST_F(Outline_Tree, SelectSectionShowsABookInItsOwnFont) {
  const platform::ProgramRun styled = platform::run_program(
      {"/bin/bash", std::string(std::getenv("VELDARO_SOURCE_DIR")) + "/app/shell/tests/fixtures/make_outline_book.sh",
       std::string(std::getenv("VELDARO_BUILD_DIR")), folder->native("styled"), "2", "2", "DejaVu Serif"});
  ASSERT_EQ(styled.exit_code, 0) << styled.out << styled.err;
  // Installed under a name of its own beside the suite's book.
  std::filesystem::rename(folder->native("styled/OutlineBook.KDR"), folder->native("styled/StyledBook.KDR"));
  const int32_t styled_id = env.install_copy(folder->native("styled/StyledBook.KDR"));
  ASSERT_GE(styled_id, 0);
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  catalogue.Clear();
  const int32_t plain = catalogue.Add(app_core::TReference_Work_Info::Create(id));
  catalogue.Add(app_core::TReference_Work_Info::Create(styled_id));
  {
    app_shell::TOutline_Selection_Dialog dialog;
    dialog.Reference_Works->addItems({"Outline Book", "Styled Outline Book"});
    dialog.Select_Reference_Work(plain);
    dialog.show();
    const QFont first = dialog.Outline->font();
    ASSERT_NE(first.family().toStdString(), "DejaVu Serif");
    dialog.activateWindow();
    dialog.Reference_Works->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == dialog.Reference_Works);
    QTest::keyClick(dialog.Reference_Works, Qt::Key_Down);
    ASSERT_EQ(dialog.Reference_Works->currentText().toStdString(), "Styled Outline Book");
    ASSERT_GT(dialog.Outline->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.Outline->topLevelItem(0)->text(0).toStdString(), "Part 1");
    const QFont book = dialog.Outline->font();
    EXPECT_EQ(book.family().toStdString(), "DejaVu Serif");
    EXPECT_TRUE(book.bold());
    EXPECT_EQ(book.pointSizeF(), first.pointSizeF());
    EXPECT_EQ(book.pixelSize(), first.pixelSize());
    QTest::keyClick(dialog.Reference_Works, Qt::Key_Up);
    ASSERT_EQ(dialog.Reference_Works->currentText().toStdString(), "Outline Book");
    EXPECT_EQ(dialog.Outline->font(), first);
  }
  catalogue.Clear();
}

}  // namespace
