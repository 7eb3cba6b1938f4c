// The text compiler's name tables (the work's string tables that compiled text indexes), its
// file-name lists, and the end-of-file checks over the class-wide lists.
#include <cstring>

#include "engine_kvcomp/text_compiler.h"
#include "text_compiler_state.h"

// Finds name in one of the work's tables and adds it first when it is absent, so a name met again
// is looked up and not added a second time. A null name is filed as the empty string. The result
// is a position in that table, which the callers write into the compiled text.
uint32_t Ttext_compiler::index_in(Ttable table, const char* name) {
  Tstrtable_base* t = tables[table];
  if (!t) return 0xFFFFFFFFu;  // the work has no such table: the append refuses it
  if (!name) name = "";
  if (!t->includes(name)) t->add(name);
  return t->index(name);
}

// The index_ methods from here to index_target differ only in the table they hand to index_in.
// None is a pure query: asking for the index of an unknown name makes the table grow.
uint32_t Ttext_compiler::index_additional_text_names(const char* name) {
  return index_in(T_ADDITIONAL_TEXT_NAMES, name);
}
uint32_t Ttext_compiler::index_bitmap(const char* name) { return index_in(T_BITMAP_NAMES, name); }
uint32_t Ttext_compiler::index_genealogy(const char* name) {
  return index_in(T_GENEALOGY_NAMES, name);
}
uint32_t Ttext_compiler::index_help_topic(const char* name) { return index_in(T_HELP_NAMES, name); }
uint32_t Ttext_compiler::index_html(const char* name) { return index_in(T_HTML_NAMES, name); }
uint32_t Ttext_compiler::index_local_word(const char* name) { return index_in(T_LOCAL_WORDS, name); }
uint32_t Ttext_compiler::index_local_word_ex(const char* name) {
  return index_in(T_LOCAL_WORDS_EX, name);
}
uint32_t Ttext_compiler::index_launch(const char* name) {
  return index_in(T_LAUNCH_PROGRAM_NAMES, name);
}
uint32_t Ttext_compiler::index_location(const char* name) { return index_in(T_LOCATIONS, name); }
uint32_t Ttext_compiler::index_macro(const char* name) { return index_in(T_MACRO_NAMES, name); }
uint32_t Ttext_compiler::index_map(const char* name) { return index_in(T_MAP_NAMES, name); }
uint32_t Ttext_compiler::index_media(const char* name) { return index_in(T_MEDIA_NAMES, name); }
uint32_t Ttext_compiler::index_page(const char* name) { return index_in(T_PAGES, name); }
uint32_t Ttext_compiler::index_paragraph_type(const char* name) {
  return index_in(T_PARAGRAPH_TYPE_NAMES, name);
}
uint32_t Ttext_compiler::index_photo(const char* name) { return index_in(T_PHOTO_NAMES, name); }
uint32_t Ttext_compiler::index_question(const char* name) { return index_in(T_QUESTION_TEXT, name); }
uint32_t Ttext_compiler::index_reference_work(const char* name) {
  return index_in(T_REFERENCE_WORK_NAMES, name);
}
uint32_t Ttext_compiler::index_script(const char* name) { return index_in(T_SCRIPT_NAMES, name); }
uint32_t Ttext_compiler::index_song(const char* name) { return index_in(T_SONG_NAMES, name); }
uint32_t Ttext_compiler::index_symbol(const char* name) { return index_in(T_SYMBOL_NAMES, name); }
uint32_t Ttext_compiler::index_text_type(const char* name) {
  return index_in(T_TEXT_TYPE_NAMES, name);
}
uint32_t Ttext_compiler::index_timeline(const char* name) {
  return index_in(T_TIMELINE_NAMES, name);
}
uint32_t Ttext_compiler::index_target(const char* name) { return index_in(T_TARGET_NAMES, name); }

// Unlike the methods above, this one only looks up and adds nothing. A missing table, a null name
// and an unknown name all give -1, which is why the result is signed.
int32_t Ttext_compiler::index_footnote_set(const char* name) {
  Tstrtable_base* t = tables[T_FOOTNOTE_SET_NAMES];
  if (!t || !name || !t->includes(name)) return -1;
  return int32_t(t->index(name));
}

// Either files a new entry or confirms an old one. A repeated call with the same index and the
// same name succeeds, so a bitmap may be declared again as long as its file stays the same.
TUEC Ttext_compiler::add_bitmap_file_name(uint32_t index, const char* name) {
  // The file-name table runs parallel to the bitmap-name table: entry i is the file of bitmap i.
  Tstrtable_base* files = tables[T_BITMAP_FILE_NAMES];
  if (!name) name = "";
  if (!files) {
    fail(TC_BITMAP_OUT_OF_SYNC, std::string("Error in adding bitmap file name ") + name +
                                    ".  Out of sync between bitmap file names & bitmap names");
    return last_error;
  }
  if (!files->has_index(index)) {
    files->add(name);
    // The table chooses the position of an added name, so it is compared with the index asked for.
    // If the new name lands at 3 while the caller asked for 5, the two tables no longer run
    // parallel and the call fails.
    if (files->index(name) != index) {
      fail(TC_BITMAP_OUT_OF_SYNC, std::string("Error in adding bitmap file name ") + name +
                                      ".  Out of sync between bitmap file names & bitmap names");
      return last_error;
    }
  } else if (std::strcmp((*files)[index], name) != 0) {
    // The comparison is exact, case included: the same file spelled in another case counts as a
    // second, conflicting definition.
    fail(TC_BITMAP_DEFINED, std::string("Bitmap ") + name + " has already been defined");
    return last_error;
  }
  succeed();
  return last_error;
}

