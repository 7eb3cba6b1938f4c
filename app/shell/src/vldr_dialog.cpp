/*
 * Moves the settings of a dialog page between its controls and the option store, using each
 * control's object name as the value name. A second, separate path keeps a copy of the controls'
 * texts in memory, to undo edits or tell whether something changed; loading and saving leave that
 * copy alone. Both paths walk the direct children and recurse into nested groups, which extend the
 * value path with their own name. Kept copies are matched to controls by position, so the children
 * must stay in the same order between keeping and comparing.
 */
#include "app_shell/vldr_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

#include "app_core/option_store.h"
#include "foundation/utility_numbers.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

const std::string CHECKED = "X";

// The order is Qt's child order, which raising or lowering a widget also changes; the kept values
// depend on it.
QList<QWidget*> direct_children(QWidget* parent) { return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

bool is_check(QWidget* control) { return qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control); }
// Returns null for anything but a check box or radio button, so other kinds of button, such as
// push buttons, are left out.
QAbstractButton* as_check(QWidget* control) {
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box;
  return qobject_cast<QRadioButton*>(control);
}

// A stored value of the expected kind, as the program's manager reads it.
bool read_value(const TOption_Address& at, const std::string& name, int32_t& type, std::string& bytes) {
  return app_core::Option_Store().Read_Value(at.Key1, at.Key2, name, type, bytes);
}
// Accepts a boolean or an integer and looks at the first byte; an empty value is present but
// false. On failure value is untouched, which lets callers pass in a default.
bool read_boolean(const TOption_Address& at, const std::string& name, bool& value) {
  int32_t type = 0;
  std::string bytes;
  if (!read_value(at, name, type, bytes) || (type != app_core::STORED_BOOLEAN && type != app_core::STORED_INTEGER))
    return false;
  value = !bytes.empty() && bytes[0] != 0;
  return true;
}
bool read_string(const TOption_Address& at, const std::string& name, std::string& value) {
  int32_t type = 0;
  std::string bytes;
  if (!read_value(at, name, type, bytes) || type != app_core::STORED_TEXT) return false;
  // Cuts at the first zero byte. Without one, find returns npos and the whole text is taken.
  value = bytes.substr(0, bytes.find('\0'));
  return true;
}
bool read_integer(const TOption_Address& at, const std::string& name, int32_t& value) {
  int32_t type = 0;
  std::string bytes;
  if (!read_value(at, name, type, bytes) || type != app_core::STORED_INTEGER || bytes.empty()) return false;
  uint32_t u = 0;
  // Builds the number from its highest byte down, the lowest being stored first: bytes 2C 01 give
  // 1, then 1 * 256 + 44 = 300. Fewer than four bytes count as zero-extended, and extra ones are
  // ignored.
  for (size_t i = std::min<size_t>(bytes.size(), 4); i-- > 0;) u = (u << 8) | uint8_t(bytes[i]);
  value = int32_t(u);
  return true;
}

// The kept text of a control: "X" or "" for check boxes and radio buttons, the text of edits
// (and, at form level, combo boxes); "" for anything else.
std::string kept_text(QWidget* control, bool with_combo) {
  if (QAbstractButton* check = as_check(control)) return check->isChecked() ? CHECKED : std::string();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return platform::ui::stored_text(edit->text());
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && with_combo) return platform::ui::stored_text(combo->currentText());
  return std::string();
}

void put_back(QWidget* control, const std::string& kept, bool with_combo) {
  if (QAbstractButton* check = as_check(control))
    check->setChecked(kept == CHECKED);
  else if (auto* edit = qobject_cast<QLineEdit*>(control))
    edit->setText(platform::ui::toolkit_text(kept));
  else if (auto* combo = qobject_cast<QComboBox*>(control); combo && with_combo)
    combo->setCurrentText(platform::ui::toolkit_text(kept));
}

// A control whose text is not kept can never count as changed; that covers spin boxes, and combo
// boxes inside groups.
bool differs(QWidget* control, const std::string& kept, bool with_combo) {
  if (is_check(control) || qobject_cast<QLineEdit*>(control) || (with_combo && qobject_cast<QComboBox*>(control)))
    return kept_text(control, with_combo) != kept;
  return false;
}

// Loads one group child from a value that exists (step 1 of a group's load).
void load_group_child(QWidget* control, const TOption_Address& at, const std::string& name) {
  if (QAbstractButton* check = as_check(control)) {
    bool value = false;
    if (read_boolean(at, name, value)) check->setChecked(value);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    std::string value;
    if (read_string(at, name, value)) edit->setText(platform::ui::toolkit_text(value));
  } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    int32_t value = 0;
    // QSpinBox limits the value to its range, so a stored number outside it shows as the nearest
    // bound.
    if (read_integer(at, name, value)) spin->setValue(value);
  }
}

