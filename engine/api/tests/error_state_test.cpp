/*
 * Tests the error state that the engine's exceptions leave behind: a type, an accumulated message
 * and a log on disk. The tests throw, then read type and message through the static Tdll_exception
 * calls and the log from the test root. That state outlives the caught exception, hence the
 * clear() in SetUp and between cases. Clearing does not touch the log, so its records add up over
 * a whole test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine_api/debug.h"
#include "engine_api/exceptions.h"
#include "test_root.h"

namespace {

class ErrorStateTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    Tdll_exception::clear();
  }
  // The records of c:\except.log, each without its NUL terminator.
  std::vector<std::string> log_records() const {
    const std::string bytes = read_file("c/except.log");
    std::vector<std::string> records;
    size_t start = 0;
    // Each pass takes the bytes up to the next NUL, so "a\0b\0" gives "a" and "b". A tail without
    // a NUL fails the test and ends the loop, as it offers no next start.
    while (start < bytes.size()) {
      const size_t nul = bytes.find('\0', start);
      EXPECT_NE(nul, std::string::npos) << "record without its NUL terminator";
      if (nul == std::string::npos) break;
      records.push_back(bytes.substr(start, nul - start));
      start = nul + 1;
    }
    return records;
  }
  // The text of a record after its 25-character time text and ": ".
  static std::string record_text(const std::string& record) {
    // The time text ends with the line feed at index 24 and the separator fills 25 and 26, so the
    // text starts at 27.
    EXPECT_GE(record.size(), 27u);
    EXPECT_EQ(record[24], '\n');
    EXPECT_EQ(record.substr(25, 2), ": ");
    return record.size() >= 27 ? record.substr(27) : std::string();
  }
};

TEST_F(ErrorStateTest, ClearEmptiesTheState) {
  Tdll_exception::set_exception_type(3);
  Tdll_exception::add("x");
  Tdll_exception::clear();
  EXPECT_EQ(Tdll_exception::error_type(), -1);
  EXPECT_STREQ(Tdll_exception::error_message(), "");
}

TEST_F(ErrorStateTest, LarkmoorRecordsTypeMessageAndLogRecord) {
  EXPECT_THROW(throw Xlarkmoor("A"), Xlarkmoor);
  EXPECT_EQ(Tdll_exception::error_type(), 0);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nA");
  const auto records = log_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(record_text(records[0]), "A");
  // The time text has the form of ctime: "Sat Jul 12 10:15:00 2003\n".
  const std::string& r = records[0];
  EXPECT_EQ(r[3], ' ');
  EXPECT_EQ(r[7], ' ');
  EXPECT_EQ(r[13], ':');
  EXPECT_EQ(r[16], ':');
}

TEST_F(ErrorStateTest, SubclassTypesAndAccumulation) {
  struct Case {
    int expected_type;
    // A plain function pointer is enough because the lambdas below capture nothing, and it lets
    // one loop throw five different types.
    void (*raise)();
  };
  const Case cases[] = {
      {1, [] { throw Xfatal("f"); }},
      {2, [] { throw Xinvalid_data("d"); }},
      {3, [] { throw Xinvalid_operation("o"); }},
      {4, [] { throw Xio("i"); }},
      {5, [] { throw Xout_of_bounds("b"); }},
  };
  for (const Case& c : cases) {
    Tdll_exception::clear();
    try {
      c.raise();
      // Reached only when the case did not throw; FAIL() then leaves the test at once.
      FAIL() << "nothing raised";
    } catch (const Xlarkmoor&) {
    }
    EXPECT_EQ(Tdll_exception::error_type(), c.expected_type);
  }
  // Xio then Xlarkmoor: the type stays 4 and both entries stay, oldest first.
  Tdll_exception::clear();
  try { throw Xio("B"); } catch (const Xio&) {}
  try { throw Xlarkmoor("C"); } catch (const Xlarkmoor&) {}
  // From a cleared state Xlarkmoor records type 0, but here it does not replace the 4 that is
  // already set.
  EXPECT_EQ(Tdll_exception::error_type(), 4);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nB\nC");
  // Five throws in the loop and two after it make seven records, in spite of the clear() calls
  // between them.
  EXPECT_EQ(log_records().size(), 7u);
}

TEST_F(ErrorStateTest, FileAndLineFormKeepsTheType) {
  // The file and line go into the message only: the log record holds the bare text, and the type
  // stays at the cleared -1.
  try { throw Xlarkmoor("D", "main", 12); } catch (const Xlarkmoor&) {}
  EXPECT_EQ(Tdll_exception::error_type(), -1);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nmain[12]:D");
  const auto records = log_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(record_text(records[0]), "D");
}

TEST_F(ErrorStateTest, NameMessageLocationForm) {
  // The message spreads name, text and location over two lines, while the log gets name and text
  // run together and no location.
  try { throw Xlarkmoor("N", std::string("M"), "L"); } catch (const Xlarkmoor&) {}
  EXPECT_STREQ(Tdll_exception::error_message(), "\nN: M\nL");
  const auto records = log_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(record_text(records[0]), "NM");
}

TEST_F(ErrorStateTest, EntryThatDoesNotFitIsDropped) {
  // One entry of 2039 characters fills 2040 bytes with its line feed.
  Tdll_exception::add(std::string(2039, 'x').c_str());
  ASSERT_EQ(std::strlen(Tdll_exception::error_message()), 2040u);
  Tdll_exception::add("1234567");  // 2040 + 1 + 7 = 2048: no room for the NUL
  EXPECT_EQ(std::strlen(Tdll_exception::error_message()), 2040u);
  // 2040 + 1 + 6 = 2047 characters, which fill 2048 bytes with the NUL. This fits only if the
  // dropped entry left nothing behind.
  Tdll_exception::add("123456");
  EXPECT_EQ(std::strlen(Tdll_exception::error_message()), 2047u);
  // A full message still gets its log record and its type.
  try { throw Xio("late"); } catch (const Xio&) {}
  EXPECT_EQ(Tdll_exception::error_type(), 4);
  EXPECT_EQ(std::strlen(Tdll_exception::error_message()), 2047u);
  // The add() calls above write no log record, so the single one comes from the exception.
  EXPECT_EQ(log_records().size(), 1u);
}

TEST_F(ErrorStateTest, CopyingAnExceptionWritesNothing) {
  try {
    throw Xinvalid_data("E");
  } catch (const Xinvalid_data& caught) {
    // Clearing after the throw but before the copies means that anything a copy constructor
    // recorded would show in the checks below. The one log record expected there is the throw's
    // own.
    Tdll_exception::clear();
    Xinvalid_data copy(caught);
    Xlarkmoor base_copy(caught);
    (void)copy;
    (void)base_copy;
  }
  EXPECT_EQ(Tdll_exception::error_type(), -1);
  EXPECT_STREQ(Tdll_exception::error_message(), "");
  EXPECT_EQ(log_records().size(), 1u);
}

TEST_F(ErrorStateTest, ErrorObjectReadsAndClearsTheState) {
  Tdll_exception_api* error = new Tdll_exception_api();
  EXPECT_EQ(error->exception_type(), -1);
  try { throw Xout_of_bounds("Invalid id."); } catch (const Xlarkmoor&) {}
  EXPECT_EQ(error->exception_type(), 5);
  EXPECT_STREQ(error->error_message(), "\nInvalid id.");
  // With type 5 recorded this call must still return normally; an exception from it would fail the
  // test before clear() is reached.
  error->cause_exception();
  error->clear();
  EXPECT_EQ(error->exception_type(), -1);
  EXPECT_STREQ(error->error_message(), "");
  error->api_destroy();
}

TEST_F(ErrorStateTest, LogWriteFailureIsIgnored) {
  // The drive folder is a file, so the log cannot be opened; the exception is raised regardless.
  std::ofstream(root_ + "/c") << "not a folder";
  EXPECT_THROW(throw Xio("still raised"), Xio);
  EXPECT_EQ(Tdll_exception::error_type(), 4);
}

TEST_F(ErrorStateTest, ProcessesLoggingAtOnceKeepEveryRecord) {
  // Four processes append 150 records each to the same log, so 600 different texts must come back.
  constexpr int kProcesses = 4, kRecords = 150;
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t kid = ::fork();
    ASSERT_GE(kid, 0);
    // The child leaves through _exit(), so it neither runs the fixture's TearDown on the shared
    // folder nor goes on with the remaining tests.
    if (kid == 0) {
      for (int i = 0; i < kRecords; ++i)
        update_exception_file(nullptr, ("process " + std::to_string(p) + " record " +
                                        std::to_string(i)).c_str());
      ::_exit(0);
    }
    kids.push_back(kid);
  }
  // All children have to finish before the log is read, or records could still be missing from it.
  for (const pid_t kid : kids) {
    int status = 0;
    ASSERT_EQ(::waitpid(kid, &status, 0), kid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Every text is unique, so a lost or overwritten record lowers the size of the set. Records
  // mixed into each other would also fail the form checks in record_text().
  std::set<std::string> texts;
  for (const std::string& record : log_records()) texts.insert(record_text(record));
  EXPECT_EQ(texts.size(), size_t{kProcesses * kRecords});
  EXPECT_EQ(texts.count("process 3 record 149"), 1u);
}

TEST_F(ErrorStateTest, StartupLogRecordsAreSeparatedByNul) {
  update_log_file("Dec 13 2026", "first", "engine.cpp", 7);
  update_log_file("Dec 13 2026", "second", "engine.cpp", 8);
  const std::string bytes = read_file("c/vldrinit.log");
  const size_t nul = bytes.find('\0');
  ASSERT_NE(nul, std::string::npos);
  const std::string first = bytes.substr(0, nul);
  // The date and a blank take 12 characters and the time 24, which puts the line feed at 36 and
  // the text at 12 + 27 = 39.
  EXPECT_EQ(first.substr(0, 12), "Dec 13 2026 ");
  EXPECT_EQ(first.substr(12 + 24, 3), "\n: ");
  EXPECT_EQ(first.substr(12 + 27), "first in File: engine.cpp at line 7\n");
  EXPECT_EQ(bytes.back(), '\0');
  // Searching from the first NUL onwards proves that the second record follows the first.
  EXPECT_NE(bytes.find("second in File: engine.cpp at line 8\n", nul), std::string::npos);
}

}  // namespace
