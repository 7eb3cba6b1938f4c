// Text tags that point at something: Bible references and embedded commentary, embedded topics,
// hypertext spans and topic links, pictures and places, Strong's numbers, dates, footnotes,
// pages and targets, other works, and the named objects of the work.
#include <cstdlib>
#include <cstring>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/encoder.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_refs/dates.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "kvtopic/topics.h"
#include "text_compiler_state.h"

namespace {

// A signed decimal number after leading blanks, up to the first character that is not a digit;
// a text without digits reads as 0.
int64_t decimal_value(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  // Either sign is stepped over, but only a minus sets the flag.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t value = 0;
  // The bound stops the loop long before 64 bits can overflow, yet lets a value grow past 32 bits,
  // so that as_value can still tell that it is too large. "12abc" reads as 12.
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && value < (int64_t(1) << 40))
    value = value * 10 + (s[i++] - '0');
  return negative ? -value : value;
}

// Whether s is, without regard to case, a prefix of word (the empty text included).
bool is_prefix_of(std::string_view s, const char* word) {
  if (s.size() > std::strlen(word)) return false;
  // Only s is raised to upper case, so word has to be given in capitals.
  for (size_t i = 0; i < s.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != word[i]) return false;
  return true;
}

// A value that does not fit in 32 bits, such as -1 or 4294967296, becomes 0xFFFFFFFF, the number
// that the lookups here also use for "no index".
uint32_t as_value(int64_t v) { return v < 0 || v > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(v); }

}  // namespace

// The name is copied because a view into the line has no terminating zero and api_define is given
// a writable pointer. Without a topics object the result is 0xFFFFFFFF.
uint32_t Ttext_compiler::define_topic(std::string_view name) {
  if (!topics) return 0xFFFFFFFFu;
  std::string copy(name);
  return topics->api_define(copy.data());
}

uint32_t Ttext_compiler::outline_xref(std::string_view path) {
  // The path's delimiter (its first character) becomes code 5, so that a path given with any
  // delimiter names the same cross reference.
  if (path.empty()) return 0xFFFFFFFFu;
  // Cross references live in a section of the work and not in the compiler's tables array. A work
  // without that section gives 0xFFFFFFFF, as an empty path does.
  Tstrtable_base* xrefs = rw->api_string_table_strtable(SECTION_OUTLINE_XREFS);
  if (!xrefs) return 0xFFFFFFFFu;
  std::string normal(path);
  // Copied out before the loop, which overwrites the first character itself. "/a/b" and "|a|b"
  // both turn into \x05a\x05b and so share one entry.
  const char delimiter = normal[0];
  for (char& c : normal)
    if (c == delimiter) c = '\x05';
  if (!xrefs->includes(normal.c_str())) xrefs->add(normal.c_str());
  return xrefs->index(normal.c_str());
}

// A single verse is written directly by its key, while a real range goes through an encoder. False
// means that the item was not written, and the callers stop there.
bool Ttext_compiler::write_verse_item(Tverse_range& range) {
  if (range.is_verse()) return append(VERSE, range.first_key());
  return through_encoder([&range](Tencoder& e) { e.add_verse_range(range); });
}

// The common shape of an embedded object: first its range number as the embedding type, then its
// value in that very range. The pending space is set only when both were written and the tag asks
// for it.
void Ttext_compiler::simple_object(uint32_t range, uint32_t value, bool space) {
  if (append(EMBEDDING_TYPE, range) && append(range, value) && space) space_pending = true;
}

// Decides by the last REFERENCE_WORK tag where the name in token is filed. Without such a tag it
// goes to the unqualified list, with this work's short or full name to own_work, and with another
// work's name to neither.
void Ttext_compiler::file_qualified(Iunsorted_string_table* unqualified,
                                    Iunsorted_string_table* own_work) {
  const std::string name(token);
  if (!qualified_reference) {
    unqualified->add(name.c_str());
  } else {
    const char* short_name = rw->api_short_name();
    const char* full_name = rw->api_full_name();
    if ((short_name && qualified_reference_name == short_name) ||
        (full_name && qualified_reference_name == full_name))
      own_work->add(name.c_str());
  }
  // Cleared on every path, so that a work name qualifies a single object and does not leak into
  // the following ones.
  qualified_reference = false;
  qualified_reference_name.clear();
}

