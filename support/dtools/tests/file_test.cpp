// The mapped file, the file blob, and the views and integer tables.
#include <sstream>

#include "dTools/file.h"
#include "dTools/fileblob.h"
#include "dTools/interfaces.h"
#include "dTools/storage_events.h"
#include "platform/errors.h"
#include "test_support.h"

namespace dtools_test {
namespace {

using dTools::dTools_error;

class file_test : public storage_test {};

TEST_F(file_test, missing_file_read_only_throws_create_file_and_writeable_creates_it) {
  std::string p = path("missing.bin");
  try {
    dTools::file f(p.c_str(), false);
    FAIL() << "opened a missing file";
  } catch (const dTools_error& e) {
    EXPECT_STREQ(e.message(), "CreateFile");
    EXPECT_EQ(e.os_error(), platform::ERR_FILE_NOT_FOUND);
  }
  {
    dTools::file f(p.c_str(), true);
    EXPECT_EQ(f.size(), 0u);
  }
  EXPECT_TRUE(platform::file_exists(p));
}

TEST_F(file_test, empty_file_has_no_view_and_its_blob_reports_code_1) {
  std::string p = path("empty.bin");
  put_file(p, {});
  dTools::file f(p.c_str(), false);
  EXPECT_EQ(f.base(), nullptr);
  EXPECT_EQ(f.get_last_error(), (TUEC{0, 0}));
  dTools::file_blob blob(p.c_str(), false, 4096);
  EXPECT_EQ(blob.base(), nullptr);
  EXPECT_EQ(blob.get_last_error(), (TUEC{0, 1}));
}

TEST_F(file_test, write_mode_on_read_only_file_throws_and_leaving_it_does_nothing) {
  std::string p = path("ro.bin");
  put_file(p, {1, 2, 3});
  dTools::file f(p.c_str(), false);
  try {
    f.enable_write(true);
    FAIL() << "entered write mode on a read-only file";
  } catch (const dTools_error& e) {
    EXPECT_STREQ(e.message(), "not writeable");
    EXPECT_EQ(e.kind(), dTools_error::invalid_operation);
  }
  f.enable_write(false);
  EXPECT_FALSE(f.in_write_mode());
  ASSERT_NE(f.base(), nullptr);
  EXPECT_EQ(f.base()[2], 3);
}

// Counts the flushes that reach the disk.
class flush_counter : public dTools::storage_observer {
 public:
  flush_counter() { dTools::set_storage_observer(this); }
  ~flush_counter() override { dTools::set_storage_observer(nullptr); }
  void wrote(const std::string&, uint64_t, const uint8_t*, size_t) override {}
  void resized(const std::string&, uint64_t) override {}
  void synced(const std::string&) override { ++flushes; }
  void removed(const std::string&) override {}
  int flushes = 0;
};

TEST_F(file_test, write_mode_nests_and_the_outermost_leave_flushes) {
  std::string p = path("nest.bin");
  put_file(p, bytes(100, 0));
  flush_counter counter;
  dTools::file f(p.c_str(), true);
  const uint8_t* read_view = f.base();
  ASSERT_NE(read_view, nullptr);
  f.enable_write(true);
  f.enable_write(true);
  uint8_t* w = f.base();
  ASSERT_NE(w, nullptr);
  w[10] = 0x5A;
  f.enable_write(false);
  EXPECT_TRUE(f.in_write_mode());
  EXPECT_EQ(f.base(), w);  // the write view is still the one
  EXPECT_EQ(counter.flushes, 0);
  f.enable_write(false);
  EXPECT_EQ(counter.flushes, 1);  // the view's pages and the file, written through to the disk
  EXPECT_EQ(f.flush_error(), (TUEC{0, 0}));
  EXPECT_FALSE(f.in_write_mode());
  EXPECT_EQ(f.base(), read_view);
  EXPECT_EQ(f.base()[10], 0x5A);
  EXPECT_EQ(file_bytes(p)[10], 0x5A);
}

TEST_F(file_test, allocation_unit_and_required_sizes) {
  struct probe : dTools::abstract_blob {
    using dTools::abstract_blob::abstract_blob;
    TUEC realloc(uint32_t) override { return TUEC{0, 0}; }
  };
  probe zero(0);
  EXPECT_EQ(zero.allocation(7), 1u);
  probe unit(4096);
  EXPECT_EQ(unit.required(0), 0u);
  EXPECT_EQ(unit.required(1), 4096u);
  EXPECT_EQ(unit.required(4096), 4096u);
  EXPECT_EQ(unit.required(4097), 8192u);
}

TEST_F(file_test, file_blob_grows_in_units_and_is_cut_to_its_logical_size_on_closing) {
  std::string p = path("grow.bin");
  put_file(p, bytes(8, 7));
  {
    dTools::file_blob blob(p.c_str(), true, 4096);
    ASSERT_EQ(blob.size(), 8u);
    blob.enable_write(true);
    EXPECT_EQ(blob.size(9000), 8u);  // the old size: where the new bytes begin
    EXPECT_EQ(blob.size(), 9000u);
    EXPECT_EQ(platform::file_size(p), 12288u);
    ASSERT_NE(blob.base(), nullptr);
    blob.base()[8999] = 0x42;
    blob.enable_write(false);
    EXPECT_EQ(blob.size(100), 9000u);  // shrinking keeps the storage
    EXPECT_EQ(blob.physical(), 12288u);
    EXPECT_EQ(blob.size(9000), 100u);
  }
  bytes b = file_bytes(p);
  ASSERT_EQ(b.size(), 9000u);
  EXPECT_EQ(b[0], 7);
  EXPECT_EQ(b[8999], 0x42);
}

TEST_F(file_test, refused_growth_keeps_the_old_size_and_view) {
  std::string p = path("budget.bin");
  put_file(p, bytes(4096, 1));
  dTools::file_blob blob(p.c_str(), true, 4096);
  ASSERT_NE(blob.base(), nullptr);
  {
    budgets tight(0, 0);
    blob.enable_write(true);
    ASSERT_NE(blob.base(), nullptr);  // the view it had is paid for
    EXPECT_EQ(blob.size(5000), 0u);
    EXPECT_EQ(blob.get_last_error(), (TUEC{0, platform::ERR_NOT_ENOUGH_MEMORY}));
    EXPECT_EQ(blob.size(), 4096u);
    ASSERT_NE(blob.base(), nullptr);
    EXPECT_EQ(blob.base()[4095], 1);
    blob.enable_write(false);
  }
  EXPECT_EQ(platform::file_size(p), 4096u);
}

TEST_F(file_test, budget_refusing_a_mapping_reads_the_file_into_the_heap) {
  std::string p = path("heap.bin");
  put_file(p, bytes{9, 8, 7, 6});
  budgets tight(0, 1000);
  dTools::file f(p.c_str(), false);
  const uint8_t* v = f.base();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v[3], 6);
  EXPECT_EQ(f.base(), v);  // asked again: the same copy, nothing charged twice
}

TEST_F(file_test, byte_views_print_copy_and_clone) {
  uint8_t raw[] = {'a', ' ', 'b', '\n'};
  dTools::blob_interface v(raw, 4);
  std::ostringstream out;
  v.print_contents(out, 10);
  EXPECT_EQ(out.str(), "a.b.");
  std::ostringstream two;
  v.print_contents(two, 2);
  EXPECT_EQ(two.str(), "a.");

  uint8_t target[3] = {0, 0, 0};
  dTools::blob_interface t(target, 3);
  t.copy(v);
  EXPECT_EQ(std::string(target, target + 3), "a b");
  dTools::blob_interface c;
  EXPECT_FALSE(c.has_data());
  EXPECT_EQ(c.size(), 0u);
  c.clone(v);
  EXPECT_EQ(c.base(), raw);
  EXPECT_EQ(c.size(), 4u);
  dTools::blob_interface copy(v);
  EXPECT_NE(copy.serial_number(), v.serial_number());
}

TEST_F(file_test, file_views_read_by_position_and_give_zero_past_the_end) {
  std::string p = path("fv.bin");
  put_file(p, bytes{'x', 'y', 'z'});
  platform::File f;
  ASSERT_TRUE(f.open(p, platform::ACCESS_READ, platform::SHARE_READ, platform::OPEN_EXISTING));
  dTools::file_blob_interface v(&f, 1, 4);
  EXPECT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], 'y');
  EXPECT_EQ(v[1], 'z');
  EXPECT_EQ(v[2], 0);
  std::ostringstream out;
  v.print_contents(out, 2);
  EXPECT_EQ(out.str(), "yz");
}

