// The main window on the offscreen platform, driven through its menu handlers with the prompts
// answered from a script.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <filesystem>

#include "main_form.h"
#include "optedit_harness.h"
#include "platform/test_support.h"
#include "run_vak.h"
#include "vakcommon/export_text.h"

using namespace optedit;
using opteditest::Script;
using opteditest::Side_Store;

namespace {

// Gives the four bytes of an integer value as the store holds them, lowest byte first: 80 becomes
// 50 00 00 00 and -5 becomes FB FF FF FF. The cast to unsigned comes before the shift so that a
// negative number has its sign bits moved as plain bits.
std::string int_bytes(int32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return b;
}

// A window on its own store file, shown.
struct Window {
  // The order of these members matters. They are destroyed in reverse, so the form goes first,
  // while the script it calls and the folder that holds its store still exist.
  platform::TempRoot root;
  std::string file = root.native("test.dat");
  Script script;
  std::unique_ptr<TMain_Form> form;

  explicit Window(const std::function<void(vaktools::Store_Client&)>& fill = {}) {
    opteditest::App();
    if (fill) {
      // The filling store has a scope of its own, so it is freed before the window opens the same
      // file and finds the entries there from the start.
      Side_Store side(file);
      fill(*side);
    }
    form = std::make_unique<TMain_Form>(script, QStringList{QString::fromStdString(file)});
    form->show();
    QCoreApplication::processEvents();
  }
  // Finds a row by the exact text of its first column, and gives nullptr when the list of the
  // selected key has no such value.
  QTreeWidgetItem* row(const QString& name) {
    for (int i = 0; i < form->ListBox1->topLevelItemCount(); ++i)
      if (form->ListBox1->topLevelItem(i)->text(0) == name) return form->ListBox1->topLevelItem(i);
    return nullptr;
  }
  void select_row(const QString& name) {
    QTreeWidgetItem* r = row(name);
    // A failed ASSERT leaves only this helper; the calling test goes on with whatever row was
    // current before.
    ASSERT_NE(r, nullptr) << name.toStdString();
    form->ListBox1->setCurrentItem(r);
  }
  // Gives the value list (or the tree) the focus, as a click would.
  void focus(QWidget* widget) {
    // A widget gets the keyboard focus only in an active window, so the window is activated first
    // and the events are then let through. Rename and Delete choose between the value and the key
    // by this focus.
    form->activateWindow();
    widget->setFocus();
    QCoreApplication::processEvents();
  }
  QString status() { return form->statusBar()->currentMessage(); }
  // The expanded nodes' paths, in tree order.
  std::vector<std::string> expanded() {
    std::vector<std::string> paths;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
      // A parent is listed before its children, and the walk goes on below collapsed nodes, so an
      // expanded node under a collapsed one is listed too.
      if (n->isExpanded()) paths.push_back(form->Node_Path(n));
      for (int i = 0; i < n->childCount(); ++i) walk(n->child(i));
    };
    for (int i = 0; i < form->TreeView1->topLevelItemCount(); ++i) walk(form->TreeView1->topLevelItem(i));
    return paths;
  }
};

// Key X holds a key Y and two values, and Z is an empty key. In the store's type numbers 1 is a
// key, 2 a string and 3 an integer.
void fill_example(vaktools::Store_Client& s) {
  s.Create_Entry("X", 1);
  s.Create_Entry("X\\Y", 1);
  s.Create_Entry("Z", 1);
  s.Set_Value("X\\Name", 2, "Example");
  s.Set_Value("X\\Width", 3, int_bytes(80));
}

}  // namespace

TEST(OpteditWindow, OpensTheStoreOfItsParameter) {
  platform::TempRoot root;
  opteditest::App();
  std::filesystem::create_directories(root.native("c/DATA"));
  {
    // The window is given C:\DATA\MY, without an extension. Drive C: is the folder "c" under the
    // test's root, and the window has to add ".dat" to reach this file.
    Side_Store side(root.native("c/DATA/MY.dat"));
    side->Set_Value("Top", 2, "at the root");
  }
  Script script;
  TMain_Form form(script, {"C:\\DATA\\MY"});
  form.show();
  EXPECT_EQ(form.windowTitle(), "OptEdit - C:\\DATA\\MY.dat");
  EXPECT_TRUE(script.messages.isEmpty()) << script.messages.join("\n").toStdString();
  // A store without keys: an empty tree, and the values at the root in the list.
  EXPECT_EQ(form.TreeView1->topLevelItemCount(), 0);
  ASSERT_EQ(form.ListBox1->topLevelItemCount(), 1);
  EXPECT_EQ(form.ListBox1->topLevelItem(0)->text(0), "Top");
  EXPECT_EQ(form.ListBox1->topLevelItem(0)->text(1), "\"at the root\"");
}

