// Strong's number entry over the real canon: the lexicon key box's Enter and testament button,
// its testament buttons hidden with "Reduced buttons", the "Strong's Number" dialog's OK state,
// and the timeline key box showing the entry of the key its pane reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_core/reference_texts.h"
#include "app_dialogs/strongs_number_dialog.h"
#include "app_display/int_edit.h"
#include "app_shell/speed_button.h"
#include "app_shell/strongs_num_combo_box.h"
#include "app_shell/timeline_reference_edit.h"
#include "canon_fixture.h"
#include "current_pane_stub.h"

namespace {

using app_shell::TStrongs_Num_Combo_Box;

// Takes the place of the program's message boxes while it lives: the constructor installs it and
// keeps the face it replaced, and the destructor puts that one back. Recorders that overlap must
// therefore be destroyed in the reverse order of their creation, or a dead one could be
// reinstalled.
class Recorded_Boxes final : public app_core::TMessage_Box_Face {
 public:
  Recorded_Boxes() { previous_ = app_core::Set_Message_Box_Face(this); }
  ~Recorded_Boxes() { app_core::Set_Message_Box_Face(previous_); }
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t,
                           bool&, int32_t) override {
    // Keeps only the message text and answers OK at once, so a refused number never leaves the
    // test waiting on a modal box.
    shown.push_back(text);
    return app_core::RESULT_OK;
  }
  std::vector<std::string> shown;

 private:
  app_core::TMessage_Box_Face* previous_ = nullptr;
};

// Both members are built anew for each test. The recorder is declared last, so it is destroyed
// first and the earlier message box face is back before the pane stub goes.
class Strongs_Entry : public canon_test::Canon_Test {
 protected:
  pane_stub::Tcurrent_pane framework;
  Recorded_Boxes boxes;
};

TEST_F(Strongs_Entry, EnterAcceptsOnlyANumberTheEngineKnows) {
  // Stops here when the canon lacks the numbers, since the accepting rows below would otherwise
  // fail for a reason unrelated to the box.
  ASSERT_GE(app_core::Strongs_Number_Key("NT:5"), 0) << "the canon knows no Strong's numbers";
  struct Tcase {
    const char* typed;
    bool accepted;
    const char* text_after;
  } cases[] = {
      {"nt:5", true, "NT:5"},
      {"OT:430", true, "OT:430"},
      {"5", false, "5"},
      {"NT:999999", false, "NT:999999"},
      {"", false, ""},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.shown.clear();
    QWidget owner;
    // The owner widget deletes the box at the end of each pass, so no row inherits state from the
    // one before.
    auto* box = new TStrongs_Num_Combo_Box(&owner);
    owner.show();
    // Gives the box a known last good number. A refused entry must leave Kept_Text at "NT:1" even
    // though the edit goes on showing what was typed, such as "5".
    box->Update_Text("NT:1");
    int events = 0;
    // Connected after the starting text is set, so that the count covers only what Enter does.
    box->On_New_Reference = [&] { ++events; };
    box->Edit()->setFocus();
    box->Edit()->setText(c.typed);
    QTest::keyClick(box->Edit(), Qt::Key_Return);
    EXPECT_EQ(box->Get_Text(), c.text_after);
    EXPECT_EQ(events, c.accepted ? 1 : 0);
    if (c.accepted) {
      EXPECT_EQ(box->Kept_Text, c.text_after);
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      EXPECT_EQ(box->Kept_Text, "NT:1");
      // Comparing the whole list also proves that one refusal shows exactly one message.
      EXPECT_EQ(boxes.shown, std::vector<std::string>{TStrongs_Num_Combo_Box::INVALID_NUMBER_TEXT});
    }
  }
}

