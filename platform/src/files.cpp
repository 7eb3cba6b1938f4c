/*
 * Gives file and folder operations with Windows meaning on top of POSIX calls. Paths are resolved
 * to native form first, and failures come back as Windows error numbers. An open File owns its
 * descriptor, a position of its own and a descriptor holding its share-mode locks; reads and
 * writes pass explicit offsets to the kernel, so the kernel's file position isn't used. Whole-file
 * writing goes through a temporary file, a rename and a sync of the folder. Helpers that report
 * through errno must be called before anything else can change it.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/paths.h"
#include "result.h"

namespace platform {

using detail::fail;
using detail::fail_errno;
using detail::ok;

namespace {

// A missing file whose folder is missing too is "path not found", as Windows reports it.
uint32_t missing_code(const std::string& native) {
  auto slash = native.rfind('/');
  // A bare name or an entry directly under the root has no parent folder worth testing. For
  // "/a/b/c.txt" the folder "/a/b" is looked up: if it is missing or is no folder, the answer is
  // ERR_PATH_NOT_FOUND.
  if (slash == std::string::npos || slash == 0) return ERR_FILE_NOT_FOUND;
  struct stat st;
  std::string dir = native.substr(0, slash);
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERR_PATH_NOT_FOUND;
  return ERR_FILE_NOT_FOUND;
}


// Reads errno, so it must directly follow the failed call. The stat inside missing_code may
// overwrite errno, which does no harm because that branch no longer needs it.
bool fail_path(const std::string& native, uint32_t* err) {
  if (errno == ENOENT || errno == ENOTDIR) return fail(missing_code(native), err);
  return fail_errno(err);
}

// stat of a path given in any form; the failure is reported as the file layer reports it.
bool stat_path(std::string_view path, struct stat& st, uint32_t* err) {
  std::string native = resolve_path(path);
  if (::stat(native.c_str(), &st) != 0) return fail_path(native, err);
  return ok(err);
}

bool statvfs_path(std::string_view path, struct statvfs& sv, uint32_t* err) {
  std::string native = resolve_path(path);
  if (::statvfs(native.c_str(), &sv) != 0) return fail_path(native, err);
  return ok(err);
}

// Windows attributes of an entry: read-only is the missing write permission, hidden a leading dot.
uint32_t attributes_of(const struct stat& st, std::string_view name) {
  // Read-only looks at the owner's write bit, not at whether this process could write. A file
  // ".profile" with mode 0444 gets hidden and read-only together; ATTR_NORMAL is returned only
  // when no other flag applies. The name must be the last path component, or the dot test looks at
  // the wrong character.
  uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= ATTR_DIRECTORY;
  if ((st.st_mode & S_IWUSR) == 0) a |= ATTR_READONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= ATTR_HIDDEN;
  return a ? a : ATTR_NORMAL;
}

// Share modes are kept with open-file-description byte-range locks far beyond any real file
// size. Each handle holds a shared lock on one byte per access it has and one per access it
// denies; a new handle tests the opposite bytes. A whole-file flock on the lock descriptor makes
// the test and the taking of the locks one step between processes.
constexpr off_t kShareBase = static_cast<off_t>(0x7FFFFFFF00000000LL);
// The four bytes must stay adjacent and in this order, from kHasRead to kDeniesWrite, because
// release_bytes unlocks them as one range.
constexpr off_t kHasRead = kShareBase + 1, kHasWrite = kShareBase + 2;
constexpr off_t kDeniesRead = kShareBase + 3, kDeniesWrite = kShareBase + 4;

// Asks whether a write lock could be placed, without placing it. A write lock conflicts even with
// shared locks, so a byte held through hold_byte by another open file description is found. The
// structure starts zeroed because the kernel demands a zero l_pid for these commands. A query that
// fails counts as not locked.
bool byte_locked_by_others(int fd, off_t at) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

// A shared lock, so that many handles can hold the same byte at once, for example several readers
// on kHasRead. It needs a descriptor open for reading, and it doesn't wait.
bool hold_byte(int fd, off_t at) {
  struct flock fl = {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void release_bytes(int fd) {
  struct flock fl = {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kHasRead;
  // From offset 1 to offset 4 this is 4 - 1 + 1 = 4 bytes.
  fl.l_len = kDeniesWrite - kHasRead + 1;
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

// Takes the share-mode locks for a handle, in place of those it held; false on a sharing
// violation (the locks it held then stay). The test sees only other handles' locks.
bool take_share_locks(int lock_fd, uint32_t access, uint32_t share) {
  ::flock(lock_fd, LOCK_EX);
  // A reader that shares reading holds kHasRead and kDeniesWrite. A newcomer that wants to write
  // then finds kDeniesWrite locked and is refused, while a second reader that shares only reading
  // tests kDeniesRead and kHasWrite, finds both free and gets in.
  bool ok = true;
  if ((access & ACCESS_READ) && byte_locked_by_others(lock_fd, kDeniesRead)) ok = false;
  if ((access & ACCESS_WRITE) && byte_locked_by_others(lock_fd, kDeniesWrite)) ok = false;
  if (!(share & SHARE_READ) && byte_locked_by_others(lock_fd, kHasRead)) ok = false;
  if (!(share & SHARE_WRITE) && byte_locked_by_others(lock_fd, kHasWrite)) ok = false;
  if (ok) {
    // The old bytes go first, so that a handle narrowing its access keeps none of the former ones.
    // Other handles don't see the gap, since they wait for the flock before testing.
    release_bytes(lock_fd);
    if (access & ACCESS_READ) hold_byte(lock_fd, kHasRead);
    if (access & ACCESS_WRITE) hold_byte(lock_fd, kHasWrite);
    if (!(share & SHARE_READ)) hold_byte(lock_fd, kDeniesRead);
    if (!(share & SHARE_WRITE)) hold_byte(lock_fd, kDeniesWrite);
  }
  ::flock(lock_fd, LOCK_UN);
  return ok;
}

}  // namespace

// One write may take fewer bytes than asked, so the loop goes on from where it stopped and repeats
// a call that a signal interrupted. On false, errno still holds the reason and part of the data
// may be written. Empty data succeeds without a call.
bool write_all(int fd, std::string_view data) {
  size_t total = 0;
  while (total < data.size()) {
    ssize_t r = ::write(fd, data.data() + total, data.size() - total);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    total += static_cast<size_t>(r);
  }
  return true;
}

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(other.fd_), lock_fd_(other.lock_fd_), pos_(other.pos_), path_(std::move(other.path_)) {
  // The source must give up both descriptors, or its destructor would close them and drop the
  // locks under the new owner.
  other.fd_ = -1;
  other.lock_fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // What this object held is closed first, releasing its locks; the self-assignment test keeps
    // that from closing the very descriptors about to be taken over.
    close();
    fd_ = other.fd_;
    lock_fd_ = other.lock_fd_;
    pos_ = other.pos_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    other.lock_fd_ = -1;
  }
  return *this;
}

bool File::open(std::string_view path, uint32_t access, uint32_t share, uint32_t disposition,
                uint32_t* err) {
  return open_held_as(path, access, access, share, disposition, err);
}

// Opens with one access but announces possibly less of it to other handles: the locks follow held,
// the descriptor follows access. The order is open, check the file type, take the locks, then
// empty the file. The members are set only at the end, so a failure leaves the object closed; a
// file it held before is closed even when the arguments are refused.
bool File::open_held_as(std::string_view path, uint32_t access, uint32_t held, uint32_t share,
                        uint32_t disposition, uint32_t* err) {
  close();
  // held must name some access and stay within access: asking for reading while holding reading
  // and writing is refused.
  if ((held & ACCESS_READ_WRITE) == 0 || (held & ~access) != 0) return fail(ERR_INVALID_PARAMETER, err);
  if (path.empty()) return fail(ERR_INVALID_NAME, err);
  if ((access & ACCESS_READ_WRITE) == 0 || access > ACCESS_READ_WRITE || share > SHARE_READ_WRITE)
    return fail(ERR_INVALID_PARAMETER, err);
  std::string native = resolve_path(path);
  int flags = O_CLOEXEC;
  flags |= (access == ACCESS_READ) ? O_RDONLY : (access == ACCESS_WRITE ? O_WRONLY : O_RDWR);
  switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    // O_TRUNC is left out on purpose: emptying the file here would destroy its content before the
    // share modes were tested.
    case CREATE_ALWAYS: flags |= O_CREAT; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: break;
    default: return fail(ERR_INVALID_PARAMETER, err);
  }
  // Both dispositions empty the file, which a descriptor open for reading alone can't do.
  if ((disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) && access == ACCESS_READ)
    return fail(ERR_ACCESS_DENIED, err);
  struct stat st;
  // A handle that may write never writes through a symbolic link at the file's name, nor into
  // anything but a regular file (a link planted in a shared folder would let the writer
  // overwrite or create a file elsewhere; a pipe would stall it).
  const bool writes = (access & ACCESS_WRITE) != 0;
  // O_NONBLOCK makes a write-only open of a pipe without a reader fail at once with ENXIO. An
  // O_RDWR open of a pipe succeeds on Linux and is refused by the file type test below.
  if (writes) flags |= O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(native.c_str(), flags, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return fail(ERR_FILE_EXISTS, err);
    // A folder is no file to open.
    if (errno == EISDIR) return fail(ERR_ACCESS_DENIED, err);
    // A link at the name, or a pipe that no one reads.
    if (writes && (errno == ELOOP || errno == ENXIO)) return fail(ERR_ACCESS_DENIED, err);
    return fail_path(native, err);
  }
  // What was opened is looked at once: a folder (which opens for reading) is refused, and so is
  // anything but a regular file for a handle that writes.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (writes && !S_ISREG(st.st_mode))) {
    ::close(fd);
    return fail(ERR_ACCESS_DENIED, err);
  }
  // O_NONBLOCK served only the open; the handle goes on in blocking mode.
  if (writes) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The share-mode locks need a descriptor that can read. A handle that reads holds them on its
  // own descriptor; any other on a second, read-only descriptor of the same file.
  const bool reads = (access & ACCESS_READ) != 0;
  int lock_fd = reads ? fd : ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // Both names may stand for the same descriptor, which must not be closed twice.
  auto close_both = [fd, lock_fd] {
    if (lock_fd >= 0 && lock_fd != fd) ::close(lock_fd);
    ::close(fd);
  };
  // When the second descriptor couldn't be opened, as on a file with write permission but no read
  // permission, lock_fd is -1 and the handle opens without share-mode locks.
  if (lock_fd >= 0 && !take_share_locks(lock_fd, held, share)) {
    close_both();
    return fail(ERR_SHARING_VIOLATION, err);
  }
  // The file is emptied only once the locks are held, so a sharing violation leaves its content as
  // it was.
  if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) {
    if (::ftruncate(fd, 0) != 0) {
      // close may change errno, so the reason for the failed truncation is saved and put back.
      int e = errno;
      close_both();
      errno = e;
      return fail_errno(err);
    }
  }
  fd_ = fd;
  lock_fd_ = lock_fd;
  pos_ = 0;
  path_ = native;
  return ok(err);
}

// Can be repeated without harm, as both descriptors become -1. The position returns to 0, while
// path_ keeps the last name.
void File::close() {
  // Closing the descriptor that holds the share-mode locks releases them.
  if (lock_fd_ >= 0 && lock_fd_ != fd_) ::close(lock_fd_);
  lock_fd_ = -1;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  pos_ = 0;
}

// Changes what an open handle announces to others without reopening it; the access its descriptor
// has stays the same. A handle without a lock descriptor succeeds and changes nothing.
bool File::share_as(uint32_t access, uint32_t share, uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  if ((access & ACCESS_READ_WRITE) == 0 || access > ACCESS_READ_WRITE || share > SHARE_READ_WRITE)
    return fail(ERR_INVALID_PARAMETER, err);
  if (lock_fd_ >= 0 && !take_share_locks(lock_fd_, access, share))
    return fail(ERR_SHARING_VIOLATION, err);
  return ok(err);
}

// Leaves pos_ alone. Reaching the end of the file is a success with a smaller count: 4 bytes asked
// at offset 8 of a 10-byte file give true and *done = 2, so callers needing an exact length must
// compare it.
bool File::read_at(uint64_t offset, void* buf, size_t n, size_t* done, uint32_t* err) {
  if (done) *done = 0;
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  size_t total = 0;
  auto* p = static_cast<char*>(buf);
  while (total < n) {
    ssize_t r = ::pread(fd_, p + total, n - total, static_cast<off_t>(offset + total));
    if (r < 0) {
      if (errno == EINTR) continue;
      if (done) *done = total;
      // The handle is known to be open here, so EBADF means it wasn't opened for reading.
      return fail(errno == EBADF ? ERR_ACCESS_DENIED : win32_error_from_errno(errno), err);
    }
    if (r == 0) break;
    total += static_cast<size_t>(r);
  }
  if (done) *done = total;
  return ok(err);
}

// Leaves pos_ alone and loops over partial writes. A failure may come after some bytes have
// reached the file, and their number isn't reported.
bool File::write_at(uint64_t offset, const void* buf, size_t n, uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  size_t total = 0;
  auto* p = static_cast<const char*>(buf);
  while (total < n) {
    ssize_t r = ::pwrite(fd_, p + total, n - total, static_cast<off_t>(offset + total));
    if (r < 0) {
      if (errno == EINTR) continue;
      return fail(errno == EBADF ? ERR_ACCESS_DENIED : win32_error_from_errno(errno), err);
    }
    total += static_cast<size_t>(r);
  }
  return ok(err);
}

bool File::read(void* buf, size_t n, size_t* done, uint32_t* err) {
  size_t d = 0;
  bool r = read_at(pos_, buf, n, &d, err);
  // Moves on by the bytes actually got, even when the read then failed, so a retry doesn't fetch
  // them twice.
  pos_ += d;
  if (done) *done = d;
  return r;
}

bool File::write(const void* buf, size_t n, uint32_t* err) {
  // On failure the position stays, so a retry overwrites the same range from its start.
  if (!write_at(pos_, buf, n, err)) return false;
  pos_ += n;
  return true;
}

bool File::seek(uint64_t pos, uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  // off_t is signed, so larger values would turn negative. A position past the end is accepted,
  // and the file grows only when something is written there.
  if (pos > static_cast<uint64_t>(INT64_MAX)) return fail(ERR_SEEK, err);
  pos_ = pos;
  return ok(err);
}

// UINT64_MAX marks failure, because 0 is the valid size of an empty file.
uint64_t File::size(uint32_t* err) const {
  if (fd_ < 0) {
    fail(ERR_INVALID_HANDLE, err);
    return UINT64_MAX;
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    fail_errno(err);
    return UINT64_MAX;
  }
  ok(err);
  return static_cast<uint64_t>(st.st_size);
}

bool File::resize(uint64_t new_size, uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  if (new_size > static_cast<uint64_t>(INT64_MAX)) return fail(ERR_INVALID_PARAMETER, err);
  // The size was checked above, so EBADF or EINVAL here points to a handle that can't write and
  // becomes access denied. Growing a file fills it with zero bytes; pos_ isn't moved.
  if (::ftruncate(fd_, static_cast<off_t>(new_size)) != 0)
    return fail(errno == EBADF || errno == EINVAL ? ERR_ACCESS_DENIED : win32_error_from_errno(errno), err);
  return ok(err);
}

bool File::allocate(uint64_t new_size, uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  if (new_size > static_cast<uint64_t>(INT64_MAX)) return fail(ERR_INVALID_PARAMETER, err);
  // Reserves disk blocks, so that running out of space shows now and not in a later write. The
  // error number is the return value, not errno. Where the file system can't reserve, resize sets
  // the length without that guarantee.
  const int rc = ::posix_fallocate(fd_, 0, static_cast<off_t>(new_size));
  if (rc == 0) return ok(err);
  if (rc != EOPNOTSUPP && rc != EINVAL) return fail(win32_error_from_errno(rc), err);
  return resize(new_size, err);
}

bool File::flush(uint32_t* err) {
  if (fd_ < 0) return fail(ERR_INVALID_HANDLE, err);
  // EINVAL comes from files that don't support syncing and isn't treated as a failure.
  if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EBADF) return fail_errno(err);
  return ok(err);
}

// Two paths name the same file when both numbers agree. Symbolic links are followed, and the
// outputs are left untouched on failure.
bool file_identity(std::string_view path, uint64_t& device, uint64_t& inode, uint32_t* err) {
  struct stat st;
  if (!stat_path(path, st, err)) return false;
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  return ok(err);
}

bool sync_folder_of(std::string_view path, uint32_t* err) {
  std::string native = resolve_path(path);
  auto slash = native.rfind('/');
  // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail_path(dir, err);
  // Some file systems can't sync a folder and answer EINVAL, which counts as done. errno is kept
  // across the close for the failure report.
  bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  int e = errno;
  ::close(fd);
  errno = e;
  return synced ? ok(err) : fail_errno(err);
}

// A descriptor open for reading is enough to sync data that others wrote. The open takes part in
// share modes, so it fails while another handle denies reading.
bool sync_file(std::string_view path, uint32_t* err) {
  File file;
  const bool synced = file.open(path, ACCESS_READ, SHARE_READ_WRITE, OPEN_EXISTING, err) &&
                      file.flush(err);
  file.close();
  return synced;
}

bool file_exists(std::string_view path) {
  struct stat st;
  return ::stat(resolve_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directory_exists(std::string_view path) {
  struct stat st;
  return ::stat(resolve_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool delete_file(std::string_view path, uint32_t* err) {
  std::string native = resolve_path(path);
  struct stat st;
  // Refuses a folder before unlink is tried. stat follows links, so a link to a folder is refused
  // too, whereas a link to a file is itself removed.
  if (::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(ERR_ACCESS_DENIED, err);
  if (::unlink(native.c_str()) != 0) return fail_path(native, err);
  return ok(err);
}

bool rename_file(std::string_view from, std::string_view to, uint32_t* err) {
  std::string a = resolve_path(from), b = resolve_path(to);
  struct stat st;
  // lstat looks at the entry itself, so a link whose target is gone can still be renamed. The test
  // of the target is needed because rename silently replaces an existing file.
  if (::lstat(a.c_str(), &st) != 0) return fail_path(a, err);
  // Like MoveFile, an existing target is refused unless it is the same entry in another case.
  struct stat st2;
  if (::lstat(b.c_str(), &st2) == 0 && !(st.st_ino == st2.st_ino && st.st_dev == st2.st_dev))
    return fail(ERR_ALREADY_EXISTS, err);
  if (::rename(a.c_str(), b.c_str()) != 0) return fail_path(b, err);
  return ok(err);
}

bool replace_file(std::string_view from, std::string_view to, uint32_t* err) {
  std::string a = resolve_path(from), b = resolve_path(to);
  struct stat st;
  if (::lstat(a.c_str(), &st) != 0) return fail_path(a, err);
  // st is used twice: the type of the source is tested before the second stat overwrites it.
  if (S_ISDIR(st.st_mode) || (::stat(b.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
    return fail(ERR_ACCESS_DENIED, err);
  if (::rename(a.c_str(), b.c_str()) != 0) return fail_path(b, err);
  // The new directory entry reaches the disk only with its folder.
  const size_t slash = b.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : b.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int e = errno;
    ::close(fd);
    errno = e;
    // The rename has already happened here, so false doesn't mean that the old target is still in
    // place.
    if (!synced) return fail_errno(err);
  }
  return ok(err);
}

// Holds the whole content in memory and copies the bytes alone, not permissions or times. The
// source is read first, so its errors are reported before an existing target is.
bool copy_file(std::string_view from, std::string_view to, bool fail_if_exists, uint32_t* err) {
  std::string data;
  if (!read_whole_file(from, data, err)) return false;
  if (fail_if_exists && (file_exists(to) || directory_exists(to))) return fail(ERR_FILE_EXISTS, err);
  return write_whole_file(to, data, err);
}

bool create_directory(std::string_view path, uint32_t* err) {
  std::string native = resolve_path(path);
  if (::mkdir(native.c_str(), 0777) != 0) {
    if (errno == EEXIST) return fail(ERR_ALREADY_EXISTS, err);
    return fail_path(native, err);
  }
  return ok(err);
}

bool create_directories(std::string_view path, uint32_t* err) {
  std::string native = resolve_path(path);
  if (native.empty()) return fail(ERR_INVALID_NAME, err);
  // Tests or creates one prefix after another: "/a/b" gives "/a" and then "/a/b". Starting at 1
  // skips the empty prefix before a leading slash.
  for (size_t i = 1; i <= native.size(); ++i) {
    if (i == native.size() || native[i] == '/') {
      std::string part = native.substr(0, i);
      struct stat st;
      if (::stat(part.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return fail(ERR_PATH_NOT_FOUND, err);
        continue;
      }
      // EEXIST is accepted because another process may create the folder between the stat and this
      // call.
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return fail_errno(err);
    }
  }
  return ok(err);
}

bool remove_directory(std::string_view path, uint32_t* err) {
  std::string native = resolve_path(path);
  if (::rmdir(native.c_str()) != 0) return fail_path(native, err);
  return ok(err);
}

uint32_t file_attributes(std::string_view path, uint32_t* err) {
  std::string native = resolve_path(path);
  struct stat st;
  if (!stat_path(native, st, err)) return ATTR_INVALID;
  auto slash = native.rfind('/');
  return attributes_of(st, slash == std::string::npos ? native : native.substr(slash + 1));
}

bool set_file_attributes(std::string_view path, uint32_t attributes, uint32_t* err) {
  std::string native = resolve_path(path);
  struct stat st;
  if (!stat_path(native, st, err)) return false;
  // Only ATTR_READONLY has an effect. Setting it turns 0664 into 0444; clearing it gives back the
  // owner's bit alone, so the result is 0644 and not 0664.
  mode_t mode = st.st_mode & 07777;
  if (attributes & ATTR_READONLY)
    mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  if (::chmod(native.c_str(), mode) != 0) return fail_errno(err);
  return ok(err);
}

// Whole seconds since 1970 in UTC; -1 marks failure.
int64_t last_write_time(std::string_view path, uint32_t* err) {
  struct stat st;
  return stat_path(path, st, err) ? static_cast<int64_t>(st.st_mtime) : -1;
}

bool set_last_write_time(std::string_view path, int64_t utc_seconds, uint32_t* err) {
  std::string native = resolve_path(path);
  struct timeval tv[2];
  // The access time is set along with the write time.
  tv[0].tv_sec = tv[1].tv_sec = static_cast<time_t>(utc_seconds);
  tv[0].tv_usec = tv[1].tv_usec = 0;
  if (::utimes(native.c_str(), tv) != 0) return fail_path(native, err);
  return ok(err);
}

uint64_t file_size(std::string_view path, uint32_t* err) {
  struct stat st;
  return stat_path(path, st, err) ? static_cast<uint64_t>(st.st_size) : UINT64_MAX;
}

uint64_t free_space(std::string_view path, uint32_t* err) {
  struct statvfs sv;
  if (!statvfs_path(path, sv, err)) return UINT64_MAX;
  // f_bavail leaves out blocks reserved for the superuser and is counted in units of f_frsize:
  // 1000 blocks of 4096 bytes give 4096000. total_space includes the reserved blocks, so the two
  // differ even on an empty disk.
  return static_cast<uint64_t>(sv.f_bavail) * static_cast<uint64_t>(sv.f_frsize);
}

uint64_t total_space(std::string_view path, uint32_t* err) {
  struct statvfs sv;
  if (!statvfs_path(path, sv, err)) return UINT64_MAX;
  return static_cast<uint64_t>(sv.f_blocks) * static_cast<uint64_t>(sv.f_frsize);
}

std::string create_temp_file(std::string_view dir, std::string_view prefix, std::string_view suffix,
                             uint32_t* err) {
  std::string pattern = resolve_path(dir) + "/" + std::string(prefix) + "XXXXXX" + std::string(suffix);
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkstemps replaces the six X in place, hence the writable buffer, and needs the suffix length
  // to find them. It creates the file, which reserves the name; the caller has to delete it.
  int fd = ::mkstemps(buffer.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    fail_errno(err);
    return std::string();
  }
  ::close(fd);
  ok(err);
  return std::string(buffer.data());
}

std::vector<FindData> find_files(std::string_view pattern, uint32_t* err) {
  std::vector<FindData> out;
  // The mask is the last component; the folder is everything before it.
  size_t cut = std::string_view::npos;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] == '/' || pattern[i] == '\\') cut = i;
  std::string_view dir_part, mask;
  if (cut == std::string_view::npos) {
    // "C:*.txt" has no separator but does name a drive: the folder is "C:" and the mask "*.txt".
    if (pattern.size() >= 2 && pattern[1] == ':') {
      dir_part = pattern.substr(0, 2);
      mask = pattern.substr(2);
    } else {
      dir_part = "";
      mask = pattern;
    }
  } else {
    dir_part = pattern.substr(0, cut + 1);
    mask = pattern.substr(cut + 1);
  }
  // A pattern that ends in a separator names a folder but no mask.
  if (mask.empty()) {
    fail(ERR_FILE_NOT_FOUND, err);
    return out;
  }
  std::string dir = dir_part.empty() ? std::string(".") : resolve_path(dir_part);
  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    fail(ERR_PATH_NOT_FOUND, err);
    return out;
  }
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!wildcard_match(mask, name)) continue;
    std::string full = dir + "/" + std::string(name);
    struct stat st;
    // An entry deleted since it was listed, or a link without a target, is left out.
    if (::stat(full.c_str(), &st) != 0) continue;
    FindData fd;
    fd.name = std::string(name);
    fd.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    fd.write_time = static_cast<int64_t>(st.st_mtime);
    fd.attributes = attributes_of(st, name);
    out.push_back(std::move(fd));
  }
  ::closedir(d);
  // readdir promises no order. Names are compared without regard to ASCII case first, and exactly
  // when that ties, so the result is the same every time: "A.txt", "a.txt", "b.txt".
  std::sort(out.begin(), out.end(), [](const FindData& a, const FindData& b) {
    int c = ascii_icompare(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  // An existing folder without a match gives an empty list and ERR_NO_MORE_FILES, which tells it
  // from a missing folder.
  if (out.empty()) {
    fail(ERR_NO_MORE_FILES, err);
  } else {
    ok(err);
  }
  return out;
}

bool read_whole_file(std::string_view path, std::string& out, uint32_t* err) {
  out.clear();
  File f;
  if (!f.open(path, ACCESS_READ, SHARE_READ_WRITE, OPEN_EXISTING, err)) return false;
  uint64_t size = f.size(err);
  if (size == UINT64_MAX) return false;
  out.resize(size);
  size_t done = 0;
  if (!f.read_at(0, out.data(), out.size(), &done, err)) return false;
  // The file may have shrunk since its size was taken; bytes added after that moment aren't read.
  out.resize(done);
  return ok(err);
}

bool write_whole_file(std::string_view path, std::string_view data, uint32_t* err) {
  std::string native = resolve_path(path);
  // The temporary file lies beside the target, so the rename stays within one file system and
  // readers see the old content or the new, never a mixture. The process number keeps processes
  // apart; calls for one path within a process share the name and must not overlap.
  std::string tmp = native + ".tmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return fail_path(native, err);
  if (!write_all(fd, data)) {
    int e = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = e;
    return fail_errno(err);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    errno = e;
    return fail_errno(err);
  }
  // The data was synced before this point, so after a crash the name can't lead to content that
  // never reached the disk.
  if (::rename(tmp.c_str(), native.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    errno = e;
    return fail_errno(err);
  }
  // The new name must reach the disk too, or a machine that stops keeps the old file.
  return sync_folder_of(native, err);
}

// Writes into the log in place, without a temporary file, so a failure may leave part of the data.
// With O_APPEND each write lands at the current end, even when several processes append. A new log
// is readable and writable by its owner alone.
bool write_log_file(std::string_view path, std::string_view data, uint32_t how, uint32_t* err) {
  std::string native = resolve_path(path);
  int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  switch (how) {
    case LOG_APPEND_EXISTING: flags |= O_APPEND; break;
    case LOG_APPEND_OR_CREATE: flags |= O_APPEND | O_CREAT; break;
    case LOG_CREATE_EMPTY: flags |= O_CREAT | O_TRUNC; break;
    default: return fail(ERR_INVALID_PARAMETER, err);
  }
  int fd = ::open(native.c_str(), flags, 0600);
  if (fd < 0) {
    if (errno == ELOOP) return fail(ERR_ACCESS_DENIED, err);
    return fail_path(native, err);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ERR_ACCESS_DENIED, err);
  }
  if (!write_all(fd, data)) {
    int e = errno;
    ::close(fd);
    errno = e;
    return fail_errno(err);
  }
  // Some file systems, such as NFS, report a failed write only at close.
  if (::close(fd) != 0) return fail_errno(err);
  return ok(err);
}

std::string current_directory() {
  char buf[4096];
  // getcwd fails when the folder was deleted or its path doesn't fit the buffer; the root then
  // stands in.
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// The current directory belongs to the whole process, so relative paths change meaning on other
// threads too.
bool set_current_directory(std::string_view path, uint32_t* err) {
  std::string native = resolve_path(path);
  if (::chdir(native.c_str()) != 0) return fail(ERR_PATH_NOT_FOUND, err);
  return ok(err);
}

std::string temp_directory() {
  const char* t = std::getenv("TMPDIR");
  // An unset or empty TMPDIR means "/tmp". Trailing slashes are then cut, since create_temp_file
  // adds its own: "/var/tmp//" becomes "/var/tmp", while "/" stays.
  std::string r = (t && *t) ? t : "/tmp";
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

}  // namespace platform
