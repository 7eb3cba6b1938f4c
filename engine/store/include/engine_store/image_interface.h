#pragma once
// Pictures of a reference work (maps, photos, bitmaps): records of section 3, keyed by picture
// number, each either the picture file's bytes as they are or a compressed block (a u32 raw size
// and a zlib stream, engine_kvcomp/compressor.h). The work's general-data item 37 tells which:
// one u32 per picture number, 0 stored as is, 1 compressed; numbers beyond the table are 0.
//
// Picture bytes are outside input: a compressed record is unpacked only when its size word fits
// what its stream can hold and the stream yields exactly that many bytes.
#include <cstdint>
#include <vector>

#include "engine_api/tapi.h"
#include "kvutil/blob.h"
#include "platform/export.h"
#include "rwapi/reference_work_api.h"

// The facility of the image interface's error pairs.
constexpr uint32_t IMAGE_FACILITY = 27;
// Codes of the image interface (facility 27).
enum : uint32_t {
  IMAGE_SUCCESS = 0,
  IMAGE_NOT_FOUND = 1,  // the work has no record of the picture
};

// The image-type table of a work (general-data item 37).
class Timage_type {
 public:
  explicit Timage_type(Treference_work_api_base* work);
  // Writes a pending change.
  ~Timage_type();
  Timage_type(const Timage_type&) = delete;
  Timage_type& operator=(const Timage_type&) = delete;

  uint32_t type(uint32_t picture) const;
  // Grows the table with zeros to picture + 1 entries when needed.
  void set(uint32_t picture, uint32_t value);
  // Writes a pending change, then reads the table again.
  void _read();
  void _write();
  const std::vector<uint32_t>& entries() const { return _type; }

 private:
  bool _dirty = false;
  Treference_work_api_base* _reference_work;
  std::vector<uint32_t> _type;
};

class ENGINE_INTERFACE Timage_interface_base {
 public:
  // The picture's bytes after the last read (null when it has none).
  virtual const void* pointer() = 0;
  virtual TUEC read(uint32_t picture) = 0;
  virtual uint32_t size() = 0;
  // Stores the file's bytes as record (section, picture), compressed or as they are; in section
  // 3 the picture's type follows. False when the file cannot be read, is empty or the record is
  // not written. The file is read into memory of the interface's own, never through the
  // static-works file space (inside the program the installed works take all of it).
  virtual bool write(uint32_t picture, const char* path, bool compressed, uint32_t section) = 0;
  virtual TUEC get_last_error() = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Timage_interface_base() = default;
};

class Timage_interface final : public Timage_interface_base {
 public:
  explicit Timage_interface(Treference_work_api_base* work);
  Timage_interface(Treference_work_api_base* work, uint32_t picture);
  ~Timage_interface();
  Timage_interface(const Timage_interface&) = delete;
  Timage_interface& operator=(const Timage_interface&) = delete;

  const void* pointer() override;
  // Reads record (3, picture) and unpacks it by its type; a second read of the same picture
  // reads nothing. A damaged compressed record raises Xinvalid_data "Damaged compressed block.",
  // a type other than 0 and 1 "The given image type is outside the current range".
  TUEC read(uint32_t picture) override;
  uint32_t size() override;
  bool write(uint32_t picture, const char* path, bool compressed, uint32_t section) override;
  TUEC get_last_error() override { return last_error; }
  void DestroySelf() override { delete this; }

  Timage_type& types() { return _type; }

 private:
  Tblob_base* _data;
  uint32_t _key = NO_KEY;
  Treference_work_api_base* _reference_work;
  Tblob_base* _stored_data;
  Timage_type _type;
  TUEC last_error{IMAGE_FACILITY, IMAGE_SUCCESS};
};

VELDARO_EXPORT Timage_interface_base* _create_imgint_default(Treference_work_api_base* work);
// Null when the picture cannot be read.
VELDARO_EXPORT Timage_interface_base* _create_imgint_key(Treference_work_api_base* work,
                                                         uint32_t picture);
