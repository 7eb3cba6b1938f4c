/*
 * Checks the reference and Strong's tags of a source text and rewrites them in place. The
 * constructor does the whole run, and the files are replaced only if process_file got through
 * every line. Each line is edited in output_line, where begin_embedding, colon and end_embedding
 * mark the current tag; any edit that moves text must be followed by find_embedding_limits before
 * they are used again. last_bible_verse passes the latest valid reference on to later tags of the
 * same line.
 */
#include "engine_source_tools/verify.h"

#include <algorithm>

#include "engine_api/logger.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "source_lines.h"

namespace {

constexpr uint32_t DEFAULT_STYLE = 0xFFFFFFFFu;

}  // namespace

verify_source::verify_source(std::string_view file, Tstatus_display& status_)
    : files(file), status(status_) {
  const std::string name = Tsource_files::canonical(files.source_file_name());
  status.message(("Starting verify of: " + name).c_str(), 0);
  if (files.open_files(status) && process_file()) files.rename_files(status);
  status.message(("Finished verify of: " + name).c_str(), 0);
}

bool verify_source::process_file() {
  status.set_total(files.line_count());
  while (files.has_line()) {
    status.increment(1);
    if (status.abort_requested()) return false;
    // Lines that are not processed are still written below, so empty and directive lines keep
    // their place.
    if (read_line()) process_line();
    files.write_line(source_lines::without_trailing_blanks(output_line));
  }
  status.reset();
  return true;
}

bool verify_source::read_line() {
  // The view points into the temporary returned by next_line(), so it is copied within this same
  // statement.
  output_line = std::string(source_lines::without_trailing_blanks(files.next_line()));
  if (output_line.empty()) return false;
  // Leading blanks are skipped only for the "#" test; output_line keeps them.
  const std::string_view line = refs_text::strip_blanks(output_line);
  return line.empty() || line[0] != '#';
}

void verify_source::process_line() {
  last_bible_verse.reset();
  current_index = 0;
  while (current_index < output_line.size()) {
    if (output_line[current_index] != '<') {
      ++current_index;
    } else if (current_index + 1 < output_line.size() && output_line[current_index + 1] == '<') {
      current_index += 2;  // a literal "<", as the compiler reads it
    } else {
      find_embedding_limits();
      verify_embedding();
      // The check may have lengthened or shortened the tag, but end_embedding was refreshed with
      // it, so the scan goes on right behind the new ">".
      current_index = end_embedding + 1;
    }
  }
}

void verify_source::find_embedding_limits() {
  begin_embedding = current_index;
  end_embedding = index_of('>', begin_embedding);
  // The line's size means no ">" was found. In "see <BIBLE:Jn 3:16" that is 18, and the appended
  // bracket lands at index 18, so end_embedding is already right.
  if (end_embedding == output_line.size()) {
    output_line += '>';
    status.warning("Closing angle bracket appended.");
  }
  // A tag without its own colon gets colon == end_embedding. For "<BIBLE>" both are 6: the name is
  // read from 1 to 5 and the parameter range 7 to 5 is empty.
  colon = std::min(index_of(':', begin_embedding), end_embedding);
}

void verify_source::verify_embedding() {
  const std::string name = source_lines::upper(token(begin_embedding + 1, colon - 1));
  if (name == "BIBLE" || name == "BIBLE/CHAPTER_VERSE" || name == "BIBLE/VERSE_ONLY")
    verify_BIBLE();
  else if (name == "STRONGS")
    verify_STRONGS();
  // NUMBER tags are not checked; other tags are left alone.
}

void verify_source::verify_BIBLE() {
  const std::string before = embedding_text();
  const std::string parameter = token(colon + 1, end_embedding - 1);
  const Tbible_reference_list list(parameter);
  if (list.count() > 0) {
    replace_string(colon + 1, end_embedding - 1, list.as_string(DEFAULT_STYLE));
    find_embedding_limits();
    last_bible_verse.set(list.at(list.count() - 1)->last_key());
    return;
  }
  // An empty parameter names nothing, so it is never completed from the verse before it.
  if (last_bible_verse.is_valid() && !parameter.empty()) {
    // The shorter completion is tried first. After John 3:16, "18" is read as "John 3:18"; "4:1"
    // gives no reference as "John 3:4:1" and falls through to "John 4:1".
    if (complete_reference(last_bible_verse.chapter().as_string(DEFAULT_STYLE) + ":", parameter,
                           "BIBLE/VERSE_ONLY") ||
        complete_reference(last_bible_verse.book().as_string(DEFAULT_STYLE) + " ", parameter,
                           "BIBLE/CHAPTER_VERSE"))
      return;
  }
  status.error(("Invalid bible reference: " + before).c_str());
  last_bible_verse.reset();
  invalidate_embedding();
}

bool verify_source::complete_reference(const std::string& prefix, const std::string& parameter,
                                       const char* type) {
  // Tried on a separate string first, so a false return leaves output_line unchanged for the next
  // attempt.
  const Tbible_reference_list list(prefix + parameter);
  if (list.count() == 0) return false;
  const std::string before = embedding_text();
  // In front of the parameter's text, after the blanks that may lead it.
  size_t start = colon + 1;
  while (start < end_embedding && output_line[start] == ' ') ++start;
  // Inserting behind the colon leaves colon valid, which set_embedding_type relies on in the next
  // step.
  insert_string(prefix, start);
  set_embedding_type(type);
  find_embedding_limits();
  status.warning((before + " changed to " + embedding_text()).c_str());
  last_bible_verse.set(list.at(list.count() - 1)->last_key());
  return true;
}

void verify_source::verify_STRONGS() {
  if (Tstrongs_number(token(colon + 1, end_embedding - 1)).is_valid()) return;
  status.error(("Invalid Strong's number: " + embedding_text()).c_str());
  invalidate_embedding();
}

size_t verify_source::index_of(char c, size_t i) const {
  // Returning the size instead of npos lets callers compare the result and take minimums with it.
  const size_t found = output_line.find(c, i);
  return found == std::string::npos ? output_line.size() : found;
}

std::string verify_source::token(size_t a, size_t b) const {
  // Both ends are inclusive; a > b stands for an empty range and must be caught before b - a + 1
  // wraps around.
  if (a > b || a >= output_line.size()) return std::string();
  return std::string(refs_text::strip_blanks(std::string_view(output_line).substr(a, b - a + 1)));
}

std::string verify_source::embedding_text() const {
  return output_line.substr(begin_embedding, end_embedding - begin_embedding + 1);
}

void verify_source::insert_string(const std::string& s, size_t i) {
  output_line.insert(std::min(i, output_line.size()), s);
}

void verify_source::replace_string(size_t a, size_t b, const std::string& s) {
  if (a > output_line.size()) a = output_line.size();
  // With b + 1 <= a nothing is removed and s is simply inserted at a, as for a tag with an empty
  // parameter.
  output_line.replace(a, b + 1 > a ? b + 1 - a : 0, s);
}

void verify_source::set_embedding_type(const std::string& s) {
  // The range covers "<" and the colon, so both are written back. It needs a real colon, or the
  // closing bracket would be overwritten; a non-empty parameter guarantees one.
  replace_string(begin_embedding, colon, "<" + s + ":");
}

void verify_source::invalidate_embedding() {
  // "<BIBLE:18>" becomes "<ERROR/BIBLE:18>", a name verify_embedding does not match, so a later
  // run leaves the tag alone.
  insert_string("ERROR/", begin_embedding + 1);
  find_embedding_limits();
}
