#include "tree_removal.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tidyswap {

namespace {

enum class Kind { Missing, Folder, Other };

Kind Kind_Of(const std::string& native) {
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return Kind::Missing;
  return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

// The entry names of a native folder other than "." and "..", read before anything is removed.
std::vector<std::string> Entries(const std::string& native) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(native.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  return names;
}

bool Fail_Errno() {
  platform::set_last_error(platform::win32_error_from_errno(errno));
  return false;
}

void Delete_Contents_Native(const std::string& native) {
  for (const std::string& name : Entries(native)) {
    const std::string path = native + "/" + name;
    if (Kind_Of(path) == Kind::Folder) {
      Delete_Contents_Native(path);
      ::rmdir(path.c_str());
    } else {
      ::unlink(path.c_str());
    }
  }
}

bool Remove_Tree_Native(const std::string& native) {
  for (const std::string& name : Entries(native)) {
    const std::string path = native + "/" + name;
    if (Kind_Of(path) == Kind::Folder) {
      if (!Remove_Tree_Native(path)) return false;
    } else if (::unlink(path.c_str()) != 0) {
      return Fail_Errno();
    }
  }
  if (::rmdir(native.c_str()) != 0) return Fail_Errno();
  platform::set_last_error(platform::ERR_SUCCESS);
  return true;
}

}  // namespace

void Delete_Item(std::string_view folder, std::string_view name) {
  const std::string path = std::string(folder) + std::string(name);
  if (path == "C:" || path == ".") return;
  const std::string native = platform::resolve_path(path);
  if (Kind_Of(native) == Kind::Other) {
    ::unlink(native.c_str());
    return;
  }
  Delete_Contents(path);
  Remove_Tree(path);
}

void Delete_Contents(std::string_view folder) {
  const std::string native = platform::resolve_path(folder);
  if (Kind_Of(native) == Kind::Folder) Delete_Contents_Native(native);
}

bool Remove_Tree(std::string_view folder) {
  const std::string native = platform::resolve_path(folder);
  switch (Kind_Of(native)) {
    case Kind::Missing: {
      uint32_t err = platform::ERR_PATH_NOT_FOUND;
      platform::file_attributes(folder, &err);  // the system's own code for the missing path
      platform::set_last_error(err);
      return false;
    }
    case Kind::Other:
      platform::set_last_error(platform::ERR_PATH_NOT_FOUND);
      return false;
    case Kind::Folder:
      break;
  }
  return Remove_Tree_Native(native);
}

}  // namespace tidyswap
