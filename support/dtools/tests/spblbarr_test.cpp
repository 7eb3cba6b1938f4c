// The sparse blob array: its file images byte for byte, its lookups, and files that are damaged
// or were left behind by a writer that died.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "dTools/database.h"
#include "dTools/file_spblbarr.h"
#include "dTools/spblbarr.h"
#include "dTools/storage_events.h"
#include "journal.h"
#include "kvutil/numarray.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "test_support.h"

namespace dtools_test {
namespace {

using dTools::blob_interface;
using dTools::sparse_blob_array;

blob_interface view_of(std::string& s) {
  return blob_interface(reinterpret_cast<uint8_t*>(s.data()), static_cast<uint32_t>(s.size()));
}

void put(dTools::sparse_blob_array_base& a, int32_t r, int32_t c, std::string s) { a.write(r, c, view_of(s)); }

std::string get(dTools::sparse_blob_array_base& a, int32_t r, int32_t c) {
  blob_interface v;
  if (!a.read(v, r, c)) return "<missing>";
  return std::string(reinterpret_cast<const char*>(v.base()), v.size());
}

class spblbarr_test : public storage_test {
 protected:
  std::string file = path("array.kix");
};

TEST_F(spblbarr_test, new_file_is_the_bare_header) {
  { sparse_blob_array a(file.c_str(), true, 4096); EXPECT_EQ(a.get_last_error().Code, 0u); }
  EXPECT_EQ(file_bytes(file), (image().u32(0).u32(0).b));
}

// Handles of one array (as in several processes) read it side by side; one writes while no other
// has it open, and a reader that comes while it writes waits for the write to end. A second
// opener while the writer's series is open leaves that journal alone: it is a live writer's.
TEST_F(spblbarr_test, handles_read_side_by_side_and_a_live_writers_journal_is_left_alone) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 1, 1, "first");
  }
  {
    sparse_blob_array one(file.c_str(), true, 4096), two(file.c_str(), true, 4096);
    ASSERT_EQ(one.get_last_error().Code, 0u);
    ASSERT_EQ(two.get_last_error().Code, 0u);
    EXPECT_EQ(get(one, 1, 1), "first");
    EXPECT_EQ(get(two, 1, 1), "first");
  }
  sparse_blob_array writer(file.c_str(), true, 4096);
  writer.enable_write(true);
  put(writer, 1, 2, "second");
  const std::string journal = dTools::change_journal::path_for(platform::resolve_path(file));
  const bytes kept = file_bytes(journal);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(dTools::change_journal::recover(platform::resolve_path(file)), (TUEC{0, 0}));
  EXPECT_EQ(file_bytes(journal), kept);
  // A reader opened now waits until the writer leaves write mode, and then sees its records.
  std::thread leave([&writer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    writer.enable_write(false);
  });
  sparse_blob_array reader(file.c_str(), true, 4096);
  leave.join();
  ASSERT_EQ(reader.get_last_error().Code, 0u);
  EXPECT_EQ(get(reader, 1, 2), "second");
  EXPECT_EQ(get(writer, 1, 2), "second");
}

TEST_F(spblbarr_test, first_record_image) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 3, 7, "hello");
    EXPECT_EQ(a.index_allocation(), 12u);
  }
  bytes expected = image().u32(1).u32(12).i32(3).i32(7).u32(20).rec(3, 7, "hello").b;
  ASSERT_EQ(expected.size(), 41u);
  EXPECT_EQ(file_bytes(file), expected);
}

TEST_F(spblbarr_test, second_record_moves_the_first_to_the_end_for_the_index) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 3, 7, "hello");
    put(a, 3, 9, "xy");
    EXPECT_EQ(a.index_allocation(), 33u);
  }
  // The index took the first record's old place; bytes 32 to 40 are what was left of it.
  bytes expected = image()
                       .u32(2).u32(33)
                       .i32(3).i32(7).u32(41)
                       .i32(3).i32(9).u32(62)
                       .text("o").i32(3).i32(7)
                       .rec(3, 7, "hello")
                       .rec(3, 9, "xy")
                       .b;
  ASSERT_EQ(expected.size(), 80u);
  EXPECT_EQ(file_bytes(file), expected);
}

TEST_F(spblbarr_test, rewriting_shorter_keeps_the_room_and_the_last_record_grows_in_place) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 3, 7, "hello");
    put(a, 3, 7, "hi");
  }
  EXPECT_EQ(file_bytes(file), image().u32(1).u32(12).i32(3).i32(7).u32(20).u32(21).u32(2).text("hillo").i32(3).i32(7).b);
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 3, 7, "greetings");
  }
  EXPECT_EQ(file_bytes(file), image().u32(1).u32(12).i32(3).i32(7).u32(20).rec(3, 7, "greetings").b);
}

