/*
 * Turns typed text into a search and tells whether a chosen range can be searched. Build_Query
 * puts quotes round the runs of plain words between operators, and Search_By_Classification hands
 * the finished query to the runner for its kind. Domain_Range_Result checks a work and two books
 * and gives a number, which Domain_Range_Message turns into text, empty when the range is good.
 * The history functions keep phrases newest first, without repeats. No state is held between
 * calls.
 */
#include "app_dialogs/search_criteria.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cctype>

#include "app_core/application_errors.h"
#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/hourglass.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/search_source.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using namespace foundation;

// The largest 32-bit value, compared with the keys that the lookups return to tell that there is
// none. It sorts after every real key, so an unknown book must be caught before keys are compared
// for order.
constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

// Characters that end a word, and the characters that stand as operators by themselves.
bool is_delimiter(char c) { return c == ' ' || c == '+' || c == '/' || c == '~' || c == '(' || c == ')'; }
bool is_operator_character(char c) { return c == '+' || c == '~' || c == '/' || c == '|' || c == '('; }

// The token at the position: a delimiter other than the blank is its own token; anything else is
// the run round it that holds no delimiter (a "|" written without blanks belongs to the word).
std::string token_at(const std::string& text, size_t position) {
  // The position must lie inside the text and not on a blank, which Build_Query sees to. In "a and
  // b", positions 2, 3 and 4 all give "and".
  const char c = text[position];
  if (c != ' ' && is_delimiter(c)) return std::string(1, c);
  size_t first = position, last = position + 1;
  while (first > 0 && !is_delimiter(text[first - 1])) --first;
  while (last < text.size() && !is_delimiter(text[last])) ++last;
  return text.substr(first, last - first);
}

// AND and OR count in upper or lower case; a symbol counts only as a whole token, so a lone | is
// an operator while a|b is an ordinary word.
bool is_operator(const std::string& token) {
  std::string upper = token;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "AND" || upper == "OR") return true;
  return token.size() == 1 && (token[0] == '+' || token[0] == '/' || token[0] == '|' || token[0] == '~' ||
                               token[0] == '(' || token[0] == ')');
}

