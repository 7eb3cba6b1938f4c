#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/mapping.h"
#include "platform/paths.h"
#include "platform/test_support.h"

using namespace platform;

TEST(Files, OpenModesAndDispositions) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  uint32_t err = 0;
  File f;
  EXPECT_FALSE(f.open("C:\\missing.dat", ACCESS_READ, SHARE_READ, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
  EXPECT_EQ(last_error(), ERR_FILE_NOT_FOUND);
  EXPECT_FALSE(f.open("C:\\nodir\\x.dat", ACCESS_READ, SHARE_READ, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_PATH_NOT_FOUND);
  EXPECT_FALSE(f.open("C:\\nodir\\x.dat", ACCESS_READ_WRITE, SHARE_READ, CREATE_ALWAYS, &err));
  EXPECT_EQ(err, ERR_PATH_NOT_FOUND);
  EXPECT_FALSE(f.open("", ACCESS_READ, SHARE_READ, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_INVALID_NAME);
  EXPECT_FALSE(f.open("C:\\x", 0, SHARE_READ, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_INVALID_PARAMETER);

  ASSERT_TRUE(f.open("C:\\Data.Bin", ACCESS_READ_WRITE, SHARE_READ, CREATE_NEW, &err));
  EXPECT_TRUE(f.write("hello world", 11));
  EXPECT_EQ(f.tell(), 11u);
  EXPECT_TRUE(f.write_at(20, "Z", 1));  // leaves a zero-filled gap
  EXPECT_EQ(f.size(), 21u);
  char buf[32] = {};
  size_t done = 0;
  EXPECT_TRUE(f.read_at(6, buf, 5, &done));
  EXPECT_EQ(std::string(buf, done), "world");
  EXPECT_TRUE(f.read_at(18, buf, 10, &done));  // short read at the end
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(std::string(buf, 3), std::string("\0\0Z", 3));
  EXPECT_TRUE(f.read_at(100, buf, 10, &done));
  EXPECT_EQ(done, 0u);
  EXPECT_TRUE(f.resize(5));
  EXPECT_EQ(f.size(), 5u);
  EXPECT_TRUE(f.resize(4096));
  EXPECT_EQ(file_size("c:\\data.bin"), 4096u);
  EXPECT_TRUE(f.flush());
  f.close();

  File g;
  EXPECT_FALSE(g.open("C:\\DATA.BIN", ACCESS_READ_WRITE, SHARE_READ, CREATE_NEW, &err));
  EXPECT_EQ(err, ERR_FILE_EXISTS);
  ASSERT_TRUE(g.open("C:\\DATA.BIN", ACCESS_READ, SHARE_READ, OPEN_EXISTING));
  EXPECT_FALSE(g.write("x", 1, &err));
  EXPECT_EQ(err, ERR_ACCESS_DENIED);
  g.close();
  ASSERT_TRUE(g.open("C:\\data.bin", ACCESS_WRITE, SHARE_READ, TRUNCATE_EXISTING));
  EXPECT_EQ(g.size(), 0u);
  g.close();
  EXPECT_FALSE(g.open("C:\\", ACCESS_READ, SHARE_READ, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_ACCESS_DENIED);
  // A folder is no file for any access, and is left as it is.
  ASSERT_TRUE(create_directories("C:\\Folder"));
  struct Case {
    uint32_t access, disposition;
  } folders[] = {{ACCESS_READ, OPEN_EXISTING},       {ACCESS_READ, OPEN_ALWAYS},
                 {ACCESS_WRITE, OPEN_EXISTING},      {ACCESS_READ_WRITE, OPEN_ALWAYS},
                 {ACCESS_READ_WRITE, CREATE_ALWAYS}, {ACCESS_WRITE, TRUNCATE_EXISTING}};
  for (const auto& c : folders) {
    err = 0;
    EXPECT_FALSE(g.open("C:\\folder", c.access, SHARE_READ_WRITE, c.disposition, &err)) << c.access << "/" << c.disposition;
    EXPECT_EQ(err, ERR_ACCESS_DENIED) << c.access << "/" << c.disposition;
    EXPECT_FALSE(g.is_open());
  }
  EXPECT_TRUE(directory_exists("C:\\Folder"));
}

TEST(Files, ExclusiveShareModeKeepsOthersOut) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  File a, b;
  uint32_t err = 0;
  ASSERT_TRUE(a.open("C:\\lock.dat", ACCESS_READ_WRITE, SHARE_NONE, CREATE_ALWAYS));
  EXPECT_FALSE(b.open("C:\\LOCK.DAT", ACCESS_READ, SHARE_READ_WRITE, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_SHARING_VIOLATION);
  // Another process is kept out too.
  pid_t pid = fork();
  if (pid == 0) {
    File c;
    _exit(c.open("C:\\lock.dat", ACCESS_READ, SHARE_READ, OPEN_EXISTING) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  a.close();
  ASSERT_TRUE(b.open("C:\\LOCK.DAT", ACCESS_READ, SHARE_READ_WRITE, OPEN_EXISTING));
  File c;
  EXPECT_TRUE(c.open("C:\\LOCK.DAT", ACCESS_READ, SHARE_READ, OPEN_EXISTING));
  File d;
  EXPECT_FALSE(d.open("C:\\LOCK.DAT", ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_SHARING_VIOLATION);
}

// A handle that writes only now and then is a reader towards the others until it asks to be a
// writer, which is refused while another handle has the file open; readers come and go beside it.
TEST(Files, AHandleIsAWriterOnlyWhileItSaysSo) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  ASSERT_TRUE(write_whole_file("C:\\w.dat", "x"));
  File a, b;
  uint32_t err = 0;
  ASSERT_TRUE(a.open_held_as("C:\\w.dat", ACCESS_READ_WRITE, ACCESS_READ, SHARE_READ, OPEN_EXISTING));
  EXPECT_TRUE(a.write_at(0, "y", 1));  // what the handle may do is what it was opened with
  ASSERT_TRUE(b.open_held_as("C:\\w.dat", ACCESS_READ_WRITE, ACCESS_READ, SHARE_READ, OPEN_EXISTING));
  EXPECT_FALSE(a.share_as(ACCESS_READ_WRITE, SHARE_READ, &err));
  EXPECT_EQ(err, ERR_SHARING_VIOLATION);
  b.close();
  ASSERT_TRUE(a.share_as(ACCESS_READ_WRITE, SHARE_READ, &err));
  EXPECT_FALSE(b.open("C:\\w.dat", ACCESS_READ, SHARE_READ, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_SHARING_VIOLATION);
  ASSERT_TRUE(a.share_as(ACCESS_READ, SHARE_READ));
  EXPECT_TRUE(b.open("C:\\w.dat", ACCESS_READ, SHARE_READ, OPEN_EXISTING));
  EXPECT_FALSE(b.open_held_as("C:\\w.dat", ACCESS_READ, ACCESS_READ_WRITE, SHARE_READ, OPEN_EXISTING, &err));
  EXPECT_EQ(err, ERR_INVALID_PARAMETER);  // held as more than it may do
}

// One process at a time holds a folder's lock; the lock goes with its holder.
TEST(Files, AFolderLockHasOneHolder) {
  TempRoot root;
  ASSERT_TRUE(create_directories("C:\\Works"));
  FolderLock first, second;
  uint32_t err = 0;
  ASSERT_TRUE(first.lock("C:\\Works"));
  EXPECT_FALSE(second.try_lock("C:\\Works", &err));
  EXPECT_EQ(err, ERR_SHARING_VIOLATION);
  pid_t pid = fork();
  if (pid == 0) {
    FolderLock other;
    _exit(other.try_lock("C:\\Works") ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  first.unlock();
  EXPECT_TRUE(second.try_lock("C:\\Works"));
  FolderLock missing;
  EXPECT_FALSE(missing.lock("C:\\Missing", &err));
  EXPECT_NE(err, ERR_SUCCESS);
}

// Nothing is written through a symbolic link at a file's name: not into the file it names (which
// stays as it was), not into a file it would create, not through a writable mapping; a pipe is
// refused rather than waited on. Reading through a link still works.
TEST(Files, WritersNeverFollowALink) {
  TempRoot root;
  ASSERT_TRUE(create_directories("C:\\works"));
  ASSERT_TRUE(create_directories("C:\\elsewhere"));
  ASSERT_TRUE(write_whole_file("C:\\elsewhere\\target.dat", "kept"));
  const std::string works = root.native("c/works/");
  ASSERT_EQ(::symlink(root.native("c/elsewhere/target.dat").c_str(), (works + "linked.dat").c_str()), 0);
  ASSERT_EQ(::symlink(root.native("c/elsewhere/made.dat").c_str(), (works + "dangling.dat").c_str()), 0);
  ASSERT_EQ(::mkfifo((works + "pipe.dat").c_str(), 0600), 0);
  struct Case {
    const char* name;
    uint32_t access, disposition;
  } cases[] = {{"linked.dat", ACCESS_READ_WRITE, OPEN_EXISTING}, {"linked.dat", ACCESS_WRITE, CREATE_ALWAYS},
               {"linked.dat", ACCESS_READ_WRITE, TRUNCATE_EXISTING}, {"dangling.dat", ACCESS_READ_WRITE, OPEN_ALWAYS},
               {"dangling.dat", ACCESS_WRITE, CREATE_ALWAYS}, {"pipe.dat", ACCESS_WRITE, OPEN_EXISTING}};
  for (const Case& c : cases) {
    File f;
    uint32_t err = 0;
    EXPECT_FALSE(f.open(std::string("C:\\works\\") + c.name, c.access, SHARE_READ, c.disposition, &err)) << c.name;
    EXPECT_EQ(err, ERR_ACCESS_DENIED) << c.name;
  }
  MappedFile mapped;
  uint32_t err = 0;
  EXPECT_FALSE(mapped.open("C:\\works\\linked.dat", true, &err));
  EXPECT_EQ(err, ERR_ACCESS_DENIED);
  std::string text;
  EXPECT_TRUE(read_whole_file("C:\\elsewhere\\target.dat", text));
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(file_exists("C:\\elsewhere\\made.dat"));
  File reader;
  EXPECT_TRUE(reader.open("C:\\works\\linked.dat", ACCESS_READ, SHARE_READ, OPEN_EXISTING));
  EXPECT_TRUE(mapped.open("C:\\works\\linked.dat", false));
}

// A process is a writer in a folder from enter to leave (or its end); the holder of the folder's
// lock sees every writer, its own process's too, and knows of none without the lock. Entering
// waits while another process holds the lock.
TEST(Files, FolderWritersAreSeenByTheLocksHolder) {
  TempRoot root;
  ASSERT_TRUE(create_directories("C:\\Works"));
  FolderLock lock;
  EXPECT_TRUE(lock.writers_present());  // not held: nothing is known
  ASSERT_TRUE(lock.lock("C:\\Works"));
  EXPECT_FALSE(lock.writers_present());

  // A child enters while the lock is held: it waits, and is seen once the lock is let go.
  int entered[2], release[2];
  ASSERT_EQ(::pipe(entered), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = fork();
  if (child == 0) {
    lock.unlock();  // the child's copy of the parent's lock; the parent's stays held
    FolderWriter writer;
    const bool ok = writer.enter("C:\\Works");
    const char byte = ok ? 'y' : 'n';
    if (::write(entered[1], &byte, 1) != 1) _exit(2);
    char go;
    if (::read(release[0], &go, 1) != 1) _exit(2);
    _exit(0);
  }
  ::usleep(200000);
  pollfd waiting{entered[0], POLLIN, 0};
  EXPECT_EQ(::poll(&waiting, 1, 0), 0);  // still waiting for the lock
  lock.unlock();
  char byte = 0;
  ASSERT_EQ(::read(entered[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  ASSERT_TRUE(lock.lock("C:\\Works"));
  EXPECT_TRUE(lock.writers_present());
  // The writer's end, however it comes, takes its mark with it.
  ASSERT_EQ(::write(release[1], "g", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_FALSE(lock.writers_present());
  lock.unlock();

  FolderWriter own;
  ASSERT_TRUE(own.enter("C:\\Works"));
  ASSERT_TRUE(lock.lock("C:\\Works"));
  EXPECT_TRUE(lock.writers_present());
  own.leave();
  EXPECT_FALSE(lock.writers_present());
  lock.unlock();
  uint32_t err = 0;
  EXPECT_FALSE(own.enter("C:\\Missing", &err));
  EXPECT_FALSE(own.entered());
}

TEST(Files, ShareModesFollowWindowsRules) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  ASSERT_TRUE(write_whole_file("C:\\s.dat", "x"));
  // A second handle is allowed when it asks only for what the first shares and denies nothing
  // that the first has.
  struct Case {
    uint32_t access1, share1, access2, share2;
    bool second_opens;
  } cases[] = {
      {ACCESS_READ, SHARE_READ, ACCESS_READ, SHARE_READ, true},
      {ACCESS_READ, SHARE_READ, ACCESS_WRITE, SHARE_READ_WRITE, false},   // first denies writing
      {ACCESS_READ_WRITE, SHARE_READ, ACCESS_READ, SHARE_READ_WRITE, true},
      {ACCESS_READ_WRITE, SHARE_READ, ACCESS_READ, SHARE_READ, false},    // second denies the first's write
      {ACCESS_READ_WRITE, SHARE_READ, ACCESS_READ_WRITE, SHARE_READ_WRITE, false},
      {ACCESS_READ_WRITE, SHARE_READ_WRITE, ACCESS_READ_WRITE, SHARE_READ_WRITE, true},
      {ACCESS_WRITE, SHARE_WRITE, ACCESS_READ, SHARE_READ_WRITE, false},  // first denies reading
      {ACCESS_WRITE, SHARE_WRITE, ACCESS_WRITE, SHARE_READ_WRITE, true},
      {ACCESS_READ, SHARE_READ_WRITE, ACCESS_READ, SHARE_NONE, false},
  };
  for (const auto& c : cases) {
    File a, b;
    ASSERT_TRUE(a.open("C:\\s.dat", c.access1, c.share1, OPEN_EXISTING));
    uint32_t err = 0;
    EXPECT_EQ(b.open("C:\\S.DAT", c.access2, c.share2, OPEN_EXISTING, &err), c.second_opens)
        << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2;
    if (!c.second_opens) {
      EXPECT_EQ(err, ERR_SHARING_VIOLATION);
    }
  }
  // A refused handle leaves the file's contents alone even when it asked to truncate.
  File w, t;
  ASSERT_TRUE(w.open("C:\\s.dat", ACCESS_READ_WRITE, SHARE_READ, OPEN_EXISTING));
  EXPECT_FALSE(t.open("C:\\s.dat", ACCESS_WRITE, SHARE_READ_WRITE, CREATE_ALWAYS));
  EXPECT_EQ(file_size("C:\\s.dat"), 1u);
  // A moved handle keeps its share locks; closing releases them.
  File moved(std::move(w));
  EXPECT_FALSE(t.open("C:\\s.dat", ACCESS_WRITE, SHARE_READ_WRITE, OPEN_EXISTING));
  moved.close();
  EXPECT_TRUE(t.open("C:\\s.dat", ACCESS_WRITE, SHARE_READ_WRITE, OPEN_EXISTING));
}

TEST(Files, FolderOperationsAndScans) {
  TempRoot root;
  uint32_t err = 0;
  ASSERT_TRUE(create_directories("C:\\Works\\Sub"));
  EXPECT_FALSE(create_directory("C:\\works", &err));
  EXPECT_EQ(err, ERR_ALREADY_EXISTS);
  for (const char* n : {"KJV.KSR", "asv.ksr", "Notes.KDR", "cache.dat", "old.ksr.bak"})
    ASSERT_TRUE(write_whole_file(std::string("C:\\Works\\") + n, n));
  auto found = find_files("c:\\works\\*.ksr", &err);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "asv.ksr");
  EXPECT_EQ(found[1].name, "KJV.KSR");
  EXPECT_EQ(found[1].size, 7u);
  EXPECT_EQ(err, ERR_SUCCESS);
  auto all = find_files("C:\\WORKS\\*.*");
  EXPECT_EQ(all.size(), 6u);  // five files and the folder
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const FindData& f) {
    return f.name == "Sub" && (f.attributes & ATTR_DIRECTORY);
  }));
  EXPECT_TRUE(find_files("C:\\Works\\*.xyz", &err).empty());
  EXPECT_EQ(err, ERR_NO_MORE_FILES);
  EXPECT_TRUE(find_files("C:\\Nowhere\\*.*", &err).empty());
  EXPECT_EQ(err, ERR_PATH_NOT_FOUND);

  EXPECT_TRUE(rename_file("C:\\works\\asv.ksr", "C:\\works\\ASV2.KSR"));
  EXPECT_FALSE(rename_file("C:\\works\\ASV2.KSR", "C:\\works\\kjv.ksr", &err));
  EXPECT_EQ(err, ERR_ALREADY_EXISTS);
  EXPECT_FALSE(rename_file("C:\\works\\gone", "C:\\works\\x", &err));
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
  EXPECT_TRUE(copy_file("C:\\works\\kjv.ksr", "C:\\works\\copy.ksr", true));
  EXPECT_FALSE(copy_file("C:\\works\\kjv.ksr", "C:\\works\\copy.ksr", true, &err));
  EXPECT_EQ(err, ERR_FILE_EXISTS);
  std::string text;
  EXPECT_TRUE(read_whole_file("C:\\works\\COPY.KSR", text));
  EXPECT_EQ(text, "KJV.KSR");
  EXPECT_FALSE(read_whole_file("C:\\works\\none", text, &err));
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);

  EXPECT_TRUE(delete_file("C:\\works\\copy.ksr"));
  EXPECT_FALSE(delete_file("C:\\works\\copy.ksr", &err));
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
  EXPECT_FALSE(remove_directory("C:\\works", &err));
  EXPECT_EQ(err, ERR_DIR_NOT_EMPTY);
  EXPECT_TRUE(remove_directory("C:\\works\\sub"));
  EXPECT_FALSE(directory_exists("C:\\works\\sub"));
}

TEST(Files, ReplaceTakesTheTargetsPlaceWhole) {
  TempRoot root;
  ASSERT_TRUE(create_directories("C:\\notes\\sub"));
  ASSERT_TRUE(write_whole_file("C:\\notes\\Comm.ktx", "old text"));
  ASSERT_TRUE(write_whole_file("C:\\notes\\comm.tmp", "new text"));
  uint32_t err = 0;
  // The existing target is found in any case and replaced; the source name is gone.
  EXPECT_TRUE(replace_file("C:\\notes\\COMM.TMP", "C:\\notes\\COMM.KTX", &err));
  std::string text;
  EXPECT_TRUE(read_whole_file("C:\\notes\\Comm.ktx", text));
  EXPECT_EQ(text, "new text");
  EXPECT_FALSE(file_exists("C:\\notes\\comm.tmp"));
  // A missing target is made.
  ASSERT_TRUE(write_whole_file("C:\\notes\\a.tmp", "a"));
  EXPECT_TRUE(replace_file("C:\\notes\\a.tmp", "C:\\notes\\a.ktx"));
  EXPECT_TRUE(file_exists("C:\\notes\\a.ktx"));
  EXPECT_FALSE(replace_file("C:\\notes\\gone.tmp", "C:\\notes\\a.ktx", &err));
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
  // A folder is never replaced, nor put in a file's place.
  EXPECT_FALSE(replace_file("C:\\notes\\a.ktx", "C:\\notes\\sub", &err));
  EXPECT_EQ(err, ERR_ACCESS_DENIED);
  EXPECT_FALSE(replace_file("C:\\notes\\sub", "C:\\notes\\a.ktx", &err));
  EXPECT_EQ(err, ERR_ACCESS_DENIED);
  EXPECT_TRUE(directory_exists("C:\\notes\\sub"));
}

TEST(Files, AttributesTimesAndSpace) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  ASSERT_TRUE(write_whole_file("C:\\a.txt", "abc"));
  EXPECT_EQ(file_attributes("C:\\a.txt"), ATTR_NORMAL);
  EXPECT_EQ(file_attributes("C:\\"), ATTR_DIRECTORY);
  uint32_t err = 0;
  EXPECT_EQ(file_attributes("C:\\none", &err), ATTR_INVALID);
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
  EXPECT_TRUE(set_file_attributes("C:\\a.txt", ATTR_READONLY));
  EXPECT_EQ(file_attributes("C:\\A.TXT") & ATTR_READONLY, ATTR_READONLY);
  EXPECT_TRUE(set_file_attributes("C:\\a.txt", ATTR_NORMAL));
  EXPECT_TRUE(set_last_write_time("C:\\a.txt", 1000000000));
  EXPECT_EQ(last_write_time("C:\\A.txt"), 1000000000);
  EXPECT_EQ(last_write_time("C:\\none"), -1);
  uint64_t space = free_space("C:\\");
  EXPECT_NE(space, UINT64_MAX);
  EXPECT_GT(space, 0u);
}

TEST(Files, ErrorNumbersFromErrno) {
  struct Case {
    int e;
    uint32_t code;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {ENOMEM, 8}, {ENODEV, 15},
               {EXDEV, 17}, {EIO, 30},    {EEXIST, 80}, {ENOSPC, 112}, {EINVAL, 87}};
  for (const auto& c : cases) EXPECT_EQ(win32_error_from_errno(c.e), c.code) << c.e;
  EXPECT_EQ(error_text(2), "The system cannot find the file specified.");
  EXPECT_EQ(error_text(99999), "Unknown error 99999.");
}

TEST(Files, TemporaryFilesAndDeviceSize) {
  TempRoot root;
  ASSERT_TRUE(create_directory("C:\\"));
  std::string a = create_temp_file("C:\\", "VLD", ".TMP");
  std::string b = create_temp_file("C:\\", "VLD", ".TMP");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(a.size() - 4), ".TMP");
  EXPECT_EQ(a.rfind(root.native("c/VLD"), 0), 0u);
  EXPECT_EQ(file_size(a), 0u);
  uint32_t err = 0;
  EXPECT_EQ(create_temp_file("C:\\nowhere", "X", ".TMP", &err), "");
  EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
  EXPECT_GE(total_space("C:\\"), free_space("C:\\"));
}
