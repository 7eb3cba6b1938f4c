// The optimize tool over a small dynamic work: John 3 of the KJV (fixtures exported from Debian's
// SWORD module) in the Bible text, and a dictionary whose names go in unsorted. Optimized, built
// and opened, every key renders the same from the kept .OLD work and from the built .KSR; the
// common values are the most frequent values of the text; string tables come out sorted with the
// keys and values that index them renumbered; refused and damaged sources change no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine_optimize/optimize.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_render/range.h"
#include "engine_render/renderer.h"
#include "engine_render/style_settings.h"
#include "engine_store/build_static.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/histogram.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "testsupport/database_text_work.h"
#include "testsupport/engine_env.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/settings_work.h"
#include "testsupport/text_tokenizer.h"

namespace {

std::vector<std::string> fixture_lines(const std::string& name) {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : "../..") + "/engine/kvcomp/tests/fixtures/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Dictionary entries, written in this (unsorted) order; their made-up names are local words,
// which go into the work's own word table in the order they first occur.
const std::vector<std::pair<std::string, std::string>> ENTRIES = {
    {"Zion", "The hill of Jerusalem, Zion and Moriah; see Zorqvel and Yttrabin."},
    {"abba", "Father; an Aramaic word, Abba, as Quenvald and Brastoc write."},
    {"Moriah", "A hill where Zion stands, in Jerusalem; Aldquist, Zorqvel."},
    {"Bethel", "The house of God, Bethel; Mirvanth."},
};

class Optimize : public ::testing::Test {
 protected:
  std::string base(const std::string& name) const { return env.works() + "/" + name; }

  // Text.KDR: John 3 in the Bible text and the dictionary, written through the encoder.
  void make_source() {
    // A dynamic work as the manager makes one (its creation items), filled through the encoder.
    const std::string path = platform::resolve_path(base("Text.KDR"));
    ASSERT_STREQ(path.c_str(), ReferenceWorkManager->create_reference_work(
                                   path.c_str(), "An author", "(c) none", "Text", "TXT", "Start here", 'L', 0));
    std::string error;
    auto work = Tdatabase_text_work::open(path, true, error);
    ASSERT_TRUE(work) << error;
    Tencoder encoder(work.get(), UintConverter, SharedWords);
    const std::regex verse("^(John 3:[0-9]+): (.*)$");
    for (const std::string& line : fixture_lines("john3_kjv.txt")) {
      std::smatch m;
      if (!std::regex_match(line, m, verse)) continue;
      encode_utf8_text(encoder, m[2].str());
      encoder.write(Tsection(SECTION_BIBLE_TEXT), BibleInfo.verse(m[1].str()));
      ++verses;
    }
    ASSERT_EQ(36u, verses);
    for (const auto& [name, text] : ENTRIES) {
      Tstrtable_base* names = work->string_table(SECTION_DICTIONARY_ENTRIES);
      names->add(name.c_str());
      encode_utf8_text(encoder, text);
      encoder.write(Tsection(SECTION_DICTIONARY_TEXT), names->index(name.c_str()));
    }
    ASSERT_TRUE(work->flush());
  }

  Treference_work install(const std::string& file) {
    Treference_work work;
    ReferenceWorkManager->install(platform::resolve_path(base(file)).c_str(), &work, false, nullptr,
                                  nullptr, 0);
    return work;
  }

  std::string render(const Treference_work& work, uint32_t section, uint32_t key) {
    Trecording_render_interface ri;
    Treference_work handle = work;
    handle.api_render(section, key, &ri, false);
    return ri.lines();
  }

