// TStrongs_Num_Combo_Box.
#include "app_shell/strongs_num_combo_box.h"

#include <QKeyEvent>
#include <set>

#include "app_core/application_errors.h"
#include "app_core/button_factories.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_core/reference_texts.h"
#include "app_shell/speed_button.h"
#include "foundation/message_accessors.h"
#include "foundation/text_filter.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

constexpr int32_t QUERY_REFERENCE_COMMAND = 76;
constexpr int32_t DIALOG_BUTTON_HELP_CONTEXT = 23000;

// The testament buttons of every live box, shown or hidden together with "Reduced buttons".
std::set<TVLDR_Caption_Button*>& testament_buttons() {
  // Created on the first call and shared by all boxes. The set does not own the buttons: a box
  // inserts its button in the constructor and erases it in the destructor, so an entry must not
  // outlive its box.
  static std::set<TVLDR_Caption_Button*> buttons;
  return buttons;
}

class Treduced_buttons_observer : public app_core::TPreferences_Observer {
 public:
  void Preferences_Applied(const app_core::TPreferences& preferences) override {
    TStrongs_Num_Combo_Box::Show_Testament_Buttons(!preferences.Reduced_Buttons);
  }
};

// The static's initialiser runs on the first call alone, so one observer is registered however
// many boxes are made. The observer refers to no box: with none alive the set is empty and a
// preferences change does nothing here.
void observe_preferences() {
  static Treduced_buttons_observer* observer = [] {
    auto* made = new Treduced_buttons_observer;
    app_core::Add_Preferences_Observer(made);
    return made;
  }();
  (void)observer;
}

}  // namespace

// The first character is replaced, not prefixed: "N25" becomes "O25", and "o25", upper-cased
// first, becomes "N25". Any first character other than O gives O. Empty text stays empty, which
// Toggle_Testament takes as nothing to set.
std::string Toggled_Testament_Text(const std::string& text) {
  std::string result = foundation::Edit_Text(text, foundation::ES_UPPER);
  if (!result.empty()) result[0] = result[0] == 'O' ? 'N' : 'O';
  return result;
}

TStrongs_Num_Combo_Box::TStrongs_Num_Combo_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
  // Half as wide as the other key boxes.
  resize(width() / 2, height());

  testament_button_ = new TVLDR_Caption_Button(3, 5, this);
  testament_button_->Enabled_Hint =
      app_core::Load_Hint("Strongs Number Combo Dropdown", "Switch between Old/New Testament", std::nullopt, true);
  testament_button_->setToolTip(platform::ui::toolkit_text(testament_button_->Enabled_Hint));
  testament_button_->setFixedSize(16, 16);
  // Sets the state at creation; later changes arrive through the observer.
  testament_button_->setVisible(!app_core::Preferences().Reduced_Buttons);
  connect(testament_button_, &QAbstractButton::clicked, this, [this] { Toggle_Testament(); });
  Add_Part(testament_button_);
  testament_buttons().insert(testament_button_);
  observe_preferences();

  dialog_button_ = new TVLDR_Speed_Button(this);
  QImage glyph;
  if (app_core::Load_Glyph_Resource("R_BUTTON2", glyph)) {
    dialog_button_->Set_Glyph(glyph, 1);
    // The margin counts on both sides: a 16-pixel glyph with a margin of 2 gives 20.
    dialog_button_->setFixedSize(glyph.width() + 2 * dialog_button_->Margin(),
                                 glyph.height() + 2 * dialog_button_->Margin());
  } else {
    app_core::Report_Application_Error("R_BUTTON2" + foundation::Msg_Bitmap_Not_Found_In_Resource_99());
  }
  dialog_button_->Command = app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, QUERY_REFERENCE_COMMAND};
  dialog_button_->Enabled_Hint =
      app_core::Load_Hint("Lexicon Show Dialog Button", "Go to new Strong's number", std::nullopt, true);
  dialog_button_->Enabled_Help_Context = DIALOG_BUTTON_HELP_CONTEXT;
  Add_Part(dialog_button_);
}

// The base destructor deletes the child button after this body, so the entry goes first; otherwise
// Show_Testament_Buttons could call a deleted button.
TStrongs_Num_Combo_Box::~TStrongs_Num_Combo_Box() { testament_buttons().erase(testament_button_); }

void TStrongs_Num_Combo_Box::Show_Testament_Buttons(bool visible) {
  for (TVLDR_Caption_Button* button : testament_buttons()) button->setVisible(visible);
}

void TStrongs_Num_Combo_Box::Toggle_Testament() {
  const std::string text = Toggled_Testament_Text(Get_Text());
  if (!text.empty()) Set_Text(text);
}

bool TStrongs_Num_Combo_Box::Edit_Key_Press(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
    return TVLDR_Reference_Edit_Box::Edit_Key_Press(event);
  const std::string text = foundation::Edit_Text(Get_Text(), foundation::ES_UPPER);
  // Shown upper-cased; kept only once accepted.
  Edit()->setText(platform::ui::toolkit_text(text));
  // A negative key means the number was refused; zero is accepted. On_New_Reference runs before
  // Kept_Text changes, so a handler still finds the earlier text there. After a refusal Kept_Text
  // is unchanged and the focus is not sent to the pane.
  if (app_core::Strongs_Number_Key(text) >= 0) {
    if (On_New_Reference) On_New_Reference();
    Kept_Text = text;
    Focus_Current_Pane();
  } else {
    app_core::Message_Box(INVALID_NUMBER_TEXT, 0);
  }
  return true;
}

}  // namespace app_shell
