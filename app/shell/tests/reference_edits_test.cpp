// The reference edits on Qt's offscreen platform: the keep-and-restore editing of the edit box
// (leaving without confirming, Escape), enabling with the linked menu items and the previous and
// next controls, the base's refusals of the text operations a descendant leaves out, and the
// outline edit's shortened paths and its chooser on Enter.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "app_core/help.h"
#include "app_shell/outline_reference_edit_box.h"
#include "app_shell/reference_edit_box.h"
#include "current_pane_stub.h"
#include "dialog_fixture.h"
#include "empty_option_store.h"

namespace {

using app_shell::TOutline_Reference_Edit_Box;
using app_shell::TVLDR_Reference_Edit_Box;

class Reference_Edits : public testing::Test {
 protected:
  void SetUp() override {
    dialog_test::Application();
    window_ = std::make_unique<QWidget>();
    QWidget& window = *window_;
    window.resize(400, 100);
    box = new TVLDR_Reference_Edit_Box(&window);
    box->setGeometry(0, 0, 200, 24);
    other = new QToolButton(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(210, 0, 40, 24);
    pane = new QWidget(&window);
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->setGeometry(0, 30, 400, 70);
    framework.pane = pane;
    window.show();
    QApplication::setActiveWindow(&window);
  }

 public:
  std::unique_ptr<QWidget> window_;
  TVLDR_Reference_Edit_Box* box = nullptr;
  QToolButton* other = nullptr;
  QWidget* pane = nullptr;
  pane_stub::Tcurrent_pane framework;
  command_frame_test::TEmpty_Option_Store options;
};

// Typed text that is not confirmed never stays: the kept text comes back, with On_New_Reference.
TEST_F(Reference_Edits, UnconfirmedTextIsPutBack) {
  struct Tcase {
    const char* what;
    std::function<void(Reference_Edits&)> leave;
    const char* typed;
    int events;
    bool pane_focused;
  } cases[] = {
      {"tabbing away", [](Reference_Edits& t) { t.other->setFocus(Qt::TabFocusReason); }, "Mark 1:1", 1, false},
      {"Escape", [](Reference_Edits& t) { QTest::keyClick(t.box->Edit(), Qt::Key_Escape); }, "Mark 1:1", 1, true},
      // Escape puts the kept text back even when nothing was typed.
      {"Escape without typing", [](Reference_Edits& t) { QTest::keyClick(t.box->Edit(), Qt::Key_Escape); }, "", 1,
       true},
      {"tabbing away without typing", [](Reference_Edits& t) { t.other->setFocus(Qt::TabFocusReason); }, "", 0, false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    box->Update_Text("John 3:16");
    int events = 0;
    box->On_New_Reference = [&] { ++events; };
    box->Edit()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->Edit()->hasFocus());
    EXPECT_EQ(box->Kept_Text, "John 3:16");
    if (*c.typed) box->Edit()->setText(c.typed);
    c.leave(*this);
    EXPECT_EQ(box->Get_Text(), "John 3:16");
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(pane->hasFocus(), c.pane_focused);
    box->On_New_Reference = nullptr;
  }
}

// Enter confirms for the bound pane: what the pane took stays when the edit is left.
TEST_F(Reference_Edits, EnterConfirmsTheTypedText) {
  box->Update_Text("John 3:16");
  int changes = 0;
  box->On_Change = [&] { ++changes; };
  box->Edit()->setFocus(Qt::TabFocusReason);
  box->Edit()->setText("Mark 1:1");
  QTest::keyClick(box->Edit(), Qt::Key_Return);
  other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box->Get_Text(), "Mark 1:1");
}

// Disabling the edit disables its linked menu items and its previous and next controls; enabling
// enables them again.
TEST_F(Reference_Edits, DisablingTakesTheLinkedItemsAlong) {
  QAction linked("Go"), next_item("Next");
  QToolButton previous_button, next_button;
  box->Add_Linked_Item(&linked);
  box->Add_Next_Control(&next_item);
  box->Add_Next_Control(&next_button);
  box->Add_Previous_Control(&previous_button);
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    box->Set_Enabled(enabled);
    EXPECT_EQ(box->isEnabled(), enabled);
    EXPECT_EQ(linked.isEnabled(), enabled);
    EXPECT_EQ(next_item.isEnabled(), enabled);
    EXPECT_EQ(next_button.isEnabled(), enabled);
    EXPECT_EQ(previous_button.isEnabled(), enabled);
    EXPECT_EQ(box->Next_Controls_Enabled(), enabled);
    EXPECT_EQ(box->Previous_Controls_Enabled(), enabled);
  }
}

