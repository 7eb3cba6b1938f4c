/*
 * Opens and runs a window that shows a tabbed commentary beside a partner Bible. Opening settles
 * the work, the passage and the window, stores them on the window and then runs Script_Init on it,
 * for which the template's Build makes the tabs, the partner, their dispatch links and the
 * splitter. Later commands reach the template's Handle, which reads the verse from the verse tab
 * and passes it to the partner. Both sides share the TCommentary_Window_Data kept in the window's
 * Pane_Data, so commands that need it are refused until the build has attached it.
 */
#include "app_panes/commentary_window.h"

#include <algorithm>
#include <memory>

#include "app_core/application_errors.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_display/layout.h"
#include "app_display/splitter.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"

namespace app_panes {

using app_script::TVLDR_Control;
using foundation::DK_Bible;
using foundation::DK_Commentary;

namespace {

// Results of Parse_Bible_Reference are compared with this directly, so it must stay the value that
// function gives for text without a verse.
constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

// Null until data.Tabs is set, and also when the tabs carry no tabbed data or have no verse tab,
// so callers must test the result.
TVLDR_Control* verse_tab(TCommentary_Window_Data& data) {
  TTabbed_Commentary_Data* tabs = data.Tabs ? Tabbed_Commentary_Data(data.Tabs) : nullptr;
  return tabs ? tabs->Verse_Pane.data() : nullptr;
}

// The verse tab's reference text as a verse key; NO_KEY when it names none.
uint32_t verse_of_tabs(TCommentary_Window_Data& data) {
  TVLDR_Control* tab = verse_tab(data);
  return tab ? app_core::Parse_Bible_Reference(tab->Reference_Text) : NO_KEY;
}

// The Bible pane of the partner: a combination pane's inner Bible pane, else the partner itself.
TVLDR_Control* partner_bible(TCommentary_Window_Data& data) {
  if (TCombination_Data* combination = Combination_Data(data.Partner)) return combination->Bible_Pane;
  return data.Partner;
}

// The partner's Bible goes to the verse (a Bible pane takes it as its reference text).
void send_partner(TCommentary_Window_Data& data, uint32_t verse) {
  TVLDR_Control* bible = partner_bible(data);
  if (!bible || verse == NO_KEY) return;
  // The text goes in first, because the command carries no verse of its own.
  bible->Reference_Text = app_core::Bible_Reference_Text(verse);
  bible->Send_Command(app_script::Script_Set_Reference);
}

void focus_partner(TCommentary_Window_Data& data) {
  TVLDR_Control* bible = partner_bible(data);
  if (bible && bible->Editor()) app_core::Set_Focus_Destination(bible->Editor());
}

// Command 10: the splitter keeps its share and its bounds within the window's width.
void size_window(TVLDR_Control* window, TCommentary_Window_Data& data) {
  // The window's data is attached before the splitter is made, so a size command arriving in
  // between has nothing to fit.
  if (!data.Splitter) return;
  Fit_Partner_Splitter(window, data.Splitter);
  window->Renew_Constraints();
}


}  // namespace

// Null for a null window and for a pane whose data is of another type; Handle relies on this to
// turn away panes that are not built as commentary windows.
TCommentary_Window_Data* Commentary_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TCommentary_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

// The work, Data_Kind and Reference_Text must already be on the window, as Open_Commentary_Window
// puts them there, since they are copied to the tabs before the tabs are initialised.
void Build_Commentary_Window(TVLDR_Control* window) {
  window->Set_Script_Name("Commentary");
  window->setProperty(app_core::HELP_CONTEXT_PROPERTY, COMMENTARY_WINDOW_HELP_CONTEXT);
  auto owned = std::make_unique<TCommentary_Window_Data>();
  // The reference stays good after the move below, which hands over the pointer and leaves the
  // object where it is.
  TCommentary_Window_Data& data = *owned;
  window->Pane_Data = std::move(owned);
  // Only a negative index is replaced; a category chosen by the opener stays.
  if (window->Category_Index < 0) window->Category_Index = app_core::Category_List().Find_Kind(DK_Commentary);

  TVLDR_Control* tabs = window->Add_Blank_Child(true, true);
  tabs->Data_Kind = window->Data_Kind;
  tabs->Category_Index = window->Category_Index;
  if (window->Work_Index() >= 0) tabs->Set_Pane_Reference_Work(window->Work_Index());
  // The partner: the first Bible, as the combination pane where one is built, else a Bible pane.
  const int32_t bible = app_core::Next_Work_In_Category(app_core::Category_List().Find_Kind(DK_Bible), -1);
  // When no combination pane results, a plain editor child is added and initialised as a Bible
  // pane. If the catalogue has no Bible (bible is -1) that step is skipped too, and partner may
  // stay null, which the code below has to allow for.
  TVLDR_Control* partner = window->Add_Work_Child(bible, true);
  if (!partner && bible >= 0) {
    partner = window->Add_Editor_Child(bible, "");
    app_script::TScript_Cell cell = app_script::No_Argument;
    app_script::Execute_Script(BIBLE_PANE_CATEGORY, app_script::Script_Init, partner, cell);
  }
  data.Partner = partner;
  TVLDR_Control* partner_pane = partner_bible(data);
  data.Partner_Content = partner_pane ? partner_pane->Content() : nullptr;
  // The link and the reference text are set before Script_Init so that they are in place while the
  // tabs are being built.
  tabs->Linked_Pane = partner;
  tabs->Reference_Text = window->Reference_Text;
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(TABBED_COMMENTARY_CATEGORY, app_script::Script_Init, tabs, cell);
  // From here on verse_tab and verse_of_tabs can find the verse tab; before this they give null
  // and NO_KEY.
  data.Tabs = tabs;

  if (app_script::Dispatcher_Exists()) {
    app_script::TDispatcher& dispatcher = app_script::Dispatcher();
    // Moves are linked both ways between window and tabs; the dispatch that Open_Commentary_Window
    // forwards from the window at its end counts on the first of the two links.
    dispatcher.Add_Link(window, tabs, TVLDR_Control::DISPATCH_MOVE);
    dispatcher.Add_Link(tabs, window, TVLDR_Control::DISPATCH_MOVE);
  }
  TVLDR_Control* verse = verse_tab(data);
  if (verse && verse->Editor()) app_core::Set_Focus_Destination(verse->Editor());
  if (verse) Reshow_Commentary(verse);
  // Each tab that exists is linked to the partner one way, so a move in a tab goes to the Bible,
  // while no link back from the partner is made here.
  if (TTabbed_Commentary_Data* tab_data = Tabbed_Commentary_Data(tabs))
    if (partner && app_script::Dispatcher_Exists())
      for (TVLDR_Control* tab : {tab_data->Book_Pane.data(), tab_data->Chapter_Pane.data(), tab_data->Verse_Pane.data()})
        if (tab) app_script::Dispatcher().Add_Link(tab, partner, TVLDR_Control::DISPATCH_MOVE);
  // The starting verse is sent directly, not over the links just made. If the tabs' text names no
  // verse, the partner stays where it is.
  send_partner(data, verse_of_tabs(data));
  // A combination partner passes the verse on to the panes linked to it (its study notes).
  if (Combination_Data(partner) && verse_of_tabs(data) != NO_KEY) {
    app_script::TScript_Cell verse_cell = app_script::TScript_Cell(verse_of_tabs(data));
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY, COMBINATION_PANE_BASE_CODE + COMBINATION_SEND_KEY, partner,
                               verse_cell);
  }