// Pairs tags by their parameter text, without regard to nesting. BEGIN_TOPIC with "Moses" files
// "BEGIN_TOPIC: Moses" and the END_TOPIC with "Moses" removes it. An end that finds no begin files
// its own entry, so whatever remains in the table is what verify_match reports.
void Ttext_compiler::match(Iunsorted_string_table* table, const char* begin_text,
                           const char* end_text, bool end) {
  const std::string parameter(token);
  const std::string begin_entry = begin_text + parameter;
  if (!end) {
    table->add(begin_entry.c_str());
    return;
  }
  if (!table->includes(begin_entry.c_str())) {
    table->add((end_text + parameter).c_str());
    return;
  }
  while (table->includes(begin_entry.c_str())) table->remove(table->index(begin_entry.c_str()));
}

// --- Bible references ----------------------------------------------------------------------

void Ttext_compiler::process_BIBLE() {
  Tbible_reference_list list{std::string_view(token)};
  if (list.count() == 0) return fail(TC_BIBLE_REFERENCE, "Invalid bible reference: " + whole_tag());
  // In hidden mode nothing is shown, so each verse of each range is written on its own as a
  // HIDDEN_VERSE, with no embedding type, format or pending space.
  if (hidden_mode) {
    for (int i = 0; i < list.count(); ++i) {
      const Tverse_range* r = list.at(i);
      // The second condition ends the loop for a range whose last key is 0xFFFFFFFF: v could never
      // exceed that key and would wrap round to 0.
      for (uint32_t v = r->first_key(); v <= r->last_key() && v != 0xFFFFFFFFu; ++v)
        if (!append(HIDDEN_VERSE, v)) return;
    }
    return;
  }
  if (!append(EMBEDDING_TYPE, VERSE)) return;
  // Only the first switch counts. With no switch, or with an unknown one, next_switch gives
  // INVALID_SWITCH and no format is written.
  switch (next_switch()) {
    case CHAPTER_VERSE:
      if (!append(VERSE_FORMAT, VERSE_FORMAT_CHAPTER_VERSE)) return;
      break;
    case VERSE_ONLY:
      if (!append(VERSE_FORMAT, VERSE_FORMAT_VERSE_ONLY)) return;
      break;
    default:
      break;
  }
  for (int i = 0; i < list.count(); ++i)
    if (!write_verse_item(*list.at(i))) return;
  space_pending = true;
}

// Begin and end write the same shape: the control, the number of references, then the references
// themselves. Each failure also logs which of the two tags was being compiled.
void Ttext_compiler::embedded_commentary(bool end) {
  const char* caller = end ? " Called from END_COMMENTARY" : " process_BEGIN_COMMENTARY";
  Tbible_reference_list list{std::string_view(token)};
  if (list.count() == 0) {
    fail(TC_BIBLE_REFERENCE, "Invalid bible reference: " + whole_tag());
    return log(caller);
  }
  // The count goes ahead of the items, since each of them may be a single verse or an encoded
  // range.
  if (!append(CONTROL, end ? CONTROL_CONTENT_END : CONTROL_CONTENT_BEGIN) ||
      !append(PARAMETER, uint32_t(list.count())))
    return log(caller);
  for (int i = 0; i < list.count(); ++i) {
    if (!write_verse_item(*list.at(i))) {
      log("Embedded commentary verse range error");
      return log(caller);
    }
  }
  // Reached only when the whole tag was written. The pairing uses the parameter's text, not the
  // parsed verses, so an end tag has to word its reference as the begin tag did.
  match(text_compiler_class()._commentary_match, "BEGIN_COMMENTARY: ", "END_COMMENTARY: ", end);
}

// Has the layout of embedded_commentary with a fixed count of 1, as a tag names one topic. The
// pairing is skipped if any of the appends fails.
void Ttext_compiler::embedded_topic(bool end) {
  if (append(CONTROL, end ? CONTROL_CONTENT_END : CONTROL_CONTENT_BEGIN) && append(PARAMETER, 1) &&
      append(TOPIC, define_topic(token)))
    match(text_compiler_class()._topic_match, "BEGIN_TOPIC: ", "END_TOPIC: ", end);
}

// --- Hypertext and topics ------------------------------------------------------------------

bool Ttext_compiler::begin_hypertext(const char* message) {
  // Marks the shared state as open and reports message if a span was open already. The state spans
  // lines and compilers, so the begin tags call this only after their appends have succeeded.
  return flip(text_compiler_class().hypertext_state, false, TC_HYPERTEXT, message);
}

