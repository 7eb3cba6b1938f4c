// TVLDR_Selection_Box.
#include "app_shell/selection_box.h"

#include <QImage>

#include "app_core/button_factories.h"
#include "app_shell/speed_button.h"
#include "platform/cp1252.h"

namespace app_shell {

TVLDR_Selection_Box::TVLDR_Selection_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
  Set_Sorted(true);
  auto* button = new TVLDR_Speed_Button(this);
  QImage glyph;
  if (app_core::Load_Glyph_Resource("M_BUTTON", glyph)) {
    button->Set_Glyph(glyph, 1);
    button->setFixedSize(glyph.width() + 2 * button->Margin(), glyph.height() + 2 * button->Margin());
  }
  button->setVisible(false);
  dialog_button_ = button;
  Add_Part(button);
}

void TVLDR_Selection_Box::Set_Hint_Text(const std::string& hint) {
  TVLDR_Reference_Edit_Box::Set_Hint_Text(hint);
  dialog_button_->setToolTip(QString::fromStdString(platform::cp1252_to_utf8(hint)));
}

void TVLDR_Selection_Box::Set_Dialog_Button_Visible(bool visible) {
  dialog_button_visible_ = visible;
  dialog_button_->setVisible(visible);
}

void TVLDR_Selection_Box::Set_Help_Context(int32_t value) {
  TVLDR_Reference_Edit_Box::Set_Help_Context(value);
  if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(dialog_button_)) button->Help_Context = value;
}

void TVLDR_Selection_Box::Set_Box_Text(const std::string& text) {
  const int32_t index = Index_Of(text);
  if (index >= 0)
    Set_Item_Index(index);
  else
    TVLDR_Reference_Edit_Box::Set_Box_Text(text);
}

void TVLDR_Selection_Box::Set_Item_Index(int32_t index) {
  index_ = index >= 0 && index < Item_Count() ? index : -1;
  TVLDR_Reference_Edit_Box::Set_Box_Text(index_ >= 0 ? entries_[size_t(index_)] : std::string());
}

std::string TVLDR_Selection_Box::Get_Item_Text(int32_t index) const {
  return index >= 0 && index < Item_Count() ? entries_[size_t(index)] : std::string();
}

int32_t TVLDR_Selection_Box::Index_Of(const std::string& text) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] == text) return int32_t(i);
  return -1;
}

void TVLDR_Selection_Box::Set_Source(const std::vector<std::string>& texts) {
  entries_ = texts;
  index_ = -1;
  TVLDR_Reference_Edit_Box::Set_Box_Text(std::string());
}

void TVLDR_Selection_Box::Take_Typed_Text() {
  const QString typed = QString::fromStdString(platform::cp1252_to_utf8(Box_Text())).trimmed();
  index_ = -1;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (typed.compare(QString::fromStdString(platform::cp1252_to_utf8(entries_[i])), Qt::CaseInsensitive) == 0) {
      Set_Item_Index(int32_t(i));
      return;
    }
}

}  // namespace app_shell
