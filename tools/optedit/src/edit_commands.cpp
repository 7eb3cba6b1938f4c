// The Edit menu's commands on keys and values: new key, value, user and group, delete, rename,
// copy, alarms, and editing a value.
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QTreeWidget>

#include "main_form.h"
#include "shown_text.h"
#include "vakcommon/entries.h"

namespace optedit {
namespace {

// The wait cursor for the life of the object.
class Wait_Cursor {
 public:
  // Qt keeps override cursors on a stack, so each push here must be matched by the pop in the
  // destructor, on early returns too.
  Wait_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Wait_Cursor() { QApplication::restoreOverrideCursor(); }
};

// The name comes from the bytes fill_list put under UserRole, not from the column text, which is
// only its shown form.
std::string row_name(const QTreeWidgetItem* row) {
  return row->data(0, Qt::UserRole).toByteArray().toStdString();
}

// "A\B\C" gives "A\B"; a name at the root has no backslash and gives an empty string, which stands
// for the root.
std::string parent_of(const std::string& path) {
  size_t cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string last_name(const std::string& path) {
  size_t cut = path.rfind('\\');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// Makes the key under the selected one, then refreshes the tree before expanding to it, so that
// the new node can be found.
void TMain_Form::New_KeyClick() {
  const std::string path = Selected_Path();
  QString text;
  if (!prompts_.Input(this, "New key in \\" + Shown(path), "New key name", text)) return;
  const std::string name = Stored(text);
  if (name.empty()) return;
  // A leading backslash makes the name count from the root. With "A\B" selected, "C" gives "A\B\C"
  // and "\C" gives "C"; with the root selected, the name is used alone, without a separator.
  const std::string key =
      name[0] == '\\' ? name.substr(1) : (path.empty() ? name : path + "\\" + name);
  const std::string problem = vaktools::Make_Keys(store_, key);
  if (!problem.empty()) return message(problem);
  refresh();
  Expand_To(key);
}

// Prepare_New runs once, before the loop, so a name that is already taken brings the dialog back
// with the user's entries still in it. Cancel leaves without touching the store.
void TMain_Form::New_ValueClick() {
  New_Value_Dialog->Prepare_New(Shown(Selected_Path()));
  std::string name;
  for (;;) {
    if (prompts_.Run(*New_Value_Dialog) != QDialog::Accepted) return;
    // The field holds the whole path, preset with the selected key, so nothing is put in front of
    // it here.
    name = Stored(New_Value_Dialog->Value_Name->text());
    if (!store_.Entry_Exists(name)) break;
    message(QString("Value already exists"));
  }
  // One store call makes the value with its data.
  if (!vaktools::Succeeded(
          store_.Set_Value(name, New_Value_Dialog->Chosen_Type(), New_Value_Dialog->Data())))
    message("Creation error: " + vaktools::Status_Text(store_.Status()));
  fill_list();
}

// The path is taken from the row before the dialog runs, and the result is written back to that
// same path, since the name is fixed while editing.
void TMain_Form::Edit_Row(QTreeWidgetItem* row) {
  const std::string path = row_path(row);
  const int32_t type = store_.Entry_Type(path);
  // The dialog has no binary type: a binary value would be written back as a string.
  if (type == VAK_TYPE_BINARY) return message(QString("Binary values cannot be edited here"));
  New_Value_Dialog->Prepare_Edit(Shown(path), type, row->text(1));
  if (prompts_.Run(*New_Value_Dialog) == QDialog::Accepted) {
    Wait_Cursor wait;
    // The new data replaces the old in one store call: nothing is deleted first.
    if (!vaktools::Succeeded(
            store_.Set_Value(path, New_Value_Dialog->Chosen_Type(), New_Value_Dialog->Data())))
      message("Write error: " + vaktools::Status_Text(store_.Status()));
    fill_list();
  }
  // Runs after Cancel as well as OK, because the dialog is shared with New value and must go back
  // to that form. The binary case returns before Prepare_Edit and has nothing to undo.
  New_Value_Dialog->Finish_Edit();
}

void TMain_Form::New_UserClick() {
  New_User_Dialog->Clear();
  if (prompts_.Run(*New_User_Dialog) != QDialog::Accepted) return;
  const std::string name = Stored(New_User_Dialog->User_Name->text());
  const std::string vak_path = Stored(New_User_Dialog->VAK_Path->text());
  // A null path tells Make_User that no file is wanted. Otherwise the pointer is to the local
  // string, which outlives the call.
  const std::string problem = vaktools::Make_User(
      store_, name, New_User_Dialog->Create_File->isChecked() ? &vak_path : nullptr);
  // A problem is reported but does not end the command: the tree is refreshed all the same, to
  // show whatever was made.
  if (!problem.empty()) message(problem);
  refresh();
  Expand_To("Users\\" + name);
}

void TMain_Form::New_GroupClick() {
  QString text;
  if (!prompts_.Input(this, "New group", "New group name", text) || text.isEmpty()) return;
  const std::string name = Stored(text);
  const std::string problem = vaktools::Make_Group(store_, name);
  if (!problem.empty()) message(problem);
  refresh();
  Expand_To("Groups\\" + name);
}

// Deletes the selected value if the value list had the focus last, otherwise the selected key with
// everything below it. Only the key deletion asks first, and with the root selected it does
// nothing.
void TMain_Form::Delete1Click() {
  const std::string path = Selected_Path();
  if (QTreeWidgetItem* row = selected_row(); list_has_focus_ && row) {
    {
      // The inner block ends the wait cursor before a message box can open.
      Wait_Cursor wait;
      store_.Delete_Entry(row_path(row));
    }
    if (!vaktools::Succeeded(store_.Status()))
      message("Cannot delete " + path + "\\" + row_name(row) + ", error: " +
              vaktools::Status_Text(store_.Status()));
    return refresh();
  }
  if (path.empty()) return;
  if (!prompts_.Yes_No(this, "Delete " + Shown(path), "Really delete key and all subordinate data?"))
    return;
  {
    Wait_Cursor wait;
    // The logger calls back into log_path, which shows the path being deleted in the status bar;
    // Show_Status below then replaces the last of those texts.
    store_.Delete_Tree(path, &logger_);
  }
  if (!vaktools::Succeeded(store_.Status()))
    message("Cannot delete " + path + ", error: " + vaktools::Status_Text(store_.Status()));
  Show_Status(Shown(path));
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (!node && TreeView1->topLevelItemCount() > 0) node = TreeView1->topLevelItem(0);
  // Deleting the current node makes the tree choose another and signal the change. The flag keeps
  // that signal from filling the value list halfway; refresh follows once the node is gone.
  merging_ = true;
  delete node;
  merging_ = false;
  refresh();
}

// Works on the selected value when the list had the focus last, otherwise on the selected key. The
// root itself cannot be renamed, but a value directly under it can, since a row is then present.
void TMain_Form::Rename1Click() {
  const std::string key = Selected_Path();
  QTreeWidgetItem* row = list_has_focus_ ? selected_row() : nullptr;
  if (key.empty() && !row) return;
  const std::string value = row ? row_name(row) : std::string();
  const std::string old_path = row ? row_path(row) : key;
  // The new name is put below this path. Value "x" in key "A\B" has parent "A\B", so "y" gives
  // "A\B\y"; key "A\B" itself has parent "A", so "C" gives "A\C".
  const std::string parent = row ? key : parent_of(key);
  QString text = Shown(value);
  if (!prompts_.Input(this, "Rename " + Shown(last_name(key)) + "\\" + Shown(value), "New name", text))
    return;
  std::string name = Stored(text);
  if (name.empty()) return;
  // The backslash joins parent and name, so one is added unless the user typed it. It also stays
  // in the "already exists" message.
  if (name[0] != '\\') name.insert(0, "\\");
  const std::string new_path = parent + name;
  if (store_.Entry_Exists(new_path)) return message(name + " already exists");
  if (!vaktools::Succeeded(store_.Rename_Entry(old_path, new_path)))
    message("Rename failed, error: " + vaktools::Status_Text(store_.Status()));
  refresh();
}

void TMain_Form::Copy1Click() {
  QString text = "\\" + Shown(Selected_Path()) + "\\";
  if (QTreeWidgetItem* row = selected_row()) {
    text += Shown(row_name(row));
    const int32_t type = store_.Entry_Type(row_path(row));
    if (type >= VAK_TYPE_STRING && type <= VAK_TYPE_FLOAT) text += " = \"" + row->text(1) + "\"";
  }
  QGuiApplication::clipboard()->setText(text);
}

void TMain_Form::Alarm1Click() {
  QTreeWidgetItem* row = selected_row();
  if (!row) return;
  const std::string value_path = row_path(row);
  const std::string alarm = vaktools::Alarm_Path(value_path);
  Alarm_Form->Path->setText(Shown(value_path));
  // Stays empty when the value has no alarm, so Show_Letters clears the boxes of the value shown
  // before.
  std::string letters;
  if (store_.Entry_Present(alarm)) {
    Alarm_Form->Alarm_Box->setTitle("Alarms");
    store_.Read_Value(alarm, letters);
  } else {
    Alarm_Form->Alarm_Box->setTitle("No alarms currently set for key");
  }
  Alarm_Form->Show_Letters(letters);
  if (prompts_.Run(*Alarm_Form) != QDialog::Accepted) return;
  // The keys above the alarm; a value standing in the way is left alone and the alarm refused.
  VAK_Status status = vaktools::Make_Alarm_Keys(store_, value_path);
  // The alarm is written only if its keys could be made. The one status carries the first failure
  // to the message below.
  if (vaktools::Succeeded(status)) status = store_.Set_Value(alarm, VAK_TYPE_STRING, Alarm_Form->Letters());
  if (!vaktools::Succeeded(status)) message("Alarm creation error: " + vaktools::Status_Text(status));
  refresh();
}

}  // namespace optedit