// Song files are kept in one string, each name preceded by the character 1, and not in a string
// table. Adding "a" and then "b" appends \x01a\x01b. The index is ignored, so the order of the
// calls alone decides the position of a name. A null name still adds its delimiter and so keeps a
// place.
TUEC Ttext_compiler::add_song_file_name(uint32_t, const char* name) {
  read_file_names();
  song_file_names += '\x01';
  song_file_names += name ? name : "";
  succeed();
  return last_error;
}

// Works as add_song_file_name does, on the string of media files: the order of the calls counts,
// not the index.
TUEC Ttext_compiler::add_media_file_name(uint32_t, const char* name) {
  read_file_names();
  media_file_names += '\x01';
  media_file_names += name ? name : "";
  succeed();
  return last_error;
}

// An empty table means that every begin found its end. Otherwise the message is the header
// followed by one line per leftover entry, and the table is then emptied, so that the next check
// starts afresh and a second call in a row reports a match.
bool Ttext_compiler::verify_match(Iunsorted_string_table* table, const char* header,
                                  char** message) {
  verify_message.clear();
  // Taken before the table is emptied below, since the count is zero afterwards in both cases.
  const bool matched = table->count() == 0;
  if (!matched) {
    verify_message = header;
    for (uint32_t i = 0; i < table->count(); ++i)
      verify_message += std::string("\n<") + (*table)[i] + ">";
    while (table->count() != 0) table->remove(table->count() - 1);
  }
  // The caller gets a pointer into verify_message, not a copy. The next check overwrites that
  // string, so the text has to be used or copied before then. After a match it points at an empty
  // text.
  if (message) *message = verify_message.data();
  return matched;
}

// The entries come from match(), which embedded_commentary calls. The list is shared, so the check
// covers the tags of all compilers since it was last emptied.
bool Ttext_compiler::verify_embedded_commentaries(char** message) {
  return verify_match(text_compiler_class()._commentary_match,
                      "The following commentary tags are unmatched:", message);
}

bool Ttext_compiler::verify_embedded_topics(char** message) {
  return verify_match(text_compiler_class()._topic_match, "The following topic tags are unmatched:",
                      message);
}

// Moves a class-wide list to the caller: a copy goes to out, then the list is emptied from its
// end. With a null out the names are simply dropped.
void Ttext_compiler::take_list(Iunsorted_string_table* list, Iunsorted_string_table* out) {
  // The cast selects the assignment of the base class, which works on the string table itself.
  if (out) *static_cast<Tstrtable_base*>(out) = *list;
  while (list->count() != 0) list->remove(list->count() - 1);
}

// Fetching clears the shared list, so a second call yields nothing until further tags have filed
// names.
void Ttext_compiler::get_unqualified_bitmaps(Iunsorted_string_table* out) {
  take_list(text_compiler_class()._unqualified_bitmaps, out);
}
void Ttext_compiler::get_unqualified_locations(Iunsorted_string_table* out) {
  take_list(text_compiler_class()._unqualified_locations, out);
}
void Ttext_compiler::get_unqualified_photos(Iunsorted_string_table* out) {
  take_list(text_compiler_class()._unqualified_photos, out);
}
// process_TOPIC fills both lists: a topic tag without a preceding work name goes to the external
// list, one qualified with this work's own name to the internal list.
void Ttext_compiler::get_topics(Iunsorted_string_table* out, bool internal) {
  take_list(internal ? text_compiler_class()._internal_topics
                     : text_compiler_class()._external_topics,
            out);
}

// Targets and pages are copied from the work's own tables, which stay as they are, in contrast to
// the lists that take_list empties. If the table is absent, out is left untouched.
void Ttext_compiler::get_targets(Iunsorted_string_table* out) {
  if (out && tables[T_TARGET_NAMES]) *static_cast<Tstrtable_base*>(out) = *tables[T_TARGET_NAMES];
}
void Ttext_compiler::get_pages(Iunsorted_string_table* out) {
  if (out && tables[T_PAGES]) *static_cast<Tstrtable_base*>(out) = *tables[T_PAGES];
}

// This and the accessors below return the shared list itself. A change made through the pointer is
// seen by every compiler and by the end-of-file checks.
Iunsorted_string_table* Ttext_compiler::commentary_match() {
  return text_compiler_class()._commentary_match;
}
Iunsorted_string_table* Ttext_compiler::topic_match() { return text_compiler_class()._topic_match; }
Iunsorted_string_table* Ttext_compiler::internal_topics() {
  return text_compiler_class()._internal_topics;
}
Iunsorted_string_table* Ttext_compiler::external_topics() {
  return text_compiler_class()._external_topics;
}
Iunsorted_string_table* Ttext_compiler::unqualified_bitmaps() {
  return text_compiler_class()._unqualified_bitmaps;
}
Iunsorted_string_table* Ttext_compiler::unqualified_locations() {
  return text_compiler_class()._unqualified_locations;
}
Iunsorted_string_table* Ttext_compiler::unqualified_photos() {
  return text_compiler_class()._unqualified_photos;
}
