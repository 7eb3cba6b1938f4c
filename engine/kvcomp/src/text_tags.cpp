// Text tags: reading a tag, the tag and switch name tables, the tag states shared by every text
// compiler, and the tags that shape text (tables, cells, hidden text, popup lists, autotag spans,
// text types, languages, paragraph types, breaks, literal characters, hot spots, scales, phrases).
#include <strings.h>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/text_compiler.h"
#include "text_compiler_state.h"

namespace {

// The position of a name is its id, so the order has to match the ET_ constants and the table in
// handlers(). Short forms such as BTT, TT, NL and PP have ids of their own, although they share a
// handler with the long name, and are therefore counted separately.
constexpr const char* kEmbeddingNames[ET_INVALID] = {
    "ADDITIONAL", "BEGIN_AUTOTAG_DISABLE", "BEGIN_CELL", "BEGIN_COMMENTARY",
    "BEGIN_HELP_HYPERTEXT", "BEGIN_HIDDEN", "BEGIN_HYPERTEXT", "BEGIN_OUTLINE_HYPERTEXT",
    "BEGIN_POPUP_LIST", "BEGIN_TABLE", "BEGIN_TEXT_TYPE", "BTT", "TT", "BEGIN_TOPIC",
    "BEGIN_TOPIC_HYPERTEXT", "BIBLE", "BIBLIOGRAPHY", "BITMAP", "CHAR", "DATE_RANGE",
    "END_AUTOTAG_DISABLE", "END_CELL", "END_COMMENTARY", "END_HIDDEN", "END_HYPERTEXT",
    "END_POPUP_LIST", "END_TABLE", "END_TEXT_TYPE", "ETT", "END_TOPIC", "ERROR", "GENERAL",
    "HELP", "LAUNCH", "LOCATION", "MARK", "MARKER", "NEW_LINE", "HORIZONTAL_LINE", "NEW_ROW",
    "NL", "OUTLINE", "PARAGRAPH_TYPE", "PARAGRAPH", "PP", "PHOTO", "PHRASE", "QUESTION",
    "RECTANGLE", "REFERENCE_WORK", "REM", "SCALE", "STRONGS", "SYMBOL", "TAB", "TOPIC",
    "BEGIN_LESSON", "ENGLISH", "GREEK", "HEBREW", "PAGE", "MACRO", "SCRIPT", "FOOTNOTE",
    "TRANSLITERATED_GREEK", "TRANSLITERATED_HEBREW", "TRANSLITERATED_SEMITIC", "TRANSLITERATED",
    "LINK", "TARGET", "GOTO_PAGE", "SONG", "MEDIA"};

// Throws instead of returning null. The members of the class state can thus be used without a test
// everywhere else.
Iunsorted_string_table* new_list() {
  Iunsorted_string_table* t = _create_unsrttbl(false, true);
  if (!t) throw Xfatal("A class-wide list of the text compiler cannot be made");
  return t;
}

// Strips spaces only, not tabs. The result is still a view into the same text and lives no longer
// than that text.
std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

Ttext_compiler_class_state::Ttext_compiler_class_state()
    : _embedding_names(new_list()),
      _switch_names(new_list()),
      _commentary_match(new_list()),
      _topic_match(new_list()),
      _internal_topics(new_list()),
      _external_topics(new_list()),
      _unqualified_bitmaps(new_list()),
      _unqualified_locations(new_list()),
      _unqualified_photos(new_list()) {}

// The tables are released through their own DestroySelf. A list added to the class has to be
// entered here as well as in the constructor.
Ttext_compiler_class_state::~Ttext_compiler_class_state() {
  for (Iunsorted_string_table* t :
       {_embedding_names, _switch_names, _commentary_match, _topic_match, _internal_topics,
        _external_topics, _unqualified_bitmaps, _unqualified_locations, _unqualified_photos})
    t->DestroySelf();
}

// The state is built on the first call, and the language guarantees that this happens once even if
// several threads arrive together. That guarantee covers the construction, not later changes to
// the lists.
Ttext_compiler_class_state& text_compiler_class() {
  static Ttext_compiler_class_state state;
  return state;
}

// Has to run before tags are compiled: embedding_id searches the table filled here, and until then
// process_embedding refuses every tag name as unknown.
void Ttext_compiler::initialize() {
  Ttext_compiler_class_state& s = text_compiler_class();
  // Placeholders first, then each name at its id; a second call appends further placeholders
  // behind the names, which keep their ids.
  for (uint32_t id = 0; id < ET_INVALID; ++id) s._embedding_names->add("*");
  for (uint32_t id = 0; id < ET_INVALID; ++id) s._embedding_names->replace(id, kEmbeddingNames[id]);
  // Two places for the two switches. next_switch returns a position in this table, which
  // process_BIBLE compares with the constants CHAPTER_VERSE and VERSE_ONLY, so each name has to
  // stand at its constant.
  s._switch_names->add("*");
  s._switch_names->add("*");
  s._switch_names->replace(CHAPTER_VERSE, "CHAPTER_VERSE");
  s._switch_names->replace(VERSE_ONLY, "VERSE_ONLY");
}

// The getters and resets act on the state common to all compilers. A reset forces the state to
// closed without reporting a tag that was left open.
bool Ttext_compiler::get_autotag_state() { return text_compiler_class().autotag_state; }
void Ttext_compiler::reset_autotag_state() { text_compiler_class().autotag_state = false; }
bool Ttext_compiler::get_cell_state() { return text_compiler_class().cell_state; }
void Ttext_compiler::reset_cell_state() { text_compiler_class().cell_state = false; }
bool Ttext_compiler::get_hypertext_state() { return text_compiler_class().hypertext_state; }
void Ttext_compiler::reset_hypertext_state() { text_compiler_class().hypertext_state = false; }
bool Ttext_compiler::get_popuplist_state() { return text_compiler_class().popup_list_state; }
void Ttext_compiler::reset_popuplist_state() { text_compiler_class().popup_list_state = false; }

Iunsorted_string_table* Ttext_compiler::embedding_names() {
  return text_compiler_class()._embedding_names;
}
Iunsorted_string_table* Ttext_compiler::switch_names() { return text_compiler_class()._switch_names; }

// --- Reading a tag -------------------------------------------------------------------------

const std::array<Ttext_compiler::Thandler, ET_INVALID>& Ttext_compiler::handlers() {
  using T = Ttext_compiler;
  // Runs parallel to kEmbeddingNames: entry i handles the name at i, and a new tag needs an entry
  // at the same position in both. Too few entries would still compile, leaving null pointers at
  // the end.
  static const std::array<Thandler, ET_INVALID> table = {
      &T::process_ADDITIONAL, &T::process_BEGIN_AUTOTAG_DISABLE, &T::process_BEGIN_CELL,
      &T::process_BEGIN_COMMENTARY, &T::process_BEGIN_HELP_HYPERTEXT, &T::process_BEGIN_HIDDEN,
      &T::process_BEGIN_HYPERTEXT, &T::process_BEGIN_OUTLINE_HYPERTEXT,
      &T::process_BEGIN_POPUP_LIST, &T::process_BEGIN_TABLE, &T::process_BEGIN_TEXT_TYPE,
      &T::process_BEGIN_TEXT_TYPE, &T::process_BEGIN_TEXT_TYPE, &T::process_BEGIN_TOPIC,
      &T::process_BEGIN_TOPIC_HYPERTEXT, &T::process_BIBLE, &T::process_BIBLIOGRAPHY,
      &T::process_BITMAP, &T::process_CHAR, &T::process_DATE_RANGE,
      &T::process_END_AUTOTAG_DISABLE, &T::process_END_CELL, &T::process_END_COMMENTARY,
      &T::process_END_HIDDEN, &T::process_END_HYPERTEXT, &T::process_END_POPUP_LIST,
      &T::process_END_TABLE, &T::process_END_TEXT_TYPE, &T::process_END_TEXT_TYPE,
      &T::process_END_TOPIC, &T::process_ERROR_TEXT, &T::process_GENERAL, &T::process_HELP,
      &T::process_LAUNCH, &T::process_LOCATION, &T::process_MARK, &T::process_MARKER,
      &T::process_NEW_LINE, &T::process_HORIZONTAL_LINE, &T::process_NEW_ROW,
      &T::process_NEW_LINE, &T::process_OUTLINE, &T::process_PARAGRAPH_TYPE,
      &T::process_PARAGRAPH_TYPE, &T::process_PARAGRAPH_TYPE, &T::process_PHOTO,
      &T::process_PHRASE, &T::process_QUESTION, &T::process_RECTANGLE,
      &T::process_REFERENCE_WORK, &T::process_REM, &T::process_SCALE, &T::process_STRONGS,
      &T::process_SYMBOL, &T::process_TAB, &T::process_TOPIC, &T::process_BEGIN_LESSON,
      &T::process_ENGLISH, &T::process_GREEK, &T::process_HEBREW, &T::process_PAGE,
      &T::process_MACRO, &T::process_SCRIPT, &T::process_FOOTNOTE,
      &T::process_TRANSLITERATED_GREEK, &T::process_TRANSLITERATED_HEBREW,
      &T::process_TRANSLITERATED_SEMITIC, &T::process_TRANSLITERATED, &T::process_LINK,
      &T::process_TARGET, &T::process_GOTO_PAGE, &T::process_SONG, &T::process_MEDIA};
  return table;
}

// The id of a tag's name in the names table (its search ignores case and walks the table), or
// ET_INVALID. Every tag of every line asks, so the ids of the names met are kept, as long as the
// table keeps its length.
uint32_t Ttext_compiler::embedding_id(const std::string& name) {
  Iunsorted_string_table* names = text_compiler_class()._embedding_names;
  // Kept for the process (objects of a thread's own would outlive the library when it is
  // unloaded before the thread ends).
  static std::mutex guard;
  static uint32_t table_count = 0;
  static std::unordered_map<std::string, uint32_t> ids;
  // The map and its count are shared by all threads. The lock is held for the whole search,
  // including the walk through the names table.
  const std::lock_guard<std::mutex> lock(guard);
  // The key is the name as it was written, so "Bible" and "BIBLE" take separate entries. The limit
  // keeps unusual spellings from making the map grow without end; clearing it costs only new
  // searches.
  if (names->count() != table_count || ids.size() > 4096) {
    ids.clear();
    table_count = names->count();
  }
  // A kept id is used while the table still names it so; unknown names are not kept.
  if (const auto found = ids.find(name); found != ids.end()) {
    // A name can be replaced in the table without changing its length, which the count above would
    // not show. The stored name is therefore compared again before the kept id is trusted.
    const char* stored = (*names)[found->second];
    if (stored && strcasecmp(stored, name.c_str()) == 0) return found->second;
    ids.erase(found);
  }
  const uint32_t id = names->includes(name.c_str()) ? names->index(name.c_str()) : ET_INVALID;
  // The table can hold entries beyond the tag ids, namely the placeholders of a second
  // initialize(). A tag named "*" may find one of those, so the result can exceed ET_INVALID and
  // callers have to test with >=.
  if (id < ET_INVALID) ids.emplace(name, id);
  return id;
}

// Splits a tag into name, switches and parameter and calls the handler for the name.
// "BIBLE/VERSE_ONLY: John 3:16" gives the directive BIBLE, the switch VERSE_ONLY and the token
// "John 3:16". The line is moved past the tag before the handler runs, so a failing tag is not
// read again.
TUEC Ttext_compiler::process_embedding() {
  // Taken before the begin character is skipped, so that whole_tag can show the tag with its
  // delimiters.
  tag_begin = text.data();
  advance();  // the begin character
  const size_t close = text.find(end_embedding);
  const std::string_view tag = close == std::string_view::npos ? text : text.substr(0, close);
  // One past the end character if there is one, otherwise the end of the line.
  tag_end = tag.data() + tag.size() + (close == std::string_view::npos ? 0 : 1);
  advance(close == std::string_view::npos ? text.size() : close + 1);
  // A tag without its end character takes the rest of the line, as it always has; the source
  // very likely lost the character, so the line says so.
  if (close == std::string_view::npos)
    warn("The tag is not closed before the end of the line: " + whole_tag());

  // Only the first colon separates, so a parameter may contain colons of its own, as verse
  // references do.
  const size_t colon = tag.find(':');
  const std::string_view name_part = tag.substr(0, colon);
  token = colon == std::string_view::npos ? std::string_view() : trim_blanks(tag.substr(colon + 1));
  // Searched for in the name part alone: a slash inside the parameter, as in an outline path, does
  // not start a switch.
  const size_t slash = name_part.find('/');
  directive = trim_blanks(name_part.substr(0, slash));
  switches = slash == std::string_view::npos ? std::string_view()
                                               : trim_blanks(name_part.substr(slash + 1));
  // Clears the result of earlier work, so that ok() after the handler speaks for this tag alone.
  succeed();

  const std::string name(directive);
  const uint32_t id = embedding_id(name);
  // BIBLIOGRAPHY has a name and an id but is refused here like an unknown tag, before any handler
  // is called.
  if (id >= ET_INVALID || id == ET_BIBLIOGRAPHY) {
    fail(TC_UNKNOWN_TAG, "Unknown embedded object: " + name);
    return last_error;
  }
  (this->*handlers()[id])();
  // Only tags compiled without an error are counted, under the id of the spelling used.
  if (ok()) ++embedding_count[id];
  return last_error;
}

// Serves the messages. Before any tag has been read the result is empty.
std::string Ttext_compiler::whole_tag() const {
  if (!tag_begin || tag_end < tag_begin) return {};
  return std::string(tag_begin, size_t(tag_end - tag_begin));
}

Tpchar_base* Ttext_compiler::full_embedding() { return _create_pchar_string(whole_tag().c_str()); }

// Takes one switch off the front of switches at each call: "A/B" yields A, then B, then nothing.
// An unknown name and the end of the list both give INVALID_SWITCH, so a caller cannot tell them
// apart.
uint32_t Ttext_compiler::next_switch() {
  const size_t slash = switches.find('/');
  const std::string one(trim_blanks(switches.substr(0, slash)));
  switches = slash == std::string_view::npos ? std::string_view() : switches.substr(slash + 1);
  Iunsorted_string_table* names = text_compiler_class()._switch_names;
  if (one.empty() || !names->includes(one.c_str())) return INVALID_SWITCH;
  return names->index(one.c_str());
}

std::vector<uint32_t> Ttext_compiler::parameter_numbers() const {
  // Decimal digits only; numbers separated by runs of blanks and commas; reading stops at the
  // first other character. A number past 32 bits reads as 0xFFFFFFFF, which no range holds.
  std::vector<uint32_t> numbers;
  size_t i = 0;
  for (;;) {
    while (i < token.size() && (token[i] == ' ' || token[i] == ',')) ++i;
    // Ends the reading at the end of the text and at the first foreign character alike. "10, 20 x
    // 30" gives 10 and 20, and the caller notices the loss by the count.
    if (i >= token.size() || token[i] < '0' || token[i] > '9') break;
    uint64_t value = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
      value = value * 10 + uint64_t(token[i] - '0');
      // Limiting the value after every digit keeps the next multiplication well inside 64 bits,
      // however many digits follow.
      if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;
      ++i;
    }
    numbers.push_back(uint32_t(value));
  }
  return numbers;
}

