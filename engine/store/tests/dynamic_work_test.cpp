// The dynamic work over a kvdb file: its creation items, what reopening writes, string tables
// and batch mode, verse ranges and their lookup records, footnote sets, histograms and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/verse_range.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/histogram.h"
#include "engine_store/kavrel_rw_interface.h"
#include "engine_store/record_values.h"
#include "fixture_canon.h"
#include "testsupport/engine_env.h"

namespace {

// A database object that records every change that reaches it, then passes it on.
class Recording_db final : public TKavrel_DB {
 public:
  // The log is held by reference and must outlive this object. The wrapped database is a plain
  // pointer that is released through Terminate.
  explicit Recording_db(TKavrel_DB* db, std::vector<std::string>& log) : _db(db), _log(log) {}
  // An entry reads "Add section key size", so three bytes at key 5 of section 7 give "Add 7 5 3".
  // The failure check comes before the logging, so a refused write leaves no entry.
  TUEC Add(int32_t s, int32_t k, const void* d, int32_t n) override {
    if (s == failing_section) return TUEC{FACILITY_KVDB_39, 5};
    _log.push_back("Add " + std::to_string(s) + " " + std::to_string(k) + " " + std::to_string(n));
    return _db->Add(s, k, d, n);
  }
  // Kept apart from Add in the log, so that a test can tell a new record from a replaced one.
  TUEC Update(int32_t s, int32_t k, const void* d, int32_t n) override {
    if (s == failing_section) return TUEC{FACILITY_KVDB_39, 5};
    _log.push_back("Update " + std::to_string(s) + " " + std::to_string(k) + " " + std::to_string(n));
    return _db->Update(s, k, d, n);
  }
  // Writes to this section fail as a full disk would make them.
  int32_t failing_section = -1;
  // Deletes carry no size and are not stopped by failing_section.
  TUEC Delete(int32_t s, int32_t k) override {
    _log.push_back("Delete " + std::to_string(s) + " " + std::to_string(k));
    return _db->Delete(s, k);
  }
  foundation::TDebug_Interface* Debugger() override { return nullptr; }
  // Reads and key queries go straight to the wrapped database without an entry. A test can
  // therefore read items before it compares the log.
  int32_t First_Key(int32_t s) override { return _db->First_Key(s); }
  int32_t First_Section() override { return _db->First_Section(); }
  int32_t Last_Key(int32_t s) override { return _db->Last_Key(s); }
  int32_t Last_Section() override { return _db->Last_Section(); }
  TUEC Read(int32_t s, int32_t k, void* b, int32_t n) override { return _db->Read(s, k, b, n); }
  bool Record_Exists(int32_t s, int32_t k) override { return _db->Record_Exists(s, k); }
  int32_t Record_Size(int32_t s, int32_t k) override { return _db->Record_Size(s, k); }
  // The counters are fixed at zero and do not reflect the wrapped database.
  int32_t Stats_Error_Count() override { return 0; }
  int32_t Stats_Add_Count() override { return 0; }
  int32_t Stats_Delete_Count() override { return 0; }
  int32_t Stats_Read_Count() override { return 0; }
  int32_t Stats_Update_Count() override { return 0; }
  int32_t Stats_Bytes_Written() override { return 0; }
  int32_t Stats_Bytes_Read() override { return 0; }
  int32_t Stats_Extension_Count() override { return 0; }
  int32_t Stats_Cache_Hits() override { return 0; }
  // The wrapped database is ended first, while the pointer to it is still there. Nothing may touch
  // a member after the delete.
  void Terminate() override {
    _db->Terminate();
    delete this;
  }
  int32_t Version() override { return 0; }

