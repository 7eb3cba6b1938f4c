// The block directives of the source compiler: each opens a key (or, for HTML, macros and
// scripts, reads a raw body) from its parameter.
#include <cstdlib>

#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/source_compiler.h"
#include "engine_navigate/outline_interface.h"
#include "engine_refs/bible_keys.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_refs/verse_range.h"
#include "engine_store/dictionary_interface.h"
#include "engine_store/reference_work.h"
#include "kvtopic/topics.h"

// An invalid book is reported, but the directive goes on to set_key() with the key that the
// invalid book gives. The chapter and Strong's blocks work the same way.
void Tsource_compiler::process_BEGIN_BOOK_COMMENTARY() {
  const std::string text = parameter();
  const Tbible_book book(text);
  if (!book.is_valid()) report_message("Invalid book: " + text + ".");
  set_key(SECTION_BOOK_COMMENTARY, book.as_key(), text);
}

void Tsource_compiler::process_BEGIN_CHAPTER_COMMENTARY() {
  const std::string text = parameter();
  const Tbible_chapter chapter(text);
  if (!chapter.is_valid()) report_message("Invalid chapter: " + text + ".");
  set_key(SECTION_CHAPTER_COMMENTARY, chapter.as_key(), text);
}

void Tsource_compiler::process_BEGIN_STRONGS_DEFINITION() {
  const std::string text = parameter();
  Tstrongs_number number(text);
  if (!number.is_valid()) report_message("Invalid Strong's number: " + text + ".");
  set_key(SECTION_STRONGS_TEXT, number.as_key(), text);
}

// The key is not worked out from the verses: the work adds the range to its index and gives back
// the key.
void Tsource_compiler::process_BEGIN_VERSE_COMMENTARY() {
  const std::string text = parameter();
  Tverse_range range(text);
  uint32_t key = NO_KEY;
  // The work refuses to index a range that names no verses; the key compiler then refuses the
  // missing key, so the block's lines are reported instead of stored under a wrong key.
  if (!range.is_valid())
    report_message("Invalid verse or verse range: " + text + ".");
  else
    key = rw->add_verse_range(&range);
  set_key(SECTION_VERSE_RANGE_COMMENTARY, key, text);
}

// Opens the key of a verse and keeps it in current_verse, so that a block without a parameter can
// go on to the next verse. With no valid verse before it, such a block starts at Genesis 1:1.
void Tsource_compiler::verse_walk(Tsection_id section) {
  const std::string text = parameter();
  Tbible_verse current(current_verse);
  // Worked out before current moves, since it is compared with the verse the block really names.
  const Tbible_verse expected = current + 1;
  if (text.empty()) {
    if (current.is_valid())
      ++current;
    else
      current = Tbible_verse(std::string_view("Genesis 1:1"));
  } else {
    current = Tbible_verse(std::string_view(text));
    if (!current.is_valid()) report_message("Invalid verse: " + text + ".");
  }
  current_verse = current.as_key();
  set_key(section, current.as_key(), text);
  // Only a warning, given after the key is set: if Genesis 1:5 follows Genesis 1:3, the message
  // says that 1:4 was expected and the block is still compiled under 1:5.
  if (expected.is_valid() && expected != current)
    report_warning("Encountered " + current.as_string(uint32_t(-1)) + " when expecting " +
                   expected.as_string(uint32_t(-1)) + ".");
}

void Tsource_compiler::process_BEGIN_HELP_TEXT() {
  const std::string text = parameter();
  set_key(SECTION_HELP_TEXT, compiler->index_help_topic(text.c_str()), text);
}

void Tsource_compiler::process_BEGIN_DICTIONARY_DEFINITION() {
  const std::string text = parameter();
  set_key(SECTION_DICTIONARY_TEXT, dictionary->define(text.c_str()), text);
}