// Toggles the state in every case and then reports whether it was the expected one. A begin tag
// passes false: if the state was already true, the call fails and leaves it false.
bool Ttext_compiler::flip(bool& state, bool expected, uint32_t code, const char* message) {
  const bool was = state;
  state = !state;
  if (was != expected) {
    fail(code, message);
    return false;
  }
  return true;
}

// --- Structure and formatting tags ---------------------------------------------------------

void Ttext_compiler::process_ADDITIONAL() { append(CONTROL, CONTROL_ADDITIONAL); }
void Ttext_compiler::process_GENERAL() { append(CONTROL, CONTROL_GENERAL); }
void Ttext_compiler::process_MARK() { append(CONTROL, CONTROL_MARK); }

// The layout tags from here to BEGIN_LESSON cancel a space still owed by what came before, but
// only once their control has been written.
void Ttext_compiler::process_TAB() {
  if (append(CONTROL, CONTROL_TAB)) space_pending = false;
}
void Ttext_compiler::process_NEW_LINE() {
  if (append(CONTROL, CONTROL_NEW_LINE)) space_pending = false;
}
void Ttext_compiler::process_NEW_ROW() {
  if (append(CONTROL, CONTROL_NEW_ROW)) space_pending = false;
}
void Ttext_compiler::process_HORIZONTAL_LINE() {
  if (append(CONTROL, CONTROL_HORIZONTAL_LINE)) space_pending = false;
}
void Ttext_compiler::process_BEGIN_LESSON() {
  if (append(CONTROL, CONTROL_BEGIN_LESSON)) space_pending = false;
}

