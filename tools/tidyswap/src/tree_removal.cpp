/*
 * Deletes files and folder trees named by Windows paths. The public removal functions first
 * resolve the path, which records a refusal when something is present outside the drive folders,
 * and then hand the native path to helpers that work on the disk directly. The helpers do no such
 * check themselves, so they must be given resolved paths. Refusals collect in one list for the
 * whole process until they are taken.
 */
#include "tree_removal.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/files.h"
#include "removal_target.h"

namespace tidyswap {

namespace {

enum class Kind { Missing, Folder, Other };

std::vector<Refusal>& Refusals() {
  static std::vector<Refusal> refusals;
  return refusals;
}

Kind Kind_Of(const std::string& native) {
  struct stat st;
  // lstat reports a link as the link, so a link to a folder is Other and gets unlinked instead of
  // entered. Any lstat failure counts as Missing.
  if (::lstat(native.c_str(), &st) != 0) return Kind::Missing;
  return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

// The path resolved for removal; one that is present outside the drive folders is recorded as
// refused.
Removal_Target Target_Of(std::string_view path) {
  const Removal_Target target = Resolve_Removal(path);
  // A path with nothing there is not a refusal, wherever it would land.
  if (target.present && !target.inside) Refusals().push_back({std::string(path), target.native});
  return target;
}

bool Removable(const Removal_Target& target) { return target.present && target.inside; }

// The entry names of a native folder other than "." and "..", read before anything is removed.
std::vector<std::string> Entries(const std::string& native) {
  // Collecting the names first keeps deletions from disturbing the directory read. A folder that
  // cannot be opened yields an empty list.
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
  // errno has to be read before another system call can change it.
  platform::set_last_error(platform::win32_error_from_errno(errno));
  return false;
}

void Delete_Contents_Native(const std::string& native) {
  // Results are ignored, so one stubborn entry does not keep its siblings from being deleted. The
  // folder passed in stays.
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
      // The inner call has already set the error code, so it is passed up unchanged.
      if (!Remove_Tree_Native(path)) return false;
    } else if (::unlink(path.c_str()) != 0) {
      return Fail_Errno();
    }
  }
  // rmdir needs an empty folder, so this comes after all entries.
  if (::rmdir(native.c_str()) != 0) return Fail_Errno();
  platform::set_last_error(platform::ERR_SUCCESS);
  return true;
}

}  // namespace

void Delete_Item(std::string_view folder, std::string_view name) {
  const std::string path = std::string(folder) + std::string(name);
  if (path == "C:" || path == ".") return;
  const Removal_Target target = Target_Of(path);
  if (!Removable(target)) return;
  if (Kind_Of(target.native) == Kind::Folder) {
    // The first pass deletes what it can; the second removes the folder itself and gives up at the
    // first entry that is still stuck.
    Delete_Contents_Native(target.native);
    Remove_Tree_Native(target.native);
  } else {
    ::unlink(target.native.c_str());
  }
}

void Delete_Contents(std::string_view folder) {
  const Removal_Target target = Target_Of(folder);
  if (Removable(target) && Kind_Of(target.native) == Kind::Folder) Delete_Contents_Native(target.native);
}

bool Remove_Tree(std::string_view folder) {
  const Removal_Target target = Target_Of(folder);
  // Tested before the kind, so a refused path reports access denied even if it is a file.
  if (target.present && !target.inside) {
    platform::set_last_error(platform::ERR_ACCESS_DENIED);
    return false;
  }
  switch (target.present ? Kind_Of(target.native) : Kind::Missing) {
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
  return Remove_Tree_Native(target.native);
}

void Delete_File(std::string_view path) {
  const Removal_Target target = Target_Of(path);
  // The kind is that of the last name itself, so a link to a folder is unlinked too.
  if (Removable(target) && Kind_Of(target.native) != Kind::Folder) ::unlink(target.native.c_str());
}

std::vector<Refusal> Take_Refusals() {
  std::vector<Refusal> taken;
  // The swap hands over the list and leaves the shared one empty in one step.
  taken.swap(Refusals());
  return taken;
}

}  // namespace tidyswap