// Writes the value of a check box, radio button or line edit under the name (an unchecked radio
// button removes its value); false for a control of another kind.
bool save_common_value(const TOption_Address& at, const std::string& name, QWidget* control) {
  app_core::TOption_Store& store = app_core::Option_Store();
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    store.Write_Boolean(at.Key1, at.Key2, name, box->isChecked());
  } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
    // One value per radio set remains: loading skips the absent ones and checks the stored one,
    // which unchecks its exclusive siblings.
    if (radio->isChecked())
      store.Write_Boolean(at.Key1, at.Key2, name, true);
    else
      store.Delete_Value(at.Key1, at.Key2, name);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    store.Write_String(at.Key1, at.Key2, name, platform::ui::stored_text(edit->text()));
  } else {
    return false;
  }
  return true;
}

}  // namespace

// -1 selects the application-wide options; any other number becomes the second key under a first
// key of 0.
TOption_Address Option_Address(int32_t reference_work) {
  if (reference_work == -1) return {app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK};
  return {0, reference_work};
}

// Underscores in the object name become spaces, while the path is left as it is: path "Options"
// and object "Show_Notes" give "Options\Show Notes". An unnamed control gives an empty string,
// which callers take as a sign to skip it.
std::string Control_Value_Name(const std::string& path, const QWidget* control) {
  std::string name = control->objectName().toStdString();
  if (name.empty()) return name;
  std::replace(name.begin(), name.end(), '_', ' ');
  return path + "\\" + name;
}

// ---- groups

void TVLDR_Group::Group_Load(TVLDR_Group* group, const std::string& path, int32_t reference_work) {
  const TOption_Address at = Option_Address(reference_work);
  for (QWidget* control : direct_children(group)) {
    const std::string name = Control_Value_Name(path, control);
    if (name.empty()) continue;
    load_group_child(control, at, name);
    // The associated edit is loaded here, even though the loop may reach it separately, because
    // Position is taken from its text and the edit may come later in the child order.
    if (auto* up_down = dynamic_cast<TUpDown*>(control); up_down && up_down->Associate) {
      const std::string associate = Control_Value_Name(path, up_down->Associate);
      if (!associate.empty()) load_group_child(up_down->Associate, at, associate);
      if (auto* edit = qobject_cast<QLineEdit*>(up_down->Associate))
        up_down->Position = foundation::utility::Parse_Number_Text(platform::ui::stored_text(edit->text()));
    } else if (auto* nested = dynamic_cast<TVLDR_Group*>(control)) {
      // The group's full value name becomes the path of its children, so names nest as deep as the
      // groups do.
      Group_Load(nested, name, reference_work);
    }
  }
}

void TVLDR_Group::Group_Save(TVLDR_Group* group, const std::string& path, int32_t reference_work) {
  const TOption_Address at = Option_Address(reference_work);
  app_core::TOption_Store& store = app_core::Option_Store();
  for (QWidget* control : direct_children(group)) {
    const std::string name = Control_Value_Name(path, control);
    if (name.empty()) continue;
    // A true result means the control was handled; only spin boxes and nested groups are left to
    // deal with here.
    if (save_common_value(at, name, control)) continue;
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
      store.Write_Integer(at.Key1, at.Key2, name, spin->value());
    } else if (auto* nested = dynamic_cast<TVLDR_Group*>(control)) {
      Group_Save(nested, name, reference_work);
    }
  }
}

void TVLDR_Group::Group_Keep(TVLDR_Group* group) {
  group->Kept_Values.clear();
  for (QWidget* control : direct_children(group)) {
    // Every child gets an entry, even an empty one for kinds without a kept text, so that index i
    // still means child i when restoring.
    group->Kept_Values.push_back(kept_text(control, false));
    if (auto* nested = dynamic_cast<TVLDR_Group*>(control)) Group_Keep(nested);
  }
  // Tells a group that was never kept from one kept with no children; Group_Restore and
  // Group_Changed do nothing without it.
  group->Kept = true;
}

void TVLDR_Group::Group_Restore(TVLDR_Group* group) {
  if (!group->Kept) return;
  const QList<QWidget*> controls = direct_children(group);
  // Stops at the shorter of the two lists, so children added since the keep are left alone.
  for (qsizetype i = 0; i < controls.size() && size_t(i) < group->Kept_Values.size(); ++i) {
    put_back(controls[i], group->Kept_Values[size_t(i)], false);
    if (auto* nested = dynamic_cast<TVLDR_Group*>(controls[i])) Group_Restore(nested);
  }
}