void Ttext_compiler::process_CHAR() {
  // An empty parameter has no character to write.
  if (token.empty()) return;
  if (!append(CONTROL, CONTROL_CHARACTERS)) return;
  // All characters but the last are written as PREFIX and the last as SUFFIX, which marks the end:
  // "abc" becomes prefix a, prefix b, suffix c, and a single character is a suffix alone. The cast
  // keeps bytes above 127 from turning into negative numbers.
  for (size_t i = 0; i + 1 < token.size(); ++i)
    if (!append(PREFIX, static_cast<unsigned char>(token[i]))) return;
  if (append(SUFFIX, static_cast<unsigned char>(token.back()))) space_pending = true;
}

// Shared by the tags with a fixed count of numbers. A wrong count is reported with the text in
// expected followed by the tag itself. A number too large for PARAMETER is passed to append before
// the control is written, so that append raises the error.
void Ttext_compiler::numbered(uint32_t control, size_t count, const char* expected) {
  const std::vector<uint32_t> n = parameter_numbers();
  if (n.size() != count) return fail(TC_PARAMETER_COUNT, expected + whole_tag());
  // Every number is checked before anything is written.
  for (uint32_t v : n)
    if (v >= UintConverter->count(PARAMETER)) return (void)append(PARAMETER, v);
  if (!append(CONTROL, control)) return;
  for (uint32_t v : n)
    if (!append(PARAMETER, v)) return;
}

