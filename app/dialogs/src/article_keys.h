#pragma once
// The key translator of an article pane (encyclopedia, dictionary, lexicon).
#include <cstdint>
#include <memory>
#include <vector>

#include "app_display/key_translator.h"

namespace app_dialogs {

// A Ctrl+letter and the pane's own command it runs.
struct TCtrl_Key {
  uint16_t Key;
  int32_t Command;
};

// The standard translator with the scroll bar's keys moving the caret by the article commands
// (the scrolling preferences fill them; the Shift variants extend the selection, Ctrl and Alt are
// ignored), and each Ctrl key given bound to the command (-(base + command)) in place of what it
// did.
std::unique_ptr<display::TKey_Translator> Article_Key_Translator(int32_t base, const std::vector<TCtrl_Key>& ctrl_keys);

}  // namespace app_dialogs
