// The interlinear pane and window over the command road.
#include "app_dialogs/interlinear_pane.h"

#include <QCoreApplication>
#include <QPrinter>
#include <algorithm>

#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/bible_references.h"
#include "app_core/passage_texts.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/main_window.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_choice.h"
#include "app_dialogs/bible_reference_dialog.h"
#include "app_dialogs/nestle_dialog.h"
#include "app_dialogs/preferences_dialog.h"
#include "app_dialogs/strongs_enhanced.h"
#include "app_display/default_printer.h"
#include "app_display/editor_printing.h"
#include "app_display/fake_iterator.h"
#include "app_display/interlinear_iterator.h"
#include "app_display/interlinear_reference_work.h"
#include "app_display/key_translator.h"
#include "app_display/splitter.h"
#include "app_display/layout.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/paragraph.h"
#include "app_display/virtual_editor.h"
#include "app_core/reference_texts.h"
#include "app_core/selection_modes.h"
#include "foundation_ui/shared_handles.h"
#include <cctype>
#include "app_display/render_interface.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/bible_pane.h"
#include "app_panes/combination_pane.h"
#include "app_panes/fixed_bible_pane.h"
#include "app_panes/study_note_layout.h"
#include "app_panes/template_registration.h"
#include "app_panes/template_style_2_1.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_script/pane_key_translators.h"
#include "app_script/script_class.h"
#include "engine_api/interlinear_interface_api.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

using app_script::TVLDR_Control;
using foundation::DK_Interlinear;
using foundation::DK_Lexicon;

namespace {

// The base code divided by 500 picks a block of command codes, and the block becomes a negative
// category number. The division drops the remainder, so a base of 1000 or of 1499 would both give
// -3, while 1500 would give -4. Script_Init is sent to these categories when a pane or window is
// built.
constexpr int32_t PANE_CATEGORY = -(INTERLINEAR_PANE_BASE_CODE / 500) - 1;
constexpr int32_t WINDOW_CATEGORY = -(INTERLINEAR_WINDOW_BASE_CODE / 500) - 1;
// These numbers are plain command numbers: enable() uses them in the global category as they
// stand, while the INTERLINEAR_ ones get the pane's base code added first by enable_own and
// check_own.
constexpr int32_t SCRIPT_SIZE = 10, SCRIPT_DEINSTALL = 3, SCRIPT_PREFERENCES = 14, SCRIPT_ACTIVATE_TEXT = 17,
                  SCRIPT_NEXT_REFERENCE = 27, SCRIPT_PREVIOUS_REFERENCE = 28, SCRIPT_CARET_MOVED = 33,
                  SCRIPT_SCROLLED = 34, SCRIPT_DISPLAY_NEXT_REFERENCE = 58, SCRIPT_DISPLAY_PREVIOUS_REFERENCE = 59,
                  SCRIPT_CURRENT_CONTEXT = 68, SCRIPT_DISPLAY_NEXT_TOPIC = 70, SCRIPT_DISPLAY_PREVIOUS_TOPIC = 71,
                  SCRIPT_DISPLAY_NEXT_STRONGS = 72, SCRIPT_DISPLAY_PREVIOUS_STRONGS = 73,
                  SCRIPT_PRINT_ARTICLE = 87, SCRIPT_PRINT_SELECTION = 88, SCRIPT_CHILD_FOCUS = 112,
                  SCRIPT_ENGLISHMANS = 231;
// The highlighted word.
constexpr int32_t WORD_SELECTION = 2;

// "TR (Strong's)" is installed (the work of that name, no stand-in).
bool tr_available = false;
// Set while Set_Interlinear_Reference runs. It is one flag for the whole program, not one per
// pane, so during one pane's change a call for another pane returns at once as well.
bool setting_reference = false;

// Returns a reference to a static made on first use, so that Set_Interlinear_Verse_Asker can
// assign through it and ask_verse reads the same object.
TInterlinear_Verse_Asker& verse_asker() {
  static TInterlinear_Verse_Asker kept;
  return kept;
}

// Pairs each message with an outdent, so a caller needs no closing call of its own.
void log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Windows);
  foundation::Log_Outdent();
}

int32_t lexicon_category() { return app_core::Category_List().Find_Kind(DK_Lexicon); }

// The number is used as it stands in the global category; for the pane's own commands use
// enable_own, which adds the base code.
void enable(TVLDR_Control* pane, int32_t number, bool enabled) {
  pane->Enable_Command({app_script::GLOBAL_CATEGORY, number}, enabled);
}
void enable_own(TVLDR_Control* pane, int32_t command, bool enabled) {
  enable(pane, INTERLINEAR_PANE_BASE_CODE + command, enabled);
}
void check_own(TVLDR_Control* pane, int32_t command, bool checked) {
  pane->Check_Command({app_script::GLOBAL_CATEGORY, INTERLINEAR_PANE_BASE_CODE + command}, checked);
}

// Compares the line's text exactly, so the line must be given as the same message text that the
// options list holds, not as a fixed English string.
bool has_line(const TInterlinear_Options& options, const std::string& line) {
  const std::vector<std::string> lines = options.Interlinear_Selected();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// True when at least one of the three number lines is selected. Word stepping is switched off
// without one, since there is then no number line to step along.
bool strongs_lines(const TInterlinear_Options& options) {
  using namespace foundation;
  return has_line(options, Msg_Nestles_Strongs_Numbers_349()) ||
         has_line(options, Msg_Textus_Receptus_Strongs_Numbers_350()) || has_line(options, Msg_Strongs_Numbers_351());
}

// Gives nullptr for a null pane and for a pane whose editor does not exist yet; callers rely on
// that and test the result, not the pane.
display::TAbstract_Virtual_Editor* content(TVLDR_Control* pane) {
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  return editor ? &editor->Virtual_Editor() : nullptr;
}

// Works by order alone: a key below the first New Testament key counts as Old Testament, key 0
// included.
bool old_testament(uint32_t key) { return key < app_core::First_NT_Reference(); }

// The first work of the category that holds interlinear data; -1 when none.
int32_t first_interlinear(int32_t category) {
  // The walk ends in three ways: a negative index, a return to the first work, or a work that
  // names itself as its own successor. The last two keep a list that runs in a circle from looping
  // for good.
  const int32_t first = app_core::Next_Work_In_Category(category, -1);
  for (int32_t work = first; work >= 0;) {
    if (app_core::Work_Has_Data_Kind(work, DK_Interlinear) && !Is_Strongs_Dictionary_Work(work)) return work;
    const int32_t next = app_core::Next_Work_In_Category(category, work);
    if (next == first || next == work) break;
    work = next;
  }
  // A word mapping that no category lists.
  for (int32_t work = 0; work < app_core::Reference_Work_Count(); ++work)
    if (app_core::Work_Has_Data_Kind(work, DK_Interlinear) && !Is_Strongs_Dictionary_Work(work)) return work;
  return -1;
}

// The text goes in as the suggestion and comes out as the answer. A cancelled dialog leaves it
// unchanged, and an accepted but empty answer counts as a refusal. When an asker is set, it
// replaces the dialog entirely and its result is passed on unchecked.
bool ask_verse(std::string& text) {
  if (verse_asker()) return verse_asker()(text);
  TBible_Reference_Dialog dialog(app_core::Main_Window());
  dialog.Set_Verse_Only_Mode(true);
  dialog.Set_NoteRangeFlag(3);
  dialog.Set_RangeText(text);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.RangeText();
  return !text.empty();
}

// The record's work when it holds an interlinear, else the category's first that does; -1 (and an
// error in the log) when there is none. The Strong's dictionary by verse is no work of its own: it
// opens the category's first interlinear (`dictionary` then set).
int32_t opened_work(const app_script::TScript_Open_Record* record, int32_t category, bool& dictionary) {
  // A missing record gives -1, which leads to the category's first interlinear just as an
  // unsuitable work does.
  int32_t work = record ? record->Reference_Work : -1;
  // Has to be tested before the work is replaced below, because afterwards the index names an
  // ordinary interlinear. Callers that need the dictionary's own index, for its caption, take it
  // from the record themselves.
  dictionary = Is_Strongs_Dictionary_Work(work);
  if (work < 0 || dictionary || !app_core::Work_Has_Data_Kind(work, DK_Interlinear)) work = first_interlinear(category);
  if (work < 0) {
    foundation::Log_Message("No default Interlinear", foundation::LOG_Errors);
    foundation::Log_Outdent();
  }
  return work;
}

// The first key of the work's interlinear data; 0 for the Strong's dictionary by verse (and for a
// work that reports none).
uint32_t first_interlinear_key(int32_t work, bool dictionary) {
  // With 0 as the lower bound, opened_verse can never find the current verse too early, so the
  // dictionary starts from the reader's present reference whenever there is one.
  if (dictionary) return 0;
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  // Both the index and the entry are checked, since the list may hold an empty place.
  if (work < 0 || work >= catalogue.Count() || !catalogue.Get_Item(work)) return 0;
  const uint32_t first = catalogue.Get_Item(work)->First_Key(DK_Interlinear);
  // The value with all bits set stands for no key. Passed on as it is, it would make each current
  // verse look too early in opened_verse, so it becomes 0.
  return first == 0xFFFFFFFFu ? 0 : first;
}

// The verse to open: the record's key, else (when `record_text`) the verse its text names, else the
// verse the reader gives, asked from the current reference (the first verse of a range); without
// one, or when it lies before the work's first interlinear key, from that key's verse (key 0 for
// the dictionary). -1 when the reader cancels or names none.
int32_t opened_verse(const app_script::TScript_Open_Record* record, bool record_text, int32_t work, bool dictionary) {
  // Key 0 counts as a given key; only a negative one leads on to the text or the question.
  if (record && record->Key >= 0) return record->Key;
  if (record_text && record && !record->Text.empty()) {
    const uint32_t parsed = app_core::Parse_Bible_Reference(record->Text);
    if (parsed != 0xFFFFFFFFu) return int32_t(parsed);
  }
  // Without a dispatcher there is no current reference, and the empty text makes the question
  // start from the work's first key.
  std::string text = app_script::Dispatcher_Exists()
                         ? app_script::Dispatcher().Get_Context_Text(app_script::Reference_Text)
                         : std::string();
  const uint32_t first = first_interlinear_key(work, dictionary);
  // Cuts a range to its first verse: "John 3:16-18" becomes "John 3:16". Without a hyphen find
  // gives npos and substr keeps the whole text.
  const uint32_t current = text.empty() ? 0xFFFFFFFFu : app_core::Parse_Bible_Reference(text.substr(0, text.find('-')));
  // A text that cannot be parsed is not replaced here: it is offered to the reader as it stands,
  // to be corrected in the dialog.
  if (text.empty() || (current != 0xFFFFFFFFu && current < first)) text = app_core::Bible_Reference_Text(first);
  if (!ask_verse(text)) return -1;
  // The answer may be a range as well, so it is cut at the hyphen in the same way before it is
  // parsed.
  const uint32_t parsed = app_core::Parse_Bible_Reference(text.substr(0, text.find('-')));
  return parsed == 0xFFFFFFFFu ? -1 : int32_t(parsed);
}

// The content pane of a new interlinear window for the work; nullptr when none opened.
TVLDR_Control* new_window_content(int32_t work) {
  QWidget* form = app_core::Open_Window(work, "", INTERLINEAR_WINDOW_KIND);
  app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(form);
  // Two checks in one: the form may not be a document window, and its content may not be a control
  // of this type. Either way the caller gets nullptr and gives up.
  return face ? dynamic_cast<TVLDR_Control*>(face->Content_Pane()) : nullptr;
}


// The pane's reference text as a verse key; -1 when it names none.
int32_t reference_key(const TVLDR_Control* pane) {
  const std::string text = pane->Pane_Reference_Text();
  if (text.empty()) return -1;
  // Drops a bracketed addition before parsing, so "John 1:1 (KJV)" is read as "John 1:1". A text
  // without one is parsed whole.
  const uint32_t key = app_core::Parse_Bible_Reference(text.substr(0, text.find(" (")));
  return key == 0xFFFFFFFFu ? -1 : int32_t(key);
}

// Positions the iterator at the key; in the Strong's dictionary layout it reads that verse alone,
// so that the word lines end with the verse the header shows.
void position_iterator(TInterlinear_Pane_Data& data, uint32_t key) {
  // The range goes first, so that it already holds the new key when Set_Key runs; the range left
  // from the previous verse would not contain it. In the other layouts the range is not touched.
  if (data.Options && data.Options->Dictionary_Mode) data.Iterator->Set_Key_Range(Tkey_range(key, key));
  data.Iterator->Set_Key(key);
}

// Reloads the content at the key (the iterator positioned there first).
void show_key(TVLDR_Control* pane, TInterlinear_Pane_Data& data, uint32_t key) {
  // Needs the iterator and the options to be in place already; Build_Interlinear_Pane makes both
  // before its first call. The highlight is not kept here: refresh does that around this call.
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!ve || !data.Iterator) return;
  // Replacing the source moves the caret. With the mode set to ignore, those moves are not taken
  // for the reader's own, which would change the reference in the middle of the load. The old mode
  // comes back at the end.
  const auto mode = pane->Caret_Movement_Mode;
  pane->Caret_Movement_Mode = TVLDR_Control::CMM_Ignore;
  position_iterator(data, key);
  // In the vertical layout a row must hold one word, and loaded_words counts rows to find the
  // words. Wrapping would break one word over two rows and shift the numbers of the words after
  // it.
  ve->Set_No_Wrap(!data.Options->Interlinear_Horizontal_Display());
  // The editor gets a bare pointer. The iterator is held by the pane data and by the pane's
  // Own_Source, so both must not be let go while the editor still reads from it.
  ve->Set_Data_Source(data.Iterator.get());
  pane->Caret_Movement_Mode = mode;
}