  // The splitter between the tabs and the partner.
  display::TVLDR_Splitter* splitter = New_Partner_Splitter(window, true);
  // Kept in the data before the closing size_window call, which would otherwise return at once.
  data.Splitter = splitter;
  Tie_Partners(window, tabs, partner, splitter);
  splitter->show();

  // Each command bound here has its own case in Handle; 31 is accepted there without effect.
  Bind_Template_Commands(*window, COMMENTARY_WINDOW_BASE_CODE,
                         {app_script::Script_Size, 31, SCRIPT_CURRENT_CONTEXT});
  window->Set_Pane_Caption(app_core::Reference_Work_Name(tabs->Work_Index()));
  size_window(window, data);
}

// Returns the window, or null when the category has no work, the range question is declined or no
// window can be opened. The record may be null, in which case the first commentary is taken. A
// pane given as the record's Target is built anew in place instead of a new window being opened.
TVLDR_Control* Open_Commentary_Window(app_script::TScript_Open_Record* record) {
  const int32_t commentaries = app_core::Category_List().Find_Kind(DK_Commentary);
  const int32_t category = record && record->Category >= 0 ? record->Category : commentaries;
  int32_t work = record ? record->Reference_Work : -1;
  const bool work_given = work >= 0;
  if (work < 0) work = app_core::Next_Work_In_Category(category, -1);
  if (work < 0) {
    // The category can be -1 or past the end of the list here, so the index is checked before the
    // caption is read; the logged name is then empty.
    const std::string caption =
        category >= 0 && category < app_core::Category_List().Count() ? app_core::Category_List().Get_Item(category)->Caption : "";
    app_core::Log_Error("No default " + caption);
    return nullptr;
  }
  std::string text = record ? record->Text : std::string();
  const int32_t key = record ? record->Key : -1;
  // A text given in the record wins over its key. With an empty text, key 0 or above is turned
  // into reference text; with key -1 the text stays empty and the user is asked, with the work's
  // first range as the proposal.
  if (text.empty() && key >= 0) text = app_core::Bible_Reference_Text(uint32_t(key));
  if (text.empty()) {
    (void)work_given;
    text = First_Commentary_Range(work);
    if (!Ask_Commentary_Range(work, text, true)) return nullptr;
  }
  // A Target that is not a TVLDR_Control also gives null here, and so leads to a new window.
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = window == nullptr;
  if (opened) {
    QWidget* form = app_core::Open_Window(work, "", COMMENTARY_WINDOW_KIND);
    app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
    window = face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
    if (!window) return nullptr;
  }
  // These four fields must be set before Script_Init, because the build copies them to the tabs.
  window->Category_Index = category;
  window->Reference_Text = text;
  window->Set_Pane_Reference_Work(work);
  // A Data_Kind of 0 in the record counts as not given.
  window->Data_Kind = record && record->Data_Kind != 0 ? record->Data_Kind : uint8_t(DK_Commentary);
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(COMMENTARY_WINDOW_CATEGORY, app_script::Script_Init, window, cell);
  // Sent after the build, since sizing needs the splitter made there; a newly opened window is
  // made visible only after that.
  window->Send_Size();
  if (opened) window->setVisible(true);
  const uint32_t verse = app_core::Parse_Bible_Reference(text);
  // A text that names no verse sends no move, and the window keeps what the build showed.
  if (verse != NO_KEY) {
    app_script::TDispatch dispatch;
    app_script::Make_Dispatch(window, -2, DK_Bible, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {}, text, 0, verse);
    window->Forward_Dispatch(dispatch);
  }
  window->Set_Pane_Caption(app_core::Reference_Work_Name(work));
  return window;
}