// The main path: a new key, a boolean value, its alarm, editing, export read back by vak,
// find and find next, refresh; the window is saved as a picture.
TEST(OpteditWindow, KeysValuesAlarmsExportFindAndRefresh) {
  Window w(fill_example);
  TMain_Form& f = *w.form;
  ASSERT_NE(f.Expand_To("X"), nullptr);

  // New key A\B under X.
  w.script.inputs = {QString("A\\B")};
  // The name has no leading backslash, so it counts from the selected key X, and the missing key A
  // is made on the way to B. The caption ends in "|" because the script adds the box's starting
  // text, which is empty here.
  f.New_KeyClick();
  EXPECT_EQ(w.script.captions.last(), "New key in \\X|New key name|");
  // This second store object stays open on the window's file for the rest of the test. It checks
  // what the window wrote without going through the window, and later makes changes the window has
  // not been told of.
  Side_Store side(w.file);
  EXPECT_EQ(side->Entry_Type("X\\A"), 1);
  EXPECT_EQ(side->Entry_Type("X\\A\\B"), 1);
  EXPECT_EQ(f.Selected_Path(), "X\\A\\B");

  // A Boolean set True holds FF FF FF FF.
  w.script.dialogs = {[](QDialog& d) {
    // The script runs this function in place of showing the dialog, and its result counts as the
    // button pressed. The cast is unchecked, so the queued functions must stand in the order in
    // which the commands open their dialogs.
    auto& dialog = static_cast<TNew_Value_Dialog&>(d);
    EXPECT_EQ(dialog.Value_Name->text(), "X\\A\\B");
    dialog.Value_Name->setText("X\\A\\B\\Flag");
    dialog.Boolean_Button->setChecked(true);
    dialog.True_Button->setChecked(true);
    EXPECT_TRUE(dialog.OK_Button->isEnabled());
    EXPECT_FALSE(dialog.Value_Value->isVisibleTo(&dialog));
    return int(QDialog::Accepted);
  }};
  f.New_ValueClick();
  EXPECT_EQ(side->Entry_Type("X\\A\\B\\Flag"), 4);
  EXPECT_EQ(side.value("X\\A\\B\\Flag"), std::string(4, '\xFF'));
  ASSERT_NE(w.row("Flag"), nullptr);
  EXPECT_EQ(w.row("Flag")->text(1), "True");

  // An alarm with only Write stores "W"; the dialog then shows only Write.
  w.select_row("Flag");
  EXPECT_TRUE(f.Alarm1->isEnabled());
  w.script.dialogs = {[](QDialog& d) {
    auto& form = static_cast<TAlarm_Form&>(d);
    EXPECT_EQ(form.Alarm_Box->title(), "No alarms currently set for key");
    EXPECT_EQ(form.Path->text(), "X\\A\\B\\Flag");
    form.Write->setChecked(true);
    return int(QDialog::Accepted);
  }};
  f.Alarm1Click();
  // An alarm is itself a value in the store: its path is the watched value's path below \Alarms,
  // and its data are the letters of the ticked boxes.
  EXPECT_EQ(side.value("\\Alarms\\X\\A\\B\\Flag"), "W");
  w.select_row("Flag");
  w.script.dialogs = {[](QDialog& d) {
    auto& form = static_cast<TAlarm_Form&>(d);
    EXPECT_EQ(form.Alarm_Box->title(), "Alarms");
    EXPECT_EQ(form.Letters(), "W");
    return int(QDialog::Rejected);
  }};
  f.Alarm1Click();

  // Editing the boolean to False writes four zero bytes; editing again opens with False checked.
  w.script.dialogs = {[](QDialog& d) {
                        auto& dialog = static_cast<TNew_Value_Dialog&>(d);
                        EXPECT_EQ(dialog.windowTitle(), "Edit value");
                        // The name is locked while editing, so an edit can change the type and the
                        // data but not move the value to another path.
                        EXPECT_FALSE(dialog.Value_Name->isEnabled());
                        EXPECT_TRUE(dialog.Boolean_Button->isChecked());
                        dialog.False_Button->setChecked(true);
                        return int(QDialog::Accepted);
                      },
                      [](QDialog& d) {
                        auto& dialog = static_cast<TNew_Value_Dialog&>(d);
                        EXPECT_TRUE(dialog.Boolean_Button->isChecked());
                        EXPECT_TRUE(dialog.False_Button->isChecked());
                        return int(QDialog::Rejected);
                      }};
  f.Edit_Row(w.row("Flag"));
  EXPECT_EQ(side.value("X\\A\\B\\Flag"), std::string(4, '\0'));
  f.Edit_Row(w.row("Flag"));
  // New and Edit share one dialog object. The last edit was cancelled, so the title has to be put
  // back on that way out too.
  EXPECT_EQ(f.New_Value_Dialog->windowTitle(), "New value");

  // The export of the whole store, read by vak into a fresh store, makes the same store.
  f.TreeView1->setCurrentItem(nullptr);
  const std::string exported = w.root.native("window.vak");
  w.script.files = {QString::fromStdString(exported)};
  f.Export1Click();
  EXPECT_TRUE(w.script.messages.isEmpty()) << w.script.messages.join("\n").toStdString();
  platform::TempRoot fresh;  // vak's common store lives under the new root
  std::filesystem::create_directories(fresh.native("work"));
  vaktest::Process_Result imported = vaktest::Run_Vak({"IMPORT \"" + exported + "\""}, "", fresh.native("work"));
  EXPECT_EQ(imported.exit_code, 0);
  EXPECT_EQ(imported.output, "");
  // Exporting to new files should have nothing to say, so any report fails the test.
  struct Quiet : vaktools::Transfer_Host {
    void Report(const std::string& text) override { ADD_FAILURE() << text; }
    vaktools::Overwrite_Answer Ask_Overwrite(const std::string&) override {
      return vaktools::Overwrite_Answer::Cancel;
    }
  } quiet;
  Side_Store copy(fresh.native("windows/VAK.DAT"));
  // The window's store and the one vak filled go through the same export function, and the texts
  // are compared instead of the store files, so the check rests on the entries and not on how each
  // file is laid out. The last comparison shows that the menu's export gives the same bytes as a
  // direct call.
  ASSERT_TRUE(vaktools::Export_Text(*side, vaktools::Transfer_Tool::Vak, "", w.root.native("a.vak"), quiet));
  ASSERT_TRUE(vaktools::Export_Text(*copy, vaktools::Transfer_Tool::Vak, "", w.root.native("b.vak"), quiet));
  const std::vector<uint8_t> original = platform::read_file_bytes(w.root.native("a.vak"));
  EXPECT_EQ(platform::read_file_bytes(w.root.native("b.vak")), original);
  EXPECT_EQ(platform::read_file_bytes(exported), original);

  // Find and find next: the value named Flag and the alarm of it; then no more.
  w.script.dialogs = {[](QDialog& d) {
    auto& dialog = static_cast<TFind_Dialog&>(d);
    EXPECT_FALSE(dialog.OK_Button->isEnabled());
    // Lower case is enough to find "Flag", because Case_Sensitive starts unticked.
    dialog.Search_Text->setText("flag");
    return int(QDialog::Accepted);
  }};
  f.Find1Click();
  // Alarms stands before X in the tree, so the alarm's entry is met before the value itself. For a
  // match on a value the tree selects the key that holds it, here the path without its last part.
  EXPECT_EQ(w.status(), "Found match in key: \\Alarms\\X\\A\\B\\Flag");
  EXPECT_TRUE(f.Findnext1->isEnabled());
  EXPECT_EQ(f.Selected_Path(), "Alarms\\X\\A\\B");
  f.Findnext1Click();
  EXPECT_EQ(w.status(), "Found match in key: \\X\\A\\B\\Flag");
  EXPECT_EQ(f.Selected_Path(), "X\\A\\B");
  ASSERT_NE(f.ListBox1->currentItem(), nullptr);
  EXPECT_EQ(f.ListBox1->currentItem()->text(0), "Flag");
  // The third search runs off the end: it reports this in a message, and Find next is disabled
  // until there is a new search.
  f.Findnext1Click();
  EXPECT_EQ(w.script.messages.last(), "No more matches found");
  EXPECT_FALSE(f.Findnext1->isEnabled());

  // Refresh keeps the expanded nodes and shows a key made elsewhere.
  f.Expand_To("X\\A\\B");
  const std::vector<std::string> before = w.expanded();
  // Expand_To opens the nodes above its target but not the target, so X\A\B is missing here. The
  // Alarms branch is open because the first match was shown there.
  EXPECT_EQ(before, (std::vector<std::string>{"Alarms", "Alarms\\X", "Alarms\\X\\A", "X", "X\\A"}));
  // Both changes go around the window, one adding a key and one removing one, so the refresh has
  // to read the store again and not just redraw the nodes it has.
  side->Create_Entry("X\\A\\New", 1);
  side->Delete_Entry("Z");
  f.Refresh1Click();
  // Paths are compared, not item pointers, so the check holds even if the refresh makes new tree
  // items.
  EXPECT_EQ(w.expanded(), before);
  EXPECT_NE(f.Expand_To("X\\A\\New"), nullptr);
  EXPECT_EQ(f.Selected_Path(), "X\\A\\New");
  for (int i = 0; i < f.TreeView1->topLevelItemCount(); ++i)
    EXPECT_NE(f.TreeView1->topLevelItem(i)->text(0), "Z");

  // The window as it looks, for a person to check.
  f.Expand_To("X");
  w.select_row("Width");
  QCoreApplication::processEvents();
  std::filesystem::create_directories(OPTEDIT_OUTPUT_DIR);
  EXPECT_TRUE(f.grab().save(OPTEDIT_OUTPUT_DIR "/main_window.png"));
}