// The navigation state of the key: verse steps, the Hebrew direction and the Nestle toggle.
void navigation_state(TVLDR_Control* pane, TInterlinear_Pane_Data& data, uint32_t key) {
  // The comparisons are strict, so on the first verse the step back is off and on the last verse
  // the step forward is off. First_Verse and Last_Verse are those of the whole work, read when the
  // pane was built.
  enable(pane, SCRIPT_PREVIOUS_REFERENCE, data.Iterator && key > data.First_Verse);
  enable(pane, SCRIPT_NEXT_REFERENCE, data.Iterator && key < data.Last_Verse);
  enable_own(pane, INTERLINEAR_TOGGLE_HEBREW, old_testament(key));
  // The toggle needs three things at once: a New Testament verse, the second Greek text installed,
  // and the line whose numbers differ between the two.
  enable_own(pane, INTERLINEAR_TOGGLE_NESTLE,
             !old_testament(key) && tr_available && has_line(*data.Options, foundation::Msg_Strongs_Numbers_351()));
}

// The plain verse text, unless the Nestle toggle applies to this verse; then the caption also says
// which of the two sets of numbers is shown. The conditions are those of navigation_state and
// should change together with them.
std::string caption_of(TInterlinear_Pane_Data& data, uint32_t key) {
  const std::string text = app_core::Bible_Reference_Text(key);
  if (old_testament(key) || !tr_available || !has_line(*data.Options, foundation::Msg_Strongs_Numbers_351()))
    return text;
  std::string caption = data.Iterator && data.Iterator->Textus_Receptus()
                            ? foundation::Msg_Textus_Receptus_Numbers_230()
                            : foundation::Msg_Nestle_Numbers_231();
  // The verse takes the place of the two characters $1 in the message. A translated message
  // without that mark is shown as it is, without the verse.
  if (const size_t at = caption.find("$1"); at != std::string::npos) caption.replace(at, 2, text);
  return caption;
}

// Speaks up only for a verse in the omitted list, and not twice in a row for the same one. Moving
// to an ordinary verse and back does not repeat it, since the remembered key changes only at
// another omitted verse.
void nestle_notice(TInterlinear_Pane_Data& data, uint32_t key) {
  if (std::find(std::begin(NESTLE_OMITTED_KEYS), std::end(NESTLE_OMITTED_KEYS), int32_t(key)) ==
          std::end(NESTLE_OMITTED_KEYS) ||
      int32_t(key) == data.Last_Nestle_Notice)
    return;
  // Remembered before the check box is read, so a verse met while the warnings are off counts as
  // told.
  data.Last_Nestle_Notice = int32_t(key);
  TInterlinear_Options& options = *data.Options;
  if (!options.Show_Nestle_Warnings->isChecked()) return;
  const bool dont_show = Show_Nestle_Notice(app_core::Bible_Reference_Text(key));
  // The reader's answer goes straight into the check box and is saved under the name of the page
  // that fits the layout, the same two names that Load_Interlinear_Options loads from.
  options.Show_Nestle_Warnings->setChecked(!dont_show);
  options.Save_Controls(options.Interlinear_Horizontal_Display() ? "Interlinear" : "Strongs");
}

// Starts from the standard translator and puts the pane's six keys on top. Each call makes a new
// object, because the editor and the pane each need one to own.
std::unique_ptr<display::TKey_Translator> interlinear_translator() {
  std::unique_ptr<display::TKey_Translator> t = app_script::Create_Key_Translator();
  constexpr uint8_t CTRL = display::SHIFT_Ctrl;
  const struct {
    uint16_t key;
    uint8_t shift;
    int32_t command;
  } bindings[] = {{'O', CTRL, INTERLINEAR_OPTIONS},       {' ', CTRL, INTERLINEAR_TOGGLE_NESTLE},
                  {'9', CTRL, INTERLINEAR_TOGGLE_9999},   {'L', CTRL, INTERLINEAR_TOGGLE_HEBREW},
                  {'E', CTRL, INTERLINEAR_ENGLISHMANS},   {0x1B, 0, INTERLINEAR_NEW_REFERENCE}};
  // An existing meaning of the key is deleted before the new one is defined, so the pane's command
  // takes its place. Commands are stored negated, which makes the command code base plus number
  // appear as a negative value.
  for (const auto& b : bindings) {
    uint16_t key = b.key;
    uint8_t shift = b.shift, key_class = 0;
    int32_t command = -(INTERLINEAR_PANE_BASE_CODE + b.command);
    t->Delete(&key, &shift, 1, &key_class);
    t->Define(&key, &shift, 1, &command, 1, &key_class);
  }
  return t;
}

// The pane's options made for a pane: the form's own buttons shown, loaded from the global page.
std::unique_ptr<TInterlinear_Options> pane_options(bool dictionary) {
  // Made without a Qt parent, so the unique_ptr is the sole owner. With a parent, Qt would delete
  // the form as well.
  std::unique_ptr<TInterlinear_Options> options(dictionary ? TInterlinear_Options::Create_Strongs(nullptr)
                                                           : new TInterlinear_Options(nullptr));
  options->setWindowTitle(platform::ui::toolkit_text(dictionary ? foundation::Msg_Strongs_Dictionary_Display_Options_222()
                                                                : foundation::Msg_Interlinear_Display_Options_198()));
  options->Buttons->show();
  options->Global_Button_Panel->show();
  options->Dictionary_Mode = dictionary;
  options->Load_From_Global();
  // Has to come after Load_From_Global, which would otherwise overwrite both boxes with the saved
  // settings.
  if (dictionary) {
    // One line per word, the English as the work has it.
    options->Interlinear_Horizontal_Display_Box->setChecked(false);
    options->Reverse_English_In_OT_Box->setChecked(false);
  }
  return options;
}

// A word of the loaded text: its block's position in the content and the Strong's number that
// its lines show ("G3056"). In the horizontal layout each word is a block of its own in its
// verse's paragraph, its lines inside; the verse label's block carries no number.
struct Tword {
  // Paragraph and offset packed into one number, the paragraph in the upper 16 bits. Comparing two
  // positions therefore compares paragraphs first and offsets second, which the word steps rely
  // on.
  int32_t Position = -1;
  // Just past the word: past its block's text, or at its line's end.
  int32_t End = -1;
  // Not empty for a word returned by loaded_words, which leaves out word groups without a number.
  std::string Number;
  // The verse's key and the word's place among the verse's word groups.
  uint32_t Key = 0;
  // Counts the groups without a number too. If the second of three groups has none, the third
  // still has place 2, so the place stays the same when refresh looks for the word again.
  size_t Segment = 0;
};

