/*
 * Passes the source through line by line, adding tags on the way into the work file, which
 * replaces the source only after the last line went through. read_line loads output_line and
 * decides whether it is scanned; process_line cuts it into tags and plain stretches, and
 * tag_references marks up a copy of a stretch, asking bible_reference_length where each reference
 * begins. Delimiters set by a directive line hold for the lines after it, so lines must be handled
 * in file order.
 */
#include "engine_source_tools/pp.h"

#include <exception>

#include "engine_api/exceptions.h"
#include "engine_api/logger.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/text.h"
#include "source_lines.h"

namespace {

// Letters and digits form the words that the reference search steps over: the ASCII ones and
// the letters of code page 1252.
bool is_word_character(char c) {
  // Plain char may be signed; without the cast, accented letters would compare as negative and
  // fail the 0xC0 test.
  const auto b = static_cast<unsigned char>(c);
  if (refs_text::is_digit(c) || refs_text::is_letter(c)) return true;
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters of this
  // range.
  if (b >= 0xC0) return b != 0xD7 && b != 0xF7;
  return b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
}

// One whole book is enough to put the entire list under VERIFY_BIBLE.
bool names_whole_book(const Tbible_reference_list& list) {
  for (int i = 0; i < list.count(); ++i)
    if (list.at(i)->is_book()) return true;
  return false;
}

}  // namespace

preprocess_source::preprocess_source(std::string_view file, Tstatus_display& status_)
    : files(file), status(status_) {
  const std::string name = Tsource_files::canonical(files.source_file_name());
  status.message(("Starting marking of: " + name).c_str(), 0);
  // An abort or a failure skips the rename, so the source keeps its text; the finishing message is
  // sent all the same.
  if (files.open_files(status) && process_file()) files.rename_files(status);
  status.message(("Finished marking of: " + name).c_str(), 0);
}

bool preprocess_source::process_file() {
  status.set_total(files.line_count());
  try {
    while (files.has_line()) {
      if (status.abort_requested()) return false;
      status.increment(1);
      if (read_line()) {
        try {
          // An engine exception ends the scan of this line only: stretches already tagged stay,
          // the line is still written and the run goes on. Other exceptions reach the outer
          // handler and end the run.
          process_line();
        } catch (const Tdll_exception&) {
          // The engine's message starts with the line break that precedes every entry.
          const char* message = Tdll_exception::error_message();
          status.error(*message ? message + 1 : message);
          Tdll_exception::clear();
        }
      }
      files.write_line(source_lines::without_trailing_blanks(output_line));
    }
  } catch (...) {
    status.error("Unable to continue.");
    return false;
  }
  status.reset();
  return true;
}

// False means the line is written without a scan, because it is empty or a directive.
bool preprocess_source::read_line() {
  output_line = std::string(source_lines::without_trailing_blanks(files.next_line()));
  if (output_line.empty()) return false;
  output_line += ' ';
  const std::string_view line = refs_text::strip_blanks(output_line);
  if (line.empty() || line[0] != directive_char) return true;
  const size_t colon = line.find(':');
  const std::string name = source_lines::upper(
      refs_text::strip_blanks(line.substr(1, colon == std::string_view::npos ? line.npos : colon - 1)));
  if (name == "SET_DELIMITERS") {
    const std::string_view parameter =
        colon == std::string_view::npos ? std::string_view() : refs_text::strip_blanks(line.substr(colon + 1));
    // No parameter restores the defaults. Otherwise the first three characters count, so "$[]"
    // makes $ the directive character and [ ] the tag delimiters; one or two characters change
    // nothing.
    if (parameter.empty()) {
      directive_char = '#';
      begin_embed_char = '<';
      end_embed_char = '>';
    } else if (parameter.size() > 2) {
      directive_char = parameter[0];
      begin_embed_char = parameter[1];
      end_embed_char = parameter[2];
    }
  }
  return false;
}

