#include "platform/mapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

#include "result.h"

namespace platform {

using detail::fail;
using detail::ok;

MappedFile::~MappedFile() { close(); }

MappedFile::MappedFile(MappedFile&& o) noexcept
    : fd_(o.fd_), writable_(o.writable_), data_(o.data_), size_(o.size_) {
  o.fd_ = -1;
  o.data_ = nullptr;
  o.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    writable_ = o.writable_;
    data_ = o.data_;
    size_ = o.size_;
    o.fd_ = -1;
    o.data_ = nullptr;
    o.size_ = 0;
  }
  return *this;
}

bool MappedFile::open(std::string_view path, bool writable, uint32_t* err) {
  close();
  std::string native = resolve_path(path);
  // A writable mapping never writes through a symbolic link at the file's name.
  int fd = ::open(native.c_str(), (writable ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return fail(errno == ELOOP ? ERR_ACCESS_DENIED : win32_error_from_errno(errno), err);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ERR_ACCESS_DENIED, err);
  }
  fd_ = fd;
  writable_ = writable;
  return map_opened(static_cast<size_t>(st.st_size), err);
}

bool MappedFile::open_on(const File& file, bool writable, uint32_t* err) {
  close();
  if (!file.is_open()) return fail(ERR_INVALID_HANDLE, err);
  const int fd = ::fcntl(file.fd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return fail(win32_error_from_errno(errno), err);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ERR_ACCESS_DENIED, err);
  }
  fd_ = fd;
  writable_ = writable;
  return map_opened(static_cast<size_t>(st.st_size), err);
}

bool MappedFile::map_opened(size_t size, uint32_t* err) {
  // The file was just looked at: it is mapped at that size, without asking again.
  if (size == 0) return ok(err);
  void* p = ::mmap(nullptr, size, writable_ ? (PROT_READ | PROT_WRITE) : PROT_READ, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) {
    const uint32_t code = errno == ENOMEM ? ERR_NOT_ENOUGH_MEMORY : ERR_ACCESS_DENIED;
    close();
    return fail(code, err);
  }
  data_ = static_cast<uint8_t*>(p);
  size_ = size;
  return ok(err);
}

bool MappedFile::map_current(uint32_t* err) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return fail(win32_error_from_errno(errno), err);
  size_t size = static_cast<size_t>(st.st_size);
  if (data_ && size != 0) {
    // The mapping follows the file's new size in place: the pages already mapped stay mapped,
    // so a file that grows in small steps is not unmapped and faulted in again at each one.
    void* moved = ::mremap(data_, size_, size, MREMAP_MAYMOVE);
    if (moved != MAP_FAILED) {
      data_ = static_cast<uint8_t*>(moved);
      size_ = size;
      return ok(err);
    }
  }
  if (data_) {
    ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
  }
  if (size == 0) return ok(err);
  void* p = ::mmap(nullptr, size, writable_ ? (PROT_READ | PROT_WRITE) : PROT_READ, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return fail(errno == ENOMEM ? ERR_NOT_ENOUGH_MEMORY : ERR_ACCESS_DENIED, err);
  data_ = static_cast<uint8_t*>(p);
  size_ = size;
  return ok(err);
}

void MappedFile::close() {
  // Unmapping leaves changed pages to the system, which writes them back; only flush() waits
  // for the disk.
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
}

bool MappedFile::flush(uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  if (!writable_) return ok(err);
  if (data_ && ::msync(data_, size_, MS_SYNC) != 0) return fail(win32_error_from_errno(errno), err);
  return ok(err);
}

bool MappedFile::resize(size_t new_size, uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  if (!writable_) return fail(ERR_ACCESS_DENIED, err);
  if (::ftruncate(fd_, static_cast<off_t>(new_size)) != 0)
    return fail(win32_error_from_errno(errno), err);
  return map_current(err);
}

bool MappedFile::remap(uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  return map_current(err);
}

}  // namespace platform