void Ttext_compiler::process_RECTANGLE() {
  numbered(CONTROL_RECTANGLE, 4, "RECTANGLE: Expected 4 parameters: ");
}
void Ttext_compiler::process_SCALE() { numbered(CONTROL_SCALE, 2, "SCALE: Expected 2 parameters: "); }
void Ttext_compiler::process_PHRASE() {
  numbered(CONTROL_PHRASE, 2, "PHRASE: Expected 2 parameters: ");
}

void Ttext_compiler::process_BEGIN_CELL() {
  const std::vector<uint32_t> n = parameter_numbers();
  if (n.size() != 1)
    return fail(TC_PARAMETER_COUNT, "BEGIN_CELL: Expected 1 parameter: " + whole_tag());
  // The control, the parameter and the change of state follow in this order, so the shared state
  // stays as it was if either append fails.
  if (!append(CONTROL, CONTROL_BEGIN_CELL)) return;
  if (!append(PARAMETER, n[0])) return log("process BEGIN_CELL failed in append of parameter");
  flip(text_compiler_class().cell_state, false, TC_CELL, "BEGIN_CELL encountered without a END_CELL");
}

void Ttext_compiler::process_END_CELL() {
  if (!append(CONTROL, CONTROL_END_CELL)) return;
  // By now the control has been written, so an end without a begin is reported but its control
  // remains in the text. The other end tags that use flip behave the same way.
  flip(text_compiler_class().cell_state, true, TC_CELL, "END_CELL encountered without a BEGIN_CELL");
}

