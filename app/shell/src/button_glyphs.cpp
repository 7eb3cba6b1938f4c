// The speed buttons' normal or alternate glyphs, as "Nongraphics buttons" asks.
#include "app_shell/button_glyphs.h"

#include <QAbstractButton>
#include <QImage>
#include <algorithm>
#include <vector>

#include "app_core/button_factories.h"
#include "app_core/program_controls.h"
#include "app_shell/toolbar.h"

namespace app_shell {

namespace {

// The room a button keeps round its glyph, each way.
constexpr int32_t GLYPH_ROOM = 5;

// The toolbar that holds the control, through the group panels between them; nullptr for a free
// button of the main button panel.
TVLDR_Toolbar* toolbar_of(QWidget* control) {
  for (QWidget* parent = control->parentWidget(); parent != nullptr; parent = parent->parentWidget())
    if (auto* toolbar = dynamic_cast<TVLDR_Toolbar*>(parent)) return toolbar;
  return nullptr;
}

}  // namespace

int32_t Set_Button_Glyphs(bool nongraphic) {
  const int32_t wanted = nongraphic ? 1 : 0;
  int32_t changed = 0;
  // A copy: nothing below makes or frees a button, but the list is the core's.
  const std::vector<app_core::TProgram_Speed_Button*> buttons = app_core::Speed_Button_List();
  for (app_core::TProgram_Speed_Button* button : buttons) {
    if (button->Glyph_Alt_Name.empty() || button->Current_Glyph == wanted) continue;
    QImage bitmap;
    if (!app_core::Load_Glyph_Resource(wanted == 1 ? button->Glyph_Alt_Name : button->Glyph_Name, bitmap)) continue;
    // A variant stored without its image count shows its bitmap as one image.
    const int32_t images = std::max(button->Glyph_Counts[wanted], 1);
    QAbstractButton* widget = button->Button();
    widget->resize(bitmap.width() / images + GLYPH_ROOM, bitmap.height() + GLYPH_ROOM);
    button->Set_Glyph(bitmap, images);
    button->Current_Glyph = wanted;
    ++changed;
    if (TVLDR_Toolbar* toolbar = toolbar_of(widget)) toolbar->Mark_Toolbar_Relayout();
  }
  return changed;
}

}  // namespace app_shell
