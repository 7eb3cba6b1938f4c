/*
 * Runs the timeline window: opens or reuses it, fills it with a timeline pane and a synonym bar,
 * registers its buttons and menu, and answers its script commands. The window holds the period as
 * Reference_Text and Stored_Key and the event as Sub_Reference_Text. Commands and dispatches write
 * these and refresh: Refresh_Timeline_Work loads a changed work, and refresh_entry moves the pane
 * to match. Scrolls and clicks go the other way, through follow_scroll and strip_selected.
 * Start_Timeline_Window creates the templates that receive the commands, and
 * Finish_Timeline_Window destroys them.
 */
#include "app_dialogs/timeline_window.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/pane_framework.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_core/work_choice.h"
#include "app_dialogs/concordance_windows.h"
#include "app_dialogs/photo_location_dialog.h"
#include "app_dialogs/search_criteria.h"
#include "app_dialogs/search_dialog.h"
#include "app_display/search_source.h"
#include "app_panes/maps_window.h"
#include "app_panes/pane_template.h"
#include "app_panes/template_registration.h"
#include "app_panes/timeline_pane.h"
#include "app_script/command_names.h"
#include "app_script/command_records.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/script_ids.h"
#include "app_shell/document_window.h"
#include "app_shell/map_dialog.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

using app_panes::TTimeline_Pane;
using app_script::TVLDR_Control;
using foundation::DK_Timeline;

namespace {

constexpr const char* TEMPLATE_NAME = "Timeline Template";
constexpr const char* GROUP = "Timeline_Template";
constexpr int32_t WINDOW_HELP_CONTEXT = 20415;
constexpr int32_t TIMELINE_WINDOW_KIND = 14;
constexpr int32_t SCRIPT_PRINT = 77, SCRIPT_QUERY_PRINT = 78, SCRIPT_PRINT_SELECTION = 88, SCRIPT_PRINT_DEFAULT = 152;
constexpr int32_t CTRL = 4, ALT = 2;
// A key code above 255 names a virtual key (code - 256).
constexpr int32_t VK_KEY = 256;

// A timeline window is being opened: its entry refresh does not centre.
bool opening = false;

QString message(const std::string& text) { return platform::ui::toolkit_text(text); }

// Gives null for a number outside the list, -1 included, so callers test the result.
app_core::TReference_Work_Info* work_entry(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

std::string upper(std::string text) {
  // Works byte by byte. The cast is needed because toupper is undefined for negative values, which
  // bytes above 127 are wherever char is signed.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The period names of the work: its timeline names without the first (the header's).
std::vector<std::string> period_names(int32_t work) {
  app_core::TReference_Work_Info* entry = work_entry(work);
  if (!entry) return {};
  try {
    std::vector<std::string> names = entry->Timeline_Names();
    // After this, position i in the list is strip i of the pane: refresh_entry passes such
    // positions to Go_To_Strip. Names {H, A, B} become {A, B}, and B is strip 1.
    if (!names.empty()) names.erase(names.begin());
    return names;
  } catch (const std::exception&) {
    // An engine error counts as a work without periods.
    return {};
  }
}

TTimeline_Pane* timeline_of(TVLDR_Control* window) {
  TTimeline_Window_Data* data = Timeline_Window_Data(window);
  return data ? data->Timeline.data() : nullptr;
}

void show_names(TTimeline_Window_Data& data) {
  if (data.Synonym_Bar && data.Timeline) data.Synonym_Bar->Set_Names(data.Timeline->Current_Topic_List());
}

// The names in the synonym bar, one alternative each, as a query of the Bible.
std::string names_query(const TTimeline_Window_Data& data) {
  if (!data.Synonym_Bar) return "";
  std::string query;
  // A comma becomes " |" and the blank after it stays, so "Ur, Uruk" turns into "Ur | Uruk".
  for (char c : platform::ui::stored_text(data.Synonym_Bar->Label()->text()))
    query += c == ',' ? std::string(" |") : std::string(1, c);
  return query;
}

// The concordance search is offered only while the default Bible holds one of the names that
// the synonym bar shows.
void update_concordance_state(const TTimeline_Window_Data& data) {
  // Finds the answer by running the search itself, Genesis to Revelation, so a call has a cost.
  // follow_scroll does not call it, and a plain scroll starts no search from there.
  const std::string names = names_query(data);
  bool found = false;
  // A bar that is missing, empty or all blanks leaves nothing to look for; the search is skipped
  // and the command is switched off.
  if (names.find_first_not_of(' ') != std::string::npos) {
    // The search dialog's flags apply if there is one; it is not created just for this test.
    const int32_t options = Search_Dialog_Exists() ? Search_Dialog().Search_Flags() : SEARCH_EXCLUDE_HEADINGS;
    try {
      app_core::TSearch_Hit_Hold hits(Search_By_Classification(false, Build_Query(names), names,
                                                               app_core::Reference_Work_Name(app_core::Default_Bible()),
                                                               "Genesis", "Revelation", foundation::DK_Bible, options));
      found = hits.get() && hits.get()->Count() > 0;
    } catch (const std::exception& error) {
      // found is still false here, so a failed search switches the command off.
      app_core::Log_Error(std::string("Timeline concordance search: ") + error.what());
    }
  }
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, TIMELINE_TEMPLATE_BASE_CODE + TIMELINE_CONCORDANCE},
                                found);
}

// The window's key index is the period it shows; the key box, while it serves the window, stands
// there too.
void show_period_in_key_box(TVLDR_Control* window, int32_t period) {
  window->Key_Index = period;
  if (window->Active_Mark()) window->Refresh_Key_Box();
}

// The entry refresh: the strip of the window's period, and the event of its key text.
void refresh_entry(TVLDR_Control* window) {
  // Moves the pane to Reference_Text and Sub_Reference_Text, then sets the state of the commands.
  // The texts must be written before the call, as they are its input.
  TTimeline_Window_Data* data = Timeline_Window_Data(window);
  if (!data || !data->Timeline) return;
  TTimeline_Pane& timeline = *data->Timeline;
  const auto found = std::find(data->Keys.begin(), data->Keys.end(), window->Reference_Text);
  // A text that names no period counts as the first one: an empty Reference_Text gives key 0, and
  // if the pane has to move, the first period's name is written back below.
  const int32_t key = found == data->Keys.end() ? 0 : int32_t(found - data->Keys.begin());
  show_period_in_key_box(window, key);
  // After a change of work the move is made even if the key equals the strip in sight, because the
  // same number now stands for a period of another work.
  if (data->Work_Changed || key != timeline.First_Visible_Strip()) {
    data->Work_Changed = false;
    if (data->Synonym_Bar) data->Synonym_Bar->Set_Names("");
    timeline.Go_To_Strip(key);
    // Without a named event the topics start afresh; with one, Find_Topic below sets the event.
    if (window->Sub_Reference_Text.empty()) timeline.Reset_Topics();
    // The test covers a work without periods, where key is 0 and Keys is empty.
    if (size_t(key) < data->Keys.size()) window->Reference_Text = data->Keys[size_t(key)];
    // The window's key is the period it shows (its tab reads the period from the key), and the
    // window (with its tab) is named after it.
    window->Stored_Key = key;
    window->Set_Pane_Caption(window->Reference_Text);
    show_names(*data);
  }
  if (!window->Sub_Reference_Text.empty()) {
    // Done after the move to the period, so that the event is looked up with the right work and
    // period in place.
    timeline.Find_Topic(window->Sub_Reference_Text);
    show_names(*data);
  }
  // Stepping needs events; the timeline prints whenever it shows.
  const int32_t base = TIMELINE_TEMPLATE_BASE_CODE;
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, base + TIMELINE_PREVIOUS_LOCATION}, timeline.Has_Hot_Spots());
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, base + TIMELINE_NEXT_LOCATION}, timeline.Has_Hot_Spots());
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, base + SCRIPT_PRINT}, true);
  // A new window is not centred here, since it may not be visible yet; Open_Timeline_Window does
  // that once it has shown the window.
  if (!opening && !timeline.Is_Current_Hot_Spot_Visible()) timeline.Center_Current_Hot_Spot();
  update_concordance_state(*data);
}

