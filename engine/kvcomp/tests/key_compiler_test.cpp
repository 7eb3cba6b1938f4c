// The key compiler over a work in memory: the records its text lines and mapping lines make, the
// change of key, the metrics of a section, and its refusals, each with its message and with the
// record left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/adapters.h"
#include "engine_kvcomp/key_compiler.h"
#include "engine_store/engine_globals.h"
#include "key_compiler_env.h"

namespace key_compiler_test {
namespace {

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Lines of one key, and the record they leave. Keys opened by set_key have automatic paragraphs;
// a Bible verse written through create_keycomp_section starts with CONTROL 0 instead.
TEST(KeyCompiler, TextLinesMakeTheKeysRecord) {
  const struct {
    const char* name;
    uint32_t section;
    bool one_key;  // through create_keycomp_section
    std::vector<std::string> lines;
    const char* record;
  } cases[] = {
      {"dictionary entry, two paragraphs", SECTION_DICTIONARY_TEXT, false,
       {"Grace abounds", "Peace"},
       "PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1 | lx:abounds | PARAGRAPH_TYPE 0 | w:peace | PARAMETER 1"},
      {"empty lines add nothing", SECTION_DICTIONARY_TEXT, false, {"", "Grace", ""},
       "PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1"},
      {"a line that starts its own paragraph", SECTION_DICTIONARY_TEXT, false,
       {"<PP:Indent>Grace"}, "PARAGRAPH_TYPE 1 | w:grace | PARAMETER 1"},
      {"Bible verse and its continuation", SECTION_BIBLE_TEXT, true, {"Grace", "Peace"},
       "CONTROL 0 | w:grace | PARAMETER 1 | PARAGRAPH_TYPE 0 | w:peace | PARAMETER 1"},
      {"Bible verse that starts a paragraph", SECTION_BIBLE_TEXT, true, {"<PP:Indent>Grace"},
       "PARAGRAPH_TYPE 1 | w:grace | PARAMETER 1"},
      {"Bible verse opened by set_key", SECTION_BIBLE_TEXT, false, {"Grace"},
       "PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1"},
      {"commentary verse through one key", SECTION_VERSE_RANGE_COMMENTARY, true, {"Grace"},
       "PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1"},
  };
  Tkey_fixture f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.fresh();
    if (c.one_key) {
      std::string text;
      for (const std::string& line : c.lines) text += line + "\r\n";
      EXPECT_EQ(0u, f.compile_key(c.section, 5, text).Code);
    } else {
      ASSERT_EQ(0u, f.set_key(c.section, 5).Code);
      EXPECT_EQ(0u, f.lines(c.lines).Code);
      f.destroy();
    }
    EXPECT_EQ(c.record, f.record(c.section, 5));
    EXPECT_TRUE(f.env.logger.lines.empty()) << f.env.logger.lines.front();
  }
}

// A mapping line is a phrase of the word mapping: its count, then target word numbers stored 50
// higher. A number that would not read back as itself is refused.
TEST(KeyCompiler, MappingLines) {
  const struct {
    const char* line;
    uint32_t code;
    const char* bytes;  // the record after a first line "1 1" (02 33 is not there: 01 33)
  } cases[] = {
      {"2 3 1", 0, "01 33 02 35 33"},
      {"2, 3,1", 0, "01 33 02 35 33"},
      {"", 0, "01 33"},
      {"0", 0, "01 33 00"},
      {"1 4294967245", 0, "01 33 01 FF FF FF FF FF"},
      {"1 4294967246", KC_INVALID_NUMBER, "01 33"},
      {"4294967296", KC_INVALID_NUMBER, "01 33"},
      {"2 three", KC_INVALID_NUMBER, "01 33"},
      {"-1", KC_INVALID_NUMBER, "01 33"},
  };
  Tkey_fixture f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    f.fresh();
    ASSERT_EQ(0u, f.set_key(SECTION_INTERLINEAR, 7).Code);
    ASSERT_EQ(0u, f.lines({"1 1"}).Code);
    const TUEC result = f.lines({c.line});
    EXPECT_EQ(FACILITY_KEY_COMPILER, result.Facility);
    EXPECT_EQ(c.code, result.Code);
    if (c.code != 0) {
      ASSERT_EQ(1u, f.env.logger.lines.size());
      EXPECT_EQ(std::string("2|Invalid number in the mapping line: ") + c.line,
                f.env.logger.lines[0]);
    }
    f.destroy();
    EXPECT_EQ(c.bytes, hex(f.bytes(SECTION_INTERLINEAR, 7)));
    // A mapping is no text: it has no metrics.
    EXPECT_TRUE(f.metrics(SECTION_INTERLINEAR).empty());
  }
}

