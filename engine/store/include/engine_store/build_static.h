#pragma once
// The static build: turns an optimized dynamic work into a static .KSR file (layout in
// static_reference_work.h). The whole build happens in the constructor; messages and progress go
// to the caller's status display.
//
// The file is written in one pass to a work file beside the target (.TMP, or "." + the default
// database code + "P"); each blob-array image gets its header first with zero end offsets, which
// are patched in, all at once, when its last element closes. Only when every write reached the disk is the work file
// renamed to the .KSR name; a build that fails leaves an earlier .KSR as it was.
#include <cstdint>
#include <string>

#include "engine_api/logger.h"
#include "engine_store/reference_work.h"
#include "platform/files.h"

// The output of a build: sequential appends with a position, patches of earlier bytes, and an
// error flag that sticks once a write fails. Bytes are kept and go to the file in large writes;
// only flush writes them through to the disk.
class Tbuild_stream {
 public:
  Tbuild_stream() = default;
  ~Tbuild_stream();
  Tbuild_stream(const Tbuild_stream&) = delete;
  Tbuild_stream& operator=(const Tbuild_stream&) = delete;

  // Opens the file for writing, created or truncated.
  bool open(const std::string& file_name);
  uint64_t position() const { return _written + _pending.size(); }
  void append(const void* data, uint32_t size);
  // Replaces bytes already appended (at an earlier position): those still kept are changed in
  // place, those in the file by one write.
  void patch(uint64_t at, const void* data, uint32_t size);
  // Writes what is pending through to the disk.
  bool flush();
  // Reads bytes already appended; false when they cannot be read. The file is read ahead a
  // large piece at a time, so that reading it through in small pieces costs few reads.
  bool read(uint64_t at, uint32_t size, uint8_t* out);
  void close();
  bool failed() const { return _failed; }

 private:
  // Writes the kept bytes to the file (not through to the disk).
  bool write_pending();

  platform::File _file;
  std::string _pending;
  uint64_t _written = 0;  // bytes in the file; _pending follows them
  bool _failed = false;
  std::string _ahead;      // bytes of the file read ahead, from _ahead_at
  uint64_t _ahead_at = 0;
};

class Tbabld_base {
 public:
  virtual Tbabld_base& operator+=(Tblob_base* blob) = 0;
  virtual Tbabld_base& operator++() = 0;
  virtual void append(Tblob_base* blob) = 0;
  virtual void increment() = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tbabld_base() = default;
};

// Writes one blob-array image of max_elements elements into the stream.
class Tblob_array_builder : public Tbabld_base {
 public:
  Tblob_array_builder(Tbuild_stream* stream, uint32_t max_elements);
  // Closes every element not closed yet (they become empty).
  virtual ~Tblob_array_builder();

  Tbabld_base& operator+=(Tblob_base* blob) override;
  // Closes the current element and moves to the next.
  Tbabld_base& operator++() override;
  void append(Tblob_base* blob) override { *this += blob; }
  void increment() override { ++*this; }
  void DestroySelf() override { delete this; }
  void append(const void* data, uint32_t size);

 private:
  uint32_t max_elements;
  uint64_t table_start;
  uint64_t table_end;
  uint32_t current_index = 0;
  Tbuild_stream* file_stream;
  // The end offsets, kept until the last element closes and then patched in at once.
  std::string end_offsets;
};

Tbabld_base* create_babld(Tbuild_stream* stream, uint32_t elements);

class build_static {
 public:
  build_static(const char* file_name, Tstatus_display* status);
  ~build_static();
  build_static(const build_static&) = delete;
  build_static& operator=(const build_static&) = delete;

  // Whether the .KSR was written.
  bool succeeded() const { return _succeeded; }

 private:
  void set_file_names(const std::string& name);
  bool install_reference_works();
  void copy_all_sections();
  void copy_section(uint32_t section, Tblob_array_builder& outer);
  void copy_string_table(uint32_t section, Tblob_array_builder& outer);
  void update_file_info(uint32_t item);
  // Appends the check record (static_work_checks.h) of what is written; false when it cannot
  // be made.
  bool append_check_record();
  bool rename_work_file();

  Tbuild_stream new_rw;
  Treference_work old_rw;
  std::string output_file;
  std::string source_file;
  Tstatus_display* status;
  std::string work_file;
  uint32_t current_offset = 0;
  uint32_t file_info_location[8] = {};
  bool _succeeded = false;
};
