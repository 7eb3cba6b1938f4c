/*
 * Joins a pane to the Bible child beside it. The reference being read is turned into a verse
 * number, the child is linked to the pane and sent to that verse, and then the splitter,
 * constraints and focus are set up. Both functions use NO_VERSE to mean that there is no verse to
 * go to.
 */
#include "partner_bible.h"

#include <string>

#include "app_core/bible_references.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_display/splitter.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/combination_pane.h"
#include "app_panes/study_note_layout.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"

namespace app_dialogs {

using app_script::TVLDR_Control;

uint32_t Current_Verse() {
  if (!app_script::Dispatcher_Exists()) return NO_VERSE;
  const std::string current = app_script::Dispatcher().Get_Context_Text(app_script::Reference_Text);
  // Without a hyphen, find gives npos and substr keeps the whole text; with one, "Gen 1:1-3" is
  // parsed as "Gen 1:1".
  return current.empty() ? NO_VERSE : app_core::Parse_Bible_Reference(current.substr(0, current.find('-')));
}

TPartner_Bible Tie_Partner_Bible(TVLDR_Control* window, TVLDR_Control* pane, TVLDR_Control* bible, uint32_t verse) {
  TPartner_Bible partner;
  if (bible) {
    pane->Linked_Pane = bible;
    app_panes::TCombination_Data* combination = app_panes::Combination_Data(bible);
    partner.Pane = combination ? combination->Bible_Pane.data() : bible;
    if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Add_Link(pane, bible, TVLDR_Control::DISPATCH_MOVE);
    if (verse != NO_VERSE) {
      // A combination may have no Bible pane, so this step can be skipped while the script below
      // still goes to the child itself.
      if (partner.Pane) {
        partner.Pane->Reference_Text = app_core::Bible_Reference_Text(verse);
        partner.Pane->Send_Command(app_script::Script_Set_Reference);
      }
      app_script::TScript_Cell verse_cell = app_script::TScript_Cell(verse);
      app_script::Execute_Script(app_script::GLOBAL_CATEGORY,
                                 app_panes::COMBINATION_PANE_BASE_CODE + app_panes::COMBINATION_SEND_KEY, bible,
                                 verse_cell);
    }
  }
  // Runs without a Bible child too, so Tie_Partners must accept a null partner.
  partner.Splitter = app_panes::New_Partner_Splitter(window, true);
  app_panes::Tie_Partners(window, pane, bible, partner.Splitter);
  partner.Splitter->show();
  window->Renew_Constraints();
  if (app_core::Stands_In_Window(window) && pane->Editor()) {
    app_core::Set_Focus_Destination(pane->Editor());
    pane->setFocusPolicy(Qt::StrongFocus);
  }
  return partner;
}

}  // namespace app_dialogs
