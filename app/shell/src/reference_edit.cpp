// The reference edits' base.
#include "app_shell/reference_edit.h"

#include <QAction>
#include <QHBoxLayout>

#include "app_core/current_pane.h"
#include "app_core/focus.h"
#include "app_core/help.h"

#include "app_core/program_controls.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// A speed button holds separate help contexts for its enabled and disabled states; any other
// object has room for one, so the disabled number is dropped there.
void give_help(QObject* control, int32_t enabled, int32_t disabled) {
  if (app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(control)) {
    button->Enabled_Help_Context = enabled;
    button->Disabled_Help_Context = disabled;
    return;
  }
  control->setProperty(app_core::HELP_CONTEXT_PROPERTY, enabled);
}

}  // namespace

// Builds just the frame and an empty row; derived edits fill the row through Add_Part.
TVLDR_Reference_Edit::TVLDR_Reference_Edit(QWidget* owner) : QFrame(owner) {
  setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
  resize(150, 22);
}

TVLDR_Reference_Edit::~TVLDR_Reference_Edit() = default;

void TVLDR_Reference_Edit::Add_Part(QWidget* part, int stretch) {
  // The cast relies on the constructor having installed a QHBoxLayout, so a derived class must not
  // replace the layout.
  static_cast<QHBoxLayout*>(layout())->addWidget(part, stretch);
}

void TVLDR_Reference_Edit::Set_Hint_Text(const std::string& hint) {
  hint_ = hint;
  setToolTip(platform::ui::toolkit_text(hint));
}

// The numbers after the edit's own belong to its neighbours: with 100, next controls get 101 and
// 102, previous ones 103 and 104. A control added afterwards gets its numbers at the next call.
void TVLDR_Reference_Edit::Set_Help_Context(int32_t value) {
  help_context_ = value;
  setProperty(app_core::HELP_CONTEXT_PROPERTY, value);
  for (QObject* control : next_) give_help(control, value + 1, value + 2);
  for (QObject* control : previous_) give_help(control, value + 3, value + 4);
}

// Null is ignored, so callers may pass an optional control unchecked.
void TVLDR_Reference_Edit::Keep(std::vector<QObject*>& list, QObject* control) {
  if (control == nullptr) return;
  list.push_back(control);
  // A control that goes away drops out of every list.
  connect(control, &QObject::destroyed, this, [this](QObject* gone) {
    // The pointer is merely compared here: when destroyed is emitted, the derived parts of the
    // object are already gone. All three lists are searched because one control may be in several.
    for (std::vector<QObject*>* kept : {&previous_, &next_, &linked_}) std::erase(*kept, gone);
  });
}

// The text methods of the base throw, so a usable edit has to supply them; Edit_Enter and
// Edit_Exit rely on Get_Text.
std::string TVLDR_Reference_Edit::Get_Text() const {
  throw EReference_Edit("TVLDR_Reference_Edit.Get_Text called");
}

void TVLDR_Reference_Edit::Set_Key(int32_t) { throw EReference_Edit("TVLDR_Reference_Edit.Set_Key called"); }

void TVLDR_Reference_Edit::Set_Text(const std::string&) {
  throw EReference_Edit("TVLDR_Reference_Edit.Set_Text called");
}

void TVLDR_Reference_Edit::Update_Text(const std::string&) {
  throw EReference_Edit("TVLDR_Reference_Edit.Update_Text called");
}

// Drops typing that was not confirmed: if the kept text is "Gen 1:1" and the edit now reads "Gen
// 2", leaving it puts "Gen 1:1" back.
void TVLDR_Reference_Edit::Edit_Exit() {
  if (Get_Text() != Kept_Text) Set_Text(Kept_Text);
}

void TVLDR_Reference_Edit::Edit_Enter() { Kept_Text = Get_Text(); }

void TVLDR_Reference_Edit::Focus() {
  if (app_core::Can_Focus(this)) setFocus();
}

void Enable_Controls(const std::vector<QObject*>& controls, bool enabled) {
  for (QObject* control : controls) {
    // QObject has no enabled state of its own, hence the two casts; an object that is neither
    // widget nor action is skipped.
    if (auto* widget = qobject_cast<QWidget*>(control))
      widget->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(control))
      action->setEnabled(enabled);
  }
}

void TVLDR_Reference_Edit::Set_Enabled(bool enabled) {
  setEnabled(enabled);
  Enable_Controls(linked_, enabled);
  // Next and previous controls go through their own methods, which the edit box extends to record
  // the state.
  Enable_Next_Controls(enabled);
  Enable_Previous_Controls(enabled);
}

void TVLDR_Reference_Edit::Enable_Next_Controls(bool enabled) { Enable_Controls(next_, enabled); }

void TVLDR_Reference_Edit::Enable_Previous_Controls(bool enabled) { Enable_Controls(previous_, enabled); }

void TVLDR_Reference_Edit::Focus_Current_Pane() {
  QWidget* pane = app_core::Get_Current_Pane();
  if (pane && app_core::Can_Focus(pane)) pane->setFocus();
}

void TVLDR_Reference_Edit::Add_Previous_Control(QObject* control) { Keep(previous_, control); }

void TVLDR_Reference_Edit::Add_Next_Control(QObject* control) { Keep(next_, control); }

void TVLDR_Reference_Edit::Add_Linked_Item(QObject* item) { Keep(linked_, item); }

}  // namespace app_shell