 private:
  // Being private, it forces the object onto the heap and leaves Terminate as the way to end it.
  ~Recording_db() = default;
  TKavrel_DB* _db;
  std::vector<std::string>& _log;
};

class DynamicWork : public ::testing::Test {
 protected:
  std::string file() const { return env.path("works/notes.kdr"); }
  // A work over the file, its database's changes recorded.
  Tkavrel_rw_interface* open(bool batch = false) {
    // Each call opens the same file again. The tests delete the previous work first, which is how
    // they see what closing writes and what survives in the file. They delete just the work, not
    // the Recording_db handed to it.
    TKavrel_DB* db = kvdb.open(file());
    EXPECT_NE(db, nullptr);
    return new Tkavrel_rw_interface(new Recording_db(db, log), file().c_str(), batch);
  }
  // A missing item comes back as an empty string, just as an item of no bytes would.
  std::string item(Tkavrel_rw_interface* work, uint32_t n) {
    Tscoped_blob blob;
    return work->read(SECTION_GENERAL_DATA, n, blob.get()) ? blob.bytes() : "";
  }
  Tengine_test_environment env;
  Tkvdb_library kvdb;
  std::vector<std::string> log;
};

TEST_F(DynamicWork, CreationItemsInOrderAndNothingOnReopen) {
  Tkavrel_rw_interface* work = open();
  const std::string name = file();
  const std::string common = item(work, GD_COMMON_VALUES);
  // Section 10 is the general data, and the second number is the item. The two names are stored
  // with their terminating zero, hence size() + 1, and the versions take three bytes each. The
  // order of the eleven entries is part of what is checked.
  EXPECT_EQ((std::vector<std::string>{
                "Add 10 3 4",  "Add 10 1 " + std::to_string(common.size()),
                "Add 10 7 " + std::to_string(name.size() + 1),
                "Add 10 22 " + std::to_string(name.size() + 1), "Add 10 19 1", "Add 10 16 1",
                "Add 10 11 1", "Add 10 32 3", "Add 10 34 3", "Add 10 14 4", "Add 10 13 4"}),
            log);
  EXPECT_EQ(name, std::string(item(work, GD_FULL_NAME).c_str()));
  EXPECT_EQ(name, std::string(item(work, GD_SHORT_NAME).c_str()));
  // The length is given because the value contains zero bytes; without it the string would stop
  // after the first character.
  EXPECT_EQ(std::string("\1\0\0", 3), item(work, GD_VERSION));
  EXPECT_EQ(std::string("\4\0\0", 3), item(work, GD_ENGINE_USED));
  // The common values come from the persistent data (kavrel.dat's shared words).
  EXPECT_EQ(0u, common.size() % 4);
  EXPECT_GT(common.size(), 0u);
  // The item is a list of four-byte words, at most COMMON_VALUE_COUNT of them.
  EXPECT_LE(common.size(), 4u * COMMON_VALUE_COUNT);
  delete work;  // a new work that was not changed afterwards is not stamped
  // Still the eleven creation entries: closing added no "Add 10 4 4", the entry for the time of
  // change.
  EXPECT_EQ(11u, log.size());

  // Reopening writes nothing; closing unchanged writes nothing.
  log.clear();
  work = open();
  EXPECT_FALSE(work->read_only());
  EXPECT_FALSE(work->is_optimized());
  delete work;
  EXPECT_EQ(std::vector<std::string>{}, log);

  // A change is followed by the time of the change at closing, and nothing else.
  work = open();
  EXPECT_TRUE(work->write(SECTION_DICTIONARY_TEXT, 5, "abc", 3));
  delete work;
  // Item 4 of the general data holds the time. It does not exist before the first change, so it is
  // added here; the next session finds it and updates it instead.
  EXPECT_EQ((std::vector<std::string>{"Add 7 5 3", "Add 10 4 4"}), log);
  // The next change session updates the time.
  log.clear();
  work = open();
  work->delete_key(SECTION_DICTIONARY_TEXT, 5);
  delete work;
  EXPECT_EQ((std::vector<std::string>{"Delete 7 5", "Update 10 4 4"}), log);
}

TEST_F(DynamicWork, ReadingRecordsAndItsLimits) {
  Tkavrel_rw_interface* work = open();
  work->write(SECTION_BIBLE_TEXT, 3, "0123456789", 10);
  Tscoped_blob blob;
  EXPECT_TRUE(work->read(SECTION_BIBLE_TEXT, 3, blob.get()));
  EXPECT_EQ("0123456789", blob.bytes());
  char buffer[4] = {};
  // A buffer shorter than the record is no failure: it receives the first four of the ten bytes.
  EXPECT_TRUE(work->read(SECTION_BIBLE_TEXT, 3, buffer, 4));
  EXPECT_EQ(0, std::memcmp(buffer, "0123", 4));
  EXPECT_FALSE(work->read(SECTION_BIBLE_TEXT, 4, blob.get()));
  EXPECT_EQ(10u, work->data_size(SECTION_BIBLE_TEXT, 3));
  EXPECT_EQ(0u, work->data_size(SECTION_BIBLE_TEXT, 4));
  // The limit of 9 is one below the record's ten bytes, so a read that succeeded before is now
  // refused and leaves an error code.
  work->set_max_record_size(9);
  EXPECT_FALSE(work->read(SECTION_BIBLE_TEXT, 3, blob.get()));
  EXPECT_TRUE(work->get_last_error() == (TUEC{99, 1}));
  Tscoped_blob empty;
  EXPECT_FALSE(work->write(SECTION_BIBLE_TEXT, 3, empty.get()));  // an empty blob is not written
  // The flag is kept in the file and not just in the object, as the reopened work below shows.
  EXPECT_TRUE(work->set_read_only(true));
  delete work;
  work = open();
  EXPECT_TRUE(work->read_only());
  delete work;
  // Without a database the constructor throws, so there is no work to delete.
  EXPECT_THROW(Tkavrel_rw_interface(nullptr, "x", false), Xio);
  // The text is cut at its last line break, so whatever precedes the final line of the message is
  // not compared.
  EXPECT_EQ(std::string("\nKavrel Reference Work not initialized!"),
            std::string(Tdll_exception::error_message()).substr(
                std::string(Tdll_exception::error_message()).rfind('\n')));
}

TEST_F(DynamicWork, StringTablesAndBatchMode) {
  Tkavrel_rw_interface* work = open(true);
  // The table belongs to the work, and the pointer stays in use across the flushes below. The
  // strings get their index in the order of adding: Aaron 0, Abel 1.
  Tstrtable_base* names = work->string_table(SECTION_DICTIONARY_ENTRIES);
  names->add("Aaron");
  names->add("Abel");
  work->write(SECTION_DICTIONARY_TEXT, 0, "a", 1);
  // In batch mode the table waits for the flush.
  EXPECT_EQ(std::vector<std::string>{"Add 7 0 1"}, std::vector<std::string>(log.end() - 1, log.end()));
  log.clear();
  EXPECT_TRUE(work->flush_string_tables());
  // The whole table is one record under key 0. Its size is 1 + 5 for Aaron, 1 + 4 for Abel and 1
  // for the final zero, which makes 12.
  EXPECT_EQ(std::vector<std::string>{"Add 6 0 12"}, log);
  // The stored form: each string after a zero byte, then a final zero.
  Tkvdb_library direct;
  {
    Tscoped_blob blob;
    // For a string table section the key is the index of a string, not of a stored record. Key 1
    // gives Abel with its terminating zero, although the file holds a single record for the
    // section.
    EXPECT_TRUE(work->read(SECTION_DICTIONARY_ENTRIES, 1, blob.get()));
    EXPECT_EQ(std::string("Abel\0", 5), blob.bytes());
    // There is no third string. The failed read also empties the blob, which still held Abel's
    // five bytes.
    EXPECT_FALSE(work->read(SECTION_DICTIONARY_ENTRIES, 2, blob.get()));
    EXPECT_EQ(0u, blob.size());
    char small[3];
    // A short buffer is filled without a terminating zero, so the comparison is by memory and not
    // as a string.
    EXPECT_TRUE(work->read(SECTION_DICTIONARY_ENTRIES, 0, small, 3));
    EXPECT_EQ(0, std::memcmp(small, "Aar", 3));
  }
  EXPECT_EQ(5u, work->data_size(SECTION_DICTIONARY_ENTRIES, 1));
  // An unchanged table is not written again; an emptied one is never written.
  log.clear();
  work->flush_string_tables();
  names->remove_all();
  work->flush_string_tables();
  EXPECT_EQ(std::vector<std::string>{}, log);
  delete work;
  work = open();
  // The names were removed from the table in memory, but that state was not stored, so reopening
  // brings both back with their old indexes.
  EXPECT_EQ(2u, work->string_table(SECTION_DICTIONARY_ENTRIES)->count());
  EXPECT_EQ(1u, work->string_table(SECTION_DICTIONARY_ENTRIES)->index("Abel"));
  // Out of batch mode each write stores the record, then the changed tables.
  work->string_table(SECTION_TOPIC_NAMES)->add("Zion");
  log.clear();
  work->write(SECTION_TOPIC_TEXT, 0, "t", 1);
  // The text goes to section 41 before the names go to section 40. Writing to one section also
  // stores the changed table of another: "Zion" takes 1 + 4 + 1 = 6 bytes.
  EXPECT_EQ((std::vector<std::string>{"Add 41 0 1", "Add 40 0 6"}), log);
  delete work;
}

// A string table that cannot be stored is reported by the flush and stays changed, so the next
// flush stores it once the disk takes it again.
TEST_F(DynamicWork, AFailedTableStoreIsReportedAndTriedAgain) {
  // Built by hand instead of through open(), because the test needs the Recording_db itself to
  // switch its failures on and off.
  TKavrel_DB* db = kvdb.open(file());
  ASSERT_NE(db, nullptr);
  auto* recording = new Recording_db(db, log);
  Tkavrel_rw_interface* work = new Tkavrel_rw_interface(recording, file().c_str(), true);
  // In batch mode the added name waits in memory, so the first attempt to store it is the flush
  // that is made to fail.
  work->string_table(SECTION_TOPIC_NAMES)->add("Zion");
  recording->failing_section = int32_t(SECTION_TOPIC_NAMES);
  log.clear();
  EXPECT_FALSE(work->flush_string_tables());
  // Recording_db refuses before it logs, so the failed attempt shows up in the return value alone.
  EXPECT_EQ(std::vector<std::string>{}, log);
  recording->failing_section = -1;
  EXPECT_TRUE(work->flush_string_tables());
  // Nothing was added to the table since the failure, so this write shows that the table was still
  // marked as changed.
  EXPECT_EQ(std::vector<std::string>{"Add 40 0 6"}, log);
  delete work;
  work = open();
  EXPECT_EQ(0u, work->string_table(SECTION_TOPIC_NAMES)->index("Zion"));
  delete work;
}

TEST_F(DynamicWork, VerseRangesReuseFreedIndexes) {
  Tkavrel_rw_interface* work = open();
  auto key = [](uint32_t c, uint32_t v) { return fixture::verse_key(0, c, v); };
  // The first two ranges overlap at Gen 1:2 and Gen 1:3, so that one verse can belong to two
  // indexes. The third lies in another chapter and shares no verse with them.
  Tverse_range a(key(1, 1), key(1, 3)), b(key(1, 2), key(1, 5)), c(key(2, 1), key(2, 2));
  EXPECT_EQ(0u, work->add_verse_range(&a));
  EXPECT_EQ(1u, work->add_verse_range(&b));
  EXPECT_EQ(0u, work->add_verse_range(&a));  // an existing range changes nothing
  // Each range is one word, with its first verse in the upper 16 bits and its last verse in the
  // lower 16. The position of the word in the table is the range's index.
  EXPECT_EQ(word_bytes({(key(1, 1) << 16) + key(1, 3), (key(1, 2) << 16) + key(1, 5)}),
            item(work, GD_RANGE_TABLE));
  Tscoped_array list;
  work->verse_range_index_list(key(1, 2), list.get());
  // Gen 1:2 lies in 1:1-3 and in 1:2-5, so both indexes are listed.
  EXPECT_EQ((std::vector<uint32_t>{0, 1}), list.values());
  // Section 43 in range order: Gen 1:1-3 before Gen 1:2-5.
  EXPECT_EQ(0u, work->first_key(SECTION_VERSE_RANGE_COMMENTARY));
  EXPECT_EQ(1u, work->next_key(SECTION_VERSE_RANGE_COMMENTARY, 0));

  // Deleting the commentary key also removes the range. Its table slot is marked DELETED_RANGE
  // rather than closed up, because closing it would shift the second range from index 1 to 0 and
  // break every reference to it.
  work->delete_key(SECTION_VERSE_RANGE_COMMENTARY, 0);
  EXPECT_EQ(word_bytes({DELETED_RANGE, (key(1, 2) << 16) + key(1, 5)}), item(work, GD_RANGE_TABLE));
  work->verse_range_index_list(key(1, 2), list.get());
  EXPECT_EQ(std::vector<uint32_t>{1}, list.values());
  // A lookup record that became empty is deleted.
  EXPECT_EQ(0u, work->data_size(SECTION_VERSE_RANGE_LOOKUP, key(1, 1)));
  // With index 0 freed, index 1 is both the first and the last key.
  EXPECT_EQ(1u, work->first_key(SECTION_VERSE_RANGE_COMMENTARY));
  EXPECT_EQ(1u, work->last_key(SECTION_VERSE_RANGE_COMMENTARY));
  // The freed index is the next range's.
  EXPECT_EQ(0u, work->add_verse_range(&c));
  // The new range filled the free slot instead of adding a third, so indexes 0 and 1 are both in
  // use again.
  EXPECT_EQ(2u, work->key_count(SECTION_VERSE_RANGE_COMMENTARY, 0, 1));
  // Index 0 now answers for Gen 2:1, so the lookup records follow the new owner of the index.
  work->verse_range_index_list(key(2, 1), list.get());
  EXPECT_EQ(std::vector<uint32_t>{0}, list.values());
  Tverse_range none;
  // A range without verses is refused by an exception and not by a special index.
  EXPECT_THROW(work->add_verse_range(&none), Xinvalid_data);
  delete work;
}

TEST_F(DynamicWork, FootnoteSets) {
  Tkavrel_rw_interface* work = open();
  // The first set defined by name gets number 1, since 0 belongs to DEFAULT.
  EXPECT_EQ(1u, work->define_footnote_set("Greek", 7));
  // DEFAULT already exists, and passing 0xFFFFFFFF leaves its style at 0, as the stored words {0,
  // 7} show.
  EXPECT_EQ(0u, work->define_footnote_set("DEFAULT", 0xFFFFFFFFu));
  EXPECT_EQ(word_bytes({0, 7}), item(work, GD_FOOTNOTE_SET_STYLES));
  // Defining a name again keeps its number and replaces its style, here 7 by 9.
  EXPECT_EQ(1u, work->define_footnote_set("Greek", 9));
  EXPECT_EQ(word_bytes({0, 9}), item(work, GD_FOOTNOTE_SET_STYLES));
  work->link_footnote_to_set(3, 1);
  work->link_footnote_to_set(3, 1);  // linked again: listed once
  work->link_footnote_to_set(5, 1);
  // The record of a set is the list of its footnotes as words, so after three calls set 1 holds 3
  // and 5.
  EXPECT_EQ(word_bytes({3, 5}), [&] {
    Tscoped_blob b;
    work->read(SECTION_FOOTNOTE_SET_TABLE, 1, b.get());
    return b.bytes();
  }());
  work->link_footnote_to_set(3, 0);  // moved: it leaves set 1
  // The map is indexed by footnote number and grows to the highest one linked. Footnote 5 makes it
  // six words: 3 belongs to set 0, 5 to set 1, and 0xFFFFFFFF marks a footnote without a set.
  EXPECT_EQ(word_bytes({0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 1}),
            item(work, GD_FOOTNOTE_SET_MAP));
  Tscoped_blob members;
  work->read(SECTION_FOOTNOTE_SET_TABLE, 1, members.get());
  EXPECT_EQ(word_bytes({5}), members.bytes());
  work->link_footnote_to_set(6, 7);  // no such set: nothing changes
  // Six words of four bytes. Had footnote 6 been entered, the map would have grown to 28 bytes.
  EXPECT_EQ(24u, item(work, GD_FOOTNOTE_SET_MAP).size());
  delete work;
}

TEST_F(DynamicWork, Histograms) {
  Tkavrel_rw_interface* work = open();
  // Records of section 1 as code streams.
  const std::vector<std::vector<uint32_t>> records = {{5, 3, 5}, {9, 0}, {3, 100000}};
  for (uint32_t k = 0; k < records.size(); ++k) {
    const std::string bytes = encode_codes(records[k]);
    work->write(SECTION_BIBLE_TEXT, k, bytes.data(), uint32_t(bytes.size()));
  }
  // The counts are gathered from the stored records, so this has to follow the writes.
  work->rebuild_histogram(SECTION_BIBLE_TEXT);
  Thistogram histogram;
  work->get_histogram(SECTION_BIBLE_TEXT, &histogram);
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 5, 9, 100000}), histogram.values());
  // Occurrences are counted, not records: 5 has a count of 2 although both stand in the first
  // record, and 3 has 2 from two different records.
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 2, 1, 1}), histogram.frequencies_of_values());
  // The cases take each stored value, gaps between values, and the neighbours on both sides of
  // 100000, where a search that is off by one would show.
  const struct {
    uint32_t value;
    bool present;
    uint32_t count;
  } cases[] = {{0, true, 1}, {1, false, 0}, {3, true, 2}, {4, false, 0},
               {5, true, 2}, {9, true, 1},  {99999, false, 0}, {100000, true, 1}, {100001, false, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.present, work->has_value(SECTION_BIBLE_TEXT, c.value)) << c.value;
    EXPECT_EQ(c.count, work->value_count(SECTION_BIBLE_TEXT, c.value)) << c.value;
  }
  // A section without values loses its histogram.
  for (uint32_t k = 0; k < records.size(); ++k) work->delete_key(SECTION_BIBLE_TEXT, k);
  // The section is empty now, so the rebuild has nothing to count and removes the stored histogram
  // instead of leaving the old one.
  work->rebuild_histogram(SECTION_BIBLE_TEXT);
  // Histograms are stored under the number of the section they describe.
  EXPECT_EQ(0u, work->data_size(SECTION_TOKENS, SECTION_BIBLE_TEXT));
  EXPECT_FALSE(work->has_value(SECTION_BIBLE_TEXT, 3));
  delete work;
}

