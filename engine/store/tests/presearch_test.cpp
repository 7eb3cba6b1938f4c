// The presearch index: its records as the reader gives them back, the tool that builds a .KIX
// beside a .KSR checked against a brute-force scan of the work's records, a static work that
// answers through its index, and damaged or unfinished indexes that are never used.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dTools/database.h"
#include "engine_store/checksum.h"
#include "engine_store/engine_globals.h"
#include "engine_store/presearch.h"
#include "engine_store/presearch_database.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "testsupport/presearch_fixture.h"
#include "work_files.h"

namespace {

class Presearch : public ::testing::Test {
 protected:
  std::string base(const std::string& name) const { return env.works() + "/" + name; }
  Tengine_test_environment env;
  Trecording_status status;
};

std::vector<uint32_t> keys_of(Tpresearch_database& db, uint32_t s, uint32_t v, uint32_t first,
                              uint32_t last, bool& found) {
  Tscoped_array list;
  found = db.get_presearch(s, v, list.get(), first, last);
  return list.values();
}

// Writes records straight into an index file, as a build would, and finishes it.
void write_index(const std::string& file,
                 const std::vector<std::tuple<uint32_t, uint32_t, uint32_t, std::vector<uint32_t>>>& records) {
  Tpresearch_database db(file.c_str(), true);
  ASSERT_TRUE(db.is_available());
  for (const auto& [s, v, count, keys] : records) {
    Tscoped_array list;
    list.assign(keys);
    EXPECT_EQ(0u, db.set_presearch(s, v, count, list.get()).Code);
  }
  EXPECT_EQ(0u, db.close().Code);
}

TEST_F(Presearch, RecordsReadBackAsWritten) {
  const std::string file = base("Small.KIX");
  write_index(file, {{1, 7, 3, {2, 5, 9}}, {1, 70000, 2, {4}}, {7, 9, 6, {}}, {1, 0xFFFFFFFFu, 1, {0xFFFFFFFEu}}});
  // The key list is stored in difference form: 2, 3, 4.
  {
    dTools::db_array raw = dTools::db_open(file.c_str(), false);
    Tscoped_blob blob;
    ASSERT_TRUE(dTools::db_get_blob(raw, 1, 7, blob.get()));
    EXPECT_EQ(std::string("\x03\0\0\0\x02\x03\x04", 7), blob.bytes());
    dTools::db_close(raw);
  }
  Tpresearch_database db(file.c_str(), false);
  ASSERT_TRUE(db.is_available()) << db.get_last_error().Code;
  EXPECT_FALSE(db.has_errors());
  struct Case {
    uint32_t section, value, first, last;
    bool found;
    std::vector<uint32_t> keys;
  };
  const std::vector<Case> cases = {
      {1, 7, 0, 100, true, {2, 5, 9}},
      {1, 7, 3, 8, true, {5}},
      {1, 7, 6, 8, false, {}},
      {1, 7, 2, 9, true, {2, 5, 9}},
      {1, 7, 9, 0xFFFFFFFFu, true, {9}},
      {1, 7, 8, 3, false, {}},
      {1, 70000, 0, 0xFFFFFFFFu, true, {4}},
      {1, 8, 0, 100, false, {}},
      {7, 9, 0, 100, false, {}},  // a count without keys
      {2, 7, 0, 100, false, {}},
      {1, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, true, {0xFFFFFFFEu}},
      {200, 7, 0, 100, false, {}},
  };
  for (const Case& c : cases) {
    bool found = false;
    EXPECT_EQ(c.keys, keys_of(db, c.section, c.value, c.first, c.last, found))
        << c.section << "/" << c.value << " " << c.first << ".." << c.last;
    EXPECT_EQ(c.found, found) << c.section << "/" << c.value << " " << c.first << ".." << c.last;
  }
  struct Count {
    uint32_t section, value, count;
    bool has_count, has_keys;
  };
  for (const Count& c : std::vector<Count>{{1, 7, 3, true, true},
                                           {1, 70000, 2, true, true},
                                           {7, 9, 6, true, false},
                                           {1, 8, 0, false, false}}) {
    EXPECT_EQ(c.count, db.count(c.section, c.value)) << c.value;
    EXPECT_EQ(c.has_count, db.has_count(c.section, c.value)) << c.value;
    EXPECT_EQ(c.has_keys, db.has_presearch(c.section, c.value)) << c.value;
  }
  uint32_t count = 0;
  Tscoped_array all;
  EXPECT_TRUE(db.get_presearch(1, 7, count, all.get()));
  EXPECT_EQ(3u, count);
  EXPECT_EQ((std::vector<uint32_t>{2, 5, 9}), all.values());

  Tpresearch_database none;
  EXPECT_FALSE(none.is_available());
  EXPECT_EQ(PRESEARCH_NO_INDEX, none.count(1, 7));
  EXPECT_FALSE(none.get_presearch(1, 7, count, all.get()));
  Tpresearch_database missing(base("Missing.KIX").c_str(), false);
  EXPECT_FALSE(missing.is_available());
}

// Damaged indexes: an unfinished or unmarked one is refused at opening; a damaged record is
// refused when it is first read, and from then on the index answers as none: the record read
// first, or one read after sound ones have answered.
TEST_F(Presearch, DamagedIndexesAreNotUsed) {
  using Bytes = std::string;
  struct Case {
    const char* what;
    uint32_t section, value;
    Bytes record;
    uint32_t error;
    bool refused_at_opening;
  };
  const std::vector<Case> cases = {
      {"record shorter than its count", 1, 7, Bytes("\x03\0", 2), PRESEARCH_DAMAGED, false},
      {"count of zero", 1, 7, Bytes("\0\0\0\0\x02", 5), PRESEARCH_DAMAGED, false},
      {"code cut short", 1, 7, Bytes("\x03\0\0\0\x02\xFF\x01", 7), PRESEARCH_DAMAGED, false},
      {"keys that repeat", 1, 7, Bytes("\x03\0\0\0\x02\x00", 6), PRESEARCH_DAMAGED, false},
      {"more keys than occurrences", 1, 7, Bytes("\x01\0\0\0\x02\x03", 6), PRESEARCH_DAMAGED, false},
      {"keys past 32 bits", 1, 7, Bytes("\x02\0\0\0\xFF\xFF\xFF\xFF\xFF\x05", 10), PRESEARCH_DAMAGED, false},
      {"code not in its shortest form", 1, 7, Bytes("\x02\0\0\0\xFF\x02\0\0\0", 9), PRESEARCH_DAMAGED, false},
      {"build marker left at 1", 10, 55, Bytes("\x01", 1), PRESEARCH_UNFINISHED, true},
      {"build marker of two bytes", 10, 55, Bytes("\0\0", 2), PRESEARCH_DAMAGED, true},
      {"stray record in the marker's section", 10, 54, Bytes("\x01\0\0\0", 4), PRESEARCH_DAMAGED, true},
      // Records that decode well but are not what the build wrote: other keys, a record lost,
      // the check record or a checksum table changed.
      {"keys changed, still whole", 1, 7, Bytes("\x03\0\0\0\x02\x03\x05", 7), PRESEARCH_DAMAGED, false},
      {"record lost", 1, 7, Bytes(), PRESEARCH_DAMAGED, false},
      {"check record changed", 10, 56, Bytes(20, '\0'), PRESEARCH_DAMAGED, true},
      {"checksum table changed", 10, 257, Bytes("\x07\0\0\0\0\0\0\0", 8), PRESEARCH_DAMAGED, false},
  };
  for (const Case& c : cases) {
    const std::string file = base("Damaged.KIX");
    write_index(file, {{1, 7, 3, {2, 5, 9}}, {2, 9, 2, {4, 6}}});
    dTools::db_array raw = dTools::db_open(file.c_str(), true);
    if (c.record.empty()) {
      Tscoped_blob none;
      dTools::db_save_blob(raw, int32_t(c.section), c.value, none.get());
    } else {
      dTools::db_save_data(raw, int32_t(c.section), c.value, c.record.data(), uint32_t(c.record.size()));
    }
    ASSERT_EQ(0u, dTools::db_last_error(raw).Code);
    dTools::db_close(raw);
    Tpresearch_database db(file.c_str(), false);
    EXPECT_EQ(!c.refused_at_opening, db.is_available()) << c.what;
    if (!c.refused_at_opening) {
      bool found = true;
      // A changed checksum table is found when a record of its section, (1, 7), is read.
      const bool table = c.section == PRESEARCH_MARKER_SECTION;
      EXPECT_EQ(std::vector<uint32_t>{}, keys_of(db, table ? 1 : c.section, table ? 7 : c.value, 0, 100, found)) << c.what;
      EXPECT_FALSE(found) << c.what;
      EXPECT_FALSE(db.is_available()) << c.what;
    }
    EXPECT_EQ(c.error, db.get_last_error().Code) << c.what;
    EXPECT_EQ(PRESEARCH_NO_INDEX, db.count(1, 7)) << c.what;
    bool found = true;
    EXPECT_EQ(std::vector<uint32_t>{}, keys_of(db, 2, 9, 0, 100, found)) << c.what;
    EXPECT_FALSE(found) << c.what;
  }
  // A damaged record read after sound ones: those answered, then the index is closed; each way
  // of reading a record checks it, both what the record holds and where the file keeps it.
  const std::vector<std::function<void(Tpresearch_database&)>> reads = {
      [](Tpresearch_database& db) { EXPECT_EQ(PRESEARCH_NO_INDEX, db.count(3, 8)); },
      [](Tpresearch_database& db) { EXPECT_FALSE(db.has_count(3, 8)); },
      [](Tpresearch_database& db) { EXPECT_FALSE(db.has_presearch(3, 8)); },
      [](Tpresearch_database& db) {
        bool found = true;
        EXPECT_EQ(std::vector<uint32_t>{}, keys_of(db, 3, 8, 0, 100, found));
        EXPECT_FALSE(found);
      },
  };
  const std::vector<std::function<void(const std::string&)>> damages = {
      [](const std::string& file) {  // more keys than occurrences
        dTools::db_array raw = dTools::db_open(file.c_str(), true);
        dTools::db_save_data(raw, 3, 8, "\x01\0\0\0\x02\x03", 6);
        dTools::db_close(raw);
      },
      [](const std::string& file) {  // the record's footer names another column
        std::string bytes;
        ASSERT_TRUE(platform::read_whole_file(file, bytes));
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
        for (uint32_t e = 0, n = platform::get_le32(b); e < n; ++e) {
          const uint8_t* entry = b + 8 + 12 * e;
          if (platform::get_le32(entry) != 3 || platform::get_le32(entry + 4) != 8) continue;
          const uint32_t position = platform::get_le32(entry + 8);
          platform::put_le32(reinterpret_cast<uint8_t*>(bytes.data()) + position + platform::get_le32(b + position) - 4, 9);
        }
        ASSERT_TRUE(platform::write_whole_file(file, bytes));
      },
  };
  for (size_t i = 0; i < reads.size() * damages.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string file = base("Later.KIX");
    write_index(file, {{1, 7, 3, {2, 5, 9}}, {2, 9, 2, {4, 6}}, {3, 8, 1, {3}}});
    damages[i / reads.size()](file);
    Tpresearch_database db(file.c_str(), false);
    ASSERT_TRUE(db.is_available());
    bool found = false;
    EXPECT_EQ((std::vector<uint32_t>{2, 5, 9}), keys_of(db, 1, 7, 0, 100, found));
    EXPECT_EQ(2u, db.count(2, 9));
    EXPECT_TRUE(db.has_presearch(2, 9));
    EXPECT_FALSE(db.has_count(2, 10));
    EXPECT_TRUE(db.is_available());
    reads[i % reads.size()](db);
    EXPECT_FALSE(db.is_available());
    EXPECT_EQ(PRESEARCH_DAMAGED, db.get_last_error().Code);
    EXPECT_EQ(std::vector<uint32_t>{}, keys_of(db, 1, 7, 0, 100, found));
    EXPECT_FALSE(found);
  }
  // Bytes that are not a blob array at all, and an index without its marker.
  const std::string garbage = base("Garbage.KIX");
  platform::write_whole_file(garbage, std::string("\x05\0\0\0\x01\0\0\0junk", 12));
  EXPECT_FALSE(Tpresearch_database(garbage.c_str(), false).is_available());
  const std::string unmarked = base("Unmarked.KIX");
  {
    dTools::db_array raw = dTools::db_open(unmarked.c_str(), true);
    dTools::db_save_data(raw, 1, 7, "\x01\0\0\0", 4);
    dTools::db_close(raw);
  }
  EXPECT_FALSE(Tpresearch_database(unmarked.c_str(), false).is_available());
}

// The tool over a fixture work: every record of the index equals what a scan of the work's records
// gives, sections that are not text get none, and the index reads the same through the static work.
// A checksum table whose codes do not strictly ascend is damage even when the check record's CRC
// matches it, wherever among its entries the fall is (the check takes four entries a step, then
// the rest one by one); a table that ascends is used.
TEST_F(Presearch, ChecksumTablesMustAscend) {
  const std::string file = base("Order.KIX");
  for (uint32_t fall = 0; fall <= 10; ++fall) {  // 0: none; else the entry equal to the one before
    write_index(file, {{1, 7, 3, {2, 5, 9}}});
    // Eleven entries, codes 10, 20, ... 110.
    std::string table;
    for (uint32_t i = 0; i < 11; ++i) {
      uint8_t pair[8];
      platform::put_le32(pair, fall != 0 && i == fall ? 10 * i : 10 * (i + 1));
      platform::put_le32(pair + 4, 0);
      table.append(reinterpret_cast<const char*>(pair), 8);
    }
    dTools::db_array raw = dTools::db_open(file.c_str(), true);
    Tscoped_blob check;
    ASSERT_TRUE(dTools::db_get_blob(raw, int32_t(PRESEARCH_MARKER_SECTION), PRESEARCH_CHECK_KEY, check.get()));
    std::string record(reinterpret_cast<const char*>(check.data()), check.size());
    // One section listed (1): its table's CRC, then the record's own.
    ASSERT_EQ(28u, record.size());
    ASSERT_EQ(1u, platform::get_le32(reinterpret_cast<const uint8_t*>(record.data()) + 16));
    platform::put_le32(reinterpret_cast<uint8_t*>(record.data()) + 20, crc32c(0, table.data(), table.size()));
    platform::put_le32(reinterpret_cast<uint8_t*>(record.data()) + 24, crc32c(0, record.data(), 24));
    dTools::db_save_data(raw, int32_t(PRESEARCH_MARKER_SECTION), PRESEARCH_TABLE_KEY + 1, table.data(), uint32_t(table.size()));
    dTools::db_save_data(raw, int32_t(PRESEARCH_MARKER_SECTION), PRESEARCH_CHECK_KEY, record.data(), uint32_t(record.size()));
    ASSERT_EQ(0u, dTools::db_last_error(raw).Code);
    dTools::db_close(raw);
    Tpresearch_database db(file.c_str(), false);
    ASSERT_TRUE(db.is_available()) << fall;
    // Code 7 is in no entry: a sound table says so, a falling one closes the index.
    bool found = true;
    EXPECT_EQ(std::vector<uint32_t>{}, keys_of(db, 1, 7, 0, 100, found)) << fall;
    EXPECT_FALSE(found) << fall;
    EXPECT_EQ(fall == 0, db.is_available()) << fall;
    EXPECT_EQ(fall == 0 ? 0u : PRESEARCH_DAMAGED, db.get_last_error().Code) << fall;
  }
}

TEST_F(Presearch, IndexEqualsBruteForceScan) {
  const Tfixture_text fixture = random_fixture_text(20261213, 400);
  ASSERT_TRUE(make_static_text_work(base("Fixture"), fixture));
  {
    presearch tool(base("Fixture").c_str(), &status);
    ASSERT_TRUE(tool.succeeded()) << ::testing::PrintToString(status.lines);
  }
  const std::string kix = platform::resolve_path(base("Fixture.KIX"));
  EXPECT_EQ((std::vector<std::string>{"message|Starting creation of: " + kix, "major|BIBLE_TEXT",
                                      "major|DICTIONARY_TEXT", "message|Finished creation of: " + kix}),
            status.lines);
  EXPECT_FALSE(platform::file_exists(kix + ".TMP"));
  EXPECT_EQ(0u, ReferenceWorkManager->count());

  const Tscan_index expected = scan_index(fixture);
  const Tscan_index actual = read_index(kix);
  EXPECT_EQ(expected.size(), actual.size());
  EXPECT_TRUE(expected == actual);

  // Through the static work, over key ranges, against the scan.
  Treference_work work;
  ReferenceWorkManager->install(platform::resolve_path(base("Fixture.KSR")).c_str(), &work, false,
                                nullptr, kix.c_str(), 0);
  ASSERT_TRUE(work.is_valid());
  EXPECT_TRUE(work.has_presearch_data());
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    auto it = expected.begin();
    std::advance(it, random() % expected.size());
    const auto [section, value] = it->first;
    const uint32_t first = random() % 450, last = first + random() % 200;
    std::vector<uint32_t> wanted;
    for (uint32_t k : it->second.second)
      if (k >= first && k <= last) wanted.push_back(k);
    Tscoped_array list;
    EXPECT_EQ(!wanted.empty(), work.r()->get_presearch(section, value, list.get(), first, last));
    EXPECT_EQ(wanted, list.values()) << section << "/" << value << " " << first << ".." << last;
  }
  Tscoped_array list;
  EXPECT_FALSE(work.r()->get_presearch(SECTION_MAP_SCALE, 25000, list.get(), 0, NO_KEY));
  ReferenceWorkManager->close_all_reference_works();
  // Without its index the work answers as one without.
  Treference_work plain = install_file(base("Fixture.KSR"));
  EXPECT_FALSE(plain.has_presearch_data());
  EXPECT_FALSE(plain.r()->get_presearch(1, expected.begin()->first.second, list.get(), 0, NO_KEY));
}