// A period chosen or a scroll made: the window's key follows the first strip in sight, and the
// window (with its tab, which reads the period from the key) is named after that period, so that
// a search hit or dispatch of the period left behind moves the timeline back to it.
void follow_scroll(TVLDR_Control* window) {
  // Carries the pane's position into the window's fields and does not call refresh_entry, which
  // could move the pane the user is scrolling.
  TTimeline_Window_Data* data = Timeline_Window_Data(window);
  if (!data || !data->Timeline) return;
  const int32_t first = data->Timeline->First_Visible_Strip();
  // No strip in sight, or one beyond the known periods, leaves the window's period as it was.
  if (first < 0 || size_t(first) >= data->Keys.size()) return;
  // A scroll that stays within the same first strip ends here, without touching the key box or the
  // caption. Both fields are compared, since other code can set the text without the number.
  if (window->Reference_Text == data->Keys[size_t(first)] && window->Stored_Key == first) return;
  window->Reference_Text = data->Keys[size_t(first)];
  window->Stored_Key = first;
  show_period_in_key_box(window, first);
  window->Set_Pane_Caption(window->Reference_Text);
}

// A click on a strip (or a step to an event): the bar shows the event's names, and the event
// becomes the window's key text.
void strip_selected(TVLDR_Control* window) {
  TTimeline_Window_Data* data = Timeline_Window_Data(window);
  if (!data || !data->Timeline) return;
  // With no current strip the window keeps its old event text; the bar and the concordance command
  // are brought up to date either way.
  if (data->Timeline->Current_Strip() >= 0) {
    window->Sub_Reference_Text = data->Timeline->Current_Topic_String();
    if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Set_Context_Text(app_script::Topic_Text, window->Sub_Reference_Text);
  }
  show_names(*data);
  update_concordance_state(*data);
}

