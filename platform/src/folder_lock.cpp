#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"
#include "platform/paths.h"
#include "result.h"

namespace platform {

using detail::fail;
using detail::fail_errno;
using detail::ok;

bool FolderLock::take(std::string_view folder, bool wait, uint32_t* err) {
  unlock();
  const std::string native = resolve_path(folder);
  const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail_errno(err);
  int r;
  do {
    r = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(fd);
    return fail(ERR_SHARING_VIOLATION, err);
  }
  fd_ = fd;
  return ok(err);
}

bool FolderLock::lock(std::string_view folder, uint32_t* err) { return take(folder, true, err); }

bool FolderLock::try_lock(std::string_view folder, uint32_t* err) { return take(folder, false, err); }

void FolderLock::unlock() {
  if (fd_ < 0) return;
  ::close(fd_);  // releases the lock
  fd_ = -1;
}

}  // namespace platform