// Opening the same key again writes what it holds and starts its record anew: the later lines
// replace the earlier ones.
TEST(KeyCompiler, TheSameKeyAgainStartsItsRecordAnew) {
  Tkey_fixture f;
  ASSERT_EQ(0u, f.set_key(SECTION_DICTIONARY_TEXT, 2).Code);
  f.lines({"Grace"});
  ASSERT_EQ(0u, f.set_key(SECTION_DICTIONARY_TEXT, 2).Code);
  EXPECT_EQ("PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1", f.record(SECTION_DICTIONARY_TEXT, 2));
  f.lines({"Peace"});
  f.destroy();
  EXPECT_EQ("PARAGRAPH_TYPE 0 | w:peace | PARAMETER 1", f.record(SECTION_DICTIONARY_TEXT, 2));
}

// The tags of every key compiled into a text section add up in the section's one metrics record.
TEST(KeyCompiler, MetricsAddUpOverTheKeysOfASection) {
  Tkey_fixture f;
  f.set_key(SECTION_DICTIONARY_TEXT, 0);
  f.lines({"one<TAB>two<NL>", "<TAB>"});
  f.set_key(SECTION_DICTIONARY_TEXT, 1);
  f.lines({"<TAB>three"});
  f.set_key(SECTION_TOPIC_TEXT, 4);
  f.lines({"<NL>"});
  f.destroy();
  std::vector<uint32_t> dictionary(ET_INVALID, 0), topic(ET_INVALID, 0);
  dictionary[ET_TAB] = 3;
  dictionary[ET_NL] = 1;
  topic[ET_NL] = 1;
  EXPECT_EQ(METRICS_RECORD_SIZE, f.bytes(SECTION_METRICS, SECTION_DICTIONARY_TEXT).size());
  EXPECT_EQ(dictionary, f.metrics(SECTION_DICTIONARY_TEXT));
  EXPECT_EQ(topic, f.metrics(SECTION_TOPIC_TEXT));

  // A later compile adds to the record on file; a key without text adds nothing.
  Treference_work* handle = f.handle.get();
  const Tsection dictionary_text(SECTION_DICTIONARY_TEXT);
  for (uint32_t key : {5u, 6u}) {
    const char* text = key == 5 ? "<NL><NL>" : "";
    Tkey_compiler_base* one =
        create_keycomp_section(handle, &dictionary_text, key, text, UintConverter, nullptr,
                               f.map, f.photo, f.timeline, SharedWords, 0, nullptr);
    ASSERT_NE(one, nullptr);
    one->DestroySelf();
  }
  dictionary[ET_NL] = 3;
  EXPECT_EQ(dictionary, f.metrics(SECTION_DICTIONARY_TEXT));
  EXPECT_EQ("", f.record(SECTION_DICTIONARY_TEXT, 6));
}

// A key compiler gathers the counts of its keys for a section whose record exists and adds them
// when it goes on to another section or ends; another key compiler writing the same section
// meanwhile loses none of them.
TEST(KeyCompiler, GatheredMetricsAddUpWithThoseOfAnotherKeyCompiler) {
  Tkey_fixture f;
  f.set_key(SECTION_DICTIONARY_TEXT, 0);
  f.lines({"<TAB>"});
  f.set_key(SECTION_DICTIONARY_TEXT, 1);
  f.lines({"<TAB><NL>"});
  f.set_key(SECTION_TOPIC_TEXT, 2);  // the dictionary's counts so far are added here
  f.lines({"<NL>"});
  f.set_key(SECTION_DICTIONARY_TEXT, 3);
  f.lines({"<TAB>"});
  const Tsection dictionary_text(SECTION_DICTIONARY_TEXT);
  Tkey_compiler_base* other = create_keycomp_section(f.handle.get(), &dictionary_text, 9, "<TAB><TAB>", UintConverter,
                                                     nullptr, f.map, f.photo, f.timeline, SharedWords, 0, nullptr);
  ASSERT_NE(other, nullptr);
  other->DestroySelf();
  f.set_key(SECTION_DICTIONARY_TEXT, 4);
  f.lines({"<NL>"});
  f.destroy();
  std::vector<uint32_t> dictionary(ET_INVALID, 0), topic(ET_INVALID, 0);
  dictionary[ET_TAB] = 5;
  dictionary[ET_NL] = 2;
  topic[ET_NL] = 1;
  EXPECT_EQ(dictionary, f.metrics(SECTION_DICTIONARY_TEXT));
  EXPECT_EQ(topic, f.metrics(SECTION_TOPIC_TEXT));
}

