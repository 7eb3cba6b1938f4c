// The speed buttons' normal or alternate glyphs, as "Nongraphics buttons" asks.
#include "app_shell/button_glyphs.h"

#include <QAbstractButton>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <vector>

#include "app_core/button_factories.h"
#include "app_core/program_controls.h"
#include "app_shell/command_frame.h"
#include "app_shell/menu_item.h"
#include "app_shell/speed_button.h"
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

// The speed button bound to the command: a free one of the main button panel first, then the first
// on the main toolbars and then on the local toolbars; nullptr when none has a glyph.
TVLDR_Speed_Button* button_of(TCommand_Frame& frame, app_core::TCommand_Id command) {
  auto with_glyph = [](QWidget* control) {
    auto* button = dynamic_cast<TVLDR_Speed_Button*>(control);
    return button != nullptr && button->Has_Glyph() ? button : nullptr;
  };
  const std::vector<app_core::TProgram_Speed_Button*> buttons = app_core::Speed_Button_List();
  for (app_core::TProgram_Speed_Button* button : buttons)
    if (button->Command.Category == command.Category && button->Command.Number == command.Number &&
        button->Button()->parentWidget() == frame.Tool_Panel())
      if (TVLDR_Speed_Button* found = with_glyph(button->Button())) return found;
  for (bool main_set : {true, false})
    for (int32_t i = 0; i < 10; ++i)
      if (TVLDR_Toolbar* toolbar = frame.Toolbar(main_set, i))
        if (TVLDR_Speed_Button* found = with_glyph(toolbar->Find_Button(command))) return found;
  return nullptr;
}

// One image of the button's glyph for a menu: the first of the images the glyph holds (a glyph
// made of one image holds its disabled look beside it), its transparent colour (the bottom-left
// pixel, as the button takes it) made clear.
QImage menu_picture(const TVLDR_Speed_Button& button) {
  const QImage glyph = button.Glyph();
  const int32_t images = std::max(button.NumGlyphs(), 1);
  QImage picture =
      glyph.copy(0, 0, std::max(glyph.width() / images, 1), glyph.height()).convertToFormat(QImage::Format_ARGB32);
  const QRgb clear = picture.pixel(0, picture.height() - 1);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == clear) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
  return picture;
}

}  // namespace

int32_t Set_Menu_Bitmaps(QMenuBar& bar, TCommand_Frame& frame, bool no_bitmaps) {
  int32_t pictured = 0;
  // The items of the main menu's entries and of their submenus, not the entries themselves.
  std::vector<QMenu*> menus;
  for (QAction* entry : bar.actions())
    if (QMenu* menu = entry->menu()) menus.push_back(menu);
  while (!menus.empty()) {
    QMenu* menu = menus.back();
    menus.pop_back();
    for (QAction* action : menu->actions()) {
      if (QMenu* below = action->menu()) menus.push_back(below);
      auto* item = dynamic_cast<TVLDR_Menu_Item*>(action);
      if (item == nullptr || item->Command.Category != app_core::GLOBAL_COMMANDS) continue;
      if (no_bitmaps) {
        item->Set_Bitmap(QImage());
        continue;
      }
      if (TVLDR_Speed_Button* button = button_of(frame, item->Command)) {
        item->Set_Bitmap(menu_picture(*button));
        ++pictured;
      }
    }
  }
  return pictured;
}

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