TEST_F(spblbarr_test, a_record_that_grows_takes_the_space_of_the_records_behind_it) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 1, 1, "aaaa");
    put(a, 1, 2, "bb");
    put(a, 1, 3, "c");
    // Each expansion of the index moved the first record to the end: the index holds 52 bytes,
    // then (1,2) at 60, (1,1) at 78 and (1,3) at 98.
    ASSERT_EQ(a.index_allocation(), 52u);
    put(a, 1, 2, "BBBBBBBBBBB");  // needs 11 bytes: (1,1) behind it moves to the end
  }
  bytes b = file_bytes(file);
  parsed p = parse_file(b);
  ASSERT_TRUE(p.ok) << p.why;
  EXPECT_EQ(p.records, (contents{{{1, 1}, "aaaa"}, {{1, 2}, "BBBBBBBBBBB"}, {{1, 3}, "c"}}));
  EXPECT_EQ(le32(b, 8 + 12 + 8), 60u);  // (1,2) kept its place
  EXPECT_EQ(le32(b, 60), 18u + 20u);    // and took over the 20 bytes of (1,1)
  EXPECT_EQ(le32(b, 60 + 4), 11u);
  EXPECT_EQ(le32(b, 8 + 8), 115u);      // (1,1) now follows (1,3) at the end
  EXPECT_EQ(b.size(), 135u);
}

// Records what is written to any file while it is installed.
class write_counter : public dTools::storage_observer {
 public:
  write_counter() { previous_ = dTools::set_storage_observer(this); }
  ~write_counter() override { dTools::set_storage_observer(previous_); }
  void wrote(const std::string& path, uint64_t, const uint8_t*, size_t) override { writes.push_back(path); }
  void resized(const std::string&, uint64_t) override {}
  void synced(const std::string&) override {}
  void removed(const std::string&) override {}
  std::vector<std::string> writes;

 private:
  dTools::storage_observer* previous_;
};

TEST_F(spblbarr_test, a_record_written_again_with_the_bytes_it_holds_is_left_alone) {
  sparse_blob_array a(file.c_str(), true, 4096);
  a.enable_write(true);
  put(a, 3, 7, "hello");
  put(a, 3, 9, "xy");
  {
    // Neither the array nor its journal is written: there is nothing to keep or store.
    write_counter counter;
    put(a, 3, 7, "hello");
    put(a, 3, 9, "xy");
    EXPECT_TRUE(counter.writes.empty());
    EXPECT_EQ(a.get_last_error().Code, 0u);
  }
  {
    // A change of one byte stores that byte (and the journal keeps what it overwrote).
    write_counter counter;
    put(a, 3, 7, "hellO");
    EXPECT_FALSE(counter.writes.empty());
  }
  a.enable_write(false);
  EXPECT_EQ(get(a, 3, 7), "hellO");
  EXPECT_EQ(get(a, 3, 9), "xy");
}

TEST_F(spblbarr_test, removals_give_space_to_the_end_the_index_or_the_record_in_front) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 1, 1, "aaaa");
    put(a, 1, 2, "bb");
    put(a, 1, 3, "c");
    put(a, 1, 4, "dddddd");
    // Physical order: (1,2) at 60, (1,1) at 78, (1,3) at 98, (1,4) at 115; 137 bytes.
    ASSERT_EQ(a.file_length(), 137u);
    a.remove(1, 4);  // the last record: the file ends in front of it
    EXPECT_EQ(a.file_length(), 115u);
    a.remove(1, 2);  // the first record: the index takes its 18 bytes
    EXPECT_EQ(a.index_allocation(), 70u);
    a.remove(1, 3);  // the last again
    a.remove(9, 9);  // missing: nothing happens
    EXPECT_EQ(a.count(), 1u);
    EXPECT_EQ(a.file_length(), 98u);
  }
  bytes b = file_bytes(file);
  EXPECT_EQ(bytes(b.begin(), b.begin() + 20), (image().u32(1).u32(70).i32(1).i32(1).u32(78).b));
  parsed p = parse_file(b);
  ASSERT_TRUE(p.ok) << p.why;
  EXPECT_EQ(p.records, (contents{{{1, 1}, "aaaa"}}));
  EXPECT_EQ(b.size(), 98u);
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 1, 5, "eeee");  // at 98
    put(a, 1, 6, "f");     // at 118
    a.remove(1, 5);        // in the middle: (1,1) in front of it takes its 20 bytes
  }
  b = file_bytes(file);
  p = parse_file(b);
  ASSERT_TRUE(p.ok) << p.why;
  EXPECT_EQ(p.records, (contents{{{1, 1}, "aaaa"}, {{1, 6}, "f"}}));
  EXPECT_EQ(le32(b, 78), 20u + 20u);  // grew by the removed record
  EXPECT_EQ(le32(b, 78 + 40 - 8), 1u);  // and its footer moved to its new end
  EXPECT_EQ(le32(b, 78 + 40 - 4), 1u);
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    a.remove(1, 1);
    a.remove(1, 6);
    EXPECT_TRUE(a.is_empty());
  }
  EXPECT_EQ(file_bytes(file), (image().u32(0).u32(0).b));  // removing the only record leaves the header
}

