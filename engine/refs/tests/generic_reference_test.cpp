/*
 * Checks references made of a work, a section and a first and last position, each position being a
 * key with an offset. The tests mostly build them with ref, then compare stored bytes, validity,
 * order, overlap and text with expected values. They share a fixture that holds a Fake_works, and
 * the text tests add a canon, Strong's numbers and named records. Which field sorts first is a
 * static switch that outlives a reference, so the fixture sets it again before each test. Error
 * texts also come from a static call, so they are read straight after the throw they belong to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/generic_reference.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_refs/verse_range.h"
#include "fake_works.h"
#include "fixture_canon.h"
#include "ref_helpers.h"

namespace {

using refs_test::Blob;
using refs_test::Fake_works;

// The text-section rows of TextForms print END as -2 and NONE as -1, so as unsigned numbers both
// lie above the ordinary offsets used here.
constexpr uint32_t END = Tkey_offset::END_OFFSET;
constexpr uint32_t NONE = Tkey_offset::NO_OFFSET;
constexpr uint32_t UNQ = UNQUALIFIED_REFERENCE_WORK;

// Bad values do not throw here: keys 6 and 5 in descending order still give an object whose
// is_valid answers false, which the Validation table relies on.
Tgeneric_reference ref(uint32_t work, uint32_t section, uint32_t k1, uint32_t o1, uint32_t k2,
                       uint32_t o2) {
  return Tgeneric_reference(work, section, Tkey_offset(k1, o1), Tkey_offset(k2, o2));
}

// Gives two lower-case digits a byte, high half first, so 0x4d becomes "4d". The tables compare
// the whole text, so their spacing must match this exactly.
std::string hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // No separator goes before the first byte. A double space before bytes 4, 8, 12 and 16 sets
    // off the 32-bit words of a record.
    if (i) text += (i % 4 == 0) ? "  " : " ";
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

class GenericReferenceTest : public ::testing::Test {
 protected:
  // The switch is static and the Order test turns it off, so it is set here rather than left to
  // the test that ran before.
  void SetUp() override { Tgeneric_reference::set_sort_ref_work_first(true); }
  // gtest builds a new fixture object for each test, so names and topics added here by one test
  // are gone in the next.
  Fake_works works;
};

// A record is five little-endian words: section and work, first key, zero, last key, zero. The
// first word has the section in its low byte and the work above it, so section 0x4d of work 1 is
// 0x0000014d, stored as 4d 01 00 00.
TEST_F(GenericReferenceTest, StoredRecordByteForByte) {
  struct Case {
    uint32_t work, section, first, last;
    const char* bytes;
  };
  const Case cases[] = {
      {0, SECTION_BIBLE_TEXT, 0, 0,
       "01 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"},
      {1, SECTION_BIBLE_TEXT, 10, 12,
       "01 01 00 00  0a 00 00 00  00 00 00 00  0c 00 00 00  00 00 00 00"},
      {1, SECTION_SONG_TEXT, 999, 999,
       "4d 01 00 00  e7 03 00 00  00 00 00 00  e7 03 00 00  00 00 00 00"},
      {UNQ, SECTION_BIBLE_TEXT, 10, 12,
       "01 00 00 08  0a 00 00 00  00 00 00 00  0c 00 00 00  00 00 00 00"},
      {UNQ, SECTION_GENERAL_TEXT, 0x12345678, 0xFFFFFFF0,
       "0b 00 00 08  78 56 34 12  00 00 00 00  f0 ff ff ff  00 00 00 00"},
  };
  for (const Case& c : cases) {
    // The last offset is END, not zero, so the zero fifth word in each row shows that offsets are
    // left out of the record. It also keeps rows with equal keys valid, as offset 0 comes before
    // END.
    Tgeneric_reference r = ref(c.work, c.section, c.first, 0, c.last, END);
    ASSERT_TRUE(r.is_valid()) << c.bytes;
    Blob blob;
    EXPECT_EQ(r.store(blob.get()), (TUEC{FACILITY_GENERIC_REFERENCE, 0}));
    EXPECT_EQ(hex(blob.bytes()), c.bytes);

    // Work, section and keys come back; offsets and tag do not, and the reference reads valid.
    Tgeneric_reference loaded;
    // The tag is set first so that finding NO_TAG after load shows that load clears it.
    loaded.set_tag(7);
    loaded.load(blob.get());
    EXPECT_EQ(loaded.reference_work(), c.work) << c.bytes;
    EXPECT_EQ(loaded.section(), c.section);
    // The zero words do not come back as offset 0, which would be a real position; a loaded offset
    // is NONE.
    EXPECT_EQ(loaded.first_value(), Tkey_offset(c.first, NONE));
    EXPECT_EQ(loaded.last_value(), Tkey_offset(c.last, NONE));
    EXPECT_EQ(loaded.tag(), Tgeneric_reference::NO_TAG);
    // This holds for the rows with equal keys too, such as 999 to 999, where both offsets are
    // NONE. In the Validation table a NONE on one side of equal keys is invalid.
    EXPECT_TRUE(loaded.is_valid());
  }
}

// The first word is 0x0207, which splits into section 7 and work 2. Validation refuses work 2 as
// not installed, yet load takes it without throwing, so loading a record is no proof that its work
// exists.
TEST_F(GenericReferenceTest, LoadingReadsOnlyTheRecord) {
  // The reserved words are ignored; bytes after the record are not read.
  const uint8_t record[] = {0x07, 0x02, 0x00, 0x00, 5, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD,
                            9,    0,    0,    0,    1, 2, 3, 4, 0xEE};
  Blob blob;
  blob->append(record, sizeof record);
  Tgeneric_reference r;
  r.load(blob.get());
  EXPECT_EQ(r.reference_work(), 2u);
  EXPECT_EQ(r.section(), uint32_t(SECTION_DICTIONARY_TEXT));
  EXPECT_EQ(r.first_value().key, 5u);
  EXPECT_EQ(r.last_value().key, 9u);

  // A short blob raises the second error, an empty one the first; 20 bytes load.
  Blob empty;
  EXPECT_THROW(r.load(empty.get()), Xinvalid_data);
  // Both failures throw the same type, so the message is what tells them apart. It has to be read
  // before the next call that throws.
  EXPECT_NE(std::string(Tdll_exception::error_message()).find("did not have any data"),
            std::string::npos);
  Blob short_blob;
  // One byte less than the record's 20, to test the limit from below; the next blob holds exactly
  // 20 and leaves out the trailing 0xEE.
  short_blob->append(record, 19);
  EXPECT_THROW(r.load(short_blob.get()), Xinvalid_data);
  EXPECT_NE(std::string(Tdll_exception::error_message()).find("did not have enough data"),
            std::string::npos);
  Blob exact;
  exact->append(record, 20);
  EXPECT_NO_THROW(r.load(exact.get()));
}

// The same exception covers three causes: a reference that is not valid, a blob without room for
// the record, and no blob at all.
TEST_F(GenericReferenceTest, StoringIsRefused) {
  Tgeneric_reference invalid;
  Blob blob;
  EXPECT_THROW(invalid.store(blob.get()), Xinvalid_operation);
  // The refusal comes before any byte is written, so a caller's blob is not left with part of a
  // record.
  EXPECT_EQ(blob->size(), 0u);
  Tgeneric_reference valid = ref(0, SECTION_BIBLE_TEXT, 1, 0, 2, 0);
  // Room for 16 bytes is one word short of the 20 that a record needs.
  Tblob_base* fixed = _create_blob(16, 0);  // cannot grow
  EXPECT_THROW(valid.store(fixed), Xinvalid_operation);
  // This blob comes from _create_blob as a raw pointer, so the test has to release it itself.
  fixed->DestroySelf();
  EXPECT_THROW(valid.store(nullptr), Xinvalid_operation);
}

TEST_F(GenericReferenceTest, Validation) {
  struct Case {
    uint32_t work, section, k1, o1, k2, o2;
    bool valid;
  };
  // END counts as later than offset 3, so 3 to END is valid and END to 3 is not. NONE does not
  // follow the numbers: 3 to NONE is refused although its value is the larger one. With keys 5 and
  // 6 even the offsets 9 and 0 pass.
  const Case cases[] = {
      // Equal keys: the offsets decide.
      {0, SECTION_BIBLE_TEXT, 5, 3, 5, END, true},
      {0, SECTION_BIBLE_TEXT, 5, 3, 5, 3, true},
      {0, SECTION_BIBLE_TEXT, 5, END, 5, 3, false},
      {0, SECTION_BIBLE_TEXT, 5, NONE, 5, 3, false},
      {0, SECTION_BIBLE_TEXT, 5, 3, 5, NONE, false},
      {0, SECTION_BIBLE_TEXT, 5, 4, 5, 3, false},
      // Different keys: the offsets never matter, the keys must ascend.
      {0, SECTION_BIBLE_TEXT, 5, NONE, 6, NONE, true},
      {0, SECTION_BIBLE_TEXT, 5, 9, 6, 0, true},
      {0, SECTION_BIBLE_TEXT, 6, 0, 5, 0, false},
      // The work must be installed; the unqualified work needs no work at all.
      {2, SECTION_BIBLE_TEXT, 1, 0, 2, 0, false},
      {NO_REFERENCE_WORK, SECTION_BIBLE_TEXT, 1, 0, 2, 0, false},
      {UNQ, SECTION_BIBLE_TEXT, 1, 0, 2000, 0, true},
      // A work must hold records at both keys.
      {0, SECTION_BIBLE_TEXT, 1, 0, 1000, 0, false},
      // Only the referenceable sections validate for a work.
      {1, SECTION_DICTIONARY_ENTRIES, 1, 0, 1, 0, false},
      {1, SECTION_TOPIC_EQUALITY, 1, 0, 1, 0, false},
      {1, SECTION_KAR_CONTENTS, 1, 0, 1, 0, false},
      {1, SECTION_SONG_TEXT, 1, 0, 1, 0, true},
      {1, SECTION_FOOTNOTE_TEXT, 1, 0, 1, 0, true},
      {UNQ, SECTION_TOPIC_EQUALITY, 1, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    // The inputs are streamed because a failure inside the loop would otherwise not say which row
    // it came from.
    EXPECT_EQ(ref(c.work, c.section, c.k1, c.o1, c.k2, c.o2).is_valid(), c.valid)
        << c.work << " " << c.section << " " << c.k1 << "," << c.o1 << "-" << c.k2 << ","
        << c.o2;
  }
  // Each true adds one, so this counts the referenceable sections over all ids below
  // SECTION_COUNT. Making one more section referenceable, or one fewer, means changing the 39
  // below.
  int referenceable = 0;
  for (uint32_t s = 0; s < SECTION_COUNT; ++s)
    referenceable += Tgeneric_reference::section_can_be_referenced(s);
  EXPECT_EQ(referenceable, 39);
}

// The constructors differ in what they do with offsets and with an unset last key, so swapping one
// for another can change the positions without any error.
TEST_F(GenericReferenceTest, ConstructorsAndReset) {
  const Tgeneric_reference none;
  EXPECT_FALSE(none.is_valid());
  EXPECT_EQ(none.reference_work(), NO_REFERENCE_WORK);
  EXPECT_EQ(none.section(), Tgeneric_reference::NO_SECTION);
  EXPECT_EQ(none.tag(), Tgeneric_reference::NO_TAG);

  // The unqualified reference of two keys takes no offsets from its arguments.
  const Tgeneric_reference u(SECTION_GENERAL_TEXT, Tkey_offset(5, 1), Tkey_offset(7, 2));
  EXPECT_TRUE(u.is_valid());
  // is_qualified answers true for a reference with the unqualified work, and false further down
  // for the one with work 0.
  EXPECT_TRUE(u.is_qualified());
  EXPECT_EQ(u.first_value(), Tkey_offset(5, END));
  EXPECT_EQ(u.last_value(), Tkey_offset(7, END));
  // ... and its last is its first when the last key is not set.
  const Tgeneric_reference one(SECTION_GENERAL_TEXT, Tkey_offset(5, 1), Tkey_offset());
  EXPECT_EQ(one.last_value(), Tkey_offset(5, END));
  // The one-position form keeps the offsets.
  const Tgeneric_reference point(SECTION_GENERAL_TEXT, Tkey_offset(5, 1));
  EXPECT_EQ(point.first_value(), Tkey_offset(5, 1));
  EXPECT_EQ(point.last_value(), Tkey_offset(5, 1));
  // A work's reference: last = first when the last key is not set.
  const Tgeneric_reference w(0, SECTION_BIBLE_TEXT, Tkey_offset(3, 4), Tkey_offset());
  EXPECT_EQ(w.last_value(), Tkey_offset(3, 4));
  EXPECT_FALSE(w.is_qualified());

  Tgeneric_reference r = ref(1, SECTION_BIBLE_TEXT, 1, 0, 2, 0);
  r.set_tag(4);
  r.reset();
  // Equality skips the tag, so the tag is checked separately two lines below.
  EXPECT_TRUE(r == none);
  EXPECT_FALSE(r.is_valid());
  EXPECT_EQ(r.tag(), Tgeneric_reference::NO_TAG);

  // set keeps an offset given as KEEP_OFFSET.
  r = ref(1, SECTION_BIBLE_TEXT, 1, 4, 2, 6);
  // The first key changes from 1 to 3 while its offset 4 stays, giving (3, 4). The last position
  // is replaced whole, from (2, 6) to (8, 9).
  r.set(0, SECTION_GENERAL_TEXT, Tkey_offset(3, Tgeneric_reference::KEEP_OFFSET),
        Tkey_offset(8, 9));
  EXPECT_EQ(r.first_value(), Tkey_offset(3, 4));
  EXPECT_EQ(r.last_value(), Tkey_offset(8, 9));
  EXPECT_EQ(r.reference_work(), 0u);
  EXPECT_TRUE(r.is_valid());
}

TEST_F(GenericReferenceTest, Order) {
  // The two fields are set against each other: this one has the lower work and the higher section,
  // the next one the reverse. The answer therefore depends on which field is compared first.
  const Tgeneric_reference w2s5 = ref(1, 5, 1, 0, 1, 0);
  const Tgeneric_reference w3s1 = ref(UNQ, 1, 1, 0, 1, 0);
  EXPECT_TRUE(w2s5 < w3s1);
  // The switch is read when comparing, not when building, so the same two constants now sort the
  // other way. A container sorted before such a change would no longer be in order.
  Tgeneric_reference::set_sort_ref_work_first(false);
  EXPECT_TRUE(w3s1 < w2s5);
  EXPECT_FALSE(w2s5 < w3s1);
  Tgeneric_reference::set_sort_ref_work_first(true);

  // Positions: first key, first offset, last key, last offset, all unsigned.
  const Tgeneric_reference a = ref(0, 1, 4, 2, 9, 0);
  const Tgeneric_reference b = ref(0, 1, 4, 2, 9, END);
  const Tgeneric_reference c = ref(0, 1, 4, END, 5, 0);
  EXPECT_TRUE(a < b && b < c && a < c);
  EXPECT_TRUE(a <= a && a >= a && !(a < a) && !(a > a));
  EXPECT_TRUE(c > a && c >= b);
  // Equality looks at work, section and positions, not at the tag.
  Tgeneric_reference tagged(a);
  tagged.set_tag(3);
  EXPECT_TRUE(tagged == a);
  EXPECT_TRUE(a != b);
}

// includes needs the other reference to lie inside this one and sets whole when the two cover the
// same positions. So 1-9 includes 3-4 with whole false, and 1-9 with whole true.
TEST_F(GenericReferenceTest, ContainmentAndOverlap) {
  struct Case {
    uint32_t k1, o1, k2, o2;  // this
    uint32_t l1, p1, l2, p2;  // other
    bool includes, whole, overlaps;
    uint32_t r1, q1, r2, q2;  // overlap
  };
  const Case cases[] = {
      {1, 0, 9, 0, 1, 0, 9, 0, true, true, true, 1, 0, 9, 0},
      {1, 0, 9, 0, 3, 0, 4, 0, true, false, true, 3, 0, 4, 0},
      {1, 0, 5, 0, 3, 0, 9, 0, false, false, true, 3, 0, 5, 0},
      {3, 0, 9, 0, 1, 0, 5, 0, false, false, true, 3, 0, 5, 0},
      {1, 0, 2, 0, 5, 0, 9, 0, false, false, false, 0, 0, 0, 0},
      // Equal firsts: the shorter one.
      {1, 0, 5, 0, 1, 0, 3, 0, true, false, true, 1, 0, 3, 0},
      // Offsets count: (7, 10)-(7, 20) and (7, 20)-(8, 0) share one position.
      {7, 10, 7, 20, 7, 20, 8, 0, false, false, true, 7, 20, 7, 20},
      {7, 10, 7, 20, 7, 21, 8, 0, false, false, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const Tgeneric_reference a = ref(0, SECTION_BIBLE_TEXT, c.k1, c.o1, c.k2, c.o2);
    const Tgeneric_reference b = ref(0, SECTION_BIBLE_TEXT, c.l1, c.p1, c.l2, c.p2);
    // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails the
    // check.
    bool whole = !c.whole;
    EXPECT_EQ(a.includes(b, whole), c.includes) << c.k1 << "-" << c.k2 << " " << c.l1;
    EXPECT_EQ(whole, c.whole);
    // Starts as a filled reference of another work and section, so the rows without an overlap
    // show that the result is really reset.
    Tgeneric_reference r = ref(1, SECTION_SONG_TEXT, 1, 0, 2, 0);
    EXPECT_EQ(a.overlap(b, r), c.overlaps) << c.k1 << "-" << c.k2 << " " << c.l1;
    if (c.overlaps)
      EXPECT_EQ(r, ref(0, SECTION_BIBLE_TEXT, c.r1, c.q1, c.r2, c.q2));
    else
      EXPECT_EQ(r, Tgeneric_reference());  // reset
  }
  // Different work or section, or a reference that is not valid: nothing.
  const Tgeneric_reference a = ref(0, SECTION_BIBLE_TEXT, 1, 0, 9, 0);
  // Starts true so that the first refusal has to clear it.
  bool whole = true;
  EXPECT_FALSE(a.includes(ref(1, SECTION_BIBLE_TEXT, 2, 0, 3, 0), whole));
  EXPECT_FALSE(whole);
  EXPECT_FALSE(a.includes(ref(0, SECTION_ENGLISHMANS, 2, 0, 3, 0), whole));
  EXPECT_FALSE(a.includes(ref(0, SECTION_BIBLE_TEXT, 3, 0, 2, 0), whole));
  Tgeneric_reference r;
  EXPECT_FALSE(a.overlap(ref(1, SECTION_BIBLE_TEXT, 2, 0, 3, 0), r));
  // Keys only: offsets are ignored and the result's offsets are the ends of the keys.
  EXPECT_TRUE(ref(0, 1, 7, 10, 7, 20).overlap_keys_only(ref(0, 1, 7, 21, 8, 0), r));
  // The first ends at (7, 20) and the second starts at (7, 21), so by position they would not
  // meet. By key they share 7.
  EXPECT_EQ(r, ref(0, 1, 7, END, 7, END));
  // The result may be an operand.
  Tgeneric_reference x = ref(0, 1, 1, 0, 5, 0);
  // x is read and written in one call. From 1-5 and 3-9 the result is 3-5, so x's old last key
  // must still be known when the result is written.
  EXPECT_TRUE(x.overlap(ref(0, 1, 3, 0, 9, 0), x));
  EXPECT_EQ(x, ref(0, 1, 3, 0, 5, 0));
}

// Adds what the text forms look up: the canon for verse, chapter and book names, and a small set
// of Strong's numbers.
class GenericReferenceTextTest : public GenericReferenceTest {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so the sort switch would not be set without this
    // call.
    GenericReferenceTest::SetUp();
    fixture::ensure_canon();
    // Each entry starts with the byte 0xB7. The order must name each of the three entries once;
    // with it, number 2 reads as NT:25 in TextForms.
    const std::string strongs = "\xB7NT:25\xB7OT:1\xB7OT:9999";
    const uint32_t order[] = {2, 0, 1};
    Tstrongs_number::initialize(strongs, order, 3);
  }
};

// Fills the fake works with one record for each kind of name, then checks each row's text. Keys
// without a record are there on purpose, to fix what a missing name looks like.
TEST_F(GenericReferenceTextTest, TextForms) {
  using refs_test::V;
  // The length 14 is needed: 9 letters, the NUL and 4 more. Without it the string would end at the
  // NUL and the cut would not be tested.
  works.names[{1, SECTION_MAP_NAMES, 4}] = std::string("Jerusalem\0rest", 14);
  // Ten bytes over the limit and without a NUL, so the text must stop at 200.
  works.names[{1, SECTION_SONG_NAMES, 4}] = std::string(210, 'x');
  works.titles[{1, 4}] = "Introduction";
  works.topics[{1, 4}] = "Grace";
  works.topics[{UNQ, 4}] = "Faith";
  // The map gets the raw pointer, so the range has to live until the last row is checked; it is
  // released at the end of the test.
  Tverse_range* range = new Tverse_range(V(42, 3, 16), V(42, 3, 18));
  works.verse_ranges[{1, 4}] = range;
  works.dictionary = _create_unsrttbl(0, 0);
  // Keys count entries from 0, so key 3 is Abram. Key 30 lies past the end and gives an empty
  // text.
  for (const char* entry : {"Aaron", "Abba", "Abel", "Abram", "Adam"})
    works.dictionary->add(entry);

  struct Case {
    uint32_t work, section, k1, o1, k2, o2;
    bool show_work, show_offsets;
    std::string text;
  };
  const uint32_t jn316 = V(42, 3, 16);
  const uint32_t jn318 = V(42, 3, 18);
  // The chapter comes first here and the book second, while V takes the book first. Books count
  // from 0, so 42 is John.
  const uint32_t john3 = BibleInfo.chapter(3, 42);
  // With show_work the text starts with KJV# for work 0 or MHC# for work 1. Offsets 0 to END print
  // as [all], two ENDs as [end], other pairs as numbers. NONE is 4294967295 in such a suffix but
  // -1 in the text-section form. A section without text gives the bare suffix, even when the work
  // is asked for.
  const Case cases[] = {
      {0, SECTION_BIBLE_TEXT, jn316, 0, jn316, END, false, false, "John 3:16"},
      {0, SECTION_BIBLE_TEXT, jn316, 0, jn316, END, true, false, "KJV#John 3:16"},
      {0, SECTION_BIBLE_TEXT, jn316, 0, jn318, 0, true, false, "KJV#John 3:16-18"},
      {UNQ, SECTION_ENGLISHMANS, jn316, 0, jn318, 0, true, false, "John 3:16-18"},
      {1, SECTION_BOOK_COMMENTARY, 42, 0, 42, 0, true, false, "MHC#John"},
      {1, SECTION_CHAPTER_COMMENTARY, john3, 0, john3, 0, false, false, "John 3"},
      {1, SECTION_DICTIONARY_TEXT, 3, 0, 3, 0, true, false, "MHC#Abram"},
      {1, SECTION_DICTIONARY_TEXT, 30, 0, 30, 0, false, false, ""},
      {1, SECTION_OUTLINE_TEXT, 4, 0, 4, 0, true, false, "MHC#Introduction"},
      {1, SECTION_OUTLINE_TEXT, 5, 0, 5, 0, false, false, "[ERROR]"},
      {1, SECTION_STRONGS_TEXT, 2, 0, 2, 0, true, false, "MHC#NT:25"},
      {1, SECTION_TOPIC_TEXT, 4, 0, 4, 0, false, false, "Grace"},
      {UNQ, SECTION_TOPIC_TEXT, 4, 0, 4, 0, true, false, "Faith"},
      {1, SECTION_VERSE_RANGE_COMMENTARY, 4, 0, 4, 0, true, false, "MHC#John 3:16-18"},
      // Name records up to their NUL, or 200 bytes without one; a missing record is empty.
      {1, SECTION_MAP_TEXT, 4, 0, 4, 0, true, false, "MHC#Jerusalem"},
      {1, SECTION_MAP_DATA, 4, 0, 4, 0, false, false, "Jerusalem"},
      {1, SECTION_SONG_TEXT, 4, 0, 4, 0, false, false, std::string(200, 'x')},
      {1, SECTION_PHOTO_TEXT, 4, 0, 4, 0, true, false, "MHC#"},
      {1, SECTION_FOOTNOTE_TEXT, 12, 0, 12, 0, true, false, "MHC#12"},
      {UNQ, SECTION_FOOTNOTE_TEXT, 0xFFFFFFF0, 0, 0xFFFFFFF0, 0, false, false, "-16"},
      // The text-section form, with its numbers in signed decimal.
      {UNQ, SECTION_GENERAL_TEXT, 12, 0, 12, END, false, false, "GENERAL_TEXT:(12,0), (12,-2)"},
      {1, SECTION_HELP_TEXT, 1, 5, 2, NONE, true, false, "MHC#HELP_TEXT:(1,5), (2,-1)"},
      {UNQ, SECTION_TOPIC_LIST, 1, 5, 2, 6, true, false, "TOPIC_LIST:(1,5), (2,6)"},
      {1, SECTION_BIBLE_FOOTNOTES, 3, 0, 3, 0, false, false, "BIBLE_FOOTNOTES:(3,0), (3,0)"},
      // Other sections have no text.
      {1, SECTION_GENERAL_DATA, 3, 0, 3, 0, true, true, "[0-0]"},
      // Offset suffixes.
      {UNQ, SECTION_ENGLISHMANS, jn316, 0, jn316, END, false, true, "John 3:16[all]"},
      {UNQ, SECTION_ENGLISHMANS, jn316, END, jn316, END, false, true, "John 3:16[end]"},
      {UNQ, SECTION_ENGLISHMANS, jn316, 4, jn316, END, false, true, "John 3:16[4-end]"},
      {UNQ, SECTION_ENGLISHMANS, jn316, 4, jn318, 9, false, true, "John 3:16-18[4-9]"},
      {UNQ, SECTION_ENGLISHMANS, jn316, NONE, jn318, 0, false, true,
       "John 3:16-18[4294967295-0]"},
  };
  for (const Case& c : cases) {
    const Tgeneric_reference r = ref(c.work, c.section, c.k1, c.o1, c.k2, c.o2);
    EXPECT_EQ(r.as_string(0, c.show_work, c.show_offsets), c.text) << c.section;
  }
  range->DestroySelf();
}

// Shows which failures of as_string are exceptions, where TextForms has missing names come back as
// empty or [ERROR] text.
TEST_F(GenericReferenceTextTest, TextFormsThatRaise) {
  // A work the manager does not know, when the work is asked for.
  EXPECT_THROW(ref(NO_REFERENCE_WORK, SECTION_BIBLE_TEXT, 1, 0, 1, 0).as_string(0, true, false),
               Xout_of_bounds);
  // Without the work in the text the unknown work is not looked up, so nothing is thrown. Verse
  // keys count from 0, so key 1 is the second verse.
  EXPECT_EQ(ref(NO_REFERENCE_WORK, SECTION_BIBLE_TEXT, 1, 0, 1, 0).as_string(0, false, false),
            "Genesis 1:2");
  // The name-record and footnote forms name the unqualified work too, which has no name.
  EXPECT_THROW(ref(UNQ, SECTION_FOOTNOTE_TEXT, 1, 0, 1, 0).as_string(0, true, false),
               Xout_of_bounds);
  // A range of Strong's numbers has no text.
  EXPECT_THROW(ref(1, SECTION_STRONGS_TEXT, 1, 0, 2, 0).as_string(0, false, false),
               Xinvalid_operation);
  EXPECT_NE(std::string(Tdll_exception::error_message())
                .find("Tgeneric_reference cannot handle a Strong's number range."),
            std::string::npos);
  // The api copies the text form into a bounded buffer.
  Tgeneric_reference r = ref(0, SECTION_BIBLE_TEXT, refs_test::V(42, 3, 16), 0,
                             refs_test::V(42, 3, 16), 0);
  // Eight bytes hold seven characters and the closing NUL, so "John 3:16" is cut after the colon.
  char buffer[8];
  r.api_as_string(0, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "John 3:");
}

// Goes through the api base of an ordinary reference and follows one object through several
// changes, so the checks depend on their order.
TEST_F(GenericReferenceTest, ApiFace) {
  Tgeneric_reference r = ref(1, SECTION_BIBLE_TEXT, 3, 1, 5, 2);
  Tgeneric_reference_api* api = &r;
  Tkey_offset_api* first = api->api_first_value();
  EXPECT_EQ(first->api_key(), 3u);
  EXPECT_EQ(first->api_offset(), 1u);

  // get_data replaces the caller's key offsets by new copies and leaves a null one null.
  uint32_t work = 0;
  Tsection* section = new Tsection();
  // A non-null pointer asks for the first position and a null one says that the last is not
  // wanted, so one call tests both.
  Tkey_offset_api* held = first;
  Tkey_offset_api* none = nullptr;
  api->api_get_data(work, section, &held, &none);
  EXPECT_EQ(work, 1u);
  EXPECT_EQ(section->id(), uint32_t(SECTION_BIBLE_TEXT));
  EXPECT_EQ(none, nullptr);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->api_key(), 3u);
  // The new copy belongs to the caller, who has to release it.
  held->DestroySelf();

  // set_all takes everything without validating and maps the unqualified id to no work.
  Tkey_offset from(9, 0);
  Tkey_offset to(2, 0);
  // Keys 9 to 2 descend, which a validating call would refuse. The reference still reads valid
  // below, so after api_set_all that flag says nothing about the values.
  api->api_set_all(UNQ, SECTION_GENERAL_TEXT, &from, &to);
  EXPECT_EQ(api->api_reference_work(), NO_REFERENCE_WORK);
  EXPECT_EQ(api->api_section(), uint32_t(SECTION_GENERAL_TEXT));
  EXPECT_EQ(api->api_first_key(), 9u);
  EXPECT_EQ(api->api_last_key(), 2u);
  EXPECT_TRUE(api->api_is_valid());
  // The setters validate.
  api->api_set_reference_work(UNQ);
  EXPECT_FALSE(api->api_is_valid());
  // The first position becomes 2, which equals the last, so the reference is valid again.
  api->api_set_first_value(&to);
  EXPECT_TRUE(api->api_is_valid());
  section->api_set_id(SECTION_HELP_TEXT);
  api->api_set_section(section);
  EXPECT_EQ(api->api_section(), uint32_t(SECTION_HELP_TEXT));
  api->api_set_tag(12);
  EXPECT_EQ(api->api_tag(), 12u);
  EXPECT_EQ(api->api_stored_size(), 20u);
  section->DestroySelf();

  // Code 0 is returned as a plain result; another code, here 7, throws with its number in the
  // message.
  EXPECT_EQ(r.set_error(0), (TUEC{FACILITY_GENERIC_REFERENCE, 0}));
  EXPECT_THROW(r.set_error(7), Xlarkmoor);
  EXPECT_NE(std::string(Tdll_exception::error_message()).find("Tgeneric_reference error: 7"),
            std::string::npos);
}

}  // namespace