// File > Open: another store file; one that cannot be opened leaves the common store open.
TEST(OpteditWindow, OpensAnotherStore) {
  Window w(fill_example);
  {
    Side_Store other(w.root.native("other.dat"));
    other->Create_Entry("Only_Here", 1);
  }
  // Each Open takes one name from the queue. The folder of the second does not exist, so that open
  // must fail.
  w.script.files = {QString::fromStdString(w.root.native("other.dat")),
                    QString::fromStdString(w.root.native("no/such/dir.dat"))};
  w.form->Open1Click();
  EXPECT_EQ(w.form->windowTitle().toStdString(), "OptEdit - " + w.root.native("other.dat"));
  // The single node shows that the first store's X and Z left the tree when the other file was
  // opened.
  ASSERT_EQ(w.form->TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(w.form->TreeView1->topLevelItem(0)->text(0), "Only_Here");
  w.form->Open1Click();
  EXPECT_EQ(w.script.messages.last().toStdString(),
            "VAK initialization error: VAK - The store file cannot be opened, read or written");
  EXPECT_TRUE(w.form->isVisible());
  // The failed open must leave more than a visible window: a refresh has to work, with an open
  // store behind it.
  w.form->Refresh1Click();
  EXPECT_TRUE(vaktools::Succeeded(w.form->Store().Open_Status()));
}

TEST(OpteditWindow, ListShowsEveryType) {
  Window w([](vaktools::Store_Client& s) {
    s.Create_Entry("K", 1);
    s.Set_Value("K\\S", 2, "text");
    s.Set_Value("K\\I", 3, int_bytes(-5));
    // A boolean may be one byte or four. The list must read both: 01 is True, and four zero bytes
    // are False.
    s.Set_Value("K\\B1", 4, std::string(1, '\1'));
    s.Set_Value("K\\B4", 4, std::string(4, '\0'));
    double d = 2.5;
    s.Set_Value("K\\F", 5, std::string(reinterpret_cast<const char*>(&d), 8));
    // FF is there for platforms where char is signed: printed without a cast to unsigned it would
    // come out longer than two digits.
    s.Set_Value("K\\Short", 6, std::string("\x0A\xFF", 2));
    std::string bytes;
    // The bytes run from 00 to 1D, thirty in all. The list shows the first 24, up to 17 in hex,
    // and then "..." for the rest.
    for (int i = 0; i < 30; ++i) bytes += static_cast<char>(i);
    s.Set_Value("K\\Long", 6, bytes);
  });
  w.form->Expand_To("K");
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"S", "\"text\""},
      {"I", "-5"},
      {"B1", "True"},
      {"B4", "False"},
      {"F", "2.5"},
      {"Short", "(binary) 0A FF "},
      {"Long", "(binary) 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 ..."},
  };
  for (const auto& c : cases) {
    QTreeWidgetItem* r = w.row(c.name);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->text(1).toStdString(), c.shown) << c.name;
  }
  EXPECT_EQ(w.status(), "K");
  // A binary value is not edited as a string.
  w.form->Edit_Row(w.row("Short"));
  EXPECT_EQ(w.script.messages.last(), "Binary values cannot be edited here");
}

