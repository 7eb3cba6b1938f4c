// The static build and the static work: a dynamic work with every kind of section built into a
// .KSR that reads the same, the file's layout, key navigation, and damaged or refused files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine_refs/verse_range.h"
#include "engine_store/build_static.h"
#include "engine_store/checksum.h"
#include "engine_store/dictionary_interface.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "fixture_canon.h"
#include "kvutil/filepointer.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "testsupport/recording_render_interface.h"
#include "work_files.h"

namespace {

class StaticWork : public ::testing::Test {
 protected:
  std::string base(const std::string& name) const { return env.works() + "/" + name; }
  Tengine_test_environment env;
  Trecording_status status;
};

// Every record and string table of every section, as (section, key) -> bytes lines.
std::vector<std::string> contents(const Treference_work& work) {
  std::vector<std::string> out;
  Tscoped_blob blob;
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    if (is_string_table_section(s)) {
      Tstrtable_base* table = work.string_table(s);
      for (uint32_t i = 0; table && i < table->count(); ++i)
        out.push_back(std::to_string(s) + "#" + std::to_string(i) + "=" + (*table)[i]);
      continue;
    }
    for (uint32_t k = work.first_key(s); k != NO_KEY; k = work.next_key(s, k)) {
      // The cache answers items 8, 21 and 25 to 28 of a static work; they are compared apart.
      if (s == SECTION_GENERAL_DATA && (k == 8 || k == 21 || (k >= 25 && k <= 28))) continue;
      if (!work.read(s, k, blob.get())) continue;
      out.push_back(std::to_string(s) + ":" + std::to_string(k) + "=" + blob.bytes());
    }
  }
  return out;
}

