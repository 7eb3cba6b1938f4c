#pragma once
// Asking the user for a Bible reference: the reference dialog (caption "Verse Reference") shown
// modally by the window layer, which registers it (Set_Reference_Dialog_Face), and the reading of
// the confirmed range as a key of a commentary kind.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace app_core {

class TReference_Dialog_Face {
 public:
  // Shows the dialog with the text; verse_only: only verses can be chosen; note_range_mode: 0 a
  // book, 1 a chapter, 2 a verse range, 3 any. Answers whether the user confirmed; the text is
  // then the dialog's range text.
  virtual bool Show_Reference_Dialog(const std::string& caption, bool verse_only, int32_t note_range_mode,
                                     std::string& text) = 0;

 protected:
  ~TReference_Dialog_Face() = default;
};

// Registers the dialog (nullptr: none); answers the one registered before.
TReference_Dialog_Face* Set_Reference_Dialog_Face(TReference_Dialog_Face* face);

class EReference_Dialog_Missing : public std::logic_error {
 public:
  EReference_Dialog_Missing() : std::logic_error("No reference dialog is registered") {}
};

// Asks for a reference of the kind in the work (a catalogue index). A kind that is not
// Bible-related raises std::runtime_error "Unsupported section passed to Query_Reference". An
// empty text starts as the text of the work's first key of the kind. When the user confirms a
// valid verse range and the kind is compatible with the commentary kind: a whole book gives its
// book key (kind DK_Commentary_Book), a whole chapter its chapter key (DK_Commentary_Chapter), a
// verse or verse range (DK_Commentary_Verse) the work's key of it; with add_key the range is
// added to the work as a new key, and a range the work already has is shown in the box "Change
// reference" / "There is already an existing key for " + the range, giving -1. Otherwise -1,
// the text holding what the user confirmed.
int32_t Query_Reference(int32_t work, uint8_t& kind, std::string& text, bool add_key);

}  // namespace app_core
