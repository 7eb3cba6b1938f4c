#pragma once
// Where the program's searches end: a query over one data kind of a work, the special queries
// for markers, topics and Strong's numbers, and the Pathmark (automatic cross-reference)
// searches from a search source. Each hands back a new hit list (the caller's) or nullptr.
//
// The queries built here begin with the engine's verbatim mark (the character of code 2), which
// the engine's query reader passes through as it stands:
//   marker   MARKER("text")      topic   TOPIC("text")      Strong's   STRONGS(OT:n) / STRONGS(NT:n)
// The query language has no escape for a double quote inside a quoted argument; a text holding
// one is given as the bare argument (which runs to the next ")"), so that it is searched as it
// stands; a text that no argument form can carry (a quote and a ")", or a quote and a first
// character that is neither a letter nor a digit) gives no query, and the search gives nullptr.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/bible_reference_list.h"

class Tattachment_list_api;

namespace app_core {
class TSearch_Hit_List;
}

namespace display {

// What a cross-reference or Pathmark search starts from. The command layer keeps one and fills
// it before its cross-reference and Pathmark commands; other callers make their own.
class TSearch_Source {
 public:
  // The source keys (owned): verse keys, or other keys of the source kind.
  std::vector<int32_t>* Verses() const { return verses_.get(); }
  // The Bible references of the source range (owned).
  TBible_Reference_List* Range() const { return range_.get(); }
  // Takes the list over; the one held before is freed unless it is the same object.
  void Set_Verses(std::vector<int32_t>* list);
  void Set_Range(TBible_Reference_List* range);

  std::string Work_Name;    // full name of the source work (captions)
  std::string Key_Text;     // display text of the source
  std::string Search_Text;  // the text of a Pathmark text search
  int32_t Source_Work = 0;  // catalogue index
  uint8_t Source_Kind = 0;  // data kind of the source keys
  int32_t Class = 0;        // script class index of the pane the search came from

 private:
  std::unique_ptr<std::vector<int32_t>> verses_;
  std::unique_ptr<TBible_Reference_List> range_;
};

// ---- queries ----

inline constexpr char QUERY_FUNCTION_MARK = '\x02';

// The argument of a marker or topic function: the text in double quotes, or bare when it holds
// a quote (see above); "" when no form carries it.
std::string Query_Argument(const std::string& text);
// code 2 + "MARKER(" + argument + ")"; "" when the text cannot be carried.
std::string Marker_Query(const std::string& marker);
std::string Topic_Query(const std::string& topic);
// Every maximal run of digits of the numbers text becomes code 2 + "STRONGS(OT:" (or "NT:") +
// the digits + ")"; everything else stays where it is.
std::string Strongs_Query(const std::string& numbers, bool new_testament);
// The query of a Strong's search: the testament is that of the from reference's book.
std::string Strongs_Search_Query(const std::string& numbers, const std::string& from);

// ---- text searches ----

// The query over the kind's section of the work (by name) between the keys, at most the
// preference "Search\Maximum" hits. nullptr for an empty query, a work not in the catalogue, or
// a query the engine refuses (its message is shown).
app_core::TSearch_Hit_List* Search_Work(const std::string& work_name, uint8_t kind, uint32_t first, uint32_t last,
                                        const std::string& query, bool case_sensitive, int32_t options);
app_core::TSearch_Hit_List* Search_Bible(const std::string& query, const std::string& work_name, bool case_sensitive,
                                         int32_t options, const std::string& from, const std::string& to);
app_core::TSearch_Hit_List* Search_Book(const std::string& query, const std::string& work_name, bool case_sensitive,
                                        int32_t options);
app_core::TSearch_Hit_List* Search_Commentary(const std::string& query, const std::string& work_name,
                                              bool case_sensitive, int32_t options, uint8_t kind);
app_core::TSearch_Hit_List* Search_Dictionary(const std::string& query, const std::string& work_name,
                                              bool case_sensitive, int32_t options);
app_core::TSearch_Hit_List* Search_Encyclopedia(const std::string& query, const std::string& work_name,
                                                bool case_sensitive, int32_t options);
app_core::TSearch_Hit_List* Search_Lexicon(const std::string& query, const std::string& work_name,
                                           bool case_sensitive, int32_t options);
app_core::TSearch_Hit_List* Search_Song(const std::string& query, const std::string& work_name, bool case_sensitive,
                                        int32_t options);
app_core::TSearch_Hit_List* Search_Marker(const std::string& marker, const std::string& work_name);
app_core::TSearch_Hit_List* Search_Topic(const std::string& topic, const std::string& work_name, uint8_t kind);
// Strong's numbers in the Englishman's section between the two references; the testament is
// that of the from reference's book.
app_core::TSearch_Hit_List* Strongs_Search(const std::string& numbers, const std::string& work_name,
                                           const std::string& from, const std::string& to);

// ---- Pathmark ----

// The passes of a Pathmark search: the kind's own with the limit, then, when footnotes are
// included and hits are still allowed, the footnotes with what is left of the limit.
// pass(footnotes, limit) runs one pass and answers the hits counted after it.
void Run_Pathmark_Passes(uint32_t limit, bool include_footnotes,
                         const std::function<uint32_t(bool footnotes, uint32_t limit)>& pass);
// The source's keys looked up in the work's kind (and its footnotes, as the preference "Include
// Footnotes In SR" says).
app_core::TSearch_Hit_List* Pathmark_Search(TSearch_Source& source, int32_t work, uint8_t kind);
// A dictionary target is searched by Pathmark with the engine's hidden-verse mode on for the
// time of the search; another kind through the work's cross references of the source range.
app_core::TSearch_Hit_List* Search_Reference_Work(TSearch_Source& source, int32_t work, uint8_t kind);
// The topics extracted from the text looked up in the work's kind.
app_core::TSearch_Hit_List* Pathmark_Text_Search(int32_t work, uint8_t kind, const std::string& text);
// The engine's attachment list over the hits at the priority (the caller's).
Tattachment_list_api* Search_Attachment_List(uint32_t priority, app_core::TSearch_Hit_List& hits);

}  // namespace display
