// The offset converter on records written into a work.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/offset_converter.h"
#include "text_test_env.h"

namespace {

using text_test::converter;

// Gives each test its own record file and a record source over it whose `reads` counter lets a
// test tell a fresh read from a reused record.
class OffsetConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name becomes part of the file name, so the tests of this fixture do not
    // share records; TheSameRecordIsReadOnce gets offsets-TheSameRecordIsReadOnce.kdr.
    tables = text_test::new_work(std::string("offsets-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".kdr");
    work = std::make_unique<text_test::Tmemory_records>(*tables);
  }
  // Encodes (range, index) pairs with the converter the tests also hand to Toffset_converter, so a
  // position in the list is the code offset the tests ask about. An empty list stores a record
  // without codes.
  void store(uint32_t key, std::initializer_list<std::pair<uint32_t, uint32_t>> items) {
    Tnumeric_array_base* codes = _create_uintarray(0, 16);
    for (auto [range, index] : items) codes->append(converter()->encoded(range, index));
    Tblob_base* blob = _create_blob(0, 1024);
    write_code_array(*codes, blob);
    ASSERT_TRUE(work->write(SECTION_BIBLE_TEXT, key, blob));
    blob->DestroySelf();
    codes->DestroySelf();
  }
  std::unique_ptr<Tdatabase_text_work> tables;
  // Built on *tables, so it is declared after it: members are destroyed in reverse order and this
  // one goes first.
  std::unique_ptr<text_test::Tmemory_records> work;
};

// (word, SUFFIX, word, control 0, word): the suffix and the control are masked.
TEST_F(OffsetConverterTest, WordLikeCodesCount) {
  store(1, {{SHARED_WORDS, 1}, {SUFFIX, ','}, {LOCAL_WORDS_EX, 0}, {CONTROL, CONTROL_NOP}, {SHARED_WORDS, 2}});
  Toffset_converter c(work.get(), converter());
  ASSERT_TRUE(c.set(0, SECTION_BIBLE_TEXT, 1));
  Tnumeric_array_base& data = *c.data();
  ASSERT_EQ(data.count(), 5u);
  EXPECT_EQ(data[1], 0xFFFFFFFFu);
  EXPECT_EQ(data[3], 0xFFFFFFFFu);
  EXPECT_EQ(data[2], converter()->encoded(LOCAL_WORDS_EX, 0));
  const std::pair<uint32_t, uint32_t> uint_offsets[] = {{0, 0}, {1, 2}, {2, 4}, {5, 4}};
  for (auto [w, u] : uint_offsets) EXPECT_EQ(c.uint_offset(w), u) << w;
  const std::pair<uint32_t, uint32_t> word_offsets[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {100, 2}};
  for (auto [u, w] : word_offsets) EXPECT_EQ(c.word_offset(u), w) << u;
}

// A rectangle is one word-like item; its parameters are not.
TEST_F(OffsetConverterTest, ARectangleCountsOnce) {
  // The word-like items start at codes 0, 5, 6 and 7, as the four parameters fill codes 1 to 4.
  store(2, {{CONTROL, CONTROL_RECTANGLE}, {PARAMETER, 1}, {PARAMETER, 2}, {PARAMETER, 3},
            {PARAMETER, 4}, {TOPIC, 0}, {SHARED_WORDS, 5}, {VERSE, 3}, {CONTROL, CONTROL_TAB}});
  Toffset_converter c(work.get(), converter());
  ASSERT_TRUE(c.set(0, SECTION_BIBLE_TEXT, 2));
  EXPECT_EQ(c.uint_offset(0), 0u);
  EXPECT_EQ(c.uint_offset(1), 5u);  // the topic
  EXPECT_EQ(c.uint_offset(2), 6u);
  EXPECT_EQ(c.uint_offset(3), 7u);
  // Four word-like items come before code 8: the rectangle, the topic, the shared word and the
  // verse.
  EXPECT_EQ(c.word_offset(8), 4u);
}

TEST_F(OffsetConverterTest, TheSameRecordIsReadOnce) {
  store(3, {{SHARED_WORDS, 1}});
  store(4, {{SHARED_WORDS, 2}});
  Toffset_converter c(work.get(), converter());
  EXPECT_TRUE(c.set(7, SECTION_BIBLE_TEXT, 3));
  EXPECT_TRUE(c.set(7, SECTION_BIBLE_TEXT, 3));
  // The second call has the same work number, section and key, so it succeeds without a read.
  EXPECT_EQ(work->reads, 1);
  EXPECT_TRUE(c.set(8, SECTION_BIBLE_TEXT, 3));  // another work number reads again
  EXPECT_TRUE(c.set(8, SECTION_BIBLE_TEXT, 4));
  // One read for key 3 under work 7, one for it under work 8, one for key 4.
  EXPECT_EQ(work->reads, 3);
}

TEST_F(OffsetConverterTest, EmptyAndMissingRecords) {
  store(5, {});
  Toffset_converter c(work.get(), converter());
  ASSERT_TRUE(c.set(0, SECTION_BIBLE_TEXT, 5));
  // An empty record loads successfully but has no code to point at, so the word lookup gives
  // 0xFFFFFFFF while the reverse lookup gives 0.
  EXPECT_EQ(c.uint_offset(0), 0xFFFFFFFFu);
  EXPECT_EQ(c.word_offset(3), 0u);
  EXPECT_FALSE(c.set(0, SECTION_BIBLE_TEXT, 99));
  EXPECT_EQ(c.key(), 0xFFFFFFFFu);
  EXPECT_EQ(c.section(), INVALID_SECTION);
  EXPECT_EQ(c.reference_work(), 0xFFFFFFFFu);
  EXPECT_FALSE(c.set(0, SECTION_BIBLE_TEXT, 99));  // a failed set leaves nothing loaded: read again
  // Key 5 once and key 99 twice: a read that finds no record counts too.
  EXPECT_EQ(work->reads, 3);
  // The factory returns a converter even when the record is missing; it then answers like an empty
  // one, and the caller still has to release it.
  Toffset_converter_base* made = create_offsetconv(0, SECTION_BIBLE_TEXT, 99, work.get(), converter());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->uint_offset(0), 0xFFFFFFFFu);
  made->DestroySelf();
}

}  // namespace
