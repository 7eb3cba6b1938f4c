/*
 * Handles inclusive ranges of verses, each kept as two verse objects, and a stored table of such
 * ranges. Text, key pairs and packed values are turned into a first and a last key, and validate
 * then keeps the pair or resets both ends, so the queries and as_text can start from is_valid. For
 * storage a range becomes one 32-bit value with a 16-bit key in each half. Tverse_range_array
 * keeps these values without duplicates, moves them to and from its record with load and flush,
 * and searches them by verse or by overlap.
 */
#include "engine_refs/verse_range.h"

#include <algorithm>
#include <cstring>

#include "engine_api/exceptions.h"
#include "engine_refs/text.h"

using refs_text::ib_value;

// Taken by the default and the copy constructor; the others delegate to the default one, so an
// object uses up one number. Assignment leaves the number alone.
uint32_t Tverse_range::Next_Serial_Number = 0;

namespace {

// The two byte values are the en dash and em dash of Windows-1252. The casts matter where char is
// signed: there c would be negative and never equal a plain 0x96.
bool is_dash(char c) { return c == '-' || c == char(0x96) || c == char(0x97); }

}  // namespace

Tverse_range::Tverse_range()
    : Serial_Number(Next_Serial_Number++),
      _first(make_verse_object(Tbible_verse())),
      _last(make_verse_object(Tbible_verse())) {}

// Delegating first makes both verse objects. It also means that the destructor runs and frees them
// if a later step here raises.
Tverse_range::Tverse_range(const Tbible_verse& first, const Tbible_verse& last) : Tverse_range() {
  first_verse().set(first.as_key());
  last_verse().set(last.as_key());
  validate();
}

Tverse_range::Tverse_range(uint32_t first_key, uint32_t last_key) : Tverse_range() {
  set_keys(first_key, last_key);
}

Tverse_range::Tverse_range(std::string_view text) : Tverse_range() { set_text(text); }

Tverse_range::Tverse_range(const Tverse_range& other)
    : Tverse_range_base(),
      Serial_Number(Next_Serial_Number++),
      _first(make_verse_object(other.first_verse())),
      _last(make_verse_object(other.last_verse())) {}

// Copies the keys directly and without validate, since the pair is taken over as it stands in the
// other range.
Tverse_range& Tverse_range::operator=(const Tverse_range& other) {
  if (this != &other) {
    first_verse().key = other.first_key();
    last_verse().key = other.last_key();
  }
  return *this;
}

Tverse_range::~Tverse_range() {
  _first->DestroySelf();
  _last->DestroySelf();
}

Tbible_verse& Tverse_range::first_verse() { return verse_of(_first); }
Tbible_verse& Tverse_range::last_verse() { return verse_of(_last); }
const Tbible_verse& Tverse_range::first_verse() const { return verse_of(_first); }
const Tbible_verse& Tverse_range::last_verse() const { return verse_of(_last); }
uint32_t Tverse_range::first_key() const { return first_verse().as_key(); }
uint32_t Tverse_range::last_key() const { return last_verse().as_key(); }

Tverse_range_base* Tverse_range::operator=(const char* text) {
  set(text);
  return this;
}

Tverse_range_base* Tverse_range::operator=(const Tverse_range_base* other) {
  if (other && other != this) {
    first_verse().set(range_of(other).first_key());
    last_verse().set(range_of(other).last_key());
  }
  return this;
}

bool Tverse_range::operator==(const Tverse_range_base* other) {
  return other && equals(range_of(other));
}
// Null counts as different, so this stays the opposite of ==, which is false for null.
bool Tverse_range::operator!=(const Tverse_range_base* other) {
  return !other || !equals(range_of(other));
}
bool Tverse_range::operator<(const Tverse_range_base* other) {
  return other && less(range_of(other));
}
bool Tverse_range::operator>(const Tverse_range_base* other) {
  return other && range_of(other).less(*this);
}

// Makes a new verse object at each call, to be released by the caller. Index 0 is the first verse.
Tbible_verse_base* Tverse_range::operator[](uint32_t i) {
  return make_verse_object(first_verse() + i);
}

// Both ends count: keys 10 to 12 give 3.
uint32_t Tverse_range::count() { return is_valid() ? last_key() - first_key() + 1 : 0; }

bool Tverse_range::includes(const Tbible_verse_base* verse) {
  const uint32_t v = key_of(verse);
  return is_valid() && v != INVALID_KEY && first_key() <= v && v <= last_key();
}

