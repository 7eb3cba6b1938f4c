// The decoder of compiled text.
#include "engine_kvcomp/decoder.h"

#include "engine_api/debug.h"
#include "engine_api/exceptions.h"
#include "engine_kvcomp/compiled_text.h"

// Keeps a pointer into the array's storage, not a copy, so the array must stay alive and unchanged
// until decoding ends. An empty array gives a null pointer and the range INVALID, and nothing is
// decoded.
void Tdecoder::Titerator::set(Tnumeric_array_base& codes, Tuint_converter_base* converter) {
  _codes = codes.count() ? codes.to_pUint() : nullptr;
  _first_valid = 0;
  _first_invalid = codes.count();
  _index = 0;
  _range = INVALID;
  if (valid_position()) decode(converter);
}

void Tdecoder::Titerator::decode(Tuint_converter_base* converter) {
  converter->decode(_codes[_first_valid], _range, _index);
}

// Decodes the next code at once, so that range() and index() describe the current position without
// further work. Past the last code the range becomes INVALID, which matches no item.
void Tdecoder::Titerator::advance(Tuint_converter_base* converter) {
  debug_assert(valid_position(), "valid_position()", __FILE__, __LINE__, "");
  if (!valid_position()) return;
  ++_first_valid;
  if (valid_position())
    decode(converter);
  else
    _range = INVALID;
}

Tdecoder::Tdecoder(Ttext_work* work, Ishared* shared_words, Tuint_converter_base* converter)
    : _reference_work(work),
      _verse_range_array(work ? work->verse_range_array() : nullptr),
      _topics(_create_uintarray(0, 16)),
      SharedWords(shared_words),
      UintConverter(converter) {
  // The destructor does not run when a constructor throws, so the topic array has to be released
  // here by hand.
  if (!_topics || !work || !shared_words || !converter) {
    if (_topics) _topics->DestroySelf();
    throw Xinvalid_operation("A decoder needs a work, the shared words and a converter");
  }
}

Tdecoder::~Tdecoder() { _topics->DestroySelf(); }

// Reads the first item straight away: after set() the caller looks at the current item first and
// calls advance() afterwards. For an empty array the item is END.
void Tdecoder::set(Tnumeric_array_base& codes) {
  _iterator.set(codes, UintConverter);
  _text_builder.reset();
  advance();
}

// Codes that make no item are skipped by looping. The loop ends because read_item() consumes at
// least one code on each call, whether it returns true or false; a new case must keep to that.
bool Tdecoder::advance() {
  while (_iterator.valid_position())
    if (read_item()) return true;
  _type = Tdecoder_id::END;
  return false;
}

// Records the kind, index and position of the current code and then steps past it. The iterator
// therefore stands one code beyond the item, which is where read_range() finds the item's
// parameters, while _index still belongs to the item's first code.
void Tdecoder::one_item(Tdecoder_id kind) {
  _type = kind;
  _index = _iterator.index();
  _position = _iterator.position();
  _iterator.advance(UintConverter);
}

// Takes the index of a code that should be of range r and steps past it. At the end of the array
// it returns 0 and moves nowhere, so an item cut short gets 0 for its missing parameters.
uint32_t Tdecoder::read_range(uint32_t r) {
  if (!_iterator.valid_position()) {
    debug_assert(false, "range() == r", __FILE__, __LINE__, "");
    return 0;
  }
  debug_assert(_iterator.range() == r, "range() == r", __FILE__, __LINE__, "");
  const uint32_t index = _iterator.index();
  _iterator.advance(UintConverter);
  return index;
}

