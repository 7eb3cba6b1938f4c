/*
 * Runs a commentary pane made of three tabs, for book, chapter and verse notes, and lets it follow
 * the Bible verse dispatched by other panes. Building the pane stores its TTabbed_Commentary_Data,
 * and the template's Handle uses the presence of that data to tell a built pane from one still to
 * be set up. Commands given to the pane are mostly passed on to the verse tab, while the tabs
 * report focus and work changes back through notifications. An incoming verse is recorded in each
 * tab first and then shown by Show_Commentary_Verse if the pane is visible. Study-note mode reuses
 * the same tabs with another category and work.
 */
#include "app_panes/tabbed_commentary_pane.h"

#include <QApplication>
#include <memory>

#include "app_core/application_errors.h"
#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/current_pane.h"
#include "app_core/key_conversion.h"
#include "app_core/pane_framework.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/commentary_closest.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/missing_entry.h"
#include "app_panes/multipane_bible_window.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/pane_shell.h"
#include "foundation/data_kinds.h"

namespace app_panes {

using app_script::TVLDR_Control;
using foundation::DK_Bible;
using foundation::DK_Commentary;
using foundation::DK_Commentary_Book;
using foundation::DK_Commentary_Chapter;
using foundation::DK_Commentary_Verse;

namespace {

// Marks "no verse" in unsigned keys. Cast to int32_t it becomes -1, so signed code tests for a
// negative key instead.
constexpr uint32_t NO_KEY = 0xFFFFFFFFu;
// What the close button sends a multipane Bible window and any other parent: their study-note
// toggles.
constexpr int32_t MULTIPANE_STUDY_NOTE_TOGGLE = 657;
constexpr int32_t COMBINATION_STUDY_NOTE_TOGGLE = 11157;

// Null for an index outside the list, which covers the -1 of a pane without a work.
app_core::TReference_Work_Info* work_info(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

bool commentary_kind(uint8_t kind) {
  return kind == DK_Commentary || kind == DK_Commentary_Book || kind == DK_Commentary_Chapter ||
         kind == DK_Commentary_Verse || kind == foundation::DK_Study_Note;
}

// Builds one level tab of the tabbed pane.
TVLDR_Control* add_tab(TVLDR_Control* pane, uint8_t kind, const std::string& reference) {
  // The tab receives its links, category, kind and reference before Script_Init runs, so the
  // commentary pane's set-up finds them in place. The notifications are attached last, so making
  // the tab active here does not call back into a pane that is still being built.
  TVLDR_Control* tab = pane->Add_Editor_Child(pane->Work_Index(), "");
  tab->Linked_Pane = pane->Linked_Pane;
  tab->Category_Index = pane->Category_Index;
  tab->Data_Kind = kind;
  tab->Reference_Text = reference;
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(COMMENTARY_PANE_CATEGORY, app_script::Script_Init, tab, cell);
  pane->Set_Active_Child(tab);
  tab->Set_Post_Notification(app_script::Script_Focus,
                             app_script::Make_Notification_Target(pane, TABBED_COMMENTARY_BASE_CODE + TABBED_TAB_FOCUSED));
  tab->Set_Post_Notification(SCRIPT_SET_REFERENCE_WORK,
                             app_script::Make_Notification_Target(pane, TABBED_COMMENTARY_BASE_CODE + TABBED_TAB_WORK_CHANGED));
  return tab;
}

// Gives the existing tabs in the order book, chapter, verse and leaves out null ones, so callers
// can use each entry unchecked.
std::vector<TVLDR_Control*> tabs_of(TTabbed_Commentary_Data& data) {
  std::vector<TVLDR_Control*> tabs;
  for (TVLDR_Control* tab : {data.Book_Pane.data(), data.Chapter_Pane.data(), data.Verse_Pane.data()})
    if (tab) tabs.push_back(tab);
  return tabs;
}

// Script_Dispatcher: a Bible verse (a commentary key turned into its first verse) goes to the
// three tabs, once; the dispatch then goes on from the pane.
void follow_bible_reference(TVLDR_Control* pane, TTabbed_Commentary_Data& data, app_script::TScript_Cell& cell) {
  const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
  if (!record) return;
  const app_script::TDispatch& d = record->Dispatch;
  // A search hit in the pane's own work is passed on with its commentary key intact; the
  // conversion below would reduce it to a Bible verse.
  if (d.Link_Kind == TVLDR_Control::DISPATCH_SEARCH_HIT && d.Work == pane->Work_Index() && commentary_kind(d.Kind)) {
    pane->Handle_Command(app_script::Script_Dispatcher, cell);
    return;
  }
  int32_t key = int32_t(d.Key);
  if (commentary_kind(d.Kind)) {
    // A dispatch that names no work is taken to mean the pane's own, since a commentary key can
    // only be converted within a work.
    const int32_t work = d.Work >= 0 ? d.Work : pane->Work_Index();
    key = app_core::Convert_Key_Kind(work, d.Kind, key, -1, DK_Bible);
  } else if (d.Kind != DK_Bible) {
    pane->Handle_Command(app_script::Script_Dispatcher, cell);
    return;
  }
  // A dispatch raised inside the pane comes back to it through the links it set up: it is the
  // pane's own move and is not followed again.
  auto* source = qobject_cast<QWidget*>(d.Source);
  if (source && (source == pane || pane->isAncestorOf(source))) return;
  if (key < 0 || !data.Verse_Pane) return;
  TCommentary_Pane_Data* verse = Commentary_Pane_Data(data.Verse_Pane);
  // The verse tab's Bible_Key is the last verse followed. Stopping on an equal key keeps a
  // repeated dispatch from showing and sending on the same verse again.
  if (!verse || key == verse->Bible_Key) return;
  // The key is stored before the visibility test, so a hidden pane still remembers the verse. In
  // study-note mode the Script_Visibility command shows it once the pane is visible.
  for (TVLDR_Control* tab : tabs_of(data))
    if (TCommentary_Pane_Data* tab_data = Commentary_Pane_Data(tab)) tab_data->Bible_Key = key;
  if (!pane->isVisible()) return;
  Show_Commentary_Verse(pane, key, d.Link_Kind == TVLDR_Control::DISPATCH_SEARCH_HIT);
  // The dispatch goes on from the pane over its links; the pane has followed it itself (the
  // generic following would take the Bible's work for the pane's).
  if (app_script::Dispatcher_Exists()) {
    app_script::TDispatch next = d;
    // With the pane as the source, this dispatch is recognised by the source test above if it
    // comes back, and the round ends there.
    next.Source = pane;
    app_script::Dispatcher().Dispatch(pane, next);
  }
}

// Command 20: the parent's study-note toggle.
void close_button(TVLDR_Control* pane) {
  // The toggle is run on the parent, so a pane without one ignores the command.
  TVLDR_Control* parent = pane->Parent_Pane();
  if (!parent) return;
  app_script::TScript_Cell cell = app_script::No_Argument;
  const bool multipane = parent->Script_Name() == "Multipane Bible Window";
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, multipane ? MULTIPANE_STUDY_NOTE_TOGGLE : COMBINATION_STUDY_NOTE_TOGGLE,
                             parent, cell);
}

// Command 161: the tabs become study-note panes over the first work of the study-note category.
void study_note_mode(TVLDR_Control* pane, TTabbed_Commentary_Data& data) {
  // The flag is set before any work changes, so the tabs already count as study-note panes when
  // SCRIPT_SET_REFERENCE_WORK reaches them below.
  for (TVLDR_Control* tab : tabs_of(data))
    if (TCommentary_Pane_Data* tab_data = Commentary_Pane_Data(tab)) tab_data->Study_Note_Pane = true;
  const int32_t category = app_core::Category_List().Find_Kind(foundation::DK_Study_Note);
  if (category >= 0) pane->Category_Index = category;
  const int32_t work = app_core::Next_Work_In_Category(category, -1);
  // If the category offers no work the pane keeps its present one, and the tabs are still brought
  // into line with it.
  if (work >= 0) pane->Set_Pane_Reference_Work(work);
  pane->Set_Caption_Text(app_core::Reference_Work_Name(pane->Work_Index()));
  for (TVLDR_Control* tab : tabs_of(data)) {
    tab->Category_Index = pane->Category_Index;
    tab->Set_Pane_Reference_Work(pane->Work_Index());
    tab->Send_Command(SCRIPT_SET_REFERENCE_WORK);
  }
}

}  // namespace

// Null for a null pane and for a pane holding other data, so the result also tells whether the
// pane was built as a tabbed commentary.
TTabbed_Commentary_Data* Tabbed_Commentary_Data(TVLDR_Control* pane) {
  return pane ? dynamic_cast<TTabbed_Commentary_Data*>(pane->Pane_Data.get()) : nullptr;
}

// The caller may set the work, category and reference text beforehand; they are read here and only
// gaps are filled. A missing work becomes the first of the commentary category, and a missing
// category comes from the parent, then from the commentary category.
void Build_Tabbed_Commentary_Pane(TVLDR_Control* pane) {
  pane->Set_Script_Name("Tabbed Commentary Pane");
  const int32_t commentaries = app_core::Category_List().Find_Kind(DK_Commentary);
  if (pane->Work_Index() < 0) {
    const int32_t work = app_core::Next_Work_In_Category(commentaries, -1);
    if (work >= 0) pane->Set_Pane_Reference_Work(work);
  }
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  if (pane->Category_Index < 0) pane->Category_Index = commentaries;
  pane->Data_Kind = DK_Commentary;
  auto owned = std::make_unique<TTabbed_Commentary_Data>();
  TTabbed_Commentary_Data& data = *owned;
  // Moving the pointer hands the object to the pane without relocating it, so the reference data
  // stays valid for the tabs added below.
  pane->Pane_Data = std::move(owned);
  data.Book_Pane = add_tab(pane, DK_Commentary_Book, "");
  data.Chapter_Pane = add_tab(pane, DK_Commentary_Chapter, "");
  // Only the verse tab starts with the pane's reference; the other two start empty and are linked
  // to the verse tab below.
  data.Verse_Pane = add_tab(pane, DK_Commentary_Verse, pane->Reference_Text);
  if (app_script::Dispatcher_Exists()) {
    app_script::TDispatcher& dispatcher = app_script::Dispatcher();
    dispatcher.Add_Link(data.Verse_Pane, data.Chapter_Pane, 3);
    dispatcher.Add_Link(data.Verse_Pane, data.Book_Pane, 3);
    // This link brings the verse tab's own moves to the pane. follow_bible_reference drops them,
    // because their source lies inside the pane.
    dispatcher.Add_Link(data.Verse_Pane, pane, TVLDR_Control::DISPATCH_MOVE);
  }
  Bind_Template_Commands(*pane, TABBED_COMMENTARY_BASE_CODE, {6, 39, 53, 95, 68, 20, 60, 23, 22});
  pane->Bind_Command_Script(SCRIPT_QUERY_REFERENCE, app_script::GLOBAL_CATEGORY,
                            COMMENTARY_PANE_BASE_CODE + SCRIPT_QUERY_REFERENCE);
  pane->Set_Tabbed(true);
  pane->Set_Caption_Text(app_core::Reference_Work_Name(pane->Work_Index()));
  TVLDR_Control* destination = data.Verse_Pane;
  if (pane->Data_Kind == DK_Commentary_Book) destination = data.Book_Pane;
  if (pane->Data_Kind == DK_Commentary_Chapter) destination = data.Chapter_Pane;
  // The tab of the pane's level is the one shown.
  if (destination && destination->Own_Tab_Sheet()) pane->Page_Control().Set_Active_Page(destination->Own_Tab_Sheet());
  // Focus is directed to the tab's editor only when the pane sits in a document window.
  if (destination && destination->Editor() && app_core::Is_Document_Window(pane->window()))
    app_core::Set_Focus_Destination(destination->Editor());
}

// Looks up the verse's note in the pane's work and updates the verse tab. It does nothing for a
// pane not yet built or a negative verse. A study-note pane with no note for the verse shows the
// placeholder; when ranges are found, the tab's reference becomes the narrowest of them. The
// caption is set from the work's name in both cases.
void Show_Commentary_Verse(TVLDR_Control* pane, int32_t verse, bool search_hit) {
  TTabbed_Commentary_Data* data = Tabbed_Commentary_Data(pane);
  if (!data || !data->Verse_Pane || verse < 0) return;
  TVLDR_Control* tab = data->Verse_Pane;
  TCommentary_Pane_Data* tab_data = Commentary_Pane_Data(tab);
  if (!tab_data) return;
  // While the verse tab is sending a dispatch of its own, changing its reference here would
  // interfere with the move in progress.
  if (app_script::Dispatcher_Exists() && app_script::Dispatcher().Is_Dispatching(tab)) return;
  const int32_t work = pane->Work_Index();
  const std::string verse_text = app_core::Bible_Reference_Text(uint32_t(verse));
  tab->Reference_Text = verse_text;
  tab_data->Bible_Key = verse;
  std::string text = verse_text;
  std::vector<int32_t> ranges;
  try {
    ranges = Commentary_Ranges(work, DK_Commentary_Verse, text);
    // A study-note pane skips this second lookup, so a verse without a note of its own leads to
    // the placeholder and not to another entry.
    if (ranges.empty() && !tab_data->Study_Note_Pane) {
      // The verse as its book, chapter and verse in full, then the closest entry.
      text = app_core::Bible_Reference_Text(uint32_t(verse), 0);
      ranges = Commentary_Ranges(work, DK_Commentary_Verse, text);
      app_core::TReference_Work_Info* info = work_info(work);
      if (ranges.empty() && info && info->Has_Kind(DK_Commentary_Verse)) {
        const app_core::TClosest_Entry closest = app_core::Closest_Entry(work, verse_text);
        if (closest.Key >= 0) text = info->Verse_Range_Text(uint32_t(closest.Key));
      }
    }
  } catch (...) {
    // If the damage cannot be shown in the tab, the bare throw passes the original exception on to
    // the caller.
    if (!Show_Commentary_Damage(tab, verse_text)) throw;
    return;
  }
  const bool found = !ranges.empty();
  if (found) {
    const std::string narrowest = Narrowest_Range(work, ranges);
    // An empty answer keeps the text that was looked up, so the tab never receives an empty
    // reference from here.
    if (!narrowest.empty()) text = narrowest;
  }
  if (!found && tab_data->Study_Note_Pane) {
    pane->Set_Caption_Text(app_core::Reference_Work_Name(work));
    tab_data->Shown_Key = 0;
    tab->Reference_Text = verse_text;
    Show_Missing_Entry(verse_text, Commentary_Level_Word(DK_Commentary_Verse), DK_Commentary_Verse, tab);
    tab_data->Approximate = true;
  } else if (found) {
    tab->Reference_Text = text;
    // For a search hit the reference is updated but the tab is not shown again from here.
    if (!search_hit) Reshow_Commentary(tab);
  }
  pane->Set_Caption_Text(app_core::Reference_Work_Name(work));
}

TTabbed_Commentary_Template::TTabbed_Commentary_Template()
    : TPane_Template("Tabbed Commentary", TABBED_COMMENTARY_BASE_CODE) {}

void TTabbed_Commentary_Template::Execute(int32_t number, app_script::TScript_Control* control,
                                          app_script::TScript_Cell& data) {
  // Numbers from 500 to 32767 are reported as invalid and go no further; 499 and 32768 still reach
  // the base template.
  if (number >= 500 && number <= 32767) {
    app_script::Report_Invalid_Script("Tabbed Commentary ", number);
    return;
  }
  TPane_Template::Execute(number, control, data);
}

// True is returned even when the control is not a pane, in which case nothing is built.
bool TTabbed_Commentary_Template::Build(app_script::TScript_Control* control) {
  if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) Build_Tabbed_Commentary_Pane(pane);
  return true;
}