TEST_F(StaticWork, BuildRoundTripWithEverySectionKind) {
  const auto& greek = strongs_greek_entries();
  ASSERT_EQ(5624u, greek.size()) << "the Strong's Greek export is missing";
  {
    Treference_work work = install_dynamic(base("Lexicon.KDR"), true);
    ASSERT_TRUE(work.is_valid());
    // A dictionary of real entries: names in a string table, texts in a text section. The
    // names go in sorted, as the optimizer leaves a sortable table.
    auto sorted = greek;
    std::sort(sorted.begin(), sorted.end());
    Tdictionary_interface_base* dictionary = _create_dictint(&work);
    for (const auto& [name, text] : sorted) {
      const uint32_t entry = dictionary->define(name.c_str());
      work.write(SECTION_DICTIONARY_TEXT, entry, text.c_str(), uint32_t(text.size() + 1));
    }
    dictionary->DestroySelf();
    // Bible text with gaps, a binary section, string tables of each kind, verse ranges.
    for (uint32_t k : {0u, 5u, 6u, 31102u}) work.write(SECTION_BIBLE_TEXT, k, "verse", 5);
    work.write(SECTION_MAP_SCALE, 2, word_bytes({25000}).data(), 4);
    work.string_table(SECTION_LOCAL_WORDS)->add("zeta");
    work.string_table(SECTION_LOCAL_WORDS)->add("Alpha");
    work.string_table(SECTION_LAUNCH_PROGRAM_NAMES)->add("notepad");
    work.string_table(SECTION_TOPIC_NAMES)->add("MOSES");
    work.write(SECTION_TOPIC_TEXT, 0, "Moses text", 11);
    for (const char* text : {"Gen 1:1-3", "Gen 1:2-5", "Gen 2:1"}) work.api_add_verse_range(text);
    // Sections the build leaves out.
    work.string_table(SECTION_REMARKS)->add("a remark");
    work.string_table(SECTION_BITMAP_FILE_NAMES)->add("map.bmp");
    work.write(SECTION_TOKENS, SECTION_BIBLE_TEXT, "k", 1);
    work.flush_string_tables();
    mark_optimized(work);
    ReferenceWorkManager->close_all_reference_works();
  }
  ASSERT_TRUE(build(base("Lexicon"), status)) << ::testing::PrintToString(status.lines);
  const std::string ksr = platform::resolve_path(base("Lexicon.KSR"));
  EXPECT_EQ((std::vector<std::string>{"message|Starting creation of: " + ksr,
                                      "major|Copying sections...",
                                      "message|Finished creation of: " + ksr}),
            status.lines);
  EXPECT_FALSE(platform::file_exists(base("Lexicon.TMP")));

  // Both works open together and read the same.
  Treference_work dynamic = install_file(base("Lexicon.KDR"));
  Treference_work built = install_file(base("Lexicon.KSR"));
  ASSERT_TRUE(dynamic.is_valid());
  ASSERT_TRUE(built.is_valid());
  EXPECT_TRUE(built.is_static());
  EXPECT_TRUE(built.is_optimized());
  std::vector<std::string> expected = contents(dynamic);
  std::erase_if(expected, [](const std::string& line) {
    return line.rfind("70#", 0) == 0 || line.rfind("59#", 0) == 0 || line.rfind("36:", 0) == 0;
  });
  EXPECT_EQ(expected, contents(built));
  EXPECT_GT(expected.size(), 2 * 5624u);
  // The dictionary reads by name from the static table too.
  Tdictionary_interface_base* dictionary = _create_dictint(&built);
  EXPECT_EQ(5624u, dictionary->count());
  const uint32_t entry = dictionary->index("G25");
  ASSERT_NE(NO_KEY, entry);
  Tscoped_blob text;
  EXPECT_TRUE(built.read(SECTION_DICTIONARY_TEXT, entry, text.get()));
  EXPECT_NE(std::string::npos, text.text().find("to love"));
  dictionary->DestroySelf();
  // The cached items: the section list names what the file has.
  Tscoped_blob list;
  ASSERT_TRUE(built.read(SECTION_GENERAL_DATA, GD_SECTION_LIST, list.get()));
  EXPECT_EQ((std::vector<uint32_t>{1, 6, 7, 10, 16, 40, 41, 43, 44, 53, 54}), decode_codes(list.get()));
  // Verse ranges keep their keys and order.
  EXPECT_EQ(dynamic.api_verse_range_key("Gen 1:2-5"), built.api_verse_range_key("Gen 1:2-5"));
  // A static work refuses every change.
  EXPECT_THROW(built.write(SECTION_BIBLE_TEXT, 0, "x", 1), Xio);

  // Without room in memory to map the file or read it whole, the work reads it piece by piece
  // and reads the same.
  ReferenceWorkManager->close_all_reference_works();
  Set_File_Space(Mapped_Static_Size, 0);
  Set_File_Space(Local_Static_Size, 0);
  Treference_work from_file = install_file(base("Lexicon.KSR"));
  ASSERT_TRUE(from_file.is_valid());
  EXPECT_EQ(expected, contents(from_file));
  dictionary = _create_dictint(&from_file);
  EXPECT_EQ(5624u, dictionary->count());
  EXPECT_NE(NO_KEY, dictionary->index("G25"));
  dictionary->DestroySelf();
  ReferenceWorkManager->close_all_reference_works();
  Set_File_Space(Mapped_Static_Size, INT32_MAX);
  Set_File_Space(Local_Static_Size, INT32_MAX);
}