void Ttext_compiler::process_BEGIN_TABLE() {
  bool& state = text_compiler_class().table_state;
  // A table inside a table is refused before anything is written, and the state goes back to
  // closed, so the next BEGIN_TABLE is accepted.
  if (state) {
    state = false;
    return fail(TC_TABLE, "BEGIN_TABLE without an END_TABLE");
  }
  // The grid field and the paragraph-type field are separated by the first comma.
  const size_t comma = token.find(',');
  const std::string_view grid = trim_blanks(token.substr(0, comma));
  const std::string_view type =
      comma == std::string_view::npos ? std::string_view() : trim_blanks(token.substr(comma + 1));
  // Without a second field the table takes the default paragraph type. A named type is looked up
  // in the work's table, as in process_PARAGRAPH_TYPE.
  const uint32_t paragraph_type =
      type.empty() ? default_paragraph_type : index_in(T_PARAGRAPH_TYPE_NAMES, type);
  // Only the exact text GRID_ON, in capitals, turns the grid on; anything else, an empty field
  // included, writes 0. The table counts as open once all three values are written.
  if (append(CONTROL, CONTROL_BEGIN_TABLE) && append(PARAMETER, grid == "GRID_ON" ? 1 : 0) &&
      append(PARAGRAPH_TYPE, paragraph_type))
    state = true;
}

