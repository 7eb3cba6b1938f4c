/*
 * Lets the user pick one hit from a search hit list in a modal dialog and hands back the details
 * of that hit. Start_Pathmarker_Dialog registers Choose_Search_Hit as the application's hit
 * chooser; each call builds a dialog, gives it the hits, runs it and copies the selected row into
 * the caller's THit_Choice. Finish_Pathmarker_Dialog takes the registration away again.
 */
#include "app_dialogs/pathmarker_dialog.h"

#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "app_core/catalogue_lookups.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/preferences.h"
#include "app_core/search_hit_list.h"
#include "app_shell/search_control.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using platform::ui::toolkit_text;

constexpr int32_t kHelp_Context = 4900;
constexpr int32_t kButton_Width = 75, kButton_Height = 25, kButton_Gap = 8;

// A failing message lookup is swallowed and gives the built-in English text, so the buttons get a
// caption even then.
QString message(int32_t number, const char* default_text) {
  try {
    return toolkit_text(foundation::Get_Text(number, default_text));
  } catch (const std::exception&) {
    return toolkit_text(default_text);
  }
}

}  // namespace

TPathmarker_Dialog::TPathmarker_Dialog(QWidget* parent) : TDialog(parent) {
  setObjectName("Pathmarker_Dialog");
  Dialog_Style = false;
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Context);
  resize(520, 300);
  Search_Box = new app_shell::TSearch_Box(this);
  Search_Box->setObjectName("Search_Box");
  // The hits in columns (reference, context) when the search results show their context.
  Search_Box->Search_Control()->Set_Search_Hit_Layout(app_core::Preferences().Search_Show_Context);
  Cancel_Button = new QPushButton(message(128, "&Cancel"), this);
  Cancel_Button->setObjectName("Cancel_Button");
  // Push buttons in a Qt dialog are auto-default unless told otherwise and could take Enter, which
  // here has to reach the search box.
  Cancel_Button->setAutoDefault(false);
  Help_Button = new QPushButton(message(138, "&Help"), this);
  Help_Button->setObjectName("Help_Button");
  Help_Button->setAutoDefault(false);
  connect(Cancel_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_Context, false); });
  // A hit clicked, or Enter on the selected one, is the choice.
  Search_Box->On_Child_Command = [this](int32_t code) {
    // Without a selected row ItemIndex is negative, so a click or Enter on an empty list leaves
    // the dialog open.
    if ((code == app_shell::TSearch_Box::CLICK || code == app_shell::TSearch_Box::OPEN) &&
        Search_Box->Search_Control()->ItemIndex() >= 0)
      done(app_shell::mrOk);
  };
  Search_Box->On_Escape = [this] { done(app_shell::mrCancel); };
  setFocusProxy(Search_Box);
}

// The list is handed on as a bare pointer, so it has to outlive its use in the dialog;
// Choose_Search_Hit passes its caller's list, which outlasts the modal run.
void TPathmarker_Dialog::Set_Hits(app_core::TSearch_Hit_List* hits, const std::string& caption) {
  setWindowTitle(toolkit_text(caption));
  Search_Box->Search_Control()->Set_Search_Hit_List(hits);
  Search_Box->Layout_Header();
}

bool TPathmarker_Dialog::Chosen_Hit(app_shell::THit_Choice& hit) const {
  app_shell::TSearch_Control& list = *Search_Box->Search_Control();
  // The getters below take no index and read the selected row, so the range is checked first. On
  // false, hit is left untouched.
  if (list.ItemIndex() < 0 || list.ItemIndex() >= list.Count()) return false;
  hit.Index = list.ItemIndex();
  hit.Work = list.Search_Hit_Reference_Work();
  hit.Kind = list.Search_Hit_Key_Kind();
  hit.Key = list.Search_Hit_Key();
  hit.Key_Text = list.Search_Hit_Text();
  hit.Section = list.Search_Hit_Section();
  hit.Category = app_core::Category_Of_Work(hit.Work);
  return true;
}

void TPathmarker_Dialog::resizeEvent(QResizeEvent* event) {
  TDialog::resizeEvent(event);
  // The box fills the form above a row of the two buttons, centred.
  const int32_t row_top = height() - kButton_Height - kButton_Gap;
  // At 520 by 300 the row starts at 300 - 25 - 8 = 267 and the box is 259 high; Cancel stands at
  // (520 - 150 - 8) / 2 = 181 and Help at 264. The max keeps the box height from going negative in
  // a very low window.
  Search_Box->setGeometry(0, 0, width(), std::max(row_top - kButton_Gap, 0));
  const int32_t left = (width() - 2 * kButton_Width - kButton_Gap) / 2;
  Cancel_Button->setGeometry(left, row_top, kButton_Width, kButton_Height);
  Help_Button->setGeometry(left + kButton_Width + kButton_Gap, row_top, kButton_Width, kButton_Height);
}

bool Choose_Search_Hit(app_core::TSearch_Hit_List& hits, const std::string& caption, app_shell::THit_Choice& hit) {
  TPathmarker_Dialog dialog(app_core::Main_Window());
  dialog.Set_Hits(&hits, caption);
  // Chosen_Hit is asked after an OK and not after a cancel, so a cancelled run leaves the caller's
  // hit as it was. The log counts from one: Index 0 appears as "hit 1".
  const bool chosen = dialog.Show_Modal() == app_shell::mrOk && dialog.Chosen_Hit(hit);
  foundation::Log_Message("Pathmarker dialog \"" + caption + "\": " +
                              (chosen ? "hit " + std::to_string(hit.Index + 1) + " " + hit.Key_Text : std::string("cancelled")),
                          foundation::LOG_Other);
  foundation::Log_Outdent();
  return chosen;
}

void Start_Pathmarker_Dialog() { app_shell::Set_Hit_Chooser(Choose_Search_Hit); }

void Finish_Pathmarker_Dialog() { app_shell::Set_Hit_Chooser(nullptr); }

}  // namespace app_dialogs