TEST_F(StaticWork, FileLayout) {
  {
    Treference_work work = install_dynamic(base("Small.KDR"));
    work.write(SECTION_DICTIONARY_TEXT, 0, "aaa", 3);
    work.write(SECTION_DICTIONARY_TEXT, 2, "bbbbb", 5);
    work.string_table(SECTION_LOCAL_WORDS)->add("a");
    work.string_table(SECTION_LOCAL_WORDS)->add("bb");
    work.string_table(SECTION_LOCAL_WORDS)->add("");  // refused by the table: two strings
    work.flush_string_tables();
    mark_optimized(work);
    ReferenceWorkManager->close_all_reference_works();
  }
  ASSERT_TRUE(build(base("Small"), status));
  const std::vector<uint8_t> file = platform::read_file_bytes(base("Small.KSR"));
  ASSERT_GT(file.size(), 392u);
  using platform::le32;
  EXPECT_EQ(90u, le32(file, 0));
  auto start = [&](uint32_t s) { return 360 + (s == 0 ? 0 : le32(file, 4 + 4 * (s - 1))); };
  // Section 7: count word 4, end offsets 3, 3, 8 (key 1 empty).
  const uint32_t seven = start(SECTION_DICTIONARY_TEXT);
  EXPECT_EQ(4u, le32(file, seven));
  EXPECT_EQ(3u, le32(file, seven + 4));
  EXPECT_EQ(3u, le32(file, seven + 8));
  EXPECT_EQ(8u, le32(file, seven + 12));
  // Section 16, a string table of a and bb: count word 3, ends 2 and 5.
  const uint32_t sixteen = start(SECTION_LOCAL_WORDS);
  EXPECT_EQ(3u, le32(file, sixteen));
  EXPECT_EQ(2u, le32(file, sixteen + 4));
  EXPECT_EQ(5u, le32(file, sixteen + 8));
  // Sections without data are empty elements; the information record follows the last one.
  EXPECT_EQ(le32(file, 4 + 4 * 7), le32(file, 4 + 4 * 8));
  const uint32_t info = 360 + le32(file, 4 + 4 * 88);
  EXPECT_EQ(1u, le32(file, info + 28));
  // Then the check record, to the end of the file: "KSUM", version 2, 8 records a block; the
  // words of section 7 come first (its key table and its one block), those of 8 begin after.
  const uint32_t check = info + 32;
  ASSERT_GE(file.size(), check + 384u);
  EXPECT_EQ(0x4D55534Bu, le32(file, check));
  EXPECT_EQ(2u, le32(file, check + 4));
  EXPECT_EQ(8u, le32(file, check + 8));
  const uint32_t words = le32(file, check + 12);
  ASSERT_EQ(file.size(), check + 384u + 4 * words);
  EXPECT_EQ(0u, le32(file, check + 20 + 4 * 7));
  EXPECT_EQ(2u, le32(file, check + 20 + 4 * 8));
  EXPECT_EQ(words, le32(file, check + 20 + 4 * 89));
  // The key table of section 7 (its 16 header bytes), and its one block: "aaabbbbb".
  EXPECT_EQ(crc32c(0, file.data() + seven, 16), le32(file, check + 380));
  EXPECT_EQ(0x486E5887u, le32(file, check + 384));  // CRC-32C of "aaabbbbb"
  EXPECT_EQ(crc32c(0, file.data() + check, 380 + 4 * words), le32(file, check + 380 + 4 * words));
  const uint32_t full_name = le32(file, info + 8);
  EXPECT_EQ(0, std::memcmp(file.data() + full_name, "Small.KDR", 9));
  EXPECT_EQ(0, std::memcmp(file.data() + le32(file, info + 20), "An author", 9));
}

TEST_F(StaticWork, KeysOfAStaticSection) {
  {
    Treference_work work = install_dynamic(base("Keys.KDR"));
    for (uint32_t k : {0u, 2u, 3u}) work.write(SECTION_DICTIONARY_TEXT, k, "x", 1);
    mark_optimized(work);
    ReferenceWorkManager->close_all_reference_works();
  }
  ASSERT_TRUE(build(base("Keys"), status));
  Treference_work work = install_file(base("Keys.KSR"));
  ASSERT_TRUE(work.is_valid());
  const uint32_t s = SECTION_DICTIONARY_TEXT;
  EXPECT_EQ(0u, work.first_key(s));
  EXPECT_EQ(2u, work.next_key(s, 0));
  EXPECT_EQ(0u, work.prior_key(s, 2));
  EXPECT_EQ(3u, work.last_key(s));
  EXPECT_EQ(3u, work.key_count(s, 0, 3));
  EXPECT_EQ(2, work.key_to_index(s, 3, 0));
  EXPECT_EQ(2u, work.index_to_key(s, 1, 0));
  EXPECT_EQ(0u, work.data_size(s, 1));
  EXPECT_EQ(NO_KEY, work.next_physical_key(s, 3));
  EXPECT_EQ(NO_KEY, work.prior_physical_key(s, 0));
  EXPECT_EQ(3u, work.key_count(s, 0, PAST_LAST_KEY));
  EXPECT_TRUE(work.has_section(SECTION_GENERAL_DATA));
  EXPECT_FALSE(work.has_section(SECTION_BIBLE_TEXT));
  char buffer[1] = {};
  EXPECT_TRUE(work.read(s, 2, buffer, 1));
  EXPECT_EQ('x', buffer[0]);
}

