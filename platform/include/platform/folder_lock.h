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
  // Whether a FolderWriter (of any process, this one included) is in the locked folder; true
  // when the lock is not held, so that nothing is cleared on a guess.
  bool writers_present() const;

 private:
  bool take(std::string_view folder, bool wait, uint32_t* err);
  int fd_ = -1;
};

// A process that makes pieces in a folder (files written under a passing name and then renamed
// into place or removed, such as "NAME.KSR.part" or "NAME~new.KDR") is a writer there for as long
// as any of its pieces may exist. A process clears away the pieces that killed writers left only
// while it holds the folder's lock and no writer is in the folder, so it never takes a piece from
// a live one. The mark is the system's advisory lock on the folder, shared between writers, so it
// goes with its process however that process ends.
class PLATFORM_API FolderWriter {
 public:
  FolderWriter() = default;
  ~FolderWriter() { leave(); }
  FolderWriter(const FolderWriter&) = delete;
  FolderWriter& operator=(const FolderWriter&) = delete;

  // Waits until no process holds the folder's lock (no clearing is under way there), marks the
  // folder and lets the lock go. False (with the error) when the folder cannot be opened; a
  // process that holds the folder's lock itself must not call it.
  bool enter(std::string_view folder, uint32_t* err = nullptr);
  bool entered() const { return fd_ >= 0; }
  void leave();

 private:
  int fd_ = -1;
};

}  // namespace platform