TEST_F(Strongs_Entry, TheTestamentButtonSwitchesTheFirstLetter) {
  struct Tcase {
    const char* text;
    const char* toggled;
    int events;
  } cases[] = {
      {"OT:430", "NT:430", 1}, {"nt:1", "OT:1", 1}, {"xyz", "OYZ", 1}, {"o", "N", 1}, {"", "", 0},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.text);
    QWidget owner;
    auto* box = new TStrongs_Num_Combo_Box(&owner);
    box->Update_Text(c.text);
    int events = 0;
    box->On_New_Reference = [&] { ++events; };
    // An O in either case becomes N and any other first letter becomes O, with the rest put in
    // capitals: "o" gives "N", "xyz" gives "OYZ". The number is not looked up, so even "OYZ" is
    // announced; only an empty box stays silent.
    box->Testament_Button()->click();
    EXPECT_EQ(box->Get_Text(), c.toggled);
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(Strongs_Entry, ReducedButtonsHideEveryTestamentButton) {
  app_core::TPreferences& preferences = app_core::Preferences();
  // The preferences are shared by the whole program, so the value found here is put back at the
  // end.
  const bool saved = preferences.Reduced_Buttons;
  preferences.Reduced_Buttons = false;
  QWidget owner;
  auto* first = new TStrongs_Num_Combo_Box(&owner);
  auto* second = new TStrongs_Num_Combo_Box(&owner);
  // isVisible() is false for any child of a hidden window, so the owner must be shown before the
  // checks mean anything.
  owner.show();
  EXPECT_TRUE(first->Testament_Button()->isVisible());
  // A static call that reaches every living box. The preference is still false here, so the
  // argument alone decides.
  TStrongs_Num_Combo_Box::Show_Testament_Buttons(false);
  EXPECT_FALSE(first->Testament_Button()->isVisible());
  EXPECT_FALSE(second->Testament_Button()->isVisible());
  // A box made while the preference is set starts without it.
  preferences.Reduced_Buttons = true;
  auto* third = new TStrongs_Num_Combo_Box(&owner);
  // A child added to a window already on screen stays hidden until shown itself; without this the
  // next check would pass whatever the preference did.
  third->show();
  EXPECT_FALSE(third->Testament_Button()->isVisible());
  preferences.Reduced_Buttons = false;
  TStrongs_Num_Combo_Box::Show_Testament_Buttons(true);
  for (auto* box : {first, second, third}) EXPECT_TRUE(box->Testament_Button()->isVisible());
  preferences.Reduced_Buttons = saved;
  // The dialog button asks for a number through the program's command 76.
  EXPECT_EQ(first->Dialog_Button()->Command.Number, 76);
  EXPECT_EQ(first->Dialog_Button()->Command.Category, app_core::GLOBAL_COMMANDS);
  first->Update_Text("NT:25");
  first->resize(160, 24);
  Picture(*first, "strongs_num_combo_box");
}

TEST_F(Strongs_Entry, TheDialogEnablesOkOnlyForAKnownNumber) {
  app_dialogs::TStrongs_Number_Dialog dialog;
  EXPECT_TRUE(dialog.New_Testament_Button->isChecked());
  EXPECT_EQ(dialog.Strongs_Number->text(), "1");
  EXPECT_TRUE(dialog.Strongs_Number_OK->isEnabled());
  const int32_t nt1 = app_core::Strongs_Number_Key("NT:1");
  EXPECT_EQ(app_dialogs::Strongs_Lookup(dialog), nt1);
  // The last Hebrew number: valid in the Old Testament only, so switching the testament re-checks.
  int32_t last_hebrew = 1;
  while (app_core::Strongs_Number_Key("OT:" + std::to_string(last_hebrew + 1)) >= 0) ++last_hebrew;
  // The loop stops at the first number the engine doesn't know, so a gap early in the Hebrew
  // numbers would end it too soon; this catches that.
  ASSERT_GT(last_hebrew, 5000);
  struct Tstep {
    const char* what;
    std::function<void()> act;
    bool ok;
    std::string number_text;
  } steps[] = {
      {"an empty number", [&] { dialog.Strongs_Number->clear(); }, false, "NT:"},
      {"a Hebrew-only number in the New Testament",
       [&] { dialog.Strongs_Number->setText(QString::number(last_hebrew)); }, false,
       "NT:" + std::to_string(last_hebrew)},
      {"switched to the Old Testament", [&] { dialog.Old_Testament_Button->click(); }, true,
       "OT:" + std::to_string(last_hebrew)},
      {"back to the New Testament", [&] { dialog.New_Testament_Button->click(); }, false,
       "NT:" + std::to_string(last_hebrew)},
      {"a Greek number", [&] { dialog.Strongs_Number->setText("25"); }, true, "NT:25"},
  };
  dialog.show();
  // The steps build on one another and must run in this order: the Hebrew number set in the second
  // stays in the edit while the third and fourth only switch the testament.
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(dialog.Strongs_Number_OK->isEnabled(), s.ok);
    EXPECT_EQ(dialog.Number_Text(), s.number_text);
    // The lookup must agree with the button at each step: a key of zero or more when OK is
    // enabled, a negative one otherwise.
    EXPECT_EQ(app_dialogs::Strongs_Lookup(dialog) >= 0, s.ok);
  }
  EXPECT_EQ(app_dialogs::Strongs_Lookup(dialog), app_core::Strongs_Number_Key("NT:25"));
  Picture(dialog, "strongs_number_dialog");
}

// A small timeline's keys as the box's entries: the pane reporting key i shows entry i's text
// without announcing a new reference.
TEST_F(Strongs_Entry, TheTimelineBoxShowsTheReportedKeysEntry) {
  QWidget owner;
  auto* box = new app_shell::TTimeline_Reference_Edit(&owner);
  box->Set_Source({"Creation", "The Flood", "Abraham called", "Exodus"});
  int events = 0;
  box->On_New_Reference = [&] { ++events; };
  struct Tcase {
    int32_t key;
    const char* shown;
  } cases[] = {{2, "Abraham called"}, {0, "Creation"}, {3, "Exodus"}, {7, ""}};
  // Keys count from 0, so key 2 is the third entry. Key 7 lies past the four entries and comes
  // after "Exodus", which shows that an unknown key empties the box instead of leaving the old
  // text.
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.key);
    box->Set_Box_Key(c.key);
    EXPECT_EQ(box->Get_Text(), c.shown);
    EXPECT_EQ(box->Edit()->text().toStdString(), c.shown);
  }
  // Checked once after the loop, so it covers all four keys, the unknown one included.
  EXPECT_EQ(events, 0);
}

}  // namespace
