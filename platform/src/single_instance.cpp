#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/message_pump.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "result.h"

namespace platform {

using detail::fail;
using detail::fail_errno;
using detail::ok;

namespace {

constexpr uint32_t kPollMs = 20;

bool valid_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// One attempt: true when taken; false with errno EWOULDBLOCK while another process holds it.
bool try_flock(int fd) {
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

}  // namespace

std::string SingleInstanceLock::lock_file(std::string_view name) {
  return windows_dir() + "/" + std::string(name) + ".lock";
}

bool SingleInstanceLock::acquire(std::string_view name, uint32_t wait_ms, uint32_t* err) {
  release();
  if (!valid_name(name)) return fail(ERR_INVALID_NAME, err);
  if (!create_directories(windows_dir(), err)) return false;
  const std::string file = lock_file(name);
  // Never through a symbolic link at the name: the lock file is made in the user's own folder.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail_errno(err);
  const uint64_t start = tick_count_ms();
  for (;;) {
    if (try_flock(fd)) {
      fd_ = fd;
      return ok(err);
    }
    if (errno != EWOULDBLOCK) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return fail_errno(err);
    }
    const uint64_t waited = tick_count_ms() - start;
    if (waited >= wait_ms) break;
    process_messages();
    sleep_ms(static_cast<uint32_t>(std::min<uint64_t>(kPollMs, wait_ms - waited)));
  }
  ::close(fd);
  return fail(ERR_SHARING_VIOLATION, err);
}

void SingleInstanceLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // releases the lock
  fd_ = -1;
}

}  // namespace platform
