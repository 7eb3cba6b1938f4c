#pragma once
// Opening a work of the catalogue at a key: the open request for the window template that shows
// the kind, and the template's open command that carries it out. Running commands is the script
// layer's road, above the core: it registers the host that runs the open command (a call with
// none registered raises EOpen_Command_Host_Missing).
#include <cstdint>
#include <stdexcept>
#include <string>

namespace app_core {

// What the template's open command receives.
struct TOpen_Request {
  int32_t Work = -1;      // catalogue index
  int32_t Category = -1;  // category index (Category_List)
  uint8_t Kind = 0;
  int32_t Key = -1;
  std::string Key_Text;
};

class TOpen_Command_Host {
 public:
  virtual ~TOpen_Command_Host() = default;
  // Runs global command number (a template's base + 7) with the request; answers whether a pane
  // took it (the current pane after the command).
  virtual bool Run_Open_Command(int32_t number, const TOpen_Request& request) = 0;
};

class EOpen_Command_Host_Missing : public std::logic_error {
 public:
  EOpen_Command_Host_Missing() : std::logic_error("No host runs open commands") {}
};

// Registers the host (nullptr takes it back); answers the one before.
TOpen_Command_Host* Set_Open_Command_Host(TOpen_Command_Host* host);

// The open command of the kind: 507, 1007, 1507, 2007, ... (base + 7 of the template that shows
// it), chosen by the new-window flag and the classic interface; strongs_by_verse: the work is the
// synthetic Strong's-by-verse work. -1 for a kind no template opens (and for the footnote and
// concordance kinds, which are opened otherwise).
int32_t Open_Command_Number(uint8_t kind, bool new_window, bool classic, bool strongs_by_verse);

// Opens the work (catalogue index) with the kind (0: the work's interlinear kind when it has
// one) at the key (-1 none). A work outside the catalogue opens nothing (false). A kind that no
// template opens (the footnote and concordance kinds included, which open otherwise) raises
// std::runtime_error "Bookmark reference to unsupported section: " + the kind's number. The
// request's category is the work's category, else the first category of the kind (for the
// interlinear kind, of the lexicons). Its key text: for the commentary kinds the verse text of
// the key in the default style; for the dictionary the entry's key text; for the Englishman's
// kind the given text, else the lexicon text of the key; for maps, photos, songs and the timeline
// the legend, song or timeline text of the key; otherwise the given key text (an encyclopedia
// with key -1 opens at its first key). Answers whether a pane took the request.
bool Open_Reference_Work(int32_t work, uint8_t kind, int32_t key, bool new_window = true,
                         const std::string& key_text = std::string());

}  // namespace app_core
