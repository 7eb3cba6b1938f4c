// The library's dynamic symbol table: the database exports and nothing of the code linked into it.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace {

TEST(kvdb_exports, only_the_database_exports_are_visible) {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  std::string lib = std::string(build != nullptr ? build : "..") + "/lib/libkvdb.so";
  std::set<std::string> names = platform::defined_dynamic_symbols(lib);
  ASSERT_FALSE(names.empty()) << lib;
  EXPECT_TRUE(names.count("Open_DB"));
  EXPECT_TRUE(names.count("Create_DB"));
  // The install interface's factory is the one other export the library may carry.
  for (const std::string& n : names)
    EXPECT_TRUE(n == "Open_DB" || n == "Create_DB" || n == "create_installint") << n;
}

}  // namespace
