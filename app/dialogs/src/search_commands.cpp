/*
 * Carries out four search commands: search and open the results, find in the current pane, find
 * the next hit, and toggle the window's search pane. Both searches show the search dialog, then
 * give the hit list and a status text to a pane and to its window's search pane. They differ in
 * the pane: the first runs a script to open one for the results, the second takes the one already
 * current. Start_Search_Commands registers the handlers and Finish_Search_Commands removes them.
 */
#include "app_dialogs/search_commands.h"

#include <memory>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/pane_freeze.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_dialogs/search_criteria.h"
#include "app_dialogs/search_dialog.h"
#include "app_script/execute_script.h"
#include "app_script/macro_language.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_shell/document_window.h"
#include "app_shell/shell_global_commands.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_dialogs {

namespace {

using namespace foundation;

// The first pane at or above the control.
app_script::TVLDR_Control* pane_above(QWidget* control) {
  // The control itself is tested first, so a caller looking for the next pane up must start from
  // the parent. A null control gives null.
  for (QWidget* widget = control; widget; widget = widget->parentWidget())
    if (auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget)) return pane;
  return nullptr;
}

int32_t pane_work(const app_script::TVLDR_Control& pane) {
  // Preset so that a pane whose Pane_Work sets nothing counts as having no work.
  int32_t work = -1;
  pane.Pane_Work(work);
  return work;
}

// The category a search result of the kind opens under: the kind's category when the work
// carries its caption, else the work's own.
int32_t result_category(uint8_t kind, int32_t work) {
  app_core::TCategory_List& categories = app_core::Category_List();
  const int32_t category = categories.Find_Kind(kind);
  // A negative work is not looked up; info stays null and the test below then falls through to the
  // work's own category.
  const app_core::TReference_Work_Info* info = work >= 0 ? app_core::Reference_Work_List().Get_Item(work) : nullptr;
  if (category >= 0 && info && info->In_Category(categories.Get_Item(category)->Caption)) return category;
  return app_core::Category_Of_Work(work);
}

// The key of the list's first hit; without hits the work's first key of the kind (-1 when it has
// none).
int32_t first_hit_key(app_core::TSearch_Hit_List& hits, int32_t work, uint8_t kind) {
  constexpr uint32_t NO_KEY = 0xFFFFFFFFu;
  if (hits.Count() > 0) {
    // The unique_ptr frees the hit object once its key has been read.
    const std::unique_ptr<Tsection_hit_base> first(hits.Get_Hit(0));
    if (first) return int32_t(first->key());
  }
  const app_core::TReference_Work_Info* info = work >= 0 ? app_core::Reference_Work_List().Get_Item(work) : nullptr;
  // The unsigned "no key" value becomes -1, the form in which the open record states that it has
  // no key.
  const uint32_t key = info ? info->First_Key(kind) : NO_KEY;
  return key == NO_KEY ? -1 : int32_t(key);
}

}  // namespace

// Gives the number of the global script that opens a window for the kind. Related kinds share one:
// the four commentary kinds all give 4507. A kind without such a script gives 0.
int32_t Search_Open_Command(uint8_t kind) {
  switch (kind) {
    case DK_Bible:
    case DK_Englishmans: return 507;
    case DK_Book: return 21507;
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse: return 4507;
    case DK_Dictionary: return 7507;
    case DK_Encyclopedia: return 5507;
    case DK_Lexicon: return 24507;
    case DK_Song_Text: return 27507;
    default: return 0;
  }
}

