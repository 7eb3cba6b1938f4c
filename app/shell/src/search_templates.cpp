/*
 * Ties the search pane and the list of search results to the command system: it registers both as
 * pane templates, builds their panes and runs the commands sent to them. Start_Search_Templates
 * creates the templates, and Finish_Search_Templates frees them and the popup menu. A row picked
 * in the list goes through select_hit, which tells the other panes, while go_to_hit moves the
 * focus; step_to runs both in that order. They share the results data stored on the pane, whose
 * Hit_Pane remembers the pane opened for earlier hits.
 */
#include "app_shell/search_templates.h"

#include <QCursor>
#include <memory>
#include <utility>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/category_pane.h"
#include "app_core/clipboard_copy.h"
#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/program_controls.h"
#include "app_panes/template_registration.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_shell/document_window.h"
#include "app_shell/menu_item.h"
#include "app_shell/search_control.h"
#include "app_shell/search_results.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"

namespace app_shell {

namespace {

using app_script::TVLDR_Control;

constexpr int32_t SEARCH_PANE_CATEGORY = -42, SEARCH_RESULTS_CATEGORY = -15;
constexpr int32_t SCRIPT_SEARCH_PANE = 211, SCRIPT_FIND_NEXT = 182;
constexpr int32_t NEXT_REFERENCE = 58, PREVIOUS_REFERENCE = 59;
// The global commands the properties menu offers: the text styles and the pane's help.
constexpr int32_t SCRIPT_FC = 170, SCRIPT_HELP = 13;

// The results list's properties menu; a new one replaces the last.
std::unique_ptr<TVLDR_Popup_Menu>& properties_menu() {
  static std::unique_ptr<TVLDR_Popup_Menu> menu;
  return menu;
}

void free_properties_menu() {
  std::unique_ptr<TVLDR_Popup_Menu>& menu = properties_menu();
  if (!menu) return;
  // The items are freed through the menu, so this has to come before the menu itself is destroyed.
  Free_Menu_Items(menu.get());
  menu.reset();
}

// The properties menu at the mouse cursor: Text Styles and Pane Help, each with its hint and help.
void show_properties_menu() {
  free_properties_menu();
  std::unique_ptr<TVLDR_Popup_Menu>& menu = properties_menu();
  menu = std::make_unique<TVLDR_Popup_Menu>(nullptr);
  const struct {
    std::string caption;
    const char* hint_key;
    const char* hint;
    int32_t command;
    int32_t help;
    const char* class_name;
  } items[] = {
      {foundation::Msg_Text_Styles_911(), "Search_Results\\Text_Styles", "Manage text styles", SCRIPT_FC, 1634, "*"},
      {foundation::Msg_Pane_Help_897(), "Search_Results\\Pane_Help", "Pane Help", SCRIPT_HELP, 1631,
       "Search Results Pane"},
  };
  for (const auto& i : items) {
    app_core::TProgram_Menu_Item* item = app_core::Create_Menu_Item(
        i.caption, app_core::Load_Hint(i.hint_key, i.hint, std::nullopt, true), 0, {app_core::GLOBAL_COMMANDS, i.command},
        true, true);
    item->Class_Name = i.class_name;
    item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, i.help);
    menu->addAction(item->Action());
  }
  const QPoint at = QCursor::pos();
  menu->Popup(at.x(), at.y());
}

std::unique_ptr<TSearch_Pane_Template> search_pane_template;
std::unique_ptr<TSearch_Results_Pane_Template> search_results_template;

// The document window that holds the control; nullptr outside one.
TVLDR_Window* window_of(QWidget* control) {
  for (QWidget* up = control; up; up = up->parentWidget())
    if (auto* window = dynamic_cast<TVLDR_Window*>(up)) return window;
  return nullptr;
}

// The template's own command, as the pane's command state knows it (category -1, base + number).
app_script::TScript_Id own_command(int32_t number) {
  // Uses the same sum as the buttons and menu entries made in Register, so enabling a command here
  // reaches the ids those were given.
  return {app_script::GLOBAL_CATEGORY, SEARCH_RESULTS_BASE_CODE + number};
}

void set_help(QWidget* control) {
  if (control) control->setProperty(app_core::HELP_CONTEXT_PROPERTY, SEARCH_PANE_HELP_CONTEXT);
}

// The list of the results pane, with its data; nullptr for a pane that is not one.
TSearch_Control* list_of(app_script::TScript_Control* pane) {
  TSearch_Results_Data* data = Search_Results_Data(pane);
  return data && data->Box ? data->Box->Search_Control() : nullptr;
}

// The reference texts of the hits (all of them, or the selected one) with CR LF after each.
std::string hit_references(TSearch_Control& list, bool all) {
  std::string text;
  // With all set, an empty list gives the range 0 to -1 and the loop does not run. Otherwise both
  // ends are the selected row, so row 3 gives one line, and no selection gives -1 and the early
  // return with empty text.
  const int32_t first = all ? 0 : list.ItemIndex(), last = all ? list.Count() - 1 : list.ItemIndex();
  if (first < 0) return text;
  for (int32_t i = first; i <= last; ++i)
    text += app_core::Reference_Text_For_Kind(list.Search_Hit_Reference_Work(i), list.Search_Hit_Key_Kind(i),
                                              list.Search_Hit_Key(i)) +
            "\r\n";
  return text;
}

// The pane takes the hit as its template follows a dispatch (a Bible pane shows the verse,
// rewrites its caption and passes the dispatch on to the panes that follow it).
void send_hit(TVLDR_Control& target, const app_script::TDispatch& d) {
  target.Send_Dispatcher(d.Source, d.Work, d.Paragraph, d.Reference, d.Text, d.Offset, d.Key, d.Link_Kind, d.Kind);
}

// Script_Select: the pane follows the hit's work, the linked panes get the hit, Find Next follows
// the hit's place and the pane's reference text becomes the hit's.
void select_hit(TVLDR_Control* pane, TSearch_Control& list) {
  // Comes before the selection check, so the reference work is set even when no row is selected;
  // the rest needs a hit.
  pane->Set_Pane_Reference_Work(list.Search_Hit_Reference_Work());
  if (list.ItemIndex() < 0) return;
  TVLDR_Window* window = window_of(pane);
  // The window's own search pane dispatches to the pane the window linked it to.
  if (window && window->Search_Box() && window->Search_Box()->Search_Control() == &list) {
    window->Dispatch_Selected_Hit();
  } else {
    app_script::TDispatch dispatch;
    // Another list builds one dispatch and sends it on two ways: straight to the pane its hits
    // opened, if there is one, then through the dispatcher with this pane as the source.
    Make_Search_Hit_Dispatch(pane, list, dispatch);
    if (TSearch_Results_Data* data = Search_Results_Data(pane); data && data->Hit_Pane) send_hit(*data->Hit_Pane, dispatch);
    app_script::Dispatcher().Dispatch(pane, dispatch);
    // Find Next needs a row below the selected one: of 5 hits, row 3 leaves it enabled (3 < 4) and
    // row 4 turns it off.
    app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, SCRIPT_FIND_NEXT},
                                  list.ItemIndex() < list.Count() - 1);
  }
  pane->Set_Reference_Text(
      app_core::Reference_Text_For_Kind(list.Search_Hit_Reference_Work(), list.Search_Hit_Key_Kind(), list.Search_Hit_Key()));
  pane->Enable_Command(own_command(SEARCH_COPY), true);
  // A negative index means the work was not found. It is ruled out first, so it cannot match a
  // pane whose own index is negative.
  const int32_t kjv = app_core::Find_Fixed_Work("King James Version");
  pane->Enable_Command(own_command(SEARCH_SHOW_STRONGS), kjv >= 0 && pane->Work_Index() == kjv && list.Show_Lexicon());
}