// Goes through the interface that exposes the inner editor. An editor of another kind gives
// nullptr, and loaded_words then finds no words.
display::TDisplay* content_display(TVLDR_Control* pane) {
  display::TVLDR_Virtual_Editor* editor = pane ? pane->Editor() : nullptr;
  auto* face = editor ? dynamic_cast<display::TVirtual_Editor_Interface*>(&editor->Virtual_Editor()) : nullptr;
  return face && face->Virtual_Editor() ? &face->Virtual_Editor()->Editor().Display() : nullptr;
}

// The words of the loaded text in their order: each word block of a verse (the verse label's
// block first, then one block per word group) with its group's number; in the vertical layout
// (no blocks) each line of the verse is a word group.
std::vector<Tword> loaded_words(TVLDR_Control* pane) {
  std::vector<Tword> words;
  display::TDisplay* d = content_display(pane);
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  display::TAbstract_Virtual_Editor* ve = content(pane);
  // Without a loaded text the answer is an empty list, which callers treat as having nothing to
  // step to.
  if (!d || !data || !data->Iterator || !ve) return words;
  for (int32_t index = 0; index < d->Paragraph_Count(); ++index) {
    display::TParagraph* paragraph = d->Paragraph(index);
    if (!paragraph) continue;
    const uint32_t key = ve->Paragraph_Key(index);
    // The numbers come from the iterator, not from the screen text. They are matched to the words
    // on screen purely by order, so both must list the word groups of the verse in the same
    // sequence.
    const std::vector<std::string> numbers = data->Iterator->Segment_Numbers(key);
    const display::TBuffer& buffer = paragraph->Buffer();
    // Each word's first and end offset in the paragraph (a block's text counts inside it).
    std::vector<std::pair<int32_t, int32_t>> places;
    // Turns true at the first block found. That block is thereby skipped as the label, and the row
    // search below is left out for this verse, even if the label was its only block.
    bool blocks = false;
    for (int32_t i = 0; i < buffer.Size(); ++i)
      if (display::TDisplay* block = buffer.Display_At(i)) {
        // The first block is the verse label's.
        const int32_t at = paragraph->Offset_Of_Position(i);
        // A block takes one place in the paragraph plus its own text. A block at offset 6 with 12
        // characters gives 6 and 19, the end being just past the word.
        if (blocks) places.push_back({at, at + 1 + block->Size()});
        blocks = true;
      }
    if (!blocks) {
      // One word a row: the layout's rows, each ended by a line end (no wrap); a row without
      // text (before the first word's line) holds no word.
      const int32_t rows = paragraph->Row_Count();
      // Rows are counted from 1, and a row's end is the start of the next one. The last row has no
      // next and runs to the end of the buffer.
      for (int32_t row = 1; row <= rows; ++row) {
        const display::TRow_Info* info = paragraph->Row(row);
        if (!info) continue;
        const display::TRow_Info* next_row = row < rows ? paragraph->Row(row + 1) : nullptr;
        const int32_t from = info->Start_Offset, to = next_row ? next_row->Start_Offset : buffer.Size();
        // Trims the row to its visible text: spaces and control characters at both ends are left
        // out. With text from 22 to 27 in a row that runs from 20 to 30, the word is 22 up to but
        // not including 28.
        int32_t first = -1, last = -1;
        for (int32_t i = from; i < to && i < buffer.Size(); ++i)
          if (buffer.Byte_At(i) > ' ' && !buffer.Has_Display_At(i)) {
            if (first < 0) first = i;
            last = i;
          }
        // A blank row adds no place, so it does not use up a number and the words below it keep
        // theirs.
        if (first >= 0)
          places.push_back({paragraph->Offset_Of_Position(first), paragraph->Offset_Of_Position(last) + 1});
      }
    }
    // Stops at the shorter of the two lists. A group without a number is passed over, but k still
    // advances, so the later words stay matched.
    for (size_t k = 0; k < places.size() && k < numbers.size(); ++k)
      if (!numbers[k].empty())
        words.push_back({display::TDisplay::Make_Position(index, places[k].first),
                         display::TDisplay::Make_Position(index, places[k].second), numbers[k], key, k});
  }
  return words;
}

// The word becomes the highlighted one, with the caret at its start, in view.
void highlight(display::TAbstract_Virtual_Editor& ve, const Tword& word) {
  // The selection uses its own set, so marking a word leaves an ordinary text selection in set 0
  // alone. The view scrolls only when the caret has left it.
  ve.Set_Selection_Range(WORD_SELECTION, word.Position, word.End);
  ve.Set_Absolute_Caret_Position(word.Position);
  if (!ve.Caret_Visible()) ve.Make_Caret_Visible();
}

// Where a word step starts: the highlighted word's start, else the caret.
int32_t word_start(display::TAbstract_Virtual_Editor& ve) {
  // A selection whose end is not past its start counts as none, and the caret is used instead.
  if (ve.Has_Selection_Set(WORD_SELECTION) && ve.Selection_End_Offset(WORD_SELECTION) > ve.Selection_Start_Offset(WORD_SELECTION))
    return ve.Selection_Start_Offset(WORD_SELECTION);
  return ve.Get_Caret_Position();
}

// The word at the position (the highlighted one), else -1; and the index of the first word after
// the position.
int32_t word_at(const std::vector<Tword>& words, int32_t position) {
  // Matches the start of a word exactly. A caret in the middle of a word finds nothing here, and
  // the callers then go by order or by verse.
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i].Position == position) return int32_t(i);
  return -1;
}

// The highlighted word's index among the words, else -1.
int32_t highlighted_word(display::TAbstract_Virtual_Editor& ve, const std::vector<Tword>& words) {
  // Unlike word_start there is no fallback to the caret, so callers can tell a chosen word from a
  // caret that merely stands somewhere.
  if (!ve.Has_Selection_Set(WORD_SELECTION) ||
      ve.Selection_End_Offset(WORD_SELECTION) <= ve.Selection_Start_Offset(WORD_SELECTION))
    return -1;
  return word_at(words, ve.Selection_Start_Offset(WORD_SELECTION));
}

// Reloads the content with the options as they now stand; the highlighted word stays highlighted
// (found again by its verse and its place in the verse) so that the word steps go on from it.
void refresh(TVLDR_Control* pane, TInterlinear_Pane_Data& data) {
  // The way to show changed options: the iterator was given the address of the pane's options when
  // it was built, so a changed box takes effect on the next load without being handed over again.
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!ve || !data.Iterator) return;
  // The words are listed before the reload because positions are worth nothing afterwards: another
  // layout or another choice of lines moves them. Verse key and place in the verse survive.
  const std::vector<Tword> before = loaded_words(pane);
  const int32_t current = highlighted_word(*ve, before);
  const int32_t key = reference_key(pane);
  // The reference text decides which verse is loaded; the verse at the caret serves only when the
  // text names none.
  show_key(pane, data, key >= 0 ? uint32_t(key) : ve->Get_Caret_Key());
  if (current < 0) return;
  const Tword& kept = before[size_t(current)];
  // If the word no longer has a number under the new options, it is not in the list and the text
  // stays without a highlight.
  for (const Tword& word : loaded_words(pane))
    if (word.Key == kept.Key && word.Segment == kept.Segment) {
      highlight(*ve, word);
      return;
    }
}

// The KJV header as high as its verse at the width it now has (a verse wraps to more lines in a
// narrower window), with its margins and its caption.
void fit_header(TInterlinear_Window_Data& data) {
  TVLDR_Control* header = data.KJV_Pane;
  display::TAbstract_Virtual_Editor* verse = content(header);
  // Also the way out when there is no header at all, as content() answers nullptr for a null pane.
  if (!verse) return;
  // The caret's paragraph can be negative in an empty editor, and the first paragraph is measured
  // then.
  const int32_t paragraph = std::max(0, verse->Get_Caret_Paragraph());
  int32_t height = verse->Paragraph_Height(paragraph) + verse->Get_Top_Margin() + verse->Get_Bottom_Margin();
  if (header->Caption_Visible()) height += header->Caption_Height();
  // Held between 24 and 200, so a long verse in a narrow window cannot push the word lines out: a
  // sum of 260 becomes 200 and one of 15 becomes 24.
  height = std::clamp(height, 24, 200);
  // Nothing is done when the height is right already. This matters because the window's own size
  // command ends up here: renewing the layout each time could set off another round.
  if (header->height() != height) {
    header->resize(header->width(), height);
    if (auto* window = dynamic_cast<TVLDR_Control*>(header->parentWidget())) window->Renew_Constraints();
  }
}

// The order counts: the splitter settles the widths, the constraints hand them to the panes, and
// only then can the header's height be measured, since it depends on how the verse wraps at its
// final width.
void size_window(TVLDR_Control* window, TInterlinear_Window_Data& data) {
  if (data.Splitter) app_panes::Fit_Partner_Splitter(window, data.Splitter);
  window->Renew_Constraints();
  fit_header(data);
}

// The KJV header shows the interlinear content's verse alone (its text held to that one verse)
// and is as high as that verse.
void follow_header(TInterlinear_Window_Data& data) {
  TVLDR_Control* header = data.KJV_Pane;
  TVLDR_Control* pane = data.Interlinear_Pane;
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!header || !ve) return;
  const int32_t shown = reference_key(pane);
  const uint32_t key = shown >= 0 ? uint32_t(shown) : ve->Get_Key();
  // The range is set again only when it is not already this one verse, which spares a reload when
  // the command arrives twice for the same verse.
  if (app_panes::TBible_Pane_Data* bible = app_panes::Bible_Pane_Data(header);
      bible && (bible->Range_First != int32_t(key) || bible->Range_Last != int32_t(key)))
    app_panes::Set_Bible_Verse_Range(header, int32_t(key), int32_t(key));
  // The text is set first because the command that follows reads the verse from it. The header is
  // measured last, when its new verse is in place.
  header->Reference_Text = app_core::Bible_Reference_Text(key);
  header->Send_Command(app_script::Script_Set_Reference);
  fit_header(data);
}

