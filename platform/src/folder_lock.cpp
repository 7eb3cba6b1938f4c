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

namespace {

// A writer's mark: a shared lock of the first byte of the folder, held by the open folder, so
// that the marks of every writer lie side by side and a test for an exclusive lock sees them.
struct flock mark_range(short type) {
  struct flock range = {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  return range;
}

}  // namespace

bool FolderLock::writers_present() const {
  if (fd_ < 0) return true;
  struct flock range = mark_range(F_WRLCK);
  if (::fcntl(fd_, F_OFD_GETLK, &range) != 0) return true;
  return range.l_type != F_UNLCK;
}

bool FolderWriter::enter(std::string_view folder, uint32_t* err) {
  leave();
  FolderLock lock;
  if (!lock.lock(folder, err)) return false;
  const std::string native = resolve_path(folder);
  const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail_errno(err);
  struct flock range = mark_range(F_RDLCK);
  int r;
  do {
    r = ::fcntl(fd, F_OFD_SETLKW, &range);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return fail_errno(err);
  }
  fd_ = fd;
  return ok(err);
}

void FolderWriter::leave() {
  if (fd_ < 0) return;
  ::close(fd_);  // releases the mark
  fd_ = -1;
}

}  // namespace platform
