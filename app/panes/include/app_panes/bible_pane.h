#pragma once
// The Bible pane: one Bible (a work of data kind DK_Bible) shown at a verse key. Its template,
// "Bible Pane", is the category -3 (base code 1000); the template's own commands reach it as
// (-1, 1000 + n) and the pane's bound commands as listed below.
//
// The pane keeps its state in TBible_Pane_Data (its pane data): the text source its editor reads,
// the caption form, the key it last went to, the context key and a held key. Keys are the
// engine's running verse keys; -1 is none.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "app_panes/pane_template.h"
#include "app_script/script_control.h"

class Tattachment_list_api;
class Tnote_attachment_api;

namespace display {
class TText_Section_Iterator;
class TVLDR_Virtual_Editor;
}  // namespace display

namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t BIBLE_PANE_BASE_CODE = 1000;
inline constexpr int32_t BIBLE_PANE_CATEGORY = -3;
inline constexpr int32_t BIBLE_PANE_HELP_CONTEXT = 2200;
// The window kind whose size preferences place a Bible window.
inline constexpr int32_t BIBLE_WINDOW_KIND = 1;

// The pane's commands that its builder routes to the template.
enum : int32_t {
  BIBLE_SET_REFERENCE_WORK = 22,
  BIBLE_NEXT_WORK = 25,
  BIBLE_PREVIOUS_WORK = 26,
  BIBLE_NEXT_VERSE = 27,
  BIBLE_PREVIOUS_VERSE = 28,
  BIBLE_CURRENT_CONTEXT = 68,
  BIBLE_RESET_CONTEXT = 93,
};

// The template's own commands (reached as (-1, 1000 + n)).
enum : int32_t {
  BIBLE_TOGGLE_CAPTION = 156,
  BIBLE_NEXT_CHAPTER = 157,
  BIBLE_PREVIOUS_CHAPTER = 158,
  BIBLE_SCROLL_NEXT_CHAPTER = 159,
  BIBLE_SCROLL_PREVIOUS_CHAPTER = 160,
  BIBLE_COPY_VERSE = 164,
  BIBLE_TOGGLE_PARAGRAPHING = 168,
  BIBLE_VERSE_BACK = 169,
  BIBLE_VERSE_FORWARD = 170,
};

class TBible_Pane_Data final : public app_script::TPane_Data {
 public:
  ~TBible_Pane_Data() override;
  // The last scroll came from a chapter step (159, 160); Step_Command is that step.
  bool Chapter_Stepped = false;
  bool Short_Caption = true;
  bool Scroll_Seen = true;
  int32_t Work = -1;
  int32_t Step_Command = 0;
  int32_t Context_Key = -1;
  int32_t Key = 0;
  // A key that arrived while a text activation or a selection ran.
  int32_t Held_Key = 0;
  bool Holding = false;
  // The source the editor reads; the editor lets go of it before it is freed.
  std::unique_ptr<display::TText_Section_Iterator> Source;
  QPointer<display::TVLDR_Virtual_Editor> Editor;
  // The engine's lists that the source weaves into the text: the chapter marks (priority 4) and
  // the note attachment's verse list (priority 5: each verse's number and, for a verse that the
  // notes work has a note on, the note icon). Made with the data, attached to every source the
  // pane reads, released with the data after the source.
  Tattachment_list_api* Chapter_List = nullptr;
  Tnote_attachment_api* Note_Attachment = nullptr;
  Tattachment_list_api* Verse_List = nullptr;
  // The catalogue index of the notes work whose notes the verse list marks; -1 none.
  int32_t Note_Work = -1;
  // The verses the pane shows, first and last key; -1 for the whole Bible. Every source the pane
  // reads keeps to them (cut to its Bible's verses), and keys outside them are not shown.
  int32_t Range_First = -1;
  int32_t Range_Last = -1;

  // Stores the key as Held_Key while holding, else as Key.
  void Store(int32_t key);
};

// The pane's Bible pane data; nullptr when the pane is no built Bible pane.
TBible_Pane_Data* Bible_Pane_Data(app_script::TVLDR_Control* pane);

// Points the pane's note attachment at the notes work (a catalogue index; -1, or a work without
// an engine work, is none); with refresh the text is loaded anew. Nothing for a pane that is no
// built Bible pane.
void Set_Bible_Note_Work(app_script::TVLDR_Control* pane, int32_t work, bool refresh);
// Script_Child_Reference_Work_Change of a window or pane that holds a Bible pane: when the child
// that changed its work shows a commentary kind (the study notes below the Bible), the Bible
// pane's note marks come from the child's work from now on, and its text is loaded anew.
void Notes_Follow_Child_Work(app_script::TVLDR_Control* bible, app_script::TVLDR_Control* child);
// The child pane that Script_Child_Reference_Work_Change names (its cell holds the child as a
// widget); nullptr for anything else.
app_script::TVLDR_Control* Child_Of_Cell(app_script::TScript_Cell cell);

