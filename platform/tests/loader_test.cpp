/*
 * Loads, queries and frees a small test library by its Windows name, so libplattest.so has to
 * stand in the lib folder next to the program's own. Successful loads are paired with
 * free_library, since a handle counts references. Failures are checked by error code as well as by
 * the null result.
 */
#include <gtest/gtest.h>

#include "platform/loader.h"
#include "platform/process.h"

using namespace platform;

TEST(Loader, LoadsByWindowsNameInAnyCase) {
  for (const char* name : {"plattest.dll", "PLATTEST.DLL", "PlatTest", "libplattest.so"}) {
    // Starts at a value other than ERR_SUCCESS, so the check below shows that a successful load
    // writes the code.
    uint32_t err = 99;
    LibraryHandle h = load_library(name, &err);
    ASSERT_NE(h, nullptr) << name << ": " << last_loader_message();
    EXPECT_EQ(err, ERR_SUCCESS);
    auto fn = get_proc<int (*)(int)>(h, "plattest_answer");
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(20), 41);
    EXPECT_TRUE(free_library(h));
  }
  EXPECT_EQ(library_file_for("PlatTest.DLL"), program_dir() + "/../lib/libplattest.so");
}

TEST(Loader, ReferenceCountedUnload) {
  LibraryHandle a = load_library("plattest.dll");
  LibraryHandle b = load_library("PLATTEST.DLL");
  ASSERT_NE(a, nullptr);
  // Both spellings lead to one library, hence one handle with two references; each load needs its
  // own free.
  EXPECT_EQ(a, b);
  EXPECT_TRUE(free_library(a));
  // Still loaded through the second reference.
  EXPECT_NE(get_proc_address(b, "plattest_answer"), nullptr);
  EXPECT_TRUE(free_library(b));
}

TEST(Loader, RefusesPathsAndReportsMissingThings) {
  struct Case {
    const char* name;
    uint32_t code;
  } cases[] = {
      {"../lib/plattest.dll", ERR_INVALID_NAME},
      {"/usr/lib/x86_64-linux-gnu/libz.so", ERR_INVALID_NAME},
      {"C:\\windows\\system32\\kernel32.dll", ERR_INVALID_NAME},
      {"sub\\plattest.dll", ERR_INVALID_NAME},
      {"", ERR_INVALID_NAME},
      {"..", ERR_INVALID_NAME},
      {"nosuchlibrary.dll", ERR_MOD_NOT_FOUND},
  };
  // Anything with a folder part is refused as a name, with either kind of slash, before the
  // question of whether it exists; only a plain name can end as not found.
  for (const auto& c : cases) {
    uint32_t err = 0;
    EXPECT_EQ(load_library(c.name, &err), nullptr) << c.name;
    EXPECT_EQ(err, c.code) << c.name;
  }
  LibraryHandle h = load_library("plattest.dll");
  ASSERT_NE(h, nullptr);
  uint32_t err = 0;
  EXPECT_EQ(get_proc_address(h, "no_such_symbol", &err), nullptr);
  EXPECT_EQ(err, ERR_PROC_NOT_FOUND);
  // A null handle has its own code, distinct from a symbol missing in a loaded library.
  EXPECT_EQ(get_proc_address(nullptr, "plattest_answer", &err), nullptr);
  EXPECT_EQ(err, ERR_INVALID_HANDLE);
  free_library(h);
}
