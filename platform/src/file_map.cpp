/*
 * Keeps one shared, writable memory mapping of a file and changes its length on request. The
 * descriptor is borrowed: unmapping forgets it without closing it, and it must stay open while
 * remapping is wanted.
 */
#include "platform/file_map.h"

#include <sys/mman.h>

#include <cerrno>

#include "platform/errors.h"

#include "result.h"

namespace platform {

using detail::fail;
using detail::ok;

FileMap::~FileMap() { unmap(); }

bool FileMap::map(int fd, size_t size, uint32_t* err) {
  unmap();
  if (fd < 0) return fail(ERR_INVALID_HANDLE, err);
  fd_ = fd;
  return remap(size, err);
}

bool FileMap::remap(size_t size, uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  if (size == size_) return ok(err);
  // mmap refuses a zero length, so an empty file has no mapping; fd_ stays, and a later remap can
  // map again.
  if (size == 0) {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    return ok(err);
  }
  void* p = MAP_FAILED;
  if (data_ == nullptr) {
    p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  } else {
    p = ::mremap(data_, size_, size, MREMAP_MAYMOVE);
  }
  // On failure the old mapping and size_ remain valid.
  if (p == MAP_FAILED) return fail(win32_error_from_errno(errno), err);
  data_ = static_cast<uint8_t*>(p);
  size_ = size;
  return ok(err);
}

void FileMap::unmap() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  fd_ = -1;
}

}  // namespace platform