class lookups : public spblbarr_test {
 protected:
  void SetUp() override {
    sparse_blob_array a(file.c_str(), true, 4096);
    for (auto [r, c] : std::vector<key>{{5, 1}, {5, 10}, {5, 15}, {5, 20}, {5, 30}, {2, -4}, {8, 0}, {8, 3}})
      put(a, r, c, "v" + std::to_string(r) + "_" + std::to_string(c));
  }
  void each(const std::function<void(dTools::sparse_blob_array_base&)>& check) {
    {
      sparse_blob_array a(file.c_str(), false, 4096);
      ASSERT_EQ(a.get_last_error().Code, 0u);
      check(a);
    }
    dTools::file_sparse_blob_array f(file.c_str(), false);
    ASSERT_EQ(f.get_last_error().Code, 0u);
    check(f);
  }
};

TEST_F(lookups, counts_of_rows_and_column_ranges) {
  each([](dTools::sparse_blob_array_base& a) {
    EXPECT_EQ(a.count(5), 5u);
    EXPECT_EQ(a.count(2), 1u);
    EXPECT_EQ(a.count(3), 0u);
    EXPECT_EQ(a.count(9), 0u);
    EXPECT_EQ(a.count(5, 10, 20), 3u);
    EXPECT_EQ(a.count(5, 11, 19), 1u);
    EXPECT_EQ(a.count(5, 21, 29), 0u);
    EXPECT_EQ(a.count(5, 20, 10), 0u);
    EXPECT_EQ(a.count(5, -100, 100), 5u);
    EXPECT_EQ(a.count(5, 31, 100), 0u);
    EXPECT_EQ(a.count(1, 0, 100), 0u);
  });
}

TEST_F(lookups, count_is_zero_when_a_gap_holds_no_column) {
  sparse_blob_array a(file.c_str(), true, 4096);
  a.remove(5, 10);
  a.remove(5, 15);
  a.remove(5, 20);
  EXPECT_EQ(a.count(5, 10, 20), 0u);  // columns 1 and 30 only
}

TEST_F(lookups, next_previous_first_last) {
  each([](dTools::sparse_blob_array_base& a) {
    int32_t c = 0;
    EXPECT_TRUE(a.find_next(c, 5, 12, 1));  // missing (5,12): the smallest column above it
    EXPECT_EQ(c, 15);
    EXPECT_TRUE(a.find_next(c, 5, 10, 2));
    EXPECT_EQ(c, 20);
    EXPECT_FALSE(a.find_next(c, 5, 30, 1));
    EXPECT_TRUE(a.find_next(c, 5, 10, 0));
    EXPECT_EQ(c, 10);
    EXPECT_FALSE(a.find_next(c, 5, 11, 0));
    EXPECT_TRUE(a.find_previous(c, 5, 12, 1));
    EXPECT_EQ(c, 10);
    EXPECT_TRUE(a.find_previous(c, 5, 30, 4));
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(a.find_previous(c, 5, 1, 1));
    EXPECT_FALSE(a.find_previous(c, 8, 0, 1));
    EXPECT_TRUE(a.get_first(c, 5));
    EXPECT_EQ(c, 1);
    EXPECT_TRUE(a.get_last(c, 5));
    EXPECT_EQ(c, 30);
    EXPECT_TRUE(a.get_last(c, 8));
    EXPECT_EQ(c, 3);
    EXPECT_TRUE(a.get_first(c, 2));
    EXPECT_EQ(c, -4);
    EXPECT_FALSE(a.get_first(c, 3));
    EXPECT_FALSE(a.get_last(c, 3));
    EXPECT_FALSE(a.get_last(c, 9));
    EXPECT_FALSE(a.get_first(c, 1));
  });
}

TEST_F(lookups, rows_elements_and_reads) {
  each([](dTools::sparse_blob_array_base& a) {
    EXPECT_TRUE(a.has_row(2));  // its only record has a negative column
    EXPECT_TRUE(a.has_row(5));
    EXPECT_TRUE(a.has_row(8));
    EXPECT_FALSE(a.has_row(3));
    EXPECT_FALSE(a.has_row(-1));
    EXPECT_TRUE(a.has_element(5, 15));
    EXPECT_FALSE(a.has_element(5, 16));
    EXPECT_TRUE(a.has_data());
    EXPECT_FALSE(a.is_empty());
    EXPECT_EQ(get(a, 5, 15), "v5_15");
    EXPECT_EQ(get(a, 2, -4), "v2_-4");
    EXPECT_EQ(get(a, 5, 16), "<missing>");
  });
}

