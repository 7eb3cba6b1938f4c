// The encoder of compiled text.
#include "engine_kvcomp/encoder.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine_api/debug.h"
#include "engine_api/exceptions.h"
#include "engine_kvcomp/compiled_text.h"
#include "kvutil/words.h"

namespace {

// These objects are released through DestroySelf(), not delete, so a plain unique_ptr would not
// do.
struct Tword_deleter {
  void operator()(Tword_base* w) const {
    if (w) w->DestroySelf();
  }
};
using Towned_word = std::unique_ptr<Tword_base, Tword_deleter>;

// Whether the word, found at an index of a table, reads back as itself: in its own case the
// stored bytes are the word's; otherwise the word's case mode, applied to the stored form, must
// give the word, which no mode does for mixed case (AS_IS).
bool reads_back(const Tstrtable_base& table, uint32_t index, const Tword_base& word, bool exact) {
  if (exact) return std::strcmp(table[index], word.wb_to_charptr()) == 0;
  return word.mode() != AS_IS;
}

}  // namespace

Tencoder::Tencoder(Ttext_work* work, Tuint_converter_base* converter, Ishared* shared_words)
    : compressed_text(_create_blob(0, 1024)),
      default_paragraph_type_index(0),
      encoded_text(_create_uintarray(0, 16)),
      reference_work(work),
      verse_range_array(work ? work->verse_range_array() : nullptr),
      UintConverter(converter),
      SharedWords(shared_words) {
  // The destructor does not run when the constructor throws, so whichever of the two buffers was
  // made is released here.
  if (!compressed_text || !encoded_text || !work || !converter || !shared_words) {
    if (compressed_text) compressed_text->DestroySelf();
    if (encoded_text) encoded_text->DestroySelf();
    throw Xinvalid_operation("An encoder needs a work, a converter and the shared words");
  }
  default_paragraph_type_index = index_paragraph_type("Normal");
}

Tencoder::~Tencoder() {
  compressed_text->DestroySelf();
  encoded_text->DestroySelf();
}

// The single place where codes enter the array. The index must be below the number of values of
// its range: a range of 100 values takes 0 to 99. A larger one throws before anything is added, as
// it would not decode to the same value.
void Tencoder::append(uint32_t range, uint32_t index) {
  const uint32_t size = UintConverter->count(range);
  if (index >= size)
    throw Xinvalid_data("The value " + std::to_string(index) + " does not fit code range " +
                        std::to_string(range) + " (" + std::to_string(size) +
                        " values); the text cannot be encoded");
  encoded_text->append(UintConverter->encoded(range, index));
}

// Throws when the table is missing, so callers can use the result without a test.
Tstrtable_base* Tencoder::table(Tsection_id section) {
  Tstrtable_base* t = reference_work->string_table(section);
  if (!t) throw Xinvalid_operation("The work has no string table for section " + std::to_string(section));
  return t;
}

// Adds the name and then asks for its index, so that new and known names take the same path. A
// null name is treated as the empty one.
uint32_t Tencoder::index_in(Tsection_id section, const char* name) {
  Tstrtable_base* t = table(section);
  if (!name) name = "";
  t->add(name);
  return t->index(name);
}

void Tencoder::add_book(const char* text) { add_book(Tbible_book(text ? text : "")); }
void Tencoder::add_chapter(const char* text) { add_chapter(Tbible_chapter(text ? text : "")); }
void Tencoder::add_verse(const char* text) { add_verse(Tbible_verse(text ? text : "")); }
void Tencoder::add_strongs(const char* text) {
  add_strongs(Tstrongs_number(std::string(text ? text : "")));
}
void Tencoder::add_verse_range(const char* text) {
  add_verse_range(Tverse_range(std::string_view(text ? text : "")));
}

// Chooses the simplest code for a range: whole chapters, whole books and single verses have codes
// that hold the number itself, and other ranges go into the work's array and are stored by their
// index there. The order counts if a range passes more than one test: chapter comes before book.
void Tencoder::add_verse_range(const Tverse_range& range) {
  Tverse_range& r = const_cast<Tverse_range&>(range);
  if (!r.is_valid()) {
    // No range has this many values, so append() throws whatever the converter's counts are.
    append(VERSE_RANGE, 0xFFFFFFFFu);  // refused: no range
  } else if (r.is_chapter()) {
    append(CHAPTER, BibleInfo.chapter_of_verse(r.first_key()));
  } else if (r.is_book()) {
    append(BOOK, BibleInfo.book_of_verse(r.first_key()));
  } else if (r.is_verse()) {
    append(VERSE, r.first_key());
  } else {
    if (!verse_range_array) throw Xinvalid_operation("The work has no verse-range array");
    append(VERSE_RANGE, verse_range_array->add(&range));
  }
}

void Tencoder::add_begin_text_type(const char* name, uint32_t priority) {
  const uint32_t type = index_text_type(name);
  // The priority is tested before the text type is appended; append() throws here. Otherwise a
  // refused priority would leave a text type without the priority that the decoder reads right
  // after it.
  if (priority >= UintConverter->count(PRIORITY)) append(PRIORITY, priority);  // refused
  append(TEXT_TYPE, type);
  append(PRIORITY, priority);
}

// Writes a run that the decoder can end without a stored length: "abc" becomes CONTROL_CHARACTERS,
// prefix a, prefix b, suffix c. A single character is written as a suffix alone.
void Tencoder::add_char(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  debug_assert(n != 0, "!text.is_empty()", __FILE__, __LINE__, "add_char needs a character");
  if (n == 0) return;
  append(CONTROL, CONTROL_CHARACTERS);
  for (size_t i = 0; i + 1 < n; ++i) add_prefix(text[i]);
  add_suffix(text[n - 1]);
}

