/*
 * Builds and runs the treasury window, in which one pane lists the phrases of a Bible verse, a
 * second lists the references kept for the selected phrase, and Bible panes show the verse and, in
 * the classic arrangement, the references. Open_Treasury settles work and verse and runs the
 * window's init script, which creates the child panes, links and splitters. A move to another
 * verse reaches the phrase pane, whose refill passes phrase, verse and engine interface on to the
 * reference list. The phrase pane owns that interface and the reference list borrows it, so the
 * borrowed pointer has to be cleared whenever the interface is freed. Edits go to the interface at
 * once and are stored by a separate save, which is offered before a close or a change of verse.
 */
#include "app_dialogs/treasury_window.h"

#include <QListWidget>
#include <exception>
#include <memory>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/category_pane.h"
#include "app_core/clipboard_copy.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_framework.h"
#include "app_core/passage_texts.h"
#include "app_core/plain_rich_text.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/program_status.h"
#include "app_core/reference_copy.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/rtf_merge.h"
#include "app_core/selection_lists.h"
#include "app_core/work_choice.h"
#include "app_dialogs/bible_reference_dialog.h"
#include "app_display/key_translator.h"
#include "app_display/layout.h"
#include "app_display/splitter.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/pane_template.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/template_registration.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "app_script/info_panel_face.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_class.h"
#include "app_shell/list_controls.h"
#include "engine_api/creator.h"
#include "engine_api/treasury_interface_api.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"
#include "ranged_pane_template.h"