bool Tdecoder::read_item() {
  const uint32_t range = _iterator.range();
  switch (range) {
    case SHARED_WORDS:
    case LOCAL_WORDS:
    case LOCAL_WORDS_EX:
    case INFIX:
    case PREFIX:
    case STANDALONE:
    case SUFFIX:
      // With text preparation on, a whole run of word and character codes becomes one TEXT item.
      // With it off, each code is an item of its own and the caller fetches words through
      // shared_word(), local_word() or local_word_ex().
      if (_text_preparation) {
        decode_text();
        return true;
      }
      one_item(range == SHARED_WORDS     ? Tdecoder_id::SHARED_WORD
               : range == LOCAL_WORDS    ? Tdecoder_id::LOCAL_WORD
               : range == LOCAL_WORDS_EX ? Tdecoder_id::LOCAL_WORD_EX
               : range == INFIX          ? Tdecoder_id::INFIX
               : range == PREFIX         ? Tdecoder_id::PREFIX
               : range == STANDALONE     ? Tdecoder_id::STANDALONE
                                         : Tdecoder_id::SUFFIX);
      return true;
    case VERSE: one_item(Tdecoder_id::VERSE); return true;
    case CHAPTER: one_item(Tdecoder_id::CHAPTER); return true;
    case BOOK: one_item(Tdecoder_id::BOOK); return true;
    case VERSE_RANGE: one_item(Tdecoder_id::VERSE_RANGE); return true;
    case CONTROL: return decode_control();
    case TOPIC: one_item(Tdecoder_id::TOPIC); return true;
    case HELP: one_item(Tdecoder_id::HELP); return true;
    case STRONGS: one_item(Tdecoder_id::STRONGS); return true;
    case OUTLINE: one_item(Tdecoder_id::OUTLINE); return true;
    case BITMAP: one_item(Tdecoder_id::BITMAP); return true;
    case PARAGRAPH_TYPE: one_item(Tdecoder_id::PARAGRAPH_TYPE); return true;
    case TEXT_TYPE:
    case INTERNAL_TEXT_TYPE:
      one_item(Tdecoder_id::TEXT_TYPE);
      // Tencoder::add_begin_text_type writes the priority directly after the text type. Taking
      // both here makes them one item: TEXT_TYPE 3 followed by PRIORITY 2 gives index 3 and
      // _priority 2.
      _priority = read_range(PRIORITY);
      return true;
    case PRIORITY: one_item(Tdecoder_id::PRIORITY); return true;
    case PARAMETER: one_item(Tdecoder_id::PARAMETER); return true;
    case VERSE_FORMAT: one_item(Tdecoder_id::VERSE_FORMAT); return true;
    case EMBEDDING_TYPE: one_item(Tdecoder_id::EMBEDDING_TYPE); return true;
    case REFERENCE_WORK: one_item(Tdecoder_id::REFERENCE_WORK); return true;
    case RANGE_PAGE: one_item(Tdecoder_id::PAGE); return true;
    case RANGE_MACRO: one_item(Tdecoder_id::MACRO); return true;
    case RANGE_SCRIPT: one_item(Tdecoder_id::SCRIPT); return true;
    case RANGE_LINK: one_item(Tdecoder_id::LINK); return true;
    case KEY: one_item(Tdecoder_id::KEY); return true;
    default:
      // COMMON codes left in the array, INVALID and the ranges the decoder does not read.
      _iterator.advance(UintConverter);
      return false;
  }
}

