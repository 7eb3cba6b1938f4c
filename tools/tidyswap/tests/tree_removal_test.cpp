// Removing files and folder trees.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/test_support.h"
#include "tree_removal.h"

namespace {

namespace fs = std::filesystem;

// Builds small folder trees under a temporary root and checks what removal through drive paths
// such as "C:\\tree" takes away and what it leaves. Touch makes the files, parent folders first,
// through native paths; the tidyswap calls get the drive form of the same place, where the folder
// "c" under the root stands for C:. The checks then look at the native side again, so a wrong
// mapping of paths would show up too. The refusal test also compares a listing by Files_Under
// before and after each call.
void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

TEST(tidyswap_removal, trees_go_whole_but_links_out_of_them_are_not_followed) {
  platform::TempRoot root;
  Touch(root.native("outside/keep.txt"));
  Touch(root.native("c/tree/a/b/file.txt"));
  Touch(root.native("c/tree/top.txt"));
  // The link sits inside a subfolder, so the removal meets it halfway down the tree. Going through
  // it would delete outside/keep.txt.
  fs::create_directory_symlink(root.native("outside"), root.native("c/tree/a/link"));
  EXPECT_TRUE(tidyswap::Remove_Tree("C:\\tree"));
  EXPECT_FALSE(fs::exists(root.native("c/tree")));
  EXPECT_TRUE(fs::exists(root.native("outside/keep.txt")));

  Touch(root.native("c/tree2/sub/file.txt"));
  fs::create_directory_symlink(root.native("outside"), root.native("c/tree2/link"));
  tidyswap::Delete_Contents("C:\\tree2");
  // The folder itself has to survive Delete_Contents: is_empty throws when the path does not
  // exist.
  EXPECT_TRUE(fs::is_empty(root.native("c/tree2")));
  EXPECT_TRUE(fs::exists(root.native("outside/keep.txt")));

  // A link given as the item itself is removed as a link.
  fs::create_directory_symlink(root.native("outside"), root.native("c/tree2/Data"));
  tidyswap::Delete_Item("C:\\tree2", "\\Data");
  EXPECT_FALSE(fs::exists(root.native("c/tree2/Data")));
  EXPECT_TRUE(fs::exists(root.native("outside/keep.txt")));
}

TEST(tidyswap_removal, remove_tree_fails_on_missing_paths_and_files) {
  platform::TempRoot root;
  Touch(root.native("c/file.txt"));
  // The code tells the cases apart: ERR_FILE_NOT_FOUND when just the last part of the path is
  // missing, ERR_PATH_NOT_FOUND when a folder above it is missing or when the path names a file.
  EXPECT_FALSE(tidyswap::Remove_Tree("C:\\file.txt"));
  EXPECT_EQ(platform::last_error(), platform::ERR_PATH_NOT_FOUND);
  EXPECT_FALSE(tidyswap::Remove_Tree("C:\\missing"));
  EXPECT_EQ(platform::last_error(), platform::ERR_FILE_NOT_FOUND);
  EXPECT_FALSE(tidyswap::Remove_Tree("C:\\no\\such\\folder"));
  EXPECT_EQ(platform::last_error(), platform::ERR_PATH_NOT_FOUND);
  // Items: a file is deleted, "C:" and "." are refused.
  tidyswap::Delete_Item("C:", "\\file.txt");
  EXPECT_FALSE(fs::exists(root.native("c/file.txt")));
  Touch(root.native("c/keep.txt"));
  tidyswap::Delete_Item("C:", "");
  tidyswap::Delete_Item(".", "");
  EXPECT_TRUE(fs::exists(root.native("c/keep.txt")));
}

// Every file under a native folder, relative to it.
std::set<std::string> Files_Under(const std::string& folder) {
  std::set<std::string> files;
  // Directory links are not descended into by default, so files behind a link do not count. Empty
  // folders leave no trace in the set either.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), folder).string());
  return files;
}

TEST(tidyswap_removal, paths_that_lead_out_of_the_drive_folders_are_refused) {
  platform::TempRoot root;
  // Outside every drive folder: a Larkmoor tree and a shortcut, reached through a link in C:
  // and through a drive folder that is itself a link.
  Touch(root.native("elsewhere/Larkmoor/Veldaro 4/Program/kavrel.exe"));
  Touch(root.native("elsewhere/Veldaro 4.lnk"));
  fs::create_directories(root.native("c"));
  fs::create_directory_symlink(root.native("elsewhere"), root.native("c/Linked"));
  fs::create_directory_symlink(root.native("elsewhere"), root.native("e"));
  // Taken once, before the first call. The cases share one tree, so a case that deleted something
  // would make the later ones fail as well.
  const std::set<std::string> outside = Files_Under(root.native("elsewhere"));
  // A refusal reports the real place with links resolved, and the temporary root may itself be
  // reached through a link; canonical makes the two comparable.
  const std::string lands = fs::canonical(root.native("elsewhere")).string();

  struct Case {
    const char* refused;
    std::function<void()> remove;
    const char* lands_at;
  } cases[] = {
      {"C:\\Linked\\Larkmoor",
       [] {
         EXPECT_FALSE(tidyswap::Remove_Tree("C:\\Linked\\Larkmoor"));
         EXPECT_EQ(platform::last_error(), platform::ERR_ACCESS_DENIED);
       },
       "/Larkmoor"},
      {"C:\\Linked\\Larkmoor", [] { tidyswap::Delete_Contents("C:\\Linked\\Larkmoor"); }, "/Larkmoor"},
      {"C:\\Linked\\Larkmoor", [] { tidyswap::Delete_Item("C:\\Linked", "\\Larkmoor"); }, "/Larkmoor"},
      {"C:\\Linked\\Veldaro 4.lnk", [] { tidyswap::Delete_Item("C:\\Linked", "\\Veldaro 4.lnk"); },
       "/Veldaro 4.lnk"},
      {"C:\\Linked\\Veldaro 4.lnk", [] { tidyswap::Delete_File("C:\\Linked\\Veldaro 4.lnk"); },
       "/Veldaro 4.lnk"},
      {"E:\\Larkmoor", [] { EXPECT_FALSE(tidyswap::Remove_Tree("E:\\Larkmoor")); }, "/Larkmoor"},
  };
  for (const Case& c : cases) {
    c.remove();
    EXPECT_EQ(Files_Under(root.native("elsewhere")), outside) << c.refused;
    // Taking the refusals has to empty the list as well: the next case again expects exactly one.
    const std::vector<tidyswap::Refusal> refusals = tidyswap::Take_Refusals();
    // ASSERT rather than EXPECT, because refusals[0] must not be read from an empty vector.
    ASSERT_EQ(refusals.size(), 1u) << c.refused;
    EXPECT_EQ(refusals[0].path, c.refused);
    EXPECT_EQ(refusals[0].lands, lands + c.lands_at);
  }

  // Nothing there through the link: nothing to refuse, the path is missing.
  EXPECT_FALSE(tidyswap::Remove_Tree("C:\\Linked\\Missing"));
  EXPECT_EQ(platform::last_error(), platform::ERR_FILE_NOT_FOUND);
  EXPECT_TRUE(tidyswap::Take_Refusals().empty());

  // A link from one drive into another stays inside: the tree it leads to goes.
  Touch(root.native("d/Apps/Larkmoor/Veldaro 4/Vak.dat"));
  fs::create_directory_symlink(root.native("d/Apps"), root.native("c/Apps"));
  EXPECT_TRUE(tidyswap::Remove_Tree("C:\\Apps\\Larkmoor"));
  EXPECT_FALSE(fs::exists(root.native("d/Apps/Larkmoor")));
  EXPECT_TRUE(tidyswap::Take_Refusals().empty());
}

}  // namespace
