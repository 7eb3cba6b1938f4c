// The text compiler and the work's embedded content: a compiler made by the export reports the
// marks of embedded commentary and embedded topics to the store's collector, which pairs them
// when the compiler goes and keeps the ranges in the work, where the store reads them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/bible_reference_list.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/section_hits.h"
#include "engine_store/embedded_content.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "text_compiler_env.h"

namespace text_compiler_test {
namespace {

struct Tkey_lines {
  uint32_t key;
  std::vector<const char*> lines;
};

class EmbeddedContentCompile : public ::testing::Test {
 protected:
  // Compiles the keys of dictionary text line by line as the key compiler does: each line is
  // compiled and finished with the number of codes of the key's earlier lines; the lines that
  // are kept are returned as readable tokens, one per line.
  std::vector<std::string> compile_keys(const std::vector<Tkey_lines>& keys) {
    f.destroy_compiler();
    // The export's compiler is the text compiler with the work's own collector.
    f.compiler = static_cast<Ttext_compiler*>(create_textcomp(f.handle.get(), UintConverter, nullptr, f.map,
                                                              f.photo, f.timeline, SharedWords, &f.env.logger));
    Ttext_compiler* compiler = f.compiler;
    EXPECT_NE(nullptr, compiler);
    if (!compiler) return {};
    compiler->reset_hypertext_state();
    std::vector<std::string> stored;
    for (const Tkey_lines& k : keys) {
      compiler->set_key(SECTION_DICTIONARY_TEXT, k.key, const_cast<char*>(""));
      uint32_t encoded_count = 0;
      for (const char* line : k.lines) {
        Tnumeric_array_base* codes = _create_uintarray(0, 16);
        Tpchar_base* text = _create_pchar_string(line);
        EXPECT_EQ(0u, compiler->compile(text, &codes).Code) << line;
        compiler->finish(encoded_count, &codes, SECTION_DICTIONARY_TEXT, k.key);
        encoded_count += codes->count();
        stored.push_back(f.tokens(*codes));
        text->DestroySelf();
        codes->DestroySelf();
      }
    }
    // The collector pairs the marks and writes the ranges when the compiler goes.
    f.destroy_compiler();
    return stored;
  }
  std::string context(Tembedded_content& content, uint32_t key, uint32_t offset) {
    Cbible_reference_list list;
    content.get_bible_context(&list, f.handle->id(), SECTION_DICTIONARY_TEXT, key, offset);
    return list.as_string(0);
  }

  Tcompiler_fixture f;
};

// Embedded commentary over two lines of a key and an embedded topic within one line pair into two
// ranges, placed at their controls counted from the start of the key; a begin without its end
// in another key is reported and makes no range. The stored lines keep only the controls and
// their counts; the store reads the ranges' Bible references back.
TEST_F(EmbeddedContentCompile, MarksOfAKeyBecomeRangesOfTheWork) {
  const std::vector<std::string> stored = compile_keys({
      {7,
       {"In <BEGIN_COMMENTARY:Gen 1:1; Gen 2>the beginning", "was <END_COMMENTARY:Gen 1:1; Gen 2>the word",
        "<BEGIN_TOPIC:Grace>grace<END_TOPIC:Grace>"}},
      {8, {"<BEGIN_COMMENTARY:Gen 1:3>only a start"}},
  });
  const std::vector<std::string> expected_lines = {
      "lx:In | CONTROL 22 | PARAMETER 2 | w:the | PARAMETER 2 | w:beginning | PARAMETER 2",  // codes 0 to 6
      "lx:was | CONTROL 23 | PARAMETER 2 | w:the | PARAMETER 2 | w:word | PARAMETER 2",     // 7 to 13
      "CONTROL 22 | PARAMETER 1 | INFIX 0 | w:grace | PARAMETER 2 | INFIX 0 | CONTROL 23 | PARAMETER 1",  // 14 to 21
      "CONTROL 22 | PARAMETER 1 | w:only | PARAMETER 2 | lx:a | lx:start",
  };
  EXPECT_EQ(expected_lines, stored);
  ASSERT_EQ(1u, f.env.logger.lines.size());
  EXPECT_EQ(0u, f.env.logger.lines[0].find("2|Could not find the end of embedded content starting in"))
      << f.env.logger.lines[0];

  Tembedded_content content(f.handle.get(), UintConverter, nullptr);
  ASSERT_EQ(2u, content.ranges().size());
  struct Trange_case {
    uint32_t first, last;  // offsets within key 7
  };
  const Trange_case ranges[] = {{1, 8}, {14, 20}};
  for (uint32_t k = 0; k < 2; ++k) {
    const Tcontent_range& r = content.ranges()[k];
    EXPECT_EQ(uint32_t(SECTION_DICTIONARY_TEXT), r.section) << k;
    EXPECT_EQ(7u, r.first.key) << k;
    EXPECT_EQ(7u, r.last.key) << k;
    EXPECT_EQ(ranges[k].first, r.first.offset) << k;
    EXPECT_EQ(ranges[k].last, r.last.offset) << k;
    EXPECT_TRUE(f.work->get(SECTION_EMBEDDED_CONTENT, k).size() > 0) << k;
  }

  const struct {
    uint32_t key, offset;
    const char* context;
  } places[] = {
      {7, 0, ""}, {7, 1, "Genesis 1:1; 2"}, {7, 8, "Genesis 1:1; 2"}, {7, 9, ""},
      {7, 15, ""},  // the topic's range holds no Bible reference
      {8, 0, ""},
  };
  for (const auto& p : places) EXPECT_EQ(p.context, context(content, p.key, p.offset)) << p.key << ":" << p.offset;

  Cbible_reference_list query;
  query = "Gen 2:3";
  Csection_hits hits;
  EXPECT_EQ(1, content.search(&query, SECTION_DICTIONARY_TEXT, &hits, -1));
  ASSERT_EQ(1u, hits.count());
  Tsection_hit_base* hit = hits[0];
  EXPECT_EQ(7u, hit->key());
  delete hit;
}

}  // namespace
}  // namespace text_compiler_test
