/*
 * Keeps an ordered list of owned verse ranges and converts it to and from text and a binary form.
 * Two flags record whether the list is known to be sorted and collapsed: editing drops them
 * through fix_flags(), while sort() and collapse() each raise their own. remove() uses the
 * collapsed flag to stop searching early, and store() packs both flags into the count word for
 * load() to restore. set() and item_text() are counterparts, since the punctuation one writes is
 * chosen for how the other reads it back.
 */
#include "engine_refs/reference_list.h"

#include <algorithm>

#include "engine_api/exceptions.h"
#include "engine_refs/text.h"

using refs_text::decimal;

Tbible_reference_list::Tbible_reference_list() { _ranges.reserve(GROW_BY); }

// Delegating first gives operator= a constructed, empty list to fill. It also means the destructor
// runs if copying throws, which frees the ranges already added.
Tbible_reference_list::Tbible_reference_list(const Tbible_reference_list& other)
    : Tbible_reference_list() {
  *this = other;
}

// Takes ownership of range, which is later released through DestroySelf. Null gives an empty list.
Tbible_reference_list::Tbible_reference_list(Tverse_range* range) : Tbible_reference_list() {
  if (range) _ranges.push_back(range);
  fix_flags();
}

Tbible_reference_list::Tbible_reference_list(std::string_view text) : Tbible_reference_list() {
  set(text);
}

Tbible_reference_list::Tbible_reference_list(uint32_t book, uint32_t chapter_number,
                                             uint32_t verse_number)
    : Tbible_reference_list() {
  // The three numbers become one verse key, and the list holds the range from that key to itself.
  // Note that the book comes last in this call.
  const uint32_t v = BibleInfo.verse(chapter_number, verse_number, book);
  _ranges.push_back(new Tverse_range(v, v));
  fix_flags();
}

Tbible_reference_list::Tbible_reference_list(const Tbible_verse& verse)
    : Tbible_reference_list() {
  append(verse);
}

Tbible_reference_list::~Tbible_reference_list() { destroy_items(); }

// Leaves the flags as they were, so a caller must set them once the new contents are in place.
void Tbible_reference_list::destroy_items() {
  for (Tverse_range_base* r : _ranges) r->DestroySelf();
  _ranges.clear();
}

void Tbible_reference_list::fix_flags() {
  // Fewer than two items are sorted and collapsed by nature. With two or more both flags drop,
  // even if the items happen to be in order, so a method that knows better raises its flag after
  // this call.
  _is_sorted = _is_collapsed = _ranges.size() < 2;
}

Tbible_reference_list& Tbible_reference_list::operator=(const Tbible_reference_list& other) {
  // Without this test, assigning a list to itself would destroy the items it is about to copy.
  if (this == &other) return *this;
  destroy_items();
  for (size_t i = 0; i < other._ranges.size(); ++i)
    _ranges.push_back(new Tverse_range(other.item(i)));
  // The copies stand in the same order as the originals, so the flags hold for them as well.
  _is_sorted = other._is_sorted;
  _is_collapsed = other._is_collapsed;
  return *this;
}

// Compares position by position: the same ranges in another order are not equal. The flags play no
// part.
bool Tbible_reference_list::operator==(const Tbible_reference_list& other) const {
  if (_ranges.size() != other._ranges.size()) return false;
  for (size_t i = 0; i < _ranges.size(); ++i)
    if (!item(i).equals(other.item(i))) return false;
  return true;
}

Tbible_reference_list Tbible_reference_list::operator+(const Tbible_reference_list& other) const {
  Tbible_reference_list sum(*this);
  for (size_t i = 0; i < other._ranges.size(); ++i)
    sum._ranges.push_back(new Tverse_range(other.item(i)));
  // The items of other were simply put at the end, so the flags copied from this list may no
  // longer hold.
  sum.fix_flags();
  return sum;
}

Tbible_reference_list& Tbible_reference_list::operator-=(const Tverse_range& range) {
  if (range.first_key() != INVALID_KEY) remove(range);
  return *this;
}