// The reverse of operator[]: with a first key of 100, verse 103 gives 3. An invalid range or verse
// raises, since 0 is a proper answer.
uint32_t Tverse_range::index(const Tbible_verse_base* verse) {
  if (!is_valid()) throw Xinvalid_operation("Object was invalid.");
  const uint32_t v = key_of(verse);
  if (v == INVALID_KEY) throw Xinvalid_operation("Given Tbible_verse was invalid.");
  return v - first_key();
}

// Only the two ends are tested; the keys run on without gaps, so books between them are whole as
// well. A single whole book also passes.
bool Tverse_range::is_books() {
  if (!is_valid()) return false;
  return first_key() == BibleInfo.first_verse_of_book(BibleInfo.book_of_verse(first_key())) &&
         last_key() == BibleInfo.last_verse_of_book(BibleInfo.book_of_verse(last_key()));
}

bool Tverse_range::is_book() {
  return is_books() && BibleInfo.book_of_verse(first_key()) == BibleInfo.book_of_verse(last_key());
}

bool Tverse_range::is_chapters() {
  if (!is_valid()) return false;
  return first_key() ==
             BibleInfo.first_verse_of_chapter(BibleInfo.chapter_of_verse(first_key())) &&
         last_key() == BibleInfo.last_verse_of_chapter(BibleInfo.chapter_of_verse(last_key()));
}

bool Tverse_range::is_chapter() {
  return is_chapters() &&
         BibleInfo.chapter_of_verse(first_key()) == BibleInfo.chapter_of_verse(last_key());
}

bool Tverse_range::is_verse() { return is_valid() && first_key() == last_key(); }

bool Tverse_range::spans_books() {
  return is_valid() && BibleInfo.book_of_verse(first_key()) != BibleInfo.book_of_verse(last_key());
}

bool Tverse_range::spans_chapters() {
  return is_valid() &&
         BibleInfo.chapter_of_verse(first_key()) != BibleInfo.chapter_of_verse(last_key());
}

bool Tverse_range::spans_verses() { return is_valid() && first_key() != last_key(); }

void Tverse_range::reset() {
  first_verse().reset();
  last_verse().reset();
}

// Keeps the rule that the ends are both valid and in order, or both reset. Keys 12 and 10 would
// clear the range and return false.
bool Tverse_range::validate() {
  if (first_verse().is_valid() && last_verse().is_valid() && first_key() <= last_key())
    return true;
  reset();
  return false;
}

// Neither key is tested alone: both are set, and validate clears the pair if either is bad.
bool Tverse_range::set_keys(uint32_t first, uint32_t last) {
  first_verse().set(first);
  last_verse().set(last);
  return validate();
}

void Tverse_range::set(const Tbible_verse_base* first, const Tbible_verse_base* last) {
  set_keys(key_of(first), key_of(last));
}

bool Tverse_range::set(const char* text) { return set_text(text ? text : ""); }

bool Tverse_range::set(const char* text, const Tverse_range_base* context, char delimiter) {
  return set_text(text ? text : "", context ? &range_of(context) : nullptr, delimiter);
}

