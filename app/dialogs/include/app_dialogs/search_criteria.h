#pragma once
// The search criteria that can be decided without a window: the query text built from a typed
// phrase, the status text of a finished search, the phrase history of a search form, the check of
// a book range against the work searched, and the hand-over of a search to the runner of its
// data kind.
#include <QComboBox>
#include <cstdint>
#include <string>
#include <vector>

namespace app_core {
class TSearch_Hit_List;
}

namespace app_dialogs {

// The engine's query text for a typed phrase: every run of plain words between operators is
// wrapped in one pair of double quotes, so that it is searched as a phrase; operators (AND, OR,
// + / | ~ ( ) standing alone) and text the user quoted stay as typed. Leading blanks go; blanks
// inside a phrase stay.
std::string Build_Query(const std::string& phrase);

// The status text of a search of the work: "No matches in KJV for "q"", "1 match in ...",
// "n matches in ..." (messages 368, 369, 370). A query with double quotes of its own ("faith"
// AND "love") takes the place of the message's quoted "$2" as it is, without another pair.
std::string Search_Matches_Text(int32_t work, uint32_t count, const std::string& query);

// A phrase history: most recent first, at most 20 entries, no two equal ignoring case. The text
// goes to the top, an entry equal to it ignoring case is removed, and the 21st entry drops.
inline constexpr int32_t MAX_PHRASE_HISTORY = 20;
void Add_History_Item(std::vector<std::string>& history, const std::string& text);
// The same on a phrase box's item list, in one update of the box.
void Add_History_Item(QComboBox& box, const std::string& text);

// The check of a book range against the work (by name) for the data kind: 0 the range holds text
// of the kind, 1 the start book is no book, 2 the end book is no book, 3 the range runs backwards,
// 4 the work has no text of the kind in the range. A work name that is unknown gives -1.
int32_t Domain_Range_Result(const std::string& work_name, const std::string& start_book,
                            const std::string& end_book, uint8_t kind);
// The same as the dialog's status line says it: "" when the range is good, else the message
// (454, 452, 453, 444 or 445) with its parts filled in.
std::string Domain_Range_Message(const std::string& work_name, const std::string& start_book,
                                 const std::string& end_book, uint8_t kind);

// Option bits of a search.
enum : int32_t { SEARCH_FOOTNOTES = 1, SEARCH_EXCLUDE_HEADINGS = 2 };

// Runs the search for the data kind through its runner (the hourglass shows first). The
// Englishman's kind takes the query as its Strong's-number expression. A new hit list (the
// caller's), or nullptr when the query is empty, the work is unknown or the engine refuses; an
// unknown kind is reported as the application error "Search on invalid classification".
app_core::TSearch_Hit_List* Search_By_Classification(bool case_sensitive, const std::string& query,
                                                     const std::string& phrase, const std::string& work_name,
                                                     const std::string& start_book, const std::string& end_book,
                                                     uint8_t kind, int32_t options);

}  // namespace app_dialogs