TEST_F(lookups, procedural_face) {
  dTools::db_array a = dTools::db_open(file.c_str(), false);
  ASSERT_EQ(dTools::db_last_error(a).Code, 0u);
  EXPECT_EQ(dTools::db_first_key(a, 5), 1u);
  EXPECT_EQ(dTools::db_last_key(a, 5), 30u);
  EXPECT_EQ(dTools::db_first_key(a, 4), dTools::DB_NO_KEY);
  EXPECT_EQ(dTools::db_next(a, 5, 15), 20u);
  EXPECT_EQ(dTools::db_prior(a, 5, 15), 10u);
  EXPECT_EQ(dTools::db_next(a, 5, 30), dTools::DB_NO_KEY);
  EXPECT_EQ(dTools::db_index_to_key(a, 5, 3, 1), 20u);
  EXPECT_EQ(dTools::db_record_count_within_range(a, 5, 10, 20), 3u);
  EXPECT_EQ(dTools::db_data_size(a, 5, 10), 5u);
  EXPECT_EQ(dTools::db_data_size(a, 5, 11), 0u);
  char buf[3] = {'#', '#', '#'};
  EXPECT_TRUE(dTools::db_get_data(a, 5, 10, buf, 2));
  EXPECT_EQ(std::string(buf, 3), "v5#");
  std::string text;
  EXPECT_TRUE(dTools::db_read(a, 8, 3, text));
  EXPECT_EQ(text, "v8_3");
  EXPECT_FALSE(dTools::db_read(a, 8, 4, text));
  Tblob_base* blob = _create_blob(0, 1024);
  EXPECT_TRUE(dTools::db_get_blob(a, 5, 30, blob));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(blob->get_buffer()), blob->size()), "v5_30");
  EXPECT_FALSE(dTools::db_get_blob(a, 5, 31, blob));
  blob->DestroySelf();
  EXPECT_TRUE(dTools::db_close(a));
}

// Rows and columns are signed: a negative key sorts before the positive ones in the index, and
// a reader that checks the index at opening takes such a file as whole.
TEST_F(spblbarr_test, negative_keys_sort_first_and_open_for_lookups) {
  const std::vector<std::pair<int32_t, int32_t>> keys = {
      {INT32_MIN, INT32_MIN}, {-2, 5}, {-1, -7}, {-1, 3}, {0, 0}, {1, INT32_MIN}, {1, -3}, {INT32_MAX, INT32_MAX}};
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
      put(a, it->first, it->second, std::to_string(it->first) + "," + std::to_string(it->second));
  }
  sparse_blob_array a(file.c_str(), false, 4096, dTools::open_check::index_only);
  ASSERT_EQ(a.get_last_error().Code, 0u);
  for (const auto& [r, c] : keys) EXPECT_EQ(get(a, r, c), std::to_string(r) + "," + std::to_string(c));
}

// An index is checked whole at opening, whichever entry the damage is in: two entries out of
// order, or a position in front of the data area or too near the end for a record.
TEST_F(spblbarr_test, index_damage_at_any_entry_is_refused_at_opening) {
  constexpr uint32_t count = 37;
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    for (uint32_t i = 0; i < count; ++i) put(a, int32_t(i / 5) - 3, int32_t(i % 5) - 2, "record " + std::to_string(i));
  }
  const bytes base = file_bytes(file);
  ASSERT_EQ(le32(base, 0), count);
  const uint32_t data_start = 8 + le32(base, 4);
  const auto opens = [&](const bytes& b) {
    put_file(file, b);
    sparse_blob_array a(file.c_str(), false, 4096, dTools::open_check::index_only);
    return a.get_last_error().Code == 0;
  };
  ASSERT_TRUE(opens(base));
  for (uint32_t k : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 17u, 33u, 34u, 35u, 36u}) {
    SCOPED_TRACE(k);
    const size_t entry = 8 + 12ull * k;
    if (k + 1 < count) {
      bytes swapped = base;
      std::swap_ranges(swapped.begin() + entry, swapped.begin() + entry + 12, swapped.begin() + entry + 12);
      EXPECT_FALSE(opens(swapped));
    }
    for (uint32_t position : {data_start - 1, uint32_t(base.size() - 15)}) {
      bytes moved = base;
      platform::put_le32(moved.data() + entry + 8, position);
      EXPECT_FALSE(opens(moved)) << position;
    }
  }
}