// The search runs before any window opens, so a cancelled dialog or a null hit list leaves the
// screen as it was. An empty list is not null: its window still opens and the status text shows
// the count of 0.
void Open_Search_Results() {
  TSearch_Dialog& dialog = Search_Dialog();
  dialog.Show_All_Tabs(true);
  if (Show_Search_Dialog_Modal(dialog) != app_shell::mrOk) return;
  const uint8_t kind = dialog.Active_Kind();
  // For DK_Englishmans the query itself serves as the phrase, not the text of the phrase box.
  const std::string phrase = kind == DK_Englishmans ? dialog.Query : dialog.Active_Phrase_Text();
  // The global search looks in footnotes and keeps headings, whatever the form's option boxes say.
  app_core::TSearch_Hit_Hold hits(Search_By_Classification(
      dialog.Active_Case_Sensitive(), dialog.Query, phrase, dialog.Active_Domain_Text(), dialog.Active_Start_Book(),
      dialog.Active_End_Book(), kind, SEARCH_FOOTNOTES));
  if (!hits.get()) return;
  const int32_t work = dialog.Selected_Work();
  app_script::TScript_Open_Record record;
  // DK_Englishmans results are shown in a Bible window, so the record names that kind. The search
  // and the category below still use the original kind.
  record.Data_Kind = kind == DK_Englishmans ? uint8_t(DK_Bible) : kind;
  record.Reference_Work = work;
  record.Key = -1;
  // A lexicon window shows one Strong's number's article: the first hit's, or with no hit the
  // lexicon's first (without a key it would ask the reader for a number).
  if (kind == DK_Lexicon) record.Key = first_hit_key(*hits.get(), work, kind);
  record.Category = result_category(kind, work);
  // The cell carries the record's address, not a copy, so the record has to stay alive while the
  // script runs.
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Run_Script_For_Command({app_script::GLOBAL_CATEGORY, Search_Open_Command(kind)}, nullptr, cell);
  // Asked for after the script has run, so that a pane the script opened and made current is the
  // one found.
  app_script::TVLDR_Control* pane = pane_above(app_core::Current_Control());
  if (!pane) return;
  // Held until both the pane and the window's search pane have the hits. A return added in between
  // would leave the updates locked.
  app_core::Lock_Pane_Updates(pane);
  const std::string status = Search_Matches_Text(work, hits.get()->Count(), dialog.Query);
  pane->Set_Search_Hits(work, hits.get(), status, true);
  app_shell::Show_Hits_In_Window_Search_Pane(*pane, hits.get(), status);
  app_core::Unlock_Pane_Updates(pane);
}

namespace {

// A pane without a script class counts as searchable.
bool not_searched(const app_script::TVLDR_Control& pane) {
  const app_script::TScript_Class* script_class = pane.Script_Class();
  return script_class && script_class->No_Search;
}

}  // namespace

// Climbs from the current control to the nearest pane that has a work: from a pane without one
// inside a pane on work 12, the outer pane is the target. If none has a work, the outermost pane
// is taken. On refusal the result is null and why holds the reason; otherwise why is left
// untouched.
app_script::TVLDR_Control* Find_Target_Pane(QWidget* current, std::string& why) {
  app_script::TVLDR_Control* pane = pane_above(current);
  while (pane && pane_work(*pane) < 0) {
    app_script::TVLDR_Control* above = pane_above(pane->parentWidget());
    // Stops with pane still on the outermost one, so that it does not become null here.
    if (!above) break;
    pane = above;
  }
  if (!pane) {
    why = "no pane is current";
    return nullptr;
  }
  if (not_searched(*pane)) {
    why = "the current pane is not searched: " + app_core::Focus_Description(pane);
    return nullptr;
  }
  return pane;
}

