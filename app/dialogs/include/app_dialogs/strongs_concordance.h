#pragma once
// The search of one Strong's number that the lexicon panes and the Englishman's window run, and
// the number steps of the lexicon panes. A number written "OT:n" is searched in the Old Testament
// text of Strong's numbers ("BHS (Strong's)", Genesis to Malachi), any other in the New Testament
// one ("TR (Strong's)", Matthew to Revelation); the hits are shown in the KJV.
#include <cstdint>
#include <string>

namespace app_core {
class TSearch_Hit_List;
}

namespace app_dialogs {

struct TStrongs_Search_Range {
  std::string Work_Name;   // "BHS (Strong's)" or "TR (Strong's)"
  std::string First_Book;  // "Genesis" or "Matthew"
  std::string Last_Book;   // "Malachi" or "Revelation"
  std::string Number;      // the number without its testament prefix
  char Testament = 'N';    // 'O' or 'N'
};

// For a lexicon pane's reference text: the testament from its first two characters ("OT" the Old
// Testament, anything else the New), the number from its fourth character on.
TStrongs_Search_Range Lexicon_Search_Range(const std::string& reference_text);
// For the Englishman's window: a text holding "OT:" anywhere is of the Old Testament; the number
// is the text with its testament prefixes taken out.
TStrongs_Search_Range Englishmans_Search_Range(const std::string& text);

// The hits of the range's number (a new list, the caller's), or nullptr when the search fails or
// finds no work; an exception of the search ends it quietly, logged under Errors.
app_core::TSearch_Hit_List* Search_Strongs_Number(const TStrongs_Search_Range& range);

// The caption of a Bible pane showing the hits: "No matches", else "N match(es) found in " the
// work's full name, " for " and the reference text.
std::string Strongs_Matches_Caption(uint32_t count, const std::string& full_name, const std::string& reference_text);

// The text of the number whose key is the key of reference_text moved by step; "" when the
// engine has no valid number there (or none for reference_text).
std::string Stepped_Strongs_Text(const std::string& reference_text, int32_t step);
// The error a step beyond the first or last number reports.
inline constexpr const char* INVALID_STRONGS_NUMBER = "Invalid Strongs number";

// What a lexicon shows for a number it has no article for: for the marker of a word the
// translators added (a text holding "9999") the note on such words, else that the work has no
// definition for the number.
std::string Missing_Article_Text(const std::string& key_text);

// The testament the number dialog is fixed to for a lexicon: 'N' when its first key is at or
// after the key of "NT:1", 'O' when its last key is before it, 0 when both are open.
char Lexicon_Fixed_Testament(int32_t work);

}  // namespace app_dialogs