void trim_right(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Copies the phrase character by character, adding quotes where a run of plain words starts or
// ends: faith hope and love becomes "faith hope" and "love", and a+b becomes "a" + "b". Text
// between the user's own quotes is copied without looking for operators.
std::string Build_Query(const std::string& phrase) {
  std::string output;
  bool user_quote = false, in_phrase = false;
  for (size_t i = 0; i < phrase.size(); ++i) {
    const char c = phrase[i];
    if (!user_quote) {
      if (c == '"') {
        user_quote = true;
      } else if (c != ' ') {
        // A plain word is judged at its first character only. An operator character is judged even
        // straight after a letter, which is how the + in a+b ends the phrase.
        const bool inside_word =
            i > 0 && !is_delimiter(phrase[i - 1]) && phrase[i - 1] != '|' && !is_operator_character(c);
        if (!inside_word) {
          const bool op = is_operator(token_at(phrase, i));
          if (op && in_phrase) {
            in_phrase = false;
            trim_right(output);
            output += "\" ";
          } else if (!op && !in_phrase) {
            in_phrase = true;
            trim_right(output);
            if (!output.empty()) output += ' ';
            output += '"';
          }
        }
      }
    } else if (c == '"') {
      user_quote = false;
    }
    output += c;
  }
  if (in_phrase) {
    trim_right(output);
    output += '"';
  }
  return output;
}

std::string Search_Matches_Text(int32_t work, uint32_t count, const std::string& query) {
  const std::string name = app_core::Reference_Work_Short_Name(work);
  std::string text = count == 0 ? Msg_No_Matches_In_For_368() : count == 1 ? Msg_1_Match_In_For_369() : Msg_Matches_In_For_370();
  // A query that carries double quotes of its own (the phrases Build_Query quoted) stands as it
  // is: the message's quotes around it would double them.
  if (query.find('"') != std::string::npos)
    if (const size_t at = text.find("\"$2\""); at != std::string::npos) text.replace(at, 4, "$2");
  return count <= 1 ? Substitute_2(text, name, query) : Substitute_3(text, name, query, std::to_string(count));
}

// An entry that differs only in case gives way to the new spelling: adding faith to Grace, Faith
// leaves faith, Grace. The text must not refer to an entry of the same list, because the erase
// moves entries.
void Add_History_Item(std::vector<std::string>& history, const std::string& text) {
  history.erase(std::remove_if(history.begin(), history.end(),
                               [&](const std::string& entry) { return equal_ignoring_case(entry, text); }),
                history.end());
  history.insert(history.begin(), text);
  // A call adds at most one entry, so one removal is enough to keep a full list at its limit.
  if (int32_t(history.size()) > MAX_PHRASE_HISTORY) history.pop_back();
}

void Add_History_Item(QComboBox& box, const std::string& text) {
  std::vector<std::string> history;
  for (int i = 0; i < box.count(); ++i) history.push_back(platform::ui::stored_text(box.itemText(i)));
  Add_History_Item(history, text);
  // Clearing and refilling would otherwise send index and text changes to the box's listeners; the
  // block ends on return. The typed text is saved because clear empties the edit field too.
  const QSignalBlocker quiet(box);
  const QString typed = box.currentText();
  box.clear();
  for (const std::string& entry : history) box.addItem(platform::ui::toolkit_text(entry));
  if (box.isEditable()) box.setEditText(typed);
}

// Returns -1 for an unknown work, 1 for an unknown start book, 2 for an unknown end book, 3 for
// books in the wrong order, 4 when the work has no text in the range and 0 when it can be
// searched. Domain_Range_Message depends on these numbers.
int32_t Domain_Range_Result(const std::string& work_name, const std::string& start_book,
                            const std::string& end_book, uint8_t kind) {
  const int32_t work = app_core::Find_Fixed_Work(work_name);
  if (work < 0) return -1;
  app_core::TBible_Info& bible = app_core::Bible_Info();
  uint32_t s, e;
  switch (kind) {
    case DK_Commentary_Book:
      s = bible.Book_As_Key(start_book);
      e = bible.Book_As_Key(end_book);
      break;
    case DK_Commentary_Chapter:
      s = bible.Chapter_As_Key(start_book);
      e = bible.Chapter_As_Key(end_book);
      break;
    case DK_Commentary_Verse:
      // Verse notes are checked for their order alone.
      return bible.First_Verse_In_Book(end_book) < bible.First_Verse_In_Book(start_book) ? 3 : 0;
    default:
      s = bible.First_Verse_In_Book(start_book);
      e = bible.Last_Verse_In_Book(end_book);
      break;
  }
  if (s == NO_KEY) return 1;
  if (e == NO_KEY) return 2;
  if (e < s) return 3;
  const app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(work);
  if (!info) return 4;
  // The start key is tried first; failing that, the next key with data must not lie past the end.
  // In a range of 10 to 20, a next key of 15 gives 0 and one of 25 gives 4.
  if (info->Has_Data(kind, s)) return 0;
  const uint32_t next = info->Next_Key(kind, s);
  return next == NO_KEY || next > e ? 4 : 0;
}

std::string Domain_Range_Message(const std::string& work_name, const std::string& start_book,
                                 const std::string& end_book, uint8_t kind) {
  switch (Domain_Range_Result(work_name, start_book, end_book, kind)) {
    case -1: return Substitute_1(Msg_Is_Not_A_Valid_Reference_454(), work_name);
    case 1: return Substitute_1(Msg_Is_Not_A_Valid_Book_452(), start_book);
    case 2: return Substitute_1(Msg_Is_Not_A_Valid_Book_452(), end_book);
    case 3: return Substitute_2(Msg_Is_Not_A_Valid_Book_453(), start_book, end_book);
    case 4:
      if (equal_ignoring_case(start_book, end_book))
        return Substitute_2(Msg_Does_Not_Have_Text_In_444(), work_name, start_book);
      return Substitute_3(Msg_S_Does_Not_Have_Text_445(), work_name, start_book, end_book);
    default: return "";
  }
}

// Only the Bible and Englishmans searches are given the two books. A kind with no runner is
// reported and yields null, which Show_Search_Dialog passes on to its caller.
app_core::TSearch_Hit_List* Search_By_Classification(bool case_sensitive, const std::string& query,
                                                     const std::string& phrase, const std::string& work_name,
                                                     const std::string& start_book, const std::string& end_book,
                                                     uint8_t kind, int32_t options) {
  (void)phrase;  // the runners search the query; the phrase is the user's text as typed
  app_core::Show_Hourglass_Cursor();
  switch (kind) {
    case DK_Bible: return display::Search_Bible(query, work_name, case_sensitive, options, start_book, end_book);
    case DK_Book: return display::Search_Book(query, work_name, case_sensitive, options);
    case DK_Commentary:
    case DK_Commentary_Book:
    case DK_Commentary_Chapter:
    case DK_Commentary_Verse: return display::Search_Commentary(query, work_name, case_sensitive, options, kind);
    case DK_Dictionary: return display::Search_Dictionary(query, work_name, case_sensitive, options);
    case DK_Encyclopedia: return display::Search_Encyclopedia(query, work_name, case_sensitive, options);
    case DK_Englishmans: return display::Strongs_Search(query, work_name, start_book, end_book);
    case DK_Lexicon: return display::Search_Lexicon(query, work_name, case_sensitive, options);
    case DK_Song_Text: return display::Search_Song(query, work_name, case_sensitive, options);
    default: app_core::Report_Application_Error("Search on invalid classification"); return nullptr;
  }
}

}  // namespace app_dialogs
