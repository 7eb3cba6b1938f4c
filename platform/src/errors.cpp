/*
 * Turns errno values into Windows error numbers and these numbers into English text, and remembers
 * one error number for each thread. The two translations are plain switches over their argument:
 * they neither read errno themselves nor touch the remembered number. That number changes only
 * through its setter, so translating a failure doesn't record it. A usual path is a failed system
 * call, its errno translated to a code, and the code later turned into a message for the user.
 */
#include "platform/errors.h"

#include <cerrno>

namespace platform {

namespace {
// One copy per thread, starting as success, so a failure recorded on one thread never shows up on
// another. A result must be read on the thread that stored it.
thread_local uint32_t t_last_error = ERR_SUCCESS;
}

// Several errno values share one code, so the original errno can't be recovered from the result:
// EACCES, EPERM and EISDIR each become ERR_ACCESS_DENIED. A value without a case becomes
// ERR_GEN_FAILURE, never success.
uint32_t win32_error_from_errno(int err) {
  switch (err) {
    case 0: return ERR_SUCCESS;
    case ENOENT: return ERR_FILE_NOT_FOUND;
    case ENOTDIR: return ERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERR_ACCESS_DENIED;
    case EBADF: return ERR_INVALID_HANDLE;
    case ENOMEM: return ERR_NOT_ENOUGH_MEMORY;
    case ENODEV:
    case ENXIO: return ERR_INVALID_DRIVE;
    case EXDEV: return ERR_NOT_SAME_DEVICE;
    case EROFS: return ERR_WRITE_PROTECT;
    case ESPIPE: return ERR_SEEK;
    case EIO: return ERR_READ_FAULT;
    // On Linux EWOULDBLOCK and EAGAIN are the same number, so this case covers both and a separate
    // EAGAIN label wouldn't compile.
    case EWOULDBLOCK: return ERR_SHARING_VIOLATION;
    case ENOTSUP: return ERR_NOT_SUPPORTED;
    case EEXIST: return ERR_FILE_EXISTS;
    case EINVAL: return ERR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT: return ERR_DISK_FULL;
    case ENAMETOOLONG: return ERR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERR_DIR_NOT_EMPTY;
    // A file grown past the size limit is reported like a full disk, the same code as ENOSPC and
    // EDQUOT.
    case EFBIG: return ERR_DISK_FULL;
    default: return ERR_GEN_FAILURE;
  }
}

uint32_t last_error() { return t_last_error; }
void set_last_error(uint32_t code) { t_last_error = code; }

// The texts carry no trailing line break. A code without a case still gives a usable message with
// its decimal number: 9999 yields "Unknown error 9999."
std::string error_text(uint32_t code) {
  switch (code) {
    case ERR_SUCCESS: return "The operation completed successfully.";
    case ERR_INVALID_FUNCTION: return "Incorrect function.";
    case ERR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERR_TOO_MANY_OPEN_FILES: return "The system cannot open the file.";
    case ERR_ACCESS_DENIED: return "Access is denied.";
    case ERR_INVALID_HANDLE: return "The handle is invalid.";
    case ERR_NOT_ENOUGH_MEMORY: return "Not enough storage is available to process this command.";
    case ERR_INVALID_DATA: return "The data is invalid.";
    case ERR_INVALID_DRIVE: return "The system cannot find the drive specified.";
    case ERR_CURRENT_DIRECTORY: return "The directory cannot be removed.";
    case ERR_NOT_SAME_DEVICE: return "The system cannot move the file to a different disk drive.";
    case ERR_NO_MORE_FILES: return "There are no more files.";
    case ERR_WRITE_PROTECT: return "The media is write protected.";
    case ERR_NOT_READY: return "The device is not ready.";
    case ERR_SEEK: return "The drive cannot locate a specific area or track on the disk.";
    case ERR_NOT_DOS_DISK: return "The specified disk or diskette cannot be accessed.";
    case ERR_WRITE_FAULT: return "The system cannot write to the specified device.";
    case ERR_READ_FAULT: return "The system cannot read from the specified device.";
    case ERR_GEN_FAILURE: return "A device attached to the system is not functioning.";
    case ERR_SHARING_VIOLATION:
      return "The process cannot access the file because it is being used by another process.";
    case ERR_LOCK_VIOLATION:
      return "The process cannot access the file because another process has locked a portion of the file.";
    case ERR_HANDLE_EOF: return "Reached the end of the file.";
    case ERR_NOT_SUPPORTED: return "The request is not supported.";
    case ERR_FILE_EXISTS: return "The file exists.";
    case ERR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERR_DISK_FULL: return "There is not enough space on the disk.";
    case ERR_INVALID_NAME: return "The filename, directory name, or volume label syntax is incorrect.";
    case ERR_MOD_NOT_FOUND: return "The specified module could not be found.";
    case ERR_PROC_NOT_FOUND: return "The specified procedure could not be found.";
    case ERR_DIR_NOT_EMPTY: return "The directory is not empty.";
    case ERR_BAD_PATHNAME: return "The specified path is invalid.";
    case ERR_ALREADY_EXISTS: return "Cannot create a file when that file already exists.";
    case ERR_FILENAME_EXCED_RANGE: return "The filename or extension is too long.";
    case ERR_MORE_DATA: return "More data is available.";
    case ERR_NO_MORE_ITEMS: return "No more data is available.";
    case ERR_DATATYPE_MISMATCH: return "Data of this type is not supported.";
    case ERR_RESOURCE_TYPE_NOT_FOUND: return "The specified resource type cannot be found in the image file.";
    default: return "Unknown error " + std::to_string(code) + ".";
  }
}

}  // namespace platform
