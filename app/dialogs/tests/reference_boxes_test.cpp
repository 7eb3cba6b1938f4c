// The local toolbars' Bible reference box and Bible range box over the real canon: what Enter
// sends for a typed text at each range kind, the restored reference and the dialog for a text
// that is no reference, Enter without a change, Escape, and the "Verse Reference" dialog that the
// boxes open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <optional>

#include "app_core/bible_references.h"
#include "app_dialogs/bible_reference_dialog.h"
#include "app_shell/bible_range_combo_box.h"
#include "app_shell/bible_reference_chooser.h"
#include "app_shell/bible_reference_combo_box.h"
#include "canon_fixture.h"
#include "current_pane_stub.h"

namespace {

using app_shell::TBible_Range_Combo_Box;
using app_shell::TBible_Reference_Combo_Box;
using app_shell::TBible_Reference_Request;

class Reference_Boxes : public canon_test::Canon_Test {
 protected:
  void SetUp() override {
    Canon_Test::SetUp();
    app_shell::Set_Bible_Reference_Chooser([this](TBible_Reference_Request& request) {
      opened.push_back(request);
      return false;
    });
  }
  void TearDown() override {
    app_shell::Set_Bible_Reference_Chooser(nullptr);
    Canon_Test::TearDown();
  }
  std::vector<TBible_Reference_Request> opened;
  pane_stub::Tcurrent_pane framework;
};

TEST_F(Reference_Boxes, EnterInEachBox) {
  struct Tcase {
    const char* what;
    bool range_box;
    int32_t range_kind;  // the range box's
    std::string shown;   // the accepted reference before typing
    std::string typed;
    std::optional<std::string> sent;     // what On_New_Reference sent; none when nothing was sent
    std::string text_after;              // the box's text afterwards
    std::optional<std::string> dialog;   // the reference the dialog opened on; none when it stayed shut
  };
  const std::string john = Book(42), genesis = Book(0);
  const Tcase cases[] = {
      {"a book in the range box of a chapter commentary", true, 1, "", genesis, genesis + " 1", genesis + " 1", {}},
      {"a chapter in the range box of a verse commentary", true, 3, "", john + " 3", john + " 3:1", john + " 3:1", {}},
      {"a book in the range box of a verse commentary", true, 3, "", john, john + " 1:1", john + " 1:1", {}},
      {"a verse in the range box of a book commentary", true, 0, "", john + " 3:16", john + " 3:16", john + " 3:16", {}},
      // The dialog needs a valid range: without a current reference, that of no key.
      {"no reference in the range box", true, 1, john + " 3", "Nowhere", {}, "Nowhere",
       app_core::Bible_Reference_Text(0xFFFFFFFFu)},
      {"a whole chapter in the range box of a chapter commentary", true, 1, "", john + " 3", john + " 3", john + " 3", {}},
      {"a verse in the Bible box", false, 3, john + " 3:16", john + " 3:17", john + " 3:17", john + " 3:17", {}},
      {"no reference in the Bible box", false, 3, john + " 3:16", "Nowhere", {}, john + " 3:16", john + " 3:16"},
      {"a chapter in the Bible box", false, 3, john + " 3:16", john + " 3", {}, john + " 3:16", john + " 3:16"},
      {"Enter without a change in the Bible box", false, 3, john + " 3:16", john + " 3:16", {}, john + " 3:16", {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    opened.clear();
    QWidget owner;
    app_shell::TVLDR_Reference_Edit_Box* box;
    if (c.range_box) {
      auto* range = new TBible_Range_Combo_Box(&owner);
      range->Set_Range_Kind(c.range_kind);
      box = range;
    } else {
      box = new TBible_Reference_Combo_Box(&owner);
    }
    // A range box sends what it shows when the dialog opens on it; it starts from a shown range.
    box->Update_Text(c.shown);
    box->Kept_Text = c.shown;
    std::vector<std::string> sent;
    box->On_New_Reference = [&] { sent.push_back(box->Get_Text()); };
    box->Edit()->setText(QString::fromStdString(c.typed));
    QTest::keyClick(box->Edit(), Qt::Key_Return);
    EXPECT_EQ(sent, c.sent ? std::vector<std::string>{*c.sent} : std::vector<std::string>{});
    EXPECT_EQ(box->Get_Text(), c.text_after);
    ASSERT_EQ(opened.size(), c.dialog ? 1u : 0u);
    if (c.dialog) {
      EXPECT_EQ(opened[0].Range_Text, *c.dialog);
      EXPECT_EQ(opened[0].Note_Range_Flag, c.range_box ? c.range_kind : 3);
      EXPECT_EQ(opened[0].Verse_Only_Mode, !c.range_box);
    }
  }
}

// Escape puts the accepted reference back, sends it again and the typed text is gone.
TEST_F(Reference_Boxes, EscapePutsTheAcceptedReferenceBack) {
  QWidget owner;
  auto* box = new TBible_Reference_Combo_Box(&owner);
  auto* pane = new QWidget(&owner);
  pane->setFocusPolicy(Qt::StrongFocus);
  framework.pane = pane;
  owner.show();
  QApplication::setActiveWindow(&owner);
  const std::string john = Book(42) + " 3:16";
  box->Update_Text(john);
  int sent = 0;
  box->On_New_Reference = [&] { ++sent; };
  box->Edit()->setFocus();
  box->Edit()->setText("Nowhere");
  QTest::keyClick(box->Edit(), Qt::Key_Escape);
  EXPECT_EQ(box->Get_Text(), john);
  EXPECT_EQ(sent, 1);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(pane->hasFocus());
}

// The box's dialog is the "Verse Reference" dialog, in verse-only mode on the previous reference;
// its OK sends the dialog's reference.
TEST_F(Reference_Boxes, TheBibleBoxOpensTheVerseReferenceDialog) {
  app_dialogs::Start_Bible_Reference_Dialog();
  QWidget owner;
  auto* box = new TBible_Reference_Combo_Box(&owner);
  const std::string previous = Book(42) + " 3:16", chosen = Book(42) + " 3:17";
  box->Update_Text(previous);
  std::vector<std::string> sent;
  box->On_New_Reference = [&] { sent.push_back(box->Get_Text()); };
  std::string seen_range;
  bool verse_only = false;
  QTimer::singleShot(50, [&] {
    auto* dialog = dynamic_cast<app_dialogs::TBible_Reference_Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen_range = dialog->RangeText();
    verse_only = dialog->Verse_Only_Mode() && dialog->GroupBox1->isHidden();
    dialog->Verse_Reference->setText(QString::fromStdString(chosen));
    dialog->Verse_OK_ButtonClick();
  });
  box->Edit()->setText("Nowhere");
  QTest::keyClick(box->Edit(), Qt::Key_Return);
  EXPECT_EQ(seen_range, previous);
  EXPECT_TRUE(verse_only);
  EXPECT_EQ(sent, std::vector<std::string>{chosen});
  EXPECT_EQ(box->Get_Text(), chosen);
  app_dialogs::Finish_Bible_Reference_Dialog();
}

}  // namespace
