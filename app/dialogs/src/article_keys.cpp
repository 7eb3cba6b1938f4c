/*
 * Builds a key translator by taking the standard one and replacing some of its bindings: first the
 * four scroll keys, then the caller's Ctrl keys. Each old binding is deleted before the new one is
 * defined, and the caller owns the result.
 */
#include "article_keys.h"

#include "app_display/editor.h"
#include "app_script/pane_key_translators.h"

namespace app_dialogs {

std::unique_ptr<display::TKey_Translator> Article_Key_Translator(int32_t base, const std::vector<TCtrl_Key>& ctrl_keys) {
  std::unique_ptr<display::TKey_Translator> t = app_script::Create_Key_Translator();
  constexpr uint8_t CTRL = display::SHIFT_Ctrl;
  const struct {
    uint16_t key;
    int32_t command;
  } scroll_keys[] = {{display::KEY_Scroll_Page_Up, display::COMMAND_Indirect0 + 8},
                     {display::KEY_Scroll_Page_Down, display::COMMAND_Indirect0 + 10},
                     {display::KEY_Scroll_Line_Up, display::COMMAND_Indirect0 + 12},
                     {display::KEY_Scroll_Line_Down, display::COMMAND_Indirect0 + 14}};
  for (const auto& s : scroll_keys) {
    uint16_t key = s.key;
    uint8_t none = 0, any_shift = display::SHIFT_Shift | display::SHIFT_Alt | CTRL;
    t->Delete(&key, &none, 1, &any_shift);
    uint8_t ctrl_alt = display::SHIFT_Alt | CTRL;
    for (uint8_t shift : {uint8_t(0), uint8_t(display::SHIFT_Shift)}) {
      // The Shift variant is the next command number: page up runs COMMAND_Indirect0 + 8, and with
      // Shift + 9.
      int32_t command = s.command + (shift ? 1 : 0);
      t->Define(&key, &shift, 1, &command, 1, &ctrl_alt);
    }
  }
  for (const TCtrl_Key& b : ctrl_keys) {
    uint16_t key = b.Key;
    uint8_t shift = CTRL, key_class = 0;
    // With base 100 and command 5 the key is bound to -105; the negative number marks the pane's
    // own commands.
    int32_t command = -(base + b.Command);
    t->Delete(&key, &shift, 1, &key_class);
    t->Define(&key, &shift, 1, &command, 1, &key_class);
  }
  return t;
}

}  // namespace app_dialogs
