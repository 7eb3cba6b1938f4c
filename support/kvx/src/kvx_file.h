#pragma once
// The file object under a file heap: one open file read and written at byte positions.
//
// Positions and sizes are 64-bit here; the heap keeps its files below 2 GB. The object keeps
// the file's size itself (it is the file's only writer while open), so that size questions
// cost no system call, and reads and writes go through a mapping of the whole file, so that
// the many small pieces the heap reads and writes cost no system call either. The file grows
// with its room on the device taken at once, so that a write through the mapping never finds
// the device full.
//
// Commits: Sync writes the mapped pages back, syncs the file and so ends a series of changes.
// Until then an undo journal beside the file (undo_journal.h) keeps what the series overwrites
// of the file as it stood at the last commit, so that a machine that stops in between leaves
// that state; opening a file puts it right first.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kvutil/uec.h"
#include "platform/file_map.h"
#include "platform/files.h"
#include "undo_journal.h"

namespace kvx {

// The largest file a heap may grow to (addresses are stored as 32-bit numbers).
constexpr int64_t MAX_HEAP_FILE_SIZE = 0x7FFFFFFF;

class TKvx_File {
 public:
  TKvx_File() = default;
  TKvx_File(const TKvx_File&) = delete;
  TKvx_File& operator=(const TKvx_File&) = delete;
  ~TKvx_File();

  // Opens an existing file for reading and writing (other openers may only read).
  // A failure keeps {1, operating-system error} as the object's error pair. recovered: the
  // caller has just put the file right from its undo journal, which is then not looked for again.
  bool Open(std::string_view path, bool recovered = false);
  // Closes the file.
  void Done();
  bool Is_Open() const { return file_.is_open(); }
  const std::string& Name() const { return name_; }

  // Reads count bytes at position; answers the bytes read (fewer at the end of the file).
  // status is {1, error} on a failure, else {0, 0}.
  int64_t Read(int64_t position, void* buffer, int64_t count, TUEC& status);
  // Writes count bytes at position; answers the bytes written. keep = false: the bytes lie in
  // space that the state of the last commit does not use, so that nothing of it is kept.
  int64_t Write(int64_t position, const void* buffer, int64_t count, TUEC& status, bool keep = true);
  // Copies count bytes from position from to position to (the ranges may overlap); answers the
  // bytes copied. keep as for Write.
  int64_t Copy(int64_t from, int64_t to, int64_t count, TUEC& status, bool keep = true);
  // Keeps what the file held at [position, position + count) at the last commit before the
  // heap hands out that space: it is used at the last commit, but not from now on.
  bool Keep(int64_t position, int64_t count);
  // The file's size in bytes.
  int64_t Size() const { return size_; }
  // Extends the file by n zero bytes; answers the bytes added (0 when refused), and -1 for
  // n = 0 when the file may not grow.
  int64_t Extend(int64_t n);
  // Cuts or extends the file to size bytes.
  bool Set_Size(int64_t size, TUEC& status);
  // Writes what was changed through to the disk and ends the series of changes (a commit);
  // false when the system reports a failure.
  bool Sync();

  bool Extendable = true;
  // Reported by the file object to its heap (kept in the heap's option bit 4).
  bool Option_Flag = false;
  // The last error of Open.
  TUEC Error{0, 0};

  // Sees every change that the file objects of the process make to their files and to the undo
  // journals beside them, in order: the crash tests record them and replay parts of them. None
  // in normal use.
  class TJournal {
   public:
    virtual ~TJournal() = default;
    virtual void Wrote(const std::string& name, int64_t position, const void* bytes, int64_t count) = 0;
    virtual void Resized(const std::string& name, int64_t size) = 0;
    virtual void Synced(const std::string& name) = 0;
  };
  static TJournal* Journal;

  // Reads that asked for bytes past the end of the file, counted over the whole process.
  // The heap checks every range against its data area first, so this stays 0; tests and the
  // fuzz target watch it.
  static std::atomic<uint64_t> Reads_Past_End;

 private:
  // Starts a series of changes when none is open.
  bool Begin_Change(TUEC& status);

  platform::File file_;
  platform::FileMap map_;
  std::unique_ptr<TUndo_Journal> undo_;
  std::string name_;
  int64_t size_ = 0;
};

}  // namespace kvx