// A concordance window over the names of the current event, one alternative a name.
void concordance_search(TVLDR_Control* window) {
  TTimeline_Window_Data* data = Timeline_Window_Data(window);
  if (!data || !data->Synonym_Bar || !window->Parent_Pane()) return;
  app_script::TScript_Open_Record record;
  record.Text = names_query(*data);
  // The cell carries the address of a local record, so it is valid only until this function
  // returns.
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, CONCORDANCE_BASE_CODE + app_script::Script_Open, window, cell);
}

// The periods of the window's timeline that show the event, listed in the search pane of the
// window's document window; nothing is shown when none does.
void search_timeline(TVLDR_Control* window, const std::string& text) {
  std::string caption = foundation::Msg_TimeLine_Period_With_1219();
  // The first "$1" in the message gives way to the event's name; a message without one is used
  // unchanged.
  if (const size_t at = caption.find("$1"); at != std::string::npos) caption.replace(at, 2, text);
  const int32_t work = window->Work_Index();
  app_core::TSearch_Hit_List* found = nullptr;
  try {
    found = display::Search_Topic(text, app_core::Reference_Work_Name(work), DK_Timeline);
  } catch (const std::exception& error) {
    app_core::Log_Error(std::string("Timeline search: ") + error.what());
    return;
  }
  app_core::TSearch_Hit_Hold hits(found);
  // Returning here leaves the hits of an earlier search in the window and its search pane as they
  // were.
  if (!hits.get() || hits.get()->Count() == 0) return;
  window->Set_Search_Hits(work, hits.get(), caption, true);
  app_shell::Show_Hits_In_Window_Search_Pane(*window, hits.get(), caption);
}

void choose_location(TVLDR_Control* window) {
  TTimeline_Pane* timeline = timeline_of(window);
  if (!timeline) return;
  std::string event;
  bool all_works = false;
  // The chooser is given the current event in capitals. When it returns false, the window has not
  // been changed.
  if (!Choose_Picture_Location(DK_Timeline, window->Work_Index(), upper(timeline->Current_Topic_String()), event,
                               all_works))
    return;
  window->Sub_Reference_Text = event;
  timeline->Find_Topic(window->Sub_Reference_Text);
  if (TTimeline_Window_Data* data = Timeline_Window_Data(window)) {
    show_names(*data);
    update_concordance_state(*data);
  }
  search_timeline(window, event);
}

// The period chooser: the window's work fixed, its periods on the image sheet.
void setup_period_dialog(app_shell::TMap_Dialog& dialog, int32_t work, bool work_fixed) {
  // Shared by the two choosers: choose_period fixes the work and hides its panel, while
  // Open_Timeline_Window shows the panel unless its caller named a work.
  dialog.Data_Kind = DK_Timeline;
  dialog.RW_Panel->setVisible(!work_fixed);
  dialog.Page_Control->setTabText(0, message(foundation::Msg_Period_1164()));
  dialog.Fill_Reference_Works(work);
}

void choose_period(TVLDR_Control* window) {
  app_shell::TMap_Dialog dialog(QApplication::activeWindow());
  setup_period_dialog(dialog, window->Work_Index(), true);
  dialog.Page_Control->setTabEnabled(1, false);
  // With the second tab switched off, a result counts only if it comes from the image sheet;
  // cancelling leaves the window as it was.
  if (dialog.Show_Modal() != app_shell::mrOk || !dialog.Image_Sheet_Active()) return;
  const std::string period = dialog.Chosen_Image();
  if (period.empty()) return;
  window->Set_Pane_Key(period);
  window->Reference_Text = period;
  // The old event may lie outside the chosen period. Cleared, it lets refresh_entry reset the
  // topics; kept, it would make Find_Topic look for the old event again.
  window->Sub_Reference_Text.clear();
  refresh_entry(window);
}

