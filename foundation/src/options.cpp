// The command-line option parser.
#include "foundation/options.h"

#include <vector>

#include "foundation/os_interface.h"

namespace foundation {
namespace {

// Both name lists are cut or padded to this length, so Get_Option can walk them with one index.
constexpr size_t MAX_NAMES = 16;

struct Option_Name {
  std::string full;      // without the "|"
  std::string shortest;  // the letters before the "|", or the full name
};

// Turns "V|ERBOSE,Q" into {full "VERBOSE", shortest "V"} and {"Q", "Q"}. Get_Option compares these
// with upper-cased argument text, so the lists must be written in upper case.
std::vector<Option_Name> split_names(std::string_view list) {
  std::vector<Option_Name> names;
  size_t start = 0;
  // The "<=" keeps an empty last entry, as in "A,"; Get_Option skips entries whose full name is
  // empty.
  while (start <= list.size() && names.size() < MAX_NAMES) {
    size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string name(list.substr(start, end - start));
    Option_Name entry;
    // The search starts at the second character, so the shortest form has at least one letter and
    // a leading "|" stays part of the name.
    size_t bar = name.size() > 1 ? name.find('|', 1) : std::string::npos;
    if (bar != std::string::npos) {
      entry.shortest = name.substr(0, bar);
      entry.full = name.substr(0, bar) + name.substr(bar + 1);
    } else {
      entry.full = entry.shortest = name;
    }
    names.push_back(entry);
    start = end + 1;
  }
  names.resize(MAX_NAMES);
  return names;
}

bool is_quote(char c) { return c == '"' || c == '\''; }

std::string upper_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

}  // namespace

std::string Program_Arguments() {
  std::string text = Process_Command_Line();
  std::string program;
  Split_First_Word(" ", text, program);
  return text;
}

// Cuts at the first delimiter outside quotes: "a b c" gives first_word "a" and leaves "b c". One
// delimiter is dropped, so a second blank stays at the front of text. The quotes stay in the word,
// and an unclosed quote takes in the rest. An empty delimiter means a blank, and of a longer one
// just the first character counts.
void Split_First_Word(std::string_view delimiter, std::string& text, std::string& first_word) {
  char delim = delimiter.empty() ? ' ' : delimiter[0];
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (is_quote(c)) {
      quote = c;
    } else if (c == delim) {
      first_word = text.substr(0, i);
      text.erase(0, i + 1);
      return;
    }
  }
  first_word = text;
  text.clear();
}

// Removes every match it meets from arguments; the last one decides the result and the value. With
// names "V|ERBOSE" and arguments "a /VERB:3 b", "/V" is found at 2 and the word "VERB" is a prefix
// of "VERBOSE". The word, the ":" and the "3" are erased, leaving "a", two blanks and "b", with
// value "3".
int32_t Get_Option(std::string_view names, std::string_view negated_names,
                   std::string& arguments, std::string& value) {
  const std::vector<Option_Name> plain = split_names(names);
  const std::vector<Option_Name> negated = split_names(negated_names);
  value.clear();
  int32_t result = OPTION_NOT_GIVEN;

  // The working text T is always the tail of the argument text from t on.
  size_t t = 0;
  while (t < arguments.size()) {
    const std::string_view T = std::string_view(arguments).substr(t);
    size_t q = T.find_first_of("\"'");
    // Quoted text at the front is stepped over whole, so a "/" inside it is not taken for an
    // option. An unclosed quote ends the scan.
    if (q == 0) {
      size_t close = T.find(T[0], 1);
      t = close == std::string_view::npos ? arguments.size() : t + close + 1;
      continue;
    }

    // The nearest "/" + shortest form of any entry; on ties the earlier entry wins.
    const std::string upper = upper_ascii(T);
    size_t candidate = std::string::npos;
    const Option_Name* found = nullptr;
    int32_t kind = OPTION_NOT_GIVEN;
    for (size_t i = 0; i < MAX_NAMES; ++i) {
      const Option_Name* entries[2] = {&plain[i], &negated[i]};
      for (int k = 0; k < 2; ++k) {
        const Option_Name& e = *entries[k];
        if (e.full.empty()) continue;
        size_t pos = upper.find("/" + e.shortest);
        if (pos != std::string::npos && (candidate == std::string::npos || pos < candidate)) {
          candidate = pos;
          found = &e;
          kind = k == 0 ? OPTION_GIVEN : OPTION_NEGATED;
        }
      }
    }
    if (!found) break;

    // A quote opens before the candidate, which may therefore lie inside the quoted text. Skip
    // past the closing quote and search afresh.
    if (q != std::string_view::npos && q < candidate) {
      size_t close = T.find(T[q], q + 1);
      t = close == std::string_view::npos ? arguments.size() : t + close + 1;
      continue;
    }

    // The option word: up to ":", "=", "/", ",", blank, tab or the end.
    size_t word_end = T.find_first_of(":=/, \t", candidate + 1);
    if (word_end == std::string_view::npos) word_end = T.size();
    const std::string word = upper.substr(candidate + 1, word_end - candidate - 1);
    // The search proved just the shortest form; the whole word must also be a prefix of the full
    // name. For "VERBOSE", "/VERB" passes while "/VX" and "/VERBOSELY" fail and stay in arguments.
    const bool matches = word.size() <= found->full.size() &&
                         found->full.compare(0, word.size(), word) == 0;
    if (!matches) {
      t += word_end;
      continue;
    }

    result = kind;
    // T views the text being changed here and must not be used after this point. Once the word is
    // gone, t + candidate is the position of whatever followed it.
    arguments.erase(t + candidate, word_end - candidate);
    t += candidate;
    if (t < arguments.size() && (arguments[t] == ':' || arguments[t] == '=')) {
      arguments.erase(t, 1);
      size_t value_end;
      if (t < arguments.size() && is_quote(arguments[t])) {
        size_t close = arguments.find(arguments[t], t + 1);
        value_end = close == std::string::npos ? arguments.size() : close + 1;
      } else {
        // An unquoted value also ends at "/", so "/A:1/B" yields "1" and leaves "/B" for the next
        // round.
        value_end = arguments.find_first_of("/ \t", t);
        if (value_end == std::string::npos) value_end = arguments.size();
      }
      value = arguments.substr(t, value_end - t);
      arguments.erase(t, value_end - t);
      if (!value.empty() && is_quote(value[0])) {
        // A closed pair loses both quotes; an unclosed value loses just the opening one.
        if (value.size() > 1 && value.back() == value[0]) value.pop_back();
        value.erase(0, 1);
      }
    } else {
      // A later match without a value wipes the value of an earlier one, to agree with result.
      value.clear();
    }
  }
  return result;
}

}  // namespace foundation