void preprocess_source::process_line() {
  if (Event_Logger) Event_Logger->Check_Terminate();
  bool disabled = false;
  size_t i = 0;
  while (i < output_line.size()) {
    if (output_line[i] == begin_embed_char) {
      if (i + 1 < output_line.size() && output_line[i + 1] != begin_embed_char) {
        size_t end = output_line.find(end_embed_char, i + 1);
        // An unclosed tag reaches to the end of the line; i then becomes size + 1, which ends the
        // loop.
        if (end == std::string::npos) end = output_line.size();
        const std::string tag = source_lines::lower(std::string_view(output_line).substr(i + 1, end - i - 1));
        if (tag == "begin_autotag_disable") {
          disabled = true;
          ++autotag_match;
        } else if (tag == "end_autotag_disable") {
          disabled = false;
          --autotag_match;
        }
        i = end + 1;
      } else {
        i += 2;  // a literal begin character, or one that ends the line
      }
      continue;
    }
    size_t next = output_line.find(begin_embed_char, i);
    if (next == std::string::npos) next = output_line.size();
    if (!disabled) {
      std::string segment = output_line.substr(i, next - i);
      std::string tagged = tag_references(segment);
      if (tagged != segment) {
        output_line.replace(i, next - i, tagged);
        // Resuming behind the tagged text keeps the new tags from being scanned.
        next = i + tagged.size();
      }
    }
    i = next;
  }
  // Two begins and one end leave 1, reported as one extra begin tag.
  if (autotag_match > 0)
    status.error(("Found " + std::to_string(autotag_match) + " extra BEGIN_AUTOTAG_DISABLE tags").c_str());
  else if (autotag_match < 0)
    status.error(("Found " + std::to_string(-autotag_match) + " extra END_AUTOTAG_DISABLE tags").c_str());
  autotag_match = 0;
}

// Works from right to left, so insertions never shift the part still to be searched. Only a digit
// can end a reference. In "see John 3:16", p is 12; a length of 9 gives start 4 and the result
// "see <BIBLE:John 3:16>".
std::string preprocess_source::tag_references(std::string segment) const {
  size_t p = segment.size();
  while (p > 0) {
    --p;
    if (!refs_text::is_digit(segment[p])) continue;
    const size_t length = bible_reference_length(segment, p);
    if (length == 0) continue;
    const size_t start = p + 1 - length;
    const Tbible_reference_list list(std::string_view(segment).substr(start, length));
    // The end character goes in first, while start is still a valid position.
    segment.insert(p + 1, 1, end_embed_char);
    segment.insert(start, std::string(1, begin_embed_char) +
                              (names_whole_book(list) ? "VERIFY_BIBLE:" : "BIBLE:"));
    p = start;  // goes on with the character in front of the reference
  }
  return segment;
}

// Tries the longest candidate first and drops items from its front, so the first one that reads as
// a list wins.
size_t preprocess_source::bible_reference_length(std::string_view segment, size_t p) const {
  std::string_view s = segment.substr(0, p + 1);
  while (!s.empty()) {
    s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
    if (s.empty()) return 0;
    if (Tbible_reference_list(s).count() > 0) {
      std::string_view reference = s;
      if (reference.front() == '\r') reference.remove_prefix(1);
      if (reference.find('\r') == std::string_view::npos) {
        // Separators stay outside the tag: if ", John 3:16" reads as a list, the length is 9, not
        // 11.
        reference.remove_prefix(std::min(reference.find_first_not_of(" ,;"), reference.size()));
        return reference.size();
      }
    }
    // Step over the first item: a whole tag, a whole word, or one character.
    size_t item = 1;
    if (s.front() == begin_embed_char) {
      const size_t end = s.find(end_embed_char, 1);
      item = end == std::string_view::npos ? s.size() : end + 1;
    } else if (is_word_character(s.front())) {
      while (item < s.size() && is_word_character(s[item])) ++item;
    }
    // Dropping whole words keeps a match from starting inside one: "xJohn 3:16" is never tried as
    // "John 3:16".
    s.remove_prefix(item);
  }
  return 0;
}