void Tsource_compiler::process_BEGIN_SONG() {
  const std::string text = parameter();
  // A song has to be in song_names before its text comes. If it is not, the error is set even
  // without a logger, and the block is still opened so that its lines are compiled.
  if (!song_names->includes(text.c_str())) {
    bool abort = false;
    if (logger) place_logger.Log_Message(("Song " + text + " has not been defined").c_str(), 2, &abort);
    set_error(2);
  }
  set_key(SECTION_SONG_TEXT, compiler->index_song(text.c_str()), text);
}

void Tsource_compiler::process_BEGIN_TIMELINE_DEFINITION() {
  const std::string text = parameter();
  if (text.empty()) {
    report_message("No timeline specified for timeline definition.");
    return;
  }
  timelinedef->add_item(text.c_str());
  set_key(SECTION_TIMELINE_DATA, compiler->index_timeline(text.c_str()), text);
}

void Tsource_compiler::process_BEGIN_TOPIC_TEXT() {
  // Not const, because api_define() takes a pointer to characters it may change.
  std::string text = parameter();
  local_topic_names->add(text.c_str());
  const uint32_t key = topics->api_define(text.data());
  set_key(SECTION_TOPIC_TEXT, key, text);
  // Tested before a line of this block is compiled, so data found under the key comes from an
  // earlier text.
  if (rw->api_has_data(SECTION_TOPIC_TEXT, key))
    report_warning("Replacing topic text for: " + text);
}

void Tsource_compiler::process_BEGIN_COPYRIGHT_PAGE() {
  const std::string text = parameter();
  if (!text.empty()) report_warning("Parameter(s) ignored: " + text);
  set_key(SECTION_GENERAL_TEXT, 0, "BEGIN_COPYRIGHT_PAGE");
}

void Tsource_compiler::process_BEGIN_TITLE_PAGE() {
  const std::string text = parameter();
  if (!text.empty()) report_warning("Parameter(s) ignored: " + text);
  set_key(SECTION_GENERAL_TEXT, 1, "TITLE_PAGE");
}

// Serves the map and photo blocks. With a name, the name is added to the list and its index is the
// key. Without one, the block belongs to the partner block just before it and takes over that
// block's key, so both records are found under one number.
void Tsource_compiler::location_block(Tsection_id section, Tvalid_location_base* list, bool map,
                                      Tsection_id partner, Tsection_id other_partner,
                                      const char* missing) {
  const std::string text = parameter();
  if (!text.empty()) {
    if (list) list->add_item(text.c_str());
    const uint32_t key = map ? compiler->index_map(text.c_str()) : compiler->index_photo(text.c_str());
    set_key(section, key, text);
    return;
  }
  Tsection_api_base* current = compiler->current_section();
  const uint32_t id = current ? current->id() : uint32_t(INVALID_SECTION);
  // current_section() made this object for the caller, so it is released once its id is read.
  if (current) current->DestroySelf();
  // A block in the wrong place is reported, but still opened under the current key.
  if (id != uint32_t(partner) && id != uint32_t(other_partner)) report_message(missing);
  set_key(section, compiler->current_key(), text);
}