Tbible_reference_list& Tbible_reference_list::operator-=(const Tbible_verse& verse) {
  if (verse.is_valid()) remove(verse);
  return *this;
}

void Tbible_reference_list::append(const Tverse_range& range) {
  _ranges.push_back(new Tverse_range(range));
  fix_flags();
}

void Tbible_reference_list::append(const Tbible_verse& verse) {
  _ranges.push_back(new Tverse_range(verse, verse));
  fix_flags();
}

void Tbible_reference_list::insert(const Tbible_verse& verse, int index) {
  insert(new Tverse_range(verse, verse), index);
}

// Takes ownership of range and ignores null. The index is clamped to the list: in a list of 4,
// index -3 inserts at the front and index 10 at the end.
void Tbible_reference_list::insert(Tverse_range* range, int index) {
  if (!range) return;
  const size_t at = std::min(size_t(std::max(index, 0)), _ranges.size());
  _ranges.insert(_ranges.begin() + ptrdiff_t(at), range);
  fix_flags();
}

// Adds up the items one by one, so a verse covered by two overlapping ranges is counted twice.
// Collapse the list first to count it once.
int Tbible_reference_list::verses() const {
  uint32_t total = 0;
  for (Tverse_range_base* r : _ranges) total += r->count();
  return int(total);
}

// An empty list is valid. For other lists, one item without a valid first key is enough to fail.
bool Tbible_reference_list::is_valid() const {
  for (size_t i = 0; i < _ranges.size(); ++i)
    if (item(i).first_key() == INVALID_KEY) return false;
  return true;
}

void Tbible_reference_list::clear() {
  destroy_items();
  fix_flags();
}

// Splits the text at commas and semicolons and reads each piece in the light of the range and
// delimiter before it. "John 3:16,18;4:1" is read as "John 3:16" after a space, "18" after a comma
// and "4:1" after a semicolon. Blank text gives an empty list, and one piece that cannot be read
// empties the whole list.
void Tbible_reference_list::set(std::string_view text) {
  destroy_items();
  Tverse_range previous;
  char delimiter = ' ';
  std::string_view rest = refs_text::trim(text);
  while (!rest.empty()) {
    const size_t separator = rest.find_first_of(",;");
    // An empty piece is skipped and the earlier delimiter stays in force: in "a;,b" the piece b is
    // still read as following a semicolon.
    if (separator == 0) {
      rest = refs_text::trim(rest.substr(1));
      continue;
    }
    const std::string_view item =
        separator == std::string_view::npos ? rest : rest.substr(0, separator);
    Tverse_range range;
    if (!range.set_text(item, &previous, delimiter)) {
      destroy_items();
      break;
    }
    _ranges.push_back(new Tverse_range(range));
    if (separator == std::string_view::npos) {
      rest = std::string_view();
    } else {
      // The separator found here belongs to the next piece, so it is stored only after the current
      // one has been read.
      delimiter = rest[separator];
      rest = refs_text::trim(rest.substr(separator + 1));
    }
    previous = range;
  }
  fix_flags();
}