void Ttext_compiler::process_BEGIN_HYPERTEXT() {
  if (append(CONTROL, CONTROL_BEGIN_HYPERTEXT))
    begin_hypertext("BEGIN_HYPERTEXT without an END_HYPERTEXT");
}

// The span's control comes first, then the object that the span leads to. The outline and topic
// variants below follow the same order.
void Ttext_compiler::process_BEGIN_HELP_HYPERTEXT() {
  if (append(CONTROL, CONTROL_BEGIN_HYPERTEXT) && append(EMBEDDING_TYPE, HELP) &&
      append(HELP, index_help_topic(std::string(token).c_str())))
    begin_hypertext("BEGIN_HELP_HYPERTEXT without a END_HELP_HYPERTEXT");
}

void Ttext_compiler::process_BEGIN_OUTLINE_HYPERTEXT() {
  if (append(CONTROL, CONTROL_BEGIN_HYPERTEXT) && append(EMBEDDING_TYPE, OUTLINE) &&
      append(OUTLINE, outline_xref(token)))
    begin_hypertext("BEGIN_OUTLINE_HYPERTEXT without an END_OUTLINE_HYPERTEXT");
}

void Ttext_compiler::process_BEGIN_TOPIC_HYPERTEXT() {
  if (append(CONTROL, CONTROL_BEGIN_HYPERTEXT) && append(EMBEDDING_TYPE, TOPIC) &&
      append(TOPIC, define_topic(token)))
    begin_hypertext("BEGIN_TOPIC_HYPERTEXT without an END_TOPIC_HYPERTEXT");
}

// Closes a span whichever of the four begin tags opened it, because the shared flag records only
// that one is open.
void Ttext_compiler::process_END_HYPERTEXT() {
  if (append(CONTROL, CONTROL_END_HYPERTEXT))
    flip(text_compiler_class().hypertext_state, true, TC_HYPERTEXT,
         "END_HYPERTEXT without a BEGIN_HYPERTEXT");
}

// Inside a hypertext span that is already open, the tag adds just the topic reference. Elsewhere
// it builds a complete span itself: begin, reference, the name as visible text in its own text
// type, and end.
void Ttext_compiler::process_TOPIC() {
  const bool own_span = !text_compiler_class().hypertext_state;
  if (own_span && !append(CONTROL, CONTROL_BEGIN_HYPERTEXT)) return;
  // The nested run below reads its text from this copy, so the copy has to live until the saved
  // views are back in place.
  const std::string name(token);
  // The work may lack any of these three objects, hence the test for null. Those present are told
  // of the topic before anything can fail.
  for (Tvalid_location_base* list : {mapdef, photodef, timelinedef})
    if (list) list->add_topic(name.c_str());
  // Has to come before the nested run, because the filing reads token and uses up the work name of
  // a preceding REFERENCE_WORK tag.
  file_qualified(text_compiler_class()._external_topics, text_compiler_class()._internal_topics);
  if (!append(EMBEDDING_TYPE, TOPIC) || !append(TOPIC, define_topic(name))) return;
  space_pending = true;
  if (!own_span) return;
  // The topic's name is the span's visible text, compiled as words in the text type "Topic".
  open_text_type("Topic");
  if (!ok()) return;
  // Tags inside the name would leave the tag views pointing into it: the tag being read and the
  // line's position are restored afterwards.
  const std::string_view rest_of_line = text, saved_directive = directive, saved_switches = switches,
                         saved_token = token;
  const char* saved_begin = tag_begin;
  const char* saved_end = tag_end;
  // The name takes the place of the line's remaining text, so the ordinary line steps compile it
  // as if it had stood there.
  text = name;
  run_line_steps();
  text = rest_of_line;
  directive = saved_directive;
  switches = saved_switches;
  token = saved_token;
  tag_begin = saved_begin;
  tag_end = saved_end;
  succeed();  // an error inside the name is not kept
  // Undoes the step that open_text_type took. Starting at priority 2, it wrote 2 and went to 3;
  // now the priority returns to 2 and is written again, which ends the text type before the span
  // is closed.
  --priority;
  if (append(PRIORITY, priority)) append(CONTROL, CONTROL_END_HYPERTEXT);
}

// --- Objects -------------------------------------------------------------------------------