// A pane for the selected hit (tabbed arrangement): the hits and the list's caption handed to it,
// then moved to the hit; nullptr when none could be opened.
TVLDR_Control* open_hit_pane(TVLDR_Control* pane, TSearch_Control& list) {
  const int32_t key = list.Search_Hit_Key();
  if (key < 0) return nullptr;
  const int32_t work = list.Search_Hit_Reference_Work();
  const uint8_t kind = list.Search_Hit_Key_Kind();
  TVLDR_Control* opened = nullptr;
  // A failure to open is logged and ends as nullptr, the same as a pane of another type, so the
  // caller has one result to test.
  try {
    opened = dynamic_cast<TVLDR_Control*>(app_core::Open_Category_Pane(pane, work, kind, key, true));
  } catch (const std::exception& error) {
    app_core::Log_Error(std::string("The search hit could not be opened: ") + error.what());
  }
  if (!opened) return nullptr;
  // The pane gets the hits before the link is stored. From then on Hit_Pane names it, and later
  // hits reuse it instead of opening another; go_to_hit sends the hit itself after the return.
  opened->Set_Search_Hits(pane->Work_Index(), list.Hit_List(), pane->Caption_Title(), true);
  Link_Search_Results(pane, opened);
  return opened;
}

// Script_Activate_Text: the window's own search pane gives the focus to the pane it serves. Another
// list moves the pane it serves to the hit and gives it the focus: in the tabbed arrangement the
// pane the list's hits opened (a new one when that is gone), in the classic one the linked pane
// (or its current sub-pane).
void go_to_hit(TVLDR_Control* pane, TSearch_Control& list) {
  TVLDR_Window* window = window_of(pane);
  if (window && window->Search_Box() && window->Search_Box()->Search_Control() == &list) {
    // No hit is sent here: select_hit passes it on through the window, and this branch just moves
    // the focus.
    if (window->Search_Target()) app_core::Set_Focus_Destination(window->Search_Target());
    return;
  }
  if (list.ItemIndex() < 0) return;
  TSearch_Results_Data* data = Search_Results_Data(pane);
  if (!app_core::Classic_UI) {
    // A null here means no pane has been opened for this list yet or the last one is gone. A new
    // one is then opened, linked and sent the same dispatch an existing pane would get; if that
    // fails, the focus stays where it is.
    TVLDR_Control* target = data ? data->Hit_Pane.data() : nullptr;
    if (target) {
      app_script::TDispatch dispatch;
      Make_Search_Hit_Dispatch(pane, list, dispatch);
      send_hit(*target, dispatch);
    } else {
      target = open_hit_pane(pane, list);
      if (!target) return;
      app_script::TDispatch dispatch;
      Make_Search_Hit_Dispatch(pane, list, dispatch);
      send_hit(*target, dispatch);
    }
    app_core::Set_Focus_Destination(target);
    return;
  }
  // The classic arrangement sends nothing from here, as select_hit does the dispatching. The focus
  // goes to the current sub-pane of the linked pane, or to the linked pane itself when the cast
  // finds none.
  if (TVLDR_Control* linked = pane->Linked_Pane) {
    auto* sub = dynamic_cast<TVLDR_Control*>(linked->Current_Focus_Child());
    app_core::Set_Focus_Destination(sub ? sub : linked);
  }
}