void Ttext_compiler::process_END_TABLE() {
  if (!append(CONTROL, CONTROL_END_TABLE)) return;
  flip(text_compiler_class().table_state, true, TC_TABLE, "END_TABLE without a BEGIN_TABLE");
}

// As with cells, the state changes only after the control has been accepted. The autotag tags
// below work in the same way.
void Ttext_compiler::process_BEGIN_POPUP_LIST() {
  if (!append(CONTROL, CONTROL_BEGIN_POPUP_LIST)) return;
  flip(text_compiler_class().popup_list_state, false, TC_POPUP_LIST,
       "BEGIN_POPUP_LIST without an END_POPUP_LIST");
}

void Ttext_compiler::process_END_POPUP_LIST() {
  if (!append(CONTROL, CONTROL_END_POPUP_LIST)) return;
  flip(text_compiler_class().popup_list_state, true, TC_POPUP_LIST,
       "END_POPUP without a BEGIN_POPUP");
}

void Ttext_compiler::process_BEGIN_AUTOTAG_DISABLE() {
  if (!append(CONTROL, CONTROL_BEGIN_AUTOTAG_DISABLE)) return;
  flip(text_compiler_class().autotag_state, false, TC_AUTOTAG,
       "BEGIN_AUTOTAG_DISABLE encountered without an END_AUTOTAG_DISABLE");
}

void Ttext_compiler::process_END_AUTOTAG_DISABLE() {
  if (!append(CONTROL, CONTROL_END_AUTOTAG_DISABLE)) return;
  flip(text_compiler_class().autotag_state, true, TC_AUTOTAG,
       "END_AUTOTAG_DISABLE encountered without a BEGIN_AUTOTAG_DISABLE");
}

// The mode is set rather than toggled, so a repeated BEGIN_HIDDEN is reported but the text stays
// hidden. process_BIBLE reads the mode to choose how it writes verses.
void Ttext_compiler::process_BEGIN_HIDDEN() {
  if (!append(CONTROL, CONTROL_BEGIN_HIDDEN)) return;
  const bool was = hidden_mode;
  hidden_mode = true;
  if (was) fail(TC_HIDDEN, "BEGIN_HIDDEN without END_HIDDEN");
}

// Ends hidden mode in any case, and reports an error if it was not on.
void Ttext_compiler::process_END_HIDDEN() {
  if (!append(CONTROL, CONTROL_END_HIDDEN)) return;
  const bool was = hidden_mode;
  hidden_mode = false;
  if (!was) fail(TC_HIDDEN, "END_HIDDEN without a BEGIN_HIDDEN");
}