// Reads a reference without context. Text without a dash is tried as a book, a chapter and then a
// verse; with a dash, the part before it is tried as a verse, a chapter and then a book, and that
// decides how the part after it is read. Since the range is reset first, text that cannot be read
// leaves it invalid, not at its old value.
bool Tverse_range::set_text(std::string_view input) {
  reset();
  std::string_view text = refs_text::trim(input);
  // A letter right after a verse number ("John 3:16b") names a part of the verse: the whole
  // verse is meant. Only a letter that follows a digit is dropped, so that a book name which
  // begins with a digit ("2 Kgs", "1 Co") keeps its last letter.
  if (text.size() >= 2 && refs_text::is_letter(text.back()) &&
      refs_text::is_digit(text[text.size() - 2]))
    text.remove_suffix(1);
  if (text.empty()) return false;
  // The first dash splits the text; further ones stay in the second part.
  const auto dash = std::find_if(text.begin(), text.end(), is_dash);
  if (dash == text.end()) {
    const uint32_t book = BibleInfo.book(text);
    if (BibleInfo.is_valid_book(book)) {
      first_verse().set(BibleInfo.first_verse_of_book(book));
      last_verse().set(BibleInfo.last_verse_of_book(book));
      return true;
    }
    const uint32_t chapter = BibleInfo.chapter(text);
    if (BibleInfo.is_valid_chapter(chapter)) {
      first_verse().set(BibleInfo.first_verse_of_chapter(chapter));
      last_verse().set(BibleInfo.last_verse_of_chapter(chapter));
      return true;
    }
    // An unreadable verse needs no test of its own: validate resets the range and returns false.
    const uint32_t verse = BibleInfo.verse(text);
    first_verse().set(verse);
    last_verse().set(verse);
    return validate();
  }
  const size_t at = size_t(dash - text.begin());
  const std::string_view before = refs_text::strip_blanks(text.substr(0, at));
  const std::string_view after = refs_text::strip_blanks(text.substr(at + 1));

  // For "John 3:16-18" the end is just "18", so the first verse goes along as its context.
  const uint32_t verse = BibleInfo.verse(before);
  if (BibleInfo.is_valid_verse(verse)) {
    first_verse().set(verse);
    last_verse().set(after, first_verse());
    return validate();
  }
  const uint32_t chapter = BibleInfo.chapter(before);
  if (BibleInfo.is_valid_chapter(chapter)) {
    first_verse().set(BibleInfo.first_verse_of_chapter(chapter));
    const uint32_t book = BibleInfo.book_of_chapter(chapter);
    // For "John 3-4" the end is a plain number, taken as a chapter of the same book. Otherwise it
    // is tried as a full chapter name such as "Acts 2", and last as a verse, which suits "4:5",
    // since ib_value refuses the colon.
    uint32_t last = BibleInfo.last_verse_of_chapter(BibleInfo.chapter(ib_value(after), book));
    if (last == INVALID_KEY) last = BibleInfo.last_verse_of_chapter(BibleInfo.chapter(after));
    if (last != INVALID_KEY)
      last_verse().set(last);
    else
      last_verse().set(after, first_verse());
    return validate();
  }
  // "Genesis - Exodus" runs to the last verse of the second book. Books in reverse order put the
  // last key before the first, and validate clears the range.
  const uint32_t book = BibleInfo.book(before);
  if (BibleInfo.is_valid_book(book)) {
    first_verse().set(BibleInfo.first_verse_of_book(book));
    last_verse().set(BibleInfo.last_verse_of_book(BibleInfo.book(after)));
    return validate();
  }
  return false;
}

// Reads one item of a list. The text is tried alone first; only if that fails is it completed from
// the context, and only after ';' or ','.
bool Tverse_range::set_text(std::string_view input, const Tverse_range* context,
                            char delimiter) {
  const std::string_view text = refs_text::trim(input);
  // Taken before this range changes, since the context may be this range itself.
  const bool context_valid = context && context->first_key() != INVALID_KEY;
  // The last verse counts, because an item carries on from where the one before it ended.
  const uint32_t last = context_valid ? context->last_key() : INVALID_KEY;
  const bool context_chapters =
      context_valid && const_cast<Tverse_range*>(context)->is_chapters();
  if (set_text(text)) return true;
  if (!context_valid || (delimiter != ';' && delimiter != ',')) return false;
  const uint32_t book = BibleInfo.book_of_verse(last);
  std::string whole;
  // After "John 3:16" a comma and "18" make "John 3:18", while a semicolon and "4:1" make "John
  // 4:1". If the context was whole chapters, as in "John 3", a comma and "5" mean another chapter,
  // so only the book is put in front. A book with one chapter is treated likewise.
  if (delimiter == ';' || BibleInfo.chapters(book) == 1 || context_chapters) {
    whole = BibleInfo.book_as_string(STYLE_DEFAULT, book);
    whole += ' ';
  } else {
    whole = BibleInfo.chapter_as_string(STYLE_DEFAULT, BibleInfo.chapter_of_verse(last));
    whole += ':';
  }
  whole += text;
  return set_text(whole);
}

// In a name style, the first verse of a one-chapter book is built from the chapter's text: if that
// is "Jude", the result is "Jude 1:1".
std::string verse_item_text(uint32_t style, uint32_t verse) {
  const bool name_style = style < STYLE_STORED_VERSE_FORMAT || style > STYLE_CHAPTER_AT_FIRST_VERSE;
  const uint32_t chapter = BibleInfo.chapter_of_verse(verse);
  if (name_style && BibleInfo.verse_number(verse) == 1 &&
      BibleInfo.chapters(BibleInfo.book_of_verse(verse)) == 1)
    return BibleInfo.chapter_as_string(style, chapter) + " 1:1";
  return BibleInfo.verse_as_string(style, verse);
}