// Selects the row and handles it as the user's selection, then goes to it.
void step_to(TVLDR_Control* pane, TSearch_Control& list, int32_t row) {
  // The row has to be set first, because both calls below read the selected hit from the list.
  list.SetItemIndex(row);
  select_hit(pane, list);
  go_to_hit(pane, list);
}

}  // namespace

// Describes the selected hit, so the callers here check ItemIndex first. A Bible hit goes out with
// work -1 in place of its own reference work, while a hit of another kind names its work.
void Make_Search_Hit_Dispatch(QWidget* source, TSearch_Control& list, app_script::TDispatch& dispatch) {
  const uint8_t kind = list.Search_Hit_Key_Kind();
  app_script::Make_Dispatch(source, kind == foundation::DK_Bible ? -1 : list.Search_Hit_Reference_Work(), kind, dispatch,
                            list.Search_Hit_Offset(), TVLDR_Control::DISPATCH_SEARCH_HIT, list.Search_Hit_Tag(),
                            list.Search_Hit_Context_Text(), uint32_t(list.Search_Hit_Section()),
                            uint32_t(list.Search_Hit_Key()));
}

void Link_Search_Results(TVLDR_Control* results, TVLDR_Control* pane) {
  if (TSearch_Results_Data* data = Search_Results_Data(results)) data->Hit_Pane = pane;
}

// The type of the pane's data decides whether it is a results pane: a null pane, no data and data
// of another type all give nullptr. The pane keeps ownership, so the pointer is good until its
// Pane_Data is replaced or destroyed.
TSearch_Results_Data* Search_Results_Data(app_script::TScript_Control* pane) {
  return pane ? dynamic_cast<TSearch_Results_Data*>(pane->Pane_Data.get()) : nullptr;
}

// Build passes the result of a cast, so null is expected and ignored. The bound codes are base
// plus script number and must use the base the template is constructed with, as Handle compares
// plain script numbers.
void Build_Search_Pane(TVLDR_Control* pane) {
  if (!pane) return;
  pane->Set_Script_Name("Search Pane");
  pane->Bind_Command_Script(app_script::Script_Close_Button, app_script::GLOBAL_CATEGORY,
                            SEARCH_PANE_BASE_CODE + app_script::Script_Close_Button);
  pane->Bind_Command_Script(app_script::Script_Open, app_script::GLOBAL_CATEGORY,
                            SEARCH_PANE_BASE_CODE + app_script::Script_Open);
  pane->Set_Close_Button_Visible(true);
  set_help(pane);
  set_help(pane->Content());
}