void Ttext_compiler::process_HELP() {
  simple_object(HELP, index_help_topic(std::string(token).c_str()), true);
}
void Ttext_compiler::process_OUTLINE() { simple_object(OUTLINE, outline_xref(token), true); }
void Ttext_compiler::process_QUESTION() {
  simple_object(QUESTION_TEXT, index_question(std::string(token).c_str()), true);
}
// The one object in this group that passes false and so leaves the pending space as it was.
void Ttext_compiler::process_LAUNCH() {
  simple_object(LAUNCH, index_launch(std::string(token).c_str()), false);
}
void Ttext_compiler::process_SYMBOL() {
  simple_object(SYMBOL, index_symbol(std::string(token).c_str()), true);
}
void Ttext_compiler::process_MACRO() {
  simple_object(RANGE_MACRO, index_macro(std::string(token).c_str()), true);
}
void Ttext_compiler::process_SCRIPT() {
  simple_object(RANGE_SCRIPT, index_script(std::string(token).c_str()), true);
}
void Ttext_compiler::process_SONG() {
  simple_object(RANGE_SONG, index_song(std::string(token).c_str()), true);
}
// Links use the same name table as process_TARGET, and index_target adds unknown names, so a link
// may stand before the target it names.
void Ttext_compiler::process_LINK() {
  simple_object(RANGE_LINK, index_target(std::string(token).c_str()), true);
}
void Ttext_compiler::process_MEDIA() {
  simple_object(RANGE_MEDIA, index_media(std::string(token).c_str()), true);
}

// Adds the text without asking first whether it is there, unlike index_in. If the table is absent,
// the index stays 0xFFFFFFFF and is handed on to the append.
void Ttext_compiler::process_ERROR_TEXT() {
  Tstrtable_base* errors = tables[T_ERROR_TEXT];
  const std::string parameter(token);
  uint32_t index = 0xFFFFFFFFu;
  if (errors) {
    errors->add(parameter.c_str());
    index = errors->index(parameter.c_str());
  }
  simple_object(ERROR_TEXT, index, true);
}

// Only the marker's index is written, with no embedding type before it and no change to the
// pending space.
void Ttext_compiler::process_MARKER() {
  Tstrtable_base* markers = tables[T_MARKER_NAMES];
  const std::string parameter(token);
  uint32_t index = 0xFFFFFFFFu;
  if (markers) {
    markers->add(parameter.c_str());
    index = markers->index(parameter.c_str());
  }
  append(MARKER, index);
}

// Remembers the work for the next topic, bitmap, photo or location tag, whose call of
// file_qualified uses the name and clears it.
void Ttext_compiler::process_REFERENCE_WORK() {
  qualified_reference = true;
  qualified_reference_name = std::string(token);
  append(REFERENCE_WORK, index_reference_work(qualified_reference_name.c_str()));
}

// Both arguments of file_qualified are the same list: a bitmap is filed whether it has no work
// name or this work's own, and left out if it belongs to another work. ok() is asked because
// simple_object returns nothing.
void Ttext_compiler::process_BITMAP() {
  const uint32_t index = index_bitmap(std::string(token).c_str());
  simple_object(BITMAP, index, true);
  if (ok()) file_qualified(text_compiler_class()._unqualified_bitmaps,
                           text_compiler_class()._unqualified_bitmaps);
}

void Ttext_compiler::process_PHOTO() {
  const uint32_t index = index_photo(std::string(token).c_str());
  simple_object(PHOTO, index, true);
  if (ok()) file_qualified(text_compiler_class()._unqualified_photos,
                           text_compiler_class()._unqualified_photos);
}

// A location has to contain a semicolon. Without one the tag gives only a warning and leaves no
// trace in the text or in the tables.
void Ttext_compiler::process_LOCATION() {
  if (token.find(';') == std::string_view::npos)
    return warn("Location is missing: " + std::string(token));
  if (append(EMBEDDING_TYPE, LOCATION) && append(LOCATION, index_location(std::string(token).c_str())))
    file_qualified(text_compiler_class()._unqualified_locations,
                   text_compiler_class()._unqualified_locations);
}

void Ttext_compiler::process_STRONGS() {
  const std::string parameter(token);
  Tstrongs_number number(parameter);
  if (!number.is_valid()) return fail(TC_STRONGS_OR_KEY, "Invalid Strongs number: " + parameter);
  simple_object(STRONGS, number.as_key(), true);
}

void Ttext_compiler::process_DATE_RANGE() {
  Tdate_range range{std::string_view(token)};
  if (!range.is_valid()) return fail(TC_DATE_RANGE, "Invalid date range: " + std::string(token));
  // The range is written as the index that date_key_index gives for its key, not as the key
  // itself.
  simple_object(DATE_RANGE, date_key_index(range.as_key()), false);
}

