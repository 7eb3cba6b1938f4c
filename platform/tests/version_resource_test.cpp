/*
 * Tests reading version information out of ELF program files, and writing log files. The reader
 * takes the block from a file, and the query then looks up a named value in it. Besides this
 * program itself, the tests use a small ELF image built in memory and damaged in one place per
 * case. The log tests show which ways of writing create a file, and that links and pipes are
 * refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/test_support.h"
#include "platform/version_resource.h"

using namespace platform;

// This test program carries version information as every program of the system does.
VELDARO_VERSION_RESOURCE("4.1.0.312");

TEST(VersionResource, ProgramCarriesItsFileVersion) {
  std::string block, version;
  ASSERT_TRUE(read_version_info(program_path(), block));
  ASSERT_TRUE(query_version_value(block, kFileVersionValue, version));
  // Must be the same text as in VELDARO_VERSION_RESOURCE above.
  EXPECT_EQ(version, "4.1.0.312");
  EXPECT_FALSE(query_version_value(block, "\\StringFileInfo\\040904E4\\ProductName", version));
}

TEST(VersionResource, QueryFindsValuesAmongEntriesAndPadding) {
  // The length keeps the NUL bytes within the string; 15 counts the literal's own terminator too.
  // Extra NULs between the entries are padding.
  const std::string block = std::string("A\0one\0\0\0B\0two\0", 15);
  struct Case {
    const char* name;
    bool found;
    const char* value;
  } cases[] = {{"A", true, "one"}, {"B", true, "two"}, {"C", false, ""}, {"", false, ""}};
  for (const Case& c : cases) {
    // A failed query must clear the old text, not leave it standing.
    std::string value = "stale";
    EXPECT_EQ(query_version_value(block, c.name, value), c.found) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
  std::string value;
  // 14 leaves out the terminator, so the value runs to the end of the block without a NUL and does
  // not count as found.
  EXPECT_FALSE(query_version_value(std::string("A\0unterminated", 14), "A", value));
}

// A damaged program file has no version information, never a crash or a read outside it.
TEST(VersionResource, DamagedFilesHaveNone) {
  TempRoot root;
  const std::vector<uint8_t> good = elf_with_version_block(file_version_block("3.0.2.845"));
  // The image ends with its section header table: three entries of 64 bytes, where entry 1
  // describes the section names and entry 2 the version block.
  const size_t table = good.size() - 3 * 64;
  auto put64 = [](std::vector<uint8_t>& f, size_t at, uint64_t v) {
    // Low byte first, as a little-endian ELF file stores its numbers.
    for (int i = 0; i < 8; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t error;
  };
  std::vector<Case> cases;
  cases.push_back({"good", good, ERR_SUCCESS});
  // A well-formed file without version information has an error of its own, distinct from that of
  // a damaged one.
  cases.push_back({"no section", elf_with_version_block(""), ERR_RESOURCE_TYPE_NOT_FOUND});
  cases.push_back({"empty file", {}, ERR_INVALID_DATA});
  // A 64-bit ELF header takes 64 bytes, so 40 cannot hold it.
  cases.push_back({"cut in the header", {good.begin(), good.begin() + 40}, ERR_INVALID_DATA});
  cases.push_back({"cut in the table", {good.begin(), good.end() - 10}, ERR_INVALID_DATA});
  auto bad = good;
  bad[1] = 'X';
  cases.push_back({"not ELF", bad, ERR_INVALID_DATA});
  bad = good;
  bad[5] = 2;
  cases.push_back({"big-endian", bad, ERR_INVALID_DATA});
  bad = good;
  // Adding the table's 192 bytes to this offset wraps round to 181, so a plain check of offset
  // plus size against the file's length would pass.
  put64(bad, 0x28, UINT64_MAX - 10);
  cases.push_back({"table offset overflows", bad, ERR_INVALID_DATA});
  bad = good;
  // The table has three entries, so index 7 lies outside it.
  bad[0x3E] = 7;
  cases.push_back({"names index past the table", bad, ERR_INVALID_DATA});
  bad = good;
  // In a section header the file offset is at byte 24 and the size at byte 32.
  put64(bad, table + 2 * 64 + 24, good.size());
  cases.push_back({"section starts at the end", bad, ERR_INVALID_DATA});
  bad = good;
  // Offset plus this size wraps to one less than the offset, which looks as if it were inside the
  // file.
  put64(bad, table + 2 * 64 + 32, UINT64_MAX);
  cases.push_back({"section size overflows", bad, ERR_INVALID_DATA});
  bad = good;
  put64(bad, table + 1 * 64 + 32, 1u << 30);
  cases.push_back({"names past the end", bad, ERR_INVALID_DATA});
  for (const Case& c : cases) {
    const std::string path = root.native("program");
    write_file_bytes(path, c.bytes);
    std::string block;
    // A value no case expects, so the check shows that the error is also written on success.
    uint32_t err = 12345;
    EXPECT_EQ(read_version_info(path, block, &err), c.error == ERR_SUCCESS) << c.what;
    EXPECT_EQ(err, c.error) << c.what;
    if (c.error == ERR_SUCCESS) EXPECT_EQ(block, file_version_block("3.0.2.845"));
    else EXPECT_TRUE(block.empty()) << c.what;
  }
  std::string block;
  uint32_t err = 0;
  EXPECT_FALSE(read_version_info(root.native("missing"), block, &err));
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
}

TEST(LogFiles, WritesWithoutFollowingLinks) {
  TempRoot root;
  const std::string log = root.native("x.log");
  uint32_t err = 0;
  // Appending needs the file; the other ways make it, private to the user.
  EXPECT_FALSE(write_log_file(log, "a\n", LOG_APPEND_EXISTING, &err));
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
  ASSERT_TRUE(write_log_file(log, "a\n", LOG_APPEND_OR_CREATE));
  struct stat st;
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  // Readable and writable by the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(write_log_file(log, "b\n", LOG_APPEND_EXISTING));
  std::string text;
  ASSERT_TRUE(read_whole_file(log, text));
  EXPECT_EQ(text, "a\nb\n");
  // On an existing file this way empties it.
  ASSERT_TRUE(write_log_file(log, "", LOG_CREATE_EMPTY));
  ASSERT_TRUE(read_whole_file(log, text));
  EXPECT_EQ(text, "");

  // A link at the name is refused whatever the way, and its target stays as it was.
  const std::string target = root.native("target.txt");
  write_file_bytes(target, "keep", 4);
  const std::string link = root.native("link.log");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  for (uint32_t how : {LOG_APPEND_EXISTING, LOG_APPEND_OR_CREATE, LOG_CREATE_EMPTY}) {
    EXPECT_FALSE(write_log_file(link, "x", how, &err)) << how;
    EXPECT_EQ(err, ERR_ACCESS_DENIED) << how;
  }
  ASSERT_TRUE(read_whole_file(target, text));
  EXPECT_EQ(text, "keep");

  // Only regular files: a pipe at the name is refused without waiting for a reader.
  const std::string pipe = root.native("pipe.log");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe for writing normally blocks until there is a reader, so a wrong order of checks
  // would hang here.
  EXPECT_FALSE(write_log_file(pipe, "x", LOG_APPEND_OR_CREATE));
}