// A damaged metrics record on file (too short, too long) gives the counters it holds whole and
// is written back at its full size.
TEST(KeyCompiler, ADamagedMetricsRecordIsReadAsFarAsItGoes) {
  Tkey_fixture f;
  f.work->put(SECTION_METRICS, SECTION_DICTIONARY_TEXT, std::string("\x05\x00\x00\x00\x07", 5));
  f.set_key(SECTION_DICTIONARY_TEXT, 0);
  f.lines({"<ADDITIONAL>"});
  f.destroy();
  std::vector<uint32_t> expected(ET_INVALID, 0);
  expected[ET_ADDITIONAL] = 6;
  EXPECT_EQ(expected, f.metrics(SECTION_DICTIONARY_TEXT));
}

// Refusals: each leaves its pair and its message, and the record as it was.
TEST(KeyCompiler, Refusals) {
  const struct {
    const char* name;
    uint32_t section;  // of the key opened first; INVALID_SECTION opens none
    uint32_t key;
    std::string line;
    TUEC result;
    const char* log;
  } cases[] = {
      {"no key open", INVALID_SECTION, 0, "Peace", {25, KC_INVALID_SECTION}, "2|Invalid section"},
      {"a text error keeps the text compiler's pair", SECTION_DICTIONARY_TEXT, 3, "<NO_SUCH>",
       {24, 1}, nullptr},
      {"a definition without a key", SECTION_TEXT_TYPES, NO_KEY, "BOLD: ON",
       {25, KC_INVALID_KEY}, "2|Invalid key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tkey_fixture f;
    if (c.section != INVALID_SECTION) {
      if (c.key == NO_KEY) {
        // Only a key compiler made for one key can stand on a section without a key.
        f.destroy();
        const Tsection s(c.section);
        f.compiler = create_keycomp_section(f.handle.get(), &s, NO_KEY, "", UintConverter,
                                            nullptr, f.map, f.photo, f.timeline, SharedWords, 0,
                                            &f.env.logger);
        ASSERT_NE(f.compiler, nullptr);
      } else {
        ASSERT_EQ(0u, f.set_key(c.section, c.key).Code);
        f.lines({"Grace"});
      }
    }
    f.env.logger.lines.clear();
    const TUEC result = f.lines({c.line});
    EXPECT_EQ(c.result.Facility, result.Facility);
    EXPECT_EQ(c.result.Code, result.Code);
    EXPECT_EQ(result.Code, f.compiler->get_last_error().Code);
    ASSERT_FALSE(f.env.logger.lines.empty());
    if (c.log) EXPECT_EQ(c.log, f.env.logger.lines.back());
    f.destroy();
    if (c.section == SECTION_DICTIONARY_TEXT)
      EXPECT_EQ("PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1", f.record(c.section, c.key));
  }
}

// set_key with a section that is not valid, or with no key: the previous key is written and stays
// current, so the lines that follow start a new record for it.
TEST(KeyCompiler, SetKeyRefusals) {
  const struct {
    uint32_t section;
    uint32_t key;
    uint32_t code;
    const char* log;
  } cases[] = {
      {INVALID_SECTION, 1, KC_INVALID_SECTION, "2|Invalid section"},
      {64, 1, KC_INVALID_SECTION, "2|Invalid section"},
      {SECTION_DICTIONARY_TEXT, NO_KEY, KC_INVALID_KEY, "2|Invalid key"},
  };
  for (const auto& c : cases) {
    Tkey_fixture f;
    ASSERT_EQ(0u, f.set_key(SECTION_DICTIONARY_TEXT, 2).Code);
    f.lines({"Grace"});
    const TUEC result = f.set_key(c.section, c.key);
    EXPECT_EQ(FACILITY_KEY_COMPILER, result.Facility);
    EXPECT_EQ(c.code, result.Code);
    EXPECT_EQ(std::vector<std::string>{c.log}, f.env.logger.lines);
    EXPECT_EQ("PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1", f.record(SECTION_DICTIONARY_TEXT, 2));
    EXPECT_EQ(2u, f.compiler->current_key());
    Tsection_api_base* current = f.compiler->current_section();
    EXPECT_EQ(uint32_t(SECTION_DICTIONARY_TEXT), current->id());
    current->DestroySelf();
    f.lines({"Peace"});
    f.destroy();
    EXPECT_EQ("PARAGRAPH_TYPE 0 | w:peace | PARAMETER 1", f.record(SECTION_DICTIONARY_TEXT, 2));
  }
}

// create_keycomp_section compiles up to the first line that fails and keeps what came before.
TEST(KeyCompiler, OneKeyStopsAtTheFirstFailingLine) {
  Tkey_fixture f;
  EXPECT_EQ(1u, f.compile_key(SECTION_DICTIONARY_TEXT, 4, "Grace\n<NO_SUCH>\nPeace").Code);
  EXPECT_EQ("PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1", f.record(SECTION_DICTIONARY_TEXT, 4));
  // A size stops the text before its NUL; without one the NUL ends it.
  EXPECT_EQ(0u, f.compile_key(SECTION_DICTIONARY_TEXT, 5, std::string("Grace\nPeace", 5)).Code);
  EXPECT_EQ("PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1", f.record(SECTION_DICTIONARY_TEXT, 5));
}

// The records the key compiler writes directly.
TEST(KeyCompiler, RecordsWrittenDirectly) {
  Tkey_fixture f;
  f.compiler->save_integer(20, 0x01020304u);
  f.compiler->save_string(22, "KJV");
  Tblob_base* blob = _create_blob(0, 16);
  blob->append("BM", 2);
  f.compiler->save_bitmap(3, blob);
  blob->reset();
  blob->append("MIDI", 4);
  f.compiler->save_song(1, blob);
  blob->DestroySelf();
  EXPECT_EQ("04 03 02 01", hex(f.bytes(SECTION_GENERAL_DATA, 20)));
  EXPECT_EQ(std::string("KJV", 4), f.bytes(SECTION_GENERAL_DATA, 22));
  EXPECT_EQ("BM", f.bytes(SECTION_BITMAPS, 3));
  EXPECT_EQ("MIDI", f.bytes(SECTION_SONG_MUSIC, 1));
  EXPECT_EQ(0u, f.compiler->index_bibliography("Anything"));
}

}  // namespace
}  // namespace key_compiler_test

