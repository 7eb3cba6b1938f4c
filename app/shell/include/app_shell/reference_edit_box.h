#pragma once
// The reference edit with its one-line edit. It is the key box a template shares among its
// panes: the pane bound to it shows its key's text, and learns when the user ends a typed
// reference with Enter or gives the box the focus.
#include <QLineEdit>

#include "app_script/reference_boxes.h"
#include "app_shell/reference_edit.h"

namespace app_shell {

class TVLDR_Reference_Edit_Box : public TVLDR_Reference_Edit, public app_script::TReference_Box {
 public:
  explicit TVLDR_Reference_Edit_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Edit_Box; }
  QLineEdit* Edit() const { return edit_; }

  // The text is stored text (Windows-1252), as every edit of the program keeps it.
  std::string Box_Text() const override;
  void Set_Box_Text(const std::string& text) override;
  // The key the pane set with the text; a text the user typed stands for no key (-1) until the
  // pane has read it.
  int32_t Box_Key() const override { return key_; }
  void Set_Box_Key(int32_t key) override { key_ = key; }

  // The edit with the menu items enabled together with it.
  void Set_Box_Enabled(bool enabled) override;
  bool Box_Enabled() const override { return isEnabled(); }
  // The controls and menu items that go to the next and the previous entry.
  void Enable_Next_Controls(bool enabled) override;
  void Enable_Previous_Controls(bool enabled) override;
  bool Next_Controls_Enabled() const override { return next_enabled_; }
  bool Previous_Controls_Enabled() const override { return previous_enabled_; }
  bool Box_Has_Focus() const override { return edit_->hasFocus() || hasFocus(); }
  void Set_Box_Help_Context(int32_t value) override { Set_Help_Context(value); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The user ended a typed text with Enter: before the bound pane hears of it, the box settles
  // what the text stands for (here no key).
  virtual void Take_Typed_Text() { key_ = -1; }

 private:
  QLineEdit* edit_;
  int32_t key_ = -1;
  bool next_enabled_ = true;
  bool previous_enabled_ = true;
};

}  // namespace app_shell