void Find_In_Current_Pane() {
  std::string why;
  app_script::TVLDR_Control* pane = Find_Target_Pane(app_core::Get_Current_Pane(), why);
  if (!pane) {
    foundation::Log_Message("Find refused: " + why, foundation::LOG_Errors);
    foundation::Log_Outdent();
    // A running macro gets an exception, so that it does not carry on as if the search had been
    // made. Without a macro the refusal is only logged.
    if (app_script::Macro_Running()) throw EFind_Refused("Find refused: " + why);
    return;
  }
  foundation::Log_Message("Find in " + app_core::Focus_Description(pane), foundation::LOG_Other);
  foundation::Log_Outdent();
  app_script::TScript_Class* script_class = pane->Script_Class();
  const int32_t work = pane_work(*pane);
  const uint8_t kind = pane->Template_Kind();
  app_core::TCategory_List& categories = app_core::Category_List();
  // The category named by the pane's script class goes first. With no caption, or one that is not
  // found, the template's kind decides.
  int32_t category = script_class && !script_class->Category_Caption.empty()
                         ? categories.Find_Name(script_class->Category_Caption)
                         : -1;
  if (category < 0) category = categories.Find_Kind(kind);
  // The dialog hands back the phrase and the domain through these strings; both are read after it
  // closes.
  std::string work_name = app_core::Reference_Work_Name(work), phrase, domain;
  app_core::TSearch_Hit_List* found = nullptr;
  try {
    found = Show_Search_Dialog(category, kind, work_name, phrase, domain, false);
  } catch (const EAborted_Search_Dialog&) {
    foundation::Log_Message("Find: the Search Criteria dialog was cancelled", foundation::LOG_Other);
    foundation::Log_Outdent();
    return;
  }
  // A null result is replaced by an empty list, so the pane's earlier hits give way to none, under
  // the "no search results" status. Cancelling has returned before this point and leaves the
  // earlier hits in place.
  app_core::TSearch_Hit_Hold hits(found ? found : new app_core::TSearch_Hit_List());
  // The user may have chosen another work in the dialog, so the work is taken from the domain. If
  // the domain names no single work, the pane's own is used for the hits.
  const int32_t searched = app_core::Find_Fixed_Work(domain);
  const std::string status = found ? Search_Matches_Text(searched, found->Count(), phrase) : Msg_NO_SEARCH_RESULTS_389();
  pane->Set_Search_Hits(searched >= 0 ? searched : work, hits.get(), status, true);
  app_shell::Show_Hits_In_Window_Search_Pane(*pane, hits.get(), status);
}

namespace {

// The cast gives null when the current pane's owner is not a document window; the two commands
// below then do nothing.
app_shell::TVLDR_Window* current_document_window() {
  return dynamic_cast<app_shell::TVLDR_Window*>(app_core::Find_Owner_Window(app_core::Get_Current_Pane()));
}

}  // namespace

void Find_Next_Hit() {
  if (app_shell::TVLDR_Window* window = current_document_window()) window->Search_Find_Next();
}

void Toggle_Window_Search_Pane() {
  if (app_shell::TVLDR_Window* window = current_document_window()) window->Toggle_Search_Pane();
}

// The handlers ignore the control and the cell they are given and find their pane or window
// themselves when the command runs.
void Start_Search_Commands() {
  app_shell::Set_Global_Command_Handler(SCRIPT_FIND_NEXT,
                                        [](app_script::TScript_Control*, app_script::TScript_Cell&) { Find_Next_Hit(); });
  app_shell::Set_Global_Command_Handler(
      SCRIPT_SEARCH_PANE, [](app_script::TScript_Control*, app_script::TScript_Cell&) { Toggle_Window_Search_Pane(); });
  app_shell::Set_Global_Command_Handler(SCRIPT_OPEN_SEARCH,
                                        [](app_script::TScript_Control*, app_script::TScript_Cell&) { Open_Search_Results(); });
  app_shell::Set_Global_Command_Handler(SCRIPT_FIND,
                                        [](app_script::TScript_Control*, app_script::TScript_Cell&) { Find_In_Current_Pane(); });
}

// The handlers go first, so that no command can reach for the dialog once it has been freed.
void Finish_Search_Commands() {
  app_shell::Set_Global_Command_Handler(SCRIPT_OPEN_SEARCH, nullptr);
  app_shell::Set_Global_Command_Handler(SCRIPT_FIND, nullptr);
  app_shell::Set_Global_Command_Handler(SCRIPT_FIND_NEXT, nullptr);
  app_shell::Set_Global_Command_Handler(SCRIPT_SEARCH_PANE, nullptr);
  Free_Search_Dialog();
}

}  // namespace app_dialogs