TEST_F(spblbarr_test, procedural_writes_batches_and_value_arrays) {
  dTools::db_array a = dTools::db_open(file.c_str(), true);
  ASSERT_EQ(dTools::db_last_error(a).Code, 0u);
  dTools::db_batch_start(a);
  std::string zero_text("ab\0cd", 5);
  dTools::db_save_data(a, 1, 1, zero_text.data(), 5);
  EXPECT_EQ(dTools::db_last_error(a).Code, 0u);
  Tnumeric_array_base* values = _create_uintarray(0, 16);
  for (uint32_t v : {0u, 149u, 150u, 26517u, 92054u, 0xFFFFFFFFu}) values->append(v);
  EXPECT_EQ(dTools::db_write(a, 2, 7, *values, true).Code, 0u);
  EXPECT_EQ(dTools::db_write(a, 2, 8, *values, false).Code, 0u);
  dTools::db_batch_stop(a);
  EXPECT_EQ(dTools::db_data_size(a, 2, 8), 24u);
  EXPECT_EQ(dTools::db_data_size(a, 2, 7), 1u + 1u + 2u + 2u + 4u + 5u);
  Tnumeric_array_base* back = _create_uintarray(0, 16);
  for (bool compressed : {true, false}) {
    EXPECT_TRUE(dTools::db_read(a, 2, compressed ? 7 : 8, *back, compressed));
    ASSERT_EQ(back->count(), values->count());
    for (uint32_t i = 0; i < values->count(); ++i) EXPECT_EQ((*back)[i], (*values)[i]);
  }
  EXPECT_FALSE(dTools::db_read(a, 2, 9, *back, false));
  std::string text;
  EXPECT_TRUE(dTools::db_read(a, 1, 1, text));
  EXPECT_EQ(text, "ab");
  values->reset();
  dTools::db_write(a, 2, 7, *values, true);  // an empty array removes the record
  EXPECT_EQ(dTools::db_data_size(a, 2, 7), 0u);
  // No bytes to store, or no blob: the record stays, and the outcome read back says why.
  const TUEC refused{dTools::DTOOLS_FACILITY, platform::ERR_INVALID_PARAMETER};
  dTools::db_save_data(a, 1, 1, nullptr, 5);
  EXPECT_EQ(dTools::db_last_error(a), refused);
  EXPECT_EQ(dTools::module_error(), refused);
  EXPECT_EQ(dTools::db_data_size(a, 1, 1), 5u);
  dTools::db_save_data(a, 1, 1, "fine", 4);
  EXPECT_EQ(dTools::db_last_error(a), (TUEC{0, 0}));
  dTools::db_save_blob(a, 1, 1, nullptr);
  EXPECT_EQ(dTools::db_last_error(a), refused);
  EXPECT_EQ(dTools::db_data_size(a, 1, 1), 4u);
  dTools::db_save_data(a, 1, 1, nullptr, 0);
  EXPECT_EQ(dTools::db_data_size(a, 1, 1), 0u);
  EXPECT_TRUE(dTools::db_delete_record(a, 2, 8));
  values->DestroySelf();
  back->DestroySelf();
  dTools::db_close(a);
  EXPECT_EQ(file_bytes(file), (image().u32(0).u32(0).b));
}

TEST_F(spblbarr_test, resize_gives_a_view_within_a_write_level) {
  sparse_blob_array a(file.c_str(), true, 4096);
  put(a, 1, 1, "abcdef");
  a.enable_write(true);
  blob_interface v = a.resize(1, 1, 8);
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(v.base()), 6), "abcdef");  // kept bytes keep their values
  v.base()[6] = 'g';
  v.base()[7] = 'h';
  blob_interface n = a.resize(1, 2, 3);
  ASSERT_EQ(n.size(), 3u);
  std::memcpy(n.base(), "xyz", 3);
  a.enable_write(false);
  EXPECT_EQ(get(a, 1, 1), "abcdefgh");
  EXPECT_EQ(get(a, 1, 2), "xyz");
  // Without a write level the record is resized, but no view is handed out.
  EXPECT_FALSE(a.resize(1, 1, 2).has_data());
  EXPECT_EQ(get(a, 1, 1), "ab");
  EXPECT_FALSE(a.resize(1, 1, 0).has_data());
  EXPECT_EQ(get(a, 1, 1), "<missing>");
}

TEST_F(spblbarr_test, writing_bytes_read_from_the_same_array) {
  sparse_blob_array a(file.c_str(), true, 16);
  put(a, 1, 1, std::string(40, 'q'));
  blob_interface v;
  ASSERT_TRUE(a.read(v, 1, 1));
  a.write(1, 2, v);  // the file grows and is mapped anew while the bytes are copied
  EXPECT_EQ(get(a, 1, 2), std::string(40, 'q'));
  // The same with a view of the read view taken before the write level.
  ASSERT_TRUE(a.read(v, 1, 2));
  a.enable_write(true);
  a.write(1, 3, v);
  a.enable_write(false);
  EXPECT_EQ(get(a, 1, 3), std::string(40, 'q'));
}