// A dispatch of a timeline's period (a move or a search hit): the window goes to the period and
// shows the event the dispatch names. Whatever the dispatch, the timeline takes the keyboard next.
void follow_dispatch(TVLDR_Control* window, app_script::TScript_Cell cell) {
  TTimeline_Window_Data* data = Timeline_Window_Data(window);
  // The cell is the address of a dispatch record. A zero cell skips the move, and just the focus
  // change at the end is left.
  const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
  if (record && data && data->Timeline) {
    const app_script::TDispatch& d = record->Dispatch;
    const bool move = d.Link_Kind == TVLDR_Control::DISPATCH_MOVE || d.Link_Kind == TVLDR_Control::DISPATCH_SEARCH_HIT;
    if (move && d.Kind == DK_Timeline) {
      // A negative work in the dispatch stands for the window's own.
      const int32_t work = d.Work >= 0 ? d.Work : window->Work_Index();
      const std::string period = app_core::Reference_Text_For_Kind(work, DK_Timeline, int32_t(d.Key));
      // A dispatch to the period already shown skips the refresh and goes straight to its event.
      // work_entry keeps out a work number that is not in the list.
      if (work_entry(work) && (period != window->Reference_Text || work != window->Work_Index())) {
        if (work != window->Work_Index()) window->Set_Pane_Reference_Work(work);
        window->Set_Pane_Key(period);
        window->Reference_Text = period;
        // Reads the three values just set: it loads by the window's work and finds the strip by
        // Reference_Text.
        Refresh_Timeline_Work(window);
      }
      // An empty text names no event: the period's own first event stays current.
      if (window->Sub_Reference_Text != d.Text && !d.Text.empty()) {
        window->Sub_Reference_Text = d.Text;
        // Follows the refresh, so that a change of work has been loaded before the event is looked
        // up.
        data->Timeline->Find_Topic(d.Text);
        if (data->Synonym_Bar) data->Synonym_Bar->Set_Names(d.Text);
        update_concordance_state(*data);
        if (app_script::Dispatcher_Exists()) app_script::Dispatcher().Set_Context_Text(app_script::Topic_Text, d.Text);
      }
    }
  }
  if (data && data->Timeline) app_core::Set_Focus_Destination(data->Timeline);
}

// What Pathmark and the cross-reference tasks learn of the window: the timeline's work, its period
// in sight and, as the list of keys, the topic of the current event.
void answer_pathmark_query(TVLDR_Control* window, app_script::TScript_Cell cell) {
  auto* info = reinterpret_cast<app_script::TPathmark_Reference_Info*>(cell);
  TTimeline_Pane* timeline = timeline_of(window);
  if (!info || !timeline) return;
  // The window's general answer comes first, because the lines below replace its work, kind, key
  // and hits with what the pane shows.
  window->Answer_Pathmark_Query(*info);
  const int32_t work = timeline->Timeline_Reference_Work_Number();
  if (work >= 0) info->Work = work;
  info->Kind = DK_Timeline;
  // The key is unsigned, so a strip of -1 would turn into 4294967295; with no strip in sight the
  // key is 0 instead.
  info->Key = uint32_t(std::max(timeline->First_Visible_Strip(), 0));
  // Without a current event there is no topic to name.
  info->Hits.clear();
  if (timeline->Current_Topic() >= 0) info->Hits.push_back(timeline->Current_Topic());
}

}  // namespace

// Gives null for a null window, for one without pane data and for one whose data is of another
// type. The other functions take null to mean that this is not a timeline window. The window owns
// the data.
TTimeline_Window_Data* Timeline_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TTimeline_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

// Entry point after a change of work or period. It compares the window's work with the one the
// pane holds, loads on a difference, and then refreshes the position in either case.
void Refresh_Timeline_Work(TVLDR_Control* window) {
  TTimeline_Window_Data* data = Timeline_Window_Data(window);
  if (!data || !data->Timeline) return;
  const int32_t work = window->Work_Index();
  if (data->Timeline->Timeline_Reference_Work_Number() != work) {
    data->Timeline->Load(work);
    // Replaced together with the load, since refresh_entry uses positions in Keys as strip
    // numbers; names of the old work would lead to wrong strips.
    data->Keys = period_names(work);
    if (!data->Keys.empty()) window->Set_Key_Source(data->Keys);
    // Stays set until refresh_entry has made its move and cleared it.
    data->Work_Changed = true;
  }
  refresh_entry(window);
}

