/*
 * Runs interactive spell checking: a pair of words is judged by the speller, and a window asks the
 * user about a word it does not accept. Judge calls Check_Word_Pair and then runs events until a
 * button handler writes user_action_ or the form is hidden. Two dictionary dialogs keep their
 * lists in the option store as delimited text and report changed marks through a callback, which
 * loads or removes dictionaries in the speller. The options dialog supplies the speller's option
 * bits. The main form owns the speller and the three dialogs, and one shared instance is made on
 * first use.
 */
#include "app_dialogs/spelling_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <memory>

#include "app_core/new_reference_works.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "foundation/message_table.h"
#include "foundation/text_filter.h"
#include "foundation/utility_system.h"
#include "lmspell/speller.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// Must differ from the answers 0 to 3 of Check_Word_Pair and from the 0 and 2 written by the
// buttons, because Judge keeps looping while it sees this value.
constexpr int32_t WAITING = 4;
constexpr const char* CUSTOM_DICTIONARY = "CUSTOM.DIC";
constexpr const char* SPELLING_DELIMITERS = " '\",.!?:;()[]{}\xA0\t";

// Blanks at the ends dropped, runs of blanks made one.
std::string cleaned(const std::string& text) {
  // A blank is skipped when nothing has been written yet or the last character written is a blank,
  // so "  in  the " becomes "in the ", and the loop after it takes off the last blank. Only the
  // space character counts; a tab is kept.
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string upper(std::string text) {
  // The cast is needed because toupper is undefined for negative values, which a plain char above
  // 127 can have. It works byte by byte, so a character of several bytes is not converted as a
  // whole.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// CUSTOM.DIC in the first folder of the works' path; "" without a path.
std::string default_custom_dictionary() {
  const std::string path = app_core::Engine_Reference_Work_Path();
  // Without a ';' find gives npos and substr takes the whole path, so a path of one folder works
  // too.
  std::string folder = path.substr(0, path.find(';'));
  if (folder.empty()) return {};
  // The separator follows the style of the folder: a backslash if it already holds one, otherwise
  // a slash. "C:\Works" gives "C:\Works\CUSTOM.DIC" and "/works" gives "/works/CUSTOM.DIC".
  if (folder.back() != '\\' && folder.back() != '/') folder += folder.find('\\') != std::string::npos ? '\\' : '/';
  return folder + CUSTOM_DICTIONARY;
}

// The one shared form, owned here. It is a widget, so it has to be freed while the QApplication
// still exists.
std::unique_ptr<TSpell_Check_Form> the_form;

// The stored options' value names, in the order of the dialog's boxes.
constexpr const char* OPTION_NAMES[] = {"Ignore All Uppercase", "Ignore Numbers", "Ignore Non Alphanumeric",
                                        "Ignore Bible Book Abbreviations"};

// A push button of the spelling forms, with its caption and name; none of them becomes the
// default button.
QPushButton* Form_Button(QWidget* parent, const std::string& caption, const char* name) {
  auto* made = new QPushButton(platform::ui::toolkit_text(caption), parent);
  made->setObjectName(name);
  // QDialog makes its push buttons auto-default, so without this Enter in the word field would
  // press one of them.
  made->setAutoDefault(false);
  return made;
}

}  // namespace

TSpell_Check_Options::TSpell_Check_Options(QWidget* parent) : QDialog(parent) {
  setObjectName("Spell_Check_Options");
  setModal(true);
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Spell_Checking_Options_1296()));
  auto* layout = new QGridLayout(this);
  const auto box = [&](const std::string& caption, const char* name) {
    auto* made = new QCheckBox(platform::ui::toolkit_text(caption), this);
    made->setObjectName(name);
    made->setChecked(true);
    // A new grid already counts one row, so the boxes land in rows 1 to 4, each call taking the
    // row after the last one used.
    layout->addWidget(made, layout->rowCount(), 0, 1, 2);
    return made;
  };
  Ignore_All_Uppercase = box(foundation::Msg_Ignore_Words_In_UPPERCASE_1297(), "Ignore_All_Uppercase");
  Ignore_Numbers = box(foundation::Msg_Ignore_Words_With_Numbers_1298(), "Ignore_Numbers");
  Ignore_Non_Alphanumeric = box(foundation::Msg_Ignore_Words_With_Non_Alphanumeric_1299(), "Ignore_Non_Alphanumeric");
  Ignore_Bible_Book_Abbreviations =
      box(foundation::Msg_Ignore_Bible_Book_Abbreviations_683(), "Ignore_Bible_Book_Abbreviations");
  OK_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_OK_145()), this);
  OK_Button->setObjectName("OK_Button");
  Cancel_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Cancel_128()), this);
  Cancel_Button->setObjectName("Cancel_Button");
  // Read once, before the buttons are added: it is 5 here, and the first button put in row 5 would
  // raise rowCount() to 6.
  const int row = layout->rowCount();
  layout->addWidget(OK_Button, row, 0);
  layout->addWidget(Cancel_Button, row, 1);
  Save_Global_Button = new QPushButton("Save as global", this);
  Save_Global_Button->setObjectName("Save_Global_Button");
  Restore_Global_Button = new QPushButton("Restore from global", this);
  Restore_Global_Button->setObjectName("Restore_Global_Button");
  Dictionaries_Button = new QPushButton("Dictionaries...", this);
  Dictionaries_Button->setObjectName("Dictionaries_Button");
  layout->addWidget(Save_Global_Button, row + 1, 0);
  layout->addWidget(Restore_Global_Button, row + 1, 1);
  layout->addWidget(Dictionaries_Button, row + 2, 0);
  // Saving writes the current marks to the store at once, whether or not the dialog is then closed
  // with OK. Restoring only changes the boxes, so the Cancel button can still undo it.
  connect(Save_Global_Button, &QPushButton::clicked, this, [this] { Save_Options(GLOBAL_KEY); });
  connect(Restore_Global_Button, &QPushButton::clicked, this, [this] { Restore_Options(GLOBAL_KEY); });
  connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel_Button, &QPushButton::clicked, this, [this] {
    const QCheckBox* boxes[] = {Ignore_All_Uppercase, Ignore_Numbers, Ignore_Non_Alphanumeric, Ignore_Bible_Book_Abbreviations};
    // Puts back the marks noted by showEvent. The size test covers a kept_ that has not been
    // filled yet.
    for (size_t i = 0; i < kept_.size() && i < 4; ++i) const_cast<QCheckBox*>(boxes[i])->setChecked(kept_[i]);
    reject();
  });
}

