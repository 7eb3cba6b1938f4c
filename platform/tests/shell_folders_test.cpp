/*
 * Tests that shell folders are Windows paths built from the USER variable, or from "All Users" for
 * the common ones. USER is set anew for each case and put back after it.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "platform/shell_folders.h"

using namespace platform;

namespace {

// Sets USER for the life of the object.
class User {
 public:
  explicit User(const char* name) {
    // The old value is copied before setenv, which may invalidate the pointer. The comma makes
    // both assignments depend on the if.
    if (const char* old = ::getenv("USER")) old_ = old, had_ = true;
    ::setenv("USER", name, 1);
  }
  ~User() {
    if (had_)
      ::setenv("USER", old_.c_str(), 1);
    else
      ::unsetenv("USER");
  }

 private:
  std::string old_;
  // Tells a USER that was unset from one that was empty, so that the destructor restores either.
  bool had_ = false;
};

}  // namespace

TEST(ShellFolders, FoldersOfTheUserAndOfAllUsers) {
  struct Case {
    const char* user;
    ShellFolder folder;
    const char* path;
  } cases[] = {
      {"tester", ShellFolder::Desktop, "C:\\Documents and Settings\\tester\\Desktop"},
      {"tester", ShellFolder::DesktopDirectory, "C:\\Documents and Settings\\tester\\Desktop"},
      {"tester", ShellFolder::CommonDesktopDirectory, "C:\\Documents and Settings\\All Users\\Desktop"},
      {"tester", ShellFolder::Programs, "C:\\Documents and Settings\\tester\\Start Menu\\Programs"},
      {"tester", ShellFolder::CommonPrograms,
       "C:\\Documents and Settings\\All Users\\Start Menu\\Programs"},
      {"a/b", ShellFolder::Desktop, ""},  // no folder name: the system cannot name the folder
      {"..", ShellFolder::Programs, ""},
      {"..", ShellFolder::CommonPrograms, "C:\\Documents and Settings\\All Users\\Start Menu\\Programs"},
  };
  for (const Case& c : cases) {
    // Common folders do not depend on USER, so even ".." leaves them unchanged.
    User user(c.user);
    EXPECT_EQ(shell_folder_path(c.folder), c.path) << c.user;
  }
}