TEST_F(spblbarr_test, read_only_array_refuses_changes) {
  { sparse_blob_array a(file.c_str(), true, 4096); put(a, 1, 1, "x"); }
  sparse_blob_array a(file.c_str(), false, 4096);
  std::string s = "y";
  EXPECT_THROW(a.write(1, 1, view_of(s)), dTools::dTools_error);
  EXPECT_THROW(a.remove(1, 1), dTools::dTools_error);
  a.remove(2, 2);  // a missing record needs no change
  EXPECT_EQ(get(a, 1, 1), "x");
  dTools::file_sparse_blob_array f(file.c_str(), false);
  EXPECT_THROW(f.write(1, 1, view_of(s)), dTools::dTools_error);
  EXPECT_THROW(f.enable_write(true), dTools::dTools_error);
}

TEST_F(spblbarr_test, empty_or_missing_files) {
  std::string empty = path("empty.kix");
  put_file(empty, {});
  {
    sparse_blob_array ro(empty.c_str(), false, 4096);
    EXPECT_NE(ro.get_last_error().Code, 0u);  // no view: db_open takes the other form
  }
  dTools::db_array a = dTools::db_open(empty.c_str(), false);
  EXPECT_NE(dynamic_cast<dTools::file_sparse_blob_array*>(a), nullptr);
  EXPECT_EQ(dTools::db_last_error(a).Code, 0u);
  EXPECT_EQ(dTools::db_first_key(a, 0), dTools::DB_NO_KEY);
  dTools::db_close(a);
  EXPECT_THROW(dTools::db_open(path("none.kix").c_str(), false), dTools::dTools_error);
  // A writeable empty file becomes the bare header.
  { sparse_blob_array w(empty.c_str(), true, 4096); EXPECT_EQ(w.get_last_error().Code, 0u); }
  EXPECT_EQ(file_bytes(empty), (image().u32(0).u32(0).b));
}

TEST_F(spblbarr_test, unmappable_file_reads_the_same_through_positioned_reads) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    for (int i = 0; i < 50; ++i) put(a, i % 3, i * 7 - 20, std::string(static_cast<size_t>(i), 'a' + i % 26));
  }
  budgets spent(0, 0);
  dTools::db_array a = dTools::db_open(file.c_str(), false);
  auto* twin = dynamic_cast<dTools::file_sparse_blob_array*>(a);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(dTools::db_last_error(a).Code, 0u);
  for (int i = 0; i < 50; ++i) {
    std::string text(static_cast<size_t>(i), 'a' + i % 26);
    EXPECT_EQ(get(*a, i % 3, i * 7 - 20), i == 0 ? "<missing>" : text);  // size 0 is no record
  }
  EXPECT_EQ(dTools::db_first_key(a, 1), static_cast<uint32_t>(-13));
  EXPECT_EQ(a->count(2), 16u);
  dTools::db_close(a);
  // A writeable open that cannot map reports that it has no way to write.
  a = dTools::db_open(file.c_str(), true);
  EXPECT_NE(dTools::db_last_error(a).Code, 0u);
  dTools::db_close(a);
}

TEST_F(spblbarr_test, print_contents_dump) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 3, 7, "hel lo");
  }
  sparse_blob_array a(file.c_str(), false, 4096);
  std::ostringstream table, data;
  std::streambuf* old = std::cout.rdbuf(table.rdbuf());
  a.print_contents(data);
  std::cout.rdbuf(old);
  EXPECT_EQ(table.str(),
            "COUNT...........: 1\n"
            "INDEX_ALLOCATION: 12\n"
            "free bytes......: 0\n"
            "total file size.: 42\n"
            "first physical..: 0\n"
            "\n"
            "Index  Row         Column      Position    Total Size  Bytes Used  Contents\n"
            "-----  ----------  ----------  ----------  ----------  ----------  --------\n"
            "    0           3           7          20          22           6  \n"
            "\n");
  EXPECT_EQ(data.str(), "hel.lo");

  // The positioned-read form prints the same table without the contents.
  dTools::file_sparse_blob_array twin(file.c_str(), false);
  std::ostringstream twin_table, unused;
  old = std::cout.rdbuf(twin_table.rdbuf());
  twin.print_contents(unused);
  std::cout.rdbuf(old);
  EXPECT_EQ(twin_table.str(),
            "COUNT...........: 1\n"
            "INDEX_ALLOCATION: 12\n"
            "free bytes......: 0\n"
            "total file size.: 42\n"
            "first physical..: 0\n"
            "\n"
            "Index  Row         Column      Position    Total Size  Bytes Used\n"
            "-----  ----------  ----------  ----------  ----------  ----------\n"
            "    0           3           7          20          22           6\n"
            "\n");
  EXPECT_EQ(unused.str(), "");
}