void TSpell_Check_Options::showEvent(QShowEvent* event) {
  // The marks are noted at each showing, so the Cancel button returns to the state at that opening
  // and not to the defaults.
  kept_ = {Ignore_All_Uppercase->isChecked(), Ignore_Numbers->isChecked(), Ignore_Non_Alphanumeric->isChecked(),
           Ignore_Bible_Book_Abbreviations->isChecked()};
  QDialog::showEvent(event);
}

// Each box becomes the text "True" or "False" under the key, a backslash and its option name. The
// array must stay in the order of OPTION_NAMES, here and in Restore_Options, or marks would be
// stored under another option's name.
void TSpell_Check_Options::Save_Options(const std::string& key) {
  const QCheckBox* boxes[] = {Ignore_All_Uppercase, Ignore_Numbers, Ignore_Non_Alphanumeric, Ignore_Bible_Book_Abbreviations};
  for (size_t i = 0; i < 4; ++i)
    app_core::Option_Store().Write_String(1, -1, key + "\\" + OPTION_NAMES[i], boxes[i]->isChecked() ? "True" : "False");
}

// A value that is missing or not text leaves its box as it is, so an option that was never saved
// keeps the checked state set by the constructor.
void TSpell_Check_Options::Restore_Options(const std::string& key) {
  QCheckBox* boxes[] = {Ignore_All_Uppercase, Ignore_Numbers, Ignore_Non_Alphanumeric, Ignore_Bible_Book_Abbreviations};
  for (size_t i = 0; i < 4; ++i) {
    int32_t type = 0;
    std::string text;
    if (!app_core::Option_Store().Read_Value(1, -1, key + "\\" + OPTION_NAMES[i], type, text) ||
        type != app_core::STORED_TEXT)
      continue;
    // "TRUE" in any case checks the box; any other text clears it.
    boxes[i]->setChecked(upper(text) == "TRUE");
  }
}

// Uppercase is 1, numbers 2 and non-alphanumeric 4, so the first and third checked give 5. The
// book abbreviation box has no bit; Ignore_Book_Abbreviations answers for it.
int32_t TSpell_Check_Options::Option_Bits() const {
  return (Ignore_All_Uppercase->isChecked() ? 1 : 0) | (Ignore_Numbers->isChecked() ? 2 : 0) |
         (Ignore_Non_Alphanumeric->isChecked() ? 4 : 0);
}