// What a read hands over is the caller's own copy, also where the file is mapped: writing into
// the blob (as the cache does when it reads an item into a blob that held a record) changes
// neither the file's image nor what the next read gives.
TEST_F(StaticWork, AReadBlobIsTheCallersOwnCopy) {
  {
    Treference_work work = install_dynamic(base("Own.KDR"));
    work.write(SECTION_DICTIONARY_TEXT, 0, "aaa", 3);
    work.write(SECTION_DICTIONARY_TEXT, 2, "bbbbb", 5);
    mark_optimized(work);
    ReferenceWorkManager->close_all_reference_works();
  }
  ASSERT_TRUE(build(base("Own"), status));
  Tstatic_reference_work work(base("Own.KSR").c_str());
  ASSERT_EQ(0u, work.get_last_error().Code);
  const uint32_t s = SECTION_DICTIONARY_TEXT;
  const struct {
    const char* name;
    std::function<bool(Tblob_base*)> read;
    std::string bytes;
  } cases[] = {
      {"one key", [&](Tblob_base* b) { return work.read(s, 2, b); }, "bbbbb"},
      {"keys 0 to 2", [&](Tblob_base* b) { return work.read(s, 0, 2, b); }, "aaabbbbb"},
  };
  for (const auto& c : cases) {
    Tscoped_blob blob;
    ASSERT_TRUE(c.read(blob.get())) << c.name;
    EXPECT_EQ(c.bytes, blob.bytes()) << c.name;
    ASSERT_TRUE(blob->get_owns_buffer()) << c.name;
    std::memset(blob->pointer(0), 'X', blob.size());
    // The cache's item, read into the same blob.
    EXPECT_TRUE(work.read(SECTION_GENERAL_DATA, GD_SECTION_LIST, blob.get())) << c.name;
    EXPECT_GT(blob.size(), 0u) << c.name;
    Tscoped_blob again;
    ASSERT_TRUE(c.read(again.get())) << c.name;
    EXPECT_EQ(c.bytes, again.bytes()) << c.name;
  }
}

TEST_F(StaticWork, BuildStopsWithoutTouchingTheOldFile) {
  // No source.
  EXPECT_FALSE(build(base("Missing"), status));
  EXPECT_EQ("error|" + platform::resolve_path(base("Missing.KDR")) + " not found.", status.lines.back());
  // A source that is not optimized: the old .KSR stays as it was and no work file is left.
  {
    Treference_work work = install_dynamic(base("Plain.KDR"));
    work.write(SECTION_BIBLE_TEXT, 0, "x", 1);
    ReferenceWorkManager->close_all_reference_works();
  }
  platform::write_whole_file(base("Plain.KSR"), "old file");
  EXPECT_FALSE(build(base("Plain"), status));
  EXPECT_EQ("error|" + platform::resolve_path(base("Plain.KDR")) + " is not optimized.",
            status.lines.back());
  std::string old;
  platform::read_whole_file(base("Plain.KSR"), old);
  EXPECT_EQ("old file", old);
  EXPECT_FALSE(platform::file_exists(base("Plain.TMP")));
  EXPECT_EQ(0u, ReferenceWorkManager->count());
}