// Fills a window that has no timeline yet. The order matters: the pane and its handlers, then
// Pane_Data, then Refresh_Timeline_Work, which finds the pane through Pane_Data. The window's work
// must be set beforehand; Reference_Text and Sub_Reference_Text tell where to start.
void Build_Timeline_Window(TVLDR_Control* window) {
  window->Set_Script_Name(TEMPLATE_NAME);
  window->Data_Kind = DK_Timeline;
  window->setProperty(app_core::HELP_CONTEXT_PROPERTY, WINDOW_HELP_CONTEXT);
  window->Set_Pane_Caption(app_core::Reference_Work_Name(window->Work_Index()));
  auto owned = std::make_unique<TTimeline_Window_Data>();
  TTimeline_Window_Data& data = *owned;
  auto* body = new QWidget(window);
  body->setObjectName("Timeline_Window");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  data.Timeline = new TTimeline_Pane(body, 0);
  column->addWidget(data.Timeline, 1);
  data.Synonym_Bar = new app_panes::TSynonym_Bar(body);
  data.Synonym_Bar->setObjectName("Timeline_StatusBar");
  column->addWidget(data.Synonym_Bar);
  TTimeline_Pane* timeline = data.Timeline;
  // The functions called here look the data up through the window each time, so a notice that
  // arrives before Pane_Data holds it does nothing. Every code other than a strip click is treated
  // as a scroll.
  timeline->On_Notify = [window](int32_t code) {
    if (code == app_panes::TIMELINE_STRIP_CLICKED) strip_selected(window);
    else follow_scroll(window);
  };
  // Starts the pane on no work, so that the refresh below sees a difference from the window's work
  // and loads it.
  timeline->Load(-1);
  // The keys without a menu entry: scrolling the timeline; Escape (which the timeline passes on)
  // for another period. The context menu is the window's, with the template's commands.
  timeline->On_Context_Menu = [window] { window->Context_Menu(); };
  timeline->On_Key_Code = [window](int32_t code, int32_t shift) {
    // Escape together with a modifier is left alone.
    if (code != Qt::Key_Escape || shift != 0) return;
    app_script::TScript_Cell cell = app_script::No_Argument;
    app_script::Execute_Script(TIMELINE_TEMPLATE_CATEGORY, TIMELINE_CHOOSE_PERIOD, window, cell);
  };
  const auto key = [window](const QKeySequence& sequence, int32_t command) {
    auto* shortcut = new QShortcut(sequence, window);
    // The shortcut answers while the focus is in this window or a child of it, so the same keys in
    // a second timeline window do not clash.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window, command] {
      app_script::TScript_Cell cell = app_script::No_Argument;
      app_script::Execute_Script(TIMELINE_TEMPLATE_CATEGORY, command, window, cell);
    });
  };
  key(QKeySequence("Alt+Shift+Left"), TIMELINE_SCROLL_LEFT);
  key(QKeySequence("Alt+Shift+Right"), TIMELINE_SCROLL_RIGHT);
  key(QKeySequence("Alt+Shift+Up"), TIMELINE_SCROLL_UP);
  key(QKeySequence("Alt+Shift+Down"), TIMELINE_SCROLL_DOWN);
  // From here the window owns the data. The timeline pointer stays good, because moving a
  // unique_ptr does not move the object it holds.
  window->Pane_Data = std::move(owned);
  window->Insert_Content(body);
  // Dispatches and the Pathmark query go to the template; the timeline stands for the pane. A new
  // work or period (from the work and key selectors) refreshes the timeline.
  // Printing is the window's own: the timeline's picture, whether it is asked for as the window's
  // print, its selection's, or the default print of the pane it stands for.
  app_panes::Bind_Template_Commands(*window, TIMELINE_TEMPLATE_BASE_CODE,
                                    {app_script::Script_Dispatcher, app_script::Script_Query_Pathmark_Reference_Info,
                                     22, app_script::Script_Set_Reference, SCRIPT_PRINT, SCRIPT_QUERY_PRINT,
                                     SCRIPT_PRINT_SELECTION, SCRIPT_PRINT_DEFAULT});
  // The keyboard goes to the timeline whenever the window or its body is given it.
  body->setFocusProxy(timeline);
  window->setFocusProxy(timeline);
  Refresh_Timeline_Work(window);
  if (!window->Sub_Reference_Text.empty()) {
    timeline->Find_Topic(window->Sub_Reference_Text);
    show_names(*Timeline_Window_Data(window));
    update_concordance_state(*Timeline_Window_Data(window));
  }
  app_core::Set_Focus_Destination(timeline);
}