namespace {

// Windows allows no control character in a file name, so this one can separate names without being
// escaped.
constexpr char LIST_DELIMITER = '\x01';

// A stored list value: each name behind the delimiter.
std::string list_value(const std::vector<std::string>& names) {
  // {"A.DIC", "B.DIC"} becomes \x01A.DIC\x01B.DIC, and an empty list becomes "".
  std::string value;
  for (const std::string& name : names) value += LIST_DELIMITER + name;
  return value;
}

// Whether the name is an item of the list value (the delimiter, the name and the delimiter stand
// in it once a delimiter is put after it).
bool in_list(const std::string& value, const std::string& name) {
  // The delimiters on both sides force a whole-name match: "B.DIC" is not found in a list that
  // holds only "AB.DIC". The comparison is case-sensitive.
  return (value + LIST_DELIMITER).find(LIST_DELIMITER + name + LIST_DELIMITER) != std::string::npos;
}

// Gives "" alike for a store that is not available, a value that is missing and a value that is
// not text.
std::string stored_text(const std::string& name) {
  int32_t type = 0;
  std::string text;
  if (!app_core::Option_Store_Available() || !app_core::Option_Store().Read_Value(1, -1, name, type, text) ||
      type != app_core::STORED_TEXT)
    return {};
  return text;
}

}  // namespace

// Builds the list from the folder's dictionary files and the stored selection. The choice callback
// is not called here: the owner loads what Checked() returns, and later calls report only
// differences.
TDictionaries_Form::TDictionaries_Form(const std::string& folder, TChoice choice, QWidget* parent)
    : QDialog(parent), choice_(std::move(choice)) {
  setObjectName("Dictionaries_Form");
  setModal(true);
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Dictionaries_682()));
  std::string selected = stored_text(SELECTED_VALUE);
  std::vector<std::string> files;
  for (const QString& file :
       QDir(QString::fromStdString(folder)).entryList({"*.DIC", "*.dic"}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    files.push_back(file.toStdString());
  // Nothing stored: every file counts as selected.
  if (selected.empty()) selected = list_value(files);
  auto* layout = new QGridLayout(this);
  List_Box = new QListWidget(this);
  List_Box->setObjectName("List_Box");
  const auto add = [&](const std::string& name, bool enabled) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), List_Box);
    // A disabled row cannot be changed by the user, so the MS_WORD mark comes from the stored
    // value alone and is written back unchanged by accept_choice.
    item->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable : Qt::NoItemFlags);
    item->setCheckState(in_list(selected, name) ? Qt::Checked : Qt::Unchecked);
  };
  add(MS_WORD, false);
  for (const std::string& file : files) add(file, true);
  // The baseline for accept_choice. It must be taken after the rows are added, or every checked
  // file would count as newly chosen on the first OK.
  previous_ = Checked();
  OK_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_OK_145()), this);
  OK_Button->setObjectName("OK_Button");
  Cancel_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Cancel_128()), this);
  Cancel_Button->setObjectName("Cancel_Button");
  Custom_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Custom_681()), this);
  Custom_Button->setObjectName("Custom_Button");
  layout->addWidget(List_Box, 0, 0, 1, 3);
  layout->addWidget(OK_Button, 1, 0);
  layout->addWidget(Cancel_Button, 1, 1);
  layout->addWidget(Custom_Button, 1, 2);
  connect(OK_Button, &QPushButton::clicked, this, [this] {
    // The callback runs before the dialog closes, so the speller is already up to date when exec()
    // returns.
    accept_choice();
    accept();
  });
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<std::string> TDictionaries_Form::Checked() const {
  std::vector<std::string> names;
  for (int i = 0; i < List_Box->count(); ++i)
    if (List_Box->item(i)->checkState() == Qt::Checked) names.push_back(List_Box->item(i)->text().toStdString());
  return names;
}

// Saves the marks and reports only what changed since the last OK. With A and B before and B and C
// now, the callback gets A with false, then C with true, and B is left alone.
void TDictionaries_Form::accept_choice() {
  const std::vector<std::string> now = Checked();
  if (app_core::Option_Store_Available()) app_core::Option_Store().Write_String(1, -1, SELECTED_VALUE, list_value(now));
  const std::string before = list_value(previous_), after = list_value(now);
  if (choice_) {
    for (const std::string& name : previous_)
      if (!in_list(after, name)) choice_(name, false);
    for (const std::string& name : now)
      if (!in_list(before, name)) choice_(name, true);
  }
  previous_ = now;
}

