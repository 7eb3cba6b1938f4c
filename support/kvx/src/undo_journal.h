#pragma once
// The undo journal of a heap file: what a series of changes overwrites of the file as it stood at
// its last commit is kept beside the file, and reaches the disk, before it is overwritten, so
// that a machine that stops between two commits leaves a file that can be put back to the last
// one.
//
// A series runs from the first change after a commit (or after opening) to the next commit,
// which syncs the file and then clears the journal's header. Inside a series, bytes below the
// file's length at the start of the series are kept, 64 KB pages at a time, before the first
// write that reaches them (the heap leaves out its writes into space that the committed state
// does not use); bytes past that length need nothing kept, since undoing cuts them off.
//
// On opening, a journal that tells of an unfinished series is used in one of two ways:
// - written during the running start of the machine (same boot identifier) for a file that was
//   not empty when the series began: its writer died, but every byte it wrote is in the
//   system's cache, and the heap orders its writes so that each of their prefixes holds
//   together: the file stays as it stands;
// - written before a restart of the machine, or for a file that was empty when the series began:
//   every kept page is put back and the file cut to its length at the start of the series, which
//   is the state of the last commit. After a restart the file's pages may have reached the disk
//   in any order and any subset. A series that began with the file empty makes the file (the
//   heap's format, then the record store's header or the volume's root structures), and its
//   maker commits as soon as the file is whole, before anything is stored in it: until then the
//   file does not hold together, and nothing of it was told stored, so the empty file is the
//   state to go back to.
// Either way the file is then synced and the journal removed.
//
// File "<file>-journal", little-endian:
//   header, 80 bytes at offset 0:
//     0   8  magic "KvxUndo1"
//     8   4  nonce, drawn for each series: every entry's check word includes it, so that entries
//            of earlier series left in the file never count
//     12  4  the file's length when the series began
//     16  40 the boot identifier of the machine's running start, zero-padded
//     56  8  device number of the file
//     64  8  file number of the file: a journal found beside another file of the same name is
//            not used
//     72  4  reserved, 0
//     76  4  CRC-32 of bytes 0 to 75; a header that does not check means that no series is open
//   entries from offset 80, one after the other, until the first that does not check:
//     0   4  offset of the bytes in the file
//     4   4  n, the number of bytes that follow
//     8   n  the bytes the file held there when the series began
//     8+n 4  CRC-32 of the nonce (4 bytes) followed by bytes 0 to 8+n of the entry
#include <cstdint>
#include <string>
#include <vector>

#include "kvutil/uec.h"
#include "platform/files.h"

namespace kvx {

class TUndo_Journal {
 public:
  // The journal of the file at the path.
  explicit TUndo_Journal(std::string file_path);
  // Removes the journal file unless a series is still open (that one is left for recovery).
  ~TUndo_Journal();
  TUndo_Journal(const TUndo_Journal&) = delete;
  TUndo_Journal& operator=(const TUndo_Journal&) = delete;

  static std::string Path_For(const std::string& file_path) { return file_path + "-journal"; }

  // Puts the file right when a journal beside it tells of an unfinished series (see above) and
  // removes the journal. {0, 0} when there was nothing to do or the file was put right; else
  // {1, error} of the step that failed (the file is then left alone). A file that another handle
  // has open for writing has a live writer, whose journal is not touched: {1, sharing violation}.
  static TUEC Recover(const std::string& file_path);
  // Removes a journal beside a path whose file is being made anew.
  static void Discard(const std::string& file_path);
  // Tests stand in for a restart of the machine by giving another boot identifier (null: the
  // machine's own).
  static void Override_Boot_Id(const std::string* id);

  bool In_Series() const { return in_series_; }
  // The file's length when the series began.
  int64_t Start_Length() const { return start_length_; }
  // Starts a series for a file of `length` bytes: the header reaches the disk before it returns.
  bool Begin(int64_t length);
  // Keeps the pages of the starting state under [position, position + count) that were not kept
  // before, read from view (the file's bytes, at least the starting length of them), and
  // flushes the journal when it kept any.
  bool Keep(const uint8_t* view, int64_t position, int64_t count);
  // Ends the series once the file has reached the disk: the header is cleared and flushed.
  bool End();
  // {1, error} of the last failure.
  TUEC Last_Error() const { return error_; }

 private:
  bool Fail(uint32_t code);
  bool Open_File();
  bool Write_At(int64_t position, const uint8_t* bytes, size_t count);
  bool Flush();

  std::string file_path_;
  std::string path_;
  platform::File file_;
  bool in_series_ = false;
  uint32_t nonce_ = 0;
  int64_t start_length_ = 0;
  int64_t end_ = 0;  // where the next entry goes
  std::vector<bool> page_kept_;
  std::vector<uint8_t> entry_;
  TUEC error_{0, 0};
};

}  // namespace kvx
