// Script_Save_Source: the pane's work written out as compiler source to a file the person
// chooses.
#include <QFileDialog>
#include <string>

#include "app_core/modal_watch.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/source_renderer.h"
#include "app_script/pane_control.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {

namespace {

constexpr int32_t kSave_Source_Help = 5600;

// The base name of the work's file with the extension "ktx" in place of its own.
std::string source_file_name(const std::string& work_file) {
  // The folder is cut off first so that a dot in its name can't pass for the extension; the colon
  // covers a drive with no slash. "c:my.dir\notes.v2.dat" gives "notes.v2.ktx", and a name without
  // a dot just gains the extension.
  const size_t part = work_file.find_last_of("\\/:");
  std::string name = part == std::string::npos ? work_file : work_file.substr(part + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name + ".ktx";
}

// A static inside the function is built on first use, and the watcher is empty until one is set.
std::function<void(QFileDialog&)>& chooser_watcher() {
  static std::function<void(QFileDialog&)> watcher;
  return watcher;
}

}  // namespace

void Set_Save_Source_Chooser_Watcher(std::function<void(QFileDialog&)> watcher) {
  chooser_watcher() = std::move(watcher);
}

// False means the index is out of range, the entry is null, or the dialog was not shown or was
// cancelled; otherwise the answer is the renderer's own.
bool TVLDR_Control::Save_Source() {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  if (Work_Index() < 0 || Work_Index() >= list.Count()) return false;
  app_core::TReference_Work_Info* entry = list.Get_Item(Work_Index());
  if (entry == nullptr) return false;
  QFileDialog chooser(app_core::Main_Window(), platform::ui::toolkit_text(foundation::Substitute_1(
                                                   foundation::Msg_Save_As_Source_File_215(), entry->Full_Name())));
  chooser.setObjectName("Save_Source_Dialog");
  chooser.setProperty(app_core::HELP_CONTEXT_PROPERTY, kSave_Source_Help);
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  // Qt adds this when the name typed has no extension.
  chooser.setDefaultSuffix("ktx");
  // Qt's own dialog asks before a file is overwritten.
  chooser.setOptions(QFileDialog::DontUseNativeDialog);
  chooser.selectFile(QString::fromStdString(source_file_name(entry->File_Name())));
  // Must come before exec, which doesn't return until the dialog is closed.
  if (!app_core::Modal_May_Show(chooser, chooser_watcher(), "Save source dialog not shown: no screen")) return false;
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return false;
  display::TMessage_Box_Prompts prompts;
  return display::Render_Source_Definitions(chooser.selectedFiles().first().toStdString(), Work_Index(), prompts);
}

}  // namespace app_script
