// The Preferences dialog's settings file: every value the pages show, one line each, written and
// read back; and the reset of the pages to the built-in defaults.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "app_core/indirect_commands.h"
#include "app_core/message_boxes.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_dialogs/preferences_dialog.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ui/toolkit_text.h"
#include "preference_controls.h"

namespace app_dialogs {

namespace {

constexpr int32_t kHelp_Saving = 34, kHelp_Restoring = 35;
// The entries of the editors' indirect-command table that the scrolling options write.
constexpr int32_t kScroll_Entries = 18;

std::string substitute(const std::string& text, const std::string& value) {
  std::string result = text;
  if (const size_t at = result.find("$1"); at != std::string::npos) result.replace(at, 2, value);
  return result;
}

// A control the file carries: named, of one of the kinds below, not a part of another control.
bool carried(const QWidget& control) {
  if (control.objectName().isEmpty() || control.objectName().startsWith("qt_")) return false;
  for (const QWidget* group = control.parentWidget(); group; group = group->parentWidget())
    if (group->property(kNot_Carried).toBool()) return false;
  if (qobject_cast<const QLineEdit*>(&control))
    return !qobject_cast<const QSpinBox*>(control.parentWidget()) && !qobject_cast<const QComboBox*>(control.parentWidget());
  return qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control) ||
         qobject_cast<const QComboBox*>(&control) || qobject_cast<const QSpinBox*>(&control);
}

std::string value_text(const QWidget& control) {
  if (auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->isChecked() ? "X" : " ";
  if (auto* spin = qobject_cast<const QSpinBox*>(&control)) return std::to_string(spin->value());
  if (auto* list = qobject_cast<const QComboBox*>(&control)) return platform::utf8_to_cp1252(list->currentText().toStdString());
  if (auto* edit = qobject_cast<const QLineEdit*>(&control)) return platform::utf8_to_cp1252(edit->text().toStdString());
  return "";
}

// The names from the page down to the control, "_" as blanks, joined by "\".
std::string control_path(const QWidget& page, const QWidget& control) {
  std::string path;
  for (const QWidget* at = &control; at; at = at == &page ? nullptr : at->parentWidget()) {
    if (at->objectName().isEmpty()) continue;
    std::string name = at->objectName().toStdString();
    for (char& c : name)
      if (c == '_') c = ' ';
    path = path.empty() ? name : name + "\\" + path;
  }
  return path;
}

// Every character but letters, digits, "$" and "_" as "_".
std::string as_name(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '$' && c != '_') c = '_';
  return text;
}

// The page's carried control of that name (case-insensitive).
QWidget* control_named(const QWidget& page, const std::string& name) {
  const QString wanted = QString::fromStdString(name);
  for (QWidget* control : page.findChildren<QWidget*>())
    if (carried(*control) && control->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return control;
  return nullptr;
}

// A spin edit's value as the file writes it: blanks around it and "," dropped; empty is 0.
std::optional<int> whole_number(std::string text) {
  std::erase(text, ',');
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  if (text.empty()) return 0;
  size_t used = 0;
  try {
    const int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::function<QString(QWidget&, bool)>& chooser() {
  static std::function<QString(QWidget&, bool)> registered;
  return registered;
}

// The file chosen by the user: the save dialog asks before overwriting, the open dialog takes
// only a file that exists.
QString choose_file(QWidget& parent, bool save) {
  if (chooser()) return chooser()(parent, save);
  const QString filter =
      platform::ui::toolkit_text(foundation::Msg_Larkmoor_Configuration_Save_Files_105()) + " (*.LCS)";
  QFileDialog dialog(&parent,
                     platform::ui::toolkit_text(save ? foundation::Msg_Save_Current_Configuration_214()
                                                     : foundation::Msg_Restore_From_Saved_Configuration_213()));
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix("LCS");
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace

void Set_Settings_File_Chooser(std::function<QString(QWidget&, bool save)> choose) { chooser() = std::move(choose); }

bool TPreferences_Dialog::Save_Settings_File(const std::string& file_name) {
  const auto cannot_create = [&file_name] {
    app_core::Message_Box(substitute(foundation::Msg_Cannot_Create_Configuration_Save_File_170(), file_name),
                          kHelp_Saving);
    return false;
  };
  // The pages that keep their own data append their records first; then one line per control of
  // the other pages. The whole is written beside and renamed into place once on the disk: the
  // file is whole or as it was.
  const std::string records = file_name + ".records";
  if (!platform::write_whole_file(records, "")) return cannot_create();
  std::set<app_shell::TVLDR_Dialog*> own;
  for (app_shell::TVLDR_Dialog* page : Pages())
    if (page->Save_To_File(records)) own.insert(page);
  std::string text;
  platform::read_whole_file(records, text);
  platform::delete_file(records);
  for (app_shell::TVLDR_Dialog* page : Pages()) {
    if (own.count(page)) continue;
    for (QWidget* control : page->findChildren<QWidget*>()) {
      if (!carried(*control)) continue;
      const std::string value = value_text(*control);
      if (!value.empty()) text += platform::utf8_to_cp1252(control_path(*page, *control)) + "=" + value + "\r\n";
    }
  }
  if (!platform::write_whole_file(file_name, text)) return cannot_create();
  return true;
}

bool TPreferences_Dialog::Restore_Settings_File(const std::string& file_name) {
  std::string bytes;
  // The size is looked at before anything is read: a huge file is refused as damaged unread.
  const preference_controls::TSettings_Read read = preference_controls::Read_Settings_File(file_name, bytes);
  if (read == preference_controls::TSettings_Read::Unreadable) {
    app_core::Message_Box(substitute(foundation::Msg_Cannot_Open_Saved_Configuration_File_176(), file_name),
                          kHelp_Restoring);
    return false;
  }
  // The whole file is checked before anything changes: a damaged file (too large, not text, a
  // line without "=", a number that is none) changes no control and no page's own data. Only
  // then do the pages that keep their own data read their records, and the other pages' controls
  // take the lines.
  struct TSetting {
    app_shell::TVLDR_Dialog* page;
    QWidget* control;
    std::string value;
  };
  std::vector<TSetting> settings;
  bool damaged = read == preference_controls::TSettings_Read::Too_Large || bytes.find('\0') != std::string::npos;
  const std::vector<app_shell::TVLDR_Dialog*> pages = Pages();
  for (size_t start = 0; !damaged && start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      damaged = true;
      break;
    }
    const std::string page_name = as_name(line.substr(0, line.find('\\')));
    const size_t last_slash = line.rfind('\\', equals);
    const std::string control_name =
        as_name(line.substr(last_slash == std::string::npos ? 0 : last_slash + 1,
                            equals - (last_slash == std::string::npos ? 0 : last_slash + 1)));
    const std::string value = platform::cp1252_to_utf8(line.substr(equals + 1));
    for (app_shell::TVLDR_Dialog* page : pages) {
      if (page->objectName().toStdString() != page_name) continue;
      if (QWidget* control = control_named(*page, control_name)) {
        if (qobject_cast<QSpinBox*>(control) && !whole_number(value)) damaged = true;
        settings.push_back({page, control, value});
      }
      break;
    }
  }
  if (damaged) {
    app_core::Message_Box(foundation::Msg_Error_While_Reading_Saved_Configuration_178(), kHelp_Restoring);
    return false;
  }
  // The pages that keep their own data read their records (shown in the page, in force once the
  // dialog is saved); the lines are for the others.
  std::set<app_shell::TVLDR_Dialog*> own;
  for (app_shell::TVLDR_Dialog* page : pages)
    if (page->Restore_From_File(file_name)) own.insert(page);
  for (const TSetting& setting : settings) {
    if (own.count(setting.page)) continue;
    const QString value = platform::ui::toolkit_text(setting.value);
    if (auto* button = qobject_cast<QAbstractButton*>(setting.control)) {
      button->setChecked(setting.value == "X");
    } else if (auto* spin = qobject_cast<QSpinBox*>(setting.control)) {
      spin->setValue(*whole_number(setting.value));
    } else if (auto* list = qobject_cast<QComboBox*>(setting.control)) {
      if (list->isEditable())
        list->setEditText(value);
      else if (const int index = list->findText(value); index >= 0)
        list->setCurrentIndex(index);
    } else if (auto* edit = qobject_cast<QLineEdit*>(setting.control)) {
      edit->setText(value);
    }
  }
  return true;
}

std::string Old_Preferences_File(const std::string& user, const std::string& path_option,
                                 const std::string& reference_work_path) {
  // The name becomes two parts of a path: one that could leave the folder is refused.
  if (user.empty() || user.find_first_of("/\\") != std::string::npos || user.find("..") != std::string::npos ||
      user.find('\0') != std::string::npos)
    return "";
  std::string folder = path_option;
  if (folder.empty()) folder = reference_work_path.substr(0, reference_work_path.find(';'));
  if (folder.empty()) folder = "C:\\Program Files\\Larkmoor\\Veldaro 3.0\\RefWorks";
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + user + "/" + user + ".dat";
}

bool TPreferences_Dialog::Convert_Old_Preferences() {
  const std::string& user = foundation::User_Name;
  if (user.empty() || foundation::VAK_Read_Boolean("Software\\Larkmoor\\Veldaro\\Registry Converted")) return false;
  const std::string file = Old_Preferences_File(user, foundation::Path_Option, foundation::Reference_Work_Path());
  if (file.empty()) {
    foundation::Log_Message("Old preferences not imported: the user name \"" + user + "\" is no plain name",
                            foundation::LOG_Other);
    foundation::Log_Outdent();
    return false;
  }
  if (!platform::file_exists(file)) return false;
  return Restore_Settings_File(file);
}

void TPreferences_Dialog::Reset_To_Defaults() {
  app_core::TPreferences& program = app_core::Preferences();
  // Made with every option at its default, which also sets the options that live outside the
  // preferences (the hint timings, the editors' settings) and the scroll keys: those are put back
  // as the program holds them, so that nothing changes before the dialog is saved.
  std::map<std::string, app_core::TOption_Value> outside;
  for (const app_core::TPreference_Option& option : app_core::Preference_Options())
    if (option.Outside) outside.emplace(option.Path, option.Get(program));
  std::array<int32_t, kScroll_Entries> scroll_keys{};
  for (int32_t entry = 0; entry < kScroll_Entries; ++entry) scroll_keys[entry] = app_core::Indirect_Command(entry);
  app_core::TPreferences defaults;
  std::map<std::string, app_core::TOption_Value> default_outside;
  for (const app_core::TPreference_Option& option : app_core::Preference_Options())
    if (option.Outside) {
      default_outside.emplace(option.Path, option.Get(defaults));
      option.Set(program, outside.at(option.Path));
    }
  for (int32_t entry = 0; entry < kScroll_Entries; ++entry) app_core::Set_Indirect_Command(entry, scroll_keys[entry]);
  // The pages that keep their own data take their stored values again (the orders of the default
  // reference works stay as they are).
  Reference_Works->Load_Controls("Reference Works");
  Font_Color->Load_Controls("Colors");
  Default_References->Set_Categories();
  for (app_shell::TVLDR_Dialog* page : Pages()) Fill_Preference_Controls(*page, defaults, &default_outside);
  Abbreviations->Choose_Default_Style(defaults.Bible_Abbreviation_Style);
}

void TPreferences_Dialog::Add_Settings_Buttons(QBoxLayout& layout) {
  auto* row = new QHBoxLayout;
  Save_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Backup_Settings_To_A_File_156()), this);
  Save_Button->setObjectName("Save_Button");
  Restore_Button =
      new QPushButton(platform::ui::toolkit_text(foundation::Msg_Restore_From_Backed_Up_Settings_154()), this);
  Restore_Button->setObjectName("Restore_Button");
  Reset_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Reset_To_Original_Settings_153()), this);
  Reset_Button->setObjectName("Reset_Button");
  for (QPushButton* button : {Save_Button, Restore_Button, Reset_Button}) row->addWidget(button);
  row->addStretch();
  layout.addLayout(row);
  connect(Save_Button, &QPushButton::clicked, this, [this] {
    const QString file = choose_file(*this, true);
    if (!file.isEmpty()) Save_Settings_File(file.toStdString());
  });
  connect(Restore_Button, &QPushButton::clicked, this, [this] {
    const QString file = choose_file(*this, false);
    if (!file.isEmpty()) Restore_Settings_File(file.toStdString());
  });
  connect(Reset_Button, &QPushButton::clicked, this, [this] { Reset_To_Defaults(); });
}

}  // namespace app_dialogs