TEST_F(StaticWork, DamagedFilesAreRefused) {
  {
    Treference_work work = install_dynamic(base("Good.KDR"));
    work.write(SECTION_BIBLE_TEXT, 0, "text", 4);
    mark_optimized(work);
    ReferenceWorkManager->close_all_reference_works();
  }
  ASSERT_TRUE(build(base("Good"), status));
  const std::vector<uint8_t> good = platform::read_file_bytes(base("Good.KSR"));
  auto damaged = [&](auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    platform::write_file_bytes(base("Bad.KSR"), bytes);
    Tstatic_reference_work work(platform::resolve_path(base("Bad.KSR")).c_str());
    return work.get_last_error();
  };
  const TUEC refused{STATIC_WORK_FACILITY, 1};
  EXPECT_TRUE(damaged([](auto&) {}) == (TUEC{STATIC_WORK_FACILITY, 0}));
  EXPECT_TRUE(damaged([](auto& b) { b.resize(100); }) == refused);
  EXPECT_TRUE(damaged([](auto& b) { b.clear(); }) == refused);
  EXPECT_TRUE(damaged([](auto& b) { b[0] = 91; }) == refused);
  // An end offset beyond the file, and offsets that fall.
  EXPECT_TRUE(damaged([](auto& b) { platform::put_le32(b.data() + 4 + 4 * 88, 0x7FFFFFFF); }) == refused);
  EXPECT_TRUE(damaged([](auto& b) { platform::put_le32(b.data() + 4 + 4 * 5, 0xFFFF); }) == refused);
  // A missing file.
  Tstatic_reference_work missing(base("None.KSR").c_str());
  EXPECT_TRUE(missing.get_last_error() == refused);
  // A damaged inner image is an error that names the work, never a section without keys.
  const uint32_t bible = 360 + platform::le32(good, 4);
  EXPECT_TRUE(damaged([&](auto& b) { platform::put_le32(b.data() + bible, 0x40000000); }) ==
              (TUEC{STATIC_WORK_FACILITY, 0}));
  Tstatic_reference_work work(platform::resolve_path(base("Bad.KSR")).c_str());
  Tscoped_blob blob;
  Tdll_exception::clear();
  EXPECT_THROW(work.read(SECTION_BIBLE_TEXT, 0, blob.get()), Xinvalid_data);
  EXPECT_NE(std::string::npos, std::string(Tdll_exception::error_message()).find("Bad.KSR is damaged: section 1"));
  EXPECT_THROW(work.next_key(SECTION_BIBLE_TEXT, 0), Xinvalid_data);
}

// A work of 100 verses, each record a few word codes, and a table of local words.
class DamagedWork : public StaticWork {
 protected:
  void SetUp() override {
    {
      Treference_work work = install_dynamic(base("Verses.KDR"));
      work.string_table(SECTION_LOCAL_WORDS)->add("alpha");
      work.string_table(SECTION_LOCAL_WORDS)->add("beta");
      for (uint32_t k = 0; k < 100; ++k) {
        const std::string codes = encode_codes({UintConverter->encoded(SHARED_WORDS, k + 1),
                                                UintConverter->encoded(LOCAL_WORDS, k % 2),
                                                UintConverter->encoded(SHARED_WORDS, 7 * k + 3)});
        work.write(SECTION_BIBLE_TEXT, k, codes.data(), uint32_t(codes.size()));
      }
      work.flush_string_tables();
      mark_optimized(work);
      ReferenceWorkManager->close_all_reference_works();
    }
    ASSERT_TRUE(build(base("Verses"), status)) << ::testing::PrintToString(status.lines);
    good = platform::read_file_bytes(base("Verses.KSR"));
    ASSERT_GT(good.size(), 1000u);
  }
  // Where section 1's image starts, the data of key k begins, and the information record starts.
  uint32_t image() const { return 360 + platform::le32(good, 4); }
  uint32_t record(uint32_t k) const {
    const uint32_t n = platform::le32(good, image());
    return image() + 4 * n + (k == 0 ? 0 : platform::le32(good, image() + 4 * k));
  }
  uint32_t info() const { return 360 + platform::le32(good, 4 + 4 * 88); }

