#include "app_dialogs/help_popup_dialog.h"

#include <QKeyEvent>
#include <memory>
#include <string>

#include "app_core/catalogue_lookups.h"
#include "app_core/current_pane.h"
#include "app_display/key_translator.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_class.h"
#include "app_script/command_names.h"
#include "app_script/control_retirement.h"
#include "app_script/execute_script.h"
#include "app_script/script_ids.h"
#include "app_shell/document_window.h"
#include "foundation/data_kinds.h"

namespace app_dialogs {

namespace {

// The help pane's template base code: its commands are this plus the command's number.
constexpr int32_t HELP_PANE_BASE = 13500;
// Esc in the key translator's codes, and the indirect command it is bound to (Script_Close_Window).
constexpr uint16_t KEY_ESCAPE = 27;
constexpr int32_t CLOSE_WINDOW_COMMAND = -11;

// Esc without shift keys closes the window of the current pane when it has a content control:
// the binding goes into that pane's own translator (a pane that used its template's or the
// program's translator gets a copy of it first, so that no other pane's Esc changes), any earlier
// binding of the key removed first.
void Bind_Escape_To_Close() {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Get_Current_Pane());
  if (pane == nullptr || pane->Content() == nullptr) return;
  if (!pane->Key_Translator) {
    const display::TKey_Translator& shared = pane->Script_Class() && pane->Script_Class()->Key_Translator
                                                 ? *pane->Script_Class()->Key_Translator
                                                 : app_script::Global_Key_Translator();
    pane->Key_Translator = std::make_unique<display::TKey_Translator>(shared);
    pane->Key_Translator->Reset();
  }
  pane->Key_Translator->Delete_Key(KEY_ESCAPE, 0, 0);
  pane->Key_Translator->Define_Key(KEY_ESCAPE, 0, 1, &CLOSE_WINDOW_COMMAND, 0);
}

}  // namespace

THelp_Popup_Dialog::THelp_Popup_Dialog() {
  setObjectName(QStringLiteral("Help_Popup_Dialog"));
  setWindowTitle(QStringLiteral("Help"));
  resize(400, 300);
  Window = new app_shell::TVLDR_Window(this);
  Window->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
  Window->Set_Window_Caption("");
  Window->setGeometry(rect());
  Window->setVisible(true);
}

void THelp_Popup_Dialog::Show_Topic(int32_t work, int32_t context) {
  app_script::TScript_Open_Record request;
  request.Reference_Work = work;
  request.Data_Kind = foundation::DK_Help;
  // A work outside the catalogue has no topic index: the request then names no key.
  request.Key = work >= 0 && work < app_core::Reference_Work_Count()
                    ? app_core::Find_In_Work_String_Table(work, "@" + std::to_string(context))
                    : -1;
  request.Target = &Window->Root_Pane();
  app_script::TScript_Cell data = reinterpret_cast<app_script::TScript_Cell>(&request);
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, HELP_PANE_BASE + app_script::Script_Open,
                             &Window->Root_Pane(), data);
  Bind_Escape_To_Close();
  app_script::Set_Focus_Destination(nullptr);
}

void THelp_Popup_Dialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  app_shell::TDialog::keyPressEvent(event);
}

void THelp_Popup_Dialog::resizeEvent(QResizeEvent* event) {
  app_shell::TDialog::resizeEvent(event);
  if (Window) Window->setGeometry(rect());
}

void Show_Help_Popup(int32_t work, int32_t context) {
  THelp_Popup_Dialog dialog;
  dialog.Show_Topic(work, context);
  dialog.Show_Modal();
}

}  // namespace app_dialogs