void Build_Search_Results_Pane(TVLDR_Control* pane, TSearch_Box* box) {
  if (!pane) return;
  pane->Set_Script_Name("Search Results Pane");
  app_panes::Bind_Template_Commands(*pane, SEARCH_RESULTS_BASE_CODE,
                                    {app_script::Script_Select, app_script::Script_Activate_Text,
                                     app_script::Script_Properties, app_script::Script_Focus, NEXT_REFERENCE,
                                     PREVIOUS_REFERENCE});
  set_help(pane);
  set_help(box);
  // Both commands work on a selected hit, so they stay off until select_hit turns Copy on and
  // decides about Show Strongs.
  pane->Enable_Command(own_command(SEARCH_COPY), false);
  pane->Enable_Command(own_command(SEARCH_SHOW_STRONGS), false);
  // This data is how Search_Results_Data recognises the pane; until it is set, or when the box is
  // null, Handle passes every command to the built-ins. Building again replaces it and forgets the
  // remembered Hit_Pane.
  auto data = std::make_unique<TSearch_Results_Data>();
  data->Box = box;
  pane->Pane_Data = std::move(data);
}

// ---- the Search Pane ----

TSearch_Pane_Template::TSearch_Pane_Template() : TPane_Template("Search Pane", SEARCH_PANE_BASE_CODE) {}

bool TSearch_Pane_Template::Register(app_script::TScript_Cell&) {
  app_script::TScript_Class* script_class = app_panes::Template_Class("Search Pane");
  if (!script_class) return true;
  app_panes::Declare_Template_Groups("Search_Pane", "");
  script_class->Template_Toolbar_Group = "Search_Pane";
  script_class->No_Search = true;
  return true;
}

bool TSearch_Pane_Template::Build(app_script::TScript_Control* pane) {
  Build_Search_Pane(dynamic_cast<TVLDR_Control*>(pane));
  return true;
}

bool TSearch_Pane_Template::Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) {
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  if (!pane) return false;
  switch (number) {
    case app_script::Script_Close_Button:
      // The global toggle is unchecked along with the hiding, so that it does not go on showing
      // the pane as open. A document window hides the pane itself; elsewhere the parent widget is
      // hidden, if there is one.
      app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, SCRIPT_SEARCH_PANE}, false);
      if (TVLDR_Window* window = window_of(pane))
        window->Hide_Search_Pane();
      else if (pane->parentWidget())
        pane->parentWidget()->hide();
      return true;
    case SEARCH_PANE_FIND_NEXT:
      if (TVLDR_Window* window = window_of(pane)) window->Search_Find_Next();
      return true;
    default: return Run_Built_In(number, control, data);
  }
}

// ---- the Search Results Pane ----

TSearch_Results_Pane_Template::TSearch_Results_Pane_Template()
    : TPane_Template("Search Results Pane", SEARCH_RESULTS_BASE_CODE) {}

