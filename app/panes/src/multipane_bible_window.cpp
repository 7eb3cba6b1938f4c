#include "app_panes/multipane_bible_window.h"

#include <QPointer>
#include <algorithm>
#include <memory>

#include "app_core/application_errors.h"
#include "app_core/bible_references.h"
#include "app_core/control_tree.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/current_pane.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/work_choice.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/editor.h"
#include "app_display/layout.h"
#include "app_display/splitter.h"
#include "app_display/system_metrics.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"

namespace app_panes {

using app_script::TVLDR_Control;
using foundation::DK_Bible;

namespace {

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

// The program-wide marks (main thread only).
bool building = false;          // a window is being built
bool moving_together = false;   // one pane's scroll is being repeated in the others
bool suppress_key_change = false;  // the panes' keys are being brought together
bool reentry = false;           // the caption is being rewritten
// The key the open command hands to the build.
int32_t pending_key = -1;

struct Tmark {
  explicit Tmark(bool& mark) : mark_(mark), before_(mark) { mark_ = true; }
  ~Tmark() { mark_ = before_; }
  Tmark(const Tmark&) = delete;
  Tmark& operator=(const Tmark&) = delete;

 private:
  bool& mark_;
  bool before_;
};

// Runs the template command (-1, code) for the pane.
void Execute_Script_For(TVLDR_Control* pane, int32_t code) {
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, code, pane, cell);
}

TMultipane_Data* window_data(TVLDR_Control* window) {
  return window ? dynamic_cast<TMultipane_Data*>(window->Pane_Data.get()) : nullptr;
}


// The study-note pane below the Bible panes, behind a horizontal splitter, over the default
// study-notes work; without one the study-note command stays off.
void add_study_note_pane(TVLDR_Control* window) {
  const app_script::TScript_Id notes_command{app_script::GLOBAL_CATEGORY, MULTIPANE_BASE_CODE + MULTIPANE_STUDY_NOTES};
  const int32_t work = app_core::Default_Study_Note_Work();
  if (work < 0) {
    window->Enable_Command(notes_command, false);
    window->Check_Command(notes_command, false);
    return;
  }
  auto owned = std::make_unique<TMultipane_Data>();
  TMultipane_Data& data = *owned;
  window->Pane_Data = std::move(owned);
  Bind_Template_Commands(*window, MULTIPANE_BASE_CODE, {app_script::Script_Child_Reference_Work_Change, app_script::Script_Size});
  window->Enable_Command(notes_command, true);
  TVLDR_Control* notes = window->Add_Blank_Child(true, true);
  notes->Set_Pane_Reference_Work(work);
  notes->Set_Close_Button_Visible(true);
  notes->Category_Index = app_core::Category_List().Find_Kind(foundation::DK_Study_Note);
  const bool shown = app_core::Preferences().Annotations_Show;
  notes->setVisible(shown);
  window->Check_Command(notes_command, shown);
  Start_Study_Note_Pane(notes);
  data.Notes_Pane = notes;
  window->Enable_Command({app_script::GLOBAL_CATEGORY, MULTIPANE_COMBINATION_NOTES_COMMAND}, true);

  display::TVLDR_Splitter* splitter = New_Study_Note_Splitter(window);
  QPointer<TVLDR_Control> guarded(window);
  splitter->On_Resize = [guarded](display::TVLDR_Splitter&) {
    if (guarded) Execute_Script_For(guarded, MULTIPANE_BASE_CODE + MULTIPANE_ANNOTATION_SIZE);
  };
  splitter->setVisible(shown);
  data.Splitter = splitter;
  Tie_Study_Notes(window, notes, splitter);
  window->Footer_Control = splitter;
  if (app_script::Dispatcher_Exists()) {
    app_script::Dispatcher().Add_Link(window, notes, TVLDR_Control::DISPATCH_MOVE);
    app_script::Dispatcher().Add_Link(notes, window, TVLDR_Control::DISPATCH_MOVE);
  }
  window->Renew_Constraints();
}

// The window's size handling: the study-note splitter keeps its share of the height within its
// bounds, the notes follow it, and the Bible panes take the room above it.
void size_window(TVLDR_Control* window) {
  if (TMultipane_Data* data = window_data(window); data && data->Splitter) {
    const int32_t minimum = display::System_Metric(display::SM_CYCAPTION);
    data->Splitter->Set_Min(minimum);
    data->Splitter->Set_Max(std::max(minimum, window->height() - minimum - data->Splitter->height()));
    data->Splitter->Apply_Percentage();
    window->Renew_Constraints();
  }
  app_script::TScript_Cell cell = app_script::No_Argument;
  window->Handle_Command(app_script::Script_Size, cell);
}

int32_t pane_key(TVLDR_Control* pane) {
  if (!pane) return -1;
  if (display::TVLDR_Virtual_Editor* editor = pane->Editor())
    if (editor->Virtual_Editor().Get_Data_Source()) {
      const uint32_t key = editor->Virtual_Editor().Get_Caret_Key();
      if (key != NO_KEY) return int32_t(key);
    }
  return pane->Stored_Key;
}

bool work_has_verse(int32_t work, int32_t key) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count() || key < 0) return false;
  return app_core::Reference_Work_List().Get_Item(work)->Has_Data(DK_Bible, uint32_t(key));
}

