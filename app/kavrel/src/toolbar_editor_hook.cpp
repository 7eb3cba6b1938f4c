/*
 * Drops one entry of the open toolbar editor on main toolbar 0 and lists that toolbar's visible
 * buttons in the message log, each when its environment variable asks for it. The edit runs first,
 * so the listing includes the button it placed. Both steps find the toolbar through
 * Main_Toolbar_0, which may return null.
 */
#include "app_kavrel/toolbar_editor_hook.h"

#include <QListWidget>
#include <QString>
#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "app_core/program_controls.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar.h"
#include "app_shell/toolbar_editor.h"
#include "foundation/message_log.h"
#include "platform/ui/toolkit_text.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

app_shell::TVLDR_Toolbar* Main_Toolbar_0() {
  app_core::TProgram_Toolbar* toolbar = app_core::Command_Shell().Main_Toolbar(0);
  return toolbar != nullptr ? dynamic_cast<app_shell::TVLDR_Toolbar*>(toolbar->Widget()) : nullptr;
}

// The drop of the entry on main toolbar 0; the log line says what became of it.
void Edit_Main_Toolbar(const std::string& path) {
  app_shell::TMain_Toolbar_Property_Dialog* editor = app_shell::TMain_Toolbar_Property_Dialog::Shown_Editor();
  app_shell::TVLDR_Toolbar* toolbar = Main_Toolbar_0();
  if (editor == nullptr || toolbar == nullptr) {
    Log("Toolbar editor: none shown");
    return;
  }
  // The first '>' parts category from entry: "Edit>Copy" gives "Edit" and "Copy". With no '>' the
  // entry is empty.
  const size_t cut = path.find('>');
  const QString category = QString::fromStdString(path.substr(0, cut));
  const std::string entry = cut == std::string::npos ? std::string() : path.substr(cut + 1);
  const QList<QListWidgetItem*> found = editor->Category_ListBox->findItems(category, Qt::MatchExactly);
  int32_t row = -1;
  if (found.size() == 1) {
    editor->Category_ListBox->setCurrentItem(found[0]);
    const std::vector<std::string> texts = editor->Entry_Texts();
    // The index found here becomes the row in Command_ListBox, so both lists must run in the same
    // order; the last of equal texts is taken.
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == entry) row = int32_t(i);
  }
  if (row < 0) {
    Log("Toolbar editor: " + path + " not listed");
  } else {
    editor->Command_ListBox->setCurrentRow(row);
    // Dropped beyond the last button: the toolbar puts it at its end.
    const bool placed = toolbar->Drop(editor->Command_ListBox, toolbar->width() - 2, toolbar->height() / 2);
    Log("Toolbar editor: " + path + (placed ? " placed on main toolbar 0" : " refused by main toolbar 0"));
  }
  // The editor is grabbed while still open, whether or not the entry was placed.
  const QString picture = qEnvironmentVariable("VELDARO_TOOLBAR_EDITOR_PICTURE");
  if (!picture.isEmpty()) editor->grab().save(picture, "PNG");
  editor->Close_Click();
}

void Log_Main_Toolbar() {
  app_shell::TVLDR_Toolbar* toolbar = Main_Toolbar_0();
  if (toolbar == nullptr) return;
  std::vector<std::pair<int, std::string>> buttons;
  for (auto* button : toolbar->findChildren<app_shell::TVLDR_Speed_Button*>(QString(), Qt::FindDirectChildrenOnly))
    if (button->isVisibleTo(toolbar))
      buttons.emplace_back(button->x(), platform::ui::stored_text(button->objectName()));
  // Orders the buttons by their x position, since the child list follows no promised screen order;
  // the name decides between equal positions.
  std::sort(buttons.begin(), buttons.end());
  std::string line = "Main toolbar 0:";
  for (const auto& button : buttons) line += " " + button.second;
  Log(line);
}

}  // namespace

void Run_Toolbar_Editor_Hooks() {
  const std::string edit = qEnvironmentVariable("VELDARO_TOOLBAR_EDIT").toStdString();
  if (!edit.empty()) Edit_Main_Toolbar(edit);
  // Any value other than "1" leaves the listing out.
  if (qEnvironmentVariable("VELDARO_LOG_MAIN_TOOLBAR") == "1") Log_Main_Toolbar();
}

}  // namespace kavrel
