#pragma once
// The cross-reference and Pathmark lists of a reference: which works of a category have something
// on the reference (cross references) or refer to it (Pathmarks), asked kind by kind of the
// engine; the outline of those works that the navigation panel's Links tree shows; and the global
// commands that open a work chosen from such a list, 243 (cross reference), 235 (Pathmark) and 216
// (Pathmark of a place name), with the search-hit opening they share.
//
// One search source serves the commands: the list builders and the navigation panel's entry
// points (Prepare_Cross_Reference, Prepare_Pathmark) fill it, the commands read it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/bookshelf_commands.h"
#include "app_shell/left_panel.h"

namespace app_core {
class TCategory;
class TSearch_Hit_List;
}  // namespace app_core
namespace display {
class TSearch_Source;
}

namespace app_shell {

// The reference a list is made for.
struct TXref_Place {
  int32_t Work = -1;  // catalogue index of the work the reference is in; -1 none
  uint8_t Kind = 0;   // data kind of the key
  int32_t Key = -1;
  // The key's reference text in its kind ("John 3:16").
  std::string Reference_Text;
  // The key text of the editor at the caret (a place name of a legend); "" for other contents.
  std::string Key_Text;
  // The first Bible verse the reference names; -1 when it names none.
  int32_t Verse_Key = -1;
};

// The place of the work at the key, its texts and first verse read from the catalogue.
TXref_Place Xref_Place_Of(int32_t work, uint8_t kind, int32_t key, const std::string& key_text);

// The engine's answers that decide whether a work belongs in a list; one question per kind of
// entry. The catalogue's answers are used unless a test puts its own.
class TXref_Questions {
 public:
  virtual ~TXref_Questions() = default;
  // Whether the work has data of the kind at any of the keys.
  virtual bool Has_Any_Key(int32_t work, uint8_t kind, const std::vector<int32_t>& keys) = 0;
  // Whether the work has an article on the topic ("JOHN, BOOK OF").
  virtual bool Has_Topic(int32_t work, const std::string& topic) = 0;
  // Whether the commentary has a note of the level (book, chapter or verse commentary) at the verse.
  virtual bool Has_Note(int32_t work, uint8_t level, int32_t verse) = 0;
  // Whether the work's pictures of the kind have the text as a place (location): the text is one
  // of its topics, or names one (the engine's Pathmark index of the topics found in a text).
  virtual bool Has_Location(int32_t work, uint8_t kind, const std::string& text) = 0;
  // Whether the dictionary's key table holds the text.
  virtual bool Has_Dictionary_Key(int32_t work, const std::string& text) = 0;
  // Whether the engine's cross references find the place's Bible references in the work's kind.
  virtual bool Has_Cross_References(const TXref_Place& place, int32_t work, uint8_t kind) = 0;
  // Whether the engine's Pathmark index has the work's kind referring to the place.
  virtual bool Refers_To(const TXref_Place& place, int32_t work, uint8_t kind) = 0;
};

// Puts the questions (nullptr: the catalogue's again); answers the ones before.
TXref_Questions* Set_Xref_Questions(TXref_Questions* questions);
TXref_Questions& Xref_Questions();

// The search source of the cross-reference and Pathmark commands.
display::TSearch_Source& Xref_Search_Source();

// Sets the search source up for a list of the category's kind in the mode (cross reference or
// Pathmark): the display text of the place ("locations" for a legend or timeline category, whose
// key text is then the Pathmark search text), the place's work and kind, and its keys.
void Set_Up_Search_Source(int32_t mode, uint8_t category_kind, const TXref_Place& place);

// Whether an entry of a cross-reference (mode 2) or Pathmark (mode 3) list belongs in the list
// for the place. Cross references by the entry's kind: a lexicon when it has a key of the place,
// an interlinear entry under a lexicon key when it has the key, an encyclopedia under a Bible key
// when it has the article on the book ("JOHN, BOOK OF"), a commentary when it has a note on the
// verse (in the tabbed interface tried as verse note, then, unless verse notes only are asked
// for, as chapter and book note), a picture entry when it has the key text as a place, a
// dictionary when its key table holds the key text, any other entry when the engine's cross
// references find the place in it. Pathmarks: whether the work refers to the place (its footnotes
// too when "Include Footnotes In SR" is set); a map, photo or timeline entry with a key text first
// when it has the text as a place, else a map entry as map legend and a photo entry as photo
// legend, a timeline entry not at all; a commentary entry in the tabbed interface as verse note,
// then as chapter note (without the commentary fallback) or book note.
TRW_Qualifier Xref_Qualifier(int32_t mode, const TXref_Place& place, bool tabbed);

// The outline of the category's works for the place in the mode (1 open, 2 cross reference, 3
// Pathmark), the search source set up first; leaves carry a record (work, kind, category, the
// entry's template as outline code). Any other mode raises std::invalid_argument "Invalid
// parameter passed to Create_Xref_Outline".
TLeft_Panel::TLinks_Outline Create_Xref_Outline(int32_t category, int32_t mode, const TXref_Place& place);

// What a cross-reference or Pathmark item opens.
struct TXref_Target {
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Script_Class = 0;
};

// 243: opens the work at what it has on the search source: an encyclopedia at the book's article,
// a lexicon or picture work at the source's first key, any other work at the keys its cross
// references find (one opens directly, more go through Show_Search_Hits). Failures are logged,
// not raised. Answers whether a work was opened.
bool Open_Cross_Reference(const TXref_Target& target);
// 235 and 216: the Pathmark hits of the work (for maps, photos and timelines the places named by
// the search text) through Show_Search_Hits with the key text (235: the source's; 216: see
// Pathmark_Text_Key_Text).
bool Open_Pathmark(const TXref_Target& target);
bool Open_Pathmark(const TXref_Target& target, const std::string& key_text);
// 216's key text: for maps, photos and timelines the place searched for (the source's search
// text), for other kinds the dispatcher's context text 4 (the text last dispatched); "" without a
// dispatcher.
std::string Pathmark_Text_Key_Text(const TXref_Target& target);
// 216: Open_Pathmark with that key text; once a work opened, the current pane's key text is set to
// it.
bool Open_Pathmark_Text(const TXref_Target& target);

// The status text of a hit list: messages 368, 369, 370 ("No matches in $1 for "$2"", "1 match
// in ...", "$3 matches in ...").
std::string Search_Hits_Status(const std::string& work_name, const std::string& text, uint32_t count);
// One hit of a hit list as the hits are opened: its work, kind, key, key text, engine section
// plus one (0 unknown), place in the list and the category it opens under.
struct THit_Choice {
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Key = -1;
  std::string Key_Text;
  int32_t Section = 0;
  int32_t Index = 0;
  int32_t Category = -1;
};

// The hit chooser: shows the hits with the caption and lets the user pick one; false when the
// choice was cancelled. Used while the preference "Pathmarker dialog" is set; Set answers the
// chooser before (an empty one: the first hit is opened without asking).
using THit_Chooser =
    std::function<bool(app_core::TSearch_Hit_List& hits, const std::string& caption, THit_Choice& choice)>;
THit_Chooser Set_Hit_Chooser(THit_Chooser chooser);

// How the hit is opened: the template's open command (-1: a footnote, opened through its chain of
// footnotes), whether the window goes into the right-hand panel of the tabbed arrangement (focus
// mode, a work that may share the tab's window), and whether the hits are marked in the text (not
// for maps, photos and timelines, whose hits are places).
struct TSearch_Hits_Opening {
  THit_Choice Hit;
  int32_t Command = -1;
  bool Right_Panel = false;
  bool Attach = true;
};
// The opening of the hit: in the tabbed arrangement the template of the hit's kind (a
// commentary's through the commentary template), in the classic one the given template (a script
// class index; 0 none: the kind's), each by its open command.
TSearch_Hits_Opening Search_Hits_Opening(const THit_Choice& hit, int32_t script_class);

// Opens the work at a hit of the list: without the chooser the first hit (the work given, the
// list's kind or the given one, the key text given or the hit's own), with it the hit chosen
// (cancel opens nothing). The opened pane gets the list with the status text as its search
// caption, its window's search pane lists the hits with the opened one selected, and the pane is
// sent the hit. In the tabbed arrangement's focus mode the window goes into the tab's right-hand
// panel (a panel window that refuses to close keeps its place, and the new window is retired).
// No list: message 449 "Search failed in $1 for $2"; an empty list opens nothing. The list is
// taken over. Answers whether a work was opened.
bool Show_Search_Hits(int32_t work, app_core::TSearch_Hit_List* hits, const std::string& key_text, uint8_t kind,
                      int32_t script_class = 0);

// The navigation panel's ways in: the search source made from the current pane (key -1: the
// pane's key; the kind the pane's), then 243; the Pathmark kind and text (maps, photos and
// timelines search the text among their places), then 235.
bool Prepare_Cross_Reference(const TOutline_Node_Data& record, int32_t key, uint8_t kind);
bool Prepare_Pathmark(const TOutline_Node_Data& record, const std::string& text, uint8_t kind);

// The current pane's place as the Links tree and the category menus ask for it; false without a
// current pane.
bool Current_Xref_Place(TXref_Place& place);

// Registers 216, 235 and 243 with the global commands; Remove takes them back.
void Install_Xref_Commands();
void Remove_Xref_Commands();

// What the last of these commands did, for the log and the tests ("open Scofield at 1234", ...).
const std::string& Last_Xref_Action();

}  // namespace app_shell
