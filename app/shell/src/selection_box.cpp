// TVLDR_Selection_Box.
#include "app_shell/selection_box.h"

#include <QApplication>
#include <QImage>

#include "app_core/button_factories.h"
#include "app_core/current_pane.h"
#include "app_core/focus.h"
#include "app_core/message_boxes.h"
#include "app_display/string_table.h"
#include "app_shell/selection_box_dialog.h"
#include "app_shell/speed_button.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

// The button is created hidden and stays so until Set_Dialog_Button_Visible turns it on.
TVLDR_Selection_Box::TVLDR_Selection_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
  Set_Sorted(true);
  auto* button = new TVLDR_Speed_Button(this);
  QImage glyph;
  if (app_core::Load_Glyph_Resource("M_BUTTON", glyph)) {
    button->Set_Glyph(glyph, 1);
    // The button is the glyph plus its margin on both sides: a 16 pixel wide glyph with a margin
    // of 2 gives a width of 20.
    button->setFixedSize(glyph.width() + 2 * button->Margin(), glyph.height() + 2 * button->Margin());
  }
  button->setVisible(false);
  connect(button, &QAbstractButton::clicked, this, [this] { Show_Dialog(); });
  dialog_button_ = button;
  Add_Part(button);
}

// The dialog's parent is the box's own parent, so Qt would not delete it along with the box. Its
// destructor releases the dialog's hold on the source; the box then releases its own.
TVLDR_Selection_Box::~TVLDR_Selection_Box() {
  delete dialog_;
  if (source_) source_->Detach();
}

void TVLDR_Selection_Box::Set_Hint_Text(const std::string& hint) {
  TVLDR_Reference_Edit_Box::Set_Hint_Text(hint);
  dialog_button_->setToolTip(platform::ui::toolkit_text(hint));
  if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(dialog_button_)) button->Enabled_Hint = hint;
}

void TVLDR_Selection_Box::Set_Dialog_Button_Visible(bool visible) {
  dialog_button_visible_ = visible;
  dialog_button_->setVisible(visible);
}

void TVLDR_Selection_Box::Set_Help_Context(int32_t value) {
  TVLDR_Reference_Edit_Box::Set_Help_Context(value);
  if (auto* button = dynamic_cast<TVLDR_Speed_Button*>(dialog_button_)) {
    button->Help_Context = value;
    button->Enabled_Help_Context = value;
  }
}

TVLDR_Selection_Box_Dialog* TVLDR_Selection_Box::Create_Dialog() {
  return new TVLDR_Selection_Box_Dialog(parentWidget());
}

// The source must be set before Select_Index, which ignores an index outside the current count.
// Selecting shows the entry in the dialog's edit, the base box takes that text over, and last the
// dialog's edit gets the box's own text_value_ back.
void TVLDR_Selection_Box::Setup_Dialog() {
  dialog_->Sorted = Sorted();
  if (!Dialog_Caption.empty())
    dialog_->setWindowTitle(platform::ui::toolkit_text(Dialog_Caption));
  dialog_->Set_Source(source_);
  dialog_->Select_Index(index_);
  TVLDR_Reference_Edit_Box::Update_Text(dialog_->Edit_Text());
  dialog_->Set_Edit_Text(text_value_);
}

// The dialog is made on first need. dialog_ must be assigned before Setup_Dialog runs, because
// that works through dialog_.
TVLDR_Selection_Box_Dialog* TVLDR_Selection_Box::Get_Dialog() {
  if (!dialog_) {
    dialog_ = Create_Dialog();
    Setup_Dialog();
  }
  return dialog_;
}

void TVLDR_Selection_Box::Set_Selection_Box_Source(display::TString_Array_Interface* source) {
  Clear();
  // The new source is attached before the old one is detached, so setting the same source again
  // never leaves it without this box's hold.
  if (source) source->Attach();
  display::TString_Array_Interface* old = source_;
  source_ = source;
  if (old) old->Detach();
  index_ = -1;
  if (dialog_) dialog_->Set_Source(source_);
}

// The Attach here keeps the new source held during the handover. Once Set_Selection_Box_Source has
// taken its own hold, this one is given back and the box alone decides how long the source lasts.
void TVLDR_Selection_Box::Set_Source(const std::vector<std::string>& texts) {
  auto* table = new display::TString_Table;
  for (const std::string& text : texts) table->Add(text);
  auto* source = new display::TString_Array_Interface;
  source->Set_Table(table);
  source->Attach();
  Set_Selection_Box_Source(source);
  source->Detach();
}

int32_t TVLDR_Selection_Box::Item_Count() const {
  if (dialog_) return dialog_->Count();
  return source_ ? source_->Count() : 0;
}

// With a dialog this is a prefix search in its list, without one a lookup in the source's table.
// With neither, the current index comes back, not -1.
int32_t TVLDR_Selection_Box::Selection_Box_Index_Of(const std::string& text) {
  if (dialog_) return dialog_->Find_Prefix(text);
  if (source_ && source_->Table()) return source_->Table()->IndexOf(text);
  return index_;
}

// Compares exactly, case included, and returns the first match; Take_Typed_Text is the one that
// ignores case.
int32_t TVLDR_Selection_Box::Index_Of(const std::string& text) const {
  for (int32_t i = 0; i < Item_Count(); ++i)
    if (Get_Item_Text(i) == text) return i;
  return -1;
}

int32_t TVLDR_Selection_Box::Get_Item_Index() const { return dialog_ ? dialog_->Item_Index() : index_; }

