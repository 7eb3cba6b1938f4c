#include <gtest/gtest.h>

#include <cstring>

#include "platform/files.h"
#include "platform/mapping.h"
#include "platform/test_support.h"

using namespace platform;

TEST(Mapping, ReadOnlyAndReadWrite) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  ASSERT_TRUE(write_whole_file("C:\\map.bin", "0123456789"));
  MappedFile ro;
  ASSERT_TRUE(ro.open("c:\\MAP.BIN", false));
  ASSERT_EQ(ro.size(), 10u);
  EXPECT_EQ(std::memcmp(ro.data(), "0123456789", 10), 0);
  EXPECT_FALSE(ro.writable());
  EXPECT_EQ(ro.mutable_data(), nullptr);
  uint32_t err = 0;
  EXPECT_FALSE(ro.resize(20, &err));
  EXPECT_EQ(err, ERR_ACCESS_DENIED);

  MappedFile rw;
  ASSERT_TRUE(rw.open("C:\\map.bin", true));
  rw.mutable_data()[0] = 'X';
  ASSERT_TRUE(rw.resize(4096));
  EXPECT_EQ(rw.size(), 4096u);
  std::memcpy(rw.mutable_data() + 4090, "END", 3);
  ASSERT_TRUE(rw.flush());
  rw.close();

  std::string text;
  ASSERT_TRUE(read_whole_file("C:\\map.bin", text));
  ASSERT_EQ(text.size(), 4096u);
  EXPECT_EQ(text[0], 'X');
  EXPECT_EQ(text.substr(4090, 3), "END");
  // The read-only mapping sees the new size after remap.
  ASSERT_TRUE(ro.remap());
  EXPECT_EQ(ro.size(), 4096u);
  EXPECT_EQ(ro.data()[0], 'X');
}

TEST(Mapping, EmptyAndMissingFiles) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  ASSERT_TRUE(write_whole_file("C:\\empty", ""));
  MappedFile m;
  ASSERT_TRUE(m.open("C:\\empty", true));
  EXPECT_EQ(m.size(), 0u);
  EXPECT_EQ(m.data(), nullptr);
  ASSERT_TRUE(m.resize(100));
  EXPECT_NE(m.data(), nullptr);
  uint32_t err = 0;
  MappedFile n;
  EXPECT_FALSE(n.open("C:\\missing", false, &err));
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
  EXPECT_FALSE(n.open("C:\\", false, &err));
  EXPECT_EQ(err, ERR_ACCESS_DENIED);
}
