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

}  // namespace app_shell