// The Bible panes of the window, in order.
std::vector<TVLDR_Control*> bible_panes(TVLDR_Control* window) {
  std::vector<TVLDR_Control*> panes;
  for (int32_t i = 0; i < window->Child_Pane_Count(); ++i)
    if (TVLDR_Control* pane = window->Child_Pane(i)) panes.push_back(pane);
  return panes;
}

TVLDR_Control* current_pane(TVLDR_Control* window) {
  QWidget* current = app_core::Get_Current_Pane();
  for (TVLDR_Control* pane : bible_panes(window))
    if (pane == current) return pane;
  return nullptr;
}

// Every other pane to the key the given pane stands at (each to its own nearest verse).
void synchronise_keys(TVLDR_Control* window, TVLDR_Control* from) {
  const int32_t key = pane_key(from);
  if (key < 0) return;
  Tmark mark(suppress_key_change);
  for (TVLDR_Control* pane : bible_panes(window)) {
    if (pane == from) continue;
    Show_Bible_Key(pane, Translate_Bible_Key(pane->Work_Index(), key));
  }
}

void show_captions(TVLDR_Control* window) {
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  for (TVLDR_Control* pane : panes) pane->Set_Caption_Visible(panes.size() > 1);
}

// A pane's notifications that the window follows.
void hook_pane(TVLDR_Control* window, TVLDR_Control* pane) {
  auto notify = [&](int32_t index, int32_t command) {
    pane->Set_Post_Notification(index, app_script::Make_Notification_Target(window, MULTIPANE_BASE_CODE + command));
  };
  notify(21, MULTIPANE_KEY_CHANGE);
  notify(app_script::Script_Dispatcher, MULTIPANE_KEY_CHANGE);
  notify(app_script::Script_Set_Reference, MULTIPANE_KEY_CHANGE);
  notify(app_script::Script_Scrolled, MULTIPANE_SCROLLED);
  notify(BIBLE_NEXT_CHAPTER, MULTIPANE_NEXT_CHAPTER);
  notify(BIBLE_PREVIOUS_CHAPTER, MULTIPANE_PREVIOUS_CHAPTER);
  notify(app_script::Script_Activate_Text, MULTIPANE_ANNOTATION_ACTIVATION);
}

// Command 167: a pane's text was activated; on a note marker the study notes show (when hidden)
// and the pane's verse goes out from the window to the linked panes, the study notes among them.
void annotation_activation(TVLDR_Control* window, TVLDR_Control* pane) {
  if (!pane || !pane->Editor() || pane->Caret_Tag().type != TAG_ANNOTATIONS) return;
  if (TMultipane_Data* data = window_data(window); data && data->Notes_Pane && !data->Notes_Pane->isVisibleTo(window))
    Toggle_Multipane_Study_Notes(window);
  const int32_t key = pane_key(pane);
  if (key < 0 || !app_script::Dispatcher_Exists()) return;
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(window, window->Work_Index(), DK_Bible, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {}, "", 0,
                            uint32_t(key));
  app_script::Dispatcher().Dispatch(window, dispatch);
}