TEST_F(spblbarr_test, dump_names_the_entry_of_the_first_physical_record) {
  {
    sparse_blob_array a(file.c_str(), true, 4096);
    put(a, 3, 7, "x");
    put(a, 1, 1, "y");  // (3,7) moves to the end for the index; (1,1), entry 0, follows it
  }
  auto first_physical_line = [](dTools::sparse_blob_array_base& a) {
    std::ostringstream table, data;
    std::streambuf* old = std::cout.rdbuf(table.rdbuf());
    a.print_contents(data);
    std::cout.rdbuf(old);
    std::string t = table.str();
    size_t at = t.find("first physical..: ");
    return at == std::string::npos ? std::string() : t.substr(at, t.find('\n', at) - at);
  };
  sparse_blob_array mapped(file.c_str(), false, 4096);
  dTools::file_sparse_blob_array twin(file.c_str(), false);
  EXPECT_EQ(first_physical_line(mapped), "first physical..: 1");
  EXPECT_EQ(first_physical_line(twin), "first physical..: 1");
}

// ---------------------------------------------------------------------------------------------
// Damaged files: every case gives the array's error pair and no records, never a crash, and a
// writeable open leaves the file as it was.

struct damage {
  const char* name;
  std::function<void(bytes&)> spoil;
};

class damaged_files : public spblbarr_test {
 protected:
  bytes good() {
    {
      sparse_blob_array a(file.c_str(), true, 4096);
      put(a, 1, 1, "alpha");
      put(a, 1, 2, "beta");
      put(a, 2, 5, "gamma");
      put(a, 2, 6, std::string(9000, 'd'));  // spans the second and third page
      put(a, 3, 1, "epsilon");
    }
    return file_bytes(file);
  }
  // Each kind of damage, made to a copy of good()'s file (base).
  std::vector<damage> damages(const bytes& base) {
    uint32_t ia = le32(base, 4);
    uint32_t first_record = 8 + ia;
    uint32_t last_record = le32(base, 8 + 12 * 4 + 8);  // (3, 1) was written last
    static auto set32 = [](bytes& b, size_t at, uint32_t v) { platform::put_le32(b.data() + at, v); };
    return {
        {"a file of 3 bytes", [](bytes& b) { b.resize(3); }},
        {"header without its index", [](bytes& b) { b.erase(b.begin() + 12, b.end()); }},
        {"index larger than the file", [=](bytes& b) { set32(b, 4, 0x7FFFFFF0); }},
        {"count beyond the index", [=](bytes& b) { set32(b, 0, ia / 12 + 1); }},
        {"count one short", [=](bytes& b) { set32(b, 0, 4); }},
        {"record size below the overhead", [=](bytes& b) { set32(b, first_record, 15); }},
        {"record past the end of the file", [=](bytes& b) { set32(b, first_record, 0x10000); }},
        {"data larger than its record", [=](bytes& b) { set32(b, first_record + 4, 1000); }},
        {"file cut in a record", [](bytes& b) { b.erase(b.end() - 3, b.end()); }},
        {"file cut in front of its last record", [=](bytes& b) { b.resize(last_record); }},
        {"contents followed by zeros", [](bytes& b) { b.resize(b.size() + 4096, 0); }},
        {"the page holding the first records zeroed", [=](bytes& b) { std::fill(b.begin() + first_record, b.begin() + 4096, 0); }},
        {"the page holding the last record zeroed", [=](bytes& b) {
           std::fill(b.begin() + last_record / 4096 * 4096, b.begin() + std::min<size_t>(b.size(), (last_record / 4096 + 1) * 4096), 0);
         }},
        {"index entry pointing past the end", [](bytes& b) { set32(b, 16, 0xFFFFFFF0); }},
        {"index entries out of order", [](bytes& b) { std::swap_ranges(b.begin() + 8, b.begin() + 20, b.begin() + 20); }},
        {"last index entries out of order", [](bytes& b) { std::swap_ranges(b.begin() + 44, b.begin() + 56, b.begin() + 56); }},
        {"two index entries under one key", [](bytes& b) { std::copy(b.begin() + 20, b.begin() + 28, b.begin() + 32); }},
        {"index entry pointing into the index", [](bytes& b) { set32(b, 8 + 12 * 2 + 8, 8); }},
        {"footer naming another record", [=](bytes& b) { set32(b, b.size() - 4, 77); }},
    };
  }
};

