// TOutline_Reference_Edit_Box.
#include "app_shell/outline_reference_edit_box.h"

#include <QImage>

#include "app_core/button_factories.h"
#include "app_shell/speed_button.h"

namespace app_shell {

TOutline_Reference_Edit_Box::TOutline_Reference_Edit_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
  auto* caption = new TVLDR_Caption_Button(3, 5, this);
  caption->setFixedSize(16, 16);
  caption->setObjectName("Caption_Button");
  Add_Part(caption);
  auto* choose = new TVLDR_Speed_Button(this);
  choose->setObjectName("Choose_Button");
  QImage glyph;
  if (app_core::Load_Glyph_Resource("R_BUTTON", glyph)) choose->Set_Glyph(glyph, 1);
  choose->setFixedSize(18, 18);
  Add_Part(choose);
}

}  // namespace app_shell