// Works out a work, a period and an event from the record, asks the user when neither period nor
// event is known, then reuses the record's target or opens a window. The record may be null. The
// result is null when there is no default work, the user cancels, the chosen event is not in the
// work, or no window can be had.
TVLDR_Control* Open_Timeline_Window(const app_script::TScript_Open_Record* record) {
  opening = true;
  // Its destructor clears the flag on every way out, early returns and exceptions included; a flag
  // left set would stop the centring in later refreshes.
  struct Tclear {
    ~Tclear() { opening = false; }
  } clear_flag;
  int32_t work = record ? record->Reference_Work : -1;
  std::string key_text = record ? record->Text : std::string();
  std::string sub_key_text;
  if (record && record->Key < -1) {
    // A topic of the work: the event to show.
    if (app_core::TReference_Work_Info* entry = work_entry(work)) {
      const std::vector<std::string> topics = entry->Topic_Names();
      // Key holds the complement of a topic number: -2 is topic 1 and -5 is topic 4. -1 means no
      // key, and values from 0 up are period numbers, handled further down.
      const int32_t topic = ~record->Key;
      if (topic >= 0 && size_t(topic) < topics.size()) sub_key_text = topics[size_t(topic)];
    }
  }
  // The text names a period, or else an event to show; a period may also come by its number.
  const std::vector<std::string> periods = period_names(work);
  // A text that is no period of the work is taken as the event, unless Key has already named one;
  // then the text is dropped. With a negative work there are no periods, so any text counts as an
  // event.
  if (!key_text.empty() && std::find(periods.begin(), periods.end(), key_text) == periods.end()) {
    if (sub_key_text.empty()) sub_key_text = key_text;
    key_text.clear();
  }
  if (record && key_text.empty() && record->Key >= 0 && size_t(record->Key) < periods.size())
    key_text = periods[size_t(record->Key)];
  // Noted before a default work is filled in, because it decides whether the chooser lets the user
  // change the work.
  const bool work_given = work >= 0;
  if (work < 0) {
    int32_t category = record ? record->Category : -1;
    if (category < 0) category = app_core::Category_List().Find_Name(foundation::Msg_TIMELINES_1145());
    // Starting from -1 asks for the first work of the category.
    work = category >= 0 ? app_core::Next_Work_In_Category(category, -1) : -1;
    if (work < 0) {
      app_core::Log_Error("No default Timelines");
      return nullptr;
    }
  }
  if (key_text.empty() && sub_key_text.empty()) {
    app_shell::TMap_Dialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle("Timeline");
    setup_period_dialog(dialog, work, work_given);
    // The second way to choose: a list of the work's events, placed in the dialog's location sheet
    // and sharing its OK and Cancel buttons.
    TPhoto_Location_Dlg* events = TPhoto_Location_Dlg::Create_Location_List(&dialog, DK_Timeline, work);
    events->Work = work;
    events->Embed(dialog.Location_Sheet, dialog.Map_Dialog_OK, dialog.Map_Dialog_Cancel);
    if (dialog.Show_Modal() != app_shell::mrOk) return nullptr;
    // Read back before either result is used, since the user may have picked another work in the
    // dialog.
    work = dialog.Chosen_Work();
    if (dialog.Image_Sheet_Active()) {
      key_text = dialog.Chosen_Image();
    } else {
      sub_key_text = events->Selected_Place();
      if (sub_key_text.empty()) return nullptr;
      app_core::TReference_Work_Info* entry = work_entry(work);
      // The list was created for the earlier work, so the event is checked against the one now
      // chosen.
      if (!entry || !entry->Has_Topic(sub_key_text)) return nullptr;
    }
  }
  // A target that is missing or of another class gives null, and a new window is opened.
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = window == nullptr;
  if (opened) {
    QWidget* form = app_core::Open_Window(work, "", TIMELINE_WINDOW_KIND);
    app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
    window = face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
    if (!window) return nullptr;
  }
  // Must come before the refresh or the build, as both read the window's work.
  window->Set_Pane_Reference_Work(work);
  if (!sub_key_text.empty()) window->Sub_Reference_Text = sub_key_text;
  if (!key_text.empty()) window->Reference_Text = key_text;
  // A timeline window that is asked again keeps its timeline and goes to the new place.
  if (Timeline_Window_Data(window)) {
    // When just an event is given, the period shown before must not hold the pane. The empty text
    // makes refresh_entry take strip 0 first and then look for the event.
    if (key_text.empty() && !sub_key_text.empty()) window->Reference_Text.clear();
    Refresh_Timeline_Work(window);
  } else {
    Build_Timeline_Window(window);
  }
  TTimeline_Pane* timeline = timeline_of(window);
  if (opened) {
    window->setVisible(true);
    // Makes up for the centring that refresh_entry leaves out while opening is true.
    if (timeline && !timeline->Is_Current_Hot_Spot_Visible()) timeline->Center_Current_Hot_Spot();
  }
  if (timeline) app_core::Set_Focus_Destination(timeline);
  return window;
}