  Tengine_test_environment env;
  Trecording_status status;
  uint32_t verses = 0;
};

std::vector<std::string> table_of(const Treference_work& work, uint32_t section) {
  std::vector<std::string> out;
  Tstrtable_base* table = work.string_table(section);
  for (uint32_t i = 0; table && i < table->count(); ++i) out.push_back((*table)[i]);
  return out;
}

TEST_F(Optimize, OptimizeBuildOpenRendersTheSame) {
  make_source();
  {
    optimize tool(base("Text").c_str(), &status);
    ASSERT_TRUE(tool.succeeded()) << ::testing::PrintToString(status.lines);
  }
  const std::string source = platform::resolve_path(base("Text.KDR"));
  EXPECT_EQ((std::vector<std::string>{"message|Starting optimize of: " + source,
                                      "major|Copying string tables...",
                                      "major|Copying binary sections...",
                                      "major|Analyzing text sections...",
                                      "major|Copying text sections...",
                                      "message|Finished optimize of: " + source}),
            status.lines);
  EXPECT_TRUE(platform::file_exists(base("Text.OLD")));
  EXPECT_FALSE(platform::file_exists(base("Text.TMP")));
  ASSERT_TRUE(build_static(base("Text").c_str(), &status).succeeded()) << ::testing::PrintToString(status.lines);

  Treference_work old_work = install("Text.OLD");
  Treference_work built = install("Text.KSR");
  ASSERT_TRUE(old_work.is_valid());
  ASSERT_TRUE(built.is_valid()) << ::testing::PrintToString(env.logger.lines);
  EXPECT_FALSE(old_work.is_optimized());
  EXPECT_TRUE(built.is_optimized());
  // The renderer with a settings work, as the engine starts it.
  set_style_settings(PersistentDataManager);
  Trange::initialize();
  ASSERT_NE(NO_REFERENCE_WORK, install_memory_settings_work());

  // Every verse renders the same from both, key for key.
  uint32_t compared = 0;
  for (uint32_t k = old_work.first_key(SECTION_BIBLE_TEXT); k != NO_KEY;
       k = old_work.next_key(SECTION_BIBLE_TEXT, k), ++compared) {
    const std::string before = render(old_work, SECTION_BIBLE_TEXT, k);
    EXPECT_NE(std::string::npos, before.find("add_text")) << k;
    EXPECT_EQ(before, render(built, SECTION_BIBLE_TEXT, k)) << "verse key " << k;
  }
  EXPECT_EQ(verses, compared);
  // Dictionary entries: the key is the name's position, which sorting moved.
  const std::vector<std::string> old_names = table_of(old_work, SECTION_DICTIONARY_ENTRIES);
  const std::vector<std::string> new_names = table_of(built, SECTION_DICTIONARY_ENTRIES);
  EXPECT_EQ((std::vector<std::string>{"Zion", "abba", "Moriah", "Bethel"}), old_names);
  EXPECT_EQ((std::vector<std::string>{"abba", "Bethel", "Moriah", "Zion"}), new_names);
  for (uint32_t p = 0; p < old_names.size(); ++p) {
    const uint32_t moved = uint32_t(std::find(new_names.begin(), new_names.end(), old_names[p]) - new_names.begin());
    const std::string before = render(old_work, SECTION_DICTIONARY_TEXT, p);
    EXPECT_NE(std::string::npos, before.find("add_text")) << old_names[p];
    EXPECT_EQ(before, render(built, SECTION_DICTIONARY_TEXT, moved)) << old_names[p];
  }
  // The local words (the encoder keeps them in the extended table) come out sorted; their codes in the text were renumbered to match (the
  // renders above would differ otherwise).
  const std::vector<std::string> old_words = table_of(old_work, SECTION_LOCAL_WORDS_EX);
  std::vector<std::string> new_words = table_of(built, SECTION_LOCAL_WORDS_EX);
  ASSERT_GT(old_words.size(), 3u);
  EXPECT_FALSE(std::is_sorted(old_words.begin(), old_words.end()));
  const bool case_sensitive = is_case_sensitive_section(SECTION_LOCAL_WORDS_EX);
  EXPECT_TRUE(std::is_sorted(new_words.begin(), new_words.end(), [case_sensitive](const std::string& a, const std::string& b) {
    return case_sensitive ? a < b : platform::ascii_upper(a) < platform::ascii_upper(b);
  }));
  std::sort(new_words.begin(), new_words.end());
  std::vector<std::string> sorted_old = old_words;
  std::sort(sorted_old.begin(), sorted_old.end());
  EXPECT_EQ(sorted_old, new_words);

  // The common values: 150 values (the text has more), none less frequent than one left out,
  // counted over the text as the .OLD work holds it (after renumbering by the local-word table).
  Thistogram counts;
  for (uint32_t s : {uint32_t(SECTION_BIBLE_TEXT), uint32_t(SECTION_DICTIONARY_TEXT)})
    for (uint32_t k = old_work.first_key(s); k != NO_KEY; k = old_work.next_key(s, k)) {
      Tscoped_blob blob;
      ASSERT_TRUE(old_work.read(s, k, blob.get()));
      Tscoped_array codes;
      codes.assign(decode_codes(blob.get()));
      old_work.deoptimize(codes.get());
      for (uint32_t code : codes.values()) ++counts[code];
    }
  ASSERT_GT(counts.count(), 150u);
  const std::vector<std::string> local_words = table_of(built, SECTION_LOCAL_WORDS_EX);
  auto renumbered = [&](uint32_t code) {
    uint32_t range = 0, offset = 0;
    UintConverter->decode(code, range, offset);
    if (range != LOCAL_WORDS_EX) return code;
    const auto at = std::find(local_words.begin(), local_words.end(), old_words.at(offset));
    return UintConverter->encoded(LOCAL_WORDS_EX, uint32_t(at - local_words.begin()));
  };
  const std::vector<uint32_t> common = read_words(built.r(), SECTION_GENERAL_DATA, GD_COMMON_VALUES);
  ASSERT_EQ(150u, common.size());
  std::set<uint32_t> chosen(common.begin(), common.end());
  EXPECT_EQ(150u, chosen.size());
  uint32_t least_chosen = 0xFFFFFFFFu, most_left = 0;
  for (uint32_t code : counts.values()) {
    const uint32_t f = counts.frequency(code);
    if (chosen.count(renumbered(code)))
      least_chosen = std::min(least_chosen, f);
    else
      most_left = std::max(most_left, f);
  }
  EXPECT_GE(least_chosen, most_left);
}

TEST_F(Optimize, RefusedSourcesChangeNoFile) {
  // A damaged database file, an optimized work and a missing one.
  platform::write_whole_file(base("Damaged.KDR"), std::string(4096, '\x5A'));
  make_source();
  {
    optimize tool(base("Text").c_str(), &status);
    ASSERT_TRUE(tool.succeeded());
  }
  platform::delete_file(base("Text.OLD"));
  std::string text_before, damaged_before;
  ASSERT_TRUE(platform::read_whole_file(base("Text.KDR"), text_before));
  ASSERT_TRUE(platform::read_whole_file(base("Damaged.KDR"), damaged_before));
  struct Case {
    std::string name, line;
  };
  const std::vector<Case> cases = {
      {"Damaged", "error|Unable to open " + platform::resolve_path(base("Damaged.KDR")) + "."},
      {"Text", "error|" + platform::resolve_path(base("Text.KDR")) + " is already optimized."},
      {"Missing", "error|" + platform::resolve_path(base("Missing.KDR")) + " not found."},
  };
  for (const Case& c : cases) {
    status.lines.clear();
    optimize tool(base(c.name).c_str(), &status);
    EXPECT_FALSE(tool.succeeded()) << c.name;
    EXPECT_EQ(std::vector<std::string>{c.line}, status.lines) << c.name;
    EXPECT_FALSE(platform::file_exists(base(c.name + ".OLD"))) << c.name;
    EXPECT_FALSE(platform::file_exists(base(c.name + ".TMP"))) << c.name;
    EXPECT_EQ(0u, ReferenceWorkManager->count()) << c.name;
  }
  std::string text_after, damaged_after;
  ASSERT_TRUE(platform::read_whole_file(base("Text.KDR"), text_after));
  ASSERT_TRUE(platform::read_whole_file(base("Damaged.KDR"), damaged_after));
  EXPECT_TRUE(text_before == text_after);
  EXPECT_TRUE(damaged_before == damaged_after);
}

}  // namespace
