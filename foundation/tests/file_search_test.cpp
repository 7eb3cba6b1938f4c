/*
 * Runs file searches over a small tree in a temporary root and compares the paths found, their
 * order and the contents of the search record. A search starts with Find_First and a pattern, goes
 * on with the same call and an empty pattern, and has ended when the path comes back empty. The
 * record is set up with Find_Init beforehand and given back with Find_Close, and it carries the
 * state between the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/file_search.h"
#include "platform/files.h"
#include "platform/test_support.h"

using namespace foundation;

namespace {

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"C:\\Data", "C:\\Notes\\A", "C:\\Notes\\A\\Deep", "C:\\Notes\\B"})
      ASSERT_TRUE(platform::create_directories(folder));
    // The mixed case of the extensions lets the tests tell matching in any case from returning
    // names as they are stored.
    for (const char* file :
         {"C:\\Data\\one.dic", "C:\\Data\\two.DIC", "C:\\Data\\three.txt", "C:\\Notes\\top.txt",
          "C:\\Notes\\A\\a1.txt", "C:\\Notes\\A\\a2.doc", "C:\\Notes\\A\\Deep\\d.txt",
          "C:\\Notes\\B\\b.txt"})
      ASSERT_TRUE(platform::write_whole_file(file, "x"));
  }
  // Every match of a pattern, in the order of the search.
  std::vector<std::string> all(const std::string& pattern, char separator = ',') {
    TFind_Record find;
    Find_Init(find);
    find.Separator = separator;
    std::vector<std::string> found;
    std::string path;
    Find_First(pattern, find, path);
    // The limit keeps a search that never ends from hanging the test; the tree has far fewer
    // entries than 100.
    while (!path.empty() && found.size() < 100) {
      found.push_back(path);
      Find_First("", find, path);
    }
    Find_Close(find);
    return found;
  }
  platform::TempRoot root;
};

}  // namespace

TEST_F(SearchTest, Patterns) {
  using V = std::vector<std::string>;
  // A star in place of a folder stands for exactly one level, so top.txt and Deep\d.txt are not
  // found by it, while "..." takes in the folder itself and all depths below. A path comes back
  // with the drive as typed but the folder as stored: "c:\data" gives "c:\Data". A missing folder
  // simply finds nothing.
  struct Case {
    const char* pattern;
    V found;
  } cases[] = {
      {"C:\\Data\\*.DIC", {"C:\\Data\\one.dic", "C:\\Data\\two.DIC"}},
      {"c:\\data\\T*.*", {"c:\\Data\\three.txt", "c:\\Data\\two.DIC"}},
      {"C:\\Data\\*.none", {}},
      {"C:\\Missing\\*.*", {}},
      {"C:\\Data\\three.txt", {"C:\\Data\\three.txt"}},
      {"C:\\Data\\one.dic,C:\\Data\\three.txt", {"C:\\Data\\one.dic", "C:\\Data\\three.txt"}},
      {"C:\\nothing.x,C:\\Data\\three.txt", {"C:\\Data\\three.txt"}},
      {"C:\\Notes\\*\\*.txt", {"C:\\Notes\\A\\a1.txt", "C:\\Notes\\B\\b.txt"}},
      // Deeper matches first, then those of the folder itself.
      {"C:\\Notes\\...\\*.TXT",
       {"C:\\Notes\\A\\Deep\\d.txt", "C:\\Notes\\A\\a1.txt", "C:\\Notes\\B\\b.txt",
        "C:\\Notes\\top.txt"}},
      {"C:\\Notes\\A\\...\\*.doc", {"C:\\Notes\\A\\a2.doc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(all(c.pattern), c.found) << c.pattern;
}

TEST_F(SearchTest, SeparatorAndRecordContents) {
  // With no separator the whole text is one alternative.
  EXPECT_EQ(all("C:\\Data\\one.dic,C:\\Data\\three.txt", '\0'), std::vector<std::string>{});
  EXPECT_EQ(all("C:\\Data\\one.dic;C:\\Data\\three.txt", ';'),
            (std::vector<std::string>{"C:\\Data\\one.dic", "C:\\Data\\three.txt"}));

  TFind_Record find;
  Find_Init(find);
  std::string path;
  Find_First("C:\\Notes\\*", find, path);
  EXPECT_EQ(path, "C:\\Notes\\A");
  EXPECT_EQ(find.Name, "A");
  EXPECT_EQ(find.Attributes & FA_Directory, FA_Directory);
  Find_First("", find, path);
  EXPECT_EQ(path, "C:\\Notes\\B");
  Find_First("", find, path);
  EXPECT_EQ(path, "C:\\Notes\\top.txt");
  EXPECT_EQ(find.Attributes & FA_Directory, 0u);
  // SetUp writes a single byte into every file.
  EXPECT_EQ(find.Data.Current.size, 1u);
  Find_First("", find, path);
  EXPECT_EQ(path, "");
  Find_First("", find, path);  // stays ended
  EXPECT_EQ(path, "");
  Find_Close(find);
  Find_First("", find, path);  // nothing after a close
  EXPECT_EQ(path, "");
  // A record can be used again; the processor offers the same search.
  File_Processor()->Find("C:\\Data\\one.*", find, path);
  EXPECT_EQ(path, "C:\\Data\\one.dic");
}

TEST_F(SearchTest, NativePaths) {
  // A pattern in the host's own form, with forward slashes, gives its matches in that form too.
  const std::string base = root.native("c/Data");
  // Masks compare names in any case, as directory masks do.
  EXPECT_EQ(all(base + "/*.dic"),
            (std::vector<std::string>{base + "/one.dic", base + "/two.DIC"}));
  EXPECT_EQ(all(root.native("c") + "/*/three.*"),
            std::vector<std::string>{base + "/three.txt"});
}
