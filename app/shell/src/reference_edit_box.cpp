// TVLDR_Reference_Edit_Box.
#include "app_shell/reference_edit_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app_core/help.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

TVLDR_Reference_Edit_Box::TVLDR_Reference_Edit_Box(QWidget* owner) : TVLDR_Reference_Edit(owner) {
  edit_ = new QLineEdit(this);
  edit_->setFrame(false);
  Add_Part(edit_, 1);
  bind_edit();
}

// For edits whose line edit sits inside a larger widget: the part goes into the row, while focus
// and events are taken from the line edit.
TVLDR_Reference_Edit_Box::TVLDR_Reference_Edit_Box(QWidget* owner, QWidget* part, QLineEdit* edit)
    : TVLDR_Reference_Edit(owner), edit_(edit) {
  Add_Part(part, 1);
  bind_edit();
}

void TVLDR_Reference_Edit_Box::bind_edit() {
  // The proxy sends focus given to the frame on to the line edit, and the filter lets this class
  // see the line edit's events first.
  setFocusProxy(edit_);
  edit_->installEventFilter(this);
  // Enter ends a reference the user typed; what the bound pane took is the kept text.
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    // The order matters: On_Change may rewrite the text, so it is kept only afterwards. Without
    // the last step Edit_Exit would see a difference and restore the old reference.
    Take_Typed_Text();
    if (On_Change) On_Change();
    Kept_Text = Get_Text();
  });
}

std::string TVLDR_Reference_Edit_Box::Get_Text() const {
  return platform::ui::stored_text(edit_->text());
}

// Text and kept text change together, so leaving the edit afterwards finds nothing to restore. No
// notice is sent; Set_Text is the variant that also calls On_New_Reference.
void TVLDR_Reference_Edit_Box::Update_Text(const std::string& text) {
  edit_->setText(platform::ui::toolkit_text(text));
  Kept_Text = text;
}

void TVLDR_Reference_Edit_Box::Set_Text(const std::string& text) {
  Update_Text(text);
  if (On_New_Reference) On_New_Reference();
}

// Kept_Text is not touched here.
void TVLDR_Reference_Edit_Box::Clear() { edit_->clear(); }

void TVLDR_Reference_Edit_Box::Set_Help_Context(int32_t value) {
  TVLDR_Reference_Edit::Set_Help_Context(value);
  edit_->setProperty(app_core::HELP_CONTEXT_PROPERTY, value);
}

void TVLDR_Reference_Edit_Box::Enable_Next_Controls(bool enabled) {
  next_enabled_ = enabled;
  TVLDR_Reference_Edit::Enable_Next_Controls(enabled);
}

void TVLDR_Reference_Edit_Box::Enable_Previous_Controls(bool enabled) {
  previous_enabled_ = enabled;
  TVLDR_Reference_Edit::Enable_Previous_Controls(enabled);
}

// True means the key is used up. Escape restores the kept text first, so that the loss of focus
// that follows compares equal and does not set it a second time.
bool TVLDR_Reference_Edit_Box::Edit_Key_Press(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) return false;
  Set_Text(Kept_Text);
  Focus_Current_Pane();
  return true;
}

// Just a key press that Edit_Key_Press takes is withheld from the line edit; the other events are
// observed and then passed on.
bool TVLDR_Reference_Edit_Box::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return TVLDR_Reference_Edit::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      // The text is kept before On_Focus runs, so a change made by the callback is still measured
      // against the text from before it.
      Edit_Enter();
      if (On_Focus) On_Focus();
      break;
    case QEvent::FocusOut: {
      // Only a move of the focus to another control leaves the edit; a window that opens over
      // it (a dialog, a menu) does not.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Edit_Exit();
      break;
    }
    case QEvent::KeyPress:
      if (Edit_Key_Press(static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A help context of 0 stands for no help, and the right click then opens none.
      if (mouse->button() == Qt::RightButton && Help_Context() != 0)
        app_core::Show_Help_Context(Help_Context(), false);
      else if (mouse->button() == Qt::LeftButton)
        Edit_Released();
      break;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Edit_Pressed();
      break;
    default: break;
  }
  return TVLDR_Reference_Edit::eventFilter(watched, event);
}

}  // namespace app_shell