// The text of item i (i > 0), written after item i - 1.
std::string Tbible_reference_list::item_text(size_t i, uint32_t style) const {
  // The form is chosen by comparing the first verse of this item with the last verse of the one
  // before, because the reader has just that context when it meets the text.
  Tverse_range& prev = this->item(i - 1);
  Tverse_range& item = this->item(i);
  const uint32_t first = item.first_key();
  const uint32_t last = item.last_key();
  const uint32_t first_book = BibleInfo.book_of_verse(first);
  const uint32_t first_chapter = BibleInfo.chapter_of_verse(first);
  const uint32_t prev_last = prev.last_key();
  const bool whole_chapter = item.is_chapter();
  const bool single_chapter_book = BibleInfo.chapters(first_book) == 1;
  std::string text;
  if (BibleInfo.book_of_verse(prev_last) != first_book || item.spans_books()) {
    // A whole chapter that begins a new book is written as that chapter, so that it reads back
    // as the whole chapter rather than as its first verse.
    text = "; ";
    text += whole_chapter ? BibleInfo.chapter_as_string(style, first_chapter)
                          : verse_item_text(style, first);
  } else if (BibleInfo.chapter_of_verse(prev_last) != first_chapter || item.spans_chapters()) {
    // The book is unchanged and can be left out: after Genesis 1:5, Genesis 2:3 gives "; 2:3" and
    // the whole of chapter 2 gives "; 2".
    text = "; " + decimal(BibleInfo.chapter_number(first_chapter));
    if (!whole_chapter) text += ":" + decimal(BibleInfo.verse_number(first));
  } else if (whole_chapter) {
    // A whole chapter in the chapter of the item before: "," with nothing after it would read
    // as nothing, so the chapter is named after ";" (by its book for a book of one chapter).
    text = "; ";
    text += single_chapter_book ? BibleInfo.chapter_as_string(style, first_chapter)
                                : decimal(BibleInfo.chapter_number(first_chapter));
  } else if (single_chapter_book && last == first && BibleInfo.verse_number(first) == 1) {
    // Verse 1 alone after "," would read as the whole chapter of its book.
    text = "; 1:1";
  } else if (prev.is_chapters() && !single_chapter_book) {
    // After whole chapters a number following "," reads as a chapter of the book, so a verse
    // is written with its chapter after ";".
    text = "; " + decimal(BibleInfo.chapter_number(first_chapter)) + ":" +
           decimal(BibleInfo.verse_number(first));
  } else {
    // Same chapter, so the verse number is enough: John 3:18 after John 3:16 gives ",18".
    text = "," + decimal(BibleInfo.verse_number(first));
  }
  // The end of a range names only what differs from its start: "-18" in the same chapter, "-4:2"
  // in another chapter, and " - " with the full verse text in another book. A whole chapter needs
  // no end.
  if (last != first) {
    if (BibleInfo.book_of_verse(last) == first_book) {
      if (!whole_chapter) {
        text += "-";
        const uint32_t last_chapter = BibleInfo.chapter_of_verse(last);
        if (last_chapter != first_chapter)
          text += decimal(BibleInfo.chapter_number(last_chapter)) + ":";
        text += decimal(BibleInfo.verse_number(last));
      }
    } else {
      text += " - " + BibleInfo.verse_as_string(style, last);
    }
  }
  return text;
}

// Only the first item is written in full. The others lean on their neighbour, so reordering the
// list changes the text of single items as well.
std::string Tbible_reference_list::as_string(uint32_t style) const {
  if (_ranges.empty()) return std::string();
  std::string text = item(0).as_text(style);
  for (size_t i = 1; i < _ranges.size(); ++i) text += item_text(i, style);
  return text;
}

// Finds the item that a character offset in as_string() falls in, which needs the same style for
// both calls. If the text is "John 3:16,18", offsets 0 to 8 give 0 and offsets 9 to 11 give 1,
// since a separator belongs to the item after it. An offset past the end gives the number of
// items.
uint32_t Tbible_reference_list::index(uint32_t style, uint32_t offset) const {
  uint64_t length = 0;
  for (size_t i = 0; i < _ranges.size(); ++i) {
    length += i == 0 ? item(0).as_text(style).size() : item_text(i, style).size();
    if (offset < length) return uint32_t(i);
  }
  return uint32_t(_ranges.size());
}

void Tbible_reference_list::sort() {
  if (_ranges.size() < 2) return;
  // Each item's keys are read once: the order is by first verse, then by last verse, as one
  // 64-bit number; items with equal keys keep their order.
  std::vector<std::pair<uint64_t, Tverse_range_base*>> keyed;
  keyed.reserve(_ranges.size());
  // With the first verse in the upper half, 5-7 sorts before 5-9, and both sort before 6-6.
  for (Tverse_range_base* r : _ranges)
    keyed.emplace_back(uint64_t(range_of(r).first_key()) << 32 | range_of(r).last_key(), r);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Only the pointers move, so the range objects themselves stay where they are.
  for (size_t i = 0; i < keyed.size(); ++i) _ranges[i] = keyed[i].second;
  fix_flags();
  _is_sorted = true;
}