// Command 99: a new Bible pane joins the window.
void pane_added(TVLDR_Control* window, TVLDR_Control* pane) {
  if (!pane) return;
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  const bool linked = window->Multipane_Link();
  if (linked && panes.size() > 1 && panes.front() != pane) {
    const int32_t key = pane_key(panes.front());
    Tmark mark(suppress_key_change);
    Show_Bible_Key(pane, Translate_Bible_Key(pane->Work_Index(), key));
  }
  hook_pane(window, pane);
  // The notes it marks: the study-note work while it is the only pane, else the first pane's.
  const TBible_Pane_Data* first = panes.empty() ? nullptr : Bible_Pane_Data(panes.front());
  Set_Bible_Note_Work(pane, panes.size() < 2 || !first ? app_core::Default_Study_Note_Work() : first->Note_Work, true);
  if (!linked) Execute_Script_For(pane, BIBLE_PANE_BASE_CODE + BIBLE_TOGGLE_CAPTION);
}

// Command 101: of the Bibles after the last pane's, the first that has the first pane's verse;
// the last pane's Bible again when none does.
int32_t next_pane_work(TVLDR_Control* window) {
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  if (panes.empty()) return window->Work_Index();
  const int32_t last = panes.back()->Work_Index();
  const int32_t proposal = panes.front()->Next_Work(last);
  const int32_t key = pane_key(panes.front());
  int32_t work = proposal;
  for (int32_t guard = 0; work >= 0 && guard < app_core::Reference_Work_List().Count() + 1; ++guard) {
    if (work_has_verse(work, key)) return work;
    work = panes.front()->Next_Work(work);
    if (work == proposal) break;
  }
  return last;
}

// Command 102: one more pane; linked, it goes to the verse of the others.
void add_pane(TVLDR_Control* window) {
  TVLDR_Control* added = window->Add_Grid_Pane(-1);
  if (!added) return;
  {
    Tmark mark(suppress_key_change);
    Update_Multipane_Caption(window);
  }
  show_captions(window);
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  if (window->Multipane_Link() && panes.size() > 1) {
    TVLDR_Control* from = current_pane(window);
    if (!from) from = panes.front();
    Tmark moving(moving_together);
    synchronise_keys(window, from);
  }
  Update_Multipane_Caption(window);
}

// Command 100: the pane goes; with one left the window is linked again and pages alone.
void remove_pane(TVLDR_Control* window, app_script::TScript_Cell& cell) {
  window->Handle_Command(app_script::Script_Remove_Pane, cell);
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  if (panes.size() == 1) {
    panes.front()->Set_Caption_Visible(false);
    window->Multipane_Paging = false;
    window->Set_Multipane_Link(true);
  }
  Update_Multipane_Caption(window);
}

// Command 103: linked and unlinked change places; every pane flips its caption form.
void toggle_link(TVLDR_Control* window, app_script::TScript_Cell& cell) {
  window->Handle_Command(app_script::Script_Toggle_Multipane_Link, cell);
  for (TVLDR_Control* pane : bible_panes(window)) Execute_Script_For(pane, BIBLE_PANE_BASE_CODE + BIBLE_TOGGLE_CAPTION);
  if (window->Multipane_Link()) {
    TVLDR_Control* from = current_pane(window);
    const std::vector<TVLDR_Control*> panes = bible_panes(window);
    if (!from && !panes.empty()) from = panes.front();
    if (from) synchronise_keys(window, from);
  }
  Update_Multipane_Caption(window);
}

// The pane's verse goes out from the window to the panes linked to it (the study notes among
// them).
void dispatch_pane_verse(TVLDR_Control* window, TVLDR_Control* pane) {
  const int32_t key = pane_key(pane);
  if (key < 0 || !app_script::Dispatcher_Exists()) return;
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(window, pane->Work_Index(), pane->Data_Kind, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {},
                            "", 0, uint32_t(key));
  app_script::Dispatcher().Dispatch(window, dispatch);
}