// The Strong's dictionary by verse: the KJV pane becomes a one-verse header with the short
// caption (book and chapter), kept out of the focus; the word lines follow it at the pane margin,
// without a caption of their own; the header follows the lines' verse.
void dictionary_header(TVLDR_Control* window, TInterlinear_Window_Data& data) {
  // Runs once after the window has been built, when both panes and the ordinary layout exist, and
  // changes that layout into the dictionary's.
  TVLDR_Control* pane = data.Interlinear_Pane;
  TVLDR_Control* header = data.KJV_Pane;
  if (!pane) return;
  if (header) {
    header->Set_Skip_Focus(true);
    if (display::TVLDR_Virtual_Editor* editor = header->Editor()) editor->Virtual_Editor().Set_Focus_Enabled(false);
    // The Bible pane's caption toggle: the book and chapter before the work's name.
    if (app_panes::TBible_Pane_Data* bible = app_panes::Bible_Pane_Data(header)) {
      // Flipped, not set, so a second call on the same header would bring the long caption back.
      bible->Short_Caption = !bible->Short_Caption;
      app_panes::Update_Bible_Caption(header);
    }
    // The top edge was tied to the header when the window was built. That tie is removed before
    // the new one with the margin is added, so that one tie alone governs the edge.
    window->Remove_Constraint(pane, display::Edge_Top);
    window->Add_Constraint(pane, display::Edge_Top, app_core::Preferences().Pane_Margin, display::Edge_Bottom, header);
    // Only a first height; follow_header below measures the verse and sets the final one.
    header->resize(header->width(), header->Caption_Height());
    if (app_script::Dispatcher_Exists())
      app_script::Dispatcher().Add_Link(pane, header, TVLDR_Control::DISPATCH_MOVE);
  }
  pane->Set_Caption_Visible(false);
  if (TInterlinear_Pane_Data* pane_data = Interlinear_Pane_Data(pane)) refresh(pane, *pane_data);
  follow_header(data);
  window->Renew_Constraints();
}

}  // namespace

// The pane keeps ownership of the data. The answer is nullptr for a null pane, for one not built
// yet and for one that carries data of another kind, so it also serves as the test for an
// interlinear pane.
TInterlinear_Pane_Data* Interlinear_Pane_Data(TVLDR_Control* pane) {
  return pane ? dynamic_cast<TInterlinear_Pane_Data*>(pane->Pane_Data.get()) : nullptr;
}

TInterlinear_Window_Data* Interlinear_Window_Data(TVLDR_Control* window) {
  return window ? dynamic_cast<TInterlinear_Window_Data*>(window->Pane_Data.get()) : nullptr;
}

// A null asker brings the dialog back, as ask_verse tests it on each call.
void Set_Interlinear_Verse_Asker(TInterlinear_Verse_Asker asker) { verse_asker() = std::move(asker); }

// Sets up a pane from whatever its data already says. The order matters: work before iterator,
// options before iterator, iterator before content. On a second run existing options are kept,
// while the iterator is made anew for the present work.
void Build_Interlinear_Pane(TVLDR_Control* pane) {
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  // Data placed by an opener is kept, because it carries the verse to show and the choice of
  // layout.
  if (!data) {
    pane->Pane_Data = std::make_unique<TInterlinear_Pane_Data>();
    data = Interlinear_Pane_Data(pane);
  }
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  {
    // The highlighted word shows in the program's style of its selection set (inverted where that
    // style paints nothing).
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    const app_core::TSelection_Mode_Record& style = app_core::Selection_Mode(WORD_SELECTION);
    ve.Set_Selection_Foreground_Mode(WORD_SELECTION, display::TSelection_Mode(style.Foreground_Mode));
    ve.Set_Selection_Foreground_Color(WORD_SELECTION, uint32_t(style.Foreground_Color));
    ve.Set_Selection_Background_Mode(WORD_SELECTION, display::TSelection_Mode(style.Background_Mode));
    if (style.Background_Mode == display::SELECTION_Force && style.Brush)
      ve.Set_Selection_Background_Brush(WORD_SELECTION, style.Brush);
    // If the style neither sets a background nor a text colour, the highlighted word would look
    // like the rest; inverting keeps it visible.
    if (style.Background_Mode == display::SELECTION_Ignore && style.Foreground_Mode == display::SELECTION_Ignore)
      ve.Set_Selection_Background_Mode(WORD_SELECTION, display::SELECTION_Invert);
  }
  // The category comes from the pane itself, then from its parent, then from the lexicon category.
  // It must be settled before the work is looked for, as the search goes by category.
  if (pane->Category_Index < 0)
    if (TVLDR_Control* parent = pane->Parent_Pane()) pane->Category_Index = parent->Category_Index;
  if (pane->Category_Index < 0) pane->Category_Index = lexicon_category();
  pane->Set_Script_Name("Interlinear Pane");
  pane->setProperty(app_core::HELP_CONTEXT_PROPERTY, INTERLINEAR_PANE_HELP_CONTEXT);
  pane->Data_Kind = DK_Interlinear;
  // A suitable work is left alone. When no interlinear is found anywhere, the pane keeps what it
  // had.
  if (pane->Work_Index() < 0 || !app_core::Work_Has_Data_Kind(pane->Work_Index(), DK_Interlinear)) {
    const int32_t work = first_interlinear(pane->Category_Index);
    if (work >= 0) pane->Set_Pane_Reference_Work(work);
  }
  // Looked up again at each build and shared by all panes. The caption and the state of the Nestle
  // toggle depend on it.
  tr_available = app_core::Find_Reference_Work("TR (Strong's)") >= 0;
  app_panes::Bind_Template_Commands(
      *pane, INTERLINEAR_PANE_BASE_CODE,
      {app_script::Script_Focus, SCRIPT_DISPLAY_NEXT_REFERENCE, SCRIPT_DISPLAY_PREVIOUS_REFERENCE, SCRIPT_CARET_MOVED,
       SCRIPT_NEXT_REFERENCE, SCRIPT_PREVIOUS_REFERENCE, SCRIPT_SCROLLED, app_script::Script_Set_Reference,
       SCRIPT_PRINT_ARTICLE, SCRIPT_PRINT_SELECTION, SCRIPT_CHILD_FOCUS});
  // The steps by topic and by Strong's number are suppressed for this pane; it has steps of its
  // own by word and by verse.
  for (int32_t suppressed : {SCRIPT_DISPLAY_NEXT_TOPIC, SCRIPT_DISPLAY_PREVIOUS_TOPIC, SCRIPT_DISPLAY_NEXT_STRONGS,
                             SCRIPT_DISPLAY_PREVIOUS_STRONGS})
    pane->Set_Command_Suppressed(suppressed, true);
  if (app_core::Stands_In_Window(pane)) app_core::Set_Focus_Destination(editor);

  if (!data->Options) data->Options = pane_options(data->Dictionary);
  TInterlinear_Options& options = *data->Options;
  data->Last_Nestle_Notice = -1;
  data->Textus_Only = false;
  data->Greek_Available = !app_core::Greek_Strongs_Interlinear_Name().empty() || tr_available ||
                          app_core::Find_Fixed_Work("TR (Strong's)") >= 0;
  data->Strongs_Lines = strongs_lines(options);

  data->Iterator = std::make_shared<display::TInterlinear_Iterator>(pane->Work_Index(), DK_Interlinear);
  // Only the address is passed, so the options object must stay the same one for as long as the
  // iterator is used. Both belong to the pane data.
  data->Iterator->Set_Options(&options);
  // Read while the iterator still covers the whole work. In the dictionary layout show_key narrows
  // it to one verse, and the range read after that would switch both verse steps off.
  const Tkey_range verses = data->Iterator->Get_Key_Range();
  data->First_Verse = verses.first;
  data->Last_Verse = verses.last;
  // The opener's key comes first, then the reference text, then the work's first verse. The
  // pending key is cleared once used, so a later build follows the pane's reference.
  int32_t key = data->Pending_Key >= 0 ? data->Pending_Key : reference_key(pane);
  if (key < 0) key = int32_t(verses.first);
  data->Pending_Key = -1;
  pane->Own_Source = data->Iterator;
  show_key(pane, *data, uint32_t(key));
  const std::string text = app_core::Bible_Reference_Text(uint32_t(key));
  // A text that already names this verse is left as it is written; it may carry a bracketed
  // addition that reference_key ignores.
  if (pane->Reference_Text.empty() || reference_key(pane) != key) pane->Reference_Text = text;
  pane->Set_Pane_Key(text);
  pane->Set_Pane_Caption(caption_of(*data, uint32_t(key)));

  // release() hands this translator to the editor; the pane gets a second one of its own, so
  // neither frees the other's.
  editor->Virtual_Editor().Set_Translator(interlinear_translator().release());
  pane->Key_Translator = interlinear_translator();
  check_own(pane, INTERLINEAR_TOGGLE_9999, options.Show_9999());
  check_own(pane, INTERLINEAR_TOGGLE_HEBREW, options.Reverse_Hebrew());
  navigation_state(pane, *data, uint32_t(key));
  Update_Word_Navigation(pane);
  log("Interlinear Pane built: " + app_core::Reference_Work_Short_Name(pane->Work_Index()) + " at " + text +
      (options.Dictionary_Mode ? " in the Strong's dictionary layout" : ""));
}

