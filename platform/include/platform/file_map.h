#pragma once
// A read-write mapping of the first bytes of an open file, for readers and writers that copy
// many small pieces: a copy through the mapping costs no system call. Reads and writes of the
// file through its descriptor see the same bytes, and a sync of the file writes the pages
// changed through the mapping too. The owner maps the file anew when it grows or shrinks.
#include <cstddef>
#include <cstdint>

#include "platform/export.h"

namespace platform {

class PLATFORM_API FileMap {
 public:
  FileMap() = default;
  ~FileMap();
  FileMap(const FileMap&) = delete;
  FileMap& operator=(const FileMap&) = delete;

  // Maps the first size bytes of the file open (for reading and writing) as descriptor fd;
  // size 0 maps nothing. The descriptor stays the caller's.
  bool map(int fd, size_t size, uint32_t* err = nullptr);
  // Maps size bytes of the same file anew (the bytes may move to another address).
  bool remap(size_t size, uint32_t* err = nullptr);
  void unmap();

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  int fd_ = -1;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace platform