namespace app_dialogs {

using app_script::TVLDR_Control;
using foundation::DK_Bible;
using foundation::DK_Treasury;

// Set as soon as save_question puts its box up. The phrase pane reads it on a change of reference,
// to refuse the change without putting the same question twice.
bool Treasury_Save_Asked = false;

namespace {

// Marks the lack of a verse. Cast to int32_t it becomes -1, which is why the signed keys in
// Open_Treasury can be tested with key < 0.
constexpr uint32_t NO_KEY = 0xFFFFFFFFu;
constexpr int32_t SCRIPT_SIZE = 10, SCRIPT_CLOSE_WINDOW = 11, SCRIPT_ACTIVATE_TEXT = 17, SCRIPT_SELECT = 19,
                  SCRIPT_CLOSE_BUTTON = 20, SCRIPT_SET_REFERENCE_WORK = 22, SCRIPT_CHILD_WORK_CHANGE = 31,
                  SCRIPT_CLIPBOARD_CHANGE = 44, SCRIPT_DISPLAY_NEXT = 58, SCRIPT_DISPLAY_PREVIOUS = 59,
                  SCRIPT_CURRENT_CONTEXT = 68, SCRIPT_CHANGE_REFERENCE = 79;
// Numbers within the window's own range: commands are enabled and bound with
// TREASURY_WINDOW_BASE_CODE added, while Handle compares the bare number.
constexpr int32_t WINDOW_NEW_VERSE = 156, WINDOW_REFILL_PHRASES = 157;
// Codes come in blocks of 500, and block n belongs to category -n - 1. A base code of 5000, for
// example, is block 10 and gives category -11. The two constants below follow the same rule.
constexpr int32_t TREASURY_CATEGORY_CODE = -(TREASURY_WINDOW_BASE_CODE / 500) - 1;
constexpr int32_t PHRASE_CATEGORY = -(PHRASE_PANE_BASE_CODE / 500) - 1;
constexpr int32_t REFLIST_CATEGORY = -(REFLIST_PANE_BASE_CODE / 500) - 1;
constexpr int32_t SAVE_QUESTION_HELP = 3973, DELETE_QUESTION_HELP = 3511, PASTE_MESSAGE_HELP = 3513;
constexpr int32_t DELETE_QUERY_PREFERENCE = 285, CONFIRM_PASTE_PREFERENCE = 284;
// The added 256 and 512 keep these keys apart from typed characters: 0x2D alone is '-', 0x2E is
// '.', and the numpad plus must differ from a typed '+'.
constexpr uint16_t KEY_INSERT = 256 + 0x2D, KEY_DELETE = 256 + 0x2E, KEY_ESCAPE = 27, KEY_NUMPAD_PLUS = 512 + '+';

// When set, it answers ask_verse in place of the dialog. Finish_Treasury_Templates clears it.
TTreasury_Verse_Asker verse_asker = nullptr;

// Null for an index outside the list, including the -1 of a pane without a work.
app_core::TReference_Work_Info* work_info(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

int32_t treasury_category() { return app_core::Category_List().Find_Kind(DK_Treasury); }

void run(int32_t category, int32_t number, TVLDR_Control* pane) {
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(category, number, pane, cell);
}

// The code is the full one, base plus number, filed under the global category. A null pane is
// ignored, so a child pane that may be gone can be passed in directly.
void enable(TVLDR_Control* pane, int32_t code, bool enabled) {
  if (pane) pane->Enable_Command({app_script::GLOBAL_CATEGORY, code}, enabled);
}

// Null for a null pane and for a pane whose data is of another type, so a single test of the
// result covers both. reflist_data and Treasury_Window_Data work the same way.
TPhrase_Pane_Data* phrase_data(TVLDR_Control* pane) {
  return pane ? dynamic_cast<TPhrase_Pane_Data*>(pane->Pane_Data.get()) : nullptr;
}

TRefList_Pane_Data* reflist_data(TVLDR_Control* pane) {
  return pane ? dynamic_cast<TRefList_Pane_Data*>(pane->Pane_Data.get()) : nullptr;
}

// The treasury window a pane stands in (the pane itself for the window).
TTreasury_Window_Data* window_of(TVLDR_Control* pane) {
  // Climbs from the pane through its parents and stops at the first one that carries window data;
  // a pane outside a treasury window gives null.
  for (TVLDR_Control* at = pane; at; at = at->Parent_Pane())
    if (TTreasury_Window_Data* data = Treasury_Window_Data(at)) return data;
  return nullptr;
}

// A null interface or an error from the engine counts as not writable. The editing functions rely
// on this as their null check before they use Treasury.
bool writable(Ttreasury_interface_api* treasury) {
  try {
    return treasury && treasury->is_writable();
  } catch (const std::exception&) {
    return false;
  }
}

// An error counts as unmodified, so neither the save question nor a write follows from it.
bool modified(Ttreasury_interface_api* treasury) {
  try {
    return treasury && treasury->is_modified();
  } catch (const std::exception&) {
    return false;
  }
}

// The list entry of a reference: its mark character and its range text.
std::string entry_text(const Tmarked_verse_range& range) {
  // Exactly one character stands before the range, a blank when unmarked. reference_of cuts that
  // character off and Toggle_Treasury_Mark overwrites it in place, so all three must agree on its
  // position.
  return std::string(1, range.marked ? TREASURY_MARK : ' ') + app_core::Bible_Range_Text(range.first, range.last);
}

// A null list or a row outside it gives an empty string, so currentRow() can be passed even when
// it is -1.
std::string list_text(QListWidget* list, int32_t row) {
  QListWidgetItem* item = list && row >= 0 && row < list->count() ? list->item(row) : nullptr;
  return item ? platform::ui::stored_text(item->text()) : std::string();
}

// An entry without its mark.
std::string reference_of(QListWidget* list, int32_t row) {
  const std::string text = list_text(list, row);
  // The empty text is returned as it is because substr(1) on an empty string throws
  // std::out_of_range.
  return text.empty() ? text : text.substr(1);
}

// keys[i] is bound to commands[i], and the shorter list sets the number of bindings, so the two
// must be kept in step. The commands are passed as negated full codes.
std::unique_ptr<display::TKey_Translator> translator(const std::vector<std::pair<uint16_t, uint8_t>>& keys,
                                                     const std::vector<int32_t>& commands) {
  // The editor's base bindings (Ctrl+Enter the next reference, ...), Esc unbound first.
  std::unique_ptr<display::TKey_Translator> t = app_script::New_Key_Translator();
  uint16_t escape = KEY_ESCAPE;
  uint8_t none = 0, key_class = 0;
  // The base binds Esc (to the close button) in class 4.
  for (uint8_t escape_class : {uint8_t(0), uint8_t(4)}) t->Delete(&escape, &none, 1, &escape_class);
  for (size_t i = 0; i < keys.size() && i < commands.size(); ++i) {
    uint16_t key = keys[i].first;
    uint8_t shift = keys[i].second;
    int32_t command = commands[i];
    // The base binding of the same key goes first, so that the pane's own command replaces it.
    t->Delete(&key, &shift, 1, &key_class);
    t->Define(&key, &shift, 1, &command, 1, &key_class);
  }
  return t;
}

// Reuses the list a pane already has, so building the pane again does not put a second list in it.
// A new one becomes the pane's content, which is where Treasury_List looks.
app_shell::TVLDR_List_Box* ensure_list(TVLDR_Control* pane) {
  if (auto* list = Treasury_List(pane)) return list;
  auto* list = new app_shell::TVLDR_List_Box(pane);
  list->setObjectName(QStringLiteral("List"));
  pane->Insert_Content(list);
  return list;
}

// ---- The reference list ----

void update_reflist_commands(TVLDR_Control* pane) {
  TRefList_Pane_Data* data = reflist_data(pane);
  QListWidget* list = Treasury_List(pane);
  if (!data || !list) return;
  const int32_t count = list->count(), row = list->currentRow();
  // Phrase is -1 when the phrase list is empty and -2 while the phrases are being refilled; in
  // both cases there is nothing to add a reference to, even in a writable treasury.
  const bool can_write = writable(data->Treasury) && data->Phrase >= 0;
  const auto code = [](int32_t n) { return REFLIST_PANE_BASE_CODE + n; };
  // Depends on the clipboard as well as on the list, which is why the pane runs this function on
  // SCRIPT_CLIPBOARD_CHANGE too.
  enable(pane, code(REFLIST_PASTE), can_write && app_core::Program_Status_Values().Clipboard_Count > 0);
  enable(pane, code(REFLIST_COPY), count > 0 && row >= 0);
  enable(pane, code(REFLIST_COPY_ALL), count > 0);
  enable(pane, code(REFLIST_COPY_LIST), count > 0);
  // Delete and mark act on the current row and need one; add needs no more than a phrase, so it
  // stays enabled for an empty list.
  enable(pane, code(REFLIST_DELETE), can_write && row >= 0);
  enable(pane, code(REFLIST_MARK), can_write && row >= 0);
  enable(pane, code(REFLIST_ADD), can_write);
}

// Run after each successful edit. The save command belongs to the phrase pane, not to the list
// that was edited, so it is reached through the common window.
void changes_made(TVLDR_Control* reflist) {
  if (TTreasury_Window_Data* window = window_of(reflist))
    enable(window->Phrase_Pane, PHRASE_PANE_BASE_CODE + PHRASE_SAVE, true);
  update_reflist_commands(reflist);
}

// A Bible pane (the inner one of a combination pane) stands at the verse: its text, key and
// caption, and the key text it keeps for its boxes, so that a later focus does not take it back.
void show_verse(TVLDR_Control* bible, uint32_t verse) {
  if (app_panes::TCombination_Data* combination = app_panes::Combination_Data(bible))
    if (combination->Bible_Pane) bible = combination->Bible_Pane.data();
  bible->Set_Reference_Text(app_core::Bible_Reference_Text(verse));
  app_panes::Show_Bible_Key(bible, int32_t(verse));
}

// False means cancelled, and the dialog path then leaves range untouched. With verse_only false
// the dialog is not held to a single verse, as is wanted when a reference is added.
bool ask_verse(int32_t work, bool verse_only, std::string& range) {
  if (verse_asker) return verse_asker(work, verse_only, range);
  TBible_Reference_Dialog dialog(app_core::Main_Window());
  dialog.Set_Verse_Only_Mode(verse_only);
  dialog.Set_NoteRangeFlag(3);
  app_core::Fill_Category_Combo_Box(treasury_category(), *dialog.RefWorks, false, DK_Treasury, work);
  // The list can come back empty; the work's own name is then added so that the box still shows
  // which treasury is meant. With a single entry there is nothing to choose and the box is
  // disabled.
  if (dialog.RefWorks->count() == 0) dialog.RefWorks->addItem(platform::ui::toolkit_text(app_core::Reference_Work_Name(work)));
  dialog.RefWorks->setEnabled(dialog.RefWorks->count() > 1);
  dialog.RW_Panel_Widget->show();
  std::string start = app_script::Dispatcher_Exists() ? app_script::Dispatcher().Get_Context_Text(app_script::Reference_Text) : "";
  // The dialog opens at the reference of the script context, or at this verse when there is no
  // dispatcher or no such text.
  if (start.empty()) start = "John 3:16";
  dialog.Set_RangeText(start);
  if (dialog.Show_Modal() != app_shell::mrOk) return false;
  range = dialog.RangeText();
  return true;
}

// True when the text is a valid range with both end keys known. The out values count on true
// alone, since they may have been written before a failure. Errors from the parser give false.
bool parse_range(const std::string& text, uint32_t& first, uint32_t& last) {
  try {
    if (text.empty() || !app_core::Bible_Info().Is_Valid_Verse_Range(text)) return false;
    first = app_core::Bible_Info().Parse_Reference(text);
    last = app_core::Bible_Info().Last_Key_In_Range(text);
    // The upper limit keeps first positive when show_in_bible casts it to int32_t; NO_KEY would
    // turn into -1 there.
    return first != NO_KEY && last != NO_KEY && first <= 0x7FFFFFFFu;
  } catch (const std::exception&) {
    return false;
  }
}

// The selected reference shown in the Bible: a dispatch in the classic arrangement, the category
// pane's request in the tabbed one.
void show_in_bible(TVLDR_Control* pane, bool from_parent) {
  QListWidget* list = Treasury_List(pane);
  uint32_t first = NO_KEY, last = NO_KEY;
  // A missing or unreadable selection ends the call without a change. A range opens at its first
  // verse: for "John 3:16-18" the key sent is that of John 3:16, and last serves the check alone.
  if (!list || !parse_range(reference_of(list, list->currentRow()), first, last)) return;
  TTreasury_Window_Data* window = window_of(pane);
  if (app_core::Classic_UI) {
    // Sent from the list itself, whose only link is the Bible pane: sent from the window, the
    // dispatch would reach the verse pane too, and through it the phrases, so that the window
    // would leave its verse for the reference shown.
    app_script::TDispatch dispatch;
    app_script::Make_Dispatch(pane, from_parent ? -2 : -1, DK_Bible, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {}, "", 0,
                              first);
    pane->Forward_Dispatch(dispatch);
  } else {
    app_core::Open_Category_Pane(pane, -2, DK_Bible, int32_t(first), false);
  }
  // Bible_Pane is set in the classic arrangement, so in the tabbed one the focus is not moved from
  // here.
  if (window && window->Bible_Pane && window->Bible_Pane->Content()) app_core::Set_Focus_Destination(window->Bible_Pane->Content());
}

// Moves the selection by one reference and shows the result in the Bible. The Just_Filled flag and
// a visible information panel both suppress the move but not the showing.
void step_reference(TVLDR_Control* pane, bool forward) {
  TRefList_Pane_Data* data = reflist_data(pane);
  QListWidget* list = Treasury_List(pane);
  if (!data || !list) return;
  const int32_t row = list->currentRow(), count = list->count();
  const app_script::TInfo_Panel_Face* panel = app_script::Info_Panel_For(*pane);
  const bool info_shown = panel && panel->Info_Panel_Shown();
  // At the end of the list a step goes nowhere (the reference stays as shown), unless the
  // information panel shows, which the step then refreshes.
  if (!info_shown && (forward ? row >= count - 1 : row <= 0)) return;
  // After a fill, row 0 is selected but has not been shown. With five references the first step
  // forward therefore shows row 0, and the second moves to row 1 and shows that.
  if (!info_shown && !data->Just_Filled) list->setCurrentRow(forward ? row + 1 : row - 1);
  data->Just_Filled = false;
  show_in_bible(pane, true);
}

// Writes one reference to a line without its mark, each line ended by CR LF, a form that
// Paste_Treasury_References can read back.
void copy_list(TVLDR_Control* pane) {
  QListWidget* list = Treasury_List(pane);
  if (!list) return;
  std::string text;
  for (int32_t i = 0; i < list->count(); ++i) text += reference_of(list, i) + "\r\n";
  app_core::Copy_To_Clipboard(text, text, text);
}

// The Bible text of every reference in the default Bible: the texts one after another, each
// followed by an empty line, their rich texts joined into one document.
void copy_all(TVLDR_Control* pane) {
  QListWidget* list = Treasury_List(pane);
  if (!list || list->count() == 0) return;
  const int32_t bible = app_core::Default_Bible();
  std::string text, rich;
  // The clipboard is written after the whole loop, so an error in one passage is reported and
  // leaves the clipboard as it was, not half filled.
  try {
    for (int32_t i = 0; i < list->count(); ++i) {
      // The first line end closes the passage and the one added below makes the empty line. The
      // rich text is built from the passage with the first one alone.
      const std::string passage = app_core::Verse_Range_Text_For_Work(bible, reference_of(list, i)) + "\r\n";
      text += passage + "\r\n";
      rich = app_core::Merge_RTF(rich, app_core::Plain_Rich_Text(app_core::Space_After_Digits(passage)));
    }
  } catch (const std::exception& error) {
    app_core::Report_Application_Error(error.what());
    return;
  }
  app_core::Copy_To_Clipboard(text, rich);
}

// ---- The phrase pane ----

void phrase_dispatch(TVLDR_Control* pane) {
  // Hands the current phrase to the reference list by writing its row, verse and interface into
  // that pane's data, and then has the pane refill itself.
  TPhrase_Pane_Data* data = phrase_data(pane);
  QListWidget* list = Treasury_List(pane);
  TTreasury_Window_Data* window = window_of(pane);
  if (!data || !list || !window || !window->RefList_Pane) return;
  TRefList_Pane_Data* target = reflist_data(window->RefList_Pane);
  if (!target) return;
  const int32_t row = list->currentRow();
  // A refill puts the selection back on the first reference, so it is skipped when phrase, verse
  // and interface are all unchanged. Fill_Phrases spoils the stored phrase number when it needs
  // the refill regardless.
  if (target->Phrase == row && target->Verse == data->Verse && target->Treasury == data->Treasury) return;
  // An empty phrase list gives row -1 here, which Fill_References turns into an empty reference
  // list. The three fields must be set before it runs.
  target->Phrase = row;
  target->Verse = data->Verse;
  target->Treasury = data->Treasury;
  Fill_References(window->RefList_Pane);
}

// Replaces the engine interface when the pane gets another work, and also makes the first one when
// the pane is built.
void phrase_work_change(TVLDR_Control* pane) {
  TPhrase_Pane_Data* data = phrase_data(pane);
  if (!data) return;
  if (data->Treasury) app_core::Destroy_Engine_Object(data->Treasury);
  // Cleared before the new interface is asked for: if that call throws, the pane is left without a
  // treasury instead of holding a freed one that its destructor would free again.
  data->Treasury = nullptr;
  try {
    if (work_info(pane->Work_Index()))
      data->Treasury = app_core::Get_Engine().treasury_interface(uint32_t(app_core::Engine_Work_Id(pane->Work_Index())));
  } catch (const std::exception& error) {
    app_core::Log_Error(error.what());
  }
  // The verse is read from the pane's reference text, so that text must be set before the work
  // changes. Text that gives no key leaves NO_KEY and an empty list.
  const uint32_t verse = app_core::Parse_Bible_Reference(pane->Reference_Text);
  data->Verse = verse;
  // The reference list must not hold the freed interface.
  if (TTreasury_Window_Data* window = window_of(pane))
    if (TRefList_Pane_Data* target = reflist_data(window->RefList_Pane)) target->Treasury = nullptr;
  // Besides showing the phrases, this passes the new interface to the reference list, whose
  // pointer was cleared just above.
  Fill_Phrases(pane);
}

// Yes (6), No (7) or Cancel (2) to the save question.
int32_t save_question() {
  Treasury_Save_Asked = true;
  const int answer = platform::message_box(foundation::Msg_Do_You_Want_To_Save_433().c_str(), "Confirm",
                                           platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
  // Any result other than Yes or No counts as Cancel, which makes Treasury_Close_Question refuse
  // the action.
  return answer == platform::IDYES ? 6 : answer == platform::IDNO ? 7 : 2;
}

void build_phrase_pane(TVLDR_Control* pane) {
  pane->Set_Script_Name("Phrase Pane");
  pane->Data_Kind = DK_Treasury;
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, 3600);
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  // Data from an earlier build is kept, so that phrase_work_change can free the interface in it
  // before making a new one.
  if (!phrase_data(pane)) pane->Pane_Data = std::make_unique<TPhrase_Pane_Data>();
  app_panes::Bind_Template_Commands(*pane, PHRASE_PANE_BASE_CODE,
                                    {SCRIPT_SET_REFERENCE_WORK, app_script::Script_Set_Reference, app_script::Script_Dispatcher,
                                     SCRIPT_SELECT, app_script::Script_Focus, SCRIPT_CLOSE_WINDOW, app_script::Script_Done,
                                     SCRIPT_CHANGE_REFERENCE});
  constexpr uint8_t CTRL = display::SHIFT_Ctrl;
  // Ctrl+C and Ctrl+S pair by position with the two negated codes. The menu entries in Register
  // name the same keys, so change both together.
  pane->Key_Translator = translator({{'C', CTRL}, {'S', CTRL}},
                                    {-(PHRASE_PANE_BASE_CODE + PHRASE_COPY), -(PHRASE_PANE_BASE_CODE + PHRASE_SAVE)});
  enable(pane, PHRASE_PANE_BASE_CODE + PHRASE_COPY, true);
  app_shell::TVLDR_List_Box* list = ensure_list(pane);
  // Reacts to a change of row by the user or by code. Fill_Phrases blocks this signal while it
  // rebuilds the list and calls phrase_dispatch itself.
  QObject::connect(list, &QListWidget::currentRowChanged, pane, [pane](int) { phrase_dispatch(pane); });
  pane->Set_Caption_Text(pane->Reference_Text);
  // Comes last because it ends in Fill_Phrases, which returns at once when the pane has no data or
  // no list yet.
  phrase_work_change(pane);
}

void build_reflist_pane(TVLDR_Control* pane) {
  pane->Set_Script_Name("RefList Pane");
  pane->Data_Kind = 0;
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, 3500);
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  if (!reflist_data(pane)) pane->Pane_Data = std::make_unique<TRefList_Pane_Data>();
  app_panes::Bind_Template_Commands(*pane, REFLIST_PANE_BASE_CODE,
                                    {SCRIPT_SELECT, SCRIPT_SET_REFERENCE_WORK, app_script::Script_Set_Reference,
                                     app_script::Script_Dispatcher, SCRIPT_ACTIVATE_TEXT, app_script::Script_Focus,
                                     SCRIPT_CLIPBOARD_CHANGE, SCRIPT_DISPLAY_NEXT, SCRIPT_DISPLAY_PREVIOUS,
                                     SCRIPT_CURRENT_CONTEXT});
  constexpr uint8_t CTRL = display::SHIFT_Ctrl;
  const auto code = [](int32_t n) { return -(REFLIST_PANE_BASE_CODE + n); };
  // Seven keys and seven commands matched by position: Ctrl+C copies, the numpad plus marks,
  // Ctrl+Delete deletes, Insert adds, and Ctrl+A, L and P copy all, copy the list and paste.
  pane->Key_Translator = translator(
      {{'C', CTRL}, {KEY_NUMPAD_PLUS, 0}, {KEY_DELETE, CTRL}, {KEY_INSERT, 0}, {'A', CTRL}, {'L', CTRL}, {'P', CTRL}},
      {code(REFLIST_COPY), code(REFLIST_MARK), code(REFLIST_DELETE), code(REFLIST_ADD), code(REFLIST_COPY_ALL),
       code(REFLIST_COPY_LIST), code(REFLIST_PASTE)});
  app_shell::TVLDR_List_Box* list = ensure_list(pane);
  list->Edge_Keys = true;
  // A change of row refreshes the commands and does not move the Bible; that takes an activation
  // or a step.
  QObject::connect(list, &QListWidget::currentRowChanged, pane, [pane](int) { update_reflist_commands(pane); });
  // The list is still empty and no signal has come yet, so the commands get their first state
  // here.
  update_reflist_commands(pane);
}

// ---- The window ----

display::TVLDR_Splitter* new_splitter(TVLDR_Control* window, int32_t style, int32_t percentage) {
  auto* splitter = new display::TVLDR_Splitter(window);
  splitter->Set_Style(style);
  splitter->Set_Thickness(app_core::Preferences().Splitter_Size > 0 ? app_core::Preferences().Splitter_Size : 5);
  splitter->Set_Percentage_Enabled(true);
  splitter->Set_Percentage(percentage);
  splitter->show();
  return splitter;
}

// Sets each splitter's limits from the window's present size before it applies the percentage, so
// the share is worked out within the new range. Runs at the end of the build and on each
// SCRIPT_SIZE.
void size_window(TVLDR_Control* window) {
  TTreasury_Window_Data* data = Treasury_Window_Data(window);
  if (!data) return;
  // The main splitter is missing in the tabbed arrangement, hence the null test. In a window 800
  // wide, a bar 5 wide may move between 5 and 795.
  for (display::TVLDR_Splitter* splitter : {data->Main_Splitter.data(), data->Middle_Splitter.data()})
    if (splitter) {
      splitter->Set_Min(splitter->width());
      splitter->Set_Max(window->width() - splitter->width());
      splitter->Apply_Percentage();
    }
  if (display::TVLDR_Splitter* splitter = data->Verse_Splitter) {
    // One caption height is kept free at the top and at the bottom.
    splitter->Set_Min(window->Caption_Height());
    splitter->Set_Max(window->height() - window->Caption_Height());
    splitter->Apply_Percentage();
  }
  window->Renew_Constraints();
}

// Builds the children in a fixed order: reference list, phrases, Bible partner, verse pane, links,
// then the splitters and edge ties that refer to them. Work and reference text of the window must
// be set before, as the children copy them.
void build_treasury_window(TVLDR_Control* window) {
  using app_panes::Tie_Edge;
  using display::Edge_Bottom;
  using display::Edge_Left;
  using display::Edge_Right;
  using display::Edge_Top;
  window->Set_Script_Name("Treasury");
  window->setProperty(app_core::HELP_CONTEXT_PROPERTY, 3700);
  if (window->Category_Index < 0)
    if (TVLDR_Control* parent = window->Parent_Pane()) window->Category_Index = parent->Category_Index;
  if (window->Category_Index < 0) window->Category_Index = treasury_category();
  auto owned = std::make_unique<TTreasury_Window_Data>();
  // The reference stays valid after the move below, since the unique_ptr changes owner while the
  // object stays where it is.
  TTreasury_Window_Data& data = *owned;
  window->Pane_Data = std::move(owned);
  app_panes::Bind_Template_Commands(*window, TREASURY_WINDOW_BASE_CODE,
                                    {app_script::Script_Query_Pathmark_Reference_Info, SCRIPT_SIZE, SCRIPT_CHILD_WORK_CHANGE,
                                     SCRIPT_CLOSE_BUTTON, SCRIPT_CURRENT_CONTEXT});
  // translator removes the base meaning of Esc, and here the key gets the window's own command,
  // the question for a new verse.
  window->Key_Translator = translator({{KEY_ESCAPE, 0}}, {-(TREASURY_WINDOW_BASE_CODE + WINDOW_NEW_VERSE)});
  enable(window, TREASURY_WINDOW_BASE_CODE + WINDOW_NEW_VERSE, true);
  window->Set_Pane_Caption(app_core::Reference_Work_Name(window->Work_Index()));
  const bool classic = app_core::Classic_UI;

  TVLDR_Control* phrase = window->Add_Blank_Child(true, true);
  phrase->Category_Index = window->Category_Index;
  phrase->Set_Pane_Reference_Work(window->Work_Index());
  // Set before the phrase pane's init script, which reads its verse from this text.
  phrase->Reference_Text = window->Reference_Text;
  data.Phrase_Pane = phrase;
  data.RefList_Pane = window->Add_Blank_Child(true, true);
  data.RefList_Pane->Category_Index = window->Category_Index;
  data.RefList_Pane->Set_Pane_Reference_Work(window->Work_Index());
  // The reference list is initialised first because the phrase pane fills itself during its own
  // init and passes its first phrase on; the receiving pane must have its data and list by then.
  run(REFLIST_CATEGORY, app_script::Script_Init, data.RefList_Pane);
  run(PHRASE_CATEGORY, app_script::Script_Init, phrase);
  TPhrase_Pane_Data* phrases = phrase_data(phrase);
  int32_t version = -1;
  try {
    // The treasury names its Bible by engine id, which is turned into a catalogue index. No
    // interface, an error or an unknown id all leave -1; the user is then told, and the window is
    // built without a verse pane.
    if (phrases && phrases->Treasury) version = app_core::Catalogue_Index_Of_Engine_Id(int32_t(phrases->Treasury->bible_version()));
  } catch (const std::exception&) {
    version = -1;
  }
  if (version < 0) app_core::Report_Application_Error(foundation::Msg_The_Bible_That_This_Treasury_95());

  if (classic) {
    // The Bible partner is a Bible pane of its own, built at once.
    data.Bible_Pane = window->Add_Editor_Child(app_core::Default_Bible(), "");
    if (data.Bible_Pane) run(app_panes::BIBLE_PANE_CATEGORY, app_script::Script_Init, data.Bible_Pane);
    for (TVLDR_Control* pane : {window, data.RefList_Pane.data(), phrase})
      if (pane) pane->Linked_Pane = data.Bible_Pane;
  }
  if (version >= 0) {
    TVLDR_Control* verse = window->Add_Editor_Child(version, "");
    verse->Reference_Text = window->Reference_Text;
    // The verse pane is built at the window's verse, not at its Bible's first.
    const uint32_t key = app_core::Parse_Bible_Reference(window->Reference_Text);
    // Stored before the init script runs, which is what lets the pane be built at that verse.
    if (key != NO_KEY) verse->Stored_Key = int32_t(key);
    run(app_panes::BIBLE_PANE_CATEGORY, app_script::Script_Init, verse);
    if (classic) verse->Linked_Pane = data.Bible_Pane;
    if (key != NO_KEY) show_verse(verse, key);
    data.Verse_Pane = verse;
  }
  if (app_script::Dispatcher_Exists()) {
    app_script::TDispatcher& dispatcher = app_script::Dispatcher();
    // This link carries moves in the verse pane to the phrase pane's Script_Dispatcher, which
    // refills the phrases. It is the one link the tabbed arrangement has.
    if (data.Verse_Pane) dispatcher.Add_Link(data.Verse_Pane, phrase, TVLDR_Control::DISPATCH_MOVE);
    if (classic && data.Bible_Pane) {
      // The list's only link goes to the Bible partner; show_in_bible counts on this when it sends
      // a reference from the list.
      dispatcher.Add_Link(data.RefList_Pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
      if (data.Verse_Pane) dispatcher.Add_Link(data.Verse_Pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
    }
  }

  const auto& preferences = app_core::Preferences();
  const int32_t combination = preferences.Combination_Pane_Width;
  const double share = classic ? 100.0 - combination : 100.0;
  // The middle bar's place is a share of what the Bible partner leaves free. With a combination
  // width of 20 and a reference width of 50, the classic share is 80, half of it is 40, and the
  // value is 4000; in the tabbed arrangement it is 5000. The cast drops fractions of a percent.
  const int32_t middle = 100 * int32_t((100.0 - preferences.Treasury_Reference_Pane_Width) / 100.0 * share);
  QWidget* right = nullptr;
  if (classic) {
    // With a combination width of 20 the bar stands at 8000, which leaves the right fifth of the
    // window to the Bible partner.
    data.Main_Splitter = new_splitter(window, 0, 10000 - 100 * combination);
    right = data.Main_Splitter;
    Tie_Edge(window, data.Main_Splitter, Edge_Top, Edge_Top, nullptr);
    Tie_Edge(window, data.Main_Splitter, Edge_Bottom, Edge_Bottom, nullptr);
    if (data.Bible_Pane) {
      Tie_Edge(window, data.Bible_Pane, Edge_Left, Edge_Right, data.Main_Splitter);
      Tie_Edge(window, data.Bible_Pane, Edge_Right, Edge_Right, nullptr);
      Tie_Edge(window, data.Bible_Pane, Edge_Top, Edge_Top, nullptr);
      Tie_Edge(window, data.Bible_Pane, Edge_Bottom, Edge_Bottom, nullptr);
    }
  }
  // The panes on the right end at the main splitter's left edge when there is one, else at the
  // window's right edge, where right is null.
  const int32_t right_edge = right ? Edge_Left : Edge_Right;
  data.Middle_Splitter = new_splitter(window, 0, middle);
  data.Verse_Splitter = new_splitter(window, 1, 10000 - 100 * preferences.Treasury_Reference_Pane_Height);
  Tie_Edge(window, data.Verse_Splitter, Edge_Left, Edge_Left, nullptr);
  Tie_Edge(window, data.Verse_Splitter, Edge_Right, right_edge, right);
  if (data.Verse_Pane) {
    Tie_Edge(window, data.Verse_Pane, Edge_Left, Edge_Left, nullptr);
    Tie_Edge(window, data.Verse_Pane, Edge_Right, right_edge, right);
    Tie_Edge(window, data.Verse_Pane, Edge_Top, Edge_Top, nullptr);
    // The verse pane lies above the verse splitter; the middle splitter and the two lists hang
    // from that splitter's lower edge, so moving it resizes both halves.
    Tie_Edge(window, data.Verse_Pane, Edge_Bottom, Edge_Top, data.Verse_Splitter);
  }
  Tie_Edge(window, data.Middle_Splitter, Edge_Top, Edge_Bottom, data.Verse_Splitter);
  Tie_Edge(window, data.Middle_Splitter, Edge_Bottom, Edge_Bottom, nullptr);
  Tie_Edge(window, phrase, Edge_Left, Edge_Left, nullptr);
  Tie_Edge(window, phrase, Edge_Right, Edge_Left, data.Middle_Splitter);
  Tie_Edge(window, phrase, Edge_Top, Edge_Bottom, data.Verse_Splitter);
  Tie_Edge(window, phrase, Edge_Bottom, Edge_Bottom, nullptr);
  Tie_Edge(window, data.RefList_Pane, Edge_Left, Edge_Right, data.Middle_Splitter);
  Tie_Edge(window, data.RefList_Pane, Edge_Right, right_edge, right);
  Tie_Edge(window, data.RefList_Pane, Edge_Top, Edge_Bottom, data.Verse_Splitter);
  Tie_Edge(window, data.RefList_Pane, Edge_Bottom, Edge_Bottom, nullptr);
  if (app_core::Stands_In_Window(window)) {
    if (QListWidget* list = Treasury_List(phrase)) app_core::Set_Focus_Destination(list);
  }
  // The Bible partner was added without a verse, so it takes the phrase pane's one here.
  if (classic && data.Bible_Pane && phrases && phrases->Verse != NO_KEY) show_verse(data.Bible_Pane, phrases->Verse);
  size_window(window);
}

// Asks for a verse and moves the window to it. A cancelled dialog, an unreadable answer or a
// cancelled save question leaves everything as it is, because nothing is changed before all three
// are passed.
void new_verse(TVLDR_Control* window) {
  TTreasury_Window_Data* data = Treasury_Window_Data(window);
  if (!data || !data->Phrase_Pane) return;
  std::string range;
  if (!ask_verse(window->Work_Index(), true, range)) return;
  const uint32_t verse = app_core::Parse_Bible_Reference(range);
  if (verse == NO_KEY) return;
  // Must come before the verse is replaced: a No refills the lists from the stored verse, and a
  // Yes has to write the changes of the old one.
  if (!Treasury_Close_Question(data->Phrase_Pane)) return;
  if (data->Verse_Pane) show_verse(data->Verse_Pane, verse);
  data->Phrase_Pane->Reference_Text = app_core::Bible_Reference_Text(verse);
  // Both text and key are set, because Fill_Phrases works from the key while phrase_work_change
  // reads the text again.
  if (TPhrase_Pane_Data* phrases = phrase_data(data->Phrase_Pane)) phrases->Verse = verse;
  Fill_Phrases(data->Phrase_Pane);
  if (QListWidget* list = Treasury_List(data->Phrase_Pane)) app_core::Set_Focus_Destination(list);
}

}  // namespace

// The phrase data owns the engine interface and frees it here. A reference list that borrowed it
// must have its pointer cleared beforehand, as Free_Pane_Data does.
TPhrase_Pane_Data::~TPhrase_Pane_Data() {
  if (Treasury) app_core::Destroy_Engine_Object(Treasury);
}

TTreasury_Window_Data* Treasury_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TTreasury_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

// Finds the list as the pane's content; null for a null pane and for content of another type, so
// it also holds before the list has been made.
app_shell::TVLDR_List_Box* Treasury_List(TVLDR_Control* pane) {
  return pane ? dynamic_cast<app_shell::TVLDR_List_Box*>(pane->Content()) : nullptr;
}

// Reads the verse's phrases from the engine, shows them with the first one selected, and then
// refreshes the reference list. A missing treasury, NO_KEY or a verse the engine refuses gives
// empty lists.
void Fill_Phrases(TVLDR_Control* pane) {
  TPhrase_Pane_Data* data = phrase_data(pane);
  QListWidget* list = Treasury_List(pane);
  if (!data || !list) return;
  // The verse is about to be read anew, so there is nothing to save until the next edit.
  enable(pane, PHRASE_PANE_BASE_CODE + PHRASE_SAVE, false);
  QStringList phrases;
  try {
    if (data->Treasury && data->Verse != NO_KEY && data->Treasury->set_verse(data->Verse)) {
      const uint32_t count = data->Treasury->phrase_count();
      for (uint32_t i = 0; i < count; ++i) phrases << platform::ui::toolkit_text(data->Treasury->phrase_text(i));
    }
  } catch (const std::exception& error) {
    // Phrases read before the error stay in the collection and are still shown.
    app_core::Log_Error(error.what());
  }
  {
    // clear and setCurrentRow would each emit currentRowChanged and run phrase_dispatch on a
    // half-built list; it is called once at the end instead.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(phrases);
    if (list->count() > 0) list->setCurrentRow(0);
  }
  const std::string verse = data->Verse != NO_KEY ? app_core::Bible_Reference_Text(data->Verse) : std::string();
  std::string caption = foundation::Msg_Phrases_1657();
  const size_t at = caption.find("$1");
  if (at != std::string::npos) caption.replace(at, 2, verse);
  pane->Set_Caption_Text(caption);
  // The reference list takes the first phrase, even when it showed that phrase's number before.
  if (TTreasury_Window_Data* window = window_of(pane))
    if (TRefList_Pane_Data* target = reflist_data(window->RefList_Pane)) target->Phrase = -2;
  // The -2 just stored is a row that currentRow() does not give, so the comparison in
  // phrase_dispatch fails and the references are read again even for the same phrase number.
  phrase_dispatch(pane);
}

// Reads the references of the phrase number stored in the pane's data. Rows in the list match
// reference indices in the engine one to one, and delete and mark depend on that.
void Fill_References(TVLDR_Control* pane) {
  TRefList_Pane_Data* data = reflist_data(pane);
  QListWidget* list = Treasury_List(pane);
  if (!data || !list) return;
  QStringList entries;
  std::string phrase;
  try {
    // The sign is tested before the cast, since -1 or -2 as uint32_t would be a huge index. A
    // number out of range leaves list and caption empty.
    if (data->Treasury && data->Phrase >= 0 && uint32_t(data->Phrase) < data->Treasury->phrase_count()) {
      phrase = data->Treasury->phrase_text(uint32_t(data->Phrase));
      const uint32_t count = data->Treasury->reference_count(uint32_t(data->Phrase));
      for (uint32_t i = 0; i < count; ++i) {
        Tmarked_verse_range range{};
        data->Treasury->get_reference(uint32_t(data->Phrase), i, range);
        entries << platform::ui::toolkit_text(entry_text(range));
      }
    }
  } catch (const std::exception& error) {
    app_core::Log_Error(error.what());
  }
  {
    // Keeps the row signal quiet during the rebuild; the commands are updated once below.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    if (list->count() > 0) list->setCurrentRow(0);
  }
  // Tells step_reference that the selected first row has not been shown yet.
  data->Just_Filled = true;
  pane->Set_Caption_Text(phrase);
  update_reflist_commands(pane);
}

// Appends one reference to the current phrase. False when there is no phrase, the treasury is not
// writable, the text is no valid range or the engine refuses; the list is then unchanged.
bool Add_Treasury_Reference(TVLDR_Control* pane, const std::string& text) {
  TRefList_Pane_Data* data = reflist_data(pane);
  QListWidget* list = Treasury_List(pane);
  uint32_t first = NO_KEY, last = NO_KEY;
  if (!data || !list || data->Phrase < 0 || !writable(data->Treasury) || !parse_range(text, first, last)) return false;
  const Tmarked_verse_range range{first, last, false};
  try {
    // The engine comes first and the list entry follows on success, so that row and reference
    // index stay equal. The same order holds for delete and mark.
    data->Treasury->append(uint32_t(data->Phrase), range);
  } catch (const std::exception& error) {
    app_core::Report_Application_Error(error.what());
    return false;
  }
  list->addItem(platform::ui::toolkit_text(entry_text(range)));
  // The engine appended at the end, so the new entry is the last row there too.
  list->setCurrentRow(list->count() - 1);
  changes_made(pane);
  return true;
}

// Removes the selected reference from treasury and list, after a question unless the preference
// has turned it off.
void Delete_Treasury_Reference(TVLDR_Control* pane) {
  TRefList_Pane_Data* data = reflist_data(pane);
  QListWidget* list = Treasury_List(pane);
  if (!data || !list || !writable(data->Treasury)) return;
  const int32_t row = list->currentRow();
  if (row < 0 || data->Phrase < 0) return;
  if (app_core::Preferences().Treasury_Delete_Query) {
    bool ticked = false;
    const int32_t answer = app_core::Show_Message_Box(foundation::Msg_Confirm_256(), foundation::Msg_Are_You_Sure_You_Want_76(),
                                                      DELETE_QUESTION_HELP, foundation::Msg_Dont_Ask_This_Question_Again_271(),
                                                      true, app_core::BOX_YES_NO, ticked, 0);
    // The tick is stored before the answer is looked at, so it counts even with a No: this
    // reference stays and the next delete does not ask.
    if (ticked) {
      app_core::Preferences().Treasury_Delete_Query = false;
      app_core::Preferences().Save_Preference(DELETE_QUERY_PREFERENCE);
    }
    if (answer != app_core::RESULT_YES) return;
  }
  try {
    data->Treasury->remove(uint32_t(data->Phrase), uint32_t(row), 1);
  } catch (const std::exception& error) {
    app_core::Report_Application_Error(error.what());
    return;
  }
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete list->takeItem(row);
  // The selection stays at the same row, now holding the next entry, or goes to the new last one.
  // Of three entries, deleting row 0 keeps row 0, while deleting row 2 selects row 1.
  if (list->count() > 0) list->setCurrentRow(row < list->count() ? row : list->count() - 1);
  changes_made(pane);
}

// Flips the mark of the selected reference in the engine and then in the list. The range is read
// back from the engine, so its two ends do not depend on the displayed text.
void Toggle_Treasury_Mark(TVLDR_Control* pane) {
  TRefList_Pane_Data* data = reflist_data(pane);
  QListWidget* list = Treasury_List(pane);
  if (!data || !list || !writable(data->Treasury)) return;
  const int32_t row = list->currentRow();
  if (row < 0 || data->Phrase < 0) return;
  try {
    Tmarked_verse_range range{};
    data->Treasury->get_reference(uint32_t(data->Phrase), uint32_t(row), range);
    range.marked = !range.marked;
    data->Treasury->replace(uint32_t(data->Phrase), uint32_t(row), range);
    std::string text = list_text(list, row);
    // The mark is the first character, as entry_text writes it; the rest of the entry stays.
    if (!text.empty()) text[0] = range.marked ? TREASURY_MARK : ' ';
    list->item(row)->setText(platform::ui::toolkit_text(text));
  } catch (const std::exception& error) {
    app_core::Report_Application_Error(error.what());
    return;
  }
  list->setCurrentRow(row);
  changes_made(pane);
}

// Adds the text line by line and returns how many references were taken. Blank lines and lines
// that are no valid range are passed over without a message.
int32_t Paste_Treasury_References(TVLDR_Control* pane, const std::string& text) {
  int32_t count = 0;
  size_t start = 0;
  // Lines end at CR, CR LF or a LF alone (the clipboard of other systems).
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // CR LF counts as one line end. In "John 3:16" followed by CR LF, the CR is at index 9; end
    // moves to 10 and the next line starts at 11.
    if (end != std::string::npos && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.erase(0, 1);
    // Add_Treasury_Reference checks the phrase, write access and the range for each line, so no
    // test is needed here.
    if (!line.empty() && Add_Treasury_Reference(pane, line)) ++count;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return count;
}

void Save_Treasury(TVLDR_Control* pane) {
  TPhrase_Pane_Data* data = phrase_data(pane);
  // Unchanged or read-only treasuries are not written, so the function may be called at any time.
  if (data && writable(data->Treasury) && modified(data->Treasury)) {
    try {
      data->Treasury->write();
    } catch (const std::exception& error) {
      app_core::Report_Application_Error(error.what());
    }
  }
  enable(pane, PHRASE_PANE_BASE_CODE + PHRASE_SAVE, false);
}

// True means the caller may go on, false that the user cancelled. Without unsaved changes in a
// writable treasury no question appears.
bool Treasury_Close_Question(TVLDR_Control* pane) {
  TPhrase_Pane_Data* data = phrase_data(pane);
  if (!data || !writable(data->Treasury) || !modified(data->Treasury)) return true;
  switch (save_question()) {
    case 2: return false;
    case 6: Save_Treasury(pane); return true;
    default:
      // No: the changes are dropped, the verse read again and the lists shown as stored.
      Fill_Phrases(pane);
      return true;
  }
}

// Passing nullptr brings the dialog back.
void Set_Treasury_Verse_Asker(TTreasury_Verse_Asker asker) { verse_asker = asker; }

// Settles category, work and verse in that order, each from the record when it gives one, and then
// builds the window in the record's target or in a new form. Returns null when there is no
// treasury or no verse.
TVLDR_Control* Open_Treasury(app_script::TScript_Open_Record* record) {
  const int32_t category = record && record->Category >= 0 ? record->Category : treasury_category();
  int32_t work = record ? record->Reference_Work : -1;
  if (work < 0) work = app_core::Next_Work_In_Category(category, -1);
  if (work < 0) {
    app_core::Log_Error("No default Treasury");
    return nullptr;
  }
  int32_t key = record ? record->Key : -1;
  // Text that cannot be read gives NO_KEY, here -1, and so leads on to the question below.
  if (key < 0 && record && !record->Text.empty()) key = int32_t(app_core::Parse_Bible_Reference(record->Text));
  if (key < 0) {
    std::string range;
    if (!ask_verse(work, true, range)) return nullptr;
    key = int32_t(app_core::Parse_Bible_Reference(range));
    // A typed answer that cannot be read ends the call; the question is not repeated.
    if (key < 0) return nullptr;
  }
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  // Remembers whether the form was made here, since a target passed in by the caller is not made
  // visible at the end.
  const bool opened = window == nullptr;
  if (opened) {
    QWidget* form = app_core::Open_Window(work, "", TREASURY_WINDOW_KIND);
    app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
    window = face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
    if (!window) return nullptr;
  }
  window->Category_Index = category;
  window->Data_Kind = DK_Treasury;
  // Work, key and reference text must all be in place before Script_Init, because
  // build_treasury_window copies them to the child panes.
  if (window->Work_Index() != work) window->Set_Pane_Reference_Work(work);
  window->Stored_Key = key;
  window->Reference_Text = app_core::Bible_Reference_Text(uint32_t(key));
  run(TREASURY_CATEGORY_CODE, app_script::Script_Init, window);
  window->Send_Size();
  if (opened) window->setVisible(true);
  return window;
}

namespace {

using TTreasury_Template = TRanged_Pane_Template;

// What every treasury template answers alike: Script_Open opens a treasury window and 3 is
// ignored. True when the number was one of them.
bool common_treasury_command(int32_t number, app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    // For Script_Open the cell holds a pointer to the open record; Open_Treasury accepts null and
    // then asks or uses defaults.
    Open_Treasury(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  return number == 3;
}

// The start of a treasury pane's registration: its tool groups, its class's flags and its hidden
// submenu (nullptr when the menu has none). Nullptr when the template has no class.
app_script::TScript_Class* register_pane_class(const std::string& name, const std::string& group,
                                               const std::string& caption, app_core::TProgram_Menu_Item*& submenu) {
  // Cleared first, so the caller has a defined value on the early return as well.
  submenu = nullptr;
  app_script::TScript_Class* script_class = app_panes::Template_Class(name);
  if (!script_class) return nullptr;
  app_panes::Declare_Template_Groups(group, group);
  script_class->Template_Toolbar_Group = group;
  script_class->No_Search = true;
  script_class->Editing_Tools_Allowed = false;
  submenu = app_panes::Add_Template_Submenu(caption, 0);
  if (submenu) script_class->Menu_Item = submenu->Action();
  return script_class;
}

// Answers the scripts of the window itself: its size, its caption, its pathmark and the commands
// for a new verse and a refill. Numbers it does not know go to Run_Built_In.
class TTreasury_Window_Template : public TTreasury_Template {
 public:
  TTreasury_Window_Template() : TTreasury_Template("Treasury Template", TREASURY_WINDOW_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override {
    app_script::TScript_Class* script_class = app_panes::Template_Class("Treasury");
    if (!script_class) return true;
    app_panes::Declare_Template_Groups("Treasury_Window", "");
    script_class->Template_Toolbar_Group = "Treasury_Window";
    script_class->No_Search = true;
    script_class->Editing_Tools_Allowed = false;
    return true;
  }
  bool Build(app_script::TScript_Control* control) override {
    if (auto* window = dynamic_cast<TVLDR_Control*>(control)) build_treasury_window(window);
    return true;
  }
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    // Tested before the window data, because an open request has to work for a control that
    // carries no treasury yet.
    if (common_treasury_command(number, cell)) return true;
    auto* window = dynamic_cast<TVLDR_Control*>(control);
    TTreasury_Window_Data* data = Treasury_Window_Data(window);
    if (!data) return false;
    switch (number) {
      case SCRIPT_SIZE: size_window(window); return true;
      case SCRIPT_CHILD_WORK_CHANGE:
        // A pane of the window that took another treasury names the window after it.
        if (TVLDR_Control* child = app_panes::Child_Of_Cell(cell))
          if ((child->Script_Name() == "Treasury" || child == data->Phrase_Pane) && work_info(child->Work_Index()))
            window->Set_Pane_Caption(app_core::Reference_Work_Name(child->Work_Index()));
        return true;
      case app_script::Script_Query_Pathmark_Reference_Info:
        // A pathmark of the window: its treasury at its verse; it has no hits or target.
        if (auto* info = reinterpret_cast<app_script::TPathmark_Reference_Info*>(cell)) {
          *info = app_script::TPathmark_Reference_Info();
          info->Work = window->Work_Index();
          info->Kind = DK_Treasury;
          // A window without a stored key leaves Key at the record's default instead of writing a
          // negative number into an unsigned field.
          if (window->Stored_Key >= 0) info->Key = uint32_t(window->Stored_Key);
        }
        return true;
      case SCRIPT_CURRENT_CONTEXT: {
        TPhrase_Pane_Data* phrases = phrase_data(data->Phrase_Pane);
        if (phrases && phrases->Verse != NO_KEY) {
          if (app_core::Classic_UI && data->Bible_Pane) {
            // The text is set first, then the command that makes the pane take it. The tabbed
            // arrangement has no Bible partner and asks for a Bible category pane instead.
            data->Bible_Pane->Reference_Text = app_core::Bible_Reference_Text(phrases->Verse);
            data->Bible_Pane->Send_Command(app_script::Script_Set_Reference);
            if (data->Bible_Pane->Content()) app_core::Set_Focus_Destination(data->Bible_Pane->Content());
          } else {
            app_core::Open_Category_Pane(window, -2, DK_Bible, int32_t(phrases->Verse), false);
          }
        }
        return true;
      }
      case WINDOW_NEW_VERSE: new_verse(window); return true;
      case WINDOW_REFILL_PHRASES:
        if (data->Phrase_Pane) Fill_Phrases(data->Phrase_Pane);
        return true;
      default: return Run_Built_In(number, window, cell);
    }
  }
};

// Answers the scripts of the phrase pane, which owns the treasury interface. Saving and the
// questions about unsaved changes are therefore handled here, although the edits are made in the
// reference list.
class TPhrase_Pane_Template : public TTreasury_Template {
 public:
  TPhrase_Pane_Template() : TTreasury_Template("Phrase", PHRASE_PANE_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override {
    const std::string name = "Phrase Pane", group = "Phrase";
    app_core::TProgram_Menu_Item* submenu = nullptr;
    app_script::TScript_Class* script_class = register_pane_class(name, group, "&Phrase", submenu);
    if (!script_class) return true;
    script_class->Has_Work_Box = true;
    const auto code = [](int32_t n) { return PHRASE_PANE_BASE_CODE + n; };
    app_panes::Add_Template_Buttons(name, group + "\\" + group,
                                    {{"CC_BUTTON", 1, code(PHRASE_COPY), 3601, "", "Copy phrase to clipboard", "", 0, false, true},
                                     {"SAVE_BUTTON", 1, code(PHRASE_SAVE), 3602, "", "Save any changes to reference lists",
                                      "No changes to save", 0, false, true, true}});
    // The keys named in the menu repeat the bindings of build_phrase_pane; the entries show them
    // but do not bind them there.
    constexpr int32_t CTRL = display::SHIFT_Ctrl;
    if (submenu)
      app_panes::Add_Submenu_Entries(
          *submenu, {{"&Copy Phrase to clipboard" + app_panes::Key_Suffix('C', CTRL), code(PHRASE_COPY), 3601, "",
                      "Copy highlighted phrase to the clipboard", false, name},
                     {"&Save changes" + app_panes::Key_Suffix('S', CTRL), code(PHRASE_SAVE), 3602, "",
                      "Save changes to reference list", false, name}});
    return true;
  }
  bool Build(app_script::TScript_Control* control) override {
    if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) build_phrase_pane(pane);
    return true;
  }
  // The reference list's borrowed pointer is cleared first; resetting the pane data then runs the
  // destructor that frees the interface.
  bool Free_Pane_Data(app_script::TScript_Control* control) override {
    if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) {
      if (TTreasury_Window_Data* window = window_of(pane))
        if (TRefList_Pane_Data* target = reflist_data(window->RefList_Pane)) target->Treasury = nullptr;
      pane->Pane_Data.reset();
    }
    return true;
  }
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    if (common_treasury_command(number, cell)) return true;
    auto* pane = dynamic_cast<TVLDR_Control*>(control);
    TPhrase_Pane_Data* data = phrase_data(pane);
    if (!data) return false;
    switch (number) {
      case app_script::Script_Dispatcher: {
        const auto* record = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell);
        // Takes Bible moves to another verse with a usable key. A repeat of the same verse is
        // ignored, as a refill would put the selection back on the first phrase; the upper limit
        // also shuts out NO_KEY.
        if (record && record->Dispatch.Kind == DK_Bible && record->Dispatch.Key != data->Verse &&
            record->Dispatch.Key <= 0x7FFFFFFFu) {
          data->Verse = record->Dispatch.Key;
          Fill_Phrases(pane);
        }
        return true;
      }
      case app_script::Script_Focus:
        pane->Handle_Command(number, cell);
        // Taken from the engine again after the built-in focus step, so the save command matches
        // the treasury's real state.
        enable(pane, PHRASE_PANE_BASE_CODE + PHRASE_SAVE, writable(data->Treasury) && modified(data->Treasury));
        return true;
      case SCRIPT_CLOSE_WINDOW:
        // On Cancel the close is refused through Close_Action, and the return skips the built-in
        // handling that would go on with it.
        if (!Treasury_Close_Question(pane)) {
          pane->Close_Action = app_script::caNone;
          return true;
        }
        pane->Handle_Command(number, cell);
        return true;
      case SCRIPT_SELECT: phrase_dispatch(pane); return true;
      case SCRIPT_SET_REFERENCE_WORK: phrase_work_change(pane); return true;
      case app_script::Script_Set_Reference:
        data->Verse = app_core::Parse_Bible_Reference(pane->Reference_Text);
        Fill_Phrases(pane);
        return true;
      case SCRIPT_CHANGE_REFERENCE:
        // With unsaved changes, the change is refused when the question has been put before or is
        // now answered with Cancel. After a No the refill has read the verse again and the change
        // goes on.
        if (writable(data->Treasury) && modified(data->Treasury)) {
          if (Treasury_Save_Asked) {
            pane->Change_Action = app_script::caNone;
          } else if (!Treasury_Close_Question(pane)) {
            pane->Change_Action = app_script::caNone;
          }
        }
        return true;
      case PHRASE_COPY:
        if (QListWidget* list = Treasury_List(pane)) {
          const std::string text = list_text(list, list->currentRow());
          app_core::Copy_To_Clipboard(text, text, text);
        }
        return true;
      case PHRASE_SAVE: Save_Treasury(pane); return true;
      default: return Run_Built_In(number, pane, cell);
    }
  }
};

// Answers the scripts of the reference list: editing, copying, pasting and stepping. The pane has
// no engine interface of its own and works with the one phrase_dispatch put into its data.
class TRefList_Pane_Template : public TTreasury_Template {
 public:
  TRefList_Pane_Template() : TTreasury_Template("RefList", REFLIST_PANE_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override {
    const std::string name = "RefList Pane", group = "RefList";
    app_core::TProgram_Menu_Item* submenu = nullptr;
    if (!register_pane_class(name, group, foundation::Msg_RefList_888(), submenu)) return true;
    const auto code = [](int32_t n) { return REFLIST_PANE_BASE_CODE + n; };
    const std::string path = group + "\\" + group;
    const std::string marked_off = "No Bible Reference Highlighted or Treasury not modifiable";
    // The first set holds the buttons that edit the treasury; after the spacers come those that
    // use the clipboard.
    app_panes::Add_Template_Buttons(
        name, path,
        {{"ADD_REFERENCE_BUTTON", 1, code(REFLIST_ADD), 3501, "Reference_List\\Add_Reference_Button",
          "Add a Bible Reference to the list", "This treasury cannot be edited", 0, false, true},
         {"DELETE_REFERENCE_BUTTON", 2, code(REFLIST_DELETE), 3502, "Reference_List\\Delete_Reference_Button",
          "Delete a Bible Reference", marked_off, 0, false, true},
         {"CHECK_BUTTON", 2, code(REFLIST_MARK), 3503, "Reference_List\\Toggle_Mark_Button", "Mark/Unmark the reference",
          marked_off, 0, false, true}});
    app_panes::Add_Group_Spacer(0, path);
    app_panes::Add_Group_Spacer(3, path);
    app_panes::Add_Template_Buttons(
        name, path,
        {{"CCC_BUTTON", 1, code(REFLIST_COPY), 3504, "Reference_List\\Copy_Highlight_Button",
          "Copy the highlighted reference to clipboard", "", 0, false, true},
         {"CCA_BUTTON", 1, code(REFLIST_COPY_ALL), 3506, "Reference_List\\Copy_All_Button",
          "Copy Bible text for all references to the clipboard", "", 0, false, true},
         {"CCL_BUTTON", 1, code(REFLIST_COPY_LIST), 3505, "Reference_List\\Copy_List_Button",
          "Copy Reference List to Clipboard", "", 0, false, true},
         {"PASTE_TO_CLIPBOARD_BUTTON", 2, code(REFLIST_PASTE), 3508, "Reference_List\\Copy_Paste_Button",
          "Paste Reference List from Clipboard", "Nothing on the clipboard", 0, false, true}});
    // Without a menu the buttons above are already registered, and there is nothing more to do.
    if (!submenu) return true;
    constexpr int32_t CTRL = display::SHIFT_Ctrl;
    using app_panes::Key_Suffix;
    // The keys shown must match those bound in build_reflist_pane; a key changed in one place has
    // to be changed in the other.
    app_panes::Add_Submenu_Entries(
        *submenu,
        {{foundation::Msg_Add_A_Reference_747() + Key_Suffix(KEY_INSERT, 0), code(REFLIST_ADD), 3501,
          "Reference_List\\Add_Reference", "Add a Bible Reference to the list", false, name},
         {foundation::Msg_Delete_The_Bible_Reference_798() + Key_Suffix(KEY_DELETE, CTRL), code(REFLIST_DELETE), 3502,
          "Reference_List\\Delete_Reference", "Delete the highlighted Bible Reference", false, name},
         {foundation::Msg_Mark_Unmark_The_Reference_917() + Key_Suffix(KEY_NUMPAD_PLUS, 0), code(REFLIST_MARK), 3503,
          "Reference_List\\Toggle_Mark", "Mark/Unmark the reference", false, name},
         {foundation::Msg_Copy_Reference_To_Clipboard_782() + Key_Suffix('C', CTRL), code(REFLIST_COPY), 3504,
          "Reference_List\\Copy_Highlight_Button", "Copy highlighted reference to the clipboard", false, name},
         {foundation::Msg_Paste_References_From_Clipboard_854() + Key_Suffix('P', CTRL), code(REFLIST_PASTE), 3509,
          "Reference_List\\Copy_Paste_Button", "Paste Reference List from Clipboard", false, name},
         {foundation::Msg_Copy_Bible_Text_For_All_819() + Key_Suffix('A', CTRL), code(REFLIST_COPY_ALL), 3507,
          "Reference_List\\Copy_All", "Copy all references to the clipboard", false, name},
         {foundation::Msg_Copy_List_Of_Reference_Only_818() + Key_Suffix('L', CTRL), code(REFLIST_COPY_LIST), 3505,
          "Reference_List\\Copy_List", "Copy Reference List to Clipboard", false, name}});
    return true;
  }
  bool Build(app_script::TScript_Control* control) override {
    if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) build_reflist_pane(pane);
    return true;
  }
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& cell) override {
    if (common_treasury_command(number, cell)) return true;
    auto* pane = dynamic_cast<TVLDR_Control*>(control);
    TRefList_Pane_Data* data = reflist_data(pane);
    if (!data) return false;
    QListWidget* list = Treasury_List(pane);
    switch (number) {
      // Dispatches are taken and ignored: the list follows the selected phrase through
      // phrase_dispatch, not the verse being shown elsewhere.
      case app_script::Script_Dispatcher: return true;
      case app_script::Script_Focus:
        pane->Handle_Command(number, cell);
        update_reflist_commands(pane);
        return true;
      case SCRIPT_SELECT: case SCRIPT_CLIPBOARD_CHANGE: update_reflist_commands(pane); return true;
      case SCRIPT_SET_REFERENCE_WORK: case app_script::Script_Set_Reference: Fill_References(pane); return true;
      // Activation and stepping send with -2 as the origin, the current-context command with -1.
      case SCRIPT_ACTIVATE_TEXT: show_in_bible(pane, true); return true;
      case SCRIPT_CURRENT_CONTEXT: show_in_bible(pane, false); return true;
      case SCRIPT_DISPLAY_NEXT: step_reference(pane, true); return true;
      case SCRIPT_DISPLAY_PREVIOUS: step_reference(pane, false); return true;
      case REFLIST_ADD: {
        std::string range;
        // The range from the dialog is passed on unchecked, because Add_Treasury_Reference parses
        // it and ignores one that is not valid.
        if (ask_verse(pane->Work_Index(), false, range)) Add_Treasury_Reference(pane, range);
        return true;
      }
      case REFLIST_DELETE: Delete_Treasury_Reference(pane); return true;
      case REFLIST_MARK: Toggle_Treasury_Mark(pane); return true;
      case REFLIST_COPY:
        if (list && list->currentRow() >= 0) {
          const std::string text = reference_of(list, list->currentRow());
          uint32_t first = NO_KEY, last = NO_KEY;
          // An entry that cannot be parsed is named in an error message and the clipboard keeps
          // its contents.
          if (!parse_range(text, first, last))
            app_core::Report_Application_Error(text + foundation::Msg_Is_Not_A_Valid_Verse_395());
          else
            app_core::Copy_Verse_Range_To_Clipboard(app_core::Default_Bible(), text);
        }
        return true;
      case REFLIST_COPY_LIST: copy_list(pane); return true;
      case REFLIST_COPY_ALL: copy_all(pane); return true;
      case REFLIST_PASTE: {
        // The number added, not the number of lines, picks the message: none, one or several, with
        // "$1" replaced by the count where the text has it.
        const int32_t count = Paste_Treasury_References(pane, app_core::Clipboard_Text());
        std::string text = count == 0   ? foundation::Msg_There_Were_No_References_To_405()
                           : count == 1 ? foundation::Msg_There_Was_One_Reference_Pasted_406()
                                        : foundation::Msg_There_Were_References_Pasted_407();
        const size_t at = text.find("$1");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
        if (app_core::Preferences().Treasury_Confirm_Paste) {
          bool ticked = false;
          app_core::Show_Message_Box(foundation::Msg_Confirm_256(), text, PASTE_MESSAGE_HELP,
                                     foundation::Msg_Dont_Show_This_Message_Again_272(), false, app_core::BOX_OK, ticked, 0);
          // A tick turns this message off for later pastes and stores the preference at once.
          if (ticked) {
            app_core::Preferences().Treasury_Confirm_Paste = false;
            app_core::Preferences().Save_Preference(CONFIRM_PASTE_PREFERENCE);
          }
        }
        // Needed even when nothing was added, since changes_made ran just for the lines that were
        // taken.
        update_reflist_commands(pane);
        return true;
      }
      default: return Run_Built_In(number, pane, cell);
    }
  }
};

// The reference-list window: a document window of its own captioned "Reference_List", whose
// pane leaves the work and reference steps alone. Its tool group's buttons run the template's
// code 9000, which it reports like every number it does not handle.
class TReference_List_Template : public app_panes::TPane_Template {
 public:
  TReference_List_Template() : TPane_Template("Reference List", REFERENCE_LIST_BASE_CODE) {}