// Every file that does not hold together is reported and left exactly as it is: no opening
// shortens it, rebuilds its index or hides records behind a page of zeros.
TEST_F(damaged_files, are_reported_and_left_alone) {
  bytes base = good();
  ASSERT_TRUE(parse_file(base).ok);
  std::vector<damage> cases = damages(base);
  for (const damage& d : cases) {
    SCOPED_TRACE(d.name);
    bytes b = base;
    d.spoil(b);
    put_file(file, b);
    for (bool writeable : {false, true}) {
      sparse_blob_array a(file.c_str(), writeable, 4096);
      EXPECT_EQ(a.get_last_error(), (TUEC{dTools::DTOOLS_FACILITY, dTools::DTOOLS_INVALID_DATA}));
      EXPECT_TRUE(a.is_empty());
      EXPECT_EQ(get(a, 1, 1), "<missing>");
      if (writeable) {
        std::string s = "x";
        a.write(1, 1, view_of(s));
        EXPECT_NE(a.get_last_error().Code, 0u);
      }
    }
    EXPECT_EQ(file_bytes(file), b);  // nothing was written to it
    dTools::file_sparse_blob_array f(file.c_str(), false);
    EXPECT_EQ(f.get_last_error(), (TUEC{dTools::DTOOLS_FACILITY, dTools::DTOOLS_INVALID_DATA}));
    EXPECT_TRUE(f.is_empty());
  }
}

// An array opened for lookups checks only its header and index when it opens: damage there is
// refused at once; damage in a record is found when that record is read (it reads as none, with
// the array's error pair); damage that lies where no lookup reads (bytes past the contents) is not
// seen, and neither is a record that the index has lost. Every record read gives its own bytes.
TEST_F(damaged_files, a_lookup_array_checks_each_record_as_it_reads_it) {
  bytes base = good();
  const std::vector<std::pair<int32_t, int32_t>> keys = {{1, 1}, {1, 2}, {2, 5}, {2, 6}, {3, 1}};
  std::vector<std::string> contents;
  {
    sparse_blob_array a(file.c_str(), false, 4096);
    for (const auto& [r, c] : keys) contents.push_back(get(a, r, c));
  }
  enum seen { at_opening, at_reading, unseen, record_lost };
  const std::map<std::string, seen> expected = {
      {"a file of 3 bytes", at_opening},
      {"header without its index", at_opening},
      {"index larger than the file", at_opening},
      {"count beyond the index", at_opening},
      {"count one short", record_lost},
      {"record size below the overhead", at_reading},
      {"record past the end of the file", at_reading},
      {"data larger than its record", at_reading},
      {"file cut in a record", at_reading},
      {"file cut in front of its last record", at_opening},
      {"contents followed by zeros", unseen},
      {"the page holding the first records zeroed", at_reading},
      {"the page holding the last record zeroed", at_reading},
      {"index entry pointing past the end", at_opening},
      {"index entries out of order", at_opening},
      {"last index entries out of order", at_opening},
      {"two index entries under one key", at_opening},
      {"index entry pointing into the index", at_opening},
      {"footer naming another record", at_reading},
  };
  const TUEC invalid{dTools::DTOOLS_FACILITY, dTools::DTOOLS_INVALID_DATA};
  for (const damage& d : damages(base)) {
    SCOPED_TRACE(d.name);
    ASSERT_EQ(expected.count(d.name), 1u);
    bytes b = base;
    d.spoil(b);
    put_file(file, b);
    {
      sparse_blob_array a(file.c_str(), false, 4096, dTools::open_check::index_only);
      if (expected.at(d.name) == at_opening) {
        EXPECT_EQ(a.get_last_error(), invalid);
        EXPECT_TRUE(a.is_empty());
        continue;
      }
      EXPECT_EQ(a.get_last_error().Code, 0u);
      uint32_t refused = 0, missing = 0;
      for (size_t i = 0; i < keys.size(); ++i) {
        const std::string read = get(a, keys[i].first, keys[i].second);
        if (read != "<missing>")
          EXPECT_EQ(read, contents[i]) << i;
        else if (a.get_last_error() == invalid)
          ++refused;
        else
          ++missing;
      }
      EXPECT_EQ(refused > 0, expected.at(d.name) == at_reading);
      EXPECT_EQ(missing, expected.at(d.name) == record_lost ? 1u : 0u);
    }
    EXPECT_EQ(file_bytes(file), b);
  }
  // The procedural face opens the same way.
  put_file(file, base);
  dTools::db_array a = dTools::db_open_for_lookups(file.c_str());
  EXPECT_EQ(dTools::db_last_error(a).Code, 0u);
  EXPECT_EQ(dTools::db_data_size(a, 2, 6), 9000u);
  dTools::db_close(a);
}

}  // namespace
}  // namespace dtools_test
