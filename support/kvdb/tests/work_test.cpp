// The dynamic reference work under the database object: its key walk and its read-only record.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dynamic_reference_work.h"
#include "platform/test_support.h"

namespace {

// These tests drive the work class directly, without loading the library. Rows and columns take
// the place of sections and keys. One test fills two rows and compares walk results with a table;
// the other follows the read-only flag through its record and a reopening.
class work_test : public ::testing::Test {
 protected:
  platform::TempRoot root;
  // The initializer uses root, so root has to be declared first.
  std::string path = root.native("work.kdr");
};

TEST_F(work_test, key_walk_of_a_row) {
  kvdb::Tdynamic_reference_work w(path.c_str(), true);
  ASSERT_EQ(w.status(), (TUEC{26, 0}));
  for (int32_t k : {-3, 0, 4, 9}) ASSERT_TRUE(w.write(7, k, "v", 1));
  ASSERT_TRUE(w.write(8, 2, "v", 1));

  struct step {
    const char* what;
    int32_t got, expected;
  };
  // The calls run while the list is built, before the first comparison. Row 7 holds -3, 0, 4 and
  // 9: going back from 0 gives -1 although -3 exists, while going back from -1 reaches -3.
  const std::vector<step> steps = {
      {"first key holding column 0", w.first_key(7), 0},
      {"first key of a row starting at 2", w.first_key(8), 2},
      {"first key of an empty row", w.first_key(9), -1},
      {"next after 0", w.next_key(7, 0), 4},
      {"next after a missing column", w.find_next(7, 5), 9},
      {"next after the last", w.next_key(7, 9), -1},
      {"previous before 9", w.previous_key(7, 9), 4},
      {"previous before a missing column", w.find_previous(7, 3), 0},
      {"previous before column 0 is none", w.find_previous(7, 0), -1},
      {"previous before a negative column", w.find_previous(7, -1), -3},
      {"last key", w.last_key(7), 9},
      {"last key of an empty row", w.find_last(9), -1},
      {"size of a record", w.size(7, 4), 1},
      {"size of a missing record", w.size(7, 5), -1},
  };
  for (const step& s : steps) EXPECT_EQ(s.got, s.expected) << s.what;
}

TEST_F(work_test, read_only_flag_is_kept_as_a_one_byte_record) {
  {
    kvdb::Tdynamic_reference_work w(path.c_str(), false);
    EXPECT_FALSE(w.read_only());
    EXPECT_EQ(w.size(10, 19), -1);
    EXPECT_TRUE(w.set_read_only(true));
    EXPECT_TRUE(w.read_only());
  }
  // The first object's scope has ended, so the flag must come from the file.
  kvdb::Tdynamic_reference_work w(path.c_str(), false);
  // 0xEE is neither flag value, so a read that wrote nothing would show.
  uint8_t byte = 0xEE;
  ASSERT_EQ(w.size(10, 19), 1);
  ASSERT_TRUE(w.read(10, 19, &byte, 1));
  EXPECT_EQ(byte, 1);
  EXPECT_TRUE(w.set_read_only(false));
  ASSERT_TRUE(w.read(10, 19, &byte, 1));
  // Clearing the flag stores 0 and keeps the record.
  EXPECT_EQ(byte, 0);
}

}  // namespace