 protected:
  bool Register(app_script::TScript_Cell&) override {
    const std::string group = "Reference_List";
    app_panes::Declare_Template_Groups(group, group);
    const auto button = [](const char* glyph, const char* hint_key, const char* hint) {
      return app_panes::TTemplate_Button{glyph, 1, REFERENCE_LIST_BASE_CODE, 0, hint_key, hint, "", 0, false, true};
    };
    app_panes::Add_Template_Buttons(
        "", group + "\\" + group,
        {button("G_BUTTON", "Reference_List\\New_Reference", "Prompt for a reference"),
         button("CC_BUTTON", "Reference_List\\Copy_Reference", "Copy reference to clipboard"),
         button("AA_BUTTON", "Reference_List\\Copy_All", "Copy all references to clipboard"),
         button("VERSION_BUTTON", "Reference_List\\Version", "Select the Bible version to display")});
    return true;
  }
  bool Handle(int32_t number, app_script::TScript_Control*, app_script::TScript_Cell&) override {
    if (number == 3) return true;
    if (number != app_script::Script_Open) return false;
    Open_Reference_List();
    return true;
  }
};

// The templates live from Start_Treasury_Templates to Finish_Treasury_Templates.
std::unique_ptr<TTreasury_Window_Template> window_template;
std::unique_ptr<TPhrase_Pane_Template> phrase_template;
std::unique_ptr<TRefList_Pane_Template> reflist_template;
std::unique_ptr<TReference_List_Template> reference_list_template;

}  // namespace

// Creates all four objects before the first one is started. A second call would replace the
// existing objects.
void Start_Treasury_Templates() {
  window_template = std::make_unique<TTreasury_Window_Template>();
  phrase_template = std::make_unique<TPhrase_Pane_Template>();
  reflist_template = std::make_unique<TRefList_Pane_Template>();
  reference_list_template = std::make_unique<TReference_List_Template>();
  window_template->Start();
  phrase_template->Start();
  reflist_template->Start();
  reference_list_template->Start();
}

// Null when the form has no document face or its content is not a pane of the expected type.
TVLDR_Control* Open_Reference_List() {
  QWidget* form = app_core::Open_Window(-1, "Reference_List", 0);
  app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
  auto* pane = face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
  if (!pane) return nullptr;
  pane->Set_Pane_Caption("Reference_List");
  // The next and previous work and reference of the built-in steps are not the list's.
  for (int32_t number : {25, 27, 26, 28}) pane->Enable_Command({app_script::GLOBAL_CATEGORY, number}, false);
  pane->setVisible(true);
  return pane;
}

// Releases the templates in the reverse of the order they were created in and drops the verse
// asker, so the next start begins with the dialog again.
void Finish_Treasury_Templates() {
  reference_list_template.reset();
  reflist_template.reset();
  phrase_template.reset();
  window_template.reset();
  verse_asker = nullptr;
}

}  // namespace app_dialogs
