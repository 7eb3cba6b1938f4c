#pragma once
// Whole-file memory mapping, read-only or read-write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/export.h"

namespace platform {

class File;

class PLATFORM_API MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;

  // Maps the whole file. An empty file maps to size 0 with a null data pointer. A writable
  // mapping is refused (ERR_ACCESS_DENIED) for a symbolic link at the file's name.
  bool open(std::string_view path, bool writable, uint32_t* err = nullptr);
  // Maps the whole file that an open handle has open, whatever became of its name since; a
  // writable mapping needs a handle that may write (else ERR_ACCESS_DENIED). The mapping keeps
  // a copy of the handle's descriptor: the handle may be closed before it, and the share modes
  // that the handle holds on its own descriptor are then held until the mapping closes too.
  bool open_on(const File& file, bool writable, uint32_t* err = nullptr);
  void close();
  bool is_open() const { return fd_ >= 0; }
  bool writable() const { return writable_; }

  const uint8_t* data() const { return data_; }
  // The bytes for writing; nullptr for a read-only mapping.
  uint8_t* mutable_data() { return writable_ ? data_ : nullptr; }
  size_t size() const { return size_; }

  // Writes changed pages back to the file (read-write mappings).
  bool flush(uint32_t* err = nullptr);
  // Changes the file's size and maps it anew; the data pointer may move (read-write mappings).
  bool resize(size_t new_size, uint32_t* err = nullptr);
  // Maps the file anew after another party changed its size.
  bool remap(uint32_t* err = nullptr);

 private:
  bool map_current(uint32_t* err);
  // Maps the file open as fd_, whose size was just read.
  bool map_opened(size_t size, uint32_t* err);
  int fd_ = -1;
  bool writable_ = false;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace platform