TEST(OpteditWindow, NewKeysUsersAndGroups) {
  Window w(fill_example);
  TMain_Form& f = *w.form;
  Side_Store side(w.file);
  f.Expand_To("Z");
  // The leading backslash makes the path count from the root although Z is selected, so nothing
  // may appear below Z.
  w.script.inputs = {QString("\\A\\B")};
  f.New_KeyClick();
  EXPECT_EQ(side->Entry_Type("A\\B"), 1);  // from the root
  EXPECT_FALSE(side->Entry_Exists("Z\\A"));

  w.script.dialogs = {[](QDialog& d) {
    auto& dialog = static_cast<TNew_User_Dialog&>(d);
    dialog.User_Name->setText("ann");
    dialog.Create_File->setChecked(true);
    EXPECT_FALSE(dialog.OK_Button->isEnabled());
    dialog.VAK_Path->setText("C:\\VAK\\ANN.DAT");
    return int(QDialog::Accepted);
  }};
  f.New_UserClick();
  // A new user gets an empty Groups key of its own, and the path typed in the dialog is kept as a
  // string value beside it.
  EXPECT_EQ(side->Entry_Type("Users\\ann\\Groups"), 1);
  EXPECT_EQ(side.value("Users\\ann\\VAK Path"), "C:\\VAK\\ANN.DAT");
  EXPECT_EQ(f.Selected_Path(), "Users\\ann");

  // The same name is queued twice, so the second New Group meets the key made by the first and
  // must refuse it.
  w.script.inputs = {QString("staff"), QString("staff")};
  f.New_GroupClick();
  EXPECT_EQ(side->Entry_Type("Groups\\staff\\Groups"), 1);
  f.New_GroupClick();
  EXPECT_EQ(w.script.messages.last(), "Group \"staff\" already exists");

  // A value whose name exists already shows the dialog again.
  w.script.dialogs = {[](QDialog& d) {
                        // X\Name is taken, so one New Value command uses up both queued dialogs.
                        // With only this one queued, the script would answer the second showing
                        // with Cancel and no value would be made.
                        static_cast<TNew_Value_Dialog&>(d).Value_Name->setText("X\\Name");
                        return int(QDialog::Accepted);
                      },
                      [](QDialog& d) {
                        auto& dialog = static_cast<TNew_Value_Dialog&>(d);
                        dialog.Value_Name->setText("X\\Count");
                        dialog.Integer_Button->setChecked(true);
                        // The "$" marks a hexadecimal number, so $10 is 16 and is stored as 10 00
                        // 00 00.
                        dialog.Value_Value->setText("$10");
                        return int(QDialog::Accepted);
                      }};
  f.New_ValueClick();
  EXPECT_EQ(w.script.messages.last(), "Value already exists");
  EXPECT_EQ(side.value("X\\Count"), int_bytes(16));
}