namespace {

constexpr int32_t CREATE_FILE_HELP = 29008;
constexpr int32_t REOPEN_HELP = 29011;
constexpr int32_t UPDATE_HELP = 29013;

// The items of a stored list value: its first character is the delimiter, each item follows one.
std::vector<std::string> list_items(const std::string& value) {
  // Undoes list_value. For \x01A\x01B, of size 4, at goes 1, 3, 5 and yields A and B. A value that
  // is just a delimiter, or ends in one, yields an empty item, so callers test for empty names.
  std::vector<std::string> items;
  if (value.empty()) return items;
  const char delimiter = value[0];
  size_t at = 1;
  while (at <= value.size()) {
    const size_t end = std::min(value.find(delimiter, at), value.size());
    items.push_back(value.substr(at, end - at));
    at = end + 1;
  }
  return items;
}

// The stored text of the value, or the fallback when none is stored.
std::string stored_text_or(const std::string& name, const std::string& fallback) {
  // Unlike stored_text, this tells a stored empty text from a missing one: a list saved with no
  // entries comes back empty and does not turn into the fallback.
  int32_t type = 0;
  std::string text;
  if (!app_core::Option_Store_Available() || !app_core::Option_Store().Read_Value(1, -1, name, type, text) ||
      type != app_core::STORED_TEXT)
    return fallback;
  return text;
}

// Ignores case only. Two different spellings of one path, such as with other separators, still
// count as two files.
bool same_file_name(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

// The message receives the system's error text first and the file name second, so its two places
// have to be in that order.
void file_error_box(const std::string& message, uint32_t error, const std::string& file, int32_t help) {
  app_core::Message_Box(foundation::Substitute_2(message, foundation::utility::System_Error_Text(error), file), help);
}

}  // namespace

// Starts from the default file without reading the store; the saved lists come in at the first
// showEvent. An empty default_file gives an empty list.
TCustom_Dictionary_Form::TCustom_Dictionary_Form(const std::string& default_file, TChoice choice, QWidget* parent)
    : QDialog(parent), default_file_(default_file), choice_(std::move(choice)) {
  setObjectName("Custom_Dictionary_Form");
  setModal(true);
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Custom_Dictionaries_1302()));
  auto* layout = new QGridLayout(this);
  List_Box = new QListWidget(this);
  List_Box->setObjectName("List_Box");
  const auto button = [this](const std::string& caption, const char* name) { return Form_Button(this, caption, name); };
  OK_Button = button(foundation::Msg_OK_145(), "OK_Button");
  Cancel_Button = button(foundation::Msg_Cancel_128(), "Cancel_Button");
  New_Button = button(foundation::Msg_New_1304(), "New_Button");
  Edit_Button = button(foundation::Msg_Edit_1300(), "Edit_Button");
  Add_Button = button(foundation::Msg_Add_1303(), "Add_Button");
  Remove_Button = button(foundation::Msg_Remove_1301(), "Remove_Button");
  layout->addWidget(List_Box, 0, 0, 6, 1);
  QPushButton* column[] = {OK_Button, Cancel_Button, New_Button, Edit_Button, Add_Button, Remove_Button};
  for (int row = 0; row < 6; ++row) layout->addWidget(column[row], row, 1);
  // Made with the default file alone, checked.
  kept_available_ = kept_selected_ = default_file_.empty() ? std::string() : list_value({default_file_});
  // applied_ holds the marks the callback was last told about, while the kept_ texts hold what the
  // Cancel button puts back. They part in showEvent, which reloads the kept_ texts from the store
  // but leaves applied_ alone.
  applied_ = kept_selected_;
  fill(kept_available_, kept_selected_);
  // Returns the chosen file, or "" when the user cancels. The flag picks between naming a new file
  // and opening an existing one.
  Choose_File = [this](bool create) {
    QFileDialog dialog(this, create ? "Create new dictionary" : "Add existing dictionary",
                       QFileInfo(QString::fromStdString(platform::native_path(default_file_))).absolutePath(),
                       "Dictionaries (*.dic);;All files (*)");
    dialog.setDefaultSuffix("dic");
    dialog.setAcceptMode(create ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(create ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return dialog.selectedFiles().front().toStdString();
  };
  // edit_dictionary reads the file as soon as this returns, so an editor put here must not return
  // before the user has finished. The quotes keep a path with blanks in one argument.
  Run_Editor = [](const std::string& file) { return foundation::utility::Run_And_Wait("Notepad \"" + file + "\"", true); };
  connect(OK_Button, &QPushButton::clicked, this, [this] {
    accept_choice();
    accept();
  });
  connect(Cancel_Button, &QPushButton::clicked, this, [this] {
    // Refills from the texts kept at the last showing or OK, which undoes added and removed rows
    // as well as changed marks.
    fill(kept_available_, kept_selected_);
    reject();
  });
  connect(New_Button, &QPushButton::clicked, this, [this] { new_dictionary(); });
  connect(Edit_Button, &QPushButton::clicked, this, [this] { edit_dictionary(); });
  connect(Add_Button, &QPushButton::clicked, this, [this] { add_dictionary(); });
  // Deleting an item also takes it out of its list, and with no current row this deletes null,
  // which does nothing. The speller hears of the removal on OK.
  connect(Remove_Button, &QPushButton::clicked, this, [this] { delete List_Box->currentItem(); });
}

// Rebuilds the rows from two list values: available names the files and selected decides their
// marks. Empty items are passed over.
void TCustom_Dictionary_Form::fill(const std::string& available, const std::string& selected) {
  List_Box->clear();
  const std::vector<std::string> files = list_items(available);
  for (size_t n = 0; n < files.size(); ++n) {
    if (files[n].empty()) continue;
    // A file that has gone leaves the list; the first entry stays.
    if (n > 0 && !platform::file_exists(platform::native_path(files[n]))) continue;
    append(files[n]);
    // append has just added the row at the end and checked it, so the last row is the one whose
    // mark is corrected.
    List_Box->item(List_Box->count() - 1)->setCheckState(in_list(selected, files[n]) ? Qt::Checked : Qt::Unchecked);
  }
}

void TCustom_Dictionary_Form::append(const std::string& file) {
  // Giving the list as parent adds the item as its last row and hands over ownership.
  auto* item = new QListWidgetItem(QString::fromStdString(file), List_Box);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  item->setCheckState(Qt::Checked);
}

void TCustom_Dictionary_Form::showEvent(QShowEvent* event) {
  // Read before fill, whose clear() loses the current row. Afterwards the row is taken up again if
  // it still exists, otherwise row 0.
  const int previous = List_Box->currentRow();
  const std::string fallback = default_file_.empty() ? std::string() : list_value({default_file_});
  kept_selected_ = stored_text_or(SELECTED_VALUE, fallback);
  kept_available_ = stored_text_or(AVAILABLE_VALUE, fallback);
  fill(kept_available_, kept_selected_);
  if (List_Box->count() > 0) List_Box->setCurrentRow(previous >= 0 && previous < List_Box->count() ? previous : 0);
  QDialog::showEvent(event);
}

std::vector<std::string> TCustom_Dictionary_Form::Listed() const {
  // Row order is kept because it has a meaning: the first row is the dictionary that receives
  // added words.
  std::vector<std::string> files;
  for (int i = 0; i < List_Box->count(); ++i) files.push_back(List_Box->item(i)->text().toStdString());
  return files;
}

std::vector<std::string> TCustom_Dictionary_Form::Checked() const {
  std::vector<std::string> files;
  for (int i = 0; i < List_Box->count(); ++i)
    if (List_Box->item(i)->checkState() == Qt::Checked) files.push_back(List_Box->item(i)->text().toStdString());
  return files;
}

// Compares the names exactly, case included. When the file is not listed, checked is left
// untouched, so the caller must look at the result first.
bool TCustom_Dictionary_Form::Lists(const std::string& file, bool& checked) const {
  for (int i = 0; i < List_Box->count(); ++i)
    if (List_Box->item(i)->text().toStdString() == file) {
      checked = List_Box->item(i)->checkState() == Qt::Checked;
      return true;
    }
  return false;
}

// Writes every row under Available and the checked ones under Selected. showEvent reads through
// AVAILABLE_VALUE and SELECTED_VALUE, which must name these same values for a saved list to come
// back.
void TCustom_Dictionary_Form::Save_Lists(const std::string& key) {
  if (!app_core::Option_Store_Available()) return;
  app_core::Option_Store().Write_String(1, -1, key + "\\Available", list_value(Listed()));
  app_core::Option_Store().Write_String(1, -1, key + "\\Selected", list_value(Checked()));
}

void TCustom_Dictionary_Form::accept_choice() {
  Save_Lists("Custom dictionaries");
  // The speller follows every file whose mark differs from what it was last given.
  const std::string now = list_value(Checked());
  if (choice_) {
    // A row that was removed is missing from Checked() just like one that was unchecked, so both
    // are reported with false.
    for (const std::string& file : list_items(applied_))
      if (!file.empty() && !in_list(now, file)) choice_(file, false);
    // The rows are still in the list while the callback runs. Apply_Dictionary_Choice depends on
    // this, since it asks Lists() whether a name is a full path.
    for (const std::string& file : Checked())
      if (!in_list(applied_, file)) choice_(file, true);
  }
  applied_ = kept_selected_ = now;
  kept_available_ = list_value(Listed());
}

void TCustom_Dictionary_Form::new_dictionary() {
  const std::string file = Choose_File ? Choose_File(true) : std::string();
  if (file.empty()) return;
  uint32_t error = 0;
  // The file is written at once, so a later Cancel takes the row away but leaves the file on disk.
  if (!platform::write_whole_file(platform::native_path(file), "", &error)) {
    app_core::Message_Box(foundation::Substitute_1(foundation::Msg_Error_While_Creating_File_1305(),
                                                   foundation::utility::System_Error_Text(error)),
                          CREATE_FILE_HELP);
    return;
  }
  append(file);
}

void TCustom_Dictionary_Form::add_dictionary() {
  const std::string file = Choose_File ? Choose_File(false) : std::string();
  if (file.empty()) return;
  for (const std::string& listed : Listed())
    if (same_file_name(listed, file)) return;
  append(file);
}

// Lets the user edit the current row's file, then rewrites it as a sorted word list and reports it
// through the callback. This takes effect at once, without waiting for OK; any failure on the way
// returns before the callback.
void TCustom_Dictionary_Form::edit_dictionary() {
  QListWidgetItem* item = List_Box->currentItem();
  if (!item) return;
  const std::string file = item->text().toStdString();
  const std::string native = platform::native_path(file);
  uint32_t error = 0;
  // A missing file is first created empty so that the editor has something to open; the first row
  // can name a file that does not exist.
  if (!platform::file_exists(native) && !platform::write_whole_file(native, "", &error)) {
    app_core::Message_Box(foundation::Substitute_1(foundation::Msg_Error_While_Creating_File_1305(),
                                                   foundation::utility::System_Error_Text(error)),
                          CREATE_FILE_HELP);
    return;
  }
  if (!Run_Editor || !Run_Editor(file) || !platform::file_exists(native)) return;
  std::string bytes;
  if (!platform::read_whole_file(native, bytes, &error)) {
    file_error_box(foundation::Msg_Error_While_Reopening_Dictionary_1310(), error, file, REOPEN_HELP);
    return;
  }
  // Each line (ended by CR LF, LF or CR) cleaned and upper-cased, then sorted and each word
  // written once.
  std::vector<std::string> words;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    std::string word;
    foundation::Edit_String(word, std::string_view(bytes).substr(at, end - at),
                            foundation::ES_DROP_CONTROLS | foundation::ES_DROP_LEADING | foundation::ES_COMPRESS_BLANKS |
                                foundation::ES_UPPER | foundation::ES_DROP_TRAILING);
    if (!word.empty()) words.push_back(word);
    // Steps over a CR LF pair as one line end and over a lone CR or LF by one. On a last line
    // without an end, end equals the size, the comparison fails and at passes the size, which
    // stops the loop.
    at = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  // unique removes only neighbouring repeats, so the sort must come first. Lines b, A, an empty
  // one and b give the words B, A, B and are written back as A and B.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::string text;
  for (const std::string& word : words) text += word + "\r\n";
  if (!platform::write_whole_file(native, text, &error)) {
    file_error_box(foundation::Msg_Error_While_Updating_Dictionary_1312(), error, file, UPDATE_HELP);
    return;
  }
  // The speller reloads the file when it is checked.
  if (choice_) choice_(file, item->checkState() == Qt::Checked);
}

// The order matters: the speller exists before any dictionary is applied, and each dialog is made
// before its buttons are connected.
TSpell_Check_Form::TSpell_Check_Form(QWidget* parent) : QDialog(parent), speller_(Create_Speller()) {
  setObjectName("Spelling");
  // Words end where the spelling walk ends them, so a pair is judged word by word.
  speller_->Set_Delimiters(SPELLING_DELIMITERS);
  // The dictionaries chosen in the dictionaries dialog (every file of the program folder until a
  // choice is stored).
  dictionaries_ = new TDictionaries_Form(platform::program_dir(),
                                         [this](const std::string& name, bool checked) { Apply_Dictionary_Choice(name, checked); }, this);
  for (const std::string& name : dictionaries_->Checked())
    if (name != TDictionaries_Form::MS_WORD) Apply_Dictionary_Choice(name, true);
  // The user's own dictionaries: CUSTOM.DIC of the works' first folder, checked, until the
  // custom-dictionary dialog is shown and confirmed.
  custom_dictionaries_ = new TCustom_Dictionary_Form(
      default_custom_dictionary(), [this](const std::string& name, bool checked) { Apply_Dictionary_Choice(name, checked); },
      this);
  // Runs after custom_dictionaries_ is assigned, since Apply_Dictionary_Choice looks there to see
  // that these names are full paths and not files of the program folder.
  for (const std::string& name : custom_dictionaries_->Checked()) Apply_Dictionary_Choice(name, true);
  connect(dictionaries_->Custom_Button, &QPushButton::clicked, this, [this] { custom_dictionaries_->exec(); });
  setModal(false);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Spelling_1294()));
  auto* layout = new QGridLayout(this);
  label_ = new QLabel(platform::ui::toolkit_text(foundation::Msg_Not_In_Dictionary_Ies_1295()), this);
  Current_Word = new QLineEdit(this);
  Current_Word->setObjectName("Current_Word");
  const auto button = [this](const std::string& caption, const char* name) { return Form_Button(this, caption, name); };
  Ignore_Button = button(foundation::Msg_Ignore_1291(), "Ignore_Button");
  Ignore_All_Button = button(foundation::Msg_Ignore_All_1292(), "Ignore_All_Button");
  Change_Button = button(foundation::Msg_Change_1306(), "Change_Button");
  Change_All_Button = button(foundation::Msg_Change_All_1307(), "Change_All_Button");
  Add_Button = button(foundation::Msg_Add_1290(), "Add_Button");
  Options_Button = button(foundation::Msg_Options_1293(), "Options_Button");
  Close_Button = button(foundation::Msg_Close_130(), "Close_Button");
  layout->addWidget(label_, 0, 0, 1, 2);
  layout->addWidget(Current_Word, 1, 0, 1, 2);
  layout->addWidget(Ignore_Button, 2, 0);
  layout->addWidget(Ignore_All_Button, 2, 1);
  layout->addWidget(Change_Button, 3, 0);
  layout->addWidget(Change_All_Button, 3, 1);
  layout->addWidget(Add_Button, 4, 0);
  layout->addWidget(Options_Button, 4, 1);
  layout->addWidget(Close_Button, 5, 1);
  set_changes_enabled(false);
  // textEdited is sent for typing but not for setText, so showing a new word does not enable the
  // change buttons.
  connect(Current_Word, &QLineEdit::textEdited, this, [this] { set_changes_enabled(true); });
  connect(Ignore_Button, &QPushButton::clicked, this, [this] { user_action_ = 0; });
  connect(Ignore_All_Button, &QPushButton::clicked, this, [this] {
    speller_->Add_Word(upper(platform::ui::stored_text(Current_Word->text())).c_str());
    user_action_ = 0;
  });
  connect(Change_Button, &QPushButton::clicked, this, [this] {
    set_changes_enabled(false);
    user_action_ = 2;
  });
  connect(Change_All_Button, &QPushButton::clicked, this, [this] {
    // The two vectors run in step: entry n of change_from_ is replaced by entry n of change_to_.
    // Check_Word_Pair looks here before it asks the speller.
    change_from_.push_back(word_shown_);
    change_to_.push_back(platform::ui::stored_text(Current_Word->text()));
    set_changes_enabled(false);
    user_action_ = 2;
  });
  connect(Add_Button, &QPushButton::clicked, this, [this] {
    // Nothing is added without a custom dictionary (the speller does not know the name).
    const std::string word = upper(platform::ui::stored_text(Current_Word->text()));
    const std::string custom = Custom_Dictionary();
    // Saved straight after adding, so the word is in the file without any further step. With no
    // custom dictionary the click still answers 0 and the word is passed over.
    if (!custom.empty() && speller_->Add_Word_To(custom.c_str(), word.c_str()))
      speller_->Save_Dictionary(custom.c_str(), platform::native_path(custom).c_str());
    user_action_ = 0;
  });
  // The speller's option bits stay 0 until the options dialog is closed with OK.
  options_ = new TSpell_Check_Options(this);
  connect(options_->Dictionaries_Button, &QPushButton::clicked, this, [this] { dictionaries_->exec(); });
  // The options saved as global come back with the form (a run later, too).
  if (app_core::Option_Store_Available()) options_->Restore_Options(TSpell_Check_Options::GLOBAL_KEY);
  connect(Options_Button, &QPushButton::clicked, this, [this] {
    if (options_->exec() == QDialog::Accepted) speller_->Set_Options(options_->Option_Bits());
  });
  // Hiding gives no answer of its own; Judge notices that the form is no longer visible and
  // returns -1.
  connect(Close_Button, &QPushButton::clicked, this, [this] { hide(); });
}

