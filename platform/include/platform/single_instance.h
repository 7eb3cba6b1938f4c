#pragma once
// A named lock that tells whether a program runs already, in place of the named mutex that a
// program creates with initial ownership at its start.
//
// The lock of a name is the system's advisory lock (flock, exclusive) on the file
// "$LARKMOOR_ROOT/windows/<name>.lock", made when missing and never removed. The file holds no
// data; the lock goes with the open file, so the system releases it when its process ends,
// however it ends (a killed holder leaves no lock behind, as an abandoned mutex passes to the
// next waiter). Every process of the installation that takes or probes a name sees the others'.
//
// Names used: "Lectoplan" (the reading-plan program while it runs; the main program probes it
// before it closes) and the main program's own.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

class PLATFORM_API SingleInstanceLock {
 public:
  SingleInstanceLock() = default;
  ~SingleInstanceLock() { release(); }
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Takes the lock of the name, waiting at most wait_ms while another process holds it (window
  // messages are processed meanwhile, message_pump.h). False when it is still held after that
  // time (ERR_SHARING_VIOLATION) or its file cannot be made or opened; a name that is empty,
  // "." or "..", or that holds a separator is refused (ERR_INVALID_NAME).
  bool acquire(std::string_view name, uint32_t wait_ms, uint32_t* err = nullptr);
  bool held() const { return fd_ >= 0; }
  // Gives the lock up (nothing when it is not held).
  void release();

  // The file that stands for the name.
  static std::string lock_file(std::string_view name);

 private:
  int fd_ = -1;
};

}  // namespace platform