// The index of a CONTROL code says which control it is; its values follow as separate codes and
// must be read in the order in which they were written.
bool Tdecoder::decode_control() {
  switch (_iterator.index()) {
    case CONTROL_NOP: one_item(Tdecoder_id::NOP); return true;
    case CONTROL_ADDITIONAL: one_item(Tdecoder_id::ADDITIONAL); return true;
    case CONTROL_GENERAL: one_item(Tdecoder_id::GENERAL); return true;
    case CONTROL_MARK: one_item(Tdecoder_id::MARK); return true;
    case CONTROL_RECTANGLE:
      one_item(Tdecoder_id::RECTANGLE);
      _rectangle.left = read_range(PARAMETER);
      _rectangle.top = read_range(PARAMETER);
      _rectangle.right = read_range(PARAMETER);
      _rectangle.bottom = read_range(PARAMETER);
      // Emptied first, so that topics of an earlier rectangle do not stay. The number of topics is
      // not stored: the list ends at the first code of another range.
      _topics->reset();
      while (_iterator.valid_position() && _iterator.range() == TOPIC) {
        _topics->append(_iterator.index());
        _iterator.advance(UintConverter);
      }
      return true;
    case CONTROL_SCALE:
      one_item(Tdecoder_id::SCALE);
      _scale.x = read_range(PARAMETER);
      _scale.y = read_range(PARAMETER);
      return true;
    case CONTROL_CHARACTERS:
      one_item(Tdecoder_id::CHARACTERS);
      _text_builder.clear();
      // The run is written as prefixes closed by one suffix: "abc" is PREFIX a, PREFIX b, SUFFIX
      // c. The suffix thus marks the last character, and no length is stored.
      while (_iterator.valid_position()) {
        const uint32_t range = _iterator.range();
        const char c = static_cast<char>(_iterator.index() & 0xFF);
        _iterator.advance(UintConverter);
        if (range == PREFIX) {
          _text_builder.add_prefix(c);
          continue;
        }
        if (range == SUFFIX) _text_builder.add_suffix(c);
        break;  // a suffix ends the run; any other code is passed over and ends it too
      }
      return true;
    case CONTROL_PHRASE:
      one_item(Tdecoder_id::PHRASE);
      _phrase.index = read_range(PARAMETER);
      _phrase.count = read_range(PARAMETER);
      return true;
    default:
      // Markers for the renderer (8 to 39) are no items of the decoder.
      _iterator.advance(UintConverter);
      return false;
  }
}

// Joins the codes of a text run in the text builder until a code of another range turns up. That
// code is not consumed, so the next advance() starts with it.
void Tdecoder::decode_text() {
  _type = Tdecoder_id::TEXT;
  _position = _iterator.position();
  // A run has no single code index, so a TEXT item reports its start position as its index.
  _index = _position;
  _text_builder.clear();
  while (_iterator.valid_position()) {
    const uint32_t range = _iterator.range();
    const uint32_t index = _iterator.index();
    if (range == SHARED_WORDS || range == LOCAL_WORDS || range == LOCAL_WORDS_EX) {
      // Copied because the word is added only after the code behind it, which may hold its case
      // mode, has been read.
      const std::string word = word_text(range, index);
      _iterator.advance(UintConverter);
      // The word's case mode belongs to the word.
      if (_iterator.valid_position() && _iterator.range() == PARAMETER) {
        // The mode is stored after the word but has to be known before add_word() puts the word
        // into the text.
        _text_builder.set_word_mode(static_cast<Tword_mode>(_iterator.index()));
        _iterator.advance(UintConverter);
      }
      _text_builder.add_word(word.c_str(), static_cast<uint32_t>(word.size()));
      continue;
    }
    const char c = static_cast<char>(index & 0xFF);
    switch (range) {
      case INFIX: _text_builder.add_infix(c); break;
      case PREFIX: _text_builder.add_prefix(c); break;
      case STANDALONE: _text_builder.add_standalone(c); break;
      case SUFFIX: _text_builder.add_suffix(c); break;
      default: return;
    }
    _iterator.advance(UintConverter);
  }
}

// Finds a word's stored form, before any case mode is applied. A missing local table, or an index
// it does not have, gives the empty string, so the caller need not test for null.
const char* Tdecoder::word_text(uint32_t range, uint32_t index) {
  if (range == SHARED_WORDS) return (*SharedWords)[index];
  Tstrtable_base* table =
      _reference_work->string_table(range == LOCAL_WORDS ? SECTION_LOCAL_WORDS : SECTION_LOCAL_WORDS_EX);
  if (!table || !table->has_index(index)) return "";
  const char* text = (*table)[index];
  return text ? text : "";
}

