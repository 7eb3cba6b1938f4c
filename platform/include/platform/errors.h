#pragma once
// Windows-style error numbers. The system's units test and report these numbers, so the
// platform layer maps every operating-system failure onto them.
#include <cstdint>
#include <string>
#include "platform/export.h"

namespace platform {

enum : uint32_t {
  ERR_SUCCESS = 0,
  ERR_INVALID_FUNCTION = 1,
  ERR_FILE_NOT_FOUND = 2,
  ERR_PATH_NOT_FOUND = 3,
  ERR_TOO_MANY_OPEN_FILES = 4,
  ERR_ACCESS_DENIED = 5,
  ERR_INVALID_HANDLE = 6,
  ERR_NOT_ENOUGH_MEMORY = 8,
  ERR_INVALID_DATA = 13,
  ERR_INVALID_DRIVE = 15,
  ERR_CURRENT_DIRECTORY = 16,
  ERR_NOT_SAME_DEVICE = 17,
  ERR_NO_MORE_FILES = 18,
  ERR_WRITE_PROTECT = 19,
  ERR_NOT_READY = 21,
  ERR_SEEK = 25,
  ERR_NOT_DOS_DISK = 26,
  ERR_WRITE_FAULT = 29,
  ERR_READ_FAULT = 30,
  ERR_GEN_FAILURE = 31,
  ERR_SHARING_VIOLATION = 32,
  ERR_LOCK_VIOLATION = 33,
  ERR_HANDLE_EOF = 38,
  ERR_NOT_SUPPORTED = 50,
  ERR_FILE_EXISTS = 80,
  ERR_INVALID_PARAMETER = 87,
  ERR_DISK_FULL = 112,
  ERR_INVALID_NAME = 123,
  ERR_MOD_NOT_FOUND = 126,
  ERR_PROC_NOT_FOUND = 127,
  ERR_DIR_NOT_EMPTY = 145,
  ERR_BAD_PATHNAME = 161,
  ERR_ALREADY_EXISTS = 183,
  ERR_FILENAME_EXCED_RANGE = 206,
  ERR_MORE_DATA = 234,
  ERR_NO_MORE_ITEMS = 259,
  ERR_DATATYPE_MISMATCH = 1629,
  ERR_RESOURCE_TYPE_NOT_FOUND = 1813,
};

// Maps an errno value onto the nearest Windows error number.
PLATFORM_API uint32_t win32_error_from_errno(int err);

// The calling thread's last error, as GetLastError/SetLastError keep it.
PLATFORM_API uint32_t last_error();
PLATFORM_API void set_last_error(uint32_t code);

// The English text of a Windows error number ("The system cannot find the file specified.").
PLATFORM_API std::string error_text(uint32_t code);

}  // namespace platform