TEST_F(DynamicWork, KeysOfASection) {
  Tkavrel_rw_interface* work = open();
  // The keys have a gap between 3 and 7, so that stepping by key can be told apart from counting
  // up by one.
  for (uint32_t k : {2u, 3u, 7u}) work->write(SECTION_DICTIONARY_TEXT, k, "x", 1);
  const uint32_t s = SECTION_DICTIONARY_TEXT;
  EXPECT_EQ(2u, work->first_key(s));
  EXPECT_EQ(3u, work->next_key(s, 2));
  EXPECT_EQ(7u, work->next_key(s, 3));
  EXPECT_EQ(NO_KEY, work->next_key(s, 7));
  EXPECT_EQ(3u, work->prior_key(s, 7));
  EXPECT_EQ(NO_KEY, work->prior_key(s, 2));
  // PAST_LAST_KEY lets a backward walk start without knowing the last key.
  EXPECT_EQ(7u, work->prior_key(s, PAST_LAST_KEY));
  EXPECT_EQ(7u, work->last_key(s));
  EXPECT_EQ(3u, work->key_count(s, 0, 100));
  // The position counts existing keys from zero: 2, 3, 7 puts 7 at index 2. The next line goes the
  // other way, from index 2 to key 7.
  EXPECT_EQ(2, work->key_to_index(s, 7, 0));
  EXPECT_EQ(7u, work->index_to_key(s, 2, 2));
  EXPECT_EQ(2u, work->index_to_key(s, 0, 2));
  EXPECT_EQ(NO_KEY, work->index_to_key(s, 0, 4));
  // A section without records answers each kind of query with its own value for nothing: a count
  // of 0, an index of -1 and NO_KEY.
  EXPECT_EQ(0u, work->key_count(SECTION_MAP_TEXT, 0, 100));
  EXPECT_EQ(-1, work->key_to_index(SECTION_MAP_TEXT, 1, 0));
  EXPECT_EQ(NO_KEY, work->first_key(SECTION_MAP_TEXT));
  delete work;
}

