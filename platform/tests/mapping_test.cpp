/*
 * Maps files through MappedFile, by name or on an open File, and checks the bytes, the size and
 * the right to write. Changes made through one mapping are read back through the file and through
 * a second mapping. The later tests close or replace what the mapping was made from, to show what
 * it depends on. Each test works in its own TempRoot, where the C: folder has to be created before
 * any file.
 */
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
  // A read-only mapping hands out no writable pointer, so callers have to check for null.
  EXPECT_EQ(ro.mutable_data(), nullptr);
  uint32_t err = 0;
  EXPECT_FALSE(ro.resize(20, &err));
  EXPECT_EQ(err, ERR_ACCESS_DENIED);

  MappedFile rw;
  ASSERT_TRUE(rw.open("C:\\map.bin", true));
  rw.mutable_data()[0] = 'X';
  ASSERT_TRUE(rw.resize(4096));
  EXPECT_EQ(rw.size(), 4096u);
  // The pointer is fetched again after the resize instead of being kept from before. The three
  // bytes end at 4093, inside the 4096.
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
  // An empty file opens successfully with null data, so null alone does not mean failure; the
  // first resize gives it bytes.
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

// A mapping made on an open handle shows the file the handle holds, even when another file has
// taken its name since, and outlives the handle; it may write only through a handle that may.
TEST(Mapping, OnAnOpenHandle) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  struct Case {
    const char* contents;
    uint32_t access;
    bool writable, maps;
  } cases[] = {
      {"0123456789", ACCESS_READ, false, true},
      {"0123456789", ACCESS_READ, true, false},
      {"0123456789", ACCESS_READ_WRITE, true, true},
      {"0123456789", ACCESS_READ_WRITE, false, true},
      {"", ACCESS_READ, false, true},
  };
  for (const auto& c : cases) {
    const std::string label = std::string("\"") + c.contents + "\" " + std::to_string(c.access) + (c.writable ? " writable" : "");
    // Written afresh in each round, because the round before left the 26 letters under this name.
    ASSERT_TRUE(write_whole_file("C:\\held.bin", c.contents));
    File handle;
    ASSERT_TRUE(handle.open("c:\\HELD.BIN", c.access, SHARE_READ_WRITE, OPEN_EXISTING)) << label;
    // Another file takes the name while the handle is open.
    ASSERT_TRUE(write_whole_file("C:\\other.bin", "abcdefghijklmnopqrstuvwxyz"));
    ASSERT_TRUE(replace_file("C:\\other.bin", "C:\\held.bin")) << label;
    MappedFile m;
    uint32_t err = 0;
    // Only the second row fails: it asks for a writable mapping on a handle opened for reading.
    ASSERT_EQ(m.open_on(handle, c.writable, &err), c.maps) << label;
    if (!c.maps) {
      EXPECT_EQ(err, ERR_ACCESS_DENIED) << label;
      EXPECT_FALSE(m.is_open()) << label;
      continue;
    }
    // Closed before the contents are compared, so the checks below rest on the mapping alone.
    handle.close();
    const size_t size = std::strlen(c.contents);
    ASSERT_EQ(m.size(), size) << label;
    EXPECT_EQ(m.data() == nullptr, size == 0) << label;
    if (size != 0) EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data()), size), c.contents) << label;
    // Write access needs both a writable mapping and at least one byte.
    EXPECT_EQ(m.mutable_data() != nullptr, c.writable && size != 0) << label;
    std::string now;
    // The name now leads to the replacement, while the mapping still showed the earlier contents.
    ASSERT_TRUE(read_whole_file("C:\\held.bin", now));
    EXPECT_EQ(now, "abcdefghijklmnopqrstuvwxyz") << label;
  }
  MappedFile m;
  File closed;
  uint32_t err = 0;
  EXPECT_FALSE(m.open_on(closed, false, &err));
  EXPECT_EQ(err, ERR_INVALID_HANDLE);
}

// The share modes of a handle that reads stay held by a mapping made on it until both are closed.
TEST(Mapping, OnAHandleKeepsItsShareModes) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  ASSERT_TRUE(write_whole_file("C:\\kept.bin", "0123"));
  File handle;
  ASSERT_TRUE(handle.open("C:\\kept.bin", ACCESS_READ, SHARE_READ, OPEN_EXISTING));
  MappedFile m;
  ASSERT_TRUE(m.open_on(handle, false));
  handle.close();
  File writer;
  uint32_t err = 0;
  // The handle shared reading only, and the mapping still holds that after the handle is closed,
  // so a writer is refused although it shares everything itself.
  EXPECT_FALSE(writer.open("C:\\kept.bin", ACCESS_READ_WRITE, SHARE_READ_WRITE, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_SHARING_VIOLATION);
  // Closing the last holder lets the same open succeed.
  m.close();
  EXPECT_TRUE(writer.open("C:\\kept.bin", ACCESS_READ_WRITE, SHARE_READ_WRITE, OPEN_EXISTING));
}
