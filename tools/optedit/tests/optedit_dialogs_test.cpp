// The dialogs' OK rules and layout.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

#include "dialogs.h"
#include "optedit_harness.h"

using namespace optedit;

// The ten rows run in order on one dialog without a reset, so a row can differ from the one before
// in a single field. Rows 1 and 2 share "12x" and differ only in the type, so choosing String
// alone has to turn OK on. Rows 4 and 5 are both Integer, so the new text alone has to turn it off
// again.
TEST(OpteditDialogs, NewValueOkFollowsNameTypeAndValue) {
  opteditest::App();
  TNew_Value_Dialog d(nullptr);
  EXPECT_FALSE(d.OK_Button->isEnabled());
  struct Case {
    const char* name;
    QRadioButton* type;
    const char* value;
    bool ok;
  } cases[] = {
      {"X\\N", d.Integer_Button, "12x", false},
      {"X\\N", d.String_Button, "12x", true},
      {"X\\N", d.Integer_Button, "-12", true},
      {"X\\N", d.Integer_Button, "$1F", true},
      {"X\\N", d.Integer_Button, "99999999999", false},
      {"X\\N", d.Float_Button, "2.5", true},
      {"X\\N", d.Float_Button, "2,5", false},
      {"X\\N", d.Float_Button, "1E3", true},
      {"X\\N", d.Boolean_Button, "anything", true},
      {"", d.String_Button, "x", false},
  };
  for (const auto& c : cases) {
    d.Value_Name->setText(c.name);
    d.Value_Value->setText(c.value);
    c.type->setChecked(true);
    EXPECT_EQ(d.OK_Button->isEnabled(), c.ok) << c.name << " " << c.value;
  }
  d.Float_Button->setChecked(true);
  d.Value_Value->setText("0.5");
  // 0.5 is 3FE0000000000000 as a 64-bit double, and its bytes are kept lowest first, so E0 3F
  // comes last. The explicit length 8 is needed because the literal begins with zero bytes, at
  // which a plain C string would end.
  EXPECT_EQ(d.Data(), std::string("\0\0\0\0\0\0\xE0\x3F", 8));
  d.Boolean_Button->setChecked(true);
  d.True_Button->setChecked(true);
  EXPECT_EQ(d.Data(), std::string(4, '\xFF'));
  // The dialog is not shown in this test, so isVisible() would be false for both widgets.
  // isVisibleTo asks whether they would appear once the dialog is.
  EXPECT_TRUE(d.Boolean_Value->isVisibleTo(&d));
  EXPECT_FALSE(d.Value_Value->isVisibleTo(&d));
  // Editing a string takes the list's quotes off.
  d.Prepare_Edit("X\\S", 2, "\"quoted\"");
  // The dialog still stands on Boolean here, so Prepare_Edit must also switch the type from the
  // store's number 2 to String.
  EXPECT_EQ(d.Value_Value->text(), "quoted");
  EXPECT_TRUE(d.String_Button->isChecked());
}

TEST(OpteditDialogs, NewUserAndFindOk) {
  opteditest::App();
  TNew_User_Dialog user(nullptr);
  struct Case {
    const char* name;
    bool file;
    const char* path;
    bool ok;
  } cases[] = {
      {"", false, "", false}, {"ann", false, "", true}, {"ann", true, "", false}, {"ann", true, "C:\\A.DAT", true},
  };
  for (const auto& c : cases) {
    user.User_Name->setText(c.name);
    user.Create_File->setChecked(c.file);
    user.VAK_Path->setText(c.path);
    // The last two rows differ only in the path: with the box ticked, an empty path alone keeps OK
    // off.
    EXPECT_EQ(user.OK_Button->isEnabled(), c.ok) << c.name << " " << c.file << " " << c.path;
    EXPECT_EQ(user.Path_Box->isEnabled(), c.file);
  }
  TFind_Dialog find(nullptr);
  EXPECT_FALSE(find.OK_Button->isEnabled());
  EXPECT_TRUE(find.Keys->isChecked() && find.Values->isChecked() && find.Data->isChecked());
  EXPECT_FALSE(find.Whole_String->isChecked() || find.Case_Sensitive->isChecked());
  find.Search_Text->setText("x");
  EXPECT_TRUE(find.OK_Button->isEnabled());
}

// Choosing Boolean swaps the value edit for the True/False group; the buttons must not move
// under the pointer, whichever type is chosen.
TEST(OpteditDialogs, NewValueButtonsStayInPlaceWhenTheTypeChanges) {
  opteditest::App();
  TNew_Value_Dialog d(nullptr);
  d.show();
  QCoreApplication::processEvents();
  // The search goes through nested widgets too; radio buttons and check boxes are not QPushButtons
  // and so are not counted.
  const QList<QPushButton*> buttons = d.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 3);  // OK, Cancel, Help
  // Each button's place in the dialog, and the dialog's size, as "x,y wxh".
  const auto places = [&] {
    std::vector<std::string> rects;
    const auto text = [](QPoint at, QSize size) {
      return QString("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(size.width()).arg(size.height())
          .toStdString();
    };
    for (QPushButton* b : buttons) rects.push_back(text(b->mapTo(&d, QPoint(0, 0)), b->size()));
    // The dialog's own size goes last, so a dialog that grows without moving a button fails as
    // well.
    rects.push_back(text(QPoint(0, 0), d.size()));
    return rects;
  };
  const std::vector<std::string> before = places();
  // Boolean comes twice, so the swap is tried both into and out of the True/False group.
  for (QRadioButton* type :
       {d.Boolean_Button, d.Integer_Button, d.Boolean_Button, d.Float_Button, d.String_Button}) {
    type->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(places(), before) << type->text().toStdString();
    EXPECT_EQ(d.Value_Value->isVisible(), type != d.Boolean_Button) << type->text().toStdString();
    EXPECT_EQ(d.Boolean_Value->isVisible(), type == d.Boolean_Button) << type->text().toStdString();
  }
}