TEST_F(DynamicWork, HistogramStoredForm) {
  // Each bound is the first value after a run, and the runs alternate between present and absent,
  // starting with present. For 2, 3, 7, 8 the first present run is empty (0), then absent up to 2,
  // present up to 4, absent up to 7, present up to 9. When 0 is present, as in 0, 1, 2, the first
  // bound is simply 3.
  const struct {
    std::vector<uint32_t> keys;
    std::vector<uint32_t> bounds;
  } cases[] = {{{2, 3, 7, 8}, {0, 2, 4, 7, 9}}, {{0, 1, 2}, {3}}, {{0, 1, 2, 9}, {3, 9, 10}},
               {{5}, {0, 5, 6}}};
  for (const auto& c : cases) {
    Thistogram h;
    for (uint32_t k : c.keys) ++h[k];
    EXPECT_EQ(c.bounds, h.run_bounds());
    Tscoped_blob keys, frequencies;
    h.store(keys.get(), frequencies.get());
    Thistogram back;
    // Loading into a fresh histogram shows that the two blobs alone are enough to restore the
    // values.
    EXPECT_TRUE(back.load(keys.get(), frequencies.get()));
    EXPECT_EQ(c.keys, back.values());
  }
  Thistogram h;
  for (uint32_t v : {5u, 3u, 5u}) ++h[v];
  EXPECT_EQ((std::vector<uint32_t>{3, 5}), h.values());
  // This is the sum of the counts, 1 for value 3 and 2 for value 5, not the number of different
  // values.
  EXPECT_EQ(3u, h.frequency());
  EXPECT_EQ(3u, h.first());
  EXPECT_EQ(5u, h.last());
  Tscoped_array most;
  h.get_most_frequent(1, most.get());
  EXPECT_EQ(std::vector<uint32_t>{5}, most.values());
  // An empty histogram has no first value and reports the largest 32-bit number instead.
  EXPECT_EQ(0xFFFFFFFFu, Thistogram().first());
  // A key blob whose runs hold more values than there are frequencies is refused.
  Tscoped_blob keys, frequencies;
  const std::string runs = encode_codes({0, 1000000}), counts = encode_codes({1});
  keys->append(runs.data(), uint32_t(runs.size()));
  frequencies->append(counts.data(), uint32_t(counts.size()));
  // The histogram held 3 and 5 before this call. A refused load leaves it empty, neither with its
  // old values nor with part of the new ones.
  EXPECT_FALSE(h.load(keys.get(), frequencies.get()));
  EXPECT_TRUE(h.is_empty());
}

}  // namespace