// Whether the pane's key change goes out to the linked panes: the reader moved it (it is the
// current pane), or a pane beside it in the same document window that is none of its Bible panes
// or notes moved it (the hit list of a search window choosing a hit).
bool reader_moved(TVLDR_Control* window, TVLDR_Control* pane) {
  QWidget* current = app_core::Get_Current_Pane();
  if (current == pane) return true;
  QWidget* host = window->parentWidget();
  if (!current || !host || !host->isAncestorOf(current)) return false;
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  if (std::find(panes.begin(), panes.end(), current) != panes.end()) return false;
  TMultipane_Data* data = window_data(window);
  return !(data && data->Notes_Pane && (current == data->Notes_Pane.data() || data->Notes_Pane->isAncestorOf(current)));
}

// Command 159: a pane's key changed; linked, the others follow.
void key_change(TVLDR_Control* window, TVLDR_Control* pane) {
  if (suppress_key_change || !pane) return;
  if (reader_moved(window, pane)) dispatch_pane_verse(window, pane);
  if (window->Multipane_Link() && !reentry && bible_panes(window).size() > 1) synchronise_keys(window, pane);
  Update_Multipane_Caption(window);
}

// Command 161: a pane scrolled; the others repeat it when the window moves its panes together.
void scrolled(TVLDR_Control* window, TVLDR_Control* pane) {
  if (Verse_Step_Mark() || !pane) return;
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  if (panes.size() < 2) return;
  display::TVLDR_Virtual_Editor* editor = pane->Editor();
  if (!editor) {
    app_core::Log_Error("Invalid control value passed to scroll");
    return;
  }
  if (window->Multipane_Link()) {
    Tmark moving(moving_together);
    Tmark step(Verse_Step_Mark());
    synchronise_keys(window, pane);
    return;
  }
  if (!window->Multipane_Paging) return;
  TBible_Pane_Data* data = Bible_Pane_Data(pane);
  Tmark step(Verse_Step_Mark());
  if (data && data->Chapter_Stepped) {
    const bool forward = data->Step_Command == BIBLE_SCROLL_NEXT_CHAPTER;
    for (TVLDR_Control* other : panes)
      if (other != pane) Bible_Scroll_Chapter(other, forward);
    return;
  }
  int32_t command = -1;
  switch (editor->Virtual_Editor().Get_Scroll_Reason()) {
    case 2: command = display::COMMAND_Show_Bottom; break;
    case 3: command = display::COMMAND_Scroll_Line_Down; break;
    case 4: command = display::COMMAND_Scroll_Line_Up; break;
    case 5: command = display::COMMAND_Scroll_Page_Down; break;
    case 6: command = display::COMMAND_Scroll_Page_Up; break;
    default: break;
  }
  for (TVLDR_Control* other : panes) {
    if (other == pane || !other->Editor()) continue;
    if (command >= 0) other->Editor()->Virtual_Editor().Execute_Command(command);
    else Show_Bible_Key(other, Translate_Bible_Key(other->Work_Index(), pane_key(pane)));
  }
}

// Commands 164 and 165: unlinked and paging together, a chapter step of one pane is every pane's.
void chapter_step(TVLDR_Control* window, TVLDR_Control* pane, bool forward) {
  if (Verse_Step_Mark() || window->Multipane_Link() || !window->Multipane_Paging) return;
  Tmark step(Verse_Step_Mark());
  for (TVLDR_Control* other : bible_panes(window))
    if (other != pane) Bible_Step_Chapter(other, forward);
}