namespace key_compiler_test {
namespace {

// The adapters the engine makes key compilers through: two calls give two independent objects,
// each released through its own DestroySelf.
TEST(KeyCompilerAdapters, MakeIndependentCompilers) {
  Tkey_fixture f;
  keycompinit();
  Tkey_compiler_base* first = keycompuintconv(f.handle.get(), UintConverter, nullptr, f.map,
                                              f.photo, f.timeline, SharedWords, nullptr);
  Tkey_compiler_base* second = keycompuintconv(f.handle.get(), UintConverter, nullptr, f.map,
                                               f.photo, f.timeline, SharedWords, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  first->set_key(Tsection(SECTION_DICTIONARY_TEXT), 1, nullptr);
  *first += "Grace";
  EXPECT_EQ(NO_KEY, second->current_key());
  first->DestroySelf();
  second->DestroySelf();
  const Tsection dictionary(SECTION_DICTIONARY_TEXT);
  Tkey_compiler_base* one = keycompsection(f.handle.get(), &dictionary, 2, "Peace", UintConverter,
                                           nullptr, f.map, f.photo, f.timeline, SharedWords, 0,
                                           nullptr);
  ASSERT_NE(one, nullptr);
  one->DestroySelf();
  EXPECT_EQ("PARAGRAPH_TYPE 0 | w:grace | PARAMETER 1", f.record(SECTION_DICTIONARY_TEXT, 1));
  EXPECT_EQ("PARAGRAPH_TYPE 0 | w:peace | PARAMETER 1", f.record(SECTION_DICTIONARY_TEXT, 2));
}

// Without a work, a converter or the shared words no key compiler is made.
TEST(KeyCompilerAdapters, RefuseMissingParts) {
  Tkey_fixture f;
  EXPECT_EQ(nullptr, create_keycomp_uintconv(nullptr, UintConverter, nullptr, nullptr, nullptr,
                                             nullptr, SharedWords, nullptr));
  EXPECT_EQ(nullptr, create_keycomp_uintconv(f.handle.get(), nullptr, nullptr, nullptr, nullptr,
                                             nullptr, SharedWords, nullptr));
  EXPECT_EQ(nullptr, create_keycomp_section(f.handle.get(), nullptr, 0, "x", UintConverter,
                                            nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                                            nullptr));
}

}  // namespace
}  // namespace key_compiler_test
