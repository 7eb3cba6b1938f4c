// The renderer: its walk over a record, words, paragraph and text types, styles and source forms.
#include "engine_render/renderer.h"

#include <strings.h>

#include <algorithm>

#include "engine_api/style_api.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"

// Walks a record's array of codes from front to back and turns them into calls on the output
// stream: words, punctuation, tags, styles and paragraphs. setup() binds the array and resets what
// an earlier record left behind; main_loop() then picks a handler by the range of the current
// code, and handlers move on through advance(). Some codes send nothing and leave state, such as a
// verse format, for a later item to take. With view_source set, the same walk writes directives in
// angle brackets in place of styled items.
const char* const Tinternal_style::name[Tinternal_style::COUNT] = {
    "BIBLE REFERENCE",
    "BOOK REFERENCE",
    "CHAPTER HEADING",
    "ERROR TEXT",
    "ERROR",
    "GREEK",
    "HEBREW",
    "HELP",
    "INTERLINEAR_SOURCE_NT",
    "INTERLINEAR_SOURCE_OT",
    "INTERLINEAR_TARGET_NT",
    "INTERLINEAR_TARGET_OT",
    "KEY",
    "NUMBER",
    "OBJECT",
    "PHOTO",
    "REFERENCE WORK",
    "SEARCH",
    "SEARCH ACTIVE",
    "STRONGS",
    "TEXT",
    "TOPIC",
    "YEAR",
    "LOCATION",
    "DATE_RANGE",
    "LAUNCH",
    "MACRO REFERENCE",
    "SCRIPT REFERENCE",
    "FOOTNOTE REFERENCE",
    "TRANSLITERATED GREEK",
    "TRANSLITERATED HEBREW",
    "TRANSLITERATED SEMITIC",
    "TRANSLITERATED",
    "LINK",
    "PAGE REFERENCE",
    "SONG REFERENCE",
    "BIBLE CHAPTER NUMBER",
};

