// Real text through the encoder into a record database file and back through the decoder in
// text-preparation mode: John 3 of the KJV, one record per verse, and the longest entry of
// Strong's Hebrew dictionary with its Hebrew word in the "VLDR Hebrew" layout. The texts are
// exported from Debian's SWORD modules (fixtures/make_fixtures.sh) in UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "charsets/charsets.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/decoder.h"
#include "engine_kvcomp/encoder.h"
#include "engine_kvcomp/offset_converter.h"
#include "engine_refs/sections.h"
#include "fixture_canon.h"
#include "testsupport/text_tokenizer.h"
#include "text_test_env.h"

namespace {

using charsets::Tcharset;
using text_test::converter;
using text_test::shared_words;

std::vector<std::string> fixture_lines(const std::string& name) {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : "../..") + "/engine/kvcomp/tests/fixtures/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string stored(Tcharset set, const std::string& utf8) {
  const charsets::Tencoded e = charsets::from_utf8(set, utf8);
  EXPECT_EQ(e.unmapped_count(), 0u) << utf8;
  return e.bytes;
}

// The verses of John 3 as diatheke exports them: "John 3:N: text" (with the blanks it leaves at
// the end of some verses).
std::map<uint32_t, std::string> john_3() {
  std::map<uint32_t, std::string> verses;
  const std::regex verse("^John 3:([0-9]+): (.*)$");
  for (const std::string& line : fixture_lines("john3_kjv.txt")) {
    std::smatch m;
    if (std::regex_match(line, m, verse)) verses[std::stoul(m[1])] = m[2];
  }
  return verses;
}

std::unique_ptr<Tnumeric_array_base, void (*)(Tnumeric_array_base*)> record_codes(Ttext_work& work,
                                                                                Tsection_id section,
                                                                                uint32_t key) {
  std::unique_ptr<Tnumeric_array_base, void (*)(Tnumeric_array_base*)> codes(
      _create_uintarray(0, 16), [](Tnumeric_array_base* a) { a->DestroySelf(); });
  Tblob_base* blob = _create_blob(0, 1024);
  EXPECT_TRUE(work.read(section, key, blob)) << section << "/" << key;
  read_code_array(blob, *codes);
  blob->DestroySelf();
  work.deoptimize(*codes);
  return codes;
}

// Writes the chapter with the 150 most frequent codes of its text as common values.
void write_john_3(const std::string& file) {
  const auto verses = john_3();
  ASSERT_EQ(verses.size(), 36u);
  auto work = text_test::new_work(file);
  Tencoder encoder(work.get(), converter(), shared_words());
  std::map<uint32_t, uint32_t> frequency;
  for (const auto& [n, text] : verses) {
    EXPECT_EQ(encode_utf8_text(encoder, text), 0u);
    for (uint32_t i = 0; i < encoder.codes().count(); ++i) ++frequency[encoder.codes()[i]];
    encoder.clear();
  }
  std::vector<std::pair<uint32_t, uint32_t>> by_count;
  for (auto [code, count] : frequency) by_count.emplace_back(count, code);
  std::sort(by_count.rbegin(), by_count.rend());
  std::vector<uint32_t> common;
  for (size_t i = 0; i < by_count.size() && i < COMMON_VALUE_COUNT; ++i) common.push_back(by_count[i].second);
  ASSERT_TRUE(work->set_common_values(common));
  for (const auto& [n, text] : verses) {
    encode_utf8_text(encoder, text);
    encoder.write(Tsection(SECTION_BIBLE_TEXT), fixture::verse_key(42, 3, n));
  }
}

TEST(RoundTrip, John3ReadsBackAsExported) {
  write_john_3("john3.kdr");
  auto work = text_test::reopen("john3.kdr");
  ASSERT_TRUE(work);
  EXPECT_EQ(work->keys(SECTION_BIBLE_TEXT).size(), 36u);
  Tdecoder decoder(work.get(), shared_words(), converter());
  decoder.set_text_preparation(true);
  for (const auto& [n, text] : john_3()) {
    auto codes = record_codes(*work, SECTION_BIBLE_TEXT, fixture::verse_key(42, 3, n));
    decoder.set(*codes);
    std::string bytes;
    for (bool more = decoder.next() != Tdecoder_id::END; more; more = decoder.advance()) {
      ASSERT_EQ(decoder.next(), Tdecoder_id::TEXT) << "John 3:" << n;
      bytes += decoder.text();
    }
    EXPECT_EQ(charsets::to_utf8(Tcharset::windows_1252, bytes), text) << "John 3:" << n;
  }
}