// The order of the tests matters: the only chapter of a book is both a book and a chapter, and is
// written as a book.
std::string Tverse_range::as_text(uint32_t style) {
  if (!is_valid()) return std::string();
  const uint32_t f = first_key();
  const uint32_t l = last_key();
  if (is_verse()) return verse_item_text(style, f);
  if (is_book()) return BibleInfo.book_as_string(style, BibleInfo.book_of_verse(f));
  if (is_chapter()) return BibleInfo.chapter_as_string(style, BibleInfo.chapter_of_verse(f));
  if (spans_books())
    return BibleInfo.verse_as_string(style, f) + " - " + BibleInfo.verse_as_string(style, l);
  std::string a;
  std::string b;
  // Single chapters and ranges over several books have returned by now, so this means several
  // whole chapters of one book, written like "John 3-4".
  if (BibleInfo.verse_number(f) == 1 &&
      l == BibleInfo.last_verse_of_chapter(BibleInfo.chapter_of_verse(l))) {
    a = BibleInfo.chapter_as_string(style, BibleInfo.chapter_of_verse(f));
    b = BibleInfo.chapter_as_string(style, BibleInfo.chapter_of_verse(l));
  } else {
    a = BibleInfo.verse_as_string(style, f);
    b = BibleInfo.verse_as_string(style, l);
  }
  // Cuts the book name from the end text. The last blank is used because names can hold blanks
  // themselves: "1 John 3:18" becomes "3:18". Within one chapter the part up to the colon goes
  // too, which gives "1 John 3:16-18".
  const size_t blank = b.rfind(' ');
  if (blank != std::string::npos) b.erase(0, blank + 1);
  if (!spans_chapters()) {
    const size_t colon = b.find(':');
    if (colon != std::string::npos) b.erase(0, colon + 1);
  }
  return a + "-" + b;
}

// All ranges share the one buffer, so the returned text holds only until the next call on any of
// them.
const char* Tverse_range::as_string(uint32_t style) {
  static std::string buffer;
  buffer = as_text(style);
  return buffer.c_str();
}

// The bytes go out lowest first whatever the machine's own order, as load expects: 0x000A000C is
// stored as 0C 00 0A 00.
TUEC Tverse_range::store(Tblob_base* blob) {
  if (!blob) return TUEC{FACILITY_BLOB, BLOB_CANNOT_GROW};
  const uint32_t value = stored_value();
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                            uint8_t(value >> 24)};
  return blob->append(bytes, 4);
}

// The high half is the first key and the low half the last: 0x000A000C gives 10 and 12. A half of
// 0xFFFF stands for an invalid key and has to be widened to INVALID_KEY; validate then clears both
// ends.
void Tverse_range::load_value(uint32_t value) {
  reset();
  const uint32_t first = value >> 16;
  const uint32_t last = value & 0xFFFFu;
  first_verse().set(first == 0xFFFFu ? INVALID_KEY : first);
  last_verse().set(last == 0xFFFFu ? INVALID_KEY : last);
  validate();
}