TEST(OpteditWindow, DeleteRenameAndCopy) {
  Window w(fill_example);
  TMain_Form& f = *w.form;
  Side_Store side(w.file);
  f.Expand_To("X");

  // Copy: the key's path, the value's name and its data.
  w.select_row("Name");
  f.Copy1Click();
  // The list already shows a string in quotes, and the copied line has a second pair around that
  // text.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "\\X\\Name = \"\"Example\"\"");

  // Rename a value (the list has the focus), then a key.
  w.focus(f.ListBox1);
  w.select_row("Width");
  w.script.inputs = {QString("Height")};
  f.Rename1Click();
  EXPECT_EQ(w.script.captions.last(), "Rename X\\Width|New name|Width");
  EXPECT_EQ(side.value("X\\Height"), int_bytes(80));
  w.focus(f.TreeView1);
  f.Expand_To("X\\Y");
  // Name is a value in X, not a key, and still blocks the rename: keys and values under one parent
  // share their names.
  w.script.inputs = {QString("Name")};
  f.Rename1Click();
  EXPECT_EQ(w.script.messages.last(), "\\Name already exists");
  w.script.inputs = {QString("W")};
  f.Rename1Click();
  EXPECT_EQ(side->Entry_Type("X\\W"), 1);

  // A label holding "\" is refused and stays as it was.
  QTreeWidgetItem* node = f.Expand_To("X\\W");
  ASSERT_NE(node, nullptr);
  // Setting the text from code takes the same way as typing a new label in the tree. The window
  // reacts before setText returns, so the old label is back by the next line.
  node->setText(0, "A\\B");
  EXPECT_EQ(w.script.messages.last(), "Not a valid name - cannot contain \"\\\"");
  EXPECT_EQ(node->text(0), "W");
  // A valid label is more than a display change: the entry in the store is renamed with it.
  node->setText(0, "V");
  EXPECT_EQ(side->Entry_Type("X\\V"), 1);

  // Delete a value from the list, then a key and everything below it.
  f.Expand_To("X");
  w.focus(f.ListBox1);
  w.select_row("Height");
  // No answer is queued, and the script says No to a question without one, so Height can go only
  // if deleting a value asks nothing. Deleting a key, below, does ask.
  f.Delete1Click();
  EXPECT_FALSE(side->Entry_Exists("X\\Height"));
  w.focus(f.TreeView1);
  f.Expand_To("X");
  w.script.answers = {true};
  f.Delete1Click();
  EXPECT_EQ(w.script.captions.last(), "Delete X|Really delete key and all subordinate data?");
  EXPECT_FALSE(side->Entry_Exists("X"));
  EXPECT_FALSE(side->Entry_Exists("X\\Name"));
  EXPECT_EQ(f.TreeView1->topLevelItemCount(), 1);  // Z
}

