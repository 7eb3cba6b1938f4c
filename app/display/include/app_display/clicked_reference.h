#pragma once
// What a clicked control stands for, carried by VLDR_Message_Child_RW_Change_Notice (44) to the
// pane that holds it (the message's long parameter points at one).
#include <cstdint>
#include <string>

namespace display {

// A work (catalogue index; below 0 none, -2 lets the opening choose one), a data kind, the key as
// a text (read in the work's terms when there is a work) and the key itself, which stands when
// there is no work.
struct TClicked_Reference {
  int32_t Work = -1;
  uint8_t Kind = 0;
  std::string Key_Text;
  int32_t Key = -1;
};

}  // namespace display