// The callback of both dictionary dialogs. The name identifies the dictionary in the speller, for
// removal too, while the path says only where to load it from. MS_WORD is a list entry without a
// file and is ignored.
void TSpell_Check_Form::Apply_Dictionary_Choice(const std::string& name, bool checked) {
  if (name == TDictionaries_Form::MS_WORD) return;
  if (!checked) {
    speller_->Remove_Dictionary(name.c_str());
    return;
  }
  // A custom entry is a full file name; any other is a file of the program folder. A missing file
  // leaves an empty list under the name.
  bool mark = false;
  // The pointer is tested because the program folder's dictionaries are applied before the custom
  // dialog is made, so it has to be null until then.
  const bool custom = custom_dictionaries_ && custom_dictionaries_->Lists(name, mark);
  speller_->Add_Dictionary(name.c_str());
  speller_->Load_Dictionary(name.c_str(),
                            (custom ? platform::native_path(name) : platform::program_dir() + "/" + name).c_str());
}

// Read straight from the box and not from the speller's bits, so a change counts as soon as it is
// made, before OK.
bool TSpell_Check_Form::Ignore_Book_Abbreviations() const { return options_->Ignore_Bible_Book_Abbreviations->isChecked(); }

void TSpell_Check_Form::Use_Custom_Dictionary(const std::string& file) {
  // The old name must be fetched and removed before row 0 is rewritten, because Custom_Dictionary
  // reads that row.
  const std::string before = Custom_Dictionary();
  if (!before.empty()) speller_->Remove_Dictionary(before.c_str());
  QListWidget* list = custom_dictionaries_->List_Box;
  if (list->count() == 0) new QListWidgetItem(list);
  list->item(0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  list->item(0)->setText(QString::fromStdString(file));
  list->item(0)->setCheckState(Qt::Checked);
  // Comes after the row has its new text, so that Lists() finds the file and it is loaded by its
  // full path.
  Apply_Dictionary_Choice(file, true);
}

// The first row, if it is checked, is the dictionary that receives added words. "" means there is
// none.
std::string TSpell_Check_Form::Custom_Dictionary() const {
  const QListWidget* list = custom_dictionaries_->List_Box;
  if (list->count() == 0 || list->item(0)->checkState() != Qt::Checked) return {};
  return list->item(0)->text().toStdString();
}

// The speller is not a Qt child, so it is deleted here; the dialogs are deleted by their parent
// afterwards.
TSpell_Check_Form::~TSpell_Check_Form() { Delete_Speller(speller_); }

void TSpell_Check_Form::set_changes_enabled(bool enabled) {
  Change_Button->setEnabled(enabled);
  Change_All_Button->setEnabled(enabled);
}

// Answers 1 when a stored change fits the whole pair, 2 when it fits the first word, 3 when the
// speller finds nothing and gives result kind 2, 0 when there is nothing to do, and WAITING when
// the user must decide. For 1 and 2 the new text is already in Current_Word and the form is not
// shown.
int32_t TSpell_Check_Form::Check_Word_Pair(const std::string& raw) {
  user_action_ = 0;
  const std::string text = cleaned(raw);
  const auto replaced = [&](const std::string& word) -> int32_t {
    for (size_t n = 0; n < change_from_.size(); ++n)
      if (change_from_[n] == word) {
        Current_Word->setText(platform::ui::toolkit_text(change_to_[n]));
        set_changes_enabled(false);
        user_action_ = 2;
        return 1;
      }
    return 0;
  };
  if (replaced(text)) return 1;
  // For a single word blank is npos, and substr then makes first the whole text.
  const size_t blank = text.find(' ');
  const std::string first = text.substr(0, blank);
  if (replaced(first)) return 2;
  const int32_t found = speller_->Check_Text(text.c_str(), 1);
  // found counts from 1 and blank from 0. In "the wrod" blank is 3 and the second word starts at
  // 5, which is more than 4: the first word passed, and only the first word is judged here.
  if (blank != std::string::npos && found > int32_t(blank) + 1) return 0;
  if (found == 0) return speller_->Last_Result_Kind() == 2 ? 3 : 0;
  // Kept apart from Current_Word, which the user may edit, so that Change All still knows the word
  // it replaces.
  word_shown_ = first;
  Current_Word->setText(platform::ui::toolkit_text(first));
  set_changes_enabled(false);
  show();
  user_action_ = WAITING;
  return WAITING;
}

// Gives the answer of Check_Word_Pair or, after waiting, of the button: 0 to pass over, 2 to
// change. It returns -1 with replacement untouched if the form is hidden. Use replacement only
// with 1 or 2; otherwise it is just what the word field happens to hold.
int32_t TSpell_Check_Form::Judge(const std::string& words, std::string& replacement) {
  int32_t answer = Check_Word_Pair(words);
  // Waiting for the user: events run until a button answers or the form is hidden.
  while (answer == WAITING) {
    // The button handlers run inside this call and write user_action_, which is read below.
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    // Close leaves user_action_ at WAITING, so without this test the loop would not end.
    if (!isVisible()) return -1;
    answer = user_action_;
  }
  replacement = platform::ui::stored_text(Current_Word->text());
  return answer;
}

// Made at the first call, which needs a running QApplication. Later calls return the same form
// with its stored changes and loaded dictionaries.
TSpell_Check_Form& Spell_Check_Form() {
  if (!the_form) the_form = std::make_unique<TSpell_Check_Form>();
  return *the_form;
}

// Ends the life of every reference handed out by Spell_Check_Form, so it must not be called while
// Judge is waiting. The next call there builds a new form.
void Free_Spell_Check_Form() { the_form.reset(); }

}  // namespace app_dialogs
