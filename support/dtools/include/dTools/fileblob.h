#pragma once
// Growable byte areas: the abstract blob and the blob kept in a file.
//
// The logical size is the number of bytes in use; the physical size is what is reserved, grown
// in whole allocation units. A file blob keeps its bytes in a file seen through the file's view;
// the file is longer than the logical size while it is open and is cut back to it on closing.
#include <cstdint>

#include "dTools/file.h"
#include "kvutil/uec.h"

namespace dTools {

class abstract_blob {
 public:
  explicit abstract_blob(uint32_t allocation);
  virtual ~abstract_blob() = default;
  // Reserves room for n bytes; returns an error pair (code 0 on success).
  virtual TUEC realloc(uint32_t n) = 0;

  // Sets the growth unit (0 becomes 1) and returns the previous one.
  uint32_t allocation(uint32_t n);
  uint8_t* base() const { return _base; }
  uint32_t size() const { return _logical; }
  // Sets the logical size and returns the previous one, which for growth is where the new bytes
  // begin; 0 when the room could not be made (the size is then unchanged).
  uint32_t size(uint32_t n);
  // The smallest multiple of the unit that is not below n.
  uint64_t required(uint64_t n) const;
  uint32_t physical() const { return _physical; }

 protected:
  uint32_t _allocation;
  uint8_t* _base = nullptr;
  uint32_t _logical = 0;
  uint32_t _physical = 0;
  TUEC _last_error{0, 0};
};

class file_blob : public abstract_blob {
 public:
  // Opens the file (throws dTools_error "CreateFile") and takes its view; the logical and the
  // physical size are the size of that view.
  file_blob(const char* name, bool writeable, uint32_t allocation);
  // Cuts a writeable file back to the logical size, then closes it.
  ~file_blob() override;

  TUEC realloc(uint32_t n) override;
  // Enters or leaves one level of write mode and takes the view that goes with it.
  void enable_write(bool on);
  // Cuts the file to the logical size now (the physical size becomes the logical one). The view
  // is released; the next enable_write takes one again. False when the file could not be cut.
  bool cut_to_contents();
  // Writes the file through to the disk now and takes the view again; false (flush_error says
  // why) when it could not be written.
  bool flush_now();
  // Keeps the file's length when the blob is destroyed (used for files that were not understood,
  // so that closing them changes nothing).
  void keep_length_on_close() { _keep_length = true; }

  bool holds(const void* p) const { return _file.holds(p); }
  TUEC get_file_error() const { return _file.get_last_error(); }
  TUEC get_last_error() const { return _last_error; }
  platform::File* get_handle() { return _file.get_handle(); }
  bool writeable() const { return _file.writeable(); }
  bool in_write_mode() const { return _file.in_write_mode(); }
  int32_t write_depth() const { return _file.write_depth(); }
  TUEC flush_error() const { return _file.flush_error(); }
  const std::string& path() const { return _file.path(); }

 private:
  // Takes the file's current view; false when there is none.
  bool take_view();

  file _file;
  TUEC _last_error{0, 0};
  bool _keep_length = false;
};

}  // namespace dTools