// Writes the type with the current priority and then goes one level deeper. From 0, an outer type
// writes 0 and a nested one writes 1, leaving the priority at 2; the two end tags then write 1 and
// 0, each the number of its own begin.
void Ttext_compiler::open_text_type(const char* name) {
  if (append(TEXT_TYPE, index_text_type(name)) && append(PRIORITY, priority)) ++priority;
}

void Ttext_compiler::process_BEGIN_TEXT_TYPE() { open_text_type(std::string(token).c_str()); }

void Ttext_compiler::process_END_TEXT_TYPE() {
  // At 0 no text type is open. The test also keeps the priority from being counted below zero.
  if (priority == 0) return fail(TC_TEXT_TYPE_END, "END_TEXT_TYPE without a BEGIN_TEXT_TYPE");
  --priority;
  append(PRIORITY, priority);
}

void Ttext_compiler::process_PARAGRAPH_TYPE() {
  // A paragraph type is accepted only while nothing has been encoded for the paragraph. Later on
  // the tag gives a warning and is otherwise ignored.
  if (encoded_text->count() != 0)
    return warn("Paragraph type not at start of paragraph: " + whole_tag());
  // An empty parameter selects the default paragraph type.
  append(PARAGRAPH_TYPE,
         token.empty() ? default_paragraph_type : index_in(T_PARAGRAPH_TYPE_NAMES, token));
}

// Ends the language opened by language(). A last_language_priority of -1 means that none is open,
// and then only the control is written.
void Ttext_compiler::process_ENGLISH() {
  if (!append(CONTROL, CONTROL_ENGLISH)) return;
  if (last_language_priority != -1) {
    // Returns to the level saved when the language began. If GREEK was opened at priority 2, it
    // raised the priority to 3; here 2 is written and the priority goes back to 2.
    if (!append(PRIORITY, uint32_t(last_language_priority))) return;
    if (priority) --priority;
  }
  last_language_priority = -1;
  space_pending = false;
  current_set = 0;
}

// Common to all languages other than English: ends a language that is still open by writing its
// saved priority, then opens the new one as a text type.
void Ttext_compiler::language(uint32_t control, const char* text_type, int set) {
  if (!append(CONTROL, control)) return;
  if (last_language_priority != -1 && !append(PRIORITY, uint32_t(last_language_priority))) return;
  // Has to be saved before open_text_type raises the priority, because process_ENGLISH writes this
  // very value to end the language.
  last_language_priority = int32_t(priority);
  open_text_type(text_type);
  // If the text type could not be written, the pending space and the current set stay as they
  // were.
  if (!ok()) return;
  space_pending = false;
  current_set = set;
}

// The language tags differ only in the control, the text type name and the set number, where 0 is
// left to English. The text type is added to the work's table on first use.
void Ttext_compiler::process_GREEK() { language(CONTROL_GREEK, "GREEK", 1); }
void Ttext_compiler::process_HEBREW() { language(CONTROL_HEBREW, "HEBREW", 2); }
void Ttext_compiler::process_TRANSLITERATED_GREEK() {
  language(CONTROL_TRANSLITERATED_GREEK, "TRANSLITERATED GREEK", 4);
}
void Ttext_compiler::process_TRANSLITERATED_HEBREW() {
  language(CONTROL_TRANSLITERATED_HEBREW, "TRANSLITERATED HEBREW", 5);
}
void Ttext_compiler::process_TRANSLITERATED_SEMITIC() {
  language(CONTROL_TRANSLITERATED_SEMITIC, "TRANSLITERATED SEMITIC", 6);
}
void Ttext_compiler::process_TRANSLITERATED() {
  language(CONTROL_TRANSLITERATED, "TRANSLITERATED", 3);
}

// Gives the same refusal as process_embedding, which turns this id away before the dispatch. The
// entry keeps the handler table in step with the list of names.
void Ttext_compiler::process_BIBLIOGRAPHY() {
  fail(TC_UNKNOWN_TAG, "Unknown embedded object: " + std::string(directive));
}