// Declares the toolbar group first, then adds the buttons to it, then fills the submenu. A button
// and the menu entry for the same action share one code, base plus number, so both lead to the
// same case of Handle.
bool TSearch_Results_Pane_Template::Register(app_script::TScript_Cell&) {
  const std::string name = "Search Results Pane", group = "Search_Results_Pane";
  app_script::TScript_Class* script_class = app_panes::Template_Class(name);
  if (!script_class) return true;
  app_panes::Declare_Template_Groups(group, "");
  app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(foundation::Msg_Search_Results_896(), 0);
  script_class->Template_Toolbar_Group = group;
  script_class->No_Search = true;
  script_class->Display_Navigation_When_Focused = true;
  if (submenu) script_class->Menu_Item = submenu->Action();
  const int32_t base = SEARCH_RESULTS_BASE_CODE;
  app_panes::Add_Template_Buttons(name, group,
                                  {{"CC_BUTTON", 1, base + SEARCH_COPY, 3050, "Search_Results\\Copy_Button",
                                    "Copy the highlighted reference to clipboard", "No references present", 0}});
  app_panes::Add_Template_Buttons(
      name, group,
      {{"AA_BUTTON", 1, base + SEARCH_COPY_ALL, 3051, "Search_Results\\Copy_All_Button",
        "Copy all references to the clipboard", "No references present", 0, false, true},
       {"CCL_BUTTON", 1, base + SEARCH_COPY_LIST, 3052, "Search_Results\\Copy_List_Button",
        "Copy reference list to the clipboard", "No references present", 0, false, true},
       {"SHOW_STRONGS_BUTTON", 2, base + SEARCH_SHOW_STRONGS, 3053, "Search_Results\\Show_Strongs_Button",
        "Show Strongs definition", "No Strongs numbers present", 0, false, true}});
  // The submenu is optional: without it the buttons are still added and the class gets no
  // Menu_Item.
  if (!submenu) return true;
  app_panes::Add_Submenu_Entries(
      *submenu,
      {{foundation::Msg_Copy_To_Clipboard_776(), base + SEARCH_COPY, 3055, "Search_Results\\Copy",
        "Copy the highlighted reference to clipboard", false, name},
       {foundation::Msg_Copy_All_777(), base + SEARCH_COPY_ALL, 3056, "Search_Results\\Copy_All",
        "Copy all references to the clipboard", false, name},
       {foundation::Msg_Copy_Reference_List_789(), base + SEARCH_COPY_LIST, 3052, "Search_Results\\Copy_List",
        "Copy reference list to the clipboard", false, name},
       {foundation::Msg_Show_Strongs_902(), base + SEARCH_SHOW_STRONGS, 3054, "Search_Results\\Show_Strongs",
        "Show Strongs definition", false, name}});
  return true;
}

bool TSearch_Results_Pane_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                           app_script::TScript_Cell& data) {
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  TSearch_Control* list = list_of(control);
  if (!pane || !list) return Run_Built_In(number, control, data);
  TSearch_Results_Data& results = *Search_Results_Data(control);
  switch (number) {
    // The two commands for the whole list depend on its count, so they are set anew each time this
    // command arrives.
    case app_script::Script_Focus:
      Run_Built_In(number, control, data);
      pane->Enable_Command(own_command(SEARCH_COPY_ALL), list->Count() > 0);
      pane->Enable_Command(own_command(SEARCH_COPY_LIST), list->Count() > 0);
      return true;
    case app_script::Script_Select: select_hit(pane, *list); return true;
    case app_script::Script_Activate_Text: go_to_hit(pane, *list); return true;
    case app_script::Script_Properties: show_properties_menu(); return true;
    case NEXT_REFERENCE: {
      TVLDR_Window* window = window_of(pane);
      // The flag is spent by the first call, whatever else holds. With it set, the info panel
      // visible and row 0 selected, the first Next handles row 0 itself and the second goes to row
      // 1; with the panel hidden the first already goes to row 1. No selection is -1, so Next
      // starts at row 0, and an empty list (-1 < -1) does nothing.
      const bool pending = std::exchange(results.First_Pending, false);
      if (pending && window && window->Info_Panel_Visible() && list->ItemIndex() >= 0)
        step_to(pane, *list, list->ItemIndex());
      else if (list->ItemIndex() < list->Count() - 1)
        step_to(pane, *list, list->ItemIndex() + 1);
      return true;
    }
    case PREVIOUS_REFERENCE:
      // Row 0 and no selection both stay where they are; there is no wrap to the end.
      if (list->ItemIndex() > 0) step_to(pane, *list, list->ItemIndex() - 1);
      return true;
    case SEARCH_COPY:
    case SEARCH_COPY_ALL: {
      const std::string text = hit_references(*list, number == SEARCH_COPY_ALL);
      app_core::Copy_To_Clipboard(text, text, text);
      return true;
    }
    case SEARCH_COPY_LIST: Copy_Search_List(*list); return true;
    case SEARCH_SHOW_STRONGS: Show_Hit_Strongs(pane, *list); return true;
    default: return Run_Built_In(number, control, data);
  }
}

void Start_Search_Templates() {
  search_pane_template = std::make_unique<TSearch_Pane_Template>();
  search_pane_template->Start();
  search_results_template = std::make_unique<TSearch_Results_Pane_Template>();
  search_results_template->Start();
}

// Null until the menu is first shown and after Finish_Search_Templates. The menu stays owned here,
// and showing it again destroys the one returned earlier.
QMenu* Search_Properties_Menu() { return properties_menu().get(); }

void Finish_Search_Templates() {
  free_properties_menu();
  search_results_template.reset();
  search_pane_template.reset();
}

}  // namespace app_shell