  std::vector<uint8_t> good;
};

// Every kind of damage ends in a refusal at opening, or in an error naming the work and the key
// when the damaged part is read; the parts that are sound read as built.
TEST_F(DamagedWork, DamageIsAnErrorNamingTheWorkAndKey) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* error;  // nullptr: refused at opening; else what reading the section says
  };
  const uint32_t at42 = record(42), table = image() + 4 * 41, info_at = info();
  const uint32_t end1 = 360 + platform::le32(good, 4 + 4 * SECTION_BIBLE_TEXT);
  const std::vector<Case> cases = {
      // Reading key by key, the first key of the damaged block of 8 is the one that fails.
      {"a byte of key 42 flipped", [&](auto& b) { b[at42 + 1] ^= 0x01; }, "section 1, key 40."},
      {"key 40's end offset moved", [&](auto& b) { b[table] += 1; }, "section 1, its key table."},
      // Offsets that do not ascend, written with checksums that match them, are found with the
      // block that holds them, before any of its records is handed out.
      {"key 40's end offset past key 41's, checksums made anew",
       [&](auto& b) {
         platform::put_le32(b.data() + table, platform::le32(b, table + 4) + 1);
         const uint32_t check = info_at + 32, n = platform::le32(b, image());
         const uint32_t words = platform::le32(b, check + 12), first = platform::le32(b, check + 20 + 4 * SECTION_BIBLE_TEXT);
         platform::put_le32(b.data() + check + 380 + 4 * first, crc32c(0, b.data() + image(), 4ull * n));
         platform::put_le32(b.data() + check + 380 + 4 * words, crc32c(0, b.data() + check, 380 + 4ull * words));
       },
       "section 1, its key table."},
      {"a 4 KB page of records zeroed",
       [&](auto& b) { std::fill(b.begin() + record(70), b.begin() + std::min<size_t>(record(70) + 4096, end1), 0); },
       "section 1, key 64."},
      {"an outer end offset changed", [](auto& b) { b[4 + 4 * 20] ^= 0x04; }, nullptr},
      {"the information record changed", [&](auto& b) { b[info_at + 28] = 2; }, nullptr},
      {"the check record changed", [&](auto& b) { b[info_at + 32 + 390] ^= 0x80; }, nullptr},
      {"the check record cut off", [&](auto& b) { b.resize(info_at + 32); }, nullptr},
      {"the file cut in its records", [&](auto& b) { b.resize(record(50)); }, nullptr},
      {"the last byte cut off", [](auto& b) { b.pop_back(); }, nullptr},
      {"a byte added", [](auto& b) { b.push_back(0); }, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.change(bytes);
    platform::write_file_bytes(base("Bad.KSR"), bytes);
    Treference_work work = install_file(base("Bad.KSR"));
    if (!c.error) {
      EXPECT_FALSE(work.is_valid()) << c.what;
      continue;
    }
    ASSERT_TRUE(work.is_valid()) << c.what;
    Tdll_exception::clear();
    Tscoped_blob blob;
    bool raised = false;
    try {
      for (uint32_t k = work.first_key(SECTION_BIBLE_TEXT); k != NO_KEY; k = work.next_key(SECTION_BIBLE_TEXT, k))
        work.read(SECTION_BIBLE_TEXT, k, blob.get());
    } catch (const Xinvalid_data&) {
      raised = true;
    }
    EXPECT_TRUE(raised) << c.what;
    const std::string message = Tdll_exception::error_message();
    EXPECT_NE(std::string::npos, message.find(platform::resolve_path(base("Bad.KSR")) + " is damaged: " + c.error))
        << c.what << ": " << message;
    ReferenceWorkManager->close_all_reference_works();
  }
  // A damaged block leaves the others readable: key 42's block holds keys 40 to 47.
  std::vector<uint8_t> bytes = good;
  bytes[at42 + 1] ^= 0x01;
  platform::write_file_bytes(base("Bad.KSR"), bytes);
  Treference_work work = install_file(base("Bad.KSR"));
  ASSERT_TRUE(work.is_valid());
  Tscoped_blob blob;
  EXPECT_TRUE(work.read(SECTION_BIBLE_TEXT, 39, blob.get()));
  EXPECT_TRUE(work.read(SECTION_BIBLE_TEXT, 48, blob.get()));
  EXPECT_THROW(work.read(SECTION_BIBLE_TEXT, 41, blob.get()), Xinvalid_data);
  ReferenceWorkManager->close_all_reference_works();
}

