#pragma once
// Opening a work of the catalogue at a key: the open request for the window template that shows
// the kind, and the template's open command that carries it out. Running commands is the script
// layer's road, above the core: it registers the host that runs the open command and speaks for
// the pane that took the request (a call with none registered raises
// EOpen_Command_Host_Missing).
#include <cstdint>
#include <stdexcept>
#include <string>

namespace app_core {

class TSearch_Hit_List;
class TSearch_Hit_Hold;

// What the template's open command receives.
struct TOpen_Request {
  int32_t Work = -1;      // catalogue index
  int32_t Category = -1;  // category index (Category_List)
  uint8_t Kind = 0;
  // Search hits handed to the window (the concordance's list), or nullptr.
  TSearch_Hit_List* Hits = nullptr;
  int32_t Key = -1;
  std::string Key_Text;
  // Where the link came from (a place name of a map or photo), for the pane to show.
  std::string Location_Text;
};

class TOpen_Command_Host {
 public:
  virtual ~TOpen_Command_Host() = default;
  // Runs global command number (a template's base + 7) with the request; answers whether a pane
  // took it (the current pane after the command).
  virtual bool Run_Open_Command(int32_t number, const TOpen_Request& request) = 0;
  // Hands the hits to the pane that took the last request, with its search caption when the text
  // is not empty, and shows its window's search pane refreshed; answers whether the pane keeps
  // the list (then it holds a reference of its own).
  virtual bool Set_Search_Hits(TSearch_Hit_List& hits, int32_t work, const std::string& caption);
  // Asks the editor of the pane that took the last request to show the text at the key and to
  // place its view at the scroll position; nothing when the pane's content is no editor.
  virtual void Show_Highlight(const std::string& text, int32_t key, int32_t scroll);
  // Asks the editor of the pane that took the last request to put its caret at the place (a
  // bookmark's position and offset); nothing when the pane's content is no editor.
  virtual void Place_Caret(int32_t position, int32_t offset);
};

class EOpen_Command_Host_Missing : public std::logic_error {
 public:
  EOpen_Command_Host_Missing() : std::logic_error("No host runs open commands") {}
};

// Registers the host (nullptr takes it back); answers the one before.
TOpen_Command_Host* Set_Open_Command_Host(TOpen_Command_Host* host);
// Runs the open command through the registered host; answers whether a pane took the request.
bool Run_Open_Command(int32_t number, const TOpen_Request& request);

// The open command of the kind: 507, 1007, 1507, 2007, ... (base + 7 of the template that shows
// it), chosen by the new-window flag and the classic interface; strongs_by_verse: the work is the
// synthetic Strong's-by-verse work. -1 for a kind no template opens (the footnote kind included,
// whose chain of footnotes is opened otherwise).
int32_t Open_Command_Number(uint8_t kind, bool new_window, bool classic, bool strongs_by_verse);

// How a work is opened besides its kind and key.
struct TOpen_Options {
  // Where the view is placed afterwards: the text to show at the key and the scroll position
  // ("" and 0 for none).
  std::string Highlight;
  int32_t Scroll = 0;
  bool New_Window = true;
  // Search hits to attach, or nullptr; for the concordance kind the window's hit list. The
  // routine takes the list over: it is freed at the end unless the pane keeps it.
  TSearch_Hit_List* Hits = nullptr;
  // For the commentary kinds: the key is the work's own and its text comes from the work, not
  // from the Bible information.
  bool Use_Work_Text = false;
  // The key's text, or the searched text.
  std::string Key_Text;
  // The caret's place in the key's text to restore (a bookmark's position and offset); 0 and 0
  // for none.
  int32_t Caret_Position = 0;
  int32_t Caret_Offset = 0;
};

// Opens the work (catalogue index) with the kind (0: the work's interlinear kind when it has
// one) at the key (-1 none). A work outside the catalogue opens nothing (false). A kind that no
// template opens raises std::runtime_error "Bookmark reference to unsupported section: " + the
// kind's number. A lexicon key that the work lacks but reaches through its Pathmark links opens
// at the first of those hits. The request's category is the work's category, else the first
// category of the kind (for the interlinear kind, of the lexicons). Its key text: for the
// commentary kinds the verse text of the key in the default style (or the work's text of it),
// the key becoming the commentary's key of that text; for the dictionary the entry's key text;
// for the Englishman's kind the given text, else the lexicon text of the key; for maps, photos,
// songs and the timeline the legend, song or timeline text of the key; otherwise the given key
// text (an encyclopedia with key -1 opens at its first key). A footnote opens the chain of
// footnotes it leads to (Open_Footnote_Chain, category_pane.h). A list of more than one hit goes to
// the pane with the caption "$3 matches in $1 for "$2"". Answers whether a pane took the
// request.
bool Open_Reference_Work(int32_t work, uint8_t kind, int32_t key, const TOpen_Options& options);
bool Open_Reference_Work(int32_t work, uint8_t kind, int32_t key, bool new_window = true,
                         const std::string& key_text = std::string());

// The open request Open_Reference_Work makes for the work at the kind and key (the key text,
// the commentary's own key of it, the category) without running it; answers the open command of
// the kind, -1 for a work outside the catalogue (the request then names none). A kind that no
// template opens raises as Open_Reference_Work does.
int32_t Open_Request_For(int32_t work, uint8_t kind, int32_t key, const TOpen_Options& options, TOpen_Request& request);

// The hits of a lexicon key in the work's dictionary, through its Pathmark links; nullptr for
// another kind or when the search cannot be made. The caller owns the list.
TSearch_Hit_List* Strongs_Pathmark_Hits(int32_t work, uint8_t kind, int32_t key);
// A lexicon key that the work reaches only through its Pathmark links: kind and key become those
// of the first hit, and hits holds the list. Nothing changes for another kind, a work that has
// the kind itself, or a search without hits.
void Take_First_Strongs_Pathmark_Hit(int32_t work, uint8_t& kind, int32_t& key, TSearch_Hit_Hold& hits);

// The macro services' ways of opening a work by name, for callers outside the program
// (automation, DDE): each carries out one OPEN statement of values, so that nothing in the
// texts given can become macro text of its own.
// A valid verse or verse range opens in the first Bible of "BIBLES" in an existing window;
// another text is reported as the application error "$1 is not a valid verse or verse range!".
void Open_Bible_At_Reference(const std::string& reference);
// The node (its outline path) of the book of "GENERAL BOOKS" named by the text.
void Open_General_Book(const std::string& book, const std::string& key);
// The topic of the whole text in the first encyclopedia of "DICTIONARIES AND ENCYCLOPEDIAS".
void Open_Dictionary_Topic(const std::string& topic);

}  // namespace app_core
