// TOutline_Reference_Edit_Box.
#include "app_shell/outline_reference_edit_box.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QResizeEvent>

#include "app_core/categories.h"
#include "app_core/current_pane.h"
#include "app_core/focus.h"
#include "app_core/preferences.h"
#include "app_core/selection_lists.h"
#include "app_core/button_factories.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/book_outline.h"
#include "app_shell/outline_selection_dialog.h"
#include "app_shell/speed_button.h"
#include "foundation/data_kinds.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

// One chooser serves all boxes. It is made at the first call, whichever code comes first, and
// stays empty until Set_Outline_Chooser fills it; Choose does nothing until then.
TOutline_Chooser& chooser() {
  static TOutline_Chooser kept;
  return kept;
}

constexpr int32_t CHOOSE_HELP_CONTEXT = 2219;

// The first work of the book category; -1 when none.
int32_t first_book_work() {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i)
    if (app_core::TReference_Work_Info* info = list.Get_Item(i); info && info->Has_Kind(foundation::DK_Book)) return i;
  return -1;
}

}  // namespace

void Set_Outline_Chooser(TOutline_Chooser kept) { chooser() = std::move(kept); }

TOutline_Reference_Edit_Box::TOutline_Reference_Edit_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
  const std::string hint =
      app_core::Load_Hint("Outline_Reference_Edit\\New_Node_Button", "Go To New Section", std::nullopt, true);
  const QString tip = platform::ui::toolkit_text(hint);
  auto* caption = new TVLDR_Caption_Button(3, 5, this);
  caption->setFixedSize(16, 16);
  caption->setObjectName("Caption_Button");
  caption->setToolTip(tip);
  caption->Enabled_Hint = hint;
  caption->Enabled_Help_Context = CHOOSE_HELP_CONTEXT;
  connect(caption, &QAbstractButton::clicked, this, [this] { Choose(); });
  Add_Part(caption);
  auto* choose = new TVLDR_Speed_Button(this);
  choose->setObjectName("Choose_Button");
  QImage glyph;
  if (app_core::Load_Glyph_Resource("R_BUTTON", glyph)) {
    choose->Set_Glyph(glyph, 1);
    choose->setFixedSize(glyph.width() + 5, glyph.height() + 5);
  } else {
    choose->setFixedSize(18, 18);
  }
  choose->setToolTip(tip);
  choose->Enabled_Hint = hint;
  choose->Enabled_Help_Context = CHOOSE_HELP_CONTEXT;
  connect(choose, &QAbstractButton::clicked, this, [this] { Choose(); });
  Add_Part(choose);
  // The text is never typed: it changes through Set_Text after a choice, which is why
  // Edit_Key_Press can use Enter to open the chooser.
  Edit()->setReadOnly(true);
}

// Gives back the count this box holds on its outline.
TOutline_Reference_Edit_Box::~TOutline_Reference_Edit_Box() { Set_Outline(nullptr); }

// The box holds one count on the outline it keeps. The new outline is attached before the old one
// is let go, and setting the same one again leaves the counts alone.
void TOutline_Reference_Edit_Box::Set_Outline(display::TBook_Outline* outline) {
  if (outline == outline_) return;
  if (outline) outline->Attach();
  if (outline_) outline_->Detach();
  outline_ = outline;
}

void TOutline_Reference_Edit_Box::Set_Reference_Work(int32_t index) {
  TVLDR_Reference_Edit_Box::Set_Reference_Work(index);
  // A negative index, or a work without an engine work, leaves the box without an outline.
  app_core::TReference_Work_Info* info = index >= 0 ? app_core::Reference_Work_List().Get_Item(index) : nullptr;
  display::TBook_Outline* outline =
      info && info->Has_Engine_Work() ? display::TBook_Outline::Of_Work(info->Engine_Index()) : nullptr;
  Set_Outline(outline);
}

void TOutline_Reference_Edit_Box::Set_Box_Work(int32_t work) {
  if (work != Get_Reference_Work()) Set_Reference_Work(work);
}

void TOutline_Reference_Edit_Box::Set_Key(int32_t key) {
  // The key is kept even if there is no outline or the key is not valid in it, but the text then
  // stays as it was. The work therefore has to be set before the key for the path to appear.
  outline_key_ = key;
  if (outline_ && outline_->Is_Valid(key)) Set_Text(outline_->Get_Path(key));
}

