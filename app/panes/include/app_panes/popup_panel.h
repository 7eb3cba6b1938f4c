#pragma once
// The popup panel of a pane: a pane below its owner's splitter that holds a stack of content
// panes (the footnote pane first); the top one is its content and gives it its caption.
#include <cstdint>
#include <vector>

#include "app_script/pane_control.h"

namespace app_panes {

class TPopup_Panel final : public app_script::TVLDR_Control {
 public:
  // No border, no caption, no work; parented to the owner.
  explicit TPopup_Panel(app_script::TVLDR_Control* owner);
  // The control factory: the content goes on top of the stack and becomes the panel's content.
  void Add_Content(app_script::TVLDR_Control* content, uint8_t kind);
  // Drops the stacked panes down to the first (each retired), shows that one and takes its
  // caption.
  void Clear_Stack();
  int32_t Stack_Count() const { return int32_t(stack_.size()); }
  app_script::TVLDR_Control* Stack_Item(int32_t index) const;

 private:
  std::vector<app_script::TVLDR_Control*> stack_;
};

}  // namespace app_panes
