#pragma once
// Files, folders and directory scans with Windows semantics. Every path may be a Windows path;
// it is resolved through resolve_path. Failures return false (or an empty result) and leave a
// Windows error number in last_error() and in the optional err argument.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/export.h"
#include "platform/errors.h"

namespace platform {

enum Access : uint32_t { ACCESS_READ = 1, ACCESS_WRITE = 2, ACCESS_READ_WRITE = 3 };
enum Share : uint32_t { SHARE_NONE = 0, SHARE_READ = 1, SHARE_WRITE = 2, SHARE_READ_WRITE = 3 };
enum Disposition : uint32_t {
  CREATE_NEW = 1,         // fails with ERR_FILE_EXISTS when the file exists
  CREATE_ALWAYS = 2,      // creates or truncates
  OPEN_EXISTING = 3,      // fails with ERR_FILE_NOT_FOUND when missing
  OPEN_ALWAYS = 4,        // opens or creates
  TRUNCATE_EXISTING = 5,  // opens and truncates; fails when missing
};

enum Attributes : uint32_t {
  ATTR_READONLY = 0x01,
  ATTR_HIDDEN = 0x02,
  ATTR_SYSTEM = 0x04,
  ATTR_DIRECTORY = 0x10,
  ATTR_ARCHIVE = 0x20,
  ATTR_NORMAL = 0x80,
  ATTR_INVALID = 0xFFFFFFFFu,
};

// An open file. Share modes are kept between the handles of all processes as Windows keeps
// them: a handle is refused (ERR_SHARING_VIOLATION) when it asks for an access that an open
// handle does not share, or denies an access that an open handle has. A handle with write access
// is opened only on a regular file reached without a symbolic link at its name (a link there, or
// a pipe or device, is ERR_ACCESS_DENIED), so that nothing is ever written through a link.
class PLATFORM_API File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool open(std::string_view path, uint32_t access, uint32_t share, uint32_t disposition,
            uint32_t* err = nullptr);
  // Opens with the given access but, towards the other handles, as a handle of `held` access
  // until share_as says otherwise (a writer that writes only now and then).
  bool open_held_as(std::string_view path, uint32_t access, uint32_t held, uint32_t share,
                    uint32_t disposition, uint32_t* err = nullptr);
  bool is_open() const { return fd_ >= 0; }
  void close();
  // Holds the share modes of a handle opened with this access and share mode from now on (what
  // the handle may do is still what it was opened with), so that a handle that writes only now
  // and then keeps the others out only while it writes. ERR_SHARING_VIOLATION when an open
  // handle refuses it; the handle's modes then stay as they were.
  bool share_as(uint32_t access, uint32_t share, uint32_t* err = nullptr);

  // Positioned reads and writes; the count done is returned in *done. A read past the end reads
  // what there is (0 at the end) and succeeds.
  bool read_at(uint64_t offset, void* buf, size_t n, size_t* done, uint32_t* err = nullptr);
  bool write_at(uint64_t offset, const void* buf, size_t n, uint32_t* err = nullptr);
  // Sequential reads and writes at the file position.
  bool read(void* buf, size_t n, size_t* done, uint32_t* err = nullptr);
  bool write(const void* buf, size_t n, uint32_t* err = nullptr);
  bool seek(uint64_t pos, uint32_t* err = nullptr);
  uint64_t tell() const { return pos_; }
  // Size, or UINT64_MAX on failure.
  uint64_t size(uint32_t* err = nullptr) const;
  // Cuts or extends (with zero bytes) to the given size.
  bool resize(uint64_t new_size, uint32_t* err = nullptr);
  // Extends the file to new_size with zero bytes whose room on the device is taken at once, so
  // that writing them later (also through a mapping) cannot fail for want of room; where the
  // file system cannot take room ahead, the same as resize.
  bool allocate(uint64_t new_size, uint32_t* err = nullptr);
  // Writes the file's data (and the size needed to read it) through to the disk.
  bool flush(uint32_t* err = nullptr);
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  int lock_fd_ = -1;  // holds the share-mode locks; -1 when the file cannot be read for them
  uint64_t pos_ = 0;
  std::string path_;
};

struct FindData {
  std::string name;   // the entry's name as it stands on disk
  uint64_t size = 0;
  uint32_t attributes = 0;
  int64_t write_time = 0;  // UTC seconds
};

