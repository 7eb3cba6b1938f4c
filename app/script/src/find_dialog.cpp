#include "app_script/find_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {

TFind_Dialog::TFind_Dialog(QWidget* owner, bool with_replace) : QDialog(owner), with_replace_(with_replace) {
  setModal(false);
  setWindowTitle(with_replace ? "Replace" : "Find");
  auto* fields = new QFormLayout;
  find_text_ = new QLineEdit(this);
  find_text_->setObjectName("FindText");
  fields->addRow("Fi&nd what:", find_text_);
  if (with_replace) {
    replace_text_ = new QLineEdit(this);
    replace_text_->setObjectName("ReplaceText");
    fields->addRow("Re&place with:", replace_text_);
  }
  whole_word_ = new QCheckBox("Match &whole word only", this);
  whole_word_->setObjectName("WholeWord");
  match_case_ = new QCheckBox("Match &case", this);
  match_case_->setObjectName("MatchCase");
  auto* direction = new QGroupBox("Direction", this);
  up_ = new QRadioButton("&Up", direction);
  up_->setObjectName("Up");
  down_ = new QRadioButton("&Down", direction);
  down_->setObjectName("Down");
  down_->setChecked(true);
  auto* direction_row = new QHBoxLayout(direction);
  direction_row->addWidget(up_);
  direction_row->addWidget(down_);
  direction->setVisible(!with_replace);

  auto* buttons = new QVBoxLayout;
  find_ = new QPushButton("&Find Next", this);
  find_->setObjectName("FindNext");
  find_->setDefault(true);
  buttons->addWidget(find_);
  connect(find_, &QPushButton::clicked, this, [this] {
    last_button_ = frFindNext;
    if (On_Find) On_Find();
  });
  if (with_replace) {
    replace_ = new QPushButton("&Replace", this);
    replace_->setObjectName("Replace");
    replace_all_ = new QPushButton("Replace &All", this);
    replace_all_->setObjectName("ReplaceAll");
    buttons->addWidget(replace_);
    buttons->addWidget(replace_all_);
    connect(replace_, &QPushButton::clicked, this, [this] {
      last_button_ = frReplace;
      if (On_Replace) On_Replace();
    });
    connect(replace_all_, &QPushButton::clicked, this, [this] {
      last_button_ = frReplaceAll;
      if (On_Replace) On_Replace();
    });
  }
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Cancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  buttons->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  auto* options = new QHBoxLayout;
  auto* checks = new QVBoxLayout;
  checks->addWidget(whole_word_);
  checks->addWidget(match_case_);
  options->addLayout(checks);
  options->addWidget(direction);
  left->addLayout(options);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left);
  all->addLayout(buttons);
}

std::string TFind_Dialog::Find_Text() const { return platform::ui::stored_text(find_text_->text()); }
void TFind_Dialog::Set_Find_Text(const std::string& text) {
  find_text_->setText(platform::ui::toolkit_text(text));
}
std::string TFind_Dialog::Replace_Text() const {
  return replace_text_ ? platform::ui::stored_text(replace_text_->text()) : std::string();
}
void TFind_Dialog::Set_Replace_Text(const std::string& text) {
  if (replace_text_) replace_text_->setText(platform::ui::toolkit_text(text));
}

uint32_t TFind_Dialog::Options() const {
  uint32_t options = last_button_;
  // The replace dialog searches down.
  if (with_replace_ || down_->isChecked()) options |= frDown;
  if (whole_word_->isChecked()) options |= frWholeWord;
  if (match_case_->isChecked()) options |= frMatchCase;
  return options;
}

void TFind_Dialog::Set_Options(uint32_t options) {
  down_->setChecked((options & frDown) != 0);
  up_->setChecked((options & frDown) == 0);
  whole_word_->setChecked((options & frWholeWord) != 0);
  match_case_->setChecked((options & frMatchCase) != 0);
}

}  // namespace app_script