TEST(OpteditWindow, ImportAsksWithTheOverwriteDialog) {
  Window w(fill_example);
  TMain_Form& f = *w.form;
  const std::string file = w.root.native("in.vak");
  // After the heading each entry has its path, a line with the byte count and the type, and a line
  // of hex bytes. "3 2" with 4E 65 77 is the three-byte string "New"; "0 1" is a key and has no
  // data line.
  const std::string text =
      "VAK 1.0\r\n\\X\\Name\r\n3 2\r\n4E 65 77\r\n\\X\\Width\r\n4 3\r\n01 00 00 00 \r\n"
      "\\X\\Other\r\n1 2\r\n6F \r\n\\Q\\R\r\n0 1\r\n";
  platform::write_file_bytes(file, text.data(), text.size());
  QStringList captions;
  w.script.files = {QString::fromStdString(file)};
  w.script.dialogs = {[&](QDialog& d) {
                        captions << d.windowTitle();
                        // Yes covers this entry alone, so the next conflict asks again. The
                        // dialog's title names the entry in question.
                        return int(RESULT_YES);
                      },
                      [&](QDialog& d) {
                        captions << d.windowTitle();
                        return int(RESULT_NO_TO_ALL);
                      }};
  f.Import1Click();
  // Only the two entries already in the store ask. Other and Q\R are new and go in without a
  // dialog.
  EXPECT_EQ(captions, QStringList({"\\X\\Name", "\\X\\Width"}));
  EXPECT_TRUE(w.script.messages.isEmpty()) << w.script.messages.join("\n").toStdString();
  Side_Store side(w.file);
  EXPECT_EQ(side.value("X\\Name"), "New");  // the last line's blank was missing: optedit adds it
  // The file holds 1 for Width, so 80 shows that the refused entry was left untouched.
  EXPECT_EQ(side.value("X\\Width"), int_bytes(80));
  EXPECT_EQ(side.value("X\\Other"), "o");  // new values are made after None
  EXPECT_EQ(side->Entry_Type("Q\\R"), 1);
  EXPECT_NE(f.Expand_To("Q\\R"), nullptr);  // the tree was refreshed
}
