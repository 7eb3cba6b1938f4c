// The hybrid work: a static file with a database beside it that receives the writable sections
// once, reads that prefer the database, navigation by the static keys, and the operations a
// hybrid refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/hybrid_reference_work.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/filepointer.h"
#include "platform/paths.h"
#include "work_files.h"

namespace {

class HybridWork : public ::testing::Test {
 protected:
  HybridWork() {
    for (int32_t account = 0; account < 4; ++account) Set_File_Space(account, INT32_MAX);
    platform::create_directories(platform::resolve_path("C:\\W"));
  }
  // Installs S.KSR with its database half S.KXR (made when missing).
  Treference_work open() {
    if (!platform::file_exists(platform::resolve_path("C:\\W\\S.KXR")))
      EXPECT_STREQ("C:\\W\\S.KXR", manager.create_reference_work("C:\\W\\S.KXR", "", "", "", "",
                                                                "", 'X', 0));
    Treference_work work;
    manager.install("C:\\W\\S.KSR", &work, false, "C:\\W\\S.KXR", nullptr, 0);
    return work;
  }
  TKVDBhybrid_reference_work* hybrid(const Treference_work& work) {
    return dynamic_cast<TKVDBhybrid_reference_work*>(work.r());
  }
  // The database half's own record (bytes, "" when none), read through kvdb.
  std::string database_record(uint32_t section, uint32_t key) {
    manager.close_all_reference_works();
    Tkvdb_library kvdb;
    TKavrel_DB* db = kvdb.open(platform::resolve_path("C:\\W\\S.KXR"), false);
    EXPECT_NE(nullptr, db);
    std::string bytes(size_t(std::max(0, db->Record_Size(int32_t(section), int32_t(key)))), '\0');
    if (!bytes.empty()) db->Read(int32_t(section), int32_t(key), bytes.data(), int32_t(bytes.size()));
    db->Terminate();
    return bytes;
  }