// The ranges 1-3, 2-5, 6-8 and 10-12 become 1-8 and 10-12: 2-5 overlaps the first, 6-8 adjoins the
// grown 1-5, and 10-12 leaves a gap at 9.
void Tbible_reference_list::collapse() {
  sort();
  // One pass over the sorted items: each item is compared with the last item kept, which may
  // have grown by the items merged into it, and is dropped into it when the two are equal,
  // overlap or adjoin.
  size_t kept = 0;
  for (size_t i = 1; i < _ranges.size(); ++i) {
    Tverse_range& a = item(kept);
    Tverse_range& b = item(i);
    bool merged = true;
    if (a.equals(b)) {
      // b goes.
    } else if (a.first_key() <= b.first_key() && b.first_key() <= a.last_key()) {
      // The larger end is needed because b may lie inside a: 1-9 with 2-5 must stay 1-9.
      a.set_keys(a.first_key(), std::max(a.last_key(), b.last_key()));
    } else if (a.last_key() + 1 == b.first_key()) {
      a.set_keys(a.first_key(), b.last_key());
    } else {
      merged = false;
    }
    if (merged) {
      // The slot of b still holds the old pointer, but it is either overwritten by a later kept
      // item or cut off by the resize below.
      b.DestroySelf();
    } else {
      // kept stays below i until this step, so no item is overwritten before it has been looked
      // at.
      _ranges[++kept] = &b;
    }
  }
  // In an empty list kept + 1 would be 1, and the resize would add a null item.
  if (!_ranges.empty()) _ranges.resize(kept + 1);
  fix_flags();
  _is_collapsed = true;
}

// Finds the first item that contains the whole range; one that only overlaps it does not match.
// whole tells whether the two are identical. When nothing matches, index is left at INVALID_KEY
// converted to int.
bool Tbible_reference_list::find_range(const Tverse_range& range, int& index, bool& whole) const {
  index = int(INVALID_KEY);
  whole = false;
  const uint32_t first = range.first_key();
  const uint32_t last = range.last_key();
  for (size_t i = 0; i < _ranges.size(); ++i) {
    const Tverse_range& it = item(i);
    if (it.first_key() == INVALID_KEY) continue;
    if (it.first_key() <= first && first <= it.last_key() && it.first_key() <= last &&
        last <= it.last_key()) {
      index = int(i);
      whole = it.first_key() == first && it.last_key() == last;
      return true;
    }
  }
  return false;
}

// Cuts the range out of the items that contain it. From 10-20, removing 10-20 drops the item,
// 10-12 leaves 13-20, 18-20 leaves 10-17, and 14-15 leaves 10-13 and 16-20. Items that overlap the
// range only in part are not changed.
void Tbible_reference_list::remove(const Tverse_range& range) {
  const uint32_t first = range.first_key();
  const uint32_t last = range.last_key();
  if (first == INVALID_KEY) return;
  int index = 0;
  bool whole = false;
  while (find_range(range, index, whole)) {
    Tverse_range* item = &this->item(size_t(index));
    if (whole) {
      item->DestroySelf();
      _ranges.erase(_ranges.begin() + index);
      fix_flags();
    } else if (item->first_key() == first) {
      item->set_keys(last + 1, item->last_key());
    } else if (item->last_key() == last) {
      item->set_keys(item->first_key(), first - 1);
    } else {
      // The second half is built first, because it needs the last key that the item loses on the
      // next line.
      Tverse_range* after = new Tverse_range(last + 1, item->last_key());
      item->set_keys(item->first_key(), first - 1);
      _ranges.insert(_ranges.begin() + index + 1, after);
      fix_flags();
    }
    // Items of a collapsed list do not overlap, so no second one can contain the range. Otherwise
    // the search runs again, and it ends because an item that has been cut no longer matches.
    if (_is_collapsed) break;
  }
  fix_flags();
}