// --- Pages, targets and footnotes ----------------------------------------------------------

namespace {
constexpr uint32_t kTargetsItem = 51, kPagesItem = 52, kFootnotesItem = 44;
// The value an entry has while nothing is defined there. Its three fields correspond to the
// section, key and paragraph that targets and pages record.
constexpr uint32_t kUnsetLocation[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr uint32_t kUnsetFootnote[2] = {INVALID_SECTION, 0xFFFFFFFFu};
}  // namespace

// Records where the target stands before writing it, so a target that is refused as a second
// definition leaves no object in the text.
void Ttext_compiler::process_TARGET() {
  const uint32_t i = index_target(std::string(token).c_str());
  // Only an index that its range can hold gets an entry.
  if (i >= UintConverter->count(RANGE_TARGET)) return (void)append(RANGE_TARGET, i);
  const uint32_t entry[3] = {uint32_t(section), key, uint32_t(paragraph)};
  if (!set_location(kTargetsItem, i, 3, kUnsetLocation, entry, true))
    return fail(TC_DEFINED_TWICE, "Target is defined more than once: " + whole_tag());
  simple_object(RANGE_TARGET, i, true);
}

// Here the object is written first and the place recorded afterwards, the reverse of
// process_TARGET. last_page therefore already names this page when a second definition is
// reported.
void Ttext_compiler::process_PAGE() {
  const uint32_t i = index_page(std::string(token).c_str());
  if (!append(EMBEDDING_TYPE, RANGE_PAGE) || !append(RANGE_PAGE, i)) return;
  last_page = int32_t(i);
  const uint32_t entry[3] = {uint32_t(section), key, uint32_t(paragraph)};
  if (!set_location(kPagesItem, i, 3, kUnsetLocation, entry, true))
    return fail(TC_DEFINED_TWICE, "Page is defined more than once: " + whole_tag());
  space_pending = true;
}

// The parameter is a page name with an optional place after the first comma. "12" gives selector
// 0, "12,BOTTOM" gives 1 and "12,3" gives 4.
void Ttext_compiler::process_GOTO_PAGE() {
  if (!append(EMBEDDING_TYPE, RANGE_GOTO_PAGE)) return;
  const size_t comma = token.find(',');
  std::string_view name = token.substr(0, comma);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const uint32_t i = index_page(std::string(name).c_str());
  if (!append(RANGE_GOTO_PAGE, i)) return;
  last_page = int32_t(i);
  uint32_t selector = 0;
  if (comma != std::string_view::npos) {
    const std::string_view rest = token.substr(comma + 1);
    // Any beginning of the word will do, in either case, so "12,b" means the bottom. An empty text
    // after the comma is a prefix of both words and counts as BOTTOM, which is tested first.
    if (is_prefix_of(rest, "BOTTOM")) {
      selector = 1;
    } else if (is_prefix_of(rest, "TOP")) {
      selector = 0;
    } else {
      const int64_t n = decimal_value(rest);
      // decimal_value returns 0 for a text without digits too, so only the exact text "0" is
      // accepted as a real zero. Anything else gives a warning and selector 1.
      if (n == 0 && rest != "0") {
        warn("Invalid paragraph specified in GOTO_PAGE");
        selector = 1;
      } else {
        // Numbers are shifted up by one because 0 already stands for the top of the page.
        selector = as_value(n + 1);
      }
    }
  }
  if (append(CONTROL, selector)) space_pending = true;
}

void Ttext_compiler::process_FOOTNOTE() {
  if (!append(EMBEDDING_TYPE, RANGE_FOOTNOTE)) return;
  const int64_t n = decimal_value(token);
  // A negative number names no footnote.
  if ((n == 0 && token != "0") || n < 0) return fail(TC_FOOTNOTE, "Invalid footnote key: " + whole_tag());
  // A number beyond 32 bits is handed over as 0xFFFFFFFF. Once this append has succeeded, the cast
  // to 32 bits below loses nothing.
  if (!append(RANGE_FOOTNOTE, as_value(n))) return;
  const uint32_t entry[2] = {uint32_t(section), key};
  set_location(kFootnotesItem, uint32_t(n), 2, kUnsetFootnote, entry, false);
  // The other objects that touch the pending space set it; a footnote clears it.
  space_pending = false;
}
