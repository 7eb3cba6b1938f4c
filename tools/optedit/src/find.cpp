// Find and Find next over every key and value of the store.
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "main_form.h"
#include "platform/paths.h"
#include "shown_text.h"

namespace optedit {

// Walks the whole store in enumeration order and stops at the first key name, value name or data
// that fits the options of the Find dialog. The stopping place is kept in last_match_: Find clears
// it to start from the top, and Find next leaves it so that the walk resumes behind it. Both read
// the options from the dialog's controls, which keep their contents after it closes.
void TMain_Form::Find1Click() {
  if (prompts_.Run(*Find_Dialog) != QDialog::Accepted) return;
  last_match_.clear();
  if (!search()) message(QString("No matches found"));
}

void TMain_Form::Findnext1Click() {
  if (!search()) message(QString("No more matches found"));
}

bool TMain_Form::search() {
  const bool case_sensitive = Find_Dialog->Case_Sensitive->isChecked();
  const bool whole = Find_Dialog->Whole_String->isChecked();
  std::string target = Stored(Find_Dialog->Search_Text->text());
  // Target and candidate are both folded to upper case, so either both or neither must be.
  if (!case_sensitive) target = platform::ascii_upper(target);
  auto matches = [&](std::string candidate) {
    if (!case_sensitive) candidate = platform::ascii_upper(candidate);
    return whole ? candidate == target : candidate.find(target) != std::string::npos;
  };

  bool skipping = !last_match_.empty();  // read forward past the last match
  // The pattern starts the enumeration, and an empty one asks for the next entry. No position is
  // held between searches, so Find next enumerates from the start again and drops entries up to
  // and including last_match_.
  for (auto match = store_.Enumerate("\\...\\*.*", VAK_SELECT_ALL); match;
       match = store_.Enumerate("", VAK_SELECT_ALL)) {
    if (skipping) {
      skipping = *match != last_match_;
      continue;
    }
    const std::string path = match->substr(1);
    const size_t cut = path.rfind('\\');
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const bool key = store_.Entry_Type(*match) == VAK_TYPE_KEY;
    QString found;
    if (key) {
      if (Find_Dialog->Keys->isChecked() && matches(name)) found = "Found match: ";
    } else if (Find_Dialog->Values->isChecked() && matches(name)) {
      // The name is tried before the data, so a value that fits on both counts is reported once,
      // by its name.
      found = "Found match in key: ";
    } else if (Find_Dialog->Data->isChecked()) {
      std::string data;
      if (store_.Read_Value(*match, data) && matches(data)) found = "Found match in: ";
    }
    if (found.isEmpty()) continue;

    last_match_ = *match;
    // A key is shown as the selected node, a value as a row of its key.
    const std::string key_path = key ? path : (cut == std::string::npos ? "" : path.substr(0, cut));
    Expand_To(key_path);
    if (!key) {
      // Expand_To must come first, since the rows searched are those of the key it selects. Names
      // are compared as stored bytes, not as shown text.
      for (int i = 0; i < ListBox1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ListBox1->topLevelItem(i);
        if (row->data(0, Qt::UserRole).toByteArray().toStdString() == name) ListBox1->setCurrentItem(row);
      }
    }
    Show_Status(found + Shown(*match));
    Findnext1->setEnabled(true);
    return true;
  }
  Findnext1->setEnabled(false);
  return false;
}

}  // namespace optedit