bool TVLDR_Group::Group_Changed(TVLDR_Group* group) {
  if (!group->Kept) return false;
  const QList<QWidget*> controls = direct_children(group);
  for (qsizetype i = 0; i < controls.size() && size_t(i) < group->Kept_Values.size(); ++i) {
    if (differs(controls[i], group->Kept_Values[size_t(i)], false)) return true;
    if (auto* nested = dynamic_cast<TVLDR_Group*>(controls[i]); nested && Group_Changed(nested)) return true;
  }
  return false;
}

// ---- the page

TVLDR_Dialog::TVLDR_Dialog(QWidget* parent) : TDialog(parent) {}

void TVLDR_Dialog::Enable_OK(bool value) {
  if (On_Enable_OK) On_Enable_OK(this, value);
}
void TVLDR_Dialog::Dialog_Closed(QObject*) {}
void TVLDR_Dialog::Close_Query(QObject*, bool&) {}
void TVLDR_Dialog::Form_Show(QObject*) {
  // Docked as a page of a host (a child, not a window of its own): keep what it shows now.
  if (!isWindow()) Keep_Values();
}
void TVLDR_Dialog::Reset_Values() {}
bool TVLDR_Dialog::Restore_From_File(const std::string&) { return false; }
bool TVLDR_Dialog::Save_To_File(const std::string&) { return false; }
void TVLDR_Dialog::Data_Changed(QObject*, int32_t) {}

// Runs on every show, so a docked page takes a fresh copy each time it appears, and edits made
// before it was hidden become the new baseline.
void TVLDR_Dialog::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  Form_Show(this);
}

void TVLDR_Dialog::Load_Controls(const std::string& path) {
  const TOption_Address at = Option_Address(Reference_Work);
  for (QWidget* control : direct_children(this)) {
    const std::string name = Control_Value_Name(path, control);
    if (name.empty()) continue;
    if (QAbstractButton* check = as_check(control)) {
      // The present state is the fallback: a missing value leaves the box as it was.
      bool value = check->isChecked();
      read_boolean(at, name, value);
      check->setChecked(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      std::string value;
      if (read_string(at, name, value)) edit->setText(platform::ui::toolkit_text(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      std::string value;
      // In a combo box that is not editable, Qt selects the item with this text and keeps the
      // present choice if there is none.
      if (read_string(at, name, value)) combo->setCurrentText(platform::ui::toolkit_text(value));
    } else if (auto* group = dynamic_cast<TVLDR_Group*>(control)) {
      TVLDR_Group::Group_Load(group, name, Reference_Work);
    }
  }
}

// Mirrors Load_Controls and must use the same path and Reference_Work, or the values will not be
// found again. Combo boxes are written here at page level; Group_Save does not write them.
void TVLDR_Dialog::Save_Controls(const std::string& path) {
  const TOption_Address at = Option_Address(Reference_Work);
  app_core::TOption_Store& store = app_core::Option_Store();
  for (QWidget* control : direct_children(this)) {
    const std::string name = Control_Value_Name(path, control);
    if (name.empty()) continue;
    if (save_common_value(at, name, control)) continue;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
      store.Write_String(at.Key1, at.Key2, name, platform::ui::stored_text(combo->currentText()));
    } else if (auto* group = dynamic_cast<TVLDR_Group*>(control)) {
      TVLDR_Group::Group_Save(group, name, Reference_Work);
    }
  }
}

// Takes the copy that Restore_Values and Values_Changed work from. The page has no flag like a
// group's: before the first keep the list is empty, so both loops run zero times and nothing is
// restored or reported as changed.
void TVLDR_Dialog::Keep_Values() {
  Kept_Values.clear();
  for (QWidget* control : direct_children(this)) {
    Kept_Values.push_back(kept_text(control, true));
    if (auto* group = dynamic_cast<TVLDR_Group*>(control)) TVLDR_Group::Group_Keep(group);
  }
}

void TVLDR_Dialog::Restore_Values() {
  const QList<QWidget*> controls = direct_children(this);
  for (qsizetype i = 0; i < controls.size() && size_t(i) < Kept_Values.size(); ++i) {
    // Only the controls are set back; the option store is not touched, so values already saved
    // stay saved.
    put_back(controls[i], Kept_Values[size_t(i)], true);
    if (auto* group = dynamic_cast<TVLDR_Group*>(controls[i])) TVLDR_Group::Group_Restore(group);
  }
}

bool TVLDR_Dialog::Values_Changed() {
  const QList<QWidget*> controls = direct_children(this);
  for (qsizetype i = 0; i < controls.size() && size_t(i) < Kept_Values.size(); ++i) {
    if (differs(controls[i], Kept_Values[size_t(i)], true)) return true;
    // Groups compare against their own kept lists, and the first difference found ends the search.
    if (auto* group = dynamic_cast<TVLDR_Group*>(controls[i]); group && TVLDR_Group::Group_Changed(group))
      return true;
  }
  return false;
}

}  // namespace app_shell