TCommentary_Window_Template::TCommentary_Window_Template()
    : TPane_Template("Commentary Template", COMMENTARY_WINDOW_BASE_CODE) {}

// Numbers from 500 to 32767 are reported as invalid and go no further: 500 is refused, while 499
// and 32768 pass to the base template.
void TCommentary_Window_Template::Execute(int32_t number, app_script::TScript_Control* control,
                                          app_script::TScript_Cell& data) {
  if (number >= 500 && number <= 32767) {
    app_script::Report_Invalid_Script("Commentary_Template", number);
    return;
  }
  TPane_Template::Execute(number, control, data);
}

bool TCommentary_Window_Template::Build(app_script::TScript_Control* control) {
  if (auto* window = dynamic_cast<TVLDR_Control*>(control)) Build_Commentary_Window(window);
  return true;
}

// True means the command is dealt with. False is returned for a control without commentary window
// data; numbers without a case here go to the built-in commands.
bool TCommentary_Window_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                         app_script::TScript_Cell& cell) {
  // Opening comes before the data test because no window need exist yet. The cell holds the
  // address of the open record, which must stay valid for the whole call.
  if (number == app_script::Script_Open) {
    Open_Commentary_Window(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == SCRIPT_DEINSTALL) return true;
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  TCommentary_Window_Data* data = Commentary_Window_Data(window);
  if (!data) return false;
  switch (number) {
    case app_script::Script_Size: size_window(window, *data); return true;
    case 31: return true;
    // The focus goes to the partner even when the tabs name no verse;
    // COMMENTARY_WINDOW_SEND_PARTNER below needs a verse before it does either step.
    case SCRIPT_CURRENT_CONTEXT:
      if (data->Partner) {
        send_partner(*data, verse_of_tabs(*data));
        focus_partner(*data);
      }
      return true;
    // The verse travels as a dispatch forwarded from the partner itself, unlike the case above,
    // which sets the Bible pane's text and sends it a command.
    case COMMENTARY_WINDOW_SEND_PARTNER: {
      const uint32_t verse = verse_of_tabs(*data);
      if (data->Partner && verse != NO_KEY) {
        app_script::TDispatch dispatch;
        app_script::Make_Dispatch(window, -1, 0, dispatch, -1, 3, {}, "", 0, verse);
        data->Partner->Forward_Dispatch(dispatch);
        focus_partner(*data);
      }
      return true;
    }
    default: break;
  }
  return Run_Built_In(number, window, cell);
}

namespace {
std::unique_ptr<TCommentary_Window_Template> window_template;
}

// The template lives from here until Finish_Commentary_Window; a second start would replace and
// destroy the first one.
void Start_Commentary_Window() {
  window_template = std::make_unique<TCommentary_Window_Template>();
  window_template->Start();
}

void Finish_Commentary_Window() { window_template.reset(); }

}  // namespace app_panes
