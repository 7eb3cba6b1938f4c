// The message table: the language file's lines, the lookup and the marker substitution.
#include "foundation/message_table.h"

#include <string>
#include <vector>

#include "foundation/options.h"
#include "foundation/startup.h"
#include "path_part.h"
#include "platform/paths.h"
#include "text_lines.h"

namespace foundation {
namespace {

constexpr std::string_view kLanguageFile = "VLDR.VLG";
constexpr std::string_view kLineBreakMark = "~~~";

// Created on first use and never deleted, so a text can be asked for at any time, even before
// loading or late in the shutdown. While the table is empty, Get_Text returns the caller's
// default.
std::vector<std::string>& language_texts() {
  static auto* texts = new std::vector<std::string>();
  return *texts;
}

// One line as the table keeps it: each "~~~" becomes a carriage return, searching again from
// the start of the line after every replacement.
std::string table_line(std::string line) {
  // The loop ends because the replacement contains no tilde and each round uses up three. "a~~~~b"
  // becomes "a", a carriage return and "~b".
  for (size_t at = line.find(kLineBreakMark); at != std::string::npos;
       at = line.find(kLineBreakMark)) {
    line.replace(at, kLineBreakMark.size(), "\r");
  }
  return line;
}

}  // namespace

// Gives the live table, not a copy, so references to its lines become invalid when the texts are
// loaded again or cleared.
const std::vector<std::string>& Language_Texts() { return language_texts(); }

bool Read_Language_File(std::string_view path, std::vector<std::string>& lines) {
  lines.clear();
  if (!Read_Text_Lines(path, lines)) return false;
  for (std::string& line : lines) line = table_line(std::move(line));
  return true;
}

std::string Language_Line(const std::vector<std::string>& lines, int32_t number,
                          std::string_view default_text) {
  // The message number is the zero-based index of the line, so inserting a line in the file shifts
  // all messages behind it. An empty line counts as untranslated and gives the default. The sign
  // is tested first because a negative number cast to size_t would become huge.
  if (number >= 0 && static_cast<size_t>(number) < lines.size() && !lines[number].empty())
    return lines[number];
  return std::string(default_text);
}

void Load_Language_Texts(std::string_view language) {
  // The language only sets Current_Language; the file read below has the same name for every
  // language. A name that Is_Path_Part rejects is replaced, and the result is stored in capitals,
  // as "ENGLISH".
  Current_Language = platform::ascii_upper(Is_Path_Part(language) ? language : "English");
  // Without a language file every message keeps its default; after a read error the lines read
  // so far are used.
  Read_Language_File(Program_Directory() + std::string(kLanguageFile), language_texts());
}

std::string Get_Text(int32_t number, std::string_view default_text) {
  return Language_Line(language_texts(), number, default_text);
}

std::string Exception_File_Name() { return platform::windows_dir() + "/VLDREXCP.TXT"; }

// Replaces one marker at most, namely the first that isn't directly followed by a second copy of
// itself. In "$1$1" the first is passed over and the second, with nothing behind it, is replaced,
// so the value "x" gives "$1x".
std::string Substitute(std::string_view text, std::string_view marker, std::string_view value) {
  // An empty marker would be found at every position, so the text is returned as it is.
  if (marker.empty()) return std::string(text);
  const std::string doubled = std::string(marker) + std::string(marker);
  size_t at = text.find(marker);
  while (at != std::string_view::npos && text.substr(at, doubled.size()) == doubled)
    at = text.find(marker, at + 1);
  if (at == std::string_view::npos) return std::string(text);
  std::string result(text.substr(0, at));
  result += value;
  result += text.substr(at + marker.size());
  return result;
}

std::string Substitute_1(std::string_view text, std::string_view value1) {
  return Substitute(text, "$1", value1);
}

std::string Substitute_2(std::string_view text, std::string_view value1,
                         std::string_view value2) {
  // The markers are filled one after another, so the search for "$2" also sees the first value.
  // "$1 of $2" with the values "$2" and "x" turns into "$2 of $2" and then "x of $2".
  return Substitute(Substitute_1(text, value1), "$2", value2);
}

std::string Substitute_3(std::string_view text, std::string_view value1, std::string_view value2,
                         std::string_view value3) {
  return Substitute(Substitute_2(text, value1, value2), "$3", value3);
}

std::string Substitute_4(std::string_view text, std::string_view value1, std::string_view value2,
                         std::string_view value3, std::string_view value4) {
  return Substitute(Substitute_3(text, value1, value2, value3), "$4", value4);
}

void Message_Table_Initialize_Unit() {
  // Starts from an empty table, so running this again leaves no texts from an earlier load.
  language_texts().clear();
  std::string language;
  // English is used when the option isn't given and also when it is given without a value.
  if (Get_Option("L|ANGUAGE", "", Argument_Text, language) != OPTION_GIVEN || language.empty())
    language = "English";
  Load_Language_Texts(language);
}

void Message_Table_Finalize_Unit() { language_texts().clear(); }

}  // namespace foundation