void Tencoder::add_macro(const char* name) { append(RANGE_MACRO, index_macro(name)); }
void Tencoder::add_page(const char* name) { append(RANGE_PAGE, index_page(name)); }
void Tencoder::add_script(const char* name) { append(RANGE_SCRIPT, index_script(name)); }
void Tencoder::add_target(const char* name) { append(RANGE_LINK, index_target(name)); }
void Tencoder::add_topic(const char* name) {
  append(TOPIC, reference_work->define_topic(name ? name : ""));
}

void Tencoder::add_control_with_two(uint32_t control, uint32_t first, uint32_t second) {
  // Both parameters are checked before anything is appended.
  const uint32_t size = UintConverter->count(PARAMETER);
  // Hands the value that is too large to append(), which throws and names it in the message.
  if (first >= size || second >= size) append(PARAMETER, first >= size ? first : second);
  append(CONTROL, control);
  append(PARAMETER, first);
  append(PARAMETER, second);
}

void Tencoder::add_phrase(uint32_t index, uint32_t count) {
  add_control_with_two(CONTROL_PHRASE, index, count);
}

void Tencoder::add_scale(uint32_t x, uint32_t y) { add_control_with_two(CONTROL_SCALE, x, y); }

// Looks in the shared words first, then in the tables of the work. A word stored in another case
// is followed by its case mode as a PARAMETER, which the decoder applies; an exact match needs
// none.
void Tencoder::add_word(const char* text) {
  if (!text) text = "";
  Towned_word word(_create_word_charptr(text));
  if (!word) throw Xfatal("The encoder cannot make a word");
  bool exact = false;
  const uint32_t index = SharedWords->index(word.get(), exact);
  // A word of mixed case is not taken from the shared table unless it is stored in its own case:
  // no case mode would give it back.
  if (SharedWords->has_index(index) && (exact || word->mode() != AS_IS)) {
    append(SHARED_WORDS, index);
    if (!exact) append(PARAMETER, static_cast<uint32_t>(word->mode()));
    return;
  }
  add_to_local_words(*word);
}

void Tencoder::add_to_local_words(const Tword_base& word) {
  const char* text = word.wb_to_charptr();
  const uint32_t local_size = UintConverter->count(LOCAL_WORDS);
  Tstrtable_base* plain = table(SECTION_LOCAL_WORDS);
  const uint32_t n = plain->count();
  bool exact = false;
  // The plain table is tried first only if it already holds words and its indexes still fit the
  // range. An empty one is left for the fallback at the end.
  if (n != 0 && n < local_size) {
    uint32_t index = plain->index(&word, exact);
    // An entry that cannot give the word back counts as not found, so that the word can get an
    // entry in its own case.
    if (plain->has_index(index) && !reads_back(*plain, index, word, exact)) index = 0xFFFFFFFFu;
    // New words stop one short of the range: with 100 values, a word is added while n is at most
    // 98, and at 99 entries the table is searched but no longer grows.
    if (!plain->has_index(index) && n < local_size - 1) {
      index = index_local_word(text);
      exact = true;
    }
    if (plain->has_index(index)) {
      append(LOCAL_WORDS, index);
      if (!exact) append(PARAMETER, static_cast<uint32_t>(word.mode()));
      return;
    }
  }
  Tstrtable_base* extended = table(SECTION_LOCAL_WORDS_EX);
  uint32_t index = extended->index(&word, exact);
  if (!extended->has_index(index) || !reads_back(*extended, index, word, exact)) {
    index = index_local_word_ex(text);
    exact = true;
  }
  // The extended table could not take the word. If the plain table has words, it was already
  // considered above and nothing is left to try; if it is empty, this word becomes its first.
  if (!extended->has_index(index) || index >= UintConverter->count(LOCAL_WORDS_EX)) {
    if (plain->count() != 0)
      throw Xlarkmoor(std::string("The word ") + text +
                      " cannot be added to the Local Word table. Processing cannot continue!");
    append(LOCAL_WORDS, index_local_word(text));
    return;
  }
  // A word that no table entry gives back in its own case cannot be stored without a loss.
  if (!reads_back(*extended, index, word, exact))
    throw Xinvalid_data(std::string("The word ") + text + " cannot be stored in its own case");
  append(LOCAL_WORDS_EX, index);
  if (!exact) append(PARAMETER, static_cast<uint32_t>(word.mode()));
}

// Empties both buffers, so that one encoder can serve record after record.
void Tencoder::clear() {
  compressed_text->reset();
  encoded_text->reset();
}

// Stores the collected codes as the record of the key. An empty text still writes an empty record.
// The codes are optimized in place before they are streamed, and new verse ranges are flushed
// before the record that refers to them is written.
void Tencoder::write(const Tsection_api_base& section, uint32_t key) {
  if (encoded_text->is_empty()) {
    compressed_text->reset();
  } else {
    reference_work->optimize(*encoded_text);
    write_code_array(*encoded_text, compressed_text);
    if (verse_range_array) verse_range_array->flush();
  }
  reference_work->write(static_cast<Tsection_id>(section.id()), key, compressed_text);
  clear();
}

// The converter comes before the shared words here, the reverse of create_decoder.
VELDARO_EXPORT Tencoder_base* create_encoder(Ttext_work* reference_work,
                                             Tuint_converter_base* converter, Ishared* shared_words) {
  return null_on_exception(
      [&]() -> Tencoder_base* { return new Tencoder(reference_work, converter, shared_words); });
}
