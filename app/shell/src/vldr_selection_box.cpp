/*
 * A drop-down list that takes and gives its texts in code page 1252 while Qt holds them as
 * Unicode, converting on each way in and out. Changes made by the program set setting_ meanwhile,
 * which keeps On_Change silent.
 */
#include "app_shell/vldr_selection_box.h"

#include "platform/cp1252.h"

namespace app_shell {

TVLDR_Selection_Box::TVLDR_Selection_Box(QWidget* parent) : QComboBox(parent) {
  // Only a choice of the user's reaches the pane.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
    if (!setting_ && On_Change) On_Change();
  });
}

std::string TVLDR_Selection_Box::Box_Text() const { return platform::utf8_to_cp1252(currentText().toStdString()); }

void TVLDR_Selection_Box::Set_Box_Text(const std::string& text) {
  // A text that is not in the list leaves the present choice alone.
  const int32_t index = Index_Of(text);
  if (index >= 0) Set_Item_Index(index);
}

void TVLDR_Selection_Box::Set_Item_Index(int32_t index) {
  setting_ = true;
  // An index out of range clears the choice.
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
  setting_ = false;
}

std::string TVLDR_Selection_Box::Get_Item_Text(int32_t index) const {
  return index >= 0 && index < count() ? platform::utf8_to_cp1252(itemText(index).toStdString()) : std::string();
}

int32_t TVLDR_Selection_Box::Index_Of(const std::string& text) const {
  return findText(QString::fromStdString(platform::cp1252_to_utf8(text)), Qt::MatchExactly);
}

void TVLDR_Selection_Box::Set_Source(const std::vector<std::string>& texts) {
  setting_ = true;
  clear();
  for (const std::string& text : texts) addItem(QString::fromStdString(platform::cp1252_to_utf8(text)));
  // Qt chooses the first item added to an empty box, so the choice is cleared again after filling.
  setCurrentIndex(-1);
  setting_ = false;
}

}  // namespace app_shell