// Shortens a path in two steps. "\Book\Part\Section" always becomes "\Part\Section", and only if
// that is wider than the box does it become "Section". A path with one component, such as "\Book",
// keeps it.
std::string TOutline_Reference_Edit_Box::Shown_Text(const std::string& path, int32_t width) const {
  std::string shown = path;
  // A path of more than one component loses its first one.
  if (!shown.empty() && shown[0] == '\\') {
    const size_t second = shown.find('\\', 1);
    if (second != std::string::npos) shown = shown.substr(second);
  }
  const QFontMetrics metrics(Edit()->font());
  const auto text_width = [&](const std::string& text) {
    return metrics.horizontalAdvance(platform::ui::toolkit_text(text));
  };
  if (text_width(shown) > width) {
    const size_t last = shown.rfind('\\');
    // If even the last component is too wide, the longer text stays and the edit field cuts it
    // off.
    if (last != std::string::npos && text_width(shown.substr(last + 1)) <= width) shown = shown.substr(last + 1);
  }
  return shown;
}

void TOutline_Reference_Edit_Box::Update_Text(const std::string& text) {
  // The base class gets the full path; only the text in the edit field is then replaced by the
  // short form.
  TVLDR_Reference_Edit_Box::Update_Text(text);
  const int32_t width = Edit()->contentsRect().width() - 4;
  Edit()->setText(platform::ui::toolkit_text(Shown_Text(text, width)));
}

void TOutline_Reference_Edit_Box::Choose() {
  if (!chooser()) return;
  // A box not yet given a work chooses in the first book.
  if (Get_Reference_Work() == -1) Set_Reference_Work(first_book_work());
  chooser()(*this);
}

bool TOutline_Reference_Edit_Box::Edit_Key_Press(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Choose();
    // True tells the caller that the key has been dealt with; other keys go to the base class.
    return true;
  }
  return TVLDR_Reference_Edit_Box::Edit_Key_Press(event);
}

// Starts again from Kept_Text and not from the text on show, because components already dropped
// could not come back from that when the box grows wider.
void TOutline_Reference_Edit_Box::resizeEvent(QResizeEvent* event) {
  TVLDR_Reference_Edit_Box::resizeEvent(event);
  // The shortened path depends on the width.
  if (event->oldSize().width() != event->size().width() && !Kept_Text.empty()) Set_Text(Kept_Text);
}

void Choose_Section_In_Dialog(TOutline_Reference_Edit_Box& box) {
  // Noted before the dialog opens, since the dialog takes the focus for itself.
  QWidget* last_entered = app_core::Current_Control();
  int32_t section = -1;
  std::string path;
  {
    // The block ends the dialog's life before the focus moves and On_Change runs. Everything
    // needed later is copied out of it first.
    TOutline_Selection_Dialog dialog(box.window());
    dialog.Reference_Works->setEnabled(false);
    int32_t work = box.Get_Reference_Work();
    if (work == -1) work = first_book_work();
    const int32_t category = app_core::Category_List().Find_Kind(foundation::DK_Book);
    if (category >= 0) app_core::Fill_Category_Combo_Box(category, *dialog.Reference_Works, false, foundation::DK_Book, work);
    if (work >= 0) dialog.Select_Reference_Work(work);
    // With a single work in the list there is nothing to choose, so the list stays disabled.
    dialog.Reference_Works->setEnabled(dialog.Reference_Works->count() > 1);
    // Comes after the work has been selected, because the key is looked up in that work's outline.
    dialog.Select_Section(box.Get_Key());
    // Leaving without OK, or with no section in the tree, changes neither the box's key nor its
    // text.
    if (dialog.Show_Modal() != mrOk) return;
    std::string title;
    if (!dialog.Chosen_Section(section, title)) return;
    path = dialog.Chosen_Path();
  }
  // The window the box was used from takes the keyboard back before the pane hears of the choice.
  if (last_entered && app_core::Can_Focus(last_entered)) last_entered->setFocus();
  // Key and text are both in place before On_Change, so a handler that reads the box finds the new
  // section.
  box.Set_Box_Key(section);
  box.Set_Text(path);
  if (box.On_Change) box.On_Change();
}

}  // namespace app_shell
