#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "kvutil/filepointer.h"
#include "platform/files.h"
#include "platform/test_support.h"

namespace {

// The accounts live for the whole process: each test starts them from a known budget.
void reset_accounts() {
  for (int32_t a = 0; a < 4; ++a) Set_File_Space(a, 0x40000000);
}

struct FileReleaser {
  void operator()(Ifile_pointer* f) const { f->DestroySelf(); }
};
using FilePtr = std::unique_ptr<Ifile_pointer, FileReleaser>;

// Once an account's budget is set, a further call sets the balance itself.
void set_balance(int32_t account, int32_t balance) { Set_File_Space(account, balance); }

// Before its budget is set an account counts what was charged; the first budget takes that off.
// The accounts are process-wide, so this runs in a freshly started child process.
TEST(FileSpace, ChargesBeforeTheBudgetIsSet) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::TempRoot root;
  ASSERT_TRUE(platform::create_directories("C:\\"));
  ASSERT_TRUE(platform::write_whole_file("C:\\two.dat", std::string(2000, 'y')));
  EXPECT_EXIT(
      {
        bool ok = true;
        // Mapped without a budget: 4096 counted on account 1.
        Ifile_pointer* f = _create_file_pointer("C:\\two.dat");
        ok &= static_cast<void*>(*f) != nullptr && f->get_last_error().Code == 0;
        f->DestroySelf();
        ok &= File_Space_For(Mapped_Static_Size, 4096);  // 8192 counted now
        Set_File_Space(Mapped_Static_Size, 10000);        // balance 1808
        ok &= !File_Space_For(Mapped_Static_Size, 1809);
        // No room to map 4096: read into memory on account 3 (counting, not yet set).
        f = _create_file_pointer("C:\\two.dat");
        ok &= static_cast<void*>(*f) != nullptr && f->get_last_error().Code == 0;
        f->DestroySelf();
        ok &= File_Space_For(Mapped_Static_Size, 1808);
        ok &= !File_Space_For(Mapped_Static_Size, 1);
        Set_File_Space(Local_Static_Size, 2001);  // 2000 counted: balance 1
        ok &= !File_Space_For(Local_Static_Size, 2) && File_Space_For(Local_Static_Size, 1);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A negative amount gives bytes back: the room grows again, but never beyond the budget.
TEST(FileSpace, GivingBackNeverExceedsTheBudget) {
  reset_accounts();
  Set_File_Space(Mapped_Index_Size, 8192);
  const struct {
    int32_t bytes;
    bool fits;
  } steps[] = {
      {8192, true}, {1, false}, {-4096, true}, {4096, true}, {1, false},
      {-20000, true},  // more than was charged: the room is the budget again
      {8192, true}, {1, false},
  };
  for (const auto& step : steps)
    EXPECT_EQ(step.fits, File_Space_For(Mapped_Index_Size, step.bytes)) << step.bytes;
}

// Before the budget is set, what was given back comes off the count of charges, which never goes
// below zero; the budget then takes off only what is still charged. In a child process, since the
// accounts are process-wide.
TEST(FileSpace, GivingBackBeforeTheBudgetIsSet) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool ok = File_Space_For(Local_Index_Size, 3000);  // 3000 counted
        ok &= File_Space_For(Local_Index_Size, -1000);     // 2000
        Set_File_Space(Local_Index_Size, 5000);            // room 3000
        ok &= File_Space_For(Local_Index_Size, 3000) && !File_Space_For(Local_Index_Size, 1);
        ok &= File_Space_For(Local_Static_Size, 100);
        ok &= File_Space_For(Local_Static_Size, -5000);  // 0 counted, not -4900
        Set_File_Space(Local_Static_Size, 10);
        ok &= File_Space_For(Local_Static_Size, 10) && !File_Space_For(Local_Static_Size, 1);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FileSpace, BudgetsAndCharges) {
  reset_accounts();
  Set_File_Space(2, 4096);
  EXPECT_TRUE(File_Space_For(2, 4096));
  EXPECT_FALSE(File_Space_For(2, 1));
  EXPECT_TRUE(File_Space_For(2, 0));

  // Outside 0 to 3: nothing set, nothing charged.
  Set_File_Space(4, 100);
  Set_File_Space(-1, 100);
  EXPECT_FALSE(File_Space_For(4, 1));
  EXPECT_FALSE(File_Space_For(-1, 1));
}

TEST(FilePointer, MapsWhileTheBudgetLastsThenReads) {
  platform::TempRoot root;
  ASSERT_TRUE(platform::create_directories("C:\\works"));
  const std::string content(2000, 'x');
  ASSERT_TRUE(platform::write_whole_file("C:\\works\\small.dat", content));

  reset_accounts();
  set_balance(Mapped_Static_Size, 1808);  // a 2000-byte file needs 4096 of mapping budget
  set_balance(Local_Static_Size, 2000);
  FilePtr read_in(_create_file_pointer("C:\\works\\small.dat"));
  EXPECT_EQ(read_in->get_last_error(), (TUEC{0, 0}));
  ASSERT_NE(static_cast<void*>(*read_in), nullptr);
  EXPECT_EQ(std::memcmp(static_cast<void*>(*read_in), content.data(), content.size()), 0);
  EXPECT_EQ(read_in->size(), 2000u);
  EXPECT_EQ(static_cast<char*>(*read_in + 10)[0], 'x');
  EXPECT_NE(read_in->get_handle(), nullptr);
  EXPECT_FALSE(File_Space_For(Local_Static_Size, 1));  // the read took all of it

  // Neither budget has room: no data, the not-enough-memory code.
  FilePtr refused(_create_file_pointer("C:\\works\\small.dat"));
  EXPECT_EQ(static_cast<void*>(*refused), nullptr);
  EXPECT_EQ(refused->get_last_error(), (TUEC{0, 8}));

  set_balance(Mapped_Static_Size, 4096);
  FilePtr mapped(_create_file_pointer("C:\\works\\small.dat"));
  EXPECT_EQ(mapped->get_last_error(), (TUEC{0, 0}));
  ASSERT_NE(static_cast<void*>(*mapped), nullptr);
  EXPECT_EQ(std::memcmp(static_cast<void*>(*mapped), content.data(), content.size()), 0);
  EXPECT_FALSE(File_Space_For(Mapped_Static_Size, 1));

  FilePtr missing(_create_file_pointer("C:\\works\\missing.dat"));
  EXPECT_EQ(missing->get_last_error(), (TUEC{0, 2}));
  EXPECT_EQ(static_cast<void*>(*missing), nullptr);
  EXPECT_EQ(*missing + 5, nullptr);
  reset_accounts();
}

// A closed file gives its charge back to the budget it came from: a budget with room for one
// file opens it any number of times in turn, mapped or read into memory. A charge taken before
// the budget was set again stays with the old budget.
TEST(FileSpace, ClosedFilesGiveTheirChargeBack) {
  platform::TempRoot root;
  ASSERT_TRUE(platform::create_directories("C:\\works"));
  ASSERT_TRUE(platform::write_whole_file("C:\\works\\small.dat", std::string(2000, 'z')));
  struct Case {
    const char* name;
    int32_t mapped;
    int32_t local;
  } cases[] = {
      {"mapped", 4096, 0},
      {"read into memory", 0, 2000},
  };
  for (const Case& c : cases) {
    reset_accounts();
    set_balance(Mapped_Static_Size, c.mapped);
    set_balance(Local_Static_Size, c.local);
    for (int round = 0; round < 5; ++round) {
      FilePtr file(_create_file_pointer("C:\\works\\small.dat"));
      ASSERT_NE(static_cast<void*>(*file), nullptr) << c.name << " round " << round;
      // While it is open a second one finds no room.
      FilePtr second(_create_file_pointer("C:\\works\\small.dat"));
      EXPECT_EQ(second->get_last_error(), (TUEC{0, 8})) << c.name;
    }
    // Everything was given back, and no more.
    EXPECT_FALSE(File_Space_For(Mapped_Static_Size, c.mapped + 1)) << c.name;
    EXPECT_FALSE(File_Space_For(Local_Static_Size, c.local + 1)) << c.name;
  }

  reset_accounts();
  set_balance(Mapped_Static_Size, 4096);
  FilePtr old(_create_file_pointer("C:\\works\\small.dat"));
  ASSERT_NE(static_cast<void*>(*old), nullptr);
  set_balance(Mapped_Static_Size, 4096);
  old.reset();
  EXPECT_TRUE(File_Space_For(Mapped_Static_Size, 4096));
  EXPECT_FALSE(File_Space_For(Mapped_Static_Size, 1));
  reset_accounts();
}

TEST(FileMatch, Patterns) {
  Tfilmatch_base* m = _create_filmatch();
  struct Case {
    const char* pattern;
    const char* text;
    int32_t result;
  };
  const Case cases[] = {
      {"*.KSR", "NOTES.KSR", 1},  {"*.KSR", "NOTES.KS", 3},  {"a?c", "ab", 3},
      {"[!a]x", "bx", 1},         {"[]", "a", 6},            {"[^a]x", "ax", 4},
      {"abc", "abd", 5},          {"ab", "abc", 2},          {"a*", "a", 1},
      {"*", "", 1},               {"a*b*c", "aXXbYYc", 1},   {"a*b*c", "aXXbYY", 3},
      {"[a-c]*", "bzz", 1},       {"[c-a]", "b", 1},         {"[a\\]]", "]", 1},
      {"[a-", "a", 6},            {"[ab", "b", 6},           {"a\\b", "a\\b", 1},
      {"*?x", "x", 3},            {"*[0-9]", "page7", 1},    {"*.*", "name", 3},
      {"A*", "abc", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m->match_result(c.pattern, c.text), c.result) << c.pattern << " / " << c.text;
    EXPECT_EQ(m->match(c.pattern, c.text), c.result == 1) << c.pattern << " / " << c.text;
  }
  EXPECT_TRUE(m->has_wildcards("a[b"));
  EXPECT_TRUE(m->has_wildcards("*"));
  EXPECT_FALSE(m->has_wildcards("plain.txt"));

  struct Check {
    const char* pattern;
    int32_t error;
  };
  const Check checks[] = {{"a[bc]d", 0}, {"[]", -4}, {"[ab", -3}, {"[a\\", -1},
                          {"[a-]", -2},  {"[a-", -2}, {"[!a]", -5}, {"[a\\-]", 0},
                          {"x\\", 0}};
  for (const Check& c : checks) {
    int32_t error = 99;
    EXPECT_EQ(m->check_pattern(c.pattern, error), c.error == 0) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
  }
  m->DestroySelf();
}

}  // namespace
