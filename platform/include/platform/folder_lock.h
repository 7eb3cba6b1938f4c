#pragma once
// A lock that processes take on a folder to do one thing at a time in it (the engine's start over
// its works folder: the files it makes or puts right there are made by one process while the
// others wait, and read by them only once whole). The lock is the system's advisory lock on the
// folder itself, so it needs no file of its own and goes with the process that holds it, however
// that process ends.
#include <cstdint>
#include <string_view>

#include "platform/export.h"

namespace platform {

class PLATFORM_API FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { unlock(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Waits until no other process holds the folder's lock and takes it. False (with the error)
  // when the folder cannot be opened; the caller then goes on without it.
  bool lock(std::string_view folder, uint32_t* err = nullptr);
  // Takes the lock only when it is free at once.
  bool try_lock(std::string_view folder, uint32_t* err = nullptr);
  bool held() const { return fd_ >= 0; }
  void unlock();

 private:
  bool take(std::string_view folder, bool wait, uint32_t* err);
  int fd_ = -1;
};

}  // namespace platform