void TVLDR_Selection_Box::Set_Item_Index(int32_t index) {
  // An index out of range becomes -1, and Get_Item_Text then yields an empty text: with 5 entries,
  // index 5 clears the box.
  index_ = index >= 0 && index < Item_Count() ? index : -1;
  if (dialog_) {
    dialog_->Select_Index(index_);
    dialog_->Set_Edit_Text(Get_Item_Text(index_));
  }
  text_value_ = Get_Item_Text(index_);
  TVLDR_Reference_Edit_Box::Update_Text(text_value_);
}

std::string TVLDR_Selection_Box::Get_Item_Text(int32_t index) const {
  if (dialog_) return dialog_->Get_Item(index);
  if (!source_ || index < 0 || index >= source_->Count()) return std::string();
  return source_->Get(index);
}

std::string TVLDR_Selection_Box::Get_Text() const { return dialog_ ? dialog_->Edit_Text() : text_value_; }

void TVLDR_Selection_Box::Update_Text(const std::string& text) {
  TVLDR_Reference_Edit_Box::Update_Text(text);
  text_value_ = text;
  if (dialog_) dialog_->Set_Edit_Text(text);
}

// Unlike Update_Text, this also tells the owner through On_New_Reference.
void TVLDR_Selection_Box::Set_Text(const std::string& text) {
  Update_Text(text);
  if (On_New_Reference) On_New_Reference();
}

// Clears the texts only. index_ is left as it was, which is why Set_Selection_Box_Source resets it
// separately.
void TVLDR_Selection_Box::Clear() {
  TVLDR_Reference_Edit_Box::Clear();
  text_value_.clear();
  if (dialog_) dialog_->Set_Edit_Text(std::string());
}

// A text found in the list selects its entry; any other is shown as it stands. On_New_Reference is
// not called either way.
void TVLDR_Selection_Box::Set_Box_Text(const std::string& text) {
  const int32_t index = Index_Of(text);
  if (index >= 0)
    Set_Item_Index(index);
  else
    Update_Text(text);
}

void TVLDR_Selection_Box::Set_Dialog_Caption(const std::string& caption) {
  // Kept so that Setup_Dialog can apply it if the dialog does not exist yet.
  Dialog_Caption = caption;
  if (dialog_) dialog_->setWindowTitle(platform::ui::toolkit_text(caption));
}

// The box keeps no copy of the labels or the list height, so these three setters create the dialog
// when there is none.
void TVLDR_Selection_Box::Set_Edit_Label(const std::string& text) { Get_Dialog()->Set_Edit_Label(text); }

void TVLDR_Selection_Box::Set_List_Label(const std::string& text) { Get_Dialog()->Set_List_Label(text); }

void TVLDR_Selection_Box::Set_List_Height(int32_t height) { Get_Dialog()->Set_List_Height(height); }

void TVLDR_Selection_Box::Set_Sorted(bool sorted) {
  TVLDR_Reference_Edit_Box::Set_Sorted(sorted);
  if (dialog_) dialog_->Sorted = sorted;
}

// Typed text counts as an entry when it matches the whole of it, ignoring case and outer spaces. "
// genesis " selects "Genesis", and Set_Item_Index then shows the list's spelling. Without a match
// the typed text stays and index_ is -1.
void TVLDR_Selection_Box::Take_Typed_Text() {
  const QString typed = Edit()->text().trimmed();
  index_ = -1;
  for (int32_t i = 0; i < Item_Count(); ++i)
    if (typed.compare(platform::ui::toolkit_text(Get_Item_Text(i)), Qt::CaseInsensitive) == 0) {
      Set_Item_Index(i);
      return;
    }
}

void TVLDR_Selection_Box::Edit_Released() {
  if (!just_closed_) Show_Dialog();
  just_closed_ = false;
}

void TVLDR_Selection_Box::Show_Dialog() {
  // The modal dialog runs its own event loop, so a further click could get here while it is open.
  if (showing_) return;
  showing_ = true;
  TVLDR_Selection_Box_Dialog* dialog = Get_Dialog();
  if (!dialog->Edit_Text().empty()) dialog->Select_Edit_Box->selectAll();
  QWidget* last_entered = app_core::Current_Control();
  // Remembered before showing, so that any result but OK goes back to this entry.
  int32_t index = dialog->Item_Index();
  // The window the box was used from gets the keyboard back: left with the hidden dialog, the
  // keyboard would take the pane worked in out of its window, and the box would no longer serve it.
  dialog->Return_Activation = true;
  const int32_t result = dialog->Show_Modal_Dialog();
  app_core::Set_Focus_Destination(nullptr);
  if (result == mrOk) index = dialog->Item_Index();
  if (last_entered && app_core::Can_Focus(last_entered)) last_entered->setFocus();
  Set_Item_Index(index);
  if (result == mrOk) {
    const std::string entry = dialog->Get_Item(dialog->Item_Index());
    // Under Exact_Match the text in the edit at closing must equal the entry: "Gen" with "Genesis"
    // selected is refused, but without Exact_Match it is accepted as "Genesis".
    const bool counts = dialog->Item_Index() >= 0 && (!Exact_Match || dialog->Closing_Text() == entry);
    if (counts) {
      Set_Text(entry);
      if (On_Change) On_Change();
    } else {
      app_core::Message_Box(foundation::Msg_Invalid_Entry_Item_Not_In_358(), NOT_IN_LIST_HELP_CONTEXT);
    }
  } else {
    // The base's Get_Text is named outright because this class's own would only return the
    // dialog's edit text.
    dialog->Set_Edit_Text(TVLDR_Reference_Edit_Box::Get_Text());
  }
  just_closed_ = true;
  showing_ = false;
}

}  // namespace app_shell
