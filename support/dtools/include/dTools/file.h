#pragma once
// A file opened with shared reading and seen through one mapped view of the whole file.
// Towards other handles (of this process or others) a writeable file is a writer only while it
// is in write mode and a reader the rest of the time; a handle that keeps it out is waited for
// half a second, at the opening and on entering write mode.
//
// The view is read-only until the file enters write mode; write mode nests, and when the
// outermost level is left the read/write view is released and the file's contents are written
// through to the disk (the view's pages, then the file); a file that opening created also has
// its folder written through, so that its name survives a restart. When the address-space
// budget for mapped index files (account 0) refuses a view, a file that is not in write mode is
// read into the heap instead, within the budget for index files read into memory (account 2).
// Closing the file gives what it took back to both accounts.
#include <cstdint>
#include <memory>
#include <string>

#include "dTools/error.h"
#include "kvutil/uec.h"
#include "platform/files.h"
#include "platform/mapping.h"

namespace dTools {

class file {
 public:
  // Opens the file for reading (and writing when writeable, creating a missing file empty).
  // Throws dTools_error "CreateFile" on failure.
  file(const char* name, bool writeable);
  ~file();
  file(const file&) = delete;
  file& operator=(const file&) = delete;

  // The file's size; throws "GetFileSize" on failure.
  uint64_t size();
  // The current view: the read/write view in write mode, else the read view (mapped or a heap
  // copy). Null for an empty file, a refused budget or a failed mapping; get_last_error says why.
  uint8_t* base();
  // Enters (true) or leaves (false) one level of write mode. Throws "not writeable" when asked
  // to enter on a file opened for reading. Leaving the outermost level flushes the file;
  // flush_error tells how that went.
  void enable_write(bool on);
  // Releases every view and sets the end of the file at n bytes. The released pages stay in the
  // system's cache; the flush when the outermost write level is left writes them out.
  void resize(uint64_t n);
  // Writes the write view's pages and then the file through to the disk now (leaving the
  // outermost write level does it too).
  void flush();
  // The outcome of the last flush: {0, 0}, or {0, system error} when the contents could not be
  // written through to the disk.
  TUEC flush_error() const { return _flush_error; }
  // Levels of write mode entered and not left.
  int32_t write_depth() const { return _write_count; }

  // Whether the address lies in one of the file's views (which move when the file is resized).
  bool holds(const void* p) const;
  // Size of the view that base() last returned (0 when none).
  uint64_t view_size() const { return _view_size; }

  platform::File* get_handle() { return &_file_handle; }
  TUEC get_last_error() const { return _last_error; }
  bool writeable() const { return _writeable; }
  // The file's native path.
  const std::string& path() const { return _path; }
  bool in_write_mode() const { return _write_count > 0; }

 private:
  void release_read_view();
  void release_write_view();
  // Asks account 0 for a mapped view of `bytes` (rounded to whole pages); a file pays only for
  // the part of its views that it has not paid for yet.
  bool mapping_budget_for(uint64_t bytes);

  const uint8_t* _base_read = nullptr;
  uint8_t* _base_write = nullptr;
  platform::File _file_handle;
  platform::MappedFile _read_map;
  platform::MappedFile _write_map;
  std::unique_ptr<uint8_t[]> _heap_copy;
  bool _writeable = false;
  int32_t _write_count = 0;
  TUEC _last_error{0, 0};
  TUEC _flush_error{0, 0};
  // Something was written since the last flush (a write view was taken or the size changed).
  bool _changed = false;
  // The folder has to be flushed too: opening created the file.
  bool _created = false;
  uint64_t _mapped_charged = 0;
  uint64_t _local_charged = 0;
  uint64_t _view_size = 0;
  uint64_t _heap_size = 0;
  std::string _path;
};

}  // namespace dTools
