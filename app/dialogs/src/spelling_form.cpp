#include "app_dialogs/spelling_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cctype>
#include <memory>

#include "app_core/new_reference_works.h"
#include "app_core/option_store.h"
#include "foundation/message_table.h"
#include "lmspell/speller.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t WAITING = 4;
constexpr const char* CUSTOM_DICTIONARY = "CUSTOM.DIC";
constexpr const char* SPELLING_DELIMITERS = " '\",.!?:;()[]{}\xA0\t";

// Blanks at the ends dropped, runs of blanks made one.
std::string cleaned(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// CUSTOM.DIC in the first folder of the works' path; "" without a path.
std::string default_custom_dictionary() {
  const std::string path = app_core::Engine_Reference_Work_Path();
  std::string folder = path.substr(0, path.find(';'));
  if (folder.empty()) return {};
  if (folder.back() != '\\' && folder.back() != '/') folder += folder.find('\\') != std::string::npos ? '\\' : '/';
  return folder + CUSTOM_DICTIONARY;
}

std::unique_ptr<TSpell_Check_Form> the_form;

// The stored options' value names, in the order of the dialog's boxes.
constexpr const char* OPTION_NAMES[] = {"Ignore All Uppercase", "Ignore Numbers", "Ignore Non Alphanumeric",
                                        "Ignore Bible Book Abbreviations"};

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
  connect(Save_Global_Button, &QPushButton::clicked, this, [this] { Save_Options(GLOBAL_KEY); });
  connect(Restore_Global_Button, &QPushButton::clicked, this, [this] { Restore_Options(GLOBAL_KEY); });
  connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel_Button, &QPushButton::clicked, this, [this] {
    const QCheckBox* boxes[] = {Ignore_All_Uppercase, Ignore_Numbers, Ignore_Non_Alphanumeric, Ignore_Bible_Book_Abbreviations};
    for (size_t i = 0; i < kept_.size() && i < 4; ++i) const_cast<QCheckBox*>(boxes[i])->setChecked(kept_[i]);
    reject();
  });
}

void TSpell_Check_Options::showEvent(QShowEvent* event) {
  kept_ = {Ignore_All_Uppercase->isChecked(), Ignore_Numbers->isChecked(), Ignore_Non_Alphanumeric->isChecked(),
           Ignore_Bible_Book_Abbreviations->isChecked()};
  QDialog::showEvent(event);
}

void TSpell_Check_Options::Save_Options(const std::string& key) {
  const QCheckBox* boxes[] = {Ignore_All_Uppercase, Ignore_Numbers, Ignore_Non_Alphanumeric, Ignore_Bible_Book_Abbreviations};
  for (size_t i = 0; i < 4; ++i)
    app_core::Option_Store().Write_String(1, -1, key + "\\" + OPTION_NAMES[i], boxes[i]->isChecked() ? "True" : "False");
}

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

int32_t TSpell_Check_Options::Option_Bits() const {
  return (Ignore_All_Uppercase->isChecked() ? 1 : 0) | (Ignore_Numbers->isChecked() ? 2 : 0) |
         (Ignore_Non_Alphanumeric->isChecked() ? 4 : 0);
}

