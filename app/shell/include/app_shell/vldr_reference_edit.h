#pragma once
// The reference edit of a template's key box: the user types a reference (a verse, a topic) and
// presses Enter (its text is stored text, as every edit of the program keeps it); the pane bound to it reads the text and the key it stands for. The controls
// that step to the next and previous key follow the flags the pane sets.
#include "app_display/x_edit.h"
#include "app_script/reference_boxes.h"

namespace app_shell {

class TVLDR_Reference_Edit : public display::TXEdit, public app_script::TReference_Box {
 public:
  explicit TVLDR_Reference_Edit(QWidget* parent = nullptr);

  std::string Box_Text() const override;
  void Set_Box_Text(const std::string& text) override;
  // The key the pane set with the text; a text the user typed stands for no key (-1) until the
  // pane has read it.
  int32_t Box_Key() const override { return key_; }
  void Set_Box_Key(int32_t key) override { key_ = key; }

  // Set_Enabled: the edit with its linked controls.
  void Set_Box_Enabled(bool enabled) override { setEnabled(enabled); }
  bool Box_Enabled() const override { return isEnabled(); }
  void Enable_Next_Controls(bool enabled) override { next_enabled_ = enabled; }
  void Enable_Previous_Controls(bool enabled) override { previous_enabled_ = enabled; }
  bool Next_Controls_Enabled() const override { return next_enabled_; }
  bool Previous_Controls_Enabled() const override { return previous_enabled_; }
  bool Box_Has_Focus() const override { return hasFocus(); }

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  int32_t key_ = -1;
  bool next_enabled_ = true;
  bool previous_enabled_ = true;
};

}  // namespace app_shell