TEST_F(Presearch, ANewBuildKeepsNoRecordOfTheOldOne) {
  Tfixture_text first = random_fixture_text(1, 50);
  ASSERT_TRUE(make_static_text_work(base("Work"), first));
  { presearch tool(base("Work").c_str(), &status); }
  // The work changes: one code less; the index is built again over the old one.
  Tfixture_text second = first;
  const uint32_t gone = 70001;
  for (auto& [section, records] : second)
    for (auto& [key, codes] : records) std::erase(codes, gone);
  for (auto& [section, records] : first) records[3].push_back(gone);
  ASSERT_TRUE(make_static_text_work(base("Work"), first));
  { presearch tool(base("Work").c_str(), &status); }
  ASSERT_TRUE(read_index(base("Work.KIX")).count({SECTION_BIBLE_TEXT, gone}));
  ASSERT_TRUE(make_static_text_work(base("Work"), second));
  {
    presearch tool(base("Work").c_str(), &status);
    EXPECT_TRUE(tool.succeeded());
  }
  const Tscan_index index = read_index(base("Work.KIX"));
  EXPECT_FALSE(index.count({SECTION_BIBLE_TEXT, gone}));
  EXPECT_TRUE(index == scan_index(second));
}

// An index answers only for the work it was built from: another work's index, and the index of
// a work rebuilt with other records since, are refused (the work searches without them); a copy
// of the work under another name keeps its index.
TEST_F(Presearch, AnIndexServesOnlyItsOwnWork) {
  const Tfixture_text text = random_fixture_text(11, 60), other = random_fixture_text(12, 60);
  ASSERT_TRUE(make_static_text_work(base("Own"), text));
  ASSERT_TRUE(make_static_text_work(base("Other"), other));
  for (const char* name : {"Own", "Other"}) {
    presearch tool(base(name).c_str(), &status);
    ASSERT_TRUE(tool.succeeded()) << name;
  }
  const Tscan_index scanned = scan_index(text);
  const std::pair<uint32_t, uint32_t> first_code = scanned.begin()->first;
  // Whether the work uses the index, the index's error code, whether a lookup finds the code.
  auto open = [&](const std::string& work_file, const std::string& index) {
    Tstatic_reference_work work(platform::resolve_path(base(work_file)).c_str(),
                                platform::resolve_path(base(index)).c_str());
    const bool used = work.has_presearch_data();
    const uint32_t code = work.presearch_data() ? work.presearch_data()->get_last_error().Code : 99u;
    Tscoped_array list;
    const bool found = work.get_presearch(first_code.first, first_code.second, list.get(), 0, NO_KEY);
    return std::make_tuple(used, code, found);
  };
  EXPECT_EQ(std::make_tuple(true, 0u, true), open("Own.KSR", "Own.KIX"));
  EXPECT_EQ(std::make_tuple(false, PRESEARCH_OTHER_WORK, false), open("Own.KSR", "Other.KIX"));
  ASSERT_TRUE(platform::copy_file(platform::resolve_path(base("Own.KSR")), platform::resolve_path(base("Copy.KSR")), false));
  EXPECT_EQ(std::make_tuple(true, 0u, true), open("Copy.KSR", "Own.KIX"));
  // Rebuilt with one more code in one record: the old index is stale.
  Tfixture_text changed = text;
  changed[SECTION_BIBLE_TEXT].begin()->second.push_back(70007);
  ASSERT_TRUE(make_static_text_work(base("Own"), changed));
  EXPECT_EQ(std::make_tuple(false, PRESEARCH_OTHER_WORK, false), open("Own.KSR", "Own.KIX"));
  ReferenceWorkManager->close_all_reference_works();
}

TEST_F(Presearch, RefusedSources) {
  ASSERT_FALSE(create_named(base("Dynamic.KSR.KDR"), "x", "x").empty());
  // A dynamic work given under a .KSR name is not static.
  platform::rename_file(base("Dynamic.KSR.KDR"), base("Dynamic.KSR"));
  const std::string missing = platform::resolve_path(base("Nothing.KSR"));
  const std::string dynamic = platform::resolve_path(base("Dynamic.KSR"));
  for (const auto& [name, line] : std::vector<std::pair<std::string, std::string>>{
           {"Nothing", "error|" + missing + " not found."},
           {"Dynamic", "error|Unable to open: " + dynamic}}) {
    status.lines.clear();
    presearch tool(base(name).c_str(), &status);
    EXPECT_FALSE(tool.succeeded()) << name;
    EXPECT_EQ(std::vector<std::string>{line}, status.lines) << name;
    EXPECT_FALSE(platform::file_exists(base(name + ".KIX"))) << name;
    EXPECT_FALSE(platform::file_exists(base(name + ".KIX.TMP"))) << name;
  }
}

}  // namespace
