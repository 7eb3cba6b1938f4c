#pragma once
// What the storage layer does to its files, told to an observer as it happens.
//
// Tests install an observer to record the writes, size changes and flushes of a workload (and
// replay part of them, as a machine that lost power would keep them), or to stop a process at a
// chosen write. Without an observer nothing is told and nothing is spent but one test per write.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dTools {

class storage_observer {
 public:
  virtual ~storage_observer() = default;
  // n bytes now stand at the offset of the file (path is the file's native path); the bytes are
  // readable for the duration of the call.
  virtual void wrote(const std::string& path, uint64_t offset, const uint8_t* bytes, size_t n) = 0;
  // The file's end was set at size bytes.
  virtual void resized(const std::string& path, uint64_t size) = 0;
  // Everything written to the file so far has reached the disk.
  virtual void synced(const std::string& path) = 0;
  // The file was removed.
  virtual void removed(const std::string& path) = 0;
};

// Installs the observer (null: none) and returns the one it replaces.
storage_observer* set_storage_observer(storage_observer* observer);
storage_observer* current_storage_observer();

namespace events {
inline void wrote(const std::string& path, uint64_t offset, const uint8_t* bytes, size_t n) {
  if (storage_observer* o = current_storage_observer()) o->wrote(path, offset, bytes, n);
}
inline void resized(const std::string& path, uint64_t size) {
  if (storage_observer* o = current_storage_observer()) o->resized(path, size);
}
inline void synced(const std::string& path) {
  if (storage_observer* o = current_storage_observer()) o->synced(path);
}
inline void removed(const std::string& path) {
  if (storage_observer* o = current_storage_observer()) o->removed(path);
}
}  // namespace events

}  // namespace dTools