// The entry's four fields, one paragraph each; the Hebrew word inside the text type "HEBREW".
TEST(RoundTrip, StrongsHebrewEntryReadsBackAsExported) {
  const std::vector<std::string> fields = fixture_lines("strongs_hebrew_7725.txt");
  ASSERT_EQ(fields.size(), 4u);
  const uint32_t key = 7725;
  {
    auto work = text_test::new_work("strongs.kdr");
    Tencoder encoder(work.get(), converter(), shared_words());
    EXPECT_EQ(encode_utf8_paragraphs(encoder, fields), 0u);
    encoder.write(Tsection(SECTION_STRONGS_TEXT), key);
  }
  auto work = text_test::reopen("strongs.kdr");
  ASSERT_TRUE(work);
  auto codes = record_codes(*work, SECTION_STRONGS_TEXT, key);
  Tdecoder decoder(work.get(), shared_words(), converter());
  decoder.set_text_preparation(true);
  decoder.set(*codes);
  std::vector<std::string> paragraphs;
  bool hebrew = false;
  for (bool more = decoder.next() != Tdecoder_id::END; more; more = decoder.advance()) {
    switch (decoder.next()) {
      case Tdecoder_id::PARAGRAPH_TYPE:
        paragraphs.emplace_back();
        break;
      case Tdecoder_id::TEXT_TYPE:
        EXPECT_STREQ((*work->string_table(SECTION_TEXT_TYPE_NAMES))[decoder.text_type()], "HEBREW");
        hebrew = true;
        break;
      case Tdecoder_id::PRIORITY:
        hebrew = false;
        break;
      case Tdecoder_id::TEXT: {
        ASSERT_FALSE(paragraphs.empty());
        std::string text = decoder.text();
        // The blank owed after the last word of a paragraph opens the next one's text.
        if (paragraphs.size() > 1 && paragraphs.back().empty()) {
          ASSERT_EQ(text.substr(0, 1), " ");
          text.erase(0, 1);
        }
        paragraphs.back() += charsets::to_utf8(hebrew ? Tcharset::vldr_hebrew : Tcharset::windows_1252, text);
        break;
      }
      default:
        ADD_FAILURE() << "item of kind " << static_cast<uint32_t>(decoder.next());
    }
  }
  EXPECT_EQ(paragraphs, fields);
}

// Every token of the chapter: code offsets to word offsets and back. The word-like codes of a
// verse are its words.
TEST(RoundTrip, OffsetsOfEveryTokenOfJohn3) {
  write_john_3("john3-offsets.kdr");
  auto work = text_test::reopen("john3-offsets.kdr");
  ASSERT_TRUE(work);
  Toffset_converter offsets(work.get(), converter());
  for (const auto& [n, text] : john_3()) {
    const uint32_t key = fixture::verse_key(42, 3, n);
    ASSERT_TRUE(offsets.set(0, SECTION_BIBLE_TEXT, key));
    Tnumeric_array_base& data = *offsets.data();
    const uint32_t count = data.count();
    std::vector<uint32_t> word_positions;
    for (uint32_t u = 0; u < count; ++u)
      if (data[u] != 0xFFFFFFFFu) word_positions.push_back(u);
    EXPECT_EQ(word_positions.size(), word_count(stored(Tcharset::windows_1252, text), Tword_characters::english()))
        << "John 3:" << n;
    for (uint32_t w = 0; w < word_positions.size(); ++w) {
      EXPECT_EQ(offsets.uint_offset(w), word_positions[w]) << "John 3:" << n << " word " << w;
      EXPECT_EQ(offsets.word_offset(word_positions[w]), w) << "John 3:" << n << " word " << w;
    }
    EXPECT_EQ(offsets.uint_offset(static_cast<uint32_t>(word_positions.size())), count - 1);
    uint32_t before = 0;
    for (uint32_t u = 0; u < count; ++u) {
      EXPECT_EQ(offsets.word_offset(u), before) << "John 3:" << n << " code " << u;
      if (data[u] != 0xFFFFFFFFu) ++before;
    }
    EXPECT_EQ(offsets.word_offset(count + 100), before - (data[count - 1] != 0xFFFFFFFFu ? 1 : 0));
  }
}

}  // namespace