  Tengine_test_environment env;
  Treference_work_manager& manager = *ReferenceWorkManager;
};

TEST_F(HybridWork, CopiesTheStaticSectionsOnce) {
  ASSERT_TRUE(make_static_work("C:\\W\\S", "Static one", "S1"));
  Treference_work work = open();
  ASSERT_TRUE(work.is_valid());
  ASSERT_NE(nullptr, hybrid(work));
  EXPECT_TRUE(hybrid(work)->copied());
  // The static names replace the empty ones the database was made with.
  EXPECT_EQ("S1", work.short_name());
  EXPECT_EQ("C:\\W\\S.KSR", work.file_name());
  EXPECT_TRUE(work.is_static());
  EXPECT_EQ(0u, work.string_table(SECTION_PARAGRAPH_TYPE_NAMES)->index("Body"));

  // The database now holds general data with item 11 set, the general text, the string table
  // and the verse-range lookup of Gen 1:1.
  EXPECT_EQ(std::string(1, '\1'), database_record(SECTION_GENERAL_DATA, GD_IS_HYBRID));
  EXPECT_EQ(std::string("S1", 3), database_record(SECTION_GENERAL_DATA, GD_SHORT_NAME));
  EXPECT_EQ(std::string("General text", 13), database_record(SECTION_GENERAL_TEXT, 0));
  EXPECT_EQ(std::string("\0Body\0", 6), database_record(SECTION_PARAGRAPH_TYPE_NAMES, 0));
  EXPECT_EQ(word_bytes({0}), database_record(SECTION_VERSE_RANGE_LOOKUP, 1));

  // A second opening copies nothing.
  work = open();
  ASSERT_NE(nullptr, hybrid(work));
  EXPECT_FALSE(hybrid(work)->copied());
}

TEST_F(HybridWork, ReadsPreferTheDatabase) {
  ASSERT_TRUE(make_static_work("C:\\W\\S", "Static one", "S1"));
  Treference_work work = open();
  ASSERT_TRUE(work.is_valid());
  Tscoped_blob blob;
  // The general text was copied; a new text replaces it in the database only.
  ASSERT_TRUE(work.write(SECTION_GENERAL_TEXT, 0, "Changed", 8));
  ASSERT_TRUE(work.read(SECTION_GENERAL_TEXT, 0, blob.get()));
  EXPECT_EQ(std::string("Changed", 8), blob.bytes());
  EXPECT_EQ(8u, work.data_size(SECTION_GENERAL_TEXT, 0));
  // A key only the database has is read but not walked to.
  ASSERT_TRUE(work.write(SECTION_GENERAL_TEXT, 7, "Extra", 6));
  EXPECT_TRUE(work.has_data(SECTION_GENERAL_TEXT, 7));
  EXPECT_EQ(0u, work.first_key(SECTION_GENERAL_TEXT));
  EXPECT_EQ(NO_KEY, work.next_key(SECTION_GENERAL_TEXT, 0));
  EXPECT_EQ(0u, work.last_key(SECTION_GENERAL_TEXT));
  EXPECT_EQ(7u, work.last_physical_key(SECTION_GENERAL_TEXT));
  // Still there after closing and opening again.
  manager.close_all_reference_works();
  work = open();
  ASSERT_TRUE(work.read(SECTION_GENERAL_TEXT, 7, blob.get()));
  EXPECT_EQ(std::string("Extra", 6), blob.bytes());
}

// The verse ranges are the database half's: the copied range is found there, a new verse-range
// note is added there (its range, its lookup records and its text), and is found again after
// the work is opened anew. The static file's own keys stay what navigation walks.
TEST_F(HybridWork, TakesNewVerseRangeNotesInItsDatabaseHalf) {
  ASSERT_TRUE(make_static_work("C:\\W\\S", "Static one", "S1"));
  Treference_work work = open();
  ASSERT_TRUE(work.is_valid());
  EXPECT_EQ(0u, work.api_verse_range_key("Gen 1:1-3"));
  EXPECT_EQ(NO_KEY, work.api_verse_range_key("Gen 1:2-3"));
  const uint32_t note = work.api_add_verse_range("Gen 1:2-3");
  EXPECT_EQ(1u, note);
  EXPECT_EQ(note, work.api_verse_range_key("Gen 1:2-3"));
  EXPECT_EQ(0u, work.api_verse_range_key("Gen 1:1-3"));
  // Adding the same range again gives the same note.
  EXPECT_EQ(note, work.api_add_verse_range("Gen 1:2-3"));
  ASSERT_TRUE(work.write(SECTION_VERSE_RANGE_COMMENTARY, note, "Second note", 12));
  EXPECT_EQ(NO_KEY, work.next_key(SECTION_VERSE_RANGE_COMMENTARY, 0));

  work = open();
  ASSERT_TRUE(work.is_valid());
  EXPECT_EQ(note, work.api_verse_range_key("Gen 1:2-3"));
  Tscoped_blob blob;
  ASSERT_TRUE(work.read(SECTION_VERSE_RANGE_COMMENTARY, note, blob.get()));
  EXPECT_EQ(std::string("Second note", 12), blob.bytes());
  // Genesis 1:2 and 1:3 lead to both notes, Genesis 1:1 to the first only.
  EXPECT_EQ(word_bytes({0}), database_record(SECTION_VERSE_RANGE_LOOKUP, BibleInfo.verse("Gen 1:1")));
  for (const char* verse : {"Gen 1:2", "Gen 1:3"})
    EXPECT_EQ(word_bytes({0, 1}), database_record(SECTION_VERSE_RANGE_LOOKUP, BibleInfo.verse(verse)))
        << verse;
}

TEST_F(HybridWork, RefusedOperations) {
  ASSERT_TRUE(make_static_work("C:\\W\\S", "Static one", "S1"));
  Treference_work work = open();
  Tabstract_reference_work_base* w = work.r();
  Tscoped_array list;
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { w->compare_keys(1, 0, 1); }, "compare_keys(Tsection_id, Tkey, Tkey)"},
      {[&] { w->index(1, "a"); }, "index(Tsection_id, const string&)"},
      {[&] { w->verse_range_index_list(0, list.get()); }, "verse_range_index_list(Tkey, Tuint_array&)"},
      {[&] { w->has_value(1, 0); }, "has_value(Tsection, uint)"},
      {[&] { w->value_count(1, 0); }, "value_count(Tsection, uint)"},
      {[&] { w->index_to_key(1, 0, 0); }, "index_to_key(Tsection_id, uint, Tkey"},
      {[&] { w->key_count(1, 0, 5); }, "key_count(Tsection_id, Tkey, Tkey)"},
      {[&] { w->key_to_index(1, 0, 0); }, "key_to_index(Tsection_id, Tkey, Tkey"},
      {[&] { w->key_to_verse_range(0); }, "key_to_verse_range(Tkey)"},
      {[&] { w->get_histogram(1, nullptr); }, "get_histogram(Tsection, Thistogram&)"},
      {[&] { w->rebuild_histogram(1); }, "rebuild_histogram(Tsection)"},
      {[&] { w->logical(nullptr); }, "logical(Tgeneric_reference_list&) const"},
  };
  for (const auto& [call, signature] : cases) {
    Tdll_exception::clear();
    EXPECT_THROW(call(), Xinvalid_operation) << signature;
    const std::string message = Tdll_exception::error_message();
    EXPECT_EQ("TKVDBhybrid_reference_work::" + signature, message.substr(message.rfind('\n') + 1));
  }
  EXPECT_FALSE(w->has_presearch_data());
}

TEST_F(HybridWork, UnreadableStaticHalfIsRefused) {
  ASSERT_TRUE(platform::write_whole_file(platform::resolve_path("C:\\W") + "/S.KSR",
                                         std::string(400, 'x')));
  Treference_work work = open();
  EXPECT_FALSE(work.is_valid());
  EXPECT_EQ(0u, manager.count());
  // The database was not marked as copied, so a sound static file is copied later.
  EXPECT_EQ(std::string(1, '\0'), database_record(SECTION_GENERAL_DATA, GD_IS_HYBRID));
}

}  // namespace
