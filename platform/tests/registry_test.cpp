/*
 * Tests a store of typed values addressed by hive, key path and value name, where each call
 * reports its outcome as an error code. A TempRoot in every test gives it a store of its own, so
 * the exact counts hold. Several tests fork: the child inherits that root, works on the same store
 * and leaves through _exit, so that neither the TempRoot destructor nor the rest of the test
 * program runs in it. The last tests cover durability: a writer killed midway, and the disk syncs
 * behind each write.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/registry.h"
#include "platform/test_sqlite_syncs.h"
#include "platform/test_support.h"

using namespace platform;

namespace {
const char* const kKey = "Software\\Larkmoor\\Kavrel";
}

TEST(Registry, TypedValuesRoundTripWithCaseInsensitiveNames) {
  TempRoot root;
  // The key does not exist yet; writing a value makes it together with its parents.
  EXPECT_EQ(reg_set_string(Hive::CurrentUser, kKey, "Persistent Data Path", "C:\\Larkmoor"), ERR_SUCCESS);
  EXPECT_EQ(reg_set_dword(Hive::CurrentUser, kKey, "Verse Format", 33), ERR_SUCCESS);
  // The length is given because the data starts with a NUL byte, which would otherwise end the
  // string at once.
  EXPECT_EQ(reg_set_binary(Hive::CurrentUser, kKey, "Blob", std::string("\0\x01\xFF", 3)), ERR_SUCCESS);
  // The empty name is a value like the others, the key's default one.
  EXPECT_EQ(reg_set_string(Hive::CurrentUser, kKey, "", "default value"), ERR_SUCCESS);

  std::string s;
  uint32_t d = 0;
  // Case is ignored in key paths, and so are leading, doubled and trailing backslashes.
  EXPECT_EQ(reg_get_string(Hive::CurrentUser, "\\SOFTWARE\\larkmoor\\\\KAVREL\\", "persistent data path", s),
            ERR_SUCCESS);
  EXPECT_EQ(s, "C:\\Larkmoor");
  EXPECT_EQ(reg_get_dword(Hive::CurrentUser, "software\\larkmoor\\kavrel", "VERSE FORMAT", d), ERR_SUCCESS);
  EXPECT_EQ(d, 33u);
  EXPECT_EQ(reg_get_binary(Hive::CurrentUser, kKey, "blob", s), ERR_SUCCESS);
  EXPECT_EQ(s, std::string("\0\x01\xFF", 3));
  EXPECT_EQ(reg_get_string(Hive::CurrentUser, kKey, "", s), ERR_SUCCESS);
  EXPECT_EQ(s, "default value");

  // The same path in another hive is another key.
  EXPECT_EQ(reg_get_string(Hive::LocalMachine, kKey, "Persistent Data Path", s), ERR_FILE_NOT_FOUND);

  // Overwriting keeps one value, with the new type.
  EXPECT_EQ(reg_set_string(Hive::CurrentUser, kKey, "VERSE FORMAT", "thirty-three"), ERR_SUCCESS);
  std::vector<RegValue> values;
  EXPECT_EQ(reg_enum_values(Hive::CurrentUser, kKey, values), ERR_SUCCESS);
  // Five writes leave four values, since the last one replaced "Verse Format".
  ASSERT_EQ(values.size(), 4u);
  // Values are not listed in the order of writing: the default value was written fourth and comes
  // first.
  EXPECT_EQ(values[0].name, "");
  // The name takes the spelling of the latest write.
  EXPECT_EQ(values[3].name, "VERSE FORMAT");
  EXPECT_EQ(values[3].type, REG_TYPE_SZ);
}

TEST(Registry, ErrorsForMissingAndWrongTypes) {
  TempRoot root;
  std::string s;
  uint32_t d = 0;
  // A missing key gives the same code as a missing value in an existing key.
  EXPECT_EQ(reg_get_string(Hive::CurrentUser, "Software\\None", "x", s), ERR_FILE_NOT_FOUND);
  ASSERT_EQ(reg_set_dword(Hive::CurrentUser, kKey, "Number", 7), ERR_SUCCESS);
  EXPECT_EQ(reg_get_string(Hive::CurrentUser, kKey, "Number", s), ERR_DATATYPE_MISMATCH);
  EXPECT_EQ(reg_get_binary(Hive::CurrentUser, kKey, "Number", s), ERR_DATATYPE_MISMATCH);
  ASSERT_EQ(reg_set_string(Hive::CurrentUser, kKey, "Text", "x"), ERR_SUCCESS);
  EXPECT_EQ(reg_get_dword(Hive::CurrentUser, kKey, "Text", d), ERR_DATATYPE_MISMATCH);
  // A DWORD takes exactly four bytes, and "abc" has three.
  EXPECT_EQ(reg_set_value(Hive::CurrentUser, kKey, "Bad", REG_TYPE_DWORD, "abc"), ERR_INVALID_PARAMETER);
  // The explicit length keeps the NUL inside the key name; without it the name would be a plain
  // "a".
  EXPECT_EQ(reg_set_string(Hive::CurrentUser, std::string("a\0b", 3), "x", "y"), ERR_INVALID_PARAMETER);
  EXPECT_EQ(reg_set_string(Hive::CurrentUser, std::string(300, 'k'), "x", "y"), ERR_INVALID_PARAMETER);
  EXPECT_EQ(reg_delete_value(Hive::CurrentUser, kKey, "none"), ERR_FILE_NOT_FOUND);
  EXPECT_EQ(reg_delete_key(Hive::CurrentUser, "Software\\None"), ERR_FILE_NOT_FOUND);
  // The empty path stands for the hive itself, which cannot be deleted.
  EXPECT_EQ(reg_delete_key(Hive::CurrentUser, ""), ERR_ACCESS_DENIED);
}

TEST(Registry, KeysEnumerateAndDeleteAsTrees) {
  TempRoot root;
  ASSERT_EQ(reg_create_key(Hive::CurrentUser, "Software\\Larkmoor\\Veldaro\\Windows"), ERR_SUCCESS);
  ASSERT_EQ(reg_set_dword(Hive::CurrentUser, "Software\\Larkmoor\\Kavrel\\Clean", "", 1), ERR_SUCCESS);
  ASSERT_EQ(reg_create_key(Hive::CurrentUser, "Software\\Larkmoor\\alpha"), ERR_SUCCESS);
  // This key shares only the beginning of its name with Larkmoor, so it must be neither listed
  // under it nor deleted with it.
  ASSERT_EQ(reg_create_key(Hive::CurrentUser, "Software\\Larkmoorish"), ERR_SUCCESS);
  EXPECT_TRUE(reg_key_exists(Hive::CurrentUser, "SOFTWARE\\LARKMOOR"));
  std::vector<std::string> keys;
  EXPECT_EQ(reg_enum_keys(Hive::CurrentUser, "software\\larkmoor", keys), ERR_SUCCESS);
  // Only direct children are listed, in their stored spelling and sorted without regard to case;
  // by bytes, "Kavrel" would come before "alpha".
  EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "Kavrel", "Veldaro"}));
  EXPECT_EQ(reg_enum_keys(Hive::CurrentUser, "", keys), ERR_SUCCESS);
  // The list is replaced, not added to: the three names from the call before are gone.
  EXPECT_EQ(keys, (std::vector<std::string>{"Software"}));
  EXPECT_EQ(reg_enum_keys(Hive::CurrentUser, "Software\\Nope", keys), ERR_FILE_NOT_FOUND);

  EXPECT_EQ(reg_delete_key(Hive::CurrentUser, "software\\LARKMOOR"), ERR_SUCCESS);
  EXPECT_FALSE(reg_key_exists(Hive::CurrentUser, "Software\\Larkmoor\\Kavrel\\Clean"));
  uint32_t d = 0;
  EXPECT_EQ(reg_get_dword(Hive::CurrentUser, "Software\\Larkmoor\\Kavrel\\Clean", "", d), ERR_FILE_NOT_FOUND);
  EXPECT_TRUE(reg_key_exists(Hive::CurrentUser, "Software\\Larkmoorish"));
}

TEST(Registry, ValuesWrittenByOneProcessAreReadByAnother) {
  TempRoot root;
  // The store is used before the fork, so the child starts with a copy of whatever this process
  // holds for it and must still read and write correctly.
  ASSERT_EQ(reg_set_string(Hive::CurrentUser, kKey, "Parent", "before fork"), ERR_SUCCESS);
  pid_t pid = fork();
  if (pid == 0) {
    std::string s;
    bool ok = reg_get_string(Hive::CurrentUser, kKey, "Parent", s) == ERR_SUCCESS && s == "before fork";
    ok = ok && reg_set_string(Hive::CurrentUser, kKey, "Child", "from child") == ERR_SUCCESS;
    // A failed expectation in the child would not reach the parent's results, so the exit status
    // carries the outcome.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string s;
  EXPECT_EQ(reg_get_string(Hive::CurrentUser, kKey, "Child", s), ERR_SUCCESS);
  EXPECT_EQ(s, "from child");
}

TEST(Registry, ConcurrentWritersLoseNothing) {
  TempRoot root;
  ASSERT_EQ(reg_create_key(Hive::CurrentUser, kKey), ERR_SUCCESS);
  const int kProcs = 4, kEach = 50;
  std::vector<pid_t> pids;
  // All children are started before the first wait, so that their writes overlap. Names such as
  // v2_17 are unique, so a lost write shows as a missing value.
  for (int p = 0; p < kProcs; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0; i < kEach; ++i)
        if (reg_set_dword(Hive::CurrentUser, kKey, "v" + std::to_string(p) + "_" + std::to_string(i), i) !=
            ERR_SUCCESS)
          _exit(1);
      _exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<RegValue> values;
  ASSERT_EQ(reg_enum_values(Hive::CurrentUser, kKey, values), ERR_SUCCESS);
  // 4 processes with 50 values each make 200.
  EXPECT_EQ(values.size(), static_cast<size_t>(kProcs * kEach));
}

TEST(Registry, KilledWriterLeavesEveryCommittedValueReadable) {
  TempRoot root;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    for (uint32_t i = 0;; ++i) {
      if (reg_set_dword(Hive::CurrentUser, kKey, "n" + std::to_string(i), i) != ERR_SUCCESS) _exit(1);
      // Report the value only once it is committed.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // With the parent's copy of the write end closed, read returns 0 if the child ends early;
  // otherwise it would wait for ever.
  close(fds[1]);
  uint32_t last = 0, got = 0;
  int reports = 0;
  while (reports < 300 && read(fds[0], &got, sizeof got) == sizeof got) {
    // Numbers start at 0, so after 300 reports this is 299.
    last = got;
    ++reports;
  }
  // SIGKILL leaves the child no chance to clean up, and it may be in the middle of a write.
  kill(pid, SIGKILL);
  int status = 0;
  // Waiting for the child's end makes sure that its file locks are gone before the store is read.
  waitpid(pid, &status, 0);
  close(fds[0]);
  // Checked only after the child is killed and reaped, so that a failure here leaves no process
  // running.
  ASSERT_EQ(reports, 300);
  // The child may have stored more than was read from the pipe; only reported values are promised.
  for (uint32_t i = 0; i <= last; ++i) {
    uint32_t v = 0xFFFFFFFF;
    ASSERT_EQ(reg_get_dword(Hive::CurrentUser, kKey, "n" + std::to_string(i), v), ERR_SUCCESS) << i;
    EXPECT_EQ(v, i);
  }
  // The store still takes writes after the crash.
  EXPECT_EQ(reg_set_dword(Hive::CurrentUser, kKey, "after", 1), ERR_SUCCESS);
}

TEST(Registry, EveryWriteIsSyncedToDiskBeforeItReturns) {
  // An operating-system crash must not roll back a write that has returned: each commit syncs.
  SqliteSyncCounter counter;
  TempRoot root;
  // Creating the key first keeps the syncs of setting up the store out of the counts below.
  ASSERT_EQ(reg_create_key(Hive::CurrentUser, kKey), ERR_SUCCESS);
  for (uint32_t i = 0; i < 3; ++i) {
    const int before = counter.syncs();
    ASSERT_EQ(reg_set_dword(Hive::CurrentUser, kKey, "v" + std::to_string(i), i), ERR_SUCCESS);
    // Only an increase is asked for, because the number of syncs in one commit is SQLite's own
    // affair.
    EXPECT_GT(counter.syncs(), before) << i;
  }
}
