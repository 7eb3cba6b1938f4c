#pragma once
// The commentary panes: one commentary shown at the entry that best matches a Bible reference, at
// one of three levels, each its own template on the shared block of base code 5000 (category
// -11): "Commentary Pane" (verse and verse-range entries, DK_Commentary_Verse), "Commentary
// Chapter Pane" (chapter introductions) and "Commentary Book Pane" (book introductions). One
// executor serves the three; the pane's data kind tells them apart.
//
// Where the work has no entry of the reference's own, a pane shows the closest entry (its caption
// then begins with the approximate marker, the character 0xD8 of the stored code page, "Ø", and a
// blank), or the missing-entry text (missing_entry.h). A commentary whose level has no keys at
// all shows message 248 in the pane.
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "app_panes/pane_template.h"
#include "app_script/script_control.h"

namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t COMMENTARY_PANE_BASE_CODE = 5000;
inline constexpr int32_t COMMENTARY_PANE_CATEGORY = -11;
inline constexpr int32_t COMMENTARY_PANE_HELP_CONTEXT = 2600;
// The window kind a commentary opens its own window with.
inline constexpr int32_t COMMENTARY_WINDOW_KIND = 3;
// The approximate marker and the blank after it, in front of a caption.
inline constexpr const char* APPROXIMATE_MARKER = "\xD8 ";

// Built-in commands the commentary templates handle by number.
enum : int32_t {
  SCRIPT_DEINSTALL = 3,
  SCRIPT_SET_REFERENCE_WORK = 22,
  SCRIPT_CURRENT_CONTEXT = 68,
  SCRIPT_QUERY_REFERENCE = 76,
  SCRIPT_DISPLAY_STRONGS_NUMBER = 113,
};

// The pane's commands that its template handles (reached as (-1, 5000 + n)).
enum : int32_t {
  COMMENTARY_NEXT_ENTRY = 27,
  COMMENTARY_PREVIOUS_ENTRY = 28,
  COMMENTARY_SHOW_STRONGS = 168,
  COMMENTARY_COPY = 158,
  COMMENTARY_COPY_PARAGRAPH = 159,
  COMMENTARY_COPY_SECTION = 160,
  COMMENTARY_QUERY_REFERENCE = 167,
};

class TCommentary_Pane_Data final : public app_script::TPane_Data {
 public:
  ~TCommentary_Pane_Data() override;
  // The reference text the key selector's list was last filled for.
  std::string Selector_Text;
  // The Bible verse the tabbed commentary pane last gave this pane; -1 none.
  int32_t Bible_Key = -1;
  // The entry last shown; -1 none.
  int32_t Shown_Key = -1;
  // The control that had the window's focus before the pane took it.
  QPointer<QWidget> Focus_Before;
  // The text shown is no exact match (a closest entry, a message or a note placeholder).
  bool Approximate = false;
  // Set by the tabbed pane's study-note mode for the pane's life.
  bool Study_Note_Pane = false;
  // The level's label (messages 1245 to 1247, "Commentary ($1)"): the caption's format, with the
  // title for $1, unless "Reduced caption text" asks for the title alone.
  std::string Display_Label;
  // The editor the pane's sources were given to; it lets go of them before they are freed.
  QPointer<QWidget> Editor;
};

// The pane's commentary data; nullptr when the pane is no built commentary pane.
TCommentary_Pane_Data* Commentary_Pane_Data(app_script::TVLDR_Control* pane);

// The template name and level word of a commentary kind (DK_Commentary_Book, _Chapter, _Verse).
std::string Commentary_Template_Name(uint8_t kind);
std::string Commentary_Level_Word(uint8_t kind);

// The builder, with the display label's message for the pane's level; the script name is set
// last. A pane without a data kind becomes a verse pane.
void Build_Commentary_Pane(app_script::TVLDR_Control* pane);