namespace {

// Declares the toolbar group, the work and key boxes, the buttons and the menu entries. Without
// the template class nothing is declared; without a submenu the toolbar still gets its buttons and
// the menu parts are left out.
void register_timeline_template() {
  app_script::TScript_Class* script_class = app_panes::Template_Class(TEMPLATE_NAME);
  if (!script_class) return;
  app_panes::Declare_Template_Groups(GROUP, GROUP);
  app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(foundation::Msg_Timeline_1159(), 0);
  script_class->Template_Toolbar_Group = GROUP;
  script_class->Has_Work_Box = script_class->Has_Key_Box = true;
  script_class->Work_Box_Help_Context = 20400;
  script_class->Key_Box_Help_Context = 20405;
  if (submenu) script_class->Menu_Item = submenu->Action();
  // A command code is this base plus the command's number. refresh_entry and
  // update_concordance_state switch commands on and off by the same sums, so a button given
  // another code would not follow them.
  const int32_t base = TIMELINE_TEMPLATE_BASE_CODE;
  const std::string group_path = std::string(GROUP);
  const char* none = "No Locations Available";
  app_panes::Add_Template_Buttons(
      TEMPLATE_NAME, group_path,
      {{"PRIOR_BIBLE_REFERENCE_BUTTON", 1, 50, 5010, "Previous_Bible_Reference_Button",
        "Go to previous Bible reference", "No previous Bible references in the text", 2},
       {"NEXT_BIBLE_REFERENCE_BUTTON", 1, 49, 5008, "Next_Bible_Reference_Button", "Go to next Bible reference",
        "No Next Bible references in the text", 2},
       {"CONCORDANCE_SEARCH_BUTTON", 1, base + TIMELINE_CONCORDANCE, 20417, "Timelines\\Concordance_Button",
        "Concordance Search this Location", none, 0, false, true},
       {"PREVIOUS_BUTTON", 1, base + TIMELINE_PREVIOUS_LOCATION, 20419, "Timelines\\Previous_Location_Button",
        "Previous Location", none, 0, false, true},
       {"NEXT_BUTTON", 1, base + TIMELINE_NEXT_LOCATION, 20420, "Timelines\\Next_Location_Button", "Next Location", none,
        0, false, true},
       {"CC_BUTTON", 1, base + TIMELINE_COPY, 20421, "Timelines\\Copy_Timeline_Button", "Copy timeline to clipboard", "",
        0},
       {"PRINT_BUTTON", 2, base + SCRIPT_PRINT, 1691, "Timelines\\Print_Button",
        "Print the Timeline or selected area", "Timeline not available for printing", 0, false, true},
       {"L_BUTTON", 1, base + TIMELINE_CHOOSE_LOCATION, 20425, "Timelines\\Choose_Location_Button",
        "Choose a Location from a list", none, 0, false, true},
       {"X_BUTTON", 1, base + TIMELINE_CENTER_LOCATION, 20423, "Timelines\\Center_Location_Button",
        "Center the focused location on the Timeline", none, 0, false, true},
       {"FULL_SCREEN_BUTTON", 1, base + TIMELINE_FULL_SCREEN, 20427, "Timelines\\Display_Max_Button",
        "Display image at maximum size", "Maximum size image not available", 0, false, true}});
  if (!submenu) return;
  using app_panes::Key_Suffix;
  // The suffix names the keys of an entry: Ctrl with a letter, or Alt with a virtual key such as
  // 256 + 0x24 = 292. The scroll commands have no entry here; Build_Timeline_Window gives them
  // shortcuts.
  app_panes::Add_Submenu_Entries(
      *submenu,
      {{foundation::Msg_Concordance_Search_773() + Key_Suffix('S', CTRL), base + TIMELINE_CONCORDANCE, 20418,
        "Timelines\\Concordance", "Concordance Search this Location", false, TEMPLATE_NAME},
       {foundation::Msg_Previous_Location_1155() + Key_Suffix('P', CTRL), base + TIMELINE_PREVIOUS_LOCATION, 20419,
        "Timelines\\Previous_Location", "Go To Previous Location", false, TEMPLATE_NAME},
       {foundation::Msg_Next_Location_1156() + Key_Suffix('N', CTRL), base + TIMELINE_NEXT_LOCATION, 20420,
        "Timelines\\Next_Location", "Go To Next Location", false, TEMPLATE_NAME},
       {foundation::Msg_Copy_Timeline_To_Clipboard_1160() + Key_Suffix('C', CTRL), base + TIMELINE_COPY, 20422,
        "Timelines\\Copy_Timeline", "Copy the timeline to the clipboard", false, TEMPLATE_NAME},
       {foundation::Msg_Print_1098(), base + SCRIPT_PRINT, 1691, "Timelines\\Print",
        "Print the Timeline or selected area", false, TEMPLATE_NAME},
       {foundation::Msg_Choose_Location_1157() + Key_Suffix('L', CTRL), base + TIMELINE_CHOOSE_LOCATION, 20426,
        "Timelines\\Choose_Location_Button", "Choose a Location from a list", false, TEMPLATE_NAME},
       {foundation::Msg_Center_Location_764() + Key_Suffix('X', CTRL), base + TIMELINE_CENTER_LOCATION, 20424,
        "Timelines\\Center_Location_Button", "Center the focused location on the Timeline", false, TEMPLATE_NAME},
       {foundation::Msg_Display_Timeline_At_Maximum_Size_1158() + Key_Suffix('F', CTRL), base + TIMELINE_FULL_SCREEN,
        20428, "Timelines\\Display_Max_Button", "Display image at maximum size", false, TEMPLATE_NAME},
       {foundation::Msg_First_Synonym_812() + Key_Suffix(VK_KEY + 0x24, ALT), base + TIMELINE_FIRST_SYNONYM, 20419,
        "Timeline_Topic_Pane\\First_Synonym", "Go To First Synonym", false, TEMPLATE_NAME},
       {foundation::Msg_Scroll_Synonyms_Left_909() + Key_Suffix(VK_KEY + 0x25, ALT), base + TIMELINE_SYNONYMS_LEFT,
        20419, "Timeline_Topic_Pane\\Scroll_Left", "Scroll synonyms left", false, TEMPLATE_NAME},
       {foundation::Msg_Scroll_Synonyms_Right_910() + Key_Suffix(VK_KEY + 0x27, ALT), base + TIMELINE_SYNONYMS_RIGHT,
        20419, "Timeline_Topic_Pane\\Scroll_Right", "Scroll synonyms right", false, TEMPLATE_NAME}});
}

class TTimeline_Template final : public app_panes::TPane_Template {
 public:
  TTimeline_Template() : TPane_Template(TEMPLATE_NAME, TIMELINE_TEMPLATE_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override {
    register_timeline_template();
    return true;
  }
  // Returns true for a command it has dealt with. Opening comes first because it needs no timeline
  // window; for the rest, a control that is null or has no timeline gives false. A number without
  // a case goes on to Run_Built_In.
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    if (number == app_script::Script_Open) {
      Open_Timeline_Window(reinterpret_cast<const app_script::TScript_Open_Record*>(cell));
      return true;
    }
    auto* window = dynamic_cast<TVLDR_Control*>(control);
    TTimeline_Window_Data* data = Timeline_Window_Data(window);
    if (!data || !data->Timeline) return false;
    TTimeline_Pane& timeline = *data->Timeline;
    switch (number) {
      // Counted as done with no action, which keeps them from reaching Run_Built_In.
      case 4: case app_script::Script_Size: return true;
      case app_script::Script_Dispatcher: follow_dispatch(window, cell); return true;
      case app_script::Script_Query_Pathmark_Reference_Info: answer_pathmark_query(window, cell); return true;
      case 22: case 23: Refresh_Timeline_Work(window); return true;
      case 24:
        if (!timeline.Is_Current_Hot_Spot_Visible()) timeline.Scroll_Hot_Spot_Into_View();
        update_concordance_state(*data);
        return true;
      case 34: follow_scroll(window); return true;
      case 54: case TIMELINE_COPY: timeline.Copy_Timeline(); return true;
      case SCRIPT_PRINT: case SCRIPT_PRINT_SELECTION: case SCRIPT_PRINT_DEFAULT:
        timeline.Print_Timeline(window->Pane_Caption_Text());
        return true;
      // A window with a timeline can print, so the answer is fixed; it goes back to the caller
      // through the cell.
      case SCRIPT_QUERY_PRINT: cell = app_script::TScript_Cell(-1); return true;
      case TIMELINE_FULL_SCREEN: timeline.Show_Full_Screen(); return true;
      case TIMELINE_CENTER_LOCATION: timeline.Center_Current_Hot_Spot(); return true;
      case TIMELINE_CHOOSE_LOCATION: choose_location(window); return true;
      case TIMELINE_CONCORDANCE: concordance_search(window); return true;
      case TIMELINE_NEXT_LOCATION: timeline.Next_Location(); return true;
      case TIMELINE_PREVIOUS_LOCATION: timeline.Previous_Location(); return true;
      case TIMELINE_SCROLL_LEFT: timeline.Scroll_Left(); return true;
      case TIMELINE_SCROLL_RIGHT: timeline.Scroll_Right(); return true;
      case TIMELINE_SCROLL_UP: timeline.Scroll_Up(); return true;
      case TIMELINE_SCROLL_DOWN: timeline.Scroll_Down(); return true;
      case TIMELINE_FIRST_SYNONYM: data->Synonym_Bar->First_Synonym(); return true;
      case TIMELINE_SYNONYMS_LEFT: data->Synonym_Bar->Scroll_Left(); return true;
      case TIMELINE_SYNONYMS_RIGHT: data->Synonym_Bar->Scroll_Right(); return true;
      case TIMELINE_CHOOSE_PERIOD: choose_period(window); return true;
      default: break;
    }
    return Run_Built_In(number, window, cell);
  }
};

// The timeline pane and its synonym bar are parts of the window's body: their templates take
// their registration.
class Tpart_template final : public app_panes::TPane_Template {
 public:
  Tpart_template(const char* name, int32_t base_code) : TPane_Template(name, base_code) {}

 protected:
  // Reports success and declares nothing, as the menu and the buttons come from
  // TTimeline_Template.
  bool Register(app_script::TScript_Cell&) override { return true; }
};

// These own the templates from Start_Timeline_Window to Finish_Timeline_Window.
std::unique_ptr<TTimeline_Template> window_template;
std::unique_ptr<Tpart_template> pane_template, bar_template;

}  // namespace

void Start_Timeline_Window() {
  window_template = std::make_unique<TTimeline_Template>();
  window_template->Start();
  pane_template = std::make_unique<Tpart_template>("Timeline Pane", TIMELINE_PANE_BASE_CODE);
  pane_template->Start();
  bar_template = std::make_unique<Tpart_template>("Timeline StatusBar", TIMELINE_STATUS_BAR_BASE_CODE);
  bar_template->Start();
}

// Destroys the templates in the reverse order of their start. Resetting an empty pointer does
// nothing, so a call without a start before it has no effect.
void Finish_Timeline_Window() {
  bar_template.reset();
  pane_template.reset();
  window_template.reset();
}

}  // namespace app_dialogs
