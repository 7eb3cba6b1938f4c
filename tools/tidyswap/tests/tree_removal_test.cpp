// Removing files and folder trees.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/test_support.h"
#include "tree_removal.h"

namespace {

namespace fs = std::filesystem;

void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

TEST(tidyswap_removal, trees_go_whole_but_links_out_of_them_are_not_followed) {
  platform::TempRoot root;
  Touch(root.native("outside/keep.txt"));
  Touch(root.native("c/tree/a/b/file.txt"));
  Touch(root.native("c/tree/top.txt"));
  fs::create_directory_symlink(root.native("outside"), root.native("c/tree/a/link"));
  EXPECT_TRUE(tidyswap::Remove_Tree("C:\\tree"));
  EXPECT_FALSE(fs::exists(root.native("c/tree")));
  EXPECT_TRUE(fs::exists(root.native("outside/keep.txt")));

  Touch(root.native("c/tree2/sub/file.txt"));
  fs::create_directory_symlink(root.native("outside"), root.native("c/tree2/link"));
  tidyswap::Delete_Contents("C:\\tree2");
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

}  // namespace