// Reads a level and a title, as in "2, Grace", and hangs a new node in the outline.
// outline_nodes[i] is the open node of level i, counted from 0, so the last entry is the deepest
// one.
void Tsource_compiler::process_BEGIN_OUTLINE_TEXT() {
  const std::string text = parameter();
  size_t at = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  uint32_t level = 0;
  if (at == 0) {
    report_message("No outline level specified. Format is: #BEGIN_OUTLINE_TEXT: level#, Outline Level Title");
  } else {
    // At most nine digits are read, so the number is 999999999 at the most and fits 32 bits.
    level = uint32_t(std::strtoul(text.substr(0, std::min<size_t>(at, 9)).c_str(), nullptr, 10));
  }
  // Levels count from 1 in the source and from 0 here; a written 0 is treated like 1.
  if (level > 0) --level;
  // With one node open, a written level 3 becomes 2 and is reported as skipped from 0 to 2, in
  // levels counted from 0.
  if (outline_nodes.size() < level)
    report_message("Skipped outline level from " + std::to_string(int64_t(outline_nodes.size()) - 1) + " to " +
                   std::to_string(level));
  // The character after the number (the comma) is skipped.
  std::string title = at < text.size() ? text.substr(at + 1) : "";
  const size_t first = title.find_first_not_of(' ');
  title = first == std::string::npos ? "" : title.substr(first, title.find_last_not_of(' ') - first + 1);
  // A level beyond the open ones hangs under the deepest open node.
  if (level > outline_nodes.size()) level = uint32_t(outline_nodes.size());
  // Closes the nodes at this level and below. With nodes 10, 11 and 12 open, a written level 2
  // leaves only 10; the new node becomes its child and the second entry. After the cut above, this
  // never lengthens the list.
  outline_nodes.resize(level);
  const uint32_t node = level == 0 ? outline->create_main(title.c_str())
                                   : outline->create_child(outline_nodes.back(), title.c_str());
  outline_nodes.push_back(node);
  set_key(SECTION_OUTLINE_TEXT, node, title);
}

// Stores the lines of an HTML, macro or script block as they stand, without compiling them, up to
// the next directive line or the end of the input.
void Tsource_compiler::raw_body(Tdirective_id id) {
  using enum Tdirective_id;
  struct Tkind {
    Tsection_id section;
    const char* missing;
  };
  const Tkind kind = id == BEGIN_HTML    ? Tkind{SECTION_HTML, "No html name specified for the html definition."}
                     : id == BEGIN_MACRO ? Tkind{SECTION_MACRO_SOURCE, "No macro name specified for the macro definition."}
                                         : Tkind{SECTION_SCRIPT_SOURCE, "No script name specified for the script definition."};
  const std::string text = parameter();
  if (text.empty()) {
    report_message(kind.missing);
  } else {
    const uint32_t key = id == BEGIN_HTML    ? compiler->index_html(text.c_str())
                         : id == BEGIN_MACRO ? compiler->index_macro(text.c_str())
                                             : compiler->index_script(text.c_str());
    set_key(kind.section, key, text);
    // Taken before the loop reads on, so that the warning below points to the line that opened the
    // block.
    const std::string opened = here();
    std::string body;
    bool stopped = false;
    while (has_data()) {
      status->increment(1);
      compiler->increment_line_count();
      next_line(current_line.text);
      current_line.at = 0;
      // The indent is removed from a copy only to look for the directive character; the body keeps
      // its lines with their indents.
      std::string copy = current_line.text;
      strip_indent(copy);
      if (!copy.empty() && copy[0] == directive_character) {
        // The directive line that ends the body stays in current_line, not yet carried out, and
        // body_stopped records this.
        stopped = true;
        break;
      }
      // A refused line is left out of the body; the compile fails with it.
      if (!line_bytes_allowed(current_line.text)) continue;
      // Every body keeps its line ends: the macro language reads its sources line by line.
      body += current_line.text;
      body += '\n';
    }
    // A body that no directive line ends runs to the end of its file: whatever follows in a file
    // that includes this one is not part of it.
    if (!stopped)
      report_warning_at(opened, std::string(directive_name(uint32_t(id))) + " " + text +
                                    " is not ended by a directive line: it runs to the end of the file");
    // Written straight to the work, not through the key compiler's record. The ending zero is
    // included: a body of "a" and a line feed takes three bytes, and an empty body takes one.
    rw->api_write(kind.section, key, body.c_str(), uint32_t(body.size() + 1));
    body_stopped = stopped;
  }
  // Runs with or without a name, so that the key of the raw block does not stay open for the text
  // that follows.
  set_key(SECTION_BIBLE_FOOTNOTES, 0, "");
}