TEST_F(file_test, find_binary_on_the_first_column) {
  int32_t data[] = {1, 0, 3, 0, 3, 0, 7, 0};
  dTools::int_array_interface t;
  t.set(data, 4, 2);
  struct row {
    int32_t value;
    bool found;
    uint32_t i;
  };
  for (const row& c : {row{3, true, 1}, row{4, false, 3}, row{9, false, 4}, row{0, false, 0}, row{1, true, 0},
                       row{7, true, 3}}) {
    uint32_t i = 99;
    EXPECT_EQ(t.find_binary(i, c.value), c.found) << c.value;
    EXPECT_EQ(i, c.i) << c.value;
  }
  dTools::int_array_interface empty;
  uint32_t i = 5;
  EXPECT_FALSE(empty.find_binary(i, 1));
  EXPECT_EQ(i, 0u);
}

TEST_F(file_test, find_binary_and_find_pair_by_key_rows_in_memory_and_in_a_file) {
  int32_t data[] = {1, 5, 100, 2, -3, 101, 2, 4, 102, 2, 9, 103};
  dTools::int_array_interface t;
  t.set(data, 4, 3);
  image img;
  for (int32_t v : data) img.i32(v);
  std::string p = path("table.bin");
  put_file(p, img.b);
  platform::File f;
  ASSERT_TRUE(f.open(p, platform::ACCESS_READ, platform::SHARE_READ, platform::OPEN_EXISTING));
  dTools::file_int_array_interface ft;
  ft.set_handle(&f);
  ft.set(0, 4, 3);
  struct row {
    int32_t r, c;
    bool found;
    uint32_t i;
  };
  for (const dTools::int_array_interface_base* table : {static_cast<const dTools::int_array_interface_base*>(&t),
                                                        static_cast<const dTools::int_array_interface_base*>(&ft)}) {
    for (const row& c : {row{2, 4, true, 2}, row{2, -3, true, 1}, row{2, 5, false, 3}, row{0, 0, false, 0},
                         row{3, 0, false, 4}, row{1, 5, true, 0}}) {
      int32_t k[2] = {c.r, c.c};
      uint32_t i = 99;
      EXPECT_EQ(table->find_binary(i, dTools::int_vector_interface(k, 2)), c.found) << c.r << "," << c.c;
      EXPECT_EQ(i, c.i) << c.r << "," << c.c;
      uint32_t j = 99;
      EXPECT_EQ(table->find_pair(j, c.r, c.c), c.found) << c.r << "," << c.c;
      EXPECT_EQ(j, c.i) << c.r << "," << c.c;
    }
  }
  EXPECT_EQ(ft.element(3, 2), 103);
  EXPECT_EQ(ft.row(1, 2).element(1), -3);
}

