/*
 * Builds and runs a pane that stacks a Bible pane over an optional study-note pane, with a
 * splitter between them. Build_Combination_Pane creates the children, ties their edges and links
 * them through the dispatcher. From then on Handle passes script commands to helpers that share
 * the TCombination_Data held by the pane. The combination and its Bible pane are linked in both
 * directions, so route_dispatch and send_key switch off the downward link while they send a verse
 * outwards. Hiding the notes leaves their pane, splitter and links in place, and showing them
 * again is a matter of visibility and edge ties.
 */
#include "app_panes/combination_pane.h"

#include <algorithm>
#include <memory>

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/category_pane.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/focus.h"
#include "app_core/help.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/work_choice.h"
#include "app_display/layout.h"
#include "app_display/splitter.h"
#include "app_display/system_metrics.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_panes/commentary_pane.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/tabbed_commentary_pane.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/embedding_activation.h"
#include "app_script/execute_script.h"
#include "app_script/info_panel_face.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"

namespace app_panes {

using app_script::TVLDR_Control;
using foundation::DK_Bible;

namespace {

constexpr int32_t SCRIPT_CHILD_REFERENCE_WORK_CHANGE = 31;
// The multipane window's study-note command, which the combination's notes offer as well.
constexpr int32_t STUDY_NOTES_COMMAND = 657;
// A dispatch the Bible pane sends as a search hit goes to the combination too.
constexpr uint8_t DISPATCH_SEARCH_HIT_LINK = 5;

// Holds the template from Start_Combination_Pane until Finish_Combination_Pane destroys it.
std::unique_ptr<TCombination_Pane_Template> combination_template;


// The Bible pane's bottom edge: the splitter's top while the notes show, else the combination's
// bottom.
void tie_bible_bottom(TVLDR_Control* pane, TCombination_Data& data, bool notes_shown) {
  if (!data.Bible_Pane) return;
  // Being asked to show the notes is not enough: without a splitter there is no edge to tie to,
  // and the combination's own bottom is used. Callers renew the constraints after retying.
  if (notes_shown && data.Splitter)
    Tie_Edge(pane, data.Bible_Pane, display::Edge_Bottom, display::Edge_Top, data.Splitter);
  else
    Tie_Edge(pane, data.Bible_Pane, display::Edge_Bottom, display::Edge_Bottom, nullptr);
}

// Command 10: the splitter keeps its share within the pane's height, below a caption's height.
void size_pane(TVLDR_Control* pane, TCombination_Data& data) {
  if (data.Splitter) {
    const int32_t minimum = display::System_Metric(display::SM_CYCAPTION);
    data.Splitter->Set_Min(minimum);
    // The outer max keeps the upper limit from falling below the lower one in a very short pane.
    // With a caption height of 23, a pane 300 high gives limits 23 and 277; one 30 high would give
    // 7 and gets 23 instead.
    data.Splitter->Set_Max(std::max(minimum, pane->height() - minimum));
    // The share is applied after both limits are set, so that it is measured against the pane's
    // present height and not the previous one.
    data.Splitter->Apply_Percentage();
  }
  pane->Renew_Constraints();
}

// Command 6: a dispatch passes through the combination. One from the Bible pane goes on without
// coming back to it; one from the notes goes nowhere but to a Bible pane opened for a followed
// link.
void route_dispatch(TVLDR_Control* pane, TCombination_Data& data, app_script::TScript_Cell cell) {
  const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
  if (!record || !app_script::Dispatcher_Exists()) return;
  // Works on a copy, because Source is rewritten below and the sender's record must keep its own.
  app_script::TDispatch dispatch = record->Dispatch;
  if (data.Notes_Pane && dispatch.Source == data.Notes_Pane.data()) {
    // Activation_Nesting is above zero while a followed link is being handled, so a plain move
    // within the notes opens no Bible. Either way the return below keeps the notes' dispatch from
    // the panes linked to the combination.
    if (dispatch.Kind == DK_Bible && app_script::Activation_Nesting() > 0)
      app_core::Open_Category_Pane(pane, dispatch.Work, dispatch.Kind, int32_t(dispatch.Key), false);
    return;
  }
  app_script::TDispatcher& dispatcher = app_script::Dispatcher();
  // The null test matters: a dispatch without a source would otherwise compare equal to an absent
  // Bible pane.
  const bool from_bible = data.Bible_Pane && dispatch.Source == data.Bible_Pane.data();
  if (from_bible) {
    // Without this the verse would travel back down the combination's link to the pane that has
    // just sent it.
    dispatcher.Disable_Link(pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
    pane->Set_Pane_Reference_Work(data.Bible_Pane->Work_Index());
  }
  dispatch.Source = pane;
  try {
    dispatcher.Dispatch(pane, dispatch);
  } catch (...) {
    // The link is restored on the failure path too; otherwise the Bible pane would stay cut off
    // from later moves sent by the combination.
    if (from_bible) dispatcher.Enable_Link(pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
    throw;
  }
  if (from_bible) dispatcher.Enable_Link(pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
}

// Command 158: the verse goes to the panes linked to the combination, not to its Bible pane.
void send_key(TVLDR_Control* pane, TCombination_Data& data, int32_t verse) {
  // A negative verse means there is none to send; verse key 0 is valid and passes.
  if (verse < 0 || !app_script::Dispatcher_Exists()) return;
  app_script::TDispatcher& dispatcher = app_script::Dispatcher();
  if (data.Bible_Pane) dispatcher.Disable_Link(pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(pane, -1, DK_Bible, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {}, "", 0, uint32_t(verse));
  try {
    dispatcher.Dispatch(pane, dispatch);
  } catch (...) {
    if (data.Bible_Pane) dispatcher.Enable_Link(pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
    throw;
  }
  if (data.Bible_Pane) dispatcher.Enable_Link(pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
}

display::TAbstract_Virtual_Editor* bible_editor(TCombination_Data& data) {
  if (!data.Bible_Pane) return nullptr;
  display::TVLDR_Virtual_Editor* editor = data.Bible_Pane->Editor();
  return editor ? &editor->Virtual_Editor() : nullptr;
}

// The verse at the Bible pane's caret, else its content's key; -1 without a text.
int32_t bible_key(TCombination_Data& data) {
  // The caret's key is preferred, with the editor's own key as the fallback. All bits set means no
  // key and becomes -1, so callers need test only for a negative result.
  display::TAbstract_Virtual_Editor* ve = bible_editor(data);
  if (!ve || !ve->Get_Data_Source()) return -1;
  uint32_t key = ve->Get_Caret_Key();
  if (key == 0xFFFFFFFFu) key = ve->Get_Key();
  return key == 0xFFFFFFFFu ? -1 : int32_t(key);
}

// Command 39: the Bible pane hears of the combination's showing only while the combination holds
// its window's information panel and that panel is hidden.
void visibility(TVLDR_Control* pane, TCombination_Data& data, app_script::TScript_Cell& cell) {
  if (!data.Bible_Pane || !pane->isVisible()) return;
  app_script::TInfo_Panel_Face* panel = app_script::Info_Panel_For(*pane);
  if (!panel || panel->Info_Panel_Pane() != pane || panel->Info_Panel_Shown()) return;
  data.Bible_Pane->Send_Command(app_script::Script_Visibility, cell);
}

// The notes below stand at the Bible pane's verse: it goes out from the Bible pane over its links,
// the notes among them.
void notes_follow_bible(TCombination_Data& data) {
  // A key of 0 or more also proves that the Bible pane exists, which the lines below rely on. The
  // notes are tested for existence, not visibility, so the verse goes out while they are hidden as
  // well. The Bible pane's link to the combination carries it too, where route_dispatch takes it
  // further.
  const int32_t key = bible_key(data);
  if (!data.Notes_Pane || key < 0 || !app_script::Dispatcher_Exists()) return;
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(data.Bible_Pane, data.Bible_Pane->Work_Index(), DK_Bible, dispatch, -1,
                            TVLDR_Control::DISPATCH_MOVE, {}, "", 0, uint32_t(key));
  app_script::Dispatcher().Dispatch(data.Bible_Pane, dispatch);
}

// Command 156: the Bible pane's caption follows its content's key, whose verse is kept in view;
// the notes follow it.
void bible_moved(TCombination_Data& data) {
  if (!data.Bible_Pane) return;
  Update_Bible_Caption(data.Bible_Pane);
  display::TAbstract_Virtual_Editor* ve = bible_editor(data);
  // Scrolls only when the caret is out of view, so a text that already shows the verse does not
  // jump.
  if (ve && ve->Get_Data_Source() && !ve->Caret_Visible()) ve->Make_Caret_Visible();
  notes_follow_bible(data);
}

}  // namespace

// Reached when text in the Bible pane is activated, through the notification set in
// Build_Combination_Pane. On an annotation tag it opens the notes and then sends the caret's verse
// out with the combination as source.
void Combination_Annotation_Activation(TVLDR_Control* pane) {
  TCombination_Data* data = Combination_Data(pane);
  if (!data || !data->Bible_Pane || !bible_editor(*data)) return;
  if (data->Bible_Pane->Caret_Tag().type != TAG_ANNOTATIONS) return;
  // Toggle_Combination_Notes flips the state, so the check for hidden notes is what keeps a second
  // activation from closing them.
  if (data->Notes_Pane && !Combination_Notes_Shown(pane)) Toggle_Combination_Notes(pane);
  const int32_t key = bible_key(*data);
  if (key < 0 || !app_script::Dispatcher_Exists()) return;
  app_script::TDispatch dispatch;
  app_script::Make_Dispatch(pane, pane->Work_Index(), DK_Bible, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {}, "", 0,
                            uint32_t(key));
  app_script::Dispatcher().Dispatch(pane, dispatch);
}

// Gives null for a null pane, a pane without data and a pane whose data belongs to another
// template, so it can be used to ask whether a pane is a combination. The pane keeps ownership of
// the result.
TCombination_Data* Combination_Data(TVLDR_Control* pane) {
  return pane ? dynamic_cast<TCombination_Data*>(pane->Pane_Data.get()) : nullptr;
}

bool Combination_Notes_Shown(TVLDR_Control* pane) {
  TCombination_Data* data = Combination_Data(pane);
  // isVisibleTo asks whether the notes would show if the combination did. Plain isVisible would
  // answer false while the combination itself is hidden, and the next toggle would go the wrong
  // way.
  return data && data->Notes_Pane && data->Notes_Pane->isVisibleTo(pane);
}

void Toggle_Combination_Notes(TVLDR_Control* pane) {
  TCombination_Data* data = Combination_Data(pane);
  if (!data || !data->Notes_Pane || !data->Splitter) return;
  display::TAbstract_Virtual_Editor* current = nullptr;
  // The caret to protect is that of the current Bible pane, which need not be the one inside this
  // combination.
  if (auto* focused = dynamic_cast<TVLDR_Control*>(app_core::Get_Current_Pane()))
    if (Bible_Pane_Data(focused) && focused->Editor()) current = &focused->Editor()->Virtual_Editor();
  // Must be read before the layout changes, since showing the notes can push the caret's line out
  // of view.
  const bool caret_was_visible = current && current->Get_Data_Source() && current->Caret_Visible();
  const bool shown = !data->Notes_Pane->isVisibleTo(pane);
  // Painting is held back until visibility, ties and constraints agree, so no half-changed layout
  // is drawn.
  pane->setUpdatesEnabled(false);
  data->Splitter->setVisible(shown);
  data->Notes_Pane->setVisible(shown);
  tie_bible_bottom(pane, *data, shown);
  pane->Renew_Constraints();
  pane->setUpdatesEnabled(true);
  pane->Check_Command({app_script::GLOBAL_CATEGORY, STUDY_NOTES_COMMAND}, shown);
  // A caret the reader had already scrolled away from is left where it is. A true
  // caret_was_visible also guarantees that current is not null.
  if (shown && caret_was_visible && !current->Caret_Visible()) current->Make_Caret_Visible();
}

void Build_Combination_Pane(TVLDR_Control* pane) {
  pane->Set_Script_Name("Combination Pane");
  auto owned = std::make_unique<TCombination_Data>();
  // The reference stays good after the move below, because moving a unique_ptr hands over the
  // pointer and leaves the object in place.
  TCombination_Data& data = *owned;
  pane->Pane_Data = std::move(owned);
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, COMBINATION_PANE_HELP_CONTEXT);
  pane->Data_Kind = DK_Bible;
  // The window's information panel is the combination's from now on.
  if (app_script::TInfo_Panel_Face* panel = app_script::Info_Panel_For(*pane)) {
    // Read before attaching, as the panel names the combination afterwards.
    data.Former_Info_Pane = panel->Info_Panel_Pane();
    panel->Attach_Info_Panel(pane);
  }

  const int32_t notes_work = app_core::Default_Study_Note_Work();
  const int32_t bibles = app_core::Category_List().Find_Kind(DK_Bible);
  // A pane without a work of its own takes the first Bible in the category, since the search
  // starts from -1.
  const int32_t bible_work = pane->Work_Index() >= 0 ? pane->Work_Index() : app_core::Next_Work_In_Category(bibles, -1);

  // The Bible pane, with its long caption.
  TVLDR_Control* bible = pane->Add_Editor_Child(bible_work, "");
  // Category and reference text are set before Script_Init runs, so the Bible pane's set-up can
  // find them.
  bible->Category_Index = bibles;
  bible->Reference_Text = pane->Reference_Text;
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(BIBLE_PANE_CATEGORY, app_script::Script_Init, bible, cell);
  data.Bible_Pane = bible;
  // The cell is passed by reference and may come back changed, so it is cleared before the next
  // command.
  cell = app_script::No_Argument;
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, BIBLE_PANE_BASE_CODE + BIBLE_TOGGLE_CAPTION, bible, cell);
  // Once the Bible pane has handled Script_Set_Reference, the combination receives
  // COMBINATION_BIBLE_MOVED, which Handle turns into bible_moved. Activated text reaches
  // Combination_Annotation_Activation in the same way.
  bible->Set_Post_Notification(app_script::Script_Set_Reference,
                               app_script::Make_Notification_Target(pane, COMBINATION_PANE_BASE_CODE + COMBINATION_BIBLE_MOVED));
  bible->Set_Post_Notification(app_script::Script_Activate_Text,
                               app_script::Make_Notification_Target(pane, COMBINATION_PANE_BASE_CODE + COMBINATION_ANNOTATION_ACTIVATION));
  if (app_script::Dispatcher_Exists()) {
    app_script::TDispatcher& dispatcher = app_script::Dispatcher();
    dispatcher.Add_Link(pane, bible, TVLDR_Control::DISPATCH_MOVE);
    dispatcher.Add_Link(bible, pane, TVLDR_Control::DISPATCH_MOVE);
    // Search hits are linked upwards only; moves run both ways.
    dispatcher.Add_Link(bible, pane, DISPATCH_SEARCH_HIT_LINK);
  }
  // Each number bound here has its case in Handle; keep the two in step.
  Bind_Template_Commands(*pane, COMBINATION_PANE_BASE_CODE,
                         {app_script::Script_Dispatcher, SCRIPT_CHILD_REFERENCE_WORK_CHANGE,
                          app_script::Script_Visibility, app_script::Script_Size, SCRIPT_SET_REFERENCE_WORK,
                          SCRIPT_CURRENT_CONTEXT});

  for (int32_t edge : {int32_t(display::Edge_Left), int32_t(display::Edge_Right), int32_t(display::Edge_Top)})
    Tie_Edge(pane, bible, edge, edge, nullptr);
  // Without a study-note work the notes pane and splitter stay null, which the toggling and
  // following code tests for.
  if (notes_work < 0) {
    pane->Set_Active_Child(bible);
    tie_bible_bottom(pane, data, false);
    pane->Enable_Command({app_script::GLOBAL_CATEGORY, COMBINATION_PANE_BASE_CODE + COMBINATION_STUDY_NOTES}, false);
  } else {
    pane->Enable_Command({app_script::GLOBAL_CATEGORY, STUDY_NOTES_COMMAND}, true);
    pane->Enable_Command({app_script::GLOBAL_CATEGORY, COMBINATION_PANE_BASE_CODE + COMBINATION_STUDY_NOTES}, true);
    TVLDR_Control* notes = pane->Add_Blank_Child(true, true);
    notes->Set_Close_Button_Visible(true);
    notes->Category_Index = app_core::Category_List().Find_Kind(foundation::DK_Study_Note);
    notes->Set_Pane_Reference_Work(notes_work);
    Start_Study_Note_Pane(notes);
    data.Notes_Pane = notes;

    display::TVLDR_Splitter* splitter = New_Study_Note_Splitter(pane);
    data.Splitter = splitter;
    Tie_Study_Notes(pane, notes, splitter);
    const bool shown = app_core::Preferences().Annotations_Show;
    pane->Check_Command({app_script::GLOBAL_CATEGORY, STUDY_NOTES_COMMAND}, shown);
    // The notes are built and linked even when the preference hides them, so that a later toggle
    // has no set-up to do.
    splitter->setVisible(shown);
    notes->setVisible(shown);
    tie_bible_bottom(pane, data, shown);
    if (app_script::Dispatcher_Exists()) {
      app_script::Dispatcher().Add_Link(bible, notes, TVLDR_Control::DISPATCH_MOVE);
      // This link is what brings the notes' dispatches to route_dispatch, where their source is
      // recognised and they are stopped or opened as a link.
      app_script::Dispatcher().Add_Link(notes, pane, TVLDR_Control::DISPATCH_MOVE);
    }
    // The notes start at the Bible's verse.
    notes_follow_bible(data);
  }
  pane->Renew_Constraints();
  if (app_core::Stands_In_Window(pane) && bible->Editor() && app_core::Can_Focus(bible->Editor()))
    app_core::Set_Focus_Destination(bible->Editor());
}

TCombination_Pane_Template::TCombination_Pane_Template()
    : TPane_Template("Combination pane", COMBINATION_PANE_BASE_CODE) {}

bool TCombination_Pane_Template::Build(app_script::TScript_Control* control) {
  if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) Build_Combination_Pane(pane);
  return true;
}

bool TCombination_Pane_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                        app_script::TScript_Cell& cell) {
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  TCombination_Data* data = Combination_Data(pane);
  // A control that is no pane, or a pane without combination data, falls through to the built-in
  // handling.
  if (!data) return Run_Built_In(number, control, cell);
  switch (number) {
    case app_script::Script_Dispatcher: route_dispatch(pane, *data, cell); return true;
    case app_script::Script_Size: size_pane(pane, *data); return true;
    case SCRIPT_SET_REFERENCE_WORK:
      if (data->Bible_Pane) {
        // The combination hands its work down, lets the Bible pane reload with the same command
        // and then drops its own to -1; the index must therefore be read first. The next dispatch
        // from the Bible pane sets it again in route_dispatch.
        data->Bible_Pane->Set_Pane_Reference_Work(pane->Work_Index());
        data->Bible_Pane->Send_Command(SCRIPT_SET_REFERENCE_WORK);
      }
      pane->Set_Pane_Reference_Work(-1);
      return true;
    case SCRIPT_CHILD_REFERENCE_WORK_CHANGE:
      Notes_Follow_Child_Work(data->Bible_Pane, Child_Of_Cell(cell));
      return true;
    case app_script::Script_Visibility: visibility(pane, *data, cell); return true;
    case SCRIPT_CURRENT_CONTEXT:
      if (data->Bible_Pane) data->Bible_Pane->Send_Command(SCRIPT_CURRENT_CONTEXT, cell);
      return true;
    case COMBINATION_BIBLE_MOVED: bible_moved(*data); return true;
    case COMBINATION_STUDY_NOTES:
      Toggle_Combination_Notes(pane);
      // Focus moves only when the toggle has opened the notes; closing them leaves it alone.
      if (Combination_Notes_Shown(pane) && app_core::Can_Focus(pane)) pane->setFocus();
      return true;
    // Here the cell is the verse number itself, not a pointer to a record as for
    // Script_Dispatcher.
    case COMBINATION_SEND_KEY: send_key(pane, *data, int32_t(cell)); return true;
    case COMBINATION_ANNOTATION_ACTIVATION: Combination_Annotation_Activation(pane); return true;
    default: break;
  }
  return Run_Built_In(number, pane, cell);
}

void Start_Combination_Pane() {
  combination_template = std::make_unique<TCombination_Pane_Template>();
  combination_template->Start();
}

void Finish_Combination_Pane() { combination_template.reset(); }

}  // namespace app_panes