// Writes every byte to the open descriptor, going on after interruptions and short writes;
// false with errno set on a failure.
PLATFORM_API bool write_all(int fd, std::string_view data);
PLATFORM_API bool file_exists(std::string_view path);       // a file, not a folder
PLATFORM_API bool directory_exists(std::string_view path);
PLATFORM_API bool delete_file(std::string_view path, uint32_t* err = nullptr);
PLATFORM_API bool rename_file(std::string_view from, std::string_view to, uint32_t* err = nullptr);
// Puts a file in the place of another in one step, replacing the target when it exists, and
// syncs the folder: the target's name always holds one whole file, before and after a power loss.
// A folder at either name is refused (ERR_ACCESS_DENIED).
PLATFORM_API bool replace_file(std::string_view from, std::string_view to, uint32_t* err = nullptr);
PLATFORM_API bool copy_file(std::string_view from, std::string_view to, bool fail_if_exists,
                            uint32_t* err = nullptr);
PLATFORM_API bool create_directory(std::string_view path, uint32_t* err = nullptr);
// Creates every missing folder on the way.
PLATFORM_API bool create_directories(std::string_view path, uint32_t* err = nullptr);
PLATFORM_API bool remove_directory(std::string_view path, uint32_t* err = nullptr);
// ATTR_INVALID when the entry does not exist. Read-only is the missing write permission; hidden
// is a leading dot.
PLATFORM_API uint32_t file_attributes(std::string_view path, uint32_t* err = nullptr);
PLATFORM_API bool set_file_attributes(std::string_view path, uint32_t attributes,
                                      uint32_t* err = nullptr);
// UTC seconds of the last write, or -1.
PLATFORM_API int64_t last_write_time(std::string_view path, uint32_t* err = nullptr);
PLATFORM_API bool set_last_write_time(std::string_view path, int64_t utc_seconds,
                                      uint32_t* err = nullptr);
// File size, or UINT64_MAX.
PLATFORM_API uint64_t file_size(std::string_view path, uint32_t* err = nullptr);
// The device and file numbers that tell a file apart from any other on the machine (a file
// made anew under the same name has other numbers); false when the file cannot be reached.
PLATFORM_API bool file_identity(std::string_view path, uint64_t& device, uint64_t& inode, uint32_t* err = nullptr);
// Writes the folder that holds the path through to the disk, so that a file created, renamed or
// removed there stays so after the machine stops.
PLATFORM_API bool sync_folder_of(std::string_view path, uint32_t* err = nullptr);
// Writes the data of a file that is not open here through to the disk, so that it can be renamed
// into place knowing its bytes are there.
PLATFORM_API bool sync_file(std::string_view path, uint32_t* err = nullptr);
// Free bytes on the device that holds the path, or UINT64_MAX.
PLATFORM_API uint64_t free_space(std::string_view path, uint32_t* err = nullptr);

// Total bytes of the device that holds the path, or UINT64_MAX.
PLATFORM_API uint64_t total_space(std::string_view path, uint32_t* err = nullptr);

// Creates a new empty file with a unique name "<dir>/<prefix>XXXXXX<suffix>" and returns its
// native path ("" on failure).
PLATFORM_API std::string create_temp_file(std::string_view dir, std::string_view prefix,
                                          std::string_view suffix, uint32_t* err = nullptr);

// The entries of a folder whose names match a mask ("C:\works\*.KSR", "dir/*"), sorted by name
// (case-insensitively) so scans are repeatable; "." and ".." are left out. An empty result with
// ERR_NO_MORE_FILES means the folder exists and nothing matched; ERR_PATH_NOT_FOUND that it does not.
PLATFORM_API std::vector<FindData> find_files(std::string_view pattern, uint32_t* err = nullptr);

PLATFORM_API bool read_whole_file(std::string_view path, std::string& out, uint32_t* err = nullptr);
// Writes to a temporary file beside the target and renames it, so readers never see half a file.
PLATFORM_API bool write_whole_file(std::string_view path, std::string_view data,
                                   uint32_t* err = nullptr);

// How write_log_file opens its file.
enum LogOpen : uint32_t {
  LOG_APPEND_EXISTING = 1,   // append; fails when the file is missing
  LOG_APPEND_OR_CREATE = 2,  // append, creating the file when it is missing
  LOG_CREATE_EMPTY = 3,      // create the file or empty the one there, then write
};
// Writes to a log or error file without following a symbolic link at its name (a link there
// fails with ERR_ACCESS_DENIED, as does anything but a regular file); a file it makes gets mode
// 0600. The data is written whole or the call fails.
PLATFORM_API bool write_log_file(std::string_view path, std::string_view data, uint32_t how,
                                 uint32_t* err = nullptr);

PLATFORM_API std::string current_directory();
PLATFORM_API bool set_current_directory(std::string_view path, uint32_t* err = nullptr);
// The folder for temporary files ($TMPDIR or /tmp), without a trailing separator.
PLATFORM_API std::string temp_directory();

}  // namespace platform
