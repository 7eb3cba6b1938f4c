#pragma once
// The catalogue entry of the parsings work that the program makes at start-up: the parsings pane
// renders through it. It offers only the book kind, whose keys all read as one empty text; its
// encyclopedia keys are the numbers of the grammatical terms (Parsing_Terms). Text cannot be
// searched for in its panes, and its popup never opens in a full window.
#include <cstdint>
#include <string>

#include "app_display/fake_reference_work.h"

namespace display {

class TFake_Parsings_Reference_Work : public TFake_Reference_Work {
 public:
  TFake_Parsings_Reference_Work() = default;

  // Whether text can be searched for in its panes: never. Whether its popup must stay a popup:
  // always.
  bool Can_Find() const override { return false; }
  bool Popup_Only() const { return true; }
  // True for DK_Book only.
  bool Has_Kind(uint8_t kind) const override;
  // DK_Book: empty; DK_Encyclopedia: the term of that number, empty outside the list; other kinds
  // as every work of the program's own.
  std::string Key_As_Text(uint8_t kind, int32_t key, int32_t variant = 0) const;
  // DK_Book: 0 for every text; other kinds as every work of the program's own.
  int32_t Key_Of_Text(const std::string& text, uint8_t kind) const override;
};

}  // namespace display