// A descendant that leaves a text operation out gets the base's refusal.
TEST_F(Reference_Edits, TheBaseRefusesTheTextOperations) {
  struct Tbare final : app_shell::TVLDR_Reference_Edit {
    using TVLDR_Reference_Edit::TVLDR_Reference_Edit;
    app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Edit_Box; }
  } bare(window_.get());
  struct Tcase {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { (void)bare.Get_Text(); }, "TVLDR_Reference_Edit.Get_Text called"},
      {[&] { bare.Set_Key(1); }, "TVLDR_Reference_Edit.Set_Key called"},
      {[&] { bare.Set_Text("x"); }, "TVLDR_Reference_Edit.Set_Text called"},
      {[&] { bare.Update_Text("x"); }, "TVLDR_Reference_Edit.Update_Text called"},
  };
  for (const Tcase& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.message << " not raised";
    } catch (const app_shell::EReference_Edit& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(bare.Get_Key(), -1);
}

// The outline edit shows a path without its first component, and only its last component when
// the path is too wide and that fits; the edit keeps the whole path.
TEST_F(Reference_Edits, OutlinePathsAreShortened) {
  TOutline_Reference_Edit_Box outline(window_.get());
  const QFontMetrics metrics(outline.Edit()->font());
  const auto width_of = [&](const char* text) { return metrics.horizontalAdvance(QString(text)); };
  struct Tcase {
    const char* path;
    int width;
    const char* shown;
  } cases[] = {
      {"\\Part One", 1000, "\\Part One"},
      {"\\Part One\\Chapter A", 1000, "\\Chapter A"},
      {"\\Part One\\Chapter A\\Section 3", 1000, "\\Chapter A\\Section 3"},
      // Too wide: the last component, which fits.
      {"\\Part One\\Chapter A\\Section 3", width_of("Section 3"), "Section 3"},
      // Too wide, and the last component does not fit either: the path stays.
      {"\\Part One\\Chapter A\\Section 3", width_of("Section") , "\\Chapter A\\Section 3"},
      {"A title without components", 10, "A title without components"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(outline.Shown_Text(c.path, c.width), c.shown);
  }
  outline.Update_Text("\\Part One\\Chapter A");
  EXPECT_EQ(outline.Get_Text(), "\\Part One\\Chapter A");
  EXPECT_EQ(outline.Edit()->text().toStdString(), "\\Chapter A");
  EXPECT_TRUE(outline.Edit()->isReadOnly());
}

// Enter in the outline edit, and its buttons, open the section chooser.
TEST_F(Reference_Edits, EnterInTheOutlineEditOpensTheChooser) {
  TOutline_Reference_Edit_Box outline(window_.get());
  int chosen = 0;
  app_shell::Set_Outline_Chooser([&](TOutline_Reference_Edit_Box& box) {
    EXPECT_EQ(&box, &outline);
    ++chosen;
  });
  QTest::keyClick(outline.Edit(), Qt::Key_Return);
  EXPECT_EQ(chosen, 1);
  for (const char* name : {"Choose_Button", "Caption_Button"}) {
    auto* button = outline.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }
  EXPECT_EQ(chosen, 3);
  app_shell::Set_Outline_Chooser(nullptr);
}

}  // namespace

namespace {

// The help contexts reach the property the program's help lookup reads: the edit's own, V + 1
// for a next control and V + 3 for a previous one.
TEST_F(Reference_Edits, HelpContextsReachTheHelpLookup) {
  QToolButton previous_button, next_button;
  box->Add_Next_Control(&next_button);
  box->Add_Previous_Control(&previous_button);
  box->Set_Help_Context(500);
  struct Tcase {
    QObject* control;
    int context;
  } cases[] = {{box, 500}, {box->Edit(), 500}, {&next_button, 501}, {&previous_button, 503}};
  for (const Tcase& c : cases) EXPECT_EQ(c.control->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), c.context);
}

}  // namespace