namespace {

bool is_word_range(uint32_t range) {
  switch (range) {
    case SHARED_WORDS:
    case LOCAL_WORDS:
    case INFIX:
    case PREFIX:
    case STANDALONE:
    case SUFFIX:
    case LOCAL_WORDS_EX:
      return true;
    default:
      return false;
  }
}

bool equals_ignoring_case(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

}  // namespace

Trenderer::Trenderer(const Treference_work& work)
    : _current_work(work.id()), reference_work(work), text_type(work) {
  // A qualifier is a position in the names of this work's SECTION_REFERENCE_WORKS, so the lookup
  // starts from the work itself.
  _qualified_reference_work._reference_work = work;
  text_type.set_normal();
}

// ---- walking ----

bool Trenderer::setup(const Tnumeric_array_base* keys, uint32_t start, uint32_t merged,
                      uint32_t unmerged) {
  // The array is only read; its interface has no const reads.
  auto* codes = const_cast<Tnumeric_array_base*>(keys);
  // Refused before any state changes, so an empty record makes render() and render_popup() return
  // without touching the interface.
  if (!codes || start >= codes->count()) return false;
  iterator.keys = codes;
  iterator._current = start;
  iterator._last = codes->count();
  decode_current();
  _in_merged_data = false;
  _merged_offset = merged;
  _unmerged_offset = unmerged;
  _current_work = reference_work.id();
  // Entries left open by an earlier record must go, or an end code in this one could pair with
  // them.
  _source_text_types.clear();
  _language_text_type = nullptr;
  _verse_format = RENDER_NONE;
  paragraph_type.set_default();
  _stream.reset();
  _local_words = style_types::names(reference_work, SECTION_LOCAL_WORDS);
  _local_words_ex = style_types::names(reference_work, SECTION_LOCAL_WORDS_EX);
  return true;
}

// Past the end nothing is decoded, so callers test valid_position() before they trust range() or
// index(). Without a converter each code counts as INVALID, which main_loop() steps over.
void Trenderer::decode_current() {
  if (!valid_position()) return;
  const uint32_t code = (*iterator.keys)[iterator._current];
  if (UintConverter) {
    UintConverter->decode(code, iterator._range, iterator._index);
  } else {
    iterator._range = INVALID;
    iterator._index = 0;
  }
}

// The unmerged offset stands still inside merged data, so tags keep the positions the record has
// without it. From 10 and 10, two plain codes and then three merged ones leave 15 merged and 12
// unmerged.
void Trenderer::advance() {
  ++_merged_offset;
  if (!_in_merged_data) ++_unmerged_offset;
  if (valid_position()) ++iterator._current;
  decode_current();
}

// Gives 0 and consumes nothing when the next code is of another kind, so a stored 0 and a missing
// code look the same to the caller.
uint32_t Trenderer::read_range(uint32_t kind) {
  if (!valid_position() || range() != kind) return 0;
  const uint32_t value = index();
  advance();
  return value;
}

// Skips up to and including the given control, or to the end of the record when it does not occur.
void Trenderer::advance_past_control(uint32_t code) {
  while (valid_position()) {
    if (range() != CONTROL) {
      advance();
      continue;
    }
    const uint32_t control = index();
    if (control == CONTROL_SEARCH_FLAG || control == CONTROL_SEARCH_FLAG_END ||
        control == CONTROL_MERGE_START || control == CONTROL_MERGE_STOP) {
      // These four take effect even in a skipped stretch and are not compared with the code
      // sought, so none of them can be the stopping point. render_control() has to consume the
      // code, or this loop would not end.
      render_control(*this);
      continue;
    }
    advance();
    if (control == code) return;
  }
}

void Trenderer::render(Trender_interface_api* ri, const Tnumeric_array_base* keys,
                       bool source, uint32_t merged, uint32_t unmerged) {
  if (!setup(keys, 0, merged, unmerged)) return;
  _popup_mode = false;
  _stream.set_interface(ri);
  view_source = source;
  // Needs view_source and the first decoded code, so it comes after both are set.
  paragraph_check();
  main_loop();
  _stream.end_paragraph();
}

void Trenderer::render_popup(Trender_interface_api* ri, const Tnumeric_array_base* keys,
                             uint32_t merged, uint32_t unmerged) {
  // The merged offset doubles as the starting position in the array. No opening paragraph is made
  // here, and the end flushes the stream instead of ending a paragraph.
  if (!setup(keys, merged, merged, unmerged)) return;
  _popup_mode = true;
  _stream.set_interface(ri);
  view_source = false;
  main_loop();
  _stream.flush();
  _popup_mode = false;
}

TUEC Trenderer::render_strings(const Tnumeric_array_base* keys, Tstrarray_base* strings) {
  Tblob_base* blob = _create_blob(0, 1024);
  if (!blob) return TUEC{FACILITY_BLOB, 1};
  // This leading blank stays in the result: the trimming below stops at size 1, so an empty record
  // gives a single blank.
  TUEC result = blob->append(" ", 1);
  if (result.Code != 0) {
    blob->DestroySelf();
    return result;
  }
  Ttext_render_interface ri(blob);
  render(&ri, keys, false, 0, 0);
  // The blank owed after the last word would make an empty last piece.
  uint32_t size = blob->size();
  while (size > 1 && blob->get_buffer()[size - 1] == ' ') --size;
  blob->resize(size);
  // Length 1 of an empty literal appends the terminating zero that the assignment below reads up
  // to. A blob of " In the " has 8 bytes, is cut to 7, and gets its zero as the eighth.
  result = blob->append("", 1);
  if (strings && result.Code == 0) *strings = reinterpret_cast<const char*>(blob->get_buffer());
  blob->DestroySelf();
  return result;
}

void Trenderer::main_loop() {
  while (valid_position()) {
    // Fixed before the handler runs, because some handlers, such as those for outlines and
    // questions, advance before they add their tag. The tag still points at the item's first code.
    _unmerged_tag_offset = _unmerged_offset;
    const uint32_t before = iterator._current;
    // A language's text type follows its control, after the end of the previous language's.
    if (range() != PRIORITY && range() != TEXT_TYPE) _language_text_type = nullptr;
    if (is_word_range(range())) {
      render_words();
      if (valid_position() && iterator._current == before) advance();
      continue;
    }
    switch (range()) {
      case CONTROL:
        render_control(*this);
        break;
      case PARAGRAPH_TYPE:
      case PARAGRAPH_PLACEHOLDER:
        render_paragraph_type();
        break;
      case TEXT_TYPE:
        render_text_type();
        break;
      case PRIORITY:
        render_end_of_text_type();
        break;
      // Words and Bible references consume the parameter that follows them, so one that arrives
      // here belongs to neither.
      case PARAMETER:
        render_stray_parameter();
        break;
      case VERSE_FORMAT:
        _verse_format = index();
        advance();
        break;
      case INTERNAL_TEXT_TYPE:
        render_internal_text_type();
        break;
      // Held until the next call of current_work(), for example by a bitmap.
      case REFERENCE_WORK_ID:
        _current_work = index();
        advance();
        break;
      case COMMON:
      case EMBEDDING_TYPE:
      case HIDDEN_VERSE:
      case NEW_ROW:
      case BEGIN_TABLE:
      case END_TABLE:
        advance();
        break;
      default:
        if (range() >= INVALID)
          advance();
        else
          render_item(*this);
        break;
    }
    // Every handler consumes at least one code.
    if (valid_position() && iterator._current == before) advance();
  }
}

// ---- words ----

void Trenderer::render_words() {
  // A zero infix at the start of a run goes out without a words tag. Returning to main_loop() lets
  // the words after it start a run with their own offset.
  if (range() == INFIX && index() == 0) {
    _stream.add_infix('\0');
    advance();
    return;
  }
  // One tag stands for the whole run of words and punctuation up to the next code of another kind.
  if (!view_source) add_tag(TAG_WORDS, 0);
  while (valid_position() && is_word_range(range())) {
    const uint32_t i = index();
    switch (range()) {
      case SHARED_WORDS:
      case LOCAL_WORDS:
      case LOCAL_WORDS_EX: {
        std::string word;
        if (range() == SHARED_WORDS) {
          if (SharedWords) word = (*SharedWords)[i];
        } else {
          Tstrtable_base* table = range() == LOCAL_WORDS ? _local_words : _local_words_ex;
          // A word missing from its table is still sent, as an empty one, so its parameter is
          // consumed as usual.
          if (table && table->has_index(i)) word = (*table)[i];
        }
        advance();
        if (valid_position() && range() == PARAMETER) {
          // The mode must be set before the word is added. The low two bits count, so a parameter
          // of 6 gives mode 2. Left unread, the parameter would end the run and be shown as a
          // stray one.
          _stream.set_word_mode(static_cast<Tword_mode>(index() & 3));
          advance();
        }
        _stream.add_word(word.c_str());
        break;
      }
      case INFIX:
        _stream.add_infix(char(i));
        advance();
        break;
      case PREFIX:
        _stream.add_prefix(char(i));
        advance();
        break;
      case STANDALONE:
        _stream.add_standalone(char(i));
        advance();
        break;
      // SUFFIX is the one word range left.
      default:
        _stream.add_suffix(char(i));
        advance();
        break;
    }
  }
}

// ---- paragraph and text types ----

void Trenderer::paragraph_check() {
  if (range() == PARAGRAPH_TYPE) return;
  if (!view_source) paragraph_type.set_normal();
  const Tparagraph_style_api style(paragraph_type);
  _stream.begin_paragraph(&style);
}

void Trenderer::render_paragraph_type() {
  const uint32_t key = index();
  paragraph_type.set(reference_work, key);
  paragraph_type.set_normal();
  // Read before a forced paragraph type replaces the record's own, so forcing changes the
  // paragraph but keeps the text type the record asked for.
  const std::string text_type_name =
      paragraph_type.get_text_type(nullptr) ? paragraph_type.text_type_name() : "";
  if (_forced_paragraph_name) {
    paragraph_type.set(reference_work, _forced_paragraph_name, true);
    paragraph_type.set_normal();
  }
  if (range() == PARAGRAPH_PLACEHOLDER) {
    _stream.join_paragraphs();
  } else {
    const Tparagraph_style_api style(paragraph_type);
    _stream.begin_paragraph(&style);
  }
  text_type.set(reference_work, text_type_name, true);
  text_type.set_normal();
  // Passed on after the paragraph has begun or been joined, and after the text type is complete.
  _stream.set_initial(text_type);
  if (view_source) {
    // Looked up by the record's key, so the source names the record's own type even when another
    // is forced.
    const std::string name = section_name(SECTION_PARAGRAPH_TYPE_NAMES, key);
    if (!equals_ignoring_case(name, "normal")) render_source("PARAGRAPH", name, false);
  }
  advance();
}

void Trenderer::render_text_type() {
  const uint32_t key = index();
  advance();
  const uint32_t priority = read_priority();
  const std::string name = section_name(SECTION_TEXT_TYPE_NAMES, key);
  if (!view_source) {
    render_embedding(ET_BEGIN_TEXT_TYPE, name);
    text_type.set(reference_work, key);
    begin_style(priority);
    return;
  }
  // Taken and cleared at once, so a language directive can stand for no more than the one text
  // type after it.
  const char* language = _language_text_type;
  _language_text_type = nullptr;
  // The language directive already stands for the text type it opens.
  if (equals_ignoring_case(name, "normal") || (language && equals_ignoring_case(name, language))) {
    // Entered as unwritten, so that its end code finds a partner and writes no END_TEXT_TYPE
    // without a beginning.
    open_source_text_type(priority, false);
  } else {
    render_source("BEGIN_TEXT_TYPE", name, false);
    open_source_text_type(priority, true);
  }
}

void Trenderer::open_source_text_type(uint32_t priority, bool written) {
  _source_text_types.push_back(Tsource_text_type{priority, written});
}

// The compiler reads END_TEXT_TYPE as a tag that implies no blank after it, so the directive goes
// out as text: the blank that follows in the record is a token of its own.
void Trenderer::render_end_of_text_type() {
  // Priorities in the record count from just above the reserved ones: index 0 becomes
  // P_LAST_RESERVED + 1, index 2 becomes P_LAST_RESERVED + 3. A record's end code therefore cannot
  // end a style with a reserved priority.
  const uint32_t priority = index() + P_LAST_RESERVED + 1;
  advance();
  if (!view_source) {
    end_style(priority);
    return;
  }
  // Searches from the last opened, since a priority may be open twice. With 5, 6, 5 open, an end
  // of 5 removes the last entry and leaves 5, 6. Text types need not nest, so others stay open,
  // and an end without a partner writes nothing.
  for (size_t i = _source_text_types.size(); i-- > 0;) {
    if (_source_text_types[i].priority != priority) continue;
    const bool written = _source_text_types[i].written;
    _source_text_types.erase(_source_text_types.begin() + std::ptrdiff_t(i));
    if (written) render_source("END_TEXT_TYPE", "", false);
    return;
  }
}

void Trenderer::render_internal_text_type() {
  const uint32_t number = index();
  advance();
  // Read even when the number turns out to be beyond the table, because view source still needs it
  // to pair the end code.
  const uint32_t priority = read_priority();
  // A number beyond the table names no style: the text that follows keeps the current one.
  if (number < Tinternal_style::COUNT) begin_internal_style(number, priority);
  // Internal styles have no source form; their end writes none either.
  if (view_source) open_source_text_type(priority, false);
}

// A stray parameter has no source form: view source shows it as a remark, which the compiler
// reads and drops.
void Trenderer::render_stray_parameter() {
  begin_internal_style(STYLE_ERROR, P_INTERNAL_STYLE);
  // For index 7 view source gets <REM:Parameter:7>, the normal view <Parameter:7>.
  if (view_source)
    render_source("REM", "Parameter:" + std::to_string(index()), false);
  else
    render_source("Parameter", std::to_string(index()), false);
  end_style(P_INTERNAL_STYLE);
  advance();
}

// ---- styles, labels and source forms ----

void Trenderer::begin_internal_style(uint32_t number, uint32_t priority) {
  text_type.set_normal();
  // The number is a position in the name table, so the STYLE_ constants and the table must keep
  // the same order: 3 is "ERROR TEXT". A number beyond it looks up an empty name.
  text_type.set(reference_work, number < Tinternal_style::COUNT ? Tinternal_style::name[number] : "",
                true);
  begin_style(priority);
}

// Opens and closes P_INTERNAL_STYLE itself, so a caller that has that priority open ends it first
// and begins it again afterwards, as bible_reference() does.
void Trenderer::render(const std::string& text, uint32_t style) {
  begin_internal_style(style, P_INTERNAL_STYLE);
  _stream.add_word(text.c_str());
  end_style(P_INTERNAL_STYLE);
}

void Trenderer::qualified_render(const std::string& text, uint32_t style) {
  // The label of an item whose qualifier leads to no work is shown as an error. The qualifier is
  // cleared below, so callers fetch the id for their tag before this call.
  if (qualified_id() == RENDER_NONE) style = STYLE_ERROR_TEXT;
  render(text, style);
  clear_qualifier();
}

std::string Trenderer::ordered(std::string text) const {
  // Stands when the paragraph type sets no direction. The text is reversed byte by byte, "abc" to
  // "cba", when the special order is forced in a right-to-left paragraph.
  Ttext_direction direction = Left_To_Right;
  paragraph_type.get_direction(&direction);
  if (_force_special_left_to_right && direction == Right_To_Left)
    std::reverse(text.begin(), text.end());
  return text;
}

void Trenderer::render_source(const char* type, const std::string& text, bool is_word) {
  _stream.add_text("<");
  _stream.add_text(type);
  if (!text.empty()) {
    _stream.add_text(":");
    _stream.add_text(text.c_str());
  }
  // Sent as a word, the bracket owes a blank to what follows; sent as text, it does not. An empty
  // text drops the colon too, as in <END_TEXT_TYPE>.
  if (is_word)
    _stream.add_word(">");
  else
    _stream.add_text(">");
}

void Trenderer::add_tag(Ttag_type type, uint32_t value, uint32_t reference_work_id) {
  add_tag(Ttag{type, value, _unmerged_tag_offset, reference_work_id});
}

void Trenderer::add_tag(Ttag tag) {
  // Sending comes before the change of state, or the first tag of a hypertext would be dropped as
  // well. Of three tags after the wait begins, the first goes out and two are dropped, unless they
  // lie in merged data.
  if (_hypertext_state != HYPERTEXT_SKIPPING_TAGS || _in_merged_data) _stream.add_tag(&tag);
  if (_hypertext_state == HYPERTEXT_WAITING_FOR_FIRST_TAG) _hypertext_state = HYPERTEXT_SKIPPING_TAGS;
}

// Reading resets the format, so it serves one item; a caller that needs it twice keeps the result.
uint32_t Trenderer::verse_format() {
  const uint32_t format = _verse_format;
  _verse_format = RENDER_NONE;
  return format;
}

uint32_t Trenderer::current_work() {
  const uint32_t work = _current_work;
  _current_work = reference_work.id();
  return work;
}

bool Trenderer::has_section_name(uint32_t section, uint32_t i) const {
  Tstrtable_base* table = style_types::names(reference_work, section);
  return table && table->has_index(i);
}

std::string Trenderer::section_name(uint32_t section, uint32_t i) const {
  return style_types::name_at(reference_work, section, i);
}

// TAG_NO_WORK means that no qualifier is set, RENDER_NONE that one is set but has no name or
// cannot be looked up. Callers treat the second as an error.
uint32_t Trenderer::qualified_id() const {
  if (_qualified_reference_work._name_index == RENDER_NONE) return TAG_NO_WORK;
  const std::string name = qualified_name();
  if (name.empty() || !ReferenceWorkManager) return RENDER_NONE;
  return ReferenceWorkManager->index(name.c_str());
}

std::string Trenderer::qualified_name() const {
  return style_types::name_at(_qualified_reference_work._reference_work, SECTION_REFERENCE_WORKS,
                              _qualified_reference_work._name_index);
}

namespace {

class Trenderer_link final : public Trecord_renderer {
 public:
  void render_record(const Treference_work& work, Tnumeric_array_base* codes,
                     Trender_interface_api* ri, bool view_source) override {
    {
      // Each record gets a new renderer, and the block destroys it before completion is reported.
      // Completion is reported for an empty record too, although render() returns at once.
      Trenderer renderer(work);
      renderer.render(ri, codes, view_source, 0, 0);
    }
    ri->render_complete();
  }
};

}  // namespace

Trecord_renderer& record_renderer_link() {
  // Built on the first call and shared by all callers; it keeps nothing between records.
  static Trenderer_link link;
  return link;
}
