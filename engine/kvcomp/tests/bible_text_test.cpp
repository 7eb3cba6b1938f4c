// A whole Bible written the way the converter of Bible text writes it: every verse of the canon,
// 31,102, compiled into section 1 through create_keycomp_section, one key compiler per verse. The
// verses are generated here: a few words each, some with TAB, NL or BIBLE tags and some with a
// second line. The metrics record of section 1 then holds, for each tag type, the number of tags
// of that type in the generated text, counted in the text itself; every verse's record starts
// with CONTROL 0 and each continuation line with the default paragraph type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/key_compiler.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "key_compiler_env.h"
#include "kvutil/stream.h"
#include "shipped_canon.h"

namespace key_compiler_test {
namespace {

const char* const kWords[] = {"And", "the", "earth", "was", "without", "form", "void",
                              "light", "day", "God", "saw", "that", "it", "good"};

std::string verse_text(uint32_t n) {
  std::string text;
  for (uint32_t w = 0; w < 3 + n % 5; ++w) {
    if (w) text += ' ';
    text += kWords[(n * 7 + w * 3) % (sizeof kWords / sizeof *kWords)];
  }
  if (n % 7 == 0) text += "<TAB>";
  if (n % 5 == 0) text += " light<NL>";
  if (n % 11 == 0) text += " <BIBLE:Gen 1:1>";
  text += '.';
  if (n % 13 == 0) text += "\nAnd it was so.";
  return text;
}

uint32_t occurrences(const std::string& text, const std::string& tag) {
  uint32_t n = 0;
  for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) ++n;
  return n;
}

// The first code of a stored record (the work has no common values).
uint32_t first_code(const std::string& record) {
  Tblob_base* blob = _create_blob(0, 16);
  blob->append(record.data(), uint32_t(record.size()));
  Tinstrm_base* in = _create_instrm(blob, 0);
  uint32_t code = 0xFFFFFFFFu;
  *in >> code;
  in->DestroySelf();
  blob->DestroySelf();
  return code;
}

TEST(BibleText, EveryVerseOfTheCanonThroughTheKeyCompiler) {
  // The canon of the King James Version, as the system ships it, before the engine's set-up
  // would fill in the tests' own.
  shipped::ensure_canon(VELDARO_SOURCE_DIR);
  Tkey_fixture f;
  f.destroy();
  const Tsection bible(SECTION_BIBLE_TEXT);
  std::vector<uint32_t> expected(ET_INVALID, 0);
  std::vector<uint32_t> keys;
  for (uint32_t v = BibleInfo.api_first_verse(); v <= BibleInfo.api_last_verse(); ++v) {
    if (!BibleInfo.is_valid_verse(v)) continue;
    const uint32_t n = uint32_t(keys.size());
    const std::string text = verse_text(n);
    expected[ET_TAB] += occurrences(text, "<TAB>");
    expected[ET_NL] += occurrences(text, "<NL>");
    expected[ET_BIBLE] += occurrences(text, "<BIBLE:");
    Tkey_compiler_base* verse =
        create_keycomp_section(f.handle.get(), &bible, v, text.c_str(), UintConverter, nullptr,
                               f.map, f.photo, f.timeline, SharedWords, 0, &f.env.logger);
    ASSERT_NE(verse, nullptr);
    ASSERT_EQ(0u, verse->get_last_error().Code) << text;
    verse->DestroySelf();
    keys.push_back(v);
  }
  ASSERT_EQ(31102u, keys.size());
  EXPECT_TRUE(f.env.logger.lines.empty());

  // The metrics record: 292 bytes, the tags of the whole text by type.
  EXPECT_EQ(METRICS_RECORD_SIZE, f.bytes(SECTION_METRICS, SECTION_BIBLE_TEXT).size());
  EXPECT_EQ(expected, f.metrics(SECTION_BIBLE_TEXT));
  EXPECT_GT(expected[ET_TAB], 4000u);
  EXPECT_GT(expected[ET_BIBLE], 2000u);

  // Every verse has its record, which starts with CONTROL 0.
  const uint32_t control_0 = UintConverter->encoded(CONTROL, 0);
  uint32_t records = 0;
  for (uint32_t k = f.handle->api_first_key(SECTION_BIBLE_TEXT); k != 0xFFFFFFFFu;
       k = f.handle->api_next_key(SECTION_BIBLE_TEXT, k)) {
    ASSERT_EQ(keys[records], k);
    ASSERT_EQ(control_0, first_code(f.bytes(SECTION_BIBLE_TEXT, k))) << k;
    ++records;
  }
  EXPECT_EQ(31102u, records);

  // Genesis 1:1 (n = 0) has every tag and a second line, which starts a paragraph of the default
  // type; Revelation 22:21, the last verse, has a single line.
  EXPECT_EQ(
      "CONTROL 0 | w:and | PARAMETER 1 | lx:was | w:void | PARAMETER 2 | INFIX 0 | CONTROL 14 | "
      "INFIX 32 | w:light | PARAMETER 2 | INFIX 0 | CONTROL 15 | INFIX 32 | EMBEDDING_TYPE 3 | "
      "VERSE 0 | INFIX 46 | PARAGRAPH_TYPE 0 | w:and | PARAMETER 1 | lx:it | lx:was | lx:so | "
      "INFIX 46",
      f.record(SECTION_BIBLE_TEXT, keys.front()));
  const std::string last = f.record(SECTION_BIBLE_TEXT, keys.back());
  EXPECT_EQ(0u, last.find("CONTROL 0 | "));
  EXPECT_EQ(std::string::npos, last.find("PARAGRAPH_TYPE"));
}

}  // namespace
}  // namespace key_compiler_test