// Brings content, caption, notice and word commands into line with the pane's reference text. To
// show another verse, set the text first and then call this or send Script_Set_Reference.
void Set_Interlinear_Reference(TVLDR_Control* pane) {
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  display::TAbstract_Virtual_Editor* ve = content(pane);
  // A call that arrives while another is running is dropped. Loading can move the caret, and the
  // caret command calls back here.
  if (!data || !ve || setting_reference) return;
  setting_reference = true;
  // The destructor clears the flag however the function ends. If it stayed set after an exception,
  // no interlinear pane would follow a reference again.
  struct Tclear {
    ~Tclear() { setting_reference = false; }
  } clear;
  // A text kept pending while the pane had no focus is the one to show.
  if (!pane->Pending_Reference_Text.empty()) {
    pane->Reference_Text = pane->Pending_Reference_Text;
    pane->Pending_Reference_Text.clear();
  }
  int32_t key = reference_key(pane);
  if (key < 0) key = int32_t(ve->Get_Key());
  const int32_t paragraph = ve->Paragraph_Of_Key(uint32_t(key));
  // Reloads only when the verse is not in the loaded text or lies above the top paragraph. A verse
  // at or below the top is left where it is, which keeps the text still while the caret moves
  // through it.
  if (paragraph < 0 || paragraph < ve->Top_Paragraph()) show_key(pane, *data, uint32_t(key));
  // The state of the verse commands is renewed only for the current pane, so that a pane following
  // in the background does not change it.
  if (app_core::Get_Current_Pane() == pane) navigation_state(pane, *data, uint32_t(key));
  pane->Set_Pane_Caption(caption_of(*data, uint32_t(key)));
  // The notice may wait for the reader's answer. The flag is still set then, so reference commands
  // that arrive meanwhile are dropped.
  nestle_notice(*data, uint32_t(key));
  // Done even when nothing was reloaded, so the iterator's verse agrees with the one in the
  // caption.
  position_iterator(*data, uint32_t(key));
  Update_Word_Navigation(pane);
}

void Step_Interlinear_Verse(TVLDR_Control* pane, bool forward) {
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!data || !ve || !data->Iterator) return;
  // A separate iterator does the stepping. The pane's own is held to one verse in the dictionary
  // layout and could not leave it, and in the other layouts its position is not disturbed this
  // way.
  display::TInterlinear_Iterator stepper(pane->Work_Index(), DK_Interlinear);
  stepper.Set_Key(ve->Get_Key());
  const bool moved = forward ? stepper.Move_To_Next() : stepper.Move_To_Prior();
  // At either end of the work nothing changes, neither the text nor the commands.
  if (!moved) return;
  const uint32_t key = stepper.Get_Key();
  const std::string text = app_core::Bible_Reference_Text(key);
  if (pane->Reference_Text != text) pane->Set_Reference_Text(text);
  pane->Set_Pane_Key(text);
  // The text must be set by now, because the handler of this command reads the verse from it and
  // loads it. The navigation state is set again afterwards, as that handler does so only for the
  // current pane.
  pane->Send_Command(app_script::Script_Set_Reference);
  navigation_state(pane, *data, key);
}

// Called after whatever may move the highlight, change the lines or change the verse. It also
// renews Strongs_Lines from the options.
void Update_Word_Navigation(TVLDR_Control* pane) {
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!data) return;
  data->Strongs_Lines = strongs_lines(*data->Options);
  if (!data->Strongs_Lines || !ve) {
    enable_own(pane, INTERLINEAR_PREVIOUS_WORD, false);
    enable_own(pane, INTERLINEAR_NEXT_WORD, false);
    return;
  }
  if (!has_line(*data->Options, foundation::Msg_Strongs_Numbers_351())) data->Textus_Only = true;
  // In the dictionary layout both steps stay on and no words are listed; at the last word
  // Step_Interlinear_Word simply returns false.
  if (data->Options->Dictionary_Mode) {
    enable_own(pane, INTERLINEAR_PREVIOUS_WORD, true);
    enable_own(pane, INTERLINEAR_NEXT_WORD, true);
    return;
  }
  // A word before (after) the highlighted one in the loaded text, or a verse before (after) the
  // content's; in reversed Hebrew the two change places.
  const int32_t at = word_start(*ve);
  const std::vector<Tword> words = loaded_words(pane);
  const uint32_t key = ve->Get_Key();
  const int32_t current = word_at(words, at);
  // With words at 10, 20 and 30 and the start at 10, nothing lies before it, so the step back
  // stays on only if the work has an earlier verse.
  const bool earlier = (!words.empty() && words.front().Position < at) || key > data->First_Verse;
  const bool later = (!words.empty() && (words.back().Position > at || (current < 0 && words.back().Position >= at))) ||
                     key < data->Last_Verse;
  // With the Hebrew turned round, the button for the previous word goes forward in the text. The
  // two states are therefore exchanged here, just as Step_Interlinear_Word exchanges the
  // direction; the two must agree.
  const bool reversed = old_testament(key) && data->Options->Reverse_Hebrew();
  enable_own(pane, INTERLINEAR_PREVIOUS_WORD, reversed ? later : earlier);
  enable_own(pane, INTERLINEAR_NEXT_WORD, reversed ? earlier : later);
}

// Moves the highlight by one numbered word and tells whether it did. It stays within the loaded
// text and does not wrap round at the ends.
bool Step_Interlinear_Word(TVLDR_Control* pane, bool forward) {
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!data || !ve) return false;
  // The dictionary layout is left out, because there the words stand one below the other and the
  // next one is always further down.
  if (old_testament(ve->Get_Key()) && data->Options->Reverse_Hebrew() && !data->Options->Dictionary_Mode)
    forward = !forward;
  const std::vector<Tword> words = loaded_words(pane);
  if (words.empty()) return false;
  // From the highlighted word, else from the caret.
  const int32_t start = word_start(*ve);
  const int32_t current = highlighted_word(*ve, words);
  int32_t next = -1;
  // From a highlighted word the step is one place in the list. Words without a number are not in
  // it and are passed over.
  if (current >= 0) {
    next = current + (forward ? 1 : -1);
  } else if (forward) {
    // Without a highlight the caret decides. With words at 10, 20 and 30 and the caret at 15,
    // forward finds 20 and backward finds 10. A word that starts exactly at the caret is taken
    // going forward but not going back.
    for (size_t i = 0; i < words.size() && next < 0; ++i)
      if (words[i].Position >= start) next = int32_t(i);
  } else {
    for (size_t i = words.size(); i-- > 0 && next < 0;)
      if (words[i].Position < start) next = int32_t(i);
  }
  if (next < 0 || next >= int32_t(words.size())) return false;
  highlight(*ve, words[size_t(next)]);
  Update_Word_Navigation(pane);
  log("Interlinear word " + words[size_t(next)].Number);
  return true;
}

// Empty when no word is highlighted; the caret is not consulted. The Englishman's search therefore
// does nothing until a word has been chosen.
std::string Highlighted_Strongs_Text(TVLDR_Control* pane) {
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!ve) return "";
  const std::vector<Tword> words = loaded_words(pane);
  const int32_t at = highlighted_word(*ve, words);
  return at < 0 ? std::string() : words[size_t(at)].Number;
}

void Show_Interlinear_Definition(TVLDR_Control* pane) {
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!ve) return;
  // The highlighted word's number, else the word the caret stands on, else the first word of the
  // caret's verse.
  std::string number = Highlighted_Strongs_Text(pane);
  const std::vector<Tword> words = loaded_words(pane);
  const int32_t caret = ve->Get_Caret_Position();
  if (number.empty())
    if (const int32_t at = word_at(words, caret); at >= 0) number = words[size_t(at)].Number;
  if (number.empty()) {
    // The upper 16 bits are the paragraph: position 0x00030012 is offset 18 in paragraph 3.
    // Comparing them finds the first numbered word of the caret's verse.
    const int32_t paragraph = (caret >> 16);
    for (const Tword& word : words)
      if ((word.Position >> 16) == paragraph) {
        number = word.Number;
        break;
      }
  }
  if (number.empty()) return;
  // The lexicon's article of the number, in the lexicon's window.
  app_script::TScript_Open_Record record;
  record.Data_Kind = DK_Lexicon;
  // The leading letter picks the Testament and the rest is the number: "H430" becomes "OT:430" and
  // "G3056" becomes "NT:3056".
  record.Key = app_core::Strongs_Number_Key((number[0] == 'H' ? "OT:" : "NT:") + number.substr(1));
  record.Category = lexicon_category();
  // The first work with an article for the number wins. If there is none, the record goes out
  // without a work chosen here.
  for (int32_t work = 0; work < app_core::Reference_Work_Count(); ++work)
    if (Lexicon_Has_Article(work, record.Key)) {
      record.Reference_Work = work;
      break;
    }
  log("Interlinear Show Strong's: " + number);
  // The record lives on this function's stack and travels as a bare pointer, so the receiver can
  // use it only during the call and must copy what it wants to keep.
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&record);
  app_script::Execute_Script(app_script::GLOBAL_CATEGORY, STRONGS_WINDOW_BASE_CODE + app_script::Script_Open, nullptr,
                             cell);
}

void Interlinear_Options_Dialog(TVLDR_Control* pane) {
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  if (!data) return;
  TInterlinear_Options& options = *data->Options;
  options.Keep_Values();
  // The form is the pane's live options object. After an accepted change a reload is enough, and
  // the two check marks are brought into line with the boxes.
  if (options.Show_Modal() == QDialog::Accepted) {
    refresh(pane, *data);
    check_own(pane, INTERLINEAR_TOGGLE_9999, options.Show_9999());
    check_own(pane, INTERLINEAR_TOGGLE_HEBREW, options.Reverse_Hebrew());
    std::string lines;
    for (const std::string& line : options.Interlinear_Selected()) lines += line + "|";
    log("Interlinear options: " + lines);
  }
  // Runs after a cancel as well, so wrapping and the word commands match the options in either
  // case.
  if (display::TAbstract_Virtual_Editor* ve = content(pane)) ve->Set_No_Wrap(!options.Interlinear_Horizontal_Display());
  data->Strongs_Lines = strongs_lines(options);
  Update_Word_Navigation(pane);
}