TVLDR_Control* open_window(app_script::TScript_Open_Record* record) {
  int32_t work = record ? record->Reference_Work : -1;
  int32_t key = record ? record->Key : -1;
  const int32_t bibles = app_core::Category_List().Find_Kind(DK_Bible);
  const int32_t category = record && record->Category >= 0 ? record->Category : bibles;
  if (work < 0) work = app_core::Next_Work_In_Category(category, -1);
  if (key < 0 && record && !record->Text.empty()) {
    const uint32_t parsed = app_core::Parse_Bible_Reference(record->Text);
    if (parsed != NO_KEY) key = int32_t(parsed);
  }
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = window == nullptr;
  if (opened) {
    QWidget* form = app_core::Open_Window(work, "", BIBLE_WINDOW_KIND);
    app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
    window = face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
    if (!window) return nullptr;
  }
  window->Category_Index = category;
  pending_key = key;
  if (work >= 0) window->Set_Pane_Reference_Work(work);
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(MULTIPANE_CATEGORY, app_script::Script_Init, window, cell);
  window->Send_Size();
  // The window's captions follow its first Bible pane, not whatever pane of the window (its
  // search results) the user happens to click first.
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  if (app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(window));
      face && !panes.empty())
    face->Note_Focused_Control(panes.front());
  if (opened) window->setVisible(true);
  // The reader is now at the new window's verse: it goes out as the place the reader stands, as it
  // does when the pane takes the focus, so that what opens next (an article beside its Bible, a
  // verse dialog) starts there even before the window has been activated.
  if (opened && !panes.empty()) dispatch_pane_verse(window, panes.front());
  return window;
}

}  // namespace

bool Multipane_Linked(const TVLDR_Control* window) { return window && window->Multipane_Link(); }
bool Multipane_Paging_Together(const TVLDR_Control* window) { return window && window->Multipane_Paging; }

void Update_Multipane_Caption(TVLDR_Control* window) {
  const std::vector<TVLDR_Control*> panes = bible_panes(window);
  if (window->Multipane_Link() || panes.size() <= 1) {
    if (panes.empty()) return;
    Tmark mark(reentry);
    const int32_t key = pane_key(panes.front());
    if (key < 0) return;
    const std::string chapter = app_core::Bible_Chapter_Part(uint32_t(key));
    if (panes.size() == 1)
      window->Set_Pane_Caption(chapter + " (" + app_core::Reference_Work_Short_Name(panes.front()->Work_Index()) + ")");
    else
      window->Set_Pane_Caption(chapter + foundation::Msg_Linked_364());
    return;
  }
  window->Set_Pane_Caption(window->Multipane_Paging ? foundation::Msg_Bible_Not_Linked_Paging_Simultaneously_97()
                                                    : foundation::Msg_Bible_Not_Linked_Paging_Independently_96());
}

void Toggle_Multipane_Study_Notes(TVLDR_Control* window) {
  TMultipane_Data* data = window_data(window);
  if (!data || !data->Notes_Pane || !data->Splitter) return;
  display::TAbstract_Virtual_Editor* current = nullptr;
  if (TVLDR_Control* pane = current_pane(window))
    if (pane->Editor()) current = &pane->Editor()->Virtual_Editor();
  const bool caret_was_visible = current && current->Get_Data_Source() && current->Caret_Visible();
  const bool shown = !data->Notes_Pane->isVisibleTo(window);
  data->Splitter->setVisible(shown);
  data->Notes_Pane->setVisible(shown);
  size_window(window);
  if (shown && caret_was_visible && !current->Caret_Visible()) current->Make_Caret_Visible();
  window->Check_Command({app_script::GLOBAL_CATEGORY, MULTIPANE_BASE_CODE + MULTIPANE_STUDY_NOTES}, shown);
}

app_script::TVLDR_Control* Multipane_Study_Note_Pane(app_script::TVLDR_Control* window) {
  TMultipane_Data* data = window_data(window);
  return data ? data->Notes_Pane.data() : nullptr;
}

TMultipane_Bible_Window::TMultipane_Bible_Window() : TPane_Template("Multipane", MULTIPANE_BASE_CODE) {}

