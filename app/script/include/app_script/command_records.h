#pragma once
// The records some built-in commands carry in their cell, by reference, owned by the sender
// unless said otherwise. They live in memory only and are never stored.
#include <cstdint>
#include <memory>
#include <vector>

namespace app_script {

// Script_Install: two integers in a block of their own. The cell refers to a word holding the
// block; the block passes to the handler, which keeps it by moving it out of the word. A block
// left in the word is freed when the command has ended.
struct TInstall_Block {
  int32_t First = 0;
  int32_t Second = 0;
};
using TInstall_Word = std::unique_ptr<TInstall_Block>;

// Script_Translate_Key: a work, a data kind and a key in, the translated key back in Key; the
// fourth word is the handler's own.
struct TTranslate_Key_Record {
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Key = 0;
  int32_t Word = 0;
};

// Script_Query_Pathmark_Reference_Info: owned by the caller, filled by the pane that answers:
// the pane's work (-1 none), kind and key, its hits and the kind and key of its target.
struct TPathmark_Reference_Info {
  int32_t Work = -1;
  uint8_t Kind = 0;
  uint32_t Key = 0;
  std::vector<int32_t> Hits;
  uint8_t Target_Kind = 0;
  uint32_t Target_Key = 0;
};

}  // namespace app_script
