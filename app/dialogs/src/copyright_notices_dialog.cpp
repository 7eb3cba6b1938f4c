#include "app_dialogs/copyright_notices_dialog.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app_core/modal_watch.h"
#include "app_core/main_window.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/vldr_editor.h"
#include "app_display/vldr_render_interface.h"
#include "app_script/global_commands.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "section_ids/section_ids.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t kScript_Copyrights = 174;
// The key of a work's copyright page among its general texts.
constexpr uint32_t kCopyright_Page = 0;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// Held inside the function, so it is constructed on first use and does not depend on the order in
// which files are initialised.
std::function<void(TCopyright_Dialog&)>& watcher() {
  static std::function<void(TCopyright_Dialog&)> held;
  return held;
}

}  // namespace

TCopyright_Dialog::TCopyright_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Copyright_Dialog");
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Copyright_Notices_190()));
  Dialog_Style = false;
  Editor = new display::TVLDR_Editor(this);
  Editor->setObjectName("Copyright_Editor");
  resize(480, 360);
  place_editor();
}

// Returns how many pages were rendered, not how many works are listed: with five works of which
// two have no page and one throws, the result is 2.
int32_t TCopyright_Dialog::Render_Notices() {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  int32_t rendered = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const app_core::TReference_Work_Info* entry = list.Get_Item(i);
    if (!entry || !entry->Has_Engine_Work() || !entry->Has_Data_Of(SECTION_GENERAL_TEXT, kCopyright_Page)) continue;
    // The try stands inside the loop so that one work's failure costs only its own page, and the
    // count goes up only after the render call has returned.
    try {
      entry->Render_Section_Key(SECTION_GENERAL_TEXT, kCopyright_Page, &Editor->Editor_Render_Interface(), false);
      ++rendered;
    } catch (const std::exception& error) {
      Log("Copyright notices: the page of " + entry->Full_Name() + " could not be shown: " + error.what());
    }
  }
  // The pages just rendered decide the content height, so the editor is sized again here.
  place_editor();
  return rendered;
}

void TCopyright_Dialog::resizeEvent(QResizeEvent* event) {
  app_shell::TDialog::resizeEvent(event);
  place_editor();
}

void TCopyright_Dialog::place_editor() {
  if (!Editor) return;
  // The editor is never lower than the dialog: content of 200 in a dialog 360 high gives 360,
  // content of 900 gives 900. Without an inner editor there is nothing to measure and the dialog's
  // height is used.
  const int32_t content = Editor->Editor() ? Editor->Content_Height() + Editor->Get_Top_Margin() + Editor->Get_Bottom_Margin() : 0;
  Editor->setGeometry(0, 0, width(), std::max(content, height()));
  Editor->Place_Editor();
}

void Show_Copyright_Notices() {
  TCopyright_Dialog dialog(app_core::Main_Window());
  const int32_t rendered = dialog.Render_Notices();
  Log("Copyright notices: " + std::to_string(rendered) + " works");
  if (!app_core::Modal_May_Show(dialog, watcher(), "Copyright notices not shown: no screen")) return;
  dialog.Show_Modal();
}

void Set_Copyright_Dialog_Watcher(std::function<void(TCopyright_Dialog&)> held) { watcher() = std::move(held); }

void Start_Copyright_Notices() {
  app_script::Set_Global_Command_Handler(kScript_Copyrights,
                                         [](app_script::TScript_Control*, app_script::TScript_Cell&) { Show_Copyright_Notices(); });
}

void Finish_Copyright_Notices() { app_script::Set_Global_Command_Handler(kScript_Copyrights, nullptr); }

}  // namespace app_dialogs
