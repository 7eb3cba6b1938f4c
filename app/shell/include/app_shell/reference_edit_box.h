#pragma once
// The reference edit with its one-line edit. It is the key box a template shares among its
// panes: the pane bound to it shows its key's text, and learns when the user ends a typed
// reference with Enter or gives the box the focus.
//
// Editing: entering the edit keeps its text; leaving it with a text that was not confirmed puts
// the kept text back (Set_Text, raising On_New_Reference); Escape does the same at once and gives
// the focus back to the current pane. Enter confirms what the bound pane took. Releasing the right
// mouse button on the edit shows the help topic of the box's help context.
#include <QLineEdit>

#include "app_script/reference_boxes.h"
#include "app_shell/reference_edit.h"

class QKeyEvent;

namespace app_shell {

class TVLDR_Reference_Edit_Box : public TVLDR_Reference_Edit, public app_script::TReference_Box {
 public:
  explicit TVLDR_Reference_Edit_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Edit_Box; }
  QLineEdit* Edit() const { return edit_; }

  // The text is stored text (Windows-1252), as every edit of the program keeps it.
  std::string Get_Text() const override;
  void Set_Text(const std::string& text) override;
  void Update_Text(const std::string& text) override;
  void Clear() override;
  void Set_Help_Context(int32_t value) override;

  std::string Box_Text() const override { return Get_Text(); }
  // Shows and keeps the text, without the event.
  void Set_Box_Text(const std::string& text) override { Update_Text(text); }
  // The key the pane set with the text; a text the user typed stands for no key (-1) until the
  // pane has read it.
  int32_t Box_Key() const override { return key_; }
  void Set_Box_Key(int32_t key) override { key_ = key; }

  // The edit with the menu items enabled together with it.
  void Set_Box_Enabled(bool enabled) override { Set_Enabled(enabled); }
  bool Box_Enabled() const override { return isEnabled(); }
  void Enable_Next_Controls(bool enabled) override;
  void Enable_Previous_Controls(bool enabled) override;
  bool Next_Controls_Enabled() const override { return next_enabled_; }
  bool Previous_Controls_Enabled() const override { return previous_enabled_; }
  bool Box_Has_Focus() const override { return edit_->hasFocus() || hasFocus(); }
  void Set_Box_Help_Context(int32_t value) override { Set_Help_Context(value); }

 protected:
  // A descendant whose edit is part of another control (the line edit of a combo box) gives
  // both: the part goes into the row, the edit is the box's edit.
  TVLDR_Reference_Edit_Box(QWidget* owner, QWidget* part, QLineEdit* edit);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A key pressed in the edit; true when the key was consumed. Escape puts the kept text back
  // and gives the focus to the current pane.
  virtual bool Edit_Key_Press(QKeyEvent* event);
  // The user ended a typed text with Enter: before the bound pane hears of it, the box settles
  // what the text stands for (here no key).
  virtual void Take_Typed_Text() { key_ = -1; }
  // The left mouse button pressed and released on the edit.
  virtual void Edit_Pressed() {}
  virtual void Edit_Released() {}

 private:
  void bind_edit();

  QLineEdit* edit_;
  int32_t key_ = -1;
  bool next_enabled_ = true;
  bool previous_enabled_ = true;
};

}  // namespace app_shell
