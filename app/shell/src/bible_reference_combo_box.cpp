// TBible_Reference_Combo_Box.
#include "app_shell/bible_reference_combo_box.h"

#include <QImage>
#include <QKeyEvent>
#include <QResizeEvent>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/button_factories.h"
#include "app_core/current_pane.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_script/pane_control.h"
#include "app_script/reference_boxes.h"
#include "app_script/script_class.h"
#include "app_shell/bible_reference_chooser.h"
#include "app_shell/speed_button.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

constexpr int32_t CHOOSE_HELP_CONTEXT = 2219;

}  // namespace

// The glyph button and the caption button are two looks of one action: they share the hint and the
// help context, and a click on either runs Choose_Reference().
TBible_Reference_Combo_Box::TBible_Reference_Combo_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
  const std::string hint =
      app_core::Load_Hint("Bible Reference Get New Reference", "Get New Bible Reference", std::nullopt, true);
  auto* glyph_button = new TVLDR_Speed_Button(this);
  glyph_button->setObjectName("Choose_Button");
  QImage glyph;
  // If the picture can't be loaded the button stays without a glyph but is still wired up below.
  if (app_core::Load_Glyph_Resource("R_BUTTON", glyph)) glyph_button->Set_Glyph(glyph, 1);
  auto* caption_button = new TVLDR_Caption_Button(3, 5, this);
  caption_button->setObjectName("Caption_Button");
  for (TVLDR_Speed_Button* button : {static_cast<TVLDR_Speed_Button*>(glyph_button),
                                     static_cast<TVLDR_Speed_Button*>(caption_button)}) {
    button->Enabled_Hint = hint;
    button->setToolTip(platform::ui::toolkit_text(hint));
    button->Enabled_Help_Context = CHOOSE_HELP_CONTEXT;
    connect(button, &QAbstractButton::clicked, this, [this] { Choose_Reference(); });
    Add_Part(button);
  }
  glyph_button_ = glyph_button;
  caption_button_ = caption_button;
}

int32_t TBible_Reference_Combo_Box::Get_Key() const {
  return int32_t(app_core::Parse_Bible_Reference(Get_Text()));
}

// On_Change runs on each call, even when the text is the same as before, so a handler must not
// call Set_Text() unconditionally.
void TBible_Reference_Combo_Box::Set_Text(const std::string& text) {
  TVLDR_Reference_Edit_Box::Set_Text(text);
  if (On_Change) On_Change();
}

// Enter has three outcomes: unchanged text is swallowed, a whole verse is accepted, and other text
// is put back before the dialog opens. Other keys go to the base class.
bool TBible_Reference_Combo_Box::Edit_Key_Press(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
    return TVLDR_Reference_Edit_Box::Edit_Key_Press(event);
  const std::string text = Get_Text();
  if (text == Kept_Text) return true;
  if (app_core::Bible_Info().Is_Whole_Verse(text)) {
    Take_Typed_Text();
    if (On_New_Reference) On_New_Reference();
    if (On_Change) On_Change();
    // Set last, so Kept_Text is not yet updated from this text while the two handlers run.
    Kept_Text = text;
    Focus_Current_Pane();
    return true;
  }
  // Not a verse: the last accepted reference comes back and the dialog opens on it.
  Update_Text(Kept_Text);
  // Must follow the restoring of the text, because Choose_Reference() fills its request from
  // Get_Text().
  Choose_Reference();
  return true;
}

void TBible_Reference_Combo_Box::Choose_Reference() {
  TBible_Reference_Request request;
  request.Owner = parentWidget();
  request.Verse_Only_Mode = true;
  request.Range_Text = Get_Text();
  request.Note_Range_Flag = 3;
  // The current pane's works are offered when its template has a work box.
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
  const app_script::TScript_Class* found = pane ? pane->Script_Class() : nullptr;
  // Stays null without a pane of the right type, a script class or a work box; both later uses
  // test it.
  app_script::TReference_Box* work_box = found && found->Has_Work_Box ? pane->Work_Box() : nullptr;
  if (work_box) {
    request.Work_Category = pane->Category_Index;
    request.Work_Kind = pane->Data_Kind;
    request.Work = pane->Work_Index();
  }
  // An accepted reference goes through Set_Text(), so On_Change runs but On_New_Reference does
  // not.
  if (Choose_Bible_Reference(request)) Set_Text(request.Range_Text);
  // Another work chosen moves the window to it, whether the dialog was accepted or cancelled.
  if (work_box && request.Work_List_Used && request.Chosen_Work != request.Noted_Work) {
    work_box->Set_Box_Text(request.Chosen_Work);
    if (work_box->On_Change) work_box->On_Change();
  }
}

void TBible_Reference_Combo_Box::resizeEvent(QResizeEvent* event) {
  TVLDR_Reference_Edit_Box::resizeEvent(event);
  // Both buttons are squares of the client height.
  const int side = contentsRect().height();
  // Both pointers are used unchecked, so the constructor must have set them before the first
  // resize event arrives.
  glyph_button_->setFixedSize(side, side);
  caption_button_->setFixedSize(side, side);
}

}  // namespace app_shell
