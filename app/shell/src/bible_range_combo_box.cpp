// TBible_Range_Combo_Box.
#include "app_shell/bible_range_combo_box.h"

#include <QImage>
#include <QKeyEvent>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/button_factories.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_script/dispatcher.h"
#include "app_shell/bible_reference_chooser.h"
#include "app_shell/speed_button.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

constexpr int32_t CHOOSE_HELP_CONTEXT = 2219;
// The dispatcher's context text of the current reference.
constexpr int32_t CURRENT_REFERENCE_CONTEXT = 3;

// NoInsert keeps Return from adding typed text to the drop-down list; the box handles that key
// itself in Edit_Key_Press.
QComboBox* new_combo() {
  auto* combo = new QComboBox;
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

}  // namespace

// The combo is made before the delegated constructor runs, because the base class needs both the
// combo and its line edit as arguments.
TBible_Range_Combo_Box::TBible_Range_Combo_Box(QWidget* owner) : TBible_Range_Combo_Box(owner, new_combo()) {}

TBible_Range_Combo_Box::TBible_Range_Combo_Box(QWidget* owner, QComboBox* combo)
    : TVLDR_Reference_Edit_Box(owner, combo, combo->lineEdit()), combo_(combo) {
  setFrameShape(QFrame::NoFrame);
  Set_Level(3);
  combo_->setToolTip(platform::ui::toolkit_text(app_core::Load_Hint("Bible Range Combo", "Enter a new verse", std::nullopt, true)));
  // Choosing an entry of the list sends it.
  connect(combo_, &QComboBox::activated, this, [this](int) {
    // Both callbacks may be unset. Wherever this class reports a new range, On_New_Reference runs
    // before On_Change.
    if (On_New_Reference) On_New_Reference();
    if (On_Change) On_Change();
    Focus_Current_Pane();
  });
  const std::string hint =
      app_core::Load_Hint("Bible Range Show Dialog Button", "Go to new commentary location", std::nullopt, true);
  auto* glyph_button = new TVLDR_Speed_Button(this);
  glyph_button->setObjectName("Choose_Button");
  QImage glyph;
  if (app_core::Load_Glyph_Resource("R_BUTTON2", glyph)) glyph_button->Set_Glyph(glyph, 1);
  glyph_button->Enabled_Help_Context = CHOOSE_HELP_CONTEXT;
  auto* v_button = new TVLDR_Speed_Button(this);
  v_button->setObjectName("V_Button");
  v_button->setText("V");
  // Both buttons share one hint and open the same chooser; they differ only in face and help
  // context.
  for (TVLDR_Speed_Button* button : {glyph_button, v_button}) {
    button->Enabled_Hint = hint;
    button->setToolTip(platform::ui::toolkit_text(hint));
    connect(button, &QAbstractButton::clicked, this, [this] { Choose_Range(); });
    Add_Part(button);
  }
}

// Changes the shown text only and calls neither callback, so callers that mean a new reference
// must report it themselves.
void TBible_Range_Combo_Box::Update_Text(const std::string& text) { combo_->setEditText(platform::ui::toolkit_text(text)); }

void TBible_Range_Combo_Box::Set_Text(const std::string& text) {
  Update_Text(text);
  if (On_New_Reference) On_New_Reference();
  if (On_Change) On_Change();
}

// Empties the drop-down list as well, then leaves the rest to the base class.
void TBible_Range_Combo_Box::Clear() {
  combo_->clear();
  TVLDR_Reference_Edit_Box::Clear();
}

// Fills a valid range up to the precision of Range_Kind. For kinds 2 and 3 "John" becomes "John
// 1:1" and "John 3" becomes "John 3:1"; for kind 1 "John" becomes "John 1". Other valid text comes
// back unchanged, and invalid text gives "", which Edit_Key_Press takes as the sign to open the
// chooser.
std::string TBible_Range_Combo_Box::Completed_Text(const std::string& text) const {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  if (!bible.Is_Valid_Verse_Range(text)) return std::string();
  const int32_t kind = Range_Kind();
  if (kind == 2 || kind == 3) {
    if (bible.Is_Whole_Book(text)) return text + " 1:1";
    if (bible.Is_Whole_Chapter(text)) return text + ":1";
  } else if (kind == 1 && bible.Is_Whole_Book(text)) {
    return text + " 1";
  }
  return text;
}

// Focus moves to the pane last, after both callbacks have run with the completed text in the box.
void TBible_Range_Combo_Box::send(const std::string& text) {
  Update_Text(text);
  Take_Typed_Text();
  if (On_New_Reference) On_New_Reference();
  if (On_Change) On_Change();
  Kept_Text = text;
  Focus_Current_Pane();
}

// Return and Enter are always consumed here; other keys go to the base class.
bool TBible_Range_Combo_Box::Edit_Key_Press(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
    return TVLDR_Reference_Edit_Box::Edit_Key_Press(event);
  const std::string completed = Completed_Text(Get_Text());
  if (completed.empty())
    Choose_Range();
  else
    send(completed);
  return true;
}

void TBible_Range_Combo_Box::Choose_Range() {
  TBible_Reference_Request request;
  request.Owner = parentWidget();
  request.Note_Range_Flag = Range_Kind();
  const std::string text = Get_Text();
  if (app_core::Bible_Info().Is_Valid_Verse_Range(text)) {
    request.Range_Text = text;
  } else {
    // The dialog needs a valid range to start from: the current reference.
    if (app_script::Dispatcher_Exists())
      request.Range_Text = app_script::Dispatcher().Get_Context_Text(CURRENT_REFERENCE_CONTEXT);
    // Reached without a dispatcher too, since Range_Text is then still empty.
    if (request.Range_Text.empty()) request.Range_Text = app_core::Bible_Reference_Text(0xFFFFFFFFu);
  }
  // Range_Text carries the starting range in and the chosen one out. When the chooser answers
  // false, the box keeps its text and no callback runs.
  if (!Choose_Bible_Reference(request)) return;
  Update_Text(request.Range_Text);
  if (On_New_Reference) On_New_Reference();
  if (On_Change) On_Change();
  Focus_Current_Pane();
}

}  // namespace app_shell