// Reads the first four bytes only. The size is checked before the range is touched, so it keeps
// its value when this raises.
void Tverse_range::load(const Tblob_base* blob) {
  if (!blob || blob->size() < 4 || !blob->get_buffer())
    throw Xout_of_bounds("The given blob did not have enough data in it.");
  const uint8_t* p = blob->get_buffer();
  load_value(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

char* Tverse_range::trim(const char* text) { return const_cast<char*>(bible_trim(text)); }

// Exports.

Tverse_range_base* _create_vrsrange_default() {
  return null_on_exception([] { return new Tverse_range(); });
}

Tverse_range_base* _create_vrsrange_verse(const Tbible_verse_base* first,
                                          const Tbible_verse_base* last) {
  return null_on_exception([&] { return new Tverse_range(key_of(first), key_of(last)); });
}

Tverse_range_base* _create_vrsrange_pchar(const char* text) {
  return null_on_exception([&] { return new Tverse_range(std::string_view(text ? text : "")); });
}

// Null gives a default range, not a null result.
Tverse_range_base* _copy_vrsrange(const Tverse_range_base* other) {
  return null_on_exception([&] { return other ? new Tverse_range(range_of(other)) : new Tverse_range(); });
}

// Verse range array.

Tverse_range_array::Tverse_range_array(Tverse_range_array_record* record)
    : rw(record), uintpair(_create_uintpair(0)), pUint_array(_create_uintarray(0, 16)) {
  // A constructor that raises gets no destructor call, so whichever helper was made must be
  // released here.
  if (!uintpair || !pUint_array) {
    if (uintpair) uintpair->DestroySelf();
    if (pUint_array) pUint_array->DestroySelf();
    throw Xlarkmoor("Out of memory for a verse range table.");
  }
}

Tverse_range_array::~Tverse_range_array() {
  uintpair->DestroySelf();
  pUint_array->DestroySelf();
}

// Returns the position of the range, which is the earlier one if it was already present. A null
// range is entered as 0xFFFFFFFF, the value load_value reads as invalid.
uint32_t Tverse_range_array::add(const Tverse_range_base* range) {
  dirty = true;
  const uint32_t entry = range ? range_of(range).stored_value() : 0xFFFFFFFFu;
  pUint_array->add_no_duplicates(entry);
  return pUint_array->index(entry, 0);
}

uint32_t Tverse_range_array::index(const Tverse_range_base* range) {
  const uint32_t entry = range ? range_of(range).stored_value() : 0xFFFFFFFFu;
  return pUint_array->index(entry, 0);
}

// The record is removed at once, whereas added ranges reach it only with flush.
void Tverse_range_array::clear() {
  pUint_array->reset();
  if (rw) rw->remove();
  dirty = true;
}

// Only the first call reads the record, so ranges added later are not overwritten by another call.
void Tverse_range_array::load() {
  if (loaded) return;
  loaded = true;
  if (!rw) return;
  const uint32_t size = rw->data_size();
  if (size == 0) return;
  // Each entry takes four bytes, so a size of 10 cannot be a whole table.
  if (size % 4 != 0) throw Xinvalid_data("The verse range table has a damaged size.");
  std::vector<uint8_t> bytes(size);
  if (!rw->read(bytes.data(), size)) throw Xinvalid_data("The verse range table cannot be read.");
  pUint_array->resize(size / 4);
  for (uint32_t i = 0; i < size / 4; ++i)
    (*pUint_array)[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
                        uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
}

// Rewrites the whole table, entry i at byte 4 * i and lowest byte first, to match load.
void Tverse_range_array::flush() {
  if (!dirty || !rw) return;
  const uint32_t n = pUint_array->count();
  std::vector<uint8_t> bytes(size_t(n) * 4);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t v = (*pUint_array)[i];
    bytes[4 * i] = uint8_t(v);
    bytes[4 * i + 1] = uint8_t(v >> 8);
    bytes[4 * i + 2] = uint8_t(v >> 16);
    bytes[4 * i + 3] = uint8_t(v >> 24);
  }
  rw->write(bytes.data(), uint32_t(bytes.size()));
}

// The caller owns the new range; a position beyond the table gives a default one.
Tverse_range_base* Tverse_range_array::verse_range(uint32_t i) {
  Tverse_range* range = new Tverse_range();
  if (i < pUint_array->count()) range->load_value((*pUint_array)[i]);
  return range;
}

namespace {

// An emptied output array, made when the caller passed none.
void empty_output(Tnumeric_array_base*& out) {
  // out is a reference, so the caller receives the array made here and has to release it; an array
  // passed in loses its old contents.
  if (!out) out = _create_uintarray(0, 16);
  if (!out) throw Xlarkmoor("Out of memory for a verse range list.");
  out->reset();
}

}  // namespace

void Tverse_range_array::index_list(uint32_t verse_key, Tnumeric_array_base*& out) {
  empty_output(out);
  for (uint32_t i = 0; i < pUint_array->count(); ++i) {
    uint32_t first, last;
    uintpair->upb_unpack((*pUint_array)[i], first, last);
    if (first <= verse_key && verse_key <= last) out->append(i);
  }
}

void Tverse_range_array::index_list(const Tverse_range_base* range, Tnumeric_array_base*& out) {
  empty_output(out);
  if (!range) return;
  const uint32_t rf = range_of(range).first_key();
  const uint32_t rl = range_of(range).last_key();
  for (uint32_t i = 0; i < pUint_array->count(); ++i) {
    uint32_t first, last;
    uintpair->upb_unpack((*pUint_array)[i], first, last);
    // Two ranges overlap when each one ends no earlier than the other begins. The ends count, so
    // 10 to 20 and 20 to 25 meet at 20.
    if (last >= rf && first <= rl) out->append(i);
  }
}
