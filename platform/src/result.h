#pragma once
// How the platform layer's calls report their outcome: the Windows error number goes to the
// thread's last error and to the caller's optional err cell.
#include <cerrno>
#include <cstdint>

#include "platform/errors.h"

namespace platform::detail {

inline bool fail(uint32_t code, uint32_t* err) {
  set_last_error(code);
  if (err) *err = code;
  return false;
}

inline bool fail_errno(uint32_t* err) { return fail(win32_error_from_errno(errno), err); }

inline bool ok(uint32_t* err) {
  set_last_error(ERR_SUCCESS);
  if (err) *err = ERR_SUCCESS;
  return true;
}

}  // namespace platform::detail
