/*
 * Reads and writes the pictures of a reference work, each a record stored either as it is or
 * compressed. Timage_interface loads the stored bytes into one blob, opens them into a second and
 * remembers which picture that is. How to open a picture is told by Timage_type, a table with one
 * word per picture, kept as a single general-data item. A write stores the record first and then
 * notes its type; the changed table is stored when the object is destroyed.
 */
#include "engine_store/image_interface.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/compressor.h"
#include "section_ids/section_ids.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "platform/files.h"
#include "platform/paths.h"

Timage_type::Timage_type(Treference_work_api_base* work) : _reference_work(work) { _read(); }

// An exception that leaves a destructor ends the program, so a failed write of the table is caught
// here.
Timage_type::~Timage_type() {
  try {
    _write();
  } catch (const Xlarkmoor&) {
    // The engine's error state keeps what went wrong.
  }
}

// A picture beyond the end of the table has type 0, which read treats as stored uncompressed.
uint32_t Timage_type::type(uint32_t picture) const {
  return picture < _type.size() ? _type[picture] : 0;
}

void Timage_type::set(uint32_t picture, uint32_t value) {
  // New entries in between get 0: setting picture 5 in a table of two makes six entries, with 2 to
  // 4 at 0. The sum is made in size_t so that, where that has 64 bits, the largest picture number
  // does not wrap to 0.
  if (picture >= _type.size()) _type.resize(size_t(picture) + 1, 0);
  _type[picture] = value;
  _dirty = true;
}

void Timage_type::_read() {
  // A pending change is stored first, because the table is cleared next.
  _write();
  _type.clear();
  if (!_reference_work) return;
  const uint32_t size = _reference_work->api_data_size(SECTION_GENERAL_DATA, GD_IMAGE_TYPES);
  if (size == 0) return;
  Tscoped_blob blob;
  if (_reference_work->api_read(SECTION_GENERAL_DATA, GD_IMAGE_TYPES, blob.get()))
    _type = words_of(blob.data(), blob.size());
}

void Timage_type::_write() {
  // Without a change nothing is written, so merely reading pictures leaves the work as it was.
  if (!_dirty || !_reference_work) return;
  _dirty = false;
  const std::string bytes = word_bytes(_type);
  _reference_work->api_write(SECTION_GENERAL_DATA, GD_IMAGE_TYPES, bytes.data(),
                             uint32_t(bytes.size()));
}

Timage_interface::Timage_interface(Treference_work_api_base* work)
    : _data(_create_blob(0, 1024)),
      _reference_work(work),
      _stored_data(_create_blob(0, 1024)),
      _type(work) {}

// Once the delegated constructor has finished, the destructor runs even if read throws, so the two
// blobs are released.
Timage_interface::Timage_interface(Treference_work_api_base* work, uint32_t picture)
    : Timage_interface(work) {
  read(picture);
}

// After this body the member _type is destroyed and may still write its table through the work
// pointer, so the work must outlive this object.
Timage_interface::~Timage_interface() {
  _stored_data->DestroySelf();
  _data->DestroySelf();
}

const void* Timage_interface::pointer() { return _data->size() ? _data->pointer(0) : nullptr; }

uint32_t Timage_interface::size() { return _data->size(); }

TUEC Timage_interface::read(uint32_t picture) {
  last_error = TUEC{IMAGE_FACILITY, IMAGE_SUCCESS};
  // _key names the picture now in the buffers; setting it to NO_KEY forces the next read to load
  // again.
  if (picture == _key) return last_error;
  _key = picture;
  _data->resize(0);
  _stored_data->resize(0);
  if (!_reference_work || !_reference_work->api_read(SECTION_BITMAPS, picture, _stored_data)) {
    last_error = TUEC{IMAGE_FACILITY, IMAGE_NOT_FOUND};
    return last_error;
  }
  switch (_type.type(picture)) {
    case 0:
      last_error = _data->resize(_stored_data->size());
      // An empty picture skips the copy, so pointer(0) is not asked of an empty blob.
      if (last_error.Code == 0 && _stored_data->size())
        std::memcpy(_data->pointer(0), _stored_data->pointer(0), _stored_data->size());
      break;
    case 1:
      // Raises for a damaged block and leaves the picture empty.
      uncompress_block(_stored_data->size() ? _stored_data->pointer(0) : nullptr,
                       _stored_data->size(), _data);
      break;
    default:
      // The buffer holds no opened picture, so the key is forgotten; otherwise the next read of
      // this picture would return success at once.
      _key = NO_KEY;
      throw Xinvalid_data("The given image type is outside the current range");
  }
  // Code 0 from resize may carry another facility; the caller gets the image facility's success
  // instead.
  if (last_error.Code == 0) last_error = TUEC{IMAGE_FACILITY, IMAGE_SUCCESS};
  return last_error;
}

bool Timage_interface::write(uint32_t picture, const char* path, bool compressed,
                             uint32_t section) {
  last_error = TUEC{IMAGE_FACILITY, IMAGE_SUCCESS};
  const std::string file = path ? path : "";
  if (file.empty() || !platform::file_exists(platform::resolve_path(file)) || !_reference_work)
    return false;
  // The picture is read into memory of its own: it is no work, and inside the program the
  // file space of the static-works accounts is spent on the installed works.
  std::string bytes;
  // Record sizes have 32 bits, so a larger file is turned away before its length is narrowed.
  if (!platform::read_whole_file(platform::resolve_path(file), bytes) || bytes.empty() ||
      bytes.size() > UINT32_MAX)
    return false;
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  Tscoped_blob blob;
  if (compressed) {
    Tcompressor().compress_data(blob.get(), bytes.data(), length);
    if (blob.size() < 4) return false;
  } else {
    last_error = blob->resize(length);
    if (last_error.Code != 0) return false;
    std::memcpy(blob->pointer(0), bytes.data(), length);
  }
  if (!_reference_work->api_write(section, picture, blob.get())) return false;
  // Types belong to the bitmap section alone, and the type is noted only after the record is
  // stored, so a failed write leaves the table describing the old record.
  if (section == SECTION_BITMAPS) _type.set(picture, compressed ? 1 : 0);
  // The buffers may hold the earlier contents of this very picture.
  _key = NO_KEY;
  return true;
}

VELDARO_EXPORT Timage_interface_base* _create_imgint_default(Treference_work_api_base* work) {
  return null_on_exception([work]() -> Timage_interface_base* { return new Timage_interface(work); });
}

VELDARO_EXPORT Timage_interface_base* _create_imgint_key(Treference_work_api_base* work,
                                                         uint32_t picture) {
  return null_on_exception(
      [work, picture]() -> Timage_interface_base* { return new Timage_interface(work, picture); });
}