// Records whose bytes are as built but that no compiler writes: where they are read as codes
// (here the work handle's rendering; section iterators and searches check the same), each is an
// error naming its key.
TEST_F(StaticWork, CodesThatTheWorkCannotHoldAreDamage) {
  const uint32_t invalid = UintConverter->first(INVALID);
  struct Case {
    const char* what;
    std::string record;
  };
  const std::vector<Case> cases = {
      {"a code cut off by the record's end", encode_codes({UintConverter->encoded(SHARED_WORDS, 5)}) + "\xFE\x01"},
      {"a code longer than its value needs", std::string("\xFF\x07\x00\x00\x00", 5)},
      {"a code of the invalid range", encode_codes({invalid + 3})},
      {"a common value the work does not have", encode_codes({UintConverter->encoded(SHARED_WORDS, 5), 149})},
      {"a local word past the work's table", encode_codes({UintConverter->encoded(LOCAL_WORDS, 2)})},
  };
  const std::string sound = encode_codes({UintConverter->encoded(SHARED_WORDS, 5), UintConverter->encoded(LOCAL_WORDS, 1)});
  for (const Case& c : cases) {
    {
      Treference_work work = install_dynamic(base("Codes.KDR"));
      work.string_table(SECTION_LOCAL_WORDS)->add("alpha");
      work.string_table(SECTION_LOCAL_WORDS)->add("beta");
      // Key 5 holds the case; keys 0 and 40 are sound.
      for (uint32_t k : {0u, 40u}) work.write(SECTION_BIBLE_TEXT, k, sound.data(), uint32_t(sound.size()));
      work.write(SECTION_BIBLE_TEXT, 5, c.record.data(), uint32_t(c.record.size()));
      work.flush_string_tables();
      mark_optimized(work);
      ReferenceWorkManager->close_all_reference_works();
    }
    ASSERT_TRUE(build(base("Codes"), status)) << c.what;
    Treference_work work = install_file(base("Codes.KSR"));
    ASSERT_TRUE(work.is_valid()) << c.what;
    // The bytes themselves are as built.
    Tscoped_blob blob;
    EXPECT_TRUE(work.read(SECTION_BIBLE_TEXT, 5, blob.get())) << c.what;
    Trecording_render_interface ri;
    EXPECT_NO_THROW(work.api_render(SECTION_BIBLE_TEXT, 0, &ri, false)) << c.what;
    EXPECT_NO_THROW(work.api_render(SECTION_BIBLE_TEXT, 40, &ri, false)) << c.what;
    Tdll_exception::clear();
    EXPECT_THROW(work.api_render(SECTION_BIBLE_TEXT, 5, &ri, false), Xinvalid_data) << c.what;
    EXPECT_NE(std::string::npos, std::string(Tdll_exception::error_message()).find("Codes.KSR is damaged: section 1, key 5."))
        << c.what << ": " << Tdll_exception::error_message();
    ReferenceWorkManager->close_all_reference_works();
    platform::delete_file(base("Codes.KDR"));
  }
}

}  // namespace
