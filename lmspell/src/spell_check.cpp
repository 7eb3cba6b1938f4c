#include "spell_check.h"

#include <new>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "word_list.h"

namespace lmspell {

namespace {

// Blank . , ; : ! ? ( ) " TAB CR LF FF and NUL (last, so the C text shows the other 14). The
// apostrophe is no delimiter: DON'T is one word.
constexpr char kInitialDelimiters[] = " .,;:!?()\"\t\r\n\f";
constexpr std::string_view kWordAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ/1234567890-'";
constexpr std::string_view kNumberCharacters = "0123456789-";
constexpr std::string_view kDigits = "1234567890";

std::string_view Text(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// Upper case changes a to z only.
std::string Upper(std::string_view word) { return platform::ascii_upper(word); }

bool Only_Of(std::string_view word, std::string_view allowed) {
  return word.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

TSpell_Check::TSpell_Check() : delimiters_(kInitialDelimiters, sizeof kInitialDelimiters) {}

const char* TSpell_Check::Get_Delimiters() { return delimiters_.c_str(); }

int32_t TSpell_Check::Get_Options() { return options_; }

const char* TSpell_Check::Get_Main_Dictionary() { return main_text_.c_str(); }

void TSpell_Check::Set_Delimiters(const char* text) {
  try {
    delimiters_.assign(Text(text));
  } catch (const std::bad_alloc&) {
  }
}

void TSpell_Check::Set_Options(int32_t options) { options_ = options; }

int TSpell_Check::Find_Dictionary(std::string_view name) const {
  for (size_t i = 0; i < dictionary_names_.size(); ++i)
    if (platform::ascii_iequals(dictionary_names_[i], name)) return int(i);
  return -1;
}

int32_t TSpell_Check::Add_Dictionary(const char* name) {
  if (Find_Dictionary(Text(name)) >= 0) return -1;
  try {
    std::string copy(Text(name));
    dictionary_names_.reserve(dictionary_names_.size() + 1);
    dictionary_texts_.reserve(dictionary_texts_.size() + 1);
    // Neither of these can fail once the room is there, so names and texts stay paired.
    dictionary_names_.push_back(std::move(copy));
    dictionary_texts_.emplace_back();
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return int32_t(dictionary_names_.size() - 1);
}

bool TSpell_Check::Add_Word(const char* word) {
  try {
    return Insert_Word(main_text_, Text(word));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TSpell_Check::Add_Word_To(const char* name, const char* word) {
  const int index = Find_Dictionary(Text(name));
  if (index < 0) return false;
  try {
    return Insert_Word(dictionary_texts_[index], Text(word));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool TSpell_Check::In_Any_List(std::string_view upper_word) const {
  if (In_Word_List(main_text_, upper_word)) return true;
  for (const std::string& text : dictionary_texts_)
    if (In_Word_List(text, upper_word)) return true;
  return false;
}

// A word of one character, a number ("1999", "12-15", "-", also the empty word) and, by the
// options, upper-case words and words with digits pass at once. Otherwise the upper-cased word
// is cut at each character outside the word alphabet: each part before such a character that is
// longer than one character must pass this same test, and what stands after the last one must be
// in a list (so AB&CD passes when AB and CD do, and a word ending in & leaves an empty rest that
// no list holds).
bool TSpell_Check::Word_Accepted(std::string_view word) const {
  if (word.size() == 1) return true;
  if ((options_ & SPELL_ACCEPT_UPPER_CASE) && word == Upper(word)) return true;
  if (Only_Of(word, kNumberCharacters)) return true;
  if ((options_ & SPELL_ACCEPT_DIGITS) && word.find_first_of(kDigits) != std::string_view::npos)
    return true;
  const std::string upper = Upper(word);
  std::string_view rest = upper;
  for (size_t i = 0; i < rest.size();) {
    if (kWordAlphabet.find(rest[i]) != std::string_view::npos) {
      ++i;
      continue;
    }
    if (options_ & SPELL_ACCEPT_NON_ALPHABET) return true;
    const std::string_view part = rest.substr(0, i);
    if (part.size() > 1 && !Word_Accepted(part)) return false;
    rest.remove_prefix(i + 1);
    i = 0;
  }
  return In_Any_List(rest);
}

bool TSpell_Check::Check_Word(const char* word) {
  try {
    return Word_Accepted(Text(word));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Words are the runs between delimiters. Each word is tested together with the one before it
// as a two-word phrase joined by a blank (which the word test cuts, so the phrase passes when the
// first word passes and the second is in a list); when the phrase fails, the earlier word must
// pass alone. At the end of the text a word that no delimiter ends takes part in the phrase test
// with the pending word, so that a known phrase is reported (0 with result kind 2); a pending
// word that then fails alone is reported, and a last word standing alone is tested at its own
// position.
int32_t TSpell_Check::Check_Text_Unguarded(std::string_view text, int32_t start) {
  const size_t length = text.size();
  size_t first = start < 1 ? 1 : size_t(start);
  size_t word_start = first;
  bool pending = false;
  std::string pending_word;
  size_t pending_position = first;
  for (size_t position = first; position <= length; ++position) {
    if (delimiters_.find(text[position - 1]) == std::string::npos) continue;
    if (position > word_start) {
      std::string_view word = text.substr(word_start - 1, position - word_start);
      if (!pending) {
        pending = true;
        pending_word.assign(word);
        pending_position = word_start;
      } else if (Word_Accepted(pending_word + " " + std::string(word))) {
        pending = false;
        last_result_kind_ = 2;
      } else if (!Word_Accepted(pending_word)) {
        return int32_t(pending_position);
      } else {
        pending_word.assign(word);
        pending_position = word_start;
        last_result_kind_ = 1;
      }
    }
    word_start = position + 1;
  }
  const std::string_view last_word =
      word_start <= length ? text.substr(word_start - 1) : std::string_view();
  if (!pending && !last_word.empty()) {
    pending = true;
    pending_word.assign(last_word);
    pending_position = word_start;
  } else if (pending && !last_word.empty() &&
             Word_Accepted(pending_word + " " + std::string(last_word))) {
    last_result_kind_ = 2;
    return 0;
  }
  if (pending && !Word_Accepted(pending_word)) return int32_t(pending_position);
  last_result_kind_ = 1;
  return 0;
}

int32_t TSpell_Check::Check_Text(const char* text, int32_t start) {
  try {
    return Check_Text_Unguarded(Text(text), start);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool TSpell_Check::Remove_Dictionary(const char* name) {
  const int index = Find_Dictionary(Text(name));
  if (index < 0) return false;
  dictionary_names_.erase(dictionary_names_.begin() + index);
  dictionary_texts_.erase(dictionary_texts_.begin() + index);
  return true;
}

bool TSpell_Check::In_Main_Dictionary(const char* word) { return In_Word_List(main_text_, Text(word)); }

int32_t TSpell_Check::Last_Result_Kind() { return last_result_kind_; }

// Writes the list without its leading CR LF; a list never filled writes an empty file. The file
// is written beside its old version and then put in its place, so a crash leaves one or the other.
int32_t TSpell_Check::Save_Dictionary(const char* name, const char* file_name) {
  const int index = Find_Dictionary(Text(name));
  if (index < 0) return -1;
  const std::string& text = dictionary_texts_[index];
  const std::string_view words = text.size() >= 2 ? std::string_view(text).substr(2) : std::string_view();
  uint32_t error = platform::ERR_SUCCESS;
  try {
    platform::write_whole_file(Text(file_name), words, &error);
  } catch (const std::bad_alloc&) {
    return int32_t(platform::ERR_NOT_ENOUGH_MEMORY);
  }
  return int32_t(error);
}

bool TSpell_Check::In_Text(const char* word_list_text, const char* word) {
  return In_Word_List(Text(word_list_text), Text(word));
}

bool TSpell_Check::Set_Dictionary_Text(const char* name, const char* word_list_text) {
  const int index = Find_Dictionary(Text(name));
  if (index < 0) return false;
  try {
    dictionary_texts_[index].assign(Text(word_list_text));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The file's bytes with CR LF in front, and CR LF after them when the file does not end in one;
// an empty file gives CR LF alone, a list that finds nothing.
int32_t TSpell_Check::Load_Dictionary(const char* name, const char* file_name) {
  try {
    std::string words;
    uint32_t error = platform::ERR_SUCCESS;
    if (!platform::read_whole_file(Text(file_name), words, &error)) return int32_t(error);
    std::string text;
    text.reserve(words.size() + 4);
    text.append("\r\n").append(words);
    if (!text.ends_with("\r\n")) text.append("\r\n");
    const int index = Find_Dictionary(Text(name));
    if (index < 0) return -1;
    dictionary_texts_[index] = std::move(text);
    return 0;
  } catch (const std::bad_alloc&) {
    return int32_t(platform::ERR_NOT_ENOUGH_MEMORY);
  }
}

}  // namespace lmspell