// The builder (Script_Init): script name "Bible Pane", its category (the parent's when the Bible
// carries the parent category's caption as a keyword, else the Bible's own), the pane data, the
// Bible's text as the editor's source, help context 2200, the bound commands, data kind DK_Bible,
// and the content's key shown and set as the pane's key. The Bible is the pane's work, else the
// first work of the first DK_Bible category (the pane is switched to it).
void Build_Bible_Pane(app_script::TVLDR_Control* pane);

// Shows the key when it lies between the Bible's first and last verse keys (else nothing): the
// editor at the key with the caret on it, the stored key, the reference text and the caption.
// A pane held to a range of verses shows only keys inside the range.
void Show_Bible_Key(app_script::TVLDR_Control* pane, int32_t key);
// Holds the pane to the verses from first to last (-1, -1: the whole Bible again): its text is
// read anew over those verses alone, and it shows the first of them. Nothing for a pane that is
// no built Bible pane, or a range that holds none of its Bible's verses.
void Set_Bible_Verse_Range(app_script::TVLDR_Control* pane, int32_t first, int32_t last);
// "(" + short name + ")" in the short form, else the key's book and chapter, a blank and that,
// set as the pane's caption (which climbs to its window through captionless panes, and retitles
// the window's tab). A pane of a multipane Bible window then gives the window its caption anew
// (it names the book and chapter of its first pane's verse). The message log (Windows) gets:
// Bible Pane caption "CAPTION": SHORT NAME at REFERENCE.
void Update_Bible_Caption(app_script::TVLDR_Control* pane);
// 158 enabled when the key's chapter lies after the canon's first chapter, 157 before its last
// chapter, 28 after the canon's first verse, 27 before its last verse. The message log (Windows)
// gets: Bible Pane commands at REFERENCE: 157 on|off 158 on|off 27 on|off 28 on|off.
void Update_Bible_Navigation(app_script::TVLDR_Control* pane, int32_t key);

// The key the Bible has, for a key: itself when the Bible has text there, its first key below the
// first, its last above the last, else its nearest key.
int32_t Translate_Bible_Key(int32_t work, int32_t key);
// The nearest key with text outward from the key, tried key-1, key+1, key-2, key+2 ... within the
// Bible's first and last keys; the key itself when it has text; -1 when none.
int32_t Nearest_Bible_Key_Outward(int32_t work, int32_t key);

// Commands 157 and 158: the content to the first verse of the next (previous) chapter, the
// caption and reference text following; 157 is disabled at the canon's last chapter and 158 at
// its first.
void Bible_Step_Chapter(app_script::TVLDR_Control* pane, bool forward);
// Commands 159 and 160: the view to the next (previous) chapter, marked as a chapter step, then
// Script_Scrolled sent to the pane.
void Bible_Scroll_Chapter(app_script::TVLDR_Control* pane, bool forward);

// Command 168: the text switches between the work's own paragraphs and one verse per paragraph;
// the verse at the top of the view stays there and the caret on its verse, and the command is
// checked while the text runs in paragraphs. Nothing while the preference "One Key Per Paragraph"
// holds the text to one verse per paragraph.
void Bible_Toggle_Paragraphing(app_script::TVLDR_Control* pane);
// Commands 169 and 170: the verse paragraph before (after) the one at the top of the view comes to
// the top, and the caret goes onto its verse. The verse-step mark is set meanwhile.
void Bible_Verse_Step(app_script::TVLDR_Control* pane, bool forward);
// With the preference "Verse At top": the verse that holds the caret is scrolled to the top of the
// view (the line where it begins; its paragraph's first line when the paragraph begins with it).
// Without a verse at or before the caret's paragraph, the caret's line goes to the top.
void Bible_Verse_To_Top(app_script::TVLDR_Control* pane);
// The program-wide verse-step mark: set while Bible panes are moved by a verse step or by their
// multipane window, whose other panes then do not repeat the scrolls it causes.
bool& Verse_Step_Mark();

// Script_Open with the open record (nullptr: none). Answers the pane that shows the passage,
// nullptr when none (no Bible, the reference asked for was cancelled, no window opened). A
// record without a key asks for one, except when it names its target pane (a pane a window
// adds): that pane starts at the Bible's first verse.
app_script::TVLDR_Control* Open_Bible_Pane(app_script::TScript_Open_Record* record);

// The template: its executor reports invalid scripts as "Bible_Pane" and unimplemented ones as
// "Bible Pane".
class TBible_Pane_Template : public TPane_Template {
 public:
  TBible_Pane_Template();
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;

 protected:
  // Script_Install: the template's registration (template_registrations.cpp).
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* pane) override;
  bool Free_Pane_Data(app_script::TScript_Control* pane) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

// Makes the template the executor of its category and adds the editor macros
// "_Bible_Next_Chapter" and "_Bible_Previous_Chapter" (one template step each, commands 157 and
// 158), once.
void Start_Bible_Pane();
void Finish_Bible_Pane();

}  // namespace app_panes
