/*
 * Checks verse ranges, pairs of a first and a last verse key, over the fixture canon. Texts are
 * read into keys, alone or relative to another range, and keys are written back as text in several
 * styles or as four stored bytes. The last tests gather ranges in an array that loads from and
 * flushes to a record, here one held in memory. Objects returned by the exported functions belong
 * to the test, which ends them with DestroySelf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/verse_range.h"
#include "fixture_canon.h"
#include "ref_helpers.h"

namespace {

// The values of a kvutil array.
std::vector<uint32_t> values(Tnumeric_array_base* array) {
  // Copied into a vector so that whole lists can be compared, and printed on failure, in one
  // expectation.
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < array->count(); ++i) v.push_back((*array)[i]);
  return v;
}

using namespace refs_test;

class VerseRangeTest : public ::testing::Test {
 protected:
  // Texts are read against the canon's book names and verse counts, so it must be in place before
  // a test makes its first range.
  void SetUp() override { fixture::ensure_canon(); }
};

TEST_F(VerseRangeTest, WhatARangeCovers) {
  struct Case {
    const char* text;
    bool verse, chapter, chapters, book, books, spans_books;
    uint32_t count;
  };
  // The flags are not exclusive. A whole chapter also counts as chapters, and Jude, having a
  // single chapter, is chapter and book at once. Genesis with Exodus is books but not a book.
  // Counts run over chapter ends: Genesis 1-2 is 31 + 25 = 56 verses.
  const Case cases[] = {
      {"Genesis 1:1", true, false, false, false, false, false, 1},
      {"Genesis 1", false, true, true, false, false, false, 31},
      {"Genesis 1-2", false, false, true, false, false, false, 56},
      {"Genesis", false, false, true, true, true, false, BibleInfo.verses_of_book(0)},
      {"Genesis - Exodus", false, false, true, false, true, true,
       BibleInfo.verses_of_book(0) + BibleInfo.verses_of_book(1)},
      {"Jude", false, true, true, true, true, false, 25},
      {"nothing", false, false, false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    Tverse_range r(c.text);
    EXPECT_EQ(r.is_verse(), c.verse) << c.text;
    EXPECT_EQ(r.is_chapter(), c.chapter) << c.text;
    EXPECT_EQ(r.is_chapters(), c.chapters) << c.text;
    EXPECT_EQ(r.is_book(), c.book) << c.text;
    EXPECT_EQ(r.is_books(), c.books) << c.text;
    EXPECT_EQ(r.spans_books(), c.spans_books) << c.text;
    EXPECT_EQ(r.count(), c.count) << c.text;
  }
}

TEST_F(VerseRangeTest, ReadingRanges) {
  // Genesis is book 0, Exodus 1, Deuteronomy 4, Jude 64, 1 John 61; an empty key pair is a
  // text that names no range.
  struct Case {
    const char* text;
    Keys keys;
  };
  const Keys none{INVALID_KEY, INVALID_KEY};
  // A number without a colon is a chapter, except in a one-chapter book: "Gen 1-3:5" starts at
  // 1:1, but "Jude 3-1:5" starts at verse 3. A range that runs backwards is refused. One letter
  // after a verse is dropped, two are not. The bytes \x96 and \x97 are the Windows-1252 dashes;
  // the literal is split after \x96 because the escape would otherwise take in the digit 5.
  const Case cases[] = {
      {"Genesis 1:1-5", R(0, 1, 1, 1, 5)},
      {"Gen 1:1-2:3", R(0, 1, 1, 2, 3)},
      {"Gen 1-3", CC(0, 1, 3)},
      {"Gen 1 - Exo 2", {V(0, 1, 1), CE(1, 2)}},
      {"Gen 1-3:5", R(0, 1, 1, 3, 5)},
      {"Gen - Deut", {B(0).first, B(4).second}},
      {"Jude 1-5", R(64, 1, 1, 1, 5)},
      {"Jude 3-1:5", R(64, 1, 3, 1, 5)},
      {"Gen 2-1", none},
      {"Gen 1:5-1:1", none},
      {"Gen 1:1\x96" "5", R(0, 1, 1, 1, 5)},
      {"Gen 1:1 \x97 5", R(0, 1, 1, 1, 5)},
      {"Gen 1:1  -  Exod 1:2", X(0, 1, 1, 1, 1, 2)},
      {"John 3:16a", VV(42, 3, 16)},
      {"John 3:16ab", none},
      {"Gen 1:1.", none},
      {"Gen.", B(0)},
      {"GEN 1 : 1", VV(0, 1, 1)},
      {"1 John 1:1", VV(61, 1, 1)},
      {"Jude", B(64)},
      {"Jude 5", VV(64, 1, 5)},
      {"  ", none},
      {"-", none},
      {"Nothing - Gen 1", none},
  };
  for (const Case& c : cases) {
    Tverse_range r;
    const bool read = r.set(c.text);
    EXPECT_EQ(read, c.keys != none) << c.text;
    // The keys are checked for refused texts too: both must be invalid, so that "Nothing - Gen 1"
    // does not leave half a range behind.
    EXPECT_EQ(r.first_key(), c.keys.first) << c.text;
    EXPECT_EQ(r.last_key(), c.keys.second) << c.text;
  }
}

TEST_F(VerseRangeTest, TextsInStyles) {
  EXPECT_EQ(Tverse_range("Gen 1:1-5").as_text(0), "Genesis 1:1-5");
  // Style 32 leaves out the book name and keeps chapter and verse.
  EXPECT_EQ(Tverse_range("Gen 1:1-5").as_text(32), "1:1-5");
  EXPECT_EQ(Tverse_range("Gen 1:1-2:3").as_text(0), "Genesis 1:1-2:3");
  EXPECT_EQ(Tverse_range("Gen 1-3").as_text(0), "Genesis 1-3");
  EXPECT_EQ(Tverse_range("Gen 50:26 - Exod 1:5").as_text(0), "Genesis 50:26 - Exodus 1:5");
  EXPECT_EQ(Tverse_range("Jude 3-5").as_text(0), "Jude 3-5");
  EXPECT_EQ(Tverse_range("Song 2:1-3").as_text(0), "Song of Songs 2:1-3");
  EXPECT_EQ(Tverse_range("1 Kings 2:1-3").as_text(2), "1 Kgs. 2:1-3");
  EXPECT_EQ(Tverse_range("Jude 1:1").as_text(0), "Jude 1:1");
  // Chapter 1 is all of Jude, so the text shrinks to the book name, while the single verse above
  // keeps its chapter.
  EXPECT_EQ(Tverse_range("Jude 1").as_text(0), "Jude");
  EXPECT_EQ(Tverse_range().as_text(0), "");
  // The exported text lives in one buffer shared by all ranges.
  Tverse_range a("Gen 1:1");
  Tverse_range b("Exod 1:1");
  const char* first = a.as_string(0);
  b.as_string(0);
  // The pointer was returned for Genesis but now shows the text of the later call. A caller that
  // needs a text for longer must copy it before the next as_string.
  EXPECT_STREQ(first, "Exodus 1:1");
}

TEST_F(VerseRangeTest, RelativeItems) {
  Tverse_range verse("Gen 1:1");
  Tverse_range chapter("Gen 1");
  Tverse_range jude("Jude 3");
  Tverse_range r;
  // After a comma a bare number stays on the level of the context: a verse after Gen 1:1, a
  // chapter after the whole of Gen 1. After a semicolon it is a chapter. In Jude it is a verse, as
  // there is one chapter only.
  EXPECT_TRUE(r.set_text("3", &verse, ','));
  EXPECT_TRUE(r.equals(Tverse_range("Gen 1:3")));
  EXPECT_TRUE(r.set_text("3", &verse, ';'));
  EXPECT_TRUE(r.equals(Tverse_range("Gen 3")));
  EXPECT_TRUE(r.set_text("3", &chapter, ','));
  EXPECT_TRUE(r.equals(Tverse_range("Gen 3")));
  EXPECT_TRUE(r.set_text("5", &jude, ','));
  EXPECT_TRUE(r.equals(Tverse_range("Jude 5")));
  EXPECT_TRUE(r.set_text("3:5", &verse, ';'));
  EXPECT_TRUE(r.equals(Tverse_range("Gen 3:5")));
  // A bare number needs both a context and a comma or semicolon before it; a blank or a null
  // context makes the read fail.
  EXPECT_FALSE(r.set_text("3", &verse, ' '));
  EXPECT_FALSE(r.set_text("3", nullptr, ','));
  // The context may be the range itself.
  Tverse_range self("Gen 2:1");
  // The context has to be read before the result overwrites it, or chapter 2 would be lost.
  EXPECT_TRUE(self.set_text("4", &self, ','));
  EXPECT_TRUE(self.equals(Tverse_range("Gen 2:4")));
}

TEST_F(VerseRangeTest, IndexAndIncludes) {
  Tverse_range r("Gen 1:3-9");
  Tbible_verse_base* five = _create_bblverse_pchar("Gen 1:5");
  Tbible_verse_base* none = _create_bblverse_default();
  EXPECT_TRUE(r.includes(five));
  // Indexes count from the first verse of the range: 1:5 in 1:3-9 is 5 - 3 = 2, and the seven
  // verses end at index 6.
  EXPECT_EQ(r.index(five), 2u);
  EXPECT_FALSE(r.includes(none));
  // Cleared so that the message compared below comes from this call.
  Tdll_exception::clear();
  EXPECT_THROW(r.index(none), Xinvalid_operation);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nGiven Tbible_verse was invalid.");
  Tverse_range invalid;
  Tdll_exception::clear();
  EXPECT_THROW(invalid.index(five), Xinvalid_operation);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nObject was invalid.");
  // The verse returned is a new object that the caller has to end, as the loop below does.
  Tbible_verse_base* item = r[6];
  EXPECT_EQ(key_of(item), V(0, 1, 9));
  EXPECT_TRUE(r.has_index(6));
  EXPECT_FALSE(r.has_index(7));
  for (Tbible_verse_base* v : {five, none, item}) v->DestroySelf();
}

TEST_F(VerseRangeTest, StoredForm) {
  Tverse_range r(0u, 4u);
  Blob blob;
  EXPECT_EQ(r.store(blob.get()).Code, 0u);
  // The last key comes first, then the first key, each in two bytes with the low byte leading:
  // keys 0 to 4 give 04 00 00 00.
  EXPECT_EQ(blob.bytes(), (std::vector<uint8_t>{0x04, 0x00, 0x00, 0x00}));
  Tverse_range loaded;
  loaded.load(blob.get());
  EXPECT_TRUE(loaded.equals(r));

  Tverse_range john("John 3:16-18");
  Blob two;
  john.store(two.get());
  const uint32_t f = john.first_key();
  const uint32_t l = john.last_key();
  EXPECT_EQ(two.bytes(), (std::vector<uint8_t>{uint8_t(l), uint8_t(l >> 8), uint8_t(f),
                                               uint8_t(f >> 8)}));

  Blob short_blob;
  // Three bytes, one fewer than a stored range takes. A null blob raises the same exception.
  short_blob->append("abc", 3);
  Tdll_exception::clear();
  EXPECT_THROW(loaded.load(short_blob.get()), Xout_of_bounds);
  EXPECT_STREQ(Tdll_exception::error_message(),
               "\nThe given blob did not have enough data in it.");
  EXPECT_THROW(loaded.load(nullptr), Xout_of_bounds);

  // Keys that are no verse load as an invalid range.
  for (uint32_t value : {0xFFFFFFFFu, 0x0000FFFFu, 0xFFFF0000u, 0x7FFF7FFFu, 0x00050004u}) {
    Blob b;
    // Low byte first, so the low half is the last key: 0x00050004 means first 5, last 4, which
    // runs backwards.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                              uint8_t(value >> 24)};
    b->append(bytes, 4);
    // Starts out valid, so the check fails if load merely leaves the old keys in place.
    Tverse_range x("Gen 1:1");
    x.load(b.get());
    EXPECT_FALSE(x.is_valid()) << std::hex << value;
  }
}

TEST_F(VerseRangeTest, Exports) {
  Tverse_range_base* r = _create_vrsrange_pchar("Gen 1:1-5");
  ASSERT_NE(r, nullptr);
  Tverse_range_base* copy = _copy_vrsrange(r);
  EXPECT_TRUE(r->operator==(copy));
  // Verses in the wrong order still yield an object, but an invalid one; it can be set again and
  // must be ended like the others.
  Tverse_range_base* other = _create_vrsrange_verse(r->last(), r->first());
  EXPECT_FALSE(other->is_valid());  // last before first
  other->set(r->first(), r->last());
  EXPECT_TRUE(other->operator==(r));
  other->operator=("Gen 2");
  EXPECT_TRUE(other->is_chapter());
  EXPECT_TRUE(r->operator<(other));
  EXPECT_STREQ(r->trim("  x y  "), "x y");
  EXPECT_EQ(r->stored_size(), 4u);
  Tverse_range_base* empty = _create_vrsrange_default();
  EXPECT_FALSE(empty->is_valid());
  EXPECT_EQ(empty->count(), 0u);
  EXPECT_FALSE(empty->set(nullptr));
  for (Tverse_range_base* x : {r, copy, other, empty}) x->DestroySelf();
}

// A work's general-data record held in memory.
struct MemoryRecord : Tverse_range_array_record {
  uint32_t data_size() override { return uint32_t(bytes.size()); }
  bool read(void* buffer, uint32_t size) override {
    // Reading more than is held fails. With fail_read set, data_size still reports the bytes, so a
    // failing read can be tested apart from a wrong size.
    if (fail_read || size > bytes.size()) return false;
    std::copy(bytes.begin(), bytes.begin() + size, static_cast<uint8_t*>(buffer));
    return true;
  }
  bool write(const void* buffer, uint32_t size) override {
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    // A write replaces the whole record, so its size afterwards is that of the last write.
    bytes.assign(p, p + size);
    ++writes;
    return true;
  }
  bool remove() override {
    bytes.clear();
    return true;
  }
  std::vector<uint8_t> bytes;
  bool fail_read = false;
  int writes = 0;
};

TEST_F(VerseRangeTest, VerseRangeArray) {
  MemoryRecord record;
  Tverse_range_array array(&record);
  Tverse_range a("Gen 1:1-5");
  Tverse_range b("Gen 1:3-8");
  EXPECT_EQ(array.add(&a), 0u);
  EXPECT_EQ(array.add(&b), 1u);
  // A range already held is not added twice: its old index 0 comes back and the count stays 2.
  EXPECT_EQ(array.add(&a), 0u);
  EXPECT_EQ(array.entries()->count(), 2u);
  EXPECT_EQ(array.index(&b), 1u);
  Tverse_range c("Gen 2");
  EXPECT_EQ(array.index(&c), 0xFFFFFFFFu);
  // A null output gets a new array owned by the caller; a given one is emptied first.
  Tnumeric_array_base* out = nullptr;
  // Lists the indexes of the ranges that hold the verse: 1:4 lies in both 1:1-5 and 1:3-8.
  array.index_list(V(0, 1, 4), out);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(values(out), (std::vector<uint32_t>{0, 1}));
  // The 99 is a marker: if it survives the next call, the array was not emptied first.
  out->append(99);
  array.index_list(V(0, 2, 1), out);
  EXPECT_TRUE(values(out).empty());
  out->append(99);
  array.index_list(&c, out);
  EXPECT_TRUE(values(out).empty());
  Tverse_range overlap("Gen 1:6-10");
  // Overlap is enough, containment is not needed: 1:6-10 meets 1:3-8 at 1:6 but misses 1:1-5.
  array.index_list(&overlap, out);
  EXPECT_EQ(values(out), (std::vector<uint32_t>{1}));
  out->DestroySelf();

  // Four bytes for each range, so 8 for two. Until this call nothing is expected in the record,
  // and the second array below reads what it wrote.
  array.flush();
  ASSERT_EQ(record.bytes.size(), 8u);
  EXPECT_EQ(record.bytes[0], 4);  // last key 4 first, then first key 0
  EXPECT_EQ(record.bytes[2], 0);

  Tverse_range_array reloaded(&record);
  reloaded.load();
  EXPECT_TRUE(reloaded.is_loaded());
  EXPECT_FALSE(reloaded.is_dirty());
  Tverse_range_base* back = reloaded.verse_range(1);
  EXPECT_TRUE(back->operator==(&b));
  back->DestroySelf();
  // An index past the end gives an invalid range, not null, and the caller still has to end it.
  Tverse_range_base* beyond = reloaded.verse_range(7);
  EXPECT_FALSE(beyond->is_valid());
  beyond->DestroySelf();
  reloaded.clear();
  EXPECT_TRUE(record.bytes.empty());
  EXPECT_TRUE(reloaded.is_dirty());
}

TEST_F(VerseRangeTest, DamagedVerseRangeTableIsRefused) {
  MemoryRecord odd;
  // Five bytes are not a whole number of four-byte ranges.
  odd.bytes = {1, 2, 3, 4, 5};
  Tverse_range_array array(&odd);
  EXPECT_THROW(array.load(), Xinvalid_data);
  EXPECT_EQ(array.entries()->count(), 0u);
  // The second load does not throw: the failed one counts as done, and the array stays empty.
  array.load();  // once per object
  MemoryRecord unreadable;
  // The size is right for one range, so the exception can come only from the failing read.
  unreadable.bytes = {1, 2, 3, 4};
  unreadable.fail_read = true;
  Tverse_range_array second(&unreadable);
  EXPECT_THROW(second.load(), Xinvalid_data);
  EXPECT_EQ(second.entries()->count(), 0u);
}

}  // namespace