TEST_F(file_test, row_comparisons) {
  int32_t a[] = {5, 1}, b[] = {5, 2}, c[] = {5};
  dTools::int_vector_interface ra(a, 2), rb(b, 2), rc(c, 1);
  EXPECT_TRUE(ra.LT(rb));
  EXPECT_FALSE(ra.GT(rb));
  EXPECT_TRUE(rb.GT(ra));
  EXPECT_FALSE(rc.LT(rb));
  EXPECT_FALSE(rc.GT(rb));
  EXPECT_TRUE(rc.NE(rb));
  EXPECT_TRUE(ra.EQ(dTools::int_vector_interface(a, 2)));
  EXPECT_TRUE(dTools::int_vector_interface().is_empty());
}

TEST_F(file_test, table_insert_and_remove_move_rows) {
  int32_t data[12] = {1, 10, 2, 20, 3, 30, 0, 0, 0, 0, 0, 0};
  dTools::int_array_interface t;
  t.set(data, 3, 2);
  t.insert(1);
  ASSERT_EQ(t.rows(), 4u);
  EXPECT_EQ(t.element(1, 0), 2);  // row 1 keeps its old contents
  EXPECT_EQ(t.element(2, 0), 2);
  EXPECT_EQ(t.element(3, 1), 30);
  t.insert(4);  // a new last row: nothing moves
  EXPECT_EQ(t.rows(), 5u);
  EXPECT_EQ(t.element(3, 1), 30);
  t.remove(0);
  EXPECT_EQ(t.rows(), 4u);
  EXPECT_EQ(t.element(0, 0), 2);
  t.remove(9);
  EXPECT_EQ(t.rows(), 4u);
  EXPECT_TRUE(t.has_row(3));
  EXPECT_FALSE(t.has_row(4));
  EXPECT_FALSE(t.has_row(-1));
}

}  // namespace
}  // namespace dtools_test