void Tbible_reference_list::remove(const Tbible_verse& verse) {
  remove(Tverse_range(verse, verse));
}

// Writes one 32-bit word with the count and flags, then one word per item. An empty list writes
// nothing, which matches load() refusing a count of zero.
void Tbible_reference_list::store(Tblob_base* blob) const {
  if (!blob || !blob->can_grow()) throw Xinvalid_operation("Blob cannot receive list.");
  // The flags are added to the count, so the count must stay below the lower flag for load() to
  // separate them again.
  if (!is_valid() || _ranges.size() >= LIST_COLLAPSED_FLAG)
    throw Xinvalid_operation("Invalid list.");
  if (_ranges.empty()) return;
  std::vector<uint8_t> bytes;
  bytes.reserve(stored_size());
  auto put = [&bytes](uint32_t v) {
    // Low byte first on any machine: 0x01020304 is written as 04 03 02 01.
    for (int s = 0; s < 32; s += 8) bytes.push_back(uint8_t(v >> s));
  };
  uint32_t word = uint32_t(_ranges.size());
  if (_is_sorted) word += LIST_SORTED_FLAG;
  if (_is_collapsed) word += LIST_COLLAPSED_FLAG;
  put(word);
  for (size_t i = 0; i < _ranges.size(); ++i) put(item(i).stored_value());
  const TUEC result = blob->append(bytes.data(), uint32_t(bytes.size()));
  if (result.Code != 0) throw Xinvalid_operation("Blob cannot receive list.");
}

TUEC Tbible_reference_list::load(const Tblob_base* blob) {
  last_error = TUEC{FACILITY_BIBLE_REFERENCE_LIST, 0};
  // Eight bytes are the count word and one item. The test comes before destroy_items(), so a blob
  // refused here leaves the present list untouched, while the later checks fail after the old
  // items are gone.
  if (!blob || blob->size() < 8 || !blob->get_buffer())
    throw Xinvalid_data("Blob is not big enough.");
  destroy_items();
  const uint8_t* p = blob->get_buffer();
  auto word_at = [p](uint64_t offset) {
    return uint32_t(p[offset]) | uint32_t(p[offset + 1]) << 8 | uint32_t(p[offset + 2]) << 16 |
           uint32_t(p[offset + 3]) << 24;
  };
  uint32_t n = word_at(0);
  bool sorted = false;
  bool collapsed = false;
  // The order matters: the sorted flag comes off first, so that the remainder can be compared with
  // the collapsed flag and ends up as the bare count.
  if (n >= LIST_SORTED_FLAG) {
    sorted = true;
    n -= LIST_SORTED_FLAG;
  }
  if (n >= LIST_COLLAPSED_FLAG) {
    collapsed = true;
    n -= LIST_COLLAPSED_FLAG;
  }
  if (n == 0) {
    fix_flags();
    throw Xinvalid_data("Trying to read a zero length list.");
  }
  // Computed in 64 bits because a large count would wrap in 32: 0x40000000 times 4 would become 0
  // and pass.
  if (uint64_t(blob->size()) < 4 + 4 * uint64_t(n)) {
    fix_flags();
    throw Xinvalid_data("Blob is not big enough for stored count.");
  }
  _ranges.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    Tverse_range* range = new Tverse_range();
    range->load_value(word_at(4 + 4 * uint64_t(i)));
    _ranges.push_back(range);
  }
  // Set directly from the stored word, since fix_flags() would drop both for two or more items.
  _is_sorted = sorted;
  _is_collapsed = collapsed;
  if (!is_valid()) throw Xinvalid_data("Loaded list is not valid.");
  return last_error;
}

const char* Tbible_reference_list::trim(const char* text) { return bible_trim(text); }