void Toggle_Interlinear_Switch(TVLDR_Control* pane, int32_t command) {
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  if (!data) return;
  // Any command other than the Hebrew one means the 9999 box, so call this with those two commands
  // only.
  QCheckBox* box = command == INTERLINEAR_TOGGLE_HEBREW ? data->Options->Reverse_Hebrew_Box : data->Options->Show_9999_Box;
  // The box has to change before the reload, since the iterator reads the options while it
  // renders.
  box->setChecked(!box->isChecked());
  refresh(pane, *data);
  check_own(pane, command, box->isChecked());
  log(std::string("Interlinear ") + (command == INTERLINEAR_TOGGLE_HEBREW ? "Hebrew right to left " : "9999 numbers ") +
      (box->isChecked() ? "on" : "off"));
}

namespace {

// The verses of a print: each rendered through an interlinear iterator of its own, then two line
// ends and the work's source line.
class Tprint_verses final : public display::TFake_Iterator {
 public:
  // The options are used by address and must outlive the print. The iterator is the print's own,
  // so the pane keeps its position and a one-verse limit on the pane's iterator does not apply.
  Tprint_verses(int32_t work, const TInterlinear_Options& options, uint32_t first, uint32_t last)
      : TFake_Iterator(nullptr, DK_Interlinear), verses_(work, DK_Interlinear), work_(work), first_(first), last_(last) {
    verses_.Set_Options(&options);
  }
  bool Render(display::TRender_Interface* ri) override {
    // Each rendering starts again at the first verse, so the document can be rendered more than
    // once with the same result.
    verses_.Set_Key(first_);
    for (;;) {
      verses_.Render(ri);
      // The test follows the rendering, so at least one verse is printed. With first and last
      // equal, just that one is; a work that ends before the last key ends the loop too.
      if (verses_.Get_Key() >= last_ || !verses_.Move_To_Next()) break;
    }
    // Sets the direction back, so that one left by the last verse does not carry over into the
    // source line.
    ri->set_direction(0);
    ri->add_eol();
    ri->add_eol();
    std::string source = app_core::Reference_Source_Line(work_);
    if (!source.empty()) ri->add_text(source.data(), uint32_t(source.size()));
    return true;
  }

 private:
  display::TInterlinear_Iterator verses_;
  int32_t work_;
  uint32_t first_, last_;
};

}  // namespace

// Returns the number of pages, or 0 when the pane has no interlinear data or no editor. Without a
// usable selection the verse of the reference is printed.
int32_t Print_Interlinear_Verses(TVLDR_Control* pane, bool selection) {
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  display::TAbstract_Virtual_Editor* ve = content(pane);
  if (!data || !ve) return 0;
  int32_t key = reference_key(pane);
  if (key < 0) key = int32_t(ve->Get_Key());
  uint32_t first = uint32_t(key), last = uint32_t(key);
  if (selection && ve->Any_Selection()) {
    // Looks at selection set 0, the reader's own, not at the highlighted word's set. With only a
    // word highlighted the current verse is printed.
    const int32_t start = ve->Selection_Start_Offset(0), end = ve->Selection_End_Offset(0);
    if (end > start) {
      first = ve->Key_Of_Offset(start);
      // Whole verses are printed, from the one that holds the start to the one that holds the end.
      // The larger key is taken so the range cannot run backwards.
      last = std::max(first, ve->Key_Of_Offset(end));
    }
  }
  Tprint_verses document(pane->Work_Index(), *data->Options, first, last);
  const int32_t pages = display::Print_Source(document, app_core::Reference_Work_Name(pane->Work_Index()),
                                              !data->Options->Interlinear_Horizontal_Display());
  log("Interlinear printed " + app_core::Bible_Range_Text(first, last) + ": " + std::to_string(pages) + " pages");
  return pages;
}

void Load_Interlinear_Options(TPreferences_Dialog& dialog) {
  for (const char* name : {"Interlinear", "Strongs"}) {
    const bool strongs = std::string(name) == "Strongs";
    // The dialog is the Qt parent of both pages and deletes them with itself, unlike the forms
    // that pane_options makes.
    TInterlinear_Options* page = strongs ? TInterlinear_Options::Create_Strongs(&dialog) : new TInterlinear_Options(&dialog);
    page->setProperty(app_core::HELP_CONTEXT_PROPERTY, INTERLINEAR_OPTIONS_HELP_CONTEXT);
    // The page for the dictionary lacks the choices for reversed text and the original language
    // line. They are removed before the controls are loaded.
    if (strongs) {
      page->setObjectName("Strongs_Options");
      page->Reverse_Group->hide();
      page->Drop_Original_Line();
    }
    page->setWindowTitle(name);
    page->Load_Controls(name);
    dialog.Add_Preference_Page(page, name);
    (strongs ? dialog.Strongs_Page : dialog.Interlinear_Page) = page;
  }
}

bool Is_Strongs_Dictionary_Work(int32_t work) {
  // The index is checked first, so callers may pass -1 for no work and get false.
  if (work < 0 || work >= app_core::Reference_Work_Count()) return false;
  return dynamic_cast<const display::TInterlinear_Reference_Work*>(app_core::Reference_Work_List().Get_Item(work)) !=
         nullptr;
}

TVLDR_Control* Open_Interlinear_Pane(app_script::TScript_Open_Record* record) {
  const int32_t category = record && record->Category >= 0 ? record->Category : lexicon_category();
  bool dictionary = false;
  // Kept for the caption, because opened_work puts another work in the dictionary's place.
  const int32_t dictionary_work = record ? record->Reference_Work : -1;
  const int32_t work = opened_work(record, category, dictionary);
  if (work < 0) return nullptr;
  // Work and verse are settled before a window is opened, so a cancelled question leaves no empty
  // window behind. A verse named in the record's text is accepted here, unlike in
  // Open_Interlinear_Window.
  const int32_t key = opened_verse(record, true, work, dictionary);
  if (key < 0) return nullptr;
  auto* pane = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = pane == nullptr;
  if (opened) pane = new_window_content(work);
  if (!pane) return nullptr;
  pane->Category_Index = category;
  if (pane->Work_Index() != work) pane->Set_Pane_Reference_Work(work);
  // Fresh data replaces what the pane had, and with it the options and the iterator of an earlier
  // use.
  auto data = std::make_unique<TInterlinear_Pane_Data>();
  data->Pending_Key = key;
  data->Dictionary = dictionary;
  pane->Pane_Data = std::move(data);
  pane->Reference_Text = app_core::Bible_Reference_Text(uint32_t(key));
  app_script::TScript_Cell cell = app_script::No_Argument;
  // Sent after the data is in place, since the build takes the verse and the layout from it.
  app_script::Execute_Script(PANE_CATEGORY, app_script::Script_Init, pane, cell);
  // Comes after the build, which sets a caption with the verse and would overwrite this one.
  if (dictionary) pane->Set_Pane_Caption(app_core::Reference_Work_Short_Name(dictionary_work));
  if (opened) {
    if (pane->Editor()) app_core::Set_Focus_Destination(pane->Editor());
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->setVisible(true);
  }
  return pane;
}

TVLDR_Control* Open_Interlinear_Window(app_script::TScript_Open_Record* record) {
  const int32_t category = record && record->Category >= 0 ? record->Category : lexicon_category();
  bool dictionary = false;
  const int32_t dictionary_work = record ? record->Reference_Work : -1;
  const int32_t work = opened_work(record, category, dictionary);
  if (work < 0) return nullptr;
  // The record's text is not looked at: without a key in the record the reader is asked for the
  // verse.
  const int32_t key = opened_verse(record, false, work, dictionary);
  if (key < 0) return nullptr;
  auto* window = record ? dynamic_cast<TVLDR_Control*>(record->Target) : nullptr;
  const bool opened = window == nullptr;
  // A given target is reused and only changes its work; otherwise a new window is opened, and it
  // is shown at the very end, when its layout is complete.
  if (opened) {
    window = new_window_content(work);
  } else if (window->Work_Index() != work) {
    window->Set_Pane_Reference_Work(work);
  }
  if (!window) return nullptr;
  auto data = std::make_unique<TInterlinear_Window_Data>();
  data->Key = key;
  data->Dictionary = dictionary;
  window->Pane_Data = std::move(data);
  window->Category_Index = category;
  window->Data_Kind = DK_Interlinear;
  app_script::TScript_Cell cell = app_script::No_Argument;
  app_script::Execute_Script(WINDOW_CATEGORY, app_script::Script_Init, window, cell);
  window->Set_Pane_Caption(dictionary ? app_core::Reference_Work_Short_Name(dictionary_work)
                                      : foundation::Msg_Interlinear_Bible_197());
  // The build keeps the window data stored above, so it can be used here without a test. The
  // header is changed after the caption and the panes exist.
  if (dictionary) dictionary_header(window, *Interlinear_Window_Data(window));
  window->Send_Size();
  if (opened) window->setVisible(true);
  window->update();
  return window;
}

// ---- The pane's template ----

TInterlinear_Pane_Template::TInterlinear_Pane_Template()
    : TPane_Template("Interlinear Pane", INTERLINEAR_PANE_BASE_CODE) {}

bool TInterlinear_Pane_Template::Build(app_script::TScript_Control* control) {
  if (auto* pane = dynamic_cast<TVLDR_Control*>(control)) Build_Interlinear_Pane(pane);
  return true;
}