bool TMultipane_Bible_Window::Build(app_script::TScript_Control* control) {
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  if (!window) return true;
  Tmark mark(building);
  const int32_t key = pending_key;
  pending_key = -1;
  window->Set_Script_Name("Multipane Bible Window");
  window->Bind_Command_Script(app_script::Script_Init, app_script::GLOBAL_CATEGORY, MULTIPANE_BASE_CODE);
  window->Data_Kind = DK_Bible;
  window->Group_Script_Name = "Bible Pane";
  window->Set_Multipane(true);
  window->Set_Multipane_Link(true);
  Bind_Template_Commands(*window, MULTIPANE_BASE_CODE, {app_script::Script_Pane_Added, 101, app_script::Script_Add_Pane});
  TVLDR_Control* first = window->Add_Grid_Pane(window->Work_Index());
  if (!first) return true;
  if (key >= 0) {
    Show_Bible_Key(first, Translate_Bible_Key(first->Work_Index(), key));
    first->Send_Command(app_script::Script_Set_Reference);
  }
  first->Set_Caption_Visible(false);
  add_study_note_pane(window);
  // The study notes start at the verse the first pane shows (a hidden notes pane keeps it for
  // when it is shown).
  if (Multipane_Study_Note_Pane(window)) dispatch_pane_verse(window, first);
  Bind_Template_Commands(*window, MULTIPANE_BASE_CODE,
                         {app_script::Script_Dispatcher, 8, app_script::Script_Remove_Pane,
                          app_script::Script_Toggle_Multipane_Paging, app_script::Script_Toggle_Multipane_Link});
  if (app_core::Stands_In_Window(window) && first->Editor())
    app_core::Set_Focus_Destination(first->Editor());
  Update_Multipane_Caption(window);
  return true;
}

bool TMultipane_Bible_Window::Handle(int32_t number, app_script::TScript_Control* control,
                                     app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    open_window(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  if (!window) return false;
  auto* pane = reinterpret_cast<TVLDR_Control*>(cell);
  switch (number) {
    case app_script::Script_Pane_Added: pane_added(window, pane); return true;
    case 101: cell = next_pane_work(window); return true;
    case app_script::Script_Add_Pane: add_pane(window); return true;
    case app_script::Script_Remove_Pane: remove_pane(window, cell); return true;
    case app_script::Script_Toggle_Multipane_Link: toggle_link(window, cell); return true;
    case app_script::Script_Toggle_Multipane_Paging:
      window->Handle_Command(number, cell);
      Update_Multipane_Caption(window);
      return true;
    case app_script::Script_Dispatcher: {
      // A Bible verse sent to the window goes to its first pane (as its key text).
      const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
      const std::vector<TVLDR_Control*> panes = bible_panes(window);
      TMultipane_Data* data = window_data(window);
      const bool from_notes = record && data && data->Notes_Pane && record->Dispatch.Source == data->Notes_Pane.data();
      if (record && !from_notes && record->Dispatch.Kind == DK_Bible && !panes.empty()) {
        panes.front()->Reference_Text = app_core::Bible_Reference_Text(record->Dispatch.Key);
        panes.front()->Send_Command(app_script::Script_Set_Reference);
        Update_Multipane_Caption(window);
      }
      return true;
    }
    case 8: window->Handle_Command(number, cell); return true;
    case MULTIPANE_KEY_CHANGE: key_change(window, pane); return true;
    case MULTIPANE_SCROLLED: scrolled(window, pane); return true;
    case MULTIPANE_NEXT_CHAPTER: chapter_step(window, pane, true); return true;
    case MULTIPANE_PREVIOUS_CHAPTER: chapter_step(window, pane, false); return true;
    case MULTIPANE_STUDY_NOTES: Toggle_Multipane_Study_Notes(window); return true;
    case MULTIPANE_ANNOTATION_SIZE:
    case app_script::Script_Size: size_window(window); return true;
    case app_script::Script_Child_Reference_Work_Change:
      for (TVLDR_Control* bible : bible_panes(window)) Notes_Follow_Child_Work(bible, Child_Of_Cell(cell));
      return true;
    case MULTIPANE_ANNOTATION_ACTIVATION: annotation_activation(window, pane); return true;
    case MULTIPANE_SYNC_PANES:
      if (window->Multipane_Link() && pane) synchronise_keys(window, pane);
      return true;
    default: return false;
  }
}

namespace {
std::unique_ptr<TMultipane_Bible_Window> multipane_template;
}

void Start_Multipane_Bible_Window() {
  multipane_template = std::make_unique<TMultipane_Bible_Window>();
  multipane_template->Start();
}

void Finish_Multipane_Bible_Window() { multipane_template.reset(); }

}  // namespace app_panes
