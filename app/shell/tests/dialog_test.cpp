// The dialog base's remembered positions through the real configuration store, its placing rules
// as a table, and the about box and the file-overwrite dialog on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app_core/program_flags.h"

#include "app_display/control_properties.h"
#include "app_display/splitter.h"
#include "app_display/system_metrics.h"
#include "app_display/vldr_button.h"
#include "app_shell/dialog.h"
#include "app_shell/pane_parts.h"
#include "app_shell/small_dialogs.h"
#include "foundation/message_accessors.h"
#include "dialog_fixture.h"

using namespace app_shell;
using dialog_test::Hex_Dump;

namespace {

class Dialog_Memory : public dialog_test::Store_Test {
 protected:
  // The area a dialog is centred and fitted in: the screen's working area, less the caption a
  // window manager puts above the dialog.
  int32_t screen_width() const { return QGuiApplication::primaryScreen()->availableGeometry().width(); }
  int32_t screen_height() const {
    return QGuiApplication::primaryScreen()->availableGeometry().height() -
           QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  }
  // Shows a fresh dialog of the name and size, lets the step act on it, closes it.
  template <typename Step>
  void Show_And_Close(const char* name, int32_t width, int32_t height, bool dialog_style, Step step) {
    TDialog dialog;
    dialog.setObjectName(name);
    dialog.Dialog_Style = dialog_style;
    dialog.resize(width, height);
    dialog.show();
    step(dialog);
    dialog.done(mrOk);
  }
  std::string Stored(const std::string& name) {
    return foundation::VAK_Read_String(Dialog_Record_Path(name));
  }
};

TEST(DialogRecord, NamesAndBytes) {
  struct Case {
    const char* component;
    const char* record_name;
  } cases[] = {
      {"Foo_Dialog1", "Foo Dialog"}, {"Foo_Dialog2", "Foo Dialog"}, {"Foo_Dialog", "Foo Dialog"},
      {"Search_Dialog_12", "Search Dialog"}, {"Options", "Options"}, {"Page_2_Dialog", "Page 2 Dialog"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dialog_Record_Name(c.component), c.record_name) << c.component;
  EXPECT_EQ(Dialog_Record_Path("Foo_Dialog1"), "Software\\Larkmoor\\Veldaro\\Application Options\\Dialogs\\Foo Dialog");
  EXPECT_EQ(Splitter_Record_Path("Foo_Dialog1", "Main_Splitter"),
            "Software\\Larkmoor\\Veldaro\\Application Options\\Dialogs\\Components\\Foo Dialog\\Main Splitter");

  EXPECT_EQ(Hex_Dump(Encode_Dialog_Record({-1, 2, 300, 65536})),
            "ff ff ff ff 02 00 00 00 2c 01 00 00 00 00 01 00");
  // Fewer than 16 bytes count as no record; bytes after the 16th are not read.
  EXPECT_FALSE(Decode_Dialog_Record(std::string(15, '\x01')));
  EXPECT_FALSE(Decode_Dialog_Record(""));
  EXPECT_EQ(*Decode_Dialog_Record(Encode_Dialog_Record({7, 8, 9, 10}) + "xyz"), (TDialog_Bounds{7, 8, 9, 10}));
}

// A stored record applied and clamped, on a screen of 1000 x 700, to a form designed 300 x 200.
TEST(DialogRecord, PlacingTable) {
  struct Case {
    const char* what;
    TDialog_Bounds record;
    bool dialog_style;
    TDialog_Bounds placed;
  } cases[] = {
      {"inside", {40, 50, 320, 240}, false, {40, 50, 320, 240}},
      {"dialog style keeps its size", {40, 50, 500, 400}, true, {40, 50, 300, 200}},
      {"top below the screen", {40, 900, 320, 240}, false, {40, 0, 320, 240}},
      {"left past the screen", {1200, 50, 320, 240}, false, {0, 50, 320, 240}},
      {"wholly above the screen", {40, -300, 320, 240}, false, {40, 0, 320, 240}},
      {"wholly left of the screen", {-400, 50, 320, 240}, false, {0, 50, 320, 240}},
      {"partly right: pulled back in", {900, 50, 320, 240}, false, {680, 50, 320, 240}},
      {"partly above: top 0", {40, -100, 320, 240}, false, {40, 0, 320, 240}},
      {"larger than the screen", {10, 10, 1500, 900}, false, {0, 0, 1000, 700}},
  };
  for (const Case& c : cases) {
    const TDialog_Bounds applied = Apply_Dialog_Record(c.record, {0, 0, 300, 200}, c.dialog_style, 1000, 700);
    EXPECT_EQ(Clamp_Dialog_Bounds(applied, true, false, 1000, 700), c.placed) << c.what;
  }
  // Without a record: centred, or with Keep_Left only vertically.
  EXPECT_EQ(Clamp_Dialog_Bounds({900, 0, 300, 200}, false, false, 1000, 700), (TDialog_Bounds{350, 250, 300, 200}));
  EXPECT_EQ(Clamp_Dialog_Bounds({20, 0, 300, 200}, false, true, 1000, 700), (TDialog_Bounds{20, 250, 300, 200}));
}

TEST_F(Dialog_Memory, FirstShowCentredThenReopensWhereItWasClosed) {
  const int32_t sw = screen_width(), sh = screen_height();
  ASSERT_GT(sw, 400);
  // First show: centred; closed without moving: nothing is written.
  Show_And_Close("Foo_Dialog1", 300, 200, false, [&](TDialog& dialog) {
    EXPECT_EQ(dialog.pos(), QPoint((sw - 300) / 2, (sh - 200) / 2));
  });
  EXPECT_FALSE(foundation::VAK_Value_Exists(Dialog_Record_Path("Foo_Dialog1")));
  // Moved and resized, then closed: the 16 bytes of its bounds (the frame's place, the client's
  // size).
  Show_And_Close("Foo_Dialog1", 300, 200, false, [](TDialog& dialog) {
    dialog.move(40, 50);
    dialog.resize(320, 210);
  });
  EXPECT_EQ(Hex_Dump(Stored("Foo_Dialog1")), "28 00 00 00 32 00 00 00 40 01 00 00 d2 00 00 00");
  // The same record serves a dialog whose name differs only in its trailing digits.
  Show_And_Close("Foo_Dialog2", 300, 200, false, [](TDialog& dialog) {
    EXPECT_EQ(dialog.pos(), QPoint(40, 50));
    EXPECT_EQ(dialog.size(), QSize(320, 210));
  });
}

TEST_F(Dialog_Memory, StoredRecordsThatCannotBeUsedAsTheyAre) {
  const int32_t sw = screen_width(), sh = screen_height();
  struct Case {
    const char* what;
    std::string stored;
    bool dialog_style;
    QPoint at;
    QSize size;
  } cases[] = {
      {"off the screen to the right and below", Encode_Dialog_Record({sw + 50, sh + 50, 320, 210}), false,
       QPoint(0, 0), QSize(320, 210)},
      {"shorter than 16 bytes: no record", Encode_Dialog_Record({40, 50, 320, 210}).substr(0, 12), false,
       QPoint((sw - 300) / 2, (sh - 200) / 2), QSize(300, 200)},
      {"dialog-styled form keeps its designed size", Encode_Dialog_Record({40, 50, 500, 400}), true,
       QPoint(40, 50), QSize(300, 200)},
  };
  for (const Case& c : cases) {
    foundation::VAK_Write_String(Dialog_Record_Path("Bar_Dialog"), c.stored);
    Show_And_Close("Bar_Dialog", 300, 200, c.dialog_style,
                   [&](TDialog& dialog) {
                     EXPECT_EQ(dialog.pos(), c.at) << c.what;
                     EXPECT_EQ(dialog.size(), c.size) << c.what;
                   });
  }
}

// A sizable dialog closed minimised or maximised stores sixteen 00 or ff bytes and opens again in
// that state; a dialog-styled form given such a record is neither minimised nor maximised and keeps
// its designed size.
TEST_F(Dialog_Memory, MinimisedAndMaximisedComeBack) {
  struct Case {
    const char* name;
    Qt::WindowState closed_as;
    const char* stored;
    bool dialog_style_reopened;
    Qt::WindowStates reopened;
  } cases[] = {
      {"Small_Dialog", Qt::WindowMinimized, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", false,
       Qt::WindowMinimized},
      {"Large_Dialog", Qt::WindowMaximized, "ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff", false,
       Qt::WindowMaximized},
      {"Styled_Small_Dialog", Qt::WindowMinimized, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", true,
       Qt::WindowNoState},
      {"Styled_Large_Dialog", Qt::WindowMaximized, "ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff", true,
       Qt::WindowNoState},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show_And_Close(c.name, 300, 200, false, [&](TDialog& dialog) { dialog.setWindowState(c.closed_as); });
    EXPECT_EQ(Hex_Dump(Stored(c.name)), c.stored);
    Show_And_Close(c.name, 300, 200, c.dialog_style_reopened, [&](TDialog& dialog) {
      EXPECT_EQ(dialog.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.reopened);
      if (c.dialog_style_reopened) EXPECT_EQ(dialog.size(), QSize(300, 200));
    });
  }
}

TEST_F(Dialog_Memory, ReferenceWorkPanelHeightIsNotStored) {
  auto with_panel = [](TDialog& dialog) {
    auto* panel = new QWidget(&dialog);
    panel->setObjectName("RW_Panel");
    panel->setGeometry(0, 0, 100, 50);
  };
  {
    TDialog dialog;
    dialog.setObjectName("Panel_Dialog");
    dialog.Dialog_Style = false;
    with_panel(dialog);
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_NE(dialog.RW_Panel(), nullptr);
    dialog.move(10, 20);
    dialog.resize(300, 260);
    dialog.done(mrOk);
  }
  EXPECT_EQ(*Decode_Dialog_Record(Stored("Panel_Dialog")), (TDialog_Bounds{10, 20, 300, 210}));
  {
    TDialog dialog;
    dialog.setObjectName("Panel_Dialog");
    dialog.Dialog_Style = false;
    with_panel(dialog);
    dialog.show();
    EXPECT_EQ(dialog.pos(), QPoint(10, 20));
    EXPECT_EQ(dialog.size(), QSize(300, 260));
    dialog.done(mrOk);
  }
}

// A splitter's record and the dialog's own both survive, whichever was written first: the
// store cannot hold a value below another value, nor turn a key into a value.
TEST_F(Dialog_Memory, SplittersComeBackWhereTheyWere) {
  struct Round {
    const char* what;
    QPoint dialog_moved_to;  // (-1, -1): not moved
    int32_t splitter_moved_to;
    QPoint dialog_shown_at;
    int32_t splitter_shown_at;
  } rounds[] = {
      {"first show: only the splitter moves", QPoint(-1, -1), 140, QPoint(-1, -1), 100},
      {"no position record yet: the splitter keeps its design place", QPoint(30, 40), 150, QPoint(-1, -1), 100},
      {"both come back", QPoint(-1, -1), 150, QPoint(30, 40), 150},
  };
  for (const Round& round : rounds) {
    TDialog dialog;
    dialog.setObjectName("Split_Dialog");
    auto* splitter = new display::TVLDR_Splitter(&dialog);
    splitter->setObjectName("Main_Splitter");
    splitter->setGeometry(100, 0, 4, 150);
    dialog.resize(300, 200);
    dialog.show();
    if (round.dialog_shown_at != QPoint(-1, -1)) EXPECT_EQ(dialog.pos(), round.dialog_shown_at) << round.what;
    EXPECT_EQ(splitter->x(), round.splitter_shown_at) << round.what;
    if (round.dialog_moved_to != QPoint(-1, -1)) dialog.move(round.dialog_moved_to);
    splitter->move(round.splitter_moved_to, 0);
    dialog.done(mrOk);
  }
  EXPECT_EQ(Hex_Dump(Stored("Split_Dialog")), "1e 00 00 00 28 00 00 00 2c 01 00 00 c8 00 00 00");
  EXPECT_EQ(Hex_Dump(foundation::VAK_Read_String(Splitter_Record_Path("Split_Dialog", "Main_Splitter"))),
            "96 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST_F(Dialog_Memory, WhatsThisFindsTheNearestHelpContext) {
  TDialog dialog;
  display::Set_Control_Help_Context(&dialog, 10);
  auto* panel = new QWidget(&dialog);
  panel->setGeometry(0, 0, 100, 100);
  display::Set_Control_Help_Context(panel, 20);
  auto* inner = new QLabel("x", panel);
  inner->setGeometry(10, 10, 20, 20);
  auto* plain = new QWidget(&dialog);
  plain->setGeometry(150, 0, 50, 50);
  dialog.resize(300, 200);
  EXPECT_EQ(dialog.Help_Context_At(QPoint(15, 15)), 20);   // the label, through its panel
  EXPECT_EQ(dialog.Help_Context_At(QPoint(160, 10)), 10);  // no context on the way: the dialog's
  EXPECT_EQ(dialog.Whats_This_Menu()->actions().value(0)->text(), QString("What's This?"));
}

// Without a record a dialog first grows to hold its visible children (right and bottom edges
// counted as left + width - 1), its client area never shrinking, then it is centred.
TEST_F(Dialog_Memory, FirstShowFitsItsContents) {
  struct Case {
    QRect child;
    bool child_visible;
    QSize shown;
  } cases[] = {
      {QRect(10, 10, 200, 150), true, QSize(209, 159)},
      {QRect(10, 10, 20, 20), true, QSize(100, 80)},
      {QRect(10, 10, 400, 300), false, QSize(100, 80)},
  };
  for (const Case& c : cases) {
    TDialog dialog;
    dialog.setObjectName("Fit_Dialog");
    auto* child = new QWidget(&dialog);
    child->setGeometry(c.child);
    if (!c.child_visible) child->hide();
    dialog.resize(100, 80);
    dialog.show();
    EXPECT_EQ(dialog.size(), c.shown) << c.child.width();
    EXPECT_EQ(dialog.pos(), QPoint((screen_width() - c.shown.width()) / 2, (screen_height() - c.shown.height()) / 2));
    dialog.done(mrCancel);
  }
}

// A modal dialog sets the program's modal flag while it runs and arms its delayed raise.
TEST_F(Dialog_Memory, ShowModalFlagsTheProgramAndArmsTheRaise) {
  Start_Pane_Parts();  // the current pane is asked for before and given back after
  TDialog dialog;
  dialog.setObjectName("Modal_Dialog");
  bool flag_inside = false, raise_armed = false;
  QTimer::singleShot(50, &dialog, [&] {
    flag_inside = app_core::Modal_Dialog_Active;
    raise_armed = dialog.Raise_Timer() && dialog.Raise_Timer()->isActive() &&
                  dialog.Raise_Timer()->interval() == 500;
    dialog.done(mrCancel);
  });
  EXPECT_EQ(dialog.Show_Modal(), mrCancel);
  EXPECT_TRUE(flag_inside);
  EXPECT_TRUE(raise_armed);
  EXPECT_FALSE(app_core::Modal_Dialog_Active);
  Finish_Pane_Parts();
}

// A modal dialog's help bitmap buttons become custom buttons with their caption and the "BBHELP"
// glyph (a normal and a disabled image); buttons of other kinds are left as they are.
TEST_F(Dialog_Memory, ShowModalGivesHelpButtonsTheHelpGlyph) {
  Start_Pane_Parts();
  TDialog dialog;
  dialog.setObjectName("Help_Glyph_Dialog");
  auto* help = new display::TVLDR_Button(&dialog);
  help->Kind = display::bkHelp;
  auto* ok = new display::TVLDR_Button(&dialog);
  ok->Kind = display::bkOK;
  QTimer::singleShot(50, &dialog, [&] { dialog.done(mrCancel); });
  dialog.Show_Modal();
  EXPECT_EQ(help->Kind, display::bkCustom);
  EXPECT_EQ(help->text().toStdString(), foundation::Msg_Help_138());
  ASSERT_FALSE(help->icon().isNull());
  EXPECT_EQ(help->icon().availableSizes(QIcon::Normal).value(0), QSize(16, 16));
  EXPECT_EQ(help->icon().availableSizes(QIcon::Disabled).value(0), QSize(16, 16));
  EXPECT_TRUE(ok->icon().isNull());
  Finish_Pane_Parts();
}

TEST(OverwriteDialog, ButtonsSpreadAndAnswer) {
  dialog_test::Application();
  struct Row {
    std::vector<int32_t> widths;
    int32_t panel;
    std::vector<int32_t> lefts;
  } rows[] = {
      {{75, 75, 75}, 400, {43, 161, 279}},  // gap (400 - 225) / 4 = 43
      {{75, 75}, 170, {0, 75}},             // 150 is not below 170 - 24: no gap
      {{100}, 100, {0}},
  };
  for (const Row& row : rows) EXPECT_EQ(Spread_Buttons(row.widths, row.panel), row.lefts);

  struct Answer {
    QPushButton* TFile_Overwrite_Dialog::*button;
    int32_t result;
    int32_t help;
  } answers[] = {
      {&TFile_Overwrite_Dialog::Yes_Button, mrYes, 28001},
      {&TFile_Overwrite_Dialog::Yes_To_All_Button, mrYesToAll, 28002},
      {&TFile_Overwrite_Dialog::No_Button, mrNo, 28003},
      {&TFile_Overwrite_Dialog::No_To_All_Button, mrNoToAll, 28004},
      {&TFile_Overwrite_Dialog::Cancel_Button, mrCancel, 28005},
  };
  for (const Answer& answer : answers) {
    TFile_Overwrite_Dialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QString("WARNING"));
    dialog.show();
    QPushButton* pushed = dialog.*answer.button;
    EXPECT_EQ(display::Control_Help_Context(pushed), answer.help);
    pushed->click();
    EXPECT_EQ(dialog.result(), answer.result);
    EXPECT_FALSE(dialog.isVisible());
  }
  TFile_Overwrite_Dialog dialog;
  dialog.resize(600, 100);
  dialog.show();
  EXPECT_EQ(dialog.Yes_Button->x(), (600 - 6 * 75) / 7);
  EXPECT_EQ(dialog.Help_Button->x(), 6 * ((600 - 6 * 75) / 7) + 5 * 75);
}

TEST(AboutBox, OkAndPageKeys) {
  dialog_test::Application();
  TAbout_Box box;
  box.show();
  EXPECT_TRUE(box.System_Information_Button->isVisible());
  box.OK_Button_Click(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_TRUE(box.isVisible());
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;
  } keys[] = {
      {Qt::Key_M, Qt::AltModifier, 1}, {Qt::Key_A, Qt::AltModifier, 0}, {Qt::Key_F6, Qt::NoModifier, 1},
      {Qt::Key_F6, Qt::NoModifier, 0}, {Qt::Key_F6, Qt::ShiftModifier, 1}, {Qt::Key_F6, Qt::ControlModifier, 1},
  };
  for (const Key& key : keys) {
    QTest::keyClick(&box, key.key, key.modifiers);
    EXPECT_EQ(box.Pages->currentIndex(), key.page) << key.key << " " << int(key.modifiers);
  }
  dialog_test::Save_Picture(box, "about_box");
  box.OK_Button_Click(Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), mrOk);
}

}  // namespace
