// The encoder: the codes each operation appends, the stored record, and what it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <zlib.h>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/encoder.h"
#include "engine_refs/sections.h"
#include "testsupport/kavrel_data.h"
#include "testsupport/text_tokenizer.h"
#include "text_test_env.h"

namespace {

using text_test::converter;
using text_test::ranges_of;
using text_test::shared_words;

// Indexes in the frozen shared-word table.
constexpr uint32_t SHARED_AND = 521;
// These positions are checked against their words in the frozen table test, so a shifted table
// fails there by name as well as in the code strings further down.
constexpr uint32_t SHARED_BEGINNING = 1189;
constexpr uint32_t SHARED_JOHN = 6176;
constexpr uint32_t SHARED_THE = 11253;

// Returns the stored bytes as hex without decoding them, so the expectations pin the record format
// itself.
std::string record_of(Tdatabase_text_work& work, Tsection_id section, uint32_t key) {
  Tblob_base* blob = _create_blob(0, 1024);
  EXPECT_TRUE(work.read(section, key, blob));
  const std::string hex = text_test::hex(*blob);
  blob->DestroySelf();
  return hex;
}

// The table never changes once works are compiled with it: every code above SHARED_WORDS depends
// on its count, and every shared word code on its order.
TEST(SharedWords, TheFrozenTableIsPinned) {
  EXPECT_EQ(shared_words()->count(), 12613u);
  Tkavrel_shared_words words;
  const auto& image = words.image();
  // The checksum covers the whole table image, so a change to a word that no test looks up is
  // caught too; the second computation only prints the new value on failure.
  EXPECT_EQ(crc32(0, image.data(), static_cast<uInt>(image.size())), 0x3BB290EBu)
      << std::hex << crc32(0, image.data(), static_cast<uInt>(image.size()));
  EXPECT_STREQ((*shared_words())[SHARED_AND], "and");
  EXPECT_STREQ((*shared_words())[SHARED_BEGINNING], "beginning");
  EXPECT_STREQ((*shared_words())[SHARED_JOHN], "John");
  EXPECT_STREQ((*shared_words())[SHARED_THE], "the");
  // The ranges after the shared words start at a fixed base plus the word count: 150 + 12613 =
  // 12763 here. One added word would move every such code and make stored texts decode wrongly.
  EXPECT_EQ(converter()->first(LOCAL_WORDS), 150u + 12613u);
  EXPECT_EQ(converter()->first(LOCAL_WORDS_EX), 1783573u + 12613u);
}

// A short text with a case mode, a local word, a reference and a control, as codes and as the
// stored record.
TEST(Encoder, ShortTextGolden) {
  auto work = text_test::new_work("golden.kdr");
  Tencoder encoder(work.get(), converter(), shared_words());
  encoder.add_paragraph();
  // "In" is not a shared word and becomes local word 0. "the" and "beginning" are shared and carry
  // case mode 2 for lower case, and "John" carries mode 1 for a capital. The comma becomes suffix
  // 44, and the blanks leave no code.
  encode_text(encoder, "In the beginning, John", Tword_characters::english());
  encoder.add_verse("Gen 1:3");
  encoder.add_mark();
  encoder.add_suffix('.');
  EXPECT_EQ(ranges_of(encoder.codes()),
            "(14,0) (36,0) (1,11253) (17,2) (1,1189) (17,2) (24,44) (1,6176) (17,1) (3,2) (7,7) "
            "(24,46)");
  // A shared word takes two bytes, 150 plus the high byte of its index and then the low byte:
  // 11253 is 43 * 256 + 245, which gives C1 F5. The codes printed with a leading FE take four
  // bytes. Writing also empties the encoder, as the next check shows.
  encoder.write(Tsection(SECTION_GENERAL_TEXT), 1);
  EXPECT_TRUE(encoder.codes().is_empty());
  // PARAGRAPH_TYPE 0 (4 bytes), LOCAL_WORDS_EX 0 (4), the shared word 11253 (2) with PARAMETER 2
  // (4), and so on; VERSE 2 is 143837, CONTROL 7 is 241737.
  EXPECT_EQ(record_of(*work, SECTION_GENERAL_TEXT, 1),
            "FE 83 08 44 FE 00 1A C4 C1 F5 FE 83 0B 46 9A A5 FE 83 0B 46 FE 86 0F 70 AE 20 FE 83 0B 45 "
            "FE CA 00 47 FE 48 02 B3 FE 86 0F 72");
}

// One row of a table test: the name goes into the work's file name and the failure message, the
// function makes the calls, and the expected codes are written as (range,value) pairs.
struct Case {
  const char* name;
  std::function<void(Tencoder&)> calls;
  const char* codes;
};

TEST(Encoder, CodesOfEachOperation) {
  // Characters are prefixes except the last, which is a suffix. A verse range takes the narrowest
  // form that fits: a whole chapter, a whole book or a single verse uses that code, and other
  // ranges get a table entry that a repeat shares, so 1:1-3 is (6,0) both times. A shared word
  // always carries a case mode, while a local word carries one only when it differs from its first
  // spelling: "in" then "IN" gives (36,0) (36,0) (17,3).
  const Case cases[] = {
      {"characters", [](Tencoder& e) { e.add_char("abc"); }, "(7,3) (22,97) (22,98) (24,99)"},
      {"one character", [](Tencoder& e) { e.add_char("*"); }, "(7,3) (24,42)"},
      {"scale", [](Tencoder& e) { e.add_scale(2, 3); }, "(7,2) (17,2) (17,3)"},
      {"phrase", [](Tencoder& e) { e.add_phrase(4, 2); }, "(7,6) (17,4) (17,2)"},
      {"controls", [](Tencoder& e) { e.add_general(), e.add_additional(), e.add_mark(); },
       "(7,5) (7,4) (7,7)"},
      {"verse formats", [](Tencoder& e) { e.add_chapter_verse(), e.add_verse_only(); },
       "(18,32) (18,31)"},
      {"whole chapter", [](Tencoder& e) { e.add_verse_range("Gen 2"); }, "(4,1)"},
      {"whole book", [](Tencoder& e) { e.add_verse_range("Genesis"); }, "(5,0)"},
      {"one verse", [](Tencoder& e) { e.add_verse_range("Gen 1:2"); }, "(3,1)"},
      {"other ranges", [](Tencoder& e) { e.add_verse_range("Gen 1:1-3"), e.add_verse_range("Gen 1:5-6"),
                                          e.add_verse_range("Gen 1:1-3"); },
       "(6,0) (6,1) (6,0)"},
      {"book and chapter", [](Tencoder& e) { e.add_book("Exodus"), e.add_chapter("Gen 2"); },
       "(5,1) (4,1)"},
      {"capitalised shared word", [](Tencoder& e) { e.add_word("The"); }, "(1,11253) (17,1)"},
      {"upper-case shared word", [](Tencoder& e) { e.add_word("AND"); }, "(1,521) (17,3)"},
      {"lower-case shared word", [](Tencoder& e) { e.add_word("and"); }, "(1,521) (17,2)"},
      // Mixed case is not taken from the shared table: no case mode would give it back.
      {"mixed case", [](Tencoder& e) { e.add_word("JOhn"), e.add_word("JOhn"); }, "(36,0) (36,0)"},
      {"local words in their first case", [](Tencoder& e) { e.add_word("in"), e.add_word("IN"), e.add_word("so"); },
       "(36,0) (36,0) (17,3) (36,1)"},
      {"text types", [](Tencoder& e) { e.add_begin_text_type("Bold", 3), e.add_end_text_type(3); },
       "(15,0) (16,3) (16,3)"},
      {"paragraph types", [](Tencoder& e) { e.add_paragraph("Poetry"), e.add_paragraph(); },
       "(14,1) (14,0)"},
      {"names", [](Tencoder& e) { e.add_bitmap("map"), e.add_help("h"), e.add_reference_work("KJV"),
                                   e.add_page("p1"), e.add_macro("m"), e.add_script("s"), e.add_target("t"),
                                   e.add_topic("Faith"), e.add_bitmap("map"); },
       "(13,0) (9,0) (28,0) (37,0) (38,0) (39,0) (42,0) (8,0) (13,0)"},
      {"affixes", [](Tencoder& e) { e.add_infix('\x92'), e.add_prefix('('), e.add_standalone('-'), e.add_suffix(')'); },
       "(21,146) (22,40) (23,45) (24,41)"},
  };
  for (const Case& c : cases) {
    // Each case gets its own work because names and local words are numbered as they are added;
    // with a shared work, the indexes would depend on the cases before.
    auto work = text_test::new_work(std::string("codes-") + c.name + ".kdr");
    Tencoder encoder(work.get(), converter(), shared_words());
    c.calls(encoder);
    EXPECT_EQ(ranges_of(encoder.codes()), c.codes) << c.name;
  }
}

// A value that its range cannot hold would read back as a code of a later range: it is refused
// and nothing is appended.
TEST(Encoder, RefusesValuesItsRangesCannotHold) {
  // 65536 is the first value that does not fit in 16 bits. The verse rows name places that do not
  // exist; Genesis, for example, has 50 chapters.
  const Case cases[] = {
      {"phrase index", [](Tencoder& e) { e.add_phrase(65536, 1); }, ""},
      {"scale", [](Tencoder& e) { e.add_scale(1, 70000); }, ""},
      {"priority", [](Tencoder& e) { e.add_begin_text_type("Bold", 65536); }, ""},
      {"end priority", [](Tencoder& e) { e.add_end_text_type(0xFFFFFFFFu); }, ""},
      {"verse", [](Tencoder& e) { e.add_verse("Nowhere 9:9"); }, ""},
      {"book", [](Tencoder& e) { e.add_book("Nobook"); }, ""},
      {"range", [](Tencoder& e) { e.add_verse_range("Gen 99:1-2"); }, ""},
  };
  for (const Case& c : cases) {
    auto work = text_test::new_work(std::string("refused-") + c.name + ".kdr");
    Tencoder encoder(work.get(), converter(), shared_words());
    // A code already in place shows that a refusal neither appends nor removes anything. For a
    // priority this means that the check comes before the text type's own code is added.
    encoder.add_mark();
    EXPECT_THROW(c.calls(encoder), Xinvalid_data) << c.name;
    EXPECT_EQ(ranges_of(encoder.codes()), "(7,7)") << c.name;
  }
}

TEST(Encoder, LocalWordsFillThePlainTableOnceItHoldsWords) {
  auto work = text_test::new_work("plain-table.kdr");
  // One word in the plain table is enough to send new words there, as range 2, instead of to the
  // extended table, range 36. "Zed" keeps index 0, "Veldaro" becomes 1, and "ZED" finds index 0
  // again with the upper-case mode added.
  work->string_table(SECTION_LOCAL_WORDS)->add("Zed");
  Tencoder encoder(work.get(), converter(), shared_words());
  encoder.add_word("Veldaro");
  encoder.add_word("Zed");
  encoder.add_word("ZED");
  EXPECT_EQ(ranges_of(encoder.codes()), "(2,1) (2,0) (2,0) (17,3)");
  EXPECT_EQ(work->string_table(SECTION_LOCAL_WORDS_EX)->count(), 0u);
}

TEST(Encoder, CommonValuesAreStoredByPosition) {
  auto work = text_test::new_work("common.kdr");
  // The values of add_additional and add_general, in that order, so they take positions 0 and 1 in
  // the common list.
  const uint32_t c0 = converter()->encoded(CONTROL, 4), c1 = converter()->encoded(CONTROL, 5);
  ASSERT_TRUE(work->set_common_values({c0, c1}));
  Tencoder encoder(work.get(), converter(), shared_words());
  encoder.add_general();  // c1
  encoder.add_mark();     // x
  encoder.add_additional();  // c0
  encoder.write(Tsection(SECTION_GENERAL_TEXT), 2);
  // A common value shrinks to one byte holding its position: general is 01 and additional is 00,
  // while the mark, which is not in the list, keeps its four-byte form.
  EXPECT_EQ(record_of(*work, SECTION_GENERAL_TEXT, 2), "01 FE 48 02 B3 00");
  Tblob_base* blob = _create_blob(0, 1024);
  ASSERT_TRUE(work->read(SECTION_GENERAL_TEXT, 2, blob));
  Tnumeric_array_base* codes = _create_uintarray(0, 16);
  read_code_array(blob, *codes);
  // The array read back still holds positions for the common values; this step turns them into
  // real codes, and without it they could not be sorted into their ranges.
  work->deoptimize(*codes);
  EXPECT_EQ(ranges_of(*codes), "(7,5) (7,7) (7,4)");
  codes->DestroySelf();
  blob->DestroySelf();
}

// An empty code array is written as an empty record (which a record database then drops).
TEST(Encoder, AnEmptyArrayStoresAnEmptyRecord) {
  auto tables = text_test::new_work("empty.kdr");
  // Records are kept in memory so that the empty one can be seen at all.
  text_test::Tmemory_records work(*tables);
  Tencoder encoder(&work, converter(), shared_words());
  encoder.add_mark();
  encoder.clear();
  encoder.write(Tsection(SECTION_GENERAL_TEXT), 3);
  // Shows that the write did take place, and guards the lookup below, which would throw for a
  // record that is not there.
  ASSERT_EQ(work.records.count({SECTION_GENERAL_TEXT, 3}), 1u);
  EXPECT_EQ(work.records.at({SECTION_GENERAL_TEXT, 3}), "");
}

TEST(Encoder, FactoryRefusesAMissingWork) {
  // A missing work is answered with a null pointer and no exception, so callers have to test the
  // result.
  EXPECT_EQ(create_encoder(nullptr, converter(), shared_words()), nullptr);
  auto work = text_test::new_work("factory.kdr");
  Tencoder_base* e = create_encoder(work.get(), converter(), shared_words());
  ASSERT_NE(e, nullptr);
  e->add_mark();
  e->DestroySelf();
}

}  // namespace
