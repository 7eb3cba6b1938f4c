// The engine library as a client loads it: loading builds the global objects in their order,
// unloading frees them in the reverse order, twice in one process; the store's exports are found
// by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kvpdm/pdm.h"
#include "platform/loader.h"
#include "platform/test_support.h"

namespace {

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EngineLoad, GlobalsAreBuiltAndFreedInOrderTwice) {
  platform::TempRoot root;
  const std::string trace = root.native("globals.txt");
  setenv("VELDARO_TRACE_GLOBALS", trace.c_str(), 1);
  const std::string file = platform::library_file_for("kavrel.dll");
  ASSERT_FALSE(file.empty());

  for (int round = 0; round < 2; ++round) {
    platform::LibraryHandle library = platform::load_library("kavrel.dll");
    ASSERT_NE(library, nullptr) << platform::last_loader_message();
    auto create_directory =
        platform::get_proc<IReference_Work_Directory* (*)()>(library, "_create_rw_directory");
    ASSERT_NE(create_directory, nullptr);
    IReference_Work_Directory* directory = create_directory();
    ASSERT_NE(directory, nullptr);
    // Right after load the manager holds no work.
    EXPECT_EQ(0xFFFFFFFFu, directory->get_rw_index("Anything"));
    directory->DestroySelf();
    EXPECT_TRUE(platform::free_library(library));
    // The library is gone from the process, so the next load starts it afresh.
    void* still = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(nullptr, still) << round;
    if (still) dlclose(still);
  }
  unsetenv("VELDARO_TRACE_GLOBALS");

  const std::vector<std::string> once = {
      "build EngineVersion",         "build KarReferenceWork",     "build SettingsReferenceWork",
      "build PersistentDataManager", "build BibleInfo",            "build Cache",
      "build ReferenceWorkManager",  "build CommentaryManager",    "build CrossReference",
      "free CrossReference",         "free CommentaryManager",     "free ReferenceWorkManager",
      "free Cache",                  "free BibleInfo",             "free SettingsReferenceWork",
      "free KarReferenceWork",       "free PersistentDataManager"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(twice, lines_of(trace));
}

TEST(EngineLoad, StoreExportsAreFound) {
  platform::TempRoot root;
  platform::LibraryHandle library = platform::load_library("kavrel.dll");
  ASSERT_NE(library, nullptr) << platform::last_loader_message();
  for (const char* name :
       {"_create_rw_directory", "_create_versionint", "_create_vrarray", "_create_cache",
        "_create_dictint", "create_compressor_default", "create_compressor_level",
        "create_comnconv"})
    EXPECT_NE(platform::get_proc_address(library, name), nullptr) << name;
  platform::free_library(library);
}

}  // namespace
