#pragma once
// The fixture of the template registration tests: a command frame with the Bible and commentary
// templates registered in the classic or tabbed arrangement, and readers of what the templates
// put on the toolbars, into their submenus and into their key translators.
#include <QKeySequence>
#include <memory>
#include <string>

#include "app_core/menu_factories.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/commentary_window.h"
#include "app_panes/fixed_bible_pane.h"
#include "app_panes/multipane_bible_window.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_panes/template_registration.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/command_frame.h"
#include "app_shell/script_manager.h"
#include "app_shell/tool_groups.h"
#include "empty_option_store.h"
#include "pane_test_support.h"

namespace registrations_test {

using namespace app_script;

class Registrations : public pane_test::Panes {
 protected:
  // With window_menu the main menu holds a "Window" entry before the templates register.
  void install(bool classic, bool window_menu = false) {
    app_core::Classic_UI = classic;
    frame = std::make_unique<app_shell::TCommand_Frame>();
    if (window_menu)
      frame->Main_Menu()->addAction(app_core::Create_Menu_Item("&Window", "", 0, {}, true, true)->Action());
    Register_Window_Templates();
    app_panes::Start_Bible_Pane();
    app_panes::Start_Multipane_Bible_Window();
    app_panes::Start_Fixed_Bible_Pane();
    app_panes::Start_Combination_Pane();
    app_panes::Start_Commentary_Pane();
    app_panes::Start_Tabbed_Commentary_Pane();
    app_panes::Start_Commentary_Window();
    installed = app_shell::Install_Window_Templates(frame->Main_Window());
  }
  ~Registrations() override {
    app_panes::Finish_Commentary_Window();
    app_panes::Finish_Tabbed_Commentary_Pane();
    app_panes::Finish_Commentary_Pane();
    app_panes::Finish_Combination_Pane();
    app_panes::Finish_Fixed_Bible_Pane();
    app_panes::Finish_Multipane_Bible_Window();
    app_panes::Finish_Bible_Pane();
    Free_Script_Class_List();
    frame.reset();
    app_core::Classic_UI = false;
  }

  // The commands of the buttons in the group of the path on local toolbar i, "|" for a spacer.
  std::string buttons(int32_t toolbar, const std::string& path) const {
    const app_shell::TTool_Group_List* group = frame->Toolbar(false, toolbar)->Root_Group()->Find_Group_By_Path(path);
    if (!group) return "no group";
    std::string text;
    for (const app_shell::TTool_Group_List::Item& item : group->Items()) {
      if (!text.empty()) text += " ";
      if (item.Spacer) text += "|";
      else if (app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(item.Control.data()))
        text += std::to_string(button->Command.Number);
      else if (item.Group) text += "[" + item.Group->Group_Name + "]";
    }
    return text;
  }
  // The submenu's caption and its items' commands.
  static std::string submenu(const std::string& template_name) {
    TScript_Class* script_class = app_panes::Template_Class(template_name);
    if (!script_class || !script_class->Menu_Item) return "none";
    std::string text = script_class->Menu_Item->text().toStdString() + ":";
    app_core::TProgram_Menu_Item* menu = app_core::As_Menu_Item(script_class->Menu_Item);
    for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*menu))
      text += " " + std::to_string(item->Command.Number);
    return text;
  }
  // The keys of the submenu's items as "command=key" (the toolkit's portable text), and a "c"
  // after an item that shows a check box.
  static std::string submenu_keys(const std::string& template_name) {
    TScript_Class* script_class = app_panes::Template_Class(template_name);
    if (!script_class || !script_class->Menu_Item) return "none";
    std::string text;
    for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*app_core::As_Menu_Item(script_class->Menu_Item))) {
      const QKeySequence key = item->Action()->shortcut();
      if (!key.isEmpty())
        text += (text.empty() ? "" : " ") + std::to_string(item->Command.Number) + "=" +
                key.toString(QKeySequence::PortableText).toStdString();
      if (item->Action()->isCheckable()) text += " " + std::to_string(item->Command.Number) + "c";
    }
    return text;
  }
  // The command the template's key translator gives the key.
  static int32_t key_command(const std::string& template_name, uint16_t key, uint8_t shift) {
    TScript_Class* script_class = app_panes::Template_Class(template_name);
    if (!script_class || !script_class->Key_Translator) return 0;
    int32_t command = 0;
    script_class->Key_Translator->Translate(key, shift, command, 0);
    return command;
  }
  bool group_visible(int32_t toolbar, const std::string& name) const {
    return frame->Toolbar(false, toolbar)->Group_Visible("", name);
  }

  // Hints and preferences read nothing stored: their defaults.
  command_frame_test::TEmpty_Option_Store options;
  std::unique_ptr<app_shell::TCommand_Frame> frame;
  int32_t installed = 0;
};

}  // namespace registrations_test