// Common check of the accessors: the current item must be of the kind asked for, because _index
// means something different for each kind. The expression is the text handed to the assertion.
uint32_t Tdecoder::checked(Tdecoder_id kind, const char* expression) const {
  debug_assert(_type == kind, expression, __FILE__, __LINE__, "");
  return _index;
}

// The text is copied into the accessor's own buffer. The returned pointer stays good until the
// same accessor is called again, and a call of another accessor does not disturb it.
const char* Tdecoder::table_text(Tsection_id section, Tdecoder_id kind, const char* expression,
                                 std::string& buffer) {
  const uint32_t index = checked(kind, expression);
  Tstrtable_base* table = _reference_work->string_table(section);
  const char* text = table && table->has_index(index) ? (*table)[index] : nullptr;
  buffer = text ? text : "";
  return buffer.c_str();
}

const char* Tdecoder::bitmap_name() {
  return table_text(SECTION_BITMAP_NAMES, Tdecoder_id::BITMAP, "_type == Tdecoder_id::BITMAP",
                    _bitmap_text);
}

const char* Tdecoder::local_word() {
  return table_text(SECTION_LOCAL_WORDS, Tdecoder_id::LOCAL_WORD,
                    "_type == Tdecoder_id::LOCAL_WORD", _local_text);
}

const char* Tdecoder::local_word_ex() {
  return table_text(SECTION_LOCAL_WORDS_EX, Tdecoder_id::LOCAL_WORD_EX,
                    "_type == Tdecoder_id::LOCAL_WORD_EX", _local_ex_text);
}

const char* Tdecoder::shared_word() {
  const uint32_t index = checked(Tdecoder_id::SHARED_WORD, "_type == Tdecoder_id::SHARED_WORD");
  _shared_text = (*SharedWords)[index];
  return _shared_text.c_str();
}

Tbible_book_base* Tdecoder::book() const {
  return _create_bblbook_key(checked(Tdecoder_id::BOOK, "_type == Tdecoder_id::BOOK"));
}

Tbible_chapter_base* Tdecoder::chapter() const {
  return _create_bblchpt_key(checked(Tdecoder_id::CHAPTER, "_type == Tdecoder_id::CHAPTER"));
}

Tbible_verse_base* Tdecoder::verse() const {
  return _create_bblverse_key(checked(Tdecoder_id::VERSE, "_type == Tdecoder_id::VERSE"));
}

Tverse_range_base* Tdecoder::verse_range() {
  const uint32_t index = checked(Tdecoder_id::VERSE_RANGE, "_type == Tdecoder_id::VERSE_RANGE");
  // The index is the one verse_range_array->add() returned to the encoder, so both must use the
  // same work. Without an array a default range is returned.
  return _verse_range_array ? _verse_range_array->verse_range(index) : _create_vrsrange_default();
}

Tphrase Tdecoder::phrase() const {
  // Called for its assertion alone; the values were stored when the item was read.
  checked(Tdecoder_id::PHRASE, "_type == Tdecoder_id::PHRASE");
  return _phrase;
}

Tscale Tdecoder::scale() const {
  checked(Tdecoder_id::SCALE, "_type == Tdecoder_id::SCALE");
  return _scale;
}

const char* Tdecoder::text() {
  debug_assert(_type == Tdecoder_id::TEXT || _type == Tdecoder_id::CHARACTERS,
               "_type == Tdecoder_id::TEXT", __FILE__, __LINE__, "");
  // The pointer belongs to the text builder, which set() and the next TEXT or CHARACTERS item
  // empty; a caller that needs the text longer must copy it.
  return _text_builder;
}

VELDARO_EXPORT Tdecoder_base* create_decoder(Ttext_work* reference_work, Ishared* shared_words,
                                             Tuint_converter_base* converter) {
  return null_on_exception(
      [&]() -> Tdecoder_base* { return new Tdecoder(reference_work, shared_words, converter); });
}
