// Option pages: every named control of a page, and of the group boxes on it, loaded from and
// saved to the program's options under the page's path, for the program or for one reference
// work; kept when the page shows and put back on cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "app_shell/vldr_dialog.h"
#include "dialog_fixture.h"

using namespace app_shell;

namespace {

class Option_Pages : public dialog_test::Store_Test {
 protected:
  // The stored value as "type:bytes" (a boolean or integer as its number), "-" when absent.
  std::string Stored(int32_t reference_work, const std::string& name) {
    const TOption_Address at = Option_Address(reference_work);
    int32_t type = 0;
    std::string bytes;
    if (!app_core::Option_Store().Read_Value(at.Key1, at.Key2, name, type, bytes)) return "-";
    if (type == app_core::STORED_TEXT) return "text:" + bytes;
    uint32_t number = 0;
    for (size_t i = std::min<size_t>(bytes.size(), 4); i-- > 0;) number = (number << 8) | uint8_t(bytes[i]);
    return "number:" + std::to_string(number);
  }
};

// A page with a check box, a radio button, an edit and a combo box, and a group holding an edit,
// a spin box and a nested group with a check box.
struct Page {
  TVLDR_Dialog page;
  QCheckBox* check = new QCheckBox(&page);
  QRadioButton* radio = new QRadioButton(&page);
  QLineEdit* edit = new QLineEdit(&page);
  QComboBox* combo = new QComboBox(&page);
  QLineEdit* unnamed = new QLineEdit(&page);
  TVLDR_Group* group = new TVLDR_Group(&page);
  QLineEdit* group_edit = new QLineEdit(group);
  QSpinBox* group_spin = new QSpinBox(group);
  TVLDR_Group* inner = new TVLDR_Group(group);
  QCheckBox* inner_check = new QCheckBox(inner);
  Page() {
    check->setObjectName("Show_Notes");
    radio->setObjectName("Wide_Layout");
    edit->setObjectName("Font_Name");
    combo->setObjectName("Colour_Scheme");
    combo->setEditable(true);
    group->setObjectName("Display_Group");
    group_edit->setObjectName("Margin_Text");
    group_spin->setObjectName("Line_Count");
    group_spin->setRange(0, 1000);
    inner->setObjectName("Inner");
    inner_check->setObjectName("Bold_Keys");
  }
};

TEST_F(Option_Pages, ValuesAreWrittenUnderThePathForTheProgramOrOneWork) {
  // The program-wide page and work 5's page are saved with different values; each is read back
  // from its own place only.
  struct Case {
    int32_t reference_work;
    const char* name;
    const char* stored;
  } cases[] = {
      {-1, "Popups\\Show Notes", "number:1"},
      {-1, "Popups\\Wide Layout", "number:1"},
      {-1, "Popups\\Font Name", "text:Gentium"},
      {-1, "Popups\\Colour Scheme", "text:Dusk"},
      {-1, "Popups\\Display Group\\Margin Text", "text:12 pt"},
      {-1, "Popups\\Display Group\\Line Count", "number:42"},
      {-1, "Popups\\Display Group\\Inner\\Bold Keys", "number:1"},
      {5, "Popups\\Show Notes", "number:0"},
      {5, "Popups\\Wide Layout", "-"},
      {5, "Popups\\Font Name", "text:Cardo"},
      {5, "Popups\\Colour Scheme", "text:Dawn"},
      {5, "Popups\\Display Group\\Margin Text", "text:9 pt"},
      {5, "Popups\\Display Group\\Line Count", "number:7"},
      {5, "Popups\\Display Group\\Inner\\Bold Keys", "number:0"},
      {3, "Popups\\Font Name", "-"},  // work 3 has no name: nothing is kept for it
  };
  for (int32_t work : {-1, 5}) {
    const bool program = work == -1;
    Page page;
    page.page.Reference_Work = work;
    page.check->setChecked(program);
    page.radio->setChecked(program);
    page.edit->setText(program ? "Gentium" : "Cardo");
    page.combo->setCurrentText(program ? "Dusk" : "Dawn");
    page.unnamed->setText("never stored");
    page.group_edit->setText(program ? "12 pt" : "9 pt");
    page.group_spin->setValue(program ? 42 : 7);
    page.inner_check->setChecked(program);
    page.page.Save_Controls("Popups");
  }
  for (const Case& c : cases)
    EXPECT_EQ(Stored(c.reference_work, c.name), c.stored) << c.reference_work << " " << c.name;
}

TEST_F(Option_Pages, LoadingMissingValuesAndUncheckedRadioButtons) {
  {
    Page page;
    page.radio->setChecked(true);
    page.page.Save_Controls("Layout");
    EXPECT_EQ(Stored(-1, "Layout\\Wide Layout"), "number:1");
    page.radio->setChecked(false);
    page.page.Save_Controls("Layout");
    EXPECT_EQ(Stored(-1, "Layout\\Wide Layout"), "-");  // an unchecked radio button removes its value
  }
  Page page;
  page.radio->setChecked(true);
  page.check->setChecked(true);
  page.edit->setText("as typed");
  page.combo->setCurrentText("kept");
  page.group_edit->setText("group text");
  page.group_spin->setValue(7);
  page.page.Load_Controls("Nothing Stored Here");
  EXPECT_TRUE(page.radio->isChecked());
  EXPECT_TRUE(page.check->isChecked());
  EXPECT_EQ(page.edit->text(), "as typed");
  EXPECT_EQ(page.combo->currentText(), "kept");
  EXPECT_EQ(page.group_edit->text(), "group text");
  EXPECT_EQ(page.group_spin->value(), 7);

  // Stored values come back into fresh controls, the group's and the nested group's too.
  page.page.Save_Controls("Round");
  Page fresh;
  fresh.page.Load_Controls("Round");
  EXPECT_TRUE(fresh.check->isChecked());
  EXPECT_EQ(fresh.edit->text(), "as typed");
  EXPECT_EQ(fresh.combo->currentText(), "kept");
  EXPECT_EQ(fresh.group_edit->text(), "group text");
  EXPECT_EQ(fresh.group_spin->value(), 7);
}

// An up-down control in a group re-reads its edit whether or not its own value exists, and takes
// the edit's number as its position.
TEST_F(Option_Pages, UpDownReadsItsEdit) {
  Page page;
  auto* up_down = new TUpDown(page.group);
  up_down->setObjectName("Margin_Steps");
  up_down->Associate = page.group_edit;
  page.group_edit->setText(" 1,250 ");
  page.page.Save_Controls("Steps");
  page.group_edit->setText("3");
  page.page.Load_Controls("Steps");
  EXPECT_EQ(page.group_edit->text(), " 1,250 ");
  EXPECT_EQ(up_down->Position, 1250);
}

TEST_F(Option_Pages, KeepEditRestore) {
  struct Edit {
    const char* what;
    std::function<void(Page&)> change;
  } edits[] = {
      {"edit", [](Page& p) { p.edit->setText("changed"); }},
      {"check box", [](Page& p) { p.check->setChecked(!p.check->isChecked()); }},
      {"combo box", [](Page& p) { p.combo->setCurrentText("other"); }},
      {"group edit", [](Page& p) { p.group_edit->setText("changed"); }},
      {"nested check box", [](Page& p) { p.inner_check->setChecked(!p.inner_check->isChecked()); }},
  };
  for (const Edit& edit : edits) {
    QWidget host;
    Page page;
    page.edit->setText("original");
    page.group_edit->setText("group original");
    page.combo->setCurrentText("first");
    page.page.setParent(&host);  // docked into a host: showing keeps the values
    host.show();
    page.page.show();
    EXPECT_FALSE(page.page.Values_Changed()) << edit.what;
    edit.change(page);
    EXPECT_TRUE(page.page.Values_Changed()) << edit.what;
    page.page.Restore_Values();
    EXPECT_FALSE(page.page.Values_Changed()) << edit.what;
    EXPECT_EQ(page.edit->text(), "original");
    EXPECT_EQ(page.group_edit->text(), "group original");
    EXPECT_EQ(page.combo->currentText(), "first");
    page.page.setParent(nullptr);
  }
}

}  // namespace
