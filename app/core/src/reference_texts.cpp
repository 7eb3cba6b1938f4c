#include "app_core/reference_texts.h"

#include "app_core/bible_info.h"
#include "app_core/engine_accessor.h"
#include "app_core/program_globals.h"
#include "engine_refs/strongs.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "foundation/text_filter.h"

namespace app_core {

namespace {

using namespace foundation;

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;
// Every filter of the text filter at once (its conflicting pairs settle themselves).
constexpr uint32_t EVERY_FILTER = 0xFFFFFFFFu;

void remove_all(std::string& text, const std::string& part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

bool is_operator(char c) {
  switch (c) {
    case '&':
    case '(':
    case ')':
    case '+':
    case '-':
    case '/':
    case '|': return true;
    default: return false;
  }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_number(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!is_digit(c)) return false;
  return true;
}

// The engine's Strong's number of the text: whether it is valid, and its key (NO_KEY when the
// engine has no number for the text). The engine object is given back at once.
struct Tstrongs_reading {
  bool valid = false;
  uint32_t key = NO_KEY;
};

Tstrongs_reading read_strongs(const std::string& text) {
  Tstrongs_reading reading;
  Tstrongs_number_api* number = TVLDR_Kavrel_Interface().Strongs_Num_From_String(text);
  if (!number) return reading;
  try {
    reading.valid = number->api_is_valid();
    reading.key = number->api_as_key();
  } catch (...) {
    number->DestroySelf();
    throw;
  }
  number->DestroySelf();
  return reading;
}

}  // namespace

std::string Strip_Testament_Prefixes(const std::string& text) {
  std::string result = text;
  remove_all(result, "OT:");
  remove_all(result, "NT:");
  return result;
}

std::string Complete_Bible_Reference(const std::string& text) {
  std::string result = Edit_Text(text, ES_DROP_LEADING | ES_COMPRESS_BLANKS | ES_UPPER | ES_DROP_TRAILING);
  if (result.empty() || Bible_Info().Verse_Key_From_String(result) != NO_KEY) return result;
  // The words are counted from the end, so that a book whose name begins with a number or has
  // blanks in it ("1 JOHN", "SONG OF SOLOMON") is one word before its chapter and verse.
  const size_t last_blank = result.rfind(' ');
  const bool ends_in_number = is_number(last_blank == std::string::npos ? result : result.substr(last_blank + 1));
  if (result.find(':') == std::string::npos && ends_in_number && last_blank != std::string::npos && last_blank > 0) {
    const size_t blank_before = result.rfind(' ', last_blank - 1);
    if (blank_before != std::string::npos && is_number(result.substr(blank_before + 1, last_blank - blank_before - 1)))
      result[last_blank] = ':';
  }
  if (last_blank == std::string::npos || !ends_in_number)
    result += " 1:1";
  else if (result.find(':') == std::string::npos)
    result += ":1";
  return result;
}

uint8_t Guess_Reference_Kind(const std::string& text) {
  std::string filtered = Edit_Text(text, EVERY_FILTER);
  if (filtered.find("OT:") == std::string::npos && filtered.find("NT:") == std::string::npos)
    filtered = "OT:" + filtered;
  if (read_strongs(filtered).key != NO_KEY) return DK_Lexicon;
  std::string message;
  if (Validate_Strongs_Numbers(false, Strip_Testament_Prefixes(Edit_Text(text, EVERY_FILTER)), message))
    return DK_Englishmans;
  if (text.find('-') != std::string::npos && Bible_Info().Parse_Reference(text) != NO_KEY) return DK_Commentary_Verse;
  return Bible_Info().Verse_Key_From_String(Complete_Bible_Reference(text)) == NO_KEY ? uint8_t(DK_Encyclopedia)
                                                                                      : uint8_t(DK_Bible);
}

bool Validate_Strongs_Numbers(bool new_testament, const std::string& text, std::string& message) {
  const std::string t = Edit_Text(text, ES_DROP_BLANKS);
  if (t.empty()) {
    message = Msg_No_Strongs_Number_1615();
    return false;
  }
  const std::string prefix = new_testament ? Msg_NT_1415() : Msg_OT_1416();
  size_t i = 0;
  while (i < t.size()) {
    if (is_operator(t[i])) {
      if (i + 1 < t.size() && is_operator(t[i + 1])) {
        message = "Missing Strongs number";
        return false;
      }
      ++i;
      continue;
    }
    if (!is_digit(t[i])) {
      message = Substitute_1(Msg_Invalid_Character_In_Expression_450(), std::string(1, t[i]));
      return false;
    }
    const size_t start = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    const std::string number = t.substr(start, i - start);
    if (!read_strongs(prefix + number).valid) {
      message = Substitute_1(Msg_Is_Not_A_Valid_Strongs_455(), number);
      return false;
    }
  }
  if (!is_digit(t.front()) || !is_digit(t.back())) {
    message = Msg_Syntax_Error_1614();
    return false;
  }
  message.clear();
  return true;
}

int32_t Strongs_Number_Key(const std::string& text) {
  const Tstrongs_reading reading = read_strongs(text);
  if (!reading.valid || reading.key == NO_KEY || reading.key > uint32_t(INT32_MAX)) return -1;
  return int32_t(reading.key);
}

}  // namespace app_core