// Shows the reference text in the pane by its kind (see the .cpp); nothing unless the text is a
// valid verse range of the pane's level (a book pane takes a whole book, a chapter pane a whole
// chapter, a verse pane any verse or range). The text is taken as a copy: callers pass the pane's
// own reference text, which the showing replaces.
void Show_Commentary_Reference(app_script::TVLDR_Control* pane, std::string text);
// Inside a handler: when the engine found the pane's work damaged, the pane shows the engine's
// message (the work and the place) with the reference text as its caption, and true is answered;
// false for any other exception.
bool Show_Commentary_Damage(app_script::TVLDR_Control* pane, const std::string& text);
// Script_Set_Reference_Work: the reference text shown again in the pane's (new) work; without
// one the start of the canon at the pane's level.
void Reshow_Commentary(app_script::TVLDR_Control* pane);
// Commands 27 and 28: the next or previous entry of the pane's level.
void Step_Commentary_Entry(app_script::TVLDR_Control* pane, bool forward);
// Script_Focus and Script_Defocus.
void Focus_Commentary_Pane(app_script::TVLDR_Control* pane);
void Defocus_Commentary_Pane(app_script::TVLDR_Control* pane);

// The commentary keys of the work's verse ranges that hold the reference text's verses (through
// the commentary manager), and of its chapter or book entries for the chapter and book kinds.
std::vector<int32_t> Commentary_Ranges(int32_t work, uint8_t kind, const std::string& text);
// The reference text of the narrowest of the verse ranges (the smallest span from first to last
// verse, the first such): a single verse in the default abbreviation style, else its range text;
// "" for none.
std::string Narrowest_Range(int32_t work, const std::vector<int32_t>& keys);

// What the content shows: the source's key and kind, -1 and 0 without one; plain tells whether it
// is a plain text (a message or a placeholder), whose text is given.
struct TCommentary_Content {
  int32_t Key = -1;
  uint8_t Kind = 0;
  bool Plain = false;
  std::string Text;
};
TCommentary_Content Commentary_Content(app_script::TVLDR_Control* pane);

// The range the reference dialog offers first for the work: the dispatcher's reference context
// when the work has a verse note there, else the work's first verse entry, else "Genesis 1:1".
std::string First_Commentary_Range(int32_t work);
// The "Verse Reference" dialog (verse-only, any range) for the work, starting at the text, asked
// again until the user cancels (false) or accepts a range (true, the text then holds it): a range
// is accepted at once when the preference "Commentary\Warning" is off or the work has a verse,
// chapter or book entry at its first verse; otherwise the commentary question shows message 249
// naming the closest entry (248 when there is none) and Yes accepts (with closest_name, the range
// becomes the closest entry's name when that has data), Cancel cancels and No asks again.
bool Ask_Commentary_Range(int32_t work, std::string& text, bool closest_name);
// Script_Query_Reference (76, 167): asks for a verse reference in the pane's work until the user
// accepts one or cancels; an accepted range becomes the pane's reference text and is shown.
// Answers whether one was accepted.
bool Query_Commentary_Reference(app_script::TVLDR_Control* pane);

// While one lives an open of a commentary is in progress: a verse pane asked for a verse without
// an entry of its own then shows the work's closest entry, marked approximate, where it would
// otherwise show the missing-entry text. Opens nest.
class TCommentary_Open_Scope {
 public:
  TCommentary_Open_Scope();
  ~TCommentary_Open_Scope();
  TCommentary_Open_Scope(const TCommentary_Open_Scope&) = delete;
  TCommentary_Open_Scope& operator=(const TCommentary_Open_Scope&) = delete;
};

// Script_Open with the open record (nullptr: none). Answers the pane that shows the commentary,
// nullptr when none.
app_script::TVLDR_Control* Open_Commentary_Pane(app_script::TScript_Open_Record* record);

// The template of the three levels; its reports carry the name "Commentary pane".
class TCommentary_Pane_Template : public TPane_Template {
 public:
  TCommentary_Pane_Template();

 protected:
  // Script_Install: the template's registration (template_registrations.cpp).
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* pane) override;
  bool Free_Pane_Data(app_script::TScript_Control* pane) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Commentary_Pane();
void Finish_Commentary_Pane();

}  // namespace app_panes