// Returns true when the command is dealt with, even if nothing changed, and false for a number it
// does not know. The first three commands need no pane, so they are answered before the control is
// looked at.
bool TInterlinear_Pane_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                        app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Interlinear_Pane(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == SCRIPT_DEINSTALL) return true;
  if (number == SCRIPT_PREFERENCES) {
    if (auto* dialog = reinterpret_cast<TPreferences_Dialog*>(cell)) Load_Interlinear_Options(*dialog);
    return true;
  }
  auto* pane = dynamic_cast<TVLDR_Control*>(control);
  TInterlinear_Pane_Data* data = Interlinear_Pane_Data(pane);
  if (!data) return false;
  display::TAbstract_Virtual_Editor* ve = content(pane);
  switch (number) {
    case app_script::Script_Focus:
      // The pane's ordinary handling of the focus comes first; the states of this pane's commands
      // are set after it, so they have the last word.
      pane->Handle_Command(app_script::Script_Focus, cell);
      if (ve) navigation_state(pane, *data, ve->Get_Key());
      enable(pane, SCRIPT_CURRENT_CONTEXT, true);
      check_own(pane, INTERLINEAR_TOGGLE_9999, data->Options->Show_9999());
      check_own(pane, INTERLINEAR_TOGGLE_HEBREW, data->Options->Reverse_Hebrew());
      Update_Word_Navigation(pane);
      return true;
    case app_script::Script_Set_Reference: Set_Interlinear_Reference(pane); return true;
    case SCRIPT_NEXT_REFERENCE: Step_Interlinear_Verse(pane, true); return true;
    case SCRIPT_PREVIOUS_REFERENCE: Step_Interlinear_Verse(pane, false); return true;
    // In this pane the two display steps move by word, while the plain reference steps above move
    // by verse.
    case SCRIPT_DISPLAY_NEXT_REFERENCE:
    case SCRIPT_DISPLAY_PREVIOUS_REFERENCE: {
      Step_Interlinear_Word(pane, number == SCRIPT_DISPLAY_NEXT_REFERENCE);
      app_script::TScript_Cell editor = reinterpret_cast<app_script::TScript_Cell>(pane->Editor());
      pane->Handle_Command(SCRIPT_ACTIVATE_TEXT, editor);
      return true;
    }
    case SCRIPT_CARET_MOVED:
      // A caret above the top paragraph is not followed; taking its verse would make the reference
      // jump away from the text in view.
      if (ve && ve->Get_Caret_Paragraph() >= ve->Top_Paragraph()) {
        const std::string text = app_core::Bible_Reference_Text(ve->Get_Caret_Key());
        // The reference follows only when the verse has changed, and not while a reference is
        // being set, so that the caret and the reference do not chase each other.
        if (!setting_reference && text != pane->Reference_Text) {
          pane->Set_Reference_Text(text);
          Set_Interlinear_Reference(pane);
        }
        // Goes by the whole loaded text: one numbered word anywhere in it switches both commands
        // on.
        const bool on_number = !loaded_words(pane).empty();
        enable_own(pane, INTERLINEAR_SHOW_STRONGS, on_number);
        enable_own(pane, INTERLINEAR_ENGLISHMANS, on_number);
      }
      Update_Word_Navigation(pane);
      return true;
    case SCRIPT_SCROLLED: pane->Handle_Command(SCRIPT_SCROLLED, cell); return true;
    case SCRIPT_PRINT_ARTICLE: Print_Interlinear_Verses(pane, false); return true;
    case SCRIPT_PRINT_SELECTION: Print_Interlinear_Verses(pane, true); return true;
    case SCRIPT_CHILD_FOCUS:
      if (pane->Data_Kind != 0) {
        enable(pane, SCRIPT_DISPLAY_NEXT_REFERENCE, pane->Data_Kind != 3);
        enable(pane, SCRIPT_DISPLAY_PREVIOUS_REFERENCE, pane->Data_Kind != 3);
      }
      return true;
    case SCRIPT_CURRENT_CONTEXT:
      // Passes the verse on to the Bible pane and moves the focus there; without such a pane the
      // command does nothing.
      if (TVLDR_Control* bible = pane->Find_Bible_Pane()) {
        bible->Set_Reference_Text(pane->Reference_Text);
        bible->Send_Command(app_script::Script_Set_Reference);
        if (bible->Editor()) app_core::Set_Focus_Destination(bible->Editor());
      }
      return true;
    case INTERLINEAR_OPTIONS: Interlinear_Options_Dialog(pane); return true;
    case INTERLINEAR_TOGGLE_HEBREW:
    case INTERLINEAR_TOGGLE_9999: Toggle_Interlinear_Switch(pane, number); return true;
    case INTERLINEAR_TOGGLE_NESTLE:
      // The iterator is switched before the reload, so the new text already has the other numbers,
      // and the caption is made last because it asks the iterator which set is in use.
      data->Iterator->Set_Textus_Receptus(!data->Iterator->Textus_Receptus());
      refresh(pane, *data);
      if (ve) pane->Set_Pane_Caption(caption_of(*data, ve->Get_Key()));
      return true;
    case INTERLINEAR_PREVIOUS_WORD: Step_Interlinear_Word(pane, false); return true;
    case INTERLINEAR_NEXT_WORD: Step_Interlinear_Word(pane, true); return true;
    case INTERLINEAR_SHOW_STRONGS: Show_Interlinear_Definition(pane); return true;
    case INTERLINEAR_NEW_REFERENCE: {
      std::string text = pane->Reference_Text;
      // A cancelled question still counts as handled, and text and content stay as they were.
      if (!ask_verse(text)) return true;
      pane->Set_Reference_Text(text);
      pane->Set_Pane_Key(text);
      Set_Interlinear_Reference(pane);
      return true;
    }
    case INTERLINEAR_ENGLISHMANS: {
      // At most 126 characters are passed on.
      const std::string number_text = Highlighted_Strongs_Text(pane).substr(0, 126);
      if (number_text.empty()) return true;
      // The number is placed in the context before the script runs, as the script gets no argument
      // that names it.
      if (app_script::Dispatcher_Exists())
        app_script::Dispatcher().Set_Context_Text(app_script::Lexicon_Text, number_text);
      app_script::TScript_Cell flag = 0;
      app_script::Run_Script_For_Command({app_script::GLOBAL_CATEGORY, SCRIPT_ENGLISHMANS}, nullptr, flag);
      return true;
    }
    default: return false;
  }
}

bool TInterlinear_Pane_Template::Register(app_script::TScript_Cell&) {
  using namespace foundation;
  const std::string name = "Interlinear Pane";
  app_script::TScript_Class* script_class = app_panes::Template_Class(name);
  if (!script_class) return true;
  // May be null. The toolbar buttons are declared all the same, and only the menu entries at the
  // end are left out.
  app_core::TProgram_Menu_Item* submenu = app_panes::Add_Template_Submenu(Msg_Interlinear_Pane_817(), 0);
  app_panes::Declare_Template_Groups("Interlinear", "Interlinear_Other");
  script_class->Template_Toolbar_Group = "Interlinear";
  script_class->Work_Box_Help_Context = 1903;
  script_class->Key_Box_Help_Context = 1908;
  if (submenu) script_class->Menu_Item = submenu->Action();
  // Buttons and menu entries use the same codes as enable_own and check_own, so one change of
  // state applies to both.
  auto code = [](int32_t n) { return INTERLINEAR_PANE_BASE_CODE + n; };
  const std::string other = "Interlinear\\Interlinear_Other", toggles = "Interlinear\\Interlinear_Options";
  app_panes::Add_Style_2_1_Template_Button(
      name, other,
      {"R_BUTTON", 1, code(INTERLINEAR_NEW_REFERENCE), 2219, "Interlinear_Pane\\New_Reference", "Choose a new Reference"});
  app_panes::Add_Template_Buttons(
      name, other,
      {{"PREVIOUS_BUTTON", 1, code(INTERLINEAR_PREVIOUS_WORD), 1915, "Interlinear_Pane\\Previous_Word",
        "Previous word in verse", "", 0, false, true},
       {"NEXT_BUTTON", 1, code(INTERLINEAR_NEXT_WORD), 1916, "Interlinear_Pane\\Next_Word", "Next word in verse", "", 0,
        false, true},
       {"SHOW_STRONGS_BUTTON", 2, code(INTERLINEAR_SHOW_STRONGS), 1679, "Interlinear_Pane\\Show_Strongs_Button",
        "Show Strong's definition", "No Strong's numbers present", 0, false, true},
       {"ENGLISHMANS_SEARCH_BUTTON", 1, code(INTERLINEAR_ENGLISHMANS), 1817, "Interlinear_Pane\\Englishmans_Button",
        "Englishman's search", "No Strong's numbers present", 0, false, true}});
  app_panes::Add_Group_Spacer(0, other);
  app_panes::Add_Group_Spacer(3, other);
  // Only the Hebrew and the 9999 buttons have the second flag from the end set; they are the two
  // commands that check_own marks as on or off.
  app_panes::Add_Template_Buttons(
      name, toggles,
      {{"SPACE_BUTTON", 1, code(INTERLINEAR_TOGGLE_NESTLE), 1806, "Interlinear_Pane\\Toggle_Nestles_Button",
        "Toggle Nestle/Textus Receptus (New Testament only)", "", 0, false, true},
       {"LR_BUTTON", 1, code(INTERLINEAR_TOGGLE_HEBREW), 1809, "Interlinear_Pane\\Toggle_Hebrew_Direction_Button",
        "Display Hebrew right to left or left to right (Old Testament only)",
        "Hebrew direction is only valid in the Old Testament with Original Language", 0, true, true},
       {"O_BUTTON", 1, code(INTERLINEAR_OPTIONS), 1808, "Interlinear_Pane\\Options_Button", "Change display options", "",
        0, false, true},
       {"NINE_BUTTON", 1, code(INTERLINEAR_TOGGLE_9999), 1807, "Interlinear_Pane\\Toggle_9999_Button",
        "Include/remove the 9999 numbers", "", 0, true, true}});
  app_panes::Add_Group_Spacer(0, toggles);
  app_panes::Add_Group_Spacer(3, toggles);
  if (!submenu) return true;
  constexpr int32_t CTRL = display::SHIFT_Ctrl;
  // The key suffixes shown here repeat the keys defined in interlinear_translator. A changed key
  // has to be changed in both places.
  app_panes::Add_Submenu_Entries(
      *submenu,
      {{Msg_Options_816() + app_panes::Key_Suffix('O', CTRL), code(INTERLINEAR_OPTIONS), 1813,
        "Interlinear_Pane\\Options", "Change display options", false, name},
       {Msg_Toggle_Nestle_Textus_Receptus_918(), code(INTERLINEAR_TOGGLE_NESTLE), 1814,
        "Interlinear_Pane\\Toggle_Nestles", "Toggle between Nestle and Textus Receptus", false, name},
       {Msg_Previous_Word_881(), code(INTERLINEAR_PREVIOUS_WORD), 1913, "Interlinear_Pane\\Previous_Word",
        "Definition for previous word in verse", false, name},
       {Msg_Next_Word_847(), code(INTERLINEAR_NEXT_WORD), 1914, "Interlinear_Pane\\Next_Word",
        "Definition for next word in verse", false, name},
       {Msg_Show_Strongs_Definition_1198(), code(INTERLINEAR_SHOW_STRONGS), 1679, "Interlinear_Pane\\Show_Strongs",
        "Show Strong's definition", false, name},
       {Msg_Englishmans_Search_1197(), code(INTERLINEAR_ENGLISHMANS), 1818, "Interlinear_Pane\\Englishmans",
        "Englishman's search", false, name},
       {Msg_Include_Remove_9999_Numbers_913() + app_panes::Key_Suffix('9', CTRL), code(INTERLINEAR_TOGGLE_9999), 1815,
        "Interlinear_Pane\\Toggle_9999", "Toggle 9999 display", true, name},
       {Msg_Reverse_Hebrew_Direction_915() + app_panes::Key_Suffix('L', CTRL), code(INTERLINEAR_TOGGLE_HEBREW), 1816,
        "Interlinear_Pane\\Toggle_Hebrew_Direction", "Toggle Hebrew direction", true, name}});
  return true;
}