bool TTabbed_Commentary_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                         app_script::TScript_Cell& cell) {
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  // Data is found only for a non-null pane, so the cases after the check for missing data can use
  // pane directly.
  TTabbed_Commentary_Data* data = Tabbed_Commentary_Data(pane);
  // Handled before the data check, because an open may arrive with no control or with one not
  // built yet; the pane that gets built is the target.
  if (number == app_script::Script_Open) {
    // The tabbed pane opens as the commentary pane does, in a pane built as this template.
    // Without a target the pane fills a window of its own for the work.
    auto* record = reinterpret_cast<app_script::TScript_Open_Record*>(cell);
    auto* target = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
    const int32_t commentaries = app_core::Category_List().Find_Kind(DK_Commentary);
    const int32_t category = record && record->Category >= 0 ? record->Category : commentaries;
    int32_t work = record ? record->Reference_Work : -1;
    // A record without a work falls back to the first work of the category chosen above.
    if (work < 0) work = app_core::Next_Work_In_Category(category, -1);
    const bool opened = target == nullptr;
    if (opened) {
      if (work < 0) {
        app_core::Log_Error("No default commentary");
        return true;
      }
      QWidget* window = app_core::Open_Window(work, "", COMMENTARY_WINDOW_KIND);
      app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(window);
      // The new window may offer no usable content pane; the open then ends without building
      // anything.
      target = face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
      if (!target) return true;
    }
    // Work, category and reference are set before the build, which reads all three and passes them
    // to the tabs.
    if (work >= 0) target->Set_Pane_Reference_Work(work);
    target->Category_Index = category;
    if (record) target->Reference_Text = record->Text;
    // An open that names no place (a bookshelf item carries only the work) starts where the
    // classic Commentary window would offer: the current verse when the work has a note there,
    // else the work's first entry.
    if (target->Reference_Text.empty() && work >= 0) target->Reference_Text = First_Commentary_Range(work);
    Build_Tabbed_Commentary_Pane(target);
    if (opened) target->setVisible(true);
    // The data is fetched again from the target, as the build has just created it. Without a
    // reference there is no place to show.
    if (TTabbed_Commentary_Data* opened_data = Tabbed_Commentary_Data(target))
      if (opened_data->Verse_Pane && !target->Reference_Text.empty()) Reshow_Commentary(opened_data->Verse_Pane);
    return true;
  }
  // Key translation is the same as in a plain commentary pane, so that category does it, whether
  // or not this pane has been built.
  if (number == app_script::Script_Translate_Key) {
    app_script::Execute_Script(COMMENTARY_PANE_CATEGORY, number, control, cell);
    return true;
  }
  // A control without tab data can still use the built-in commands; the cases below all need the
  // tabs.
  if (!data) {
    if (Run_Built_In(number, control, cell)) return true;
    return false;
  }
  switch (number) {
    case app_script::Script_Dispatcher: follow_bible_reference(pane, *data, cell); return true;
    case 20: close_button(pane); return true;
    case SCRIPT_SET_REFERENCE_WORK:
      if (data->Verse_Pane) {
        // The work is copied to the tab first, then the command makes the tab act on it. The same
        // order holds for the reference text in the next case.
        data->Verse_Pane->Set_Pane_Reference_Work(pane->Work_Index());
        data->Verse_Pane->Send_Command(SCRIPT_SET_REFERENCE_WORK);
      }
      return true;
    case app_script::Script_Set_Reference:
      if (data->Verse_Pane) {
        data->Verse_Pane->Reference_Text = pane->Reference_Text;
        data->Verse_Pane->Send_Command(app_script::Script_Set_Reference);
      }
      return true;
    case app_script::Script_Visibility: {
      TCommentary_Pane_Data* verse = Commentary_Pane_Data(data->Verse_Pane);
      // Catches up with a verse that was recorded while the pane was hidden. Only study-note panes
      // do this, and only once a verse is known.
      if (pane->isVisible() && verse && verse->Study_Note_Pane && verse->Bible_Key >= 0)
        Show_Commentary_Verse(pane, verse->Bible_Key, false);
      return true;
    }
    case 60: {
      // Command 60 goes to the tab that contains the focused widget. If none does, or nothing has
      // the focus, the verse tab receives it.
      TVLDR_Control* target = data->Verse_Pane;
      for (TVLDR_Control* tab : tabs_of(*data))
        if (tab->isAncestorOf(QApplication::focusWidget())) target = tab;
      if (target) target->Send_Command(60, cell);
      return true;
    }
    case SCRIPT_CURRENT_CONTEXT: {
      if (!data->Verse_Pane) return true;
      const uint32_t verse = app_core::Parse_Bible_Reference(data->Verse_Pane->Reference_Text);
      // A reference that does not parse to a verse sends nothing, so the current context stays as
      // it was.
      if (verse != NO_KEY) pane->Send_Bible_Reference(verse);
      return true;
    }
    case app_script::Script_Request_Caption_Change: {
      // The cell carries the child pane that asks. A child with no alternate caption leaves the
      // present caption alone.
      auto* child = reinterpret_cast<TVLDR_Control*>(cell);
      if (child && !child->Alternate_Caption.empty()) pane->Set_Caption_Text(child->Alternate_Caption);
      return true;
    }
    case TABBED_TAB_FOCUSED: {
      auto* tab = reinterpret_cast<TVLDR_Control*>(cell);
      if (!tab) return true;
      const std::string name = app_core::Reference_Work_Name(tab->Work_Index());
      TCommentary_Pane_Data* tab_data = Commentary_Pane_Data(tab);
      // A study-note tab names its work on the tabbed pane itself; any other tab puts the name on
      // the parent's caption.
      if (tab_data && tab_data->Study_Note_Pane) pane->Set_Caption_Text(name);
      else if (TVLDR_Control* parent = pane->Parent_Pane()) parent->Set_Pane_Caption(name);
      return true;
    }
    case TABBED_TAB_WORK_CHANGED: {
      QWidget* current = app_core::Get_Current_Pane();
      // The pane takes over a tab's new work only if that tab is the current pane. Changes made in
      // the other tabs, such as those pushed down by the pane itself, do not alter the pane's
      // work.
      for (TVLDR_Control* tab : tabs_of(*data))
        if (tab == current) {
          pane->Set_Pane_Reference_Work(tab->Work_Index());
          pane->Set_Caption_Text(app_core::Reference_Work_Name(tab->Work_Index()));
        }
      return true;
    }
    case TABBED_STUDY_NOTE_MODE: study_note_mode(pane, *data); return true;
    default: break;
  }
  // Whatever the switch does not handle falls through to the built-in commands, whose answer tells
  // whether the number was known.
  return Run_Built_In(number, pane, cell);
}

namespace {
// Owns the template between Start_Tabbed_Commentary_Pane and Finish_Tabbed_Commentary_Pane.
// Starting again replaces the former object, and finishing without a start does nothing.
std::unique_ptr<TTabbed_Commentary_Template> tabbed_template;
}

void Start_Tabbed_Commentary_Pane() {
  tabbed_template = std::make_unique<TTabbed_Commentary_Template>();
  tabbed_template->Start();
}

void Finish_Tabbed_Commentary_Pane() { tabbed_template.reset(); }

}  // namespace app_panes