namespace {

constexpr char LIST_DELIMITER = '\x01';

// A stored list value: each name behind the delimiter.
std::string list_value(const std::vector<std::string>& names) {
  std::string value;
  for (const std::string& name : names) value += LIST_DELIMITER + name;
  return value;
}

// Whether the name is an item of the list value (the delimiter, the name and the delimiter stand
// in it once a delimiter is put after it).
bool in_list(const std::string& value, const std::string& name) {
  return (value + LIST_DELIMITER).find(LIST_DELIMITER + name + LIST_DELIMITER) != std::string::npos;
}

std::string stored_text(const std::string& name) {
  int32_t type = 0;
  std::string text;
  if (!app_core::Option_Store_Available() || !app_core::Option_Store().Read_Value(1, -1, name, type, text) ||
      type != app_core::STORED_TEXT)
    return {};
  return text;
}

}  // namespace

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
    item->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable : Qt::NoItemFlags);
    item->setCheckState(in_list(selected, name) ? Qt::Checked : Qt::Unchecked);
  };
  add(MS_WORD, false);
  for (const std::string& file : files) add(file, true);
  previous_ = Checked();
  OK_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_OK_145()), this);
  OK_Button->setObjectName("OK_Button");
  Cancel_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Cancel_128()), this);
  Cancel_Button->setObjectName("Cancel_Button");
  layout->addWidget(List_Box, 0, 0, 1, 2);
  layout->addWidget(OK_Button, 1, 0);
  layout->addWidget(Cancel_Button, 1, 1);
  connect(OK_Button, &QPushButton::clicked, this, [this] {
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
  setModal(false);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Spelling_1294()));
  auto* layout = new QGridLayout(this);
  label_ = new QLabel(platform::ui::toolkit_text(foundation::Msg_Not_In_Dictionary_Ies_1295()), this);
  Current_Word = new QLineEdit(this);
  Current_Word->setObjectName("Current_Word");
  const auto button = [&](const std::string& caption, const char* name) {
    auto* made = new QPushButton(platform::ui::toolkit_text(caption), this);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
  };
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
    change_from_.push_back(word_shown_);
    change_to_.push_back(platform::ui::stored_text(Current_Word->text()));
    set_changes_enabled(false);
    user_action_ = 2;
  });
  connect(Add_Button, &QPushButton::clicked, this, [this] {
    // Nothing is added without a custom dictionary (the speller does not know the name).
    const std::string word = upper(platform::ui::stored_text(Current_Word->text()));
    if (!custom_.empty() && speller_->Add_Word_To(custom_.c_str(), word.c_str()))
      speller_->Save_Dictionary(custom_.c_str(), platform::native_path(custom_).c_str());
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
  connect(Close_Button, &QPushButton::clicked, this, [this] { hide(); });
  Use_Custom_Dictionary(default_custom_dictionary());
}

void TSpell_Check_Form::Apply_Dictionary_Choice(const std::string& name, bool checked) {
  if (name == TDictionaries_Form::MS_WORD) return;
  if (!checked) {
    speller_->Remove_Dictionary(name.c_str());
    return;
  }
  // A missing file leaves an empty list under the name.
  speller_->Add_Dictionary(name.c_str());
  speller_->Load_Dictionary(name.c_str(), (platform::program_dir() + "/" + name).c_str());
}

bool TSpell_Check_Form::Ignore_Book_Abbreviations() const { return options_->Ignore_Bible_Book_Abbreviations->isChecked(); }

void TSpell_Check_Form::Use_Custom_Dictionary(const std::string& file) {
  if (!custom_.empty()) speller_->Remove_Dictionary(custom_.c_str());
  custom_ = file;
  if (custom_.empty()) return;
  speller_->Add_Dictionary(custom_.c_str());
  speller_->Load_Dictionary(custom_.c_str(), platform::native_path(custom_).c_str());
}

TSpell_Check_Form::~TSpell_Check_Form() { Delete_Speller(speller_); }

void TSpell_Check_Form::set_changes_enabled(bool enabled) {
  Change_Button->setEnabled(enabled);
  Change_All_Button->setEnabled(enabled);
}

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
  const size_t blank = text.find(' ');
  const std::string first = text.substr(0, blank);
  if (replaced(first)) return 2;
  const int32_t found = speller_->Check_Text(text.c_str(), 1);
  if (blank != std::string::npos && found > int32_t(blank) + 1) return 0;
  if (found == 0) return speller_->Last_Result_Kind() == 2 ? 3 : 0;
  word_shown_ = first;
  Current_Word->setText(platform::ui::toolkit_text(first));
  set_changes_enabled(false);
  show();
  user_action_ = WAITING;
  return WAITING;
}

int32_t TSpell_Check_Form::Judge(const std::string& words, std::string& replacement) {
  int32_t answer = Check_Word_Pair(words);
  // Waiting for the user: events run until a button answers or the form is hidden.
  while (answer == WAITING) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    if (!isVisible()) return -1;
    answer = user_action_;
  }
  replacement = platform::ui::stored_text(Current_Word->text());
  return answer;
}

TSpell_Check_Form& Spell_Check_Form() {
  if (!the_form) the_form = std::make_unique<TSpell_Check_Form>();
  return *the_form;
}

void Free_Spell_Check_Form() { the_form.reset(); }

}  // namespace app_dialogs