// ---- The window's template ----

TInterlinear_Window_Template::TInterlinear_Window_Template()
    : TPane_Template("Interlinear Template", INTERLINEAR_WINDOW_BASE_CODE) {}

bool TInterlinear_Window_Template::Register(app_script::TScript_Cell&) {
  if (app_script::TScript_Class* script_class = app_panes::Template_Class("Interlinear Window"))
    script_class->No_Search = true;
  return true;
}

bool TInterlinear_Window_Template::Build(app_script::TScript_Control* control) {
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  if (!window) return true;
  // Data from Open_Interlinear_Window is kept for its verse and layout; a window built by another
  // way starts with default data.
  if (!Interlinear_Window_Data(window)) window->Pane_Data = std::make_unique<TInterlinear_Window_Data>();
  TInterlinear_Window_Data& data = *Interlinear_Window_Data(window);
  window->Set_Script_Name("Interlinear Window");
  window->setProperty(app_core::HELP_CONTEXT_PROPERTY, INTERLINEAR_WINDOW_HELP_CONTEXT);
  const bool classic = app_core::Classic_UI;
  const std::string key_text = data.Key >= 0 ? app_core::Bible_Reference_Text(uint32_t(data.Key)) : std::string();

  TVLDR_Control* pane = window->Add_Editor_Child(window->Work_Index(), "");
  pane->Embedding_Activation_Kind = 3;
  pane->Category_Index = window->Category_Index;
  pane->Reference_Text = key_text;
  // Hands the verse and the layout down to the content pane before it is built, as
  // Build_Interlinear_Pane reads both from there.
  auto pane_data = std::make_unique<TInterlinear_Pane_Data>();
  pane_data->Pending_Key = data.Key;
  pane_data->Dictionary = data.Dictionary;
  pane->Pane_Data = std::move(pane_data);
  app_script::TScript_Cell none = app_script::No_Argument;
  app_script::Execute_Script(PANE_CATEGORY, app_script::Script_Init, pane, none);
  data.Interlinear_Pane = pane;

  // Only the classic interface has the second Bible pane beside the word lines, and the splitter
  // that goes with it.
  if (classic) {
    data.Bible_Pane = window->Add_Work_Child(app_core::Default_Bible(), true);
    if (data.Bible_Pane) {
      data.Bible_Pane->Set_Pane_Caption(foundation::Msg_Bible_183());
      data.Bible_Pane->Linked_Pane = window;
    }
  }
  // Without this work the window has no header, and the word lines are tied to the window's top
  // edge instead.
  const int32_t kjv = app_core::Find_Reference_Work_By_Short_Name("KJV");
  TVLDR_Control* header = kjv >= 0 ? window->Add_Editor_Child(kjv, "") : nullptr;
  if (header) {
    header->Reference_Text = key_text;
    app_panes::Build_Fixed_Bible_Pane(header);
    header->Set_Skip_Focus(true);
    // Height zero until follow_header has loaded the verse and measured it.
    header->resize(header->width(), 0);
    data.KJV_Pane = header;
  }
  if (classic && data.Bible_Pane) {
    data.Splitter = app_panes::New_Partner_Splitter(window, true);
    app_panes::Tie_Partners(window, pane, data.Bible_Pane, data.Splitter);
    data.Splitter->show();
    if (app_script::Dispatcher_Exists())
      app_script::Dispatcher().Add_Link(pane, data.Bible_Pane, TVLDR_Control::DISPATCH_MOVE);
  }
  using display::Edge_Bottom;
  using display::Edge_Left;
  using display::Edge_Right;
  using display::Edge_Top;
  // The right edge of header and word lines is the splitter's left side if there is one, else the
  // window's right side.
  QWidget* right = data.Splitter ? static_cast<QWidget*>(data.Splitter.data()) : nullptr;
  const int32_t right_edge = right ? Edge_Left : Edge_Right;
  if (header) {
    app_panes::Tie_Edge(window, header, Edge_Left, Edge_Left, nullptr);
    app_panes::Tie_Edge(window, header, Edge_Top, Edge_Top, nullptr);
    app_panes::Tie_Edge(window, header, Edge_Right, right_edge, right);
  }
  app_panes::Tie_Edge(window, pane, Edge_Left, Edge_Left, nullptr);
  app_panes::Tie_Edge(window, pane, Edge_Right, right_edge, right);
  app_panes::Tie_Edge(window, pane, Edge_Top, header ? Edge_Bottom : Edge_Top, header);
  app_panes::Tie_Edge(window, pane, Edge_Bottom, Edge_Bottom, nullptr);
  if (!key_text.empty()) pane->Set_Pane_Key(key_text);

  app_panes::Bind_Template_Commands(*window, INTERLINEAR_WINDOW_BASE_CODE,
                                    {SCRIPT_SIZE, SCRIPT_CARET_MOVED, app_script::Script_Set_Reference});
  // The window hears of both commands after the pane has dealt with them. By then the pane's
  // reference text is the new one, which is what follow_header reads.
  pane->Set_Post_Notification(SCRIPT_CARET_MOVED, app_script::Make_Notification_Target(
                                                      window, INTERLINEAR_WINDOW_BASE_CODE + SCRIPT_CARET_MOVED));
  pane->Set_Post_Notification(app_script::Script_Set_Reference,
                              app_script::Make_Notification_Target(
                                  window, INTERLINEAR_WINDOW_BASE_CODE + app_script::Script_Set_Reference));
  window->Renew_Constraints();
  if (app_core::Stands_In_Window(window) && pane->Editor()) {
    app_core::Set_Focus_Destination(pane->Editor());
    pane->setFocusPolicy(Qt::StrongFocus);
  }
  // The first verse was set before the notifications existed, so the header is brought into step
  // here by hand.
  follow_header(data);
  if (classic && data.Bible_Pane) {
    app_script::TScript_Cell verse = app_script::TScript_Cell(data.Key);
    app_script::Execute_Script(app_script::GLOBAL_CATEGORY,
                               app_panes::COMBINATION_PANE_BASE_CODE + app_panes::COMBINATION_SEND_KEY, data.Bible_Pane,
                               verse);
  }
  // Last of all, when each child has its content and its ties, since the sizes depend on both.
  size_window(window, data);
  return true;
}

bool TInterlinear_Window_Template::Handle(int32_t number, app_script::TScript_Control* control,
                                          app_script::TScript_Cell& cell) {
  if (number == app_script::Script_Open) {
    Open_Interlinear_Window(reinterpret_cast<app_script::TScript_Open_Record*>(cell));
    return true;
  }
  if (number == SCRIPT_DEINSTALL || number == SCRIPT_PREFERENCES) return true;
  auto* window = dynamic_cast<TVLDR_Control*>(control);
  TInterlinear_Window_Data* data = Interlinear_Window_Data(window);
  if (!data) return false;
  switch (number) {
    case SCRIPT_SIZE: size_window(window, *data); return true;
    case app_script::Script_Set_Reference: follow_header(*data); return true;
    case SCRIPT_CARET_MOVED: Update_Word_Navigation(data->Interlinear_Pane); return true;
    // The window reuses the pane's command numbers with meanings of its own. This one carries the
    // verse over to the Bible pane and moves the focus there.
    case INTERLINEAR_OPTIONS:
      if (data->Bible_Pane && data->Interlinear_Pane) {
        data->Bible_Pane->Set_Reference_Text(data->Interlinear_Pane->Reference_Text);
        data->Bible_Pane->Send_Command(app_script::Script_Set_Reference);
        if (data->Bible_Pane->Editor()) app_core::Set_Focus_Destination(data->Bible_Pane->Editor());
      }
      return true;
    // In the window this number steps to the next word and the one below to the previous word;
    // neither touches the Hebrew direction or the Nestle text.
    case INTERLINEAR_TOGGLE_HEBREW: Step_Interlinear_Word(data->Interlinear_Pane, true); return true;
    case INTERLINEAR_TOGGLE_NESTLE: Step_Interlinear_Word(data->Interlinear_Pane, false); return true;
    default: return false;
  }
}

namespace {
// Both templates live from Start_Interlinear_Templates to Finish_Interlinear_Templates; the
// pointers are null outside that time.
std::unique_ptr<TInterlinear_Pane_Template> pane_template;
std::unique_ptr<TInterlinear_Window_Template> window_template;
}  // namespace

void Start_Interlinear_Templates() {
  pane_template = std::make_unique<TInterlinear_Pane_Template>();
  pane_template->Start();
  window_template = std::make_unique<TInterlinear_Window_Template>();
  window_template->Start();
}

void Finish_Interlinear_Templates() {
  window_template.reset();
  pane_template.reset();
  Set_Interlinear_Verse_Asker(nullptr);
  Set_Nestle_Notice_Answer(nullptr);
}

}  // namespace app_dialogs
