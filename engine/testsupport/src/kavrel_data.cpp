// The shared words of kavrel.dat.
#include "testsupport/kavrel_data.h"

#include <cstdlib>

#include "kvutil/blob.h"
#include "kvutil/blobarray.h"
#include "platform/test_support.h"

namespace {

// Without VELDARO_BUILD_DIR the path is relative to the working directory: ../data/kavrel.dat.
std::string default_path() {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  return std::string(build ? build : "..") + "/data/kavrel.dat";
}

constexpr uint32_t SHARED_WORDS_RECORD = 3;

}  // namespace

Tkavrel_shared_words::Tkavrel_shared_words() : Tkavrel_shared_words(default_path()) {}

Tkavrel_shared_words::Tkavrel_shared_words(const std::string& path) {
  const std::vector<uint8_t> file = platform::read_file_bytes(path);
  // Each early return leaves an object without shared words or converter, which the destructor
  // allows for by testing both pointers.
  if (file.empty()) return;
  Tblobarray_base* records = _create_blobarray_sized(file.data(), static_cast<uint32_t>(file.size()));
  if (!records) return;
  // The record is copied into image_ before the blob and the array are destroyed, so nothing below
  // depends on them.
  Tblob_base* record = _create_blob(0, 1024);
  if (record && records->blob_has_index(SHARED_WORDS_RECORD) &&
      records->get(SHARED_WORDS_RECORD, *record).Code == 0)
    image_.assign(record->get_buffer(), record->get_buffer() + record->size());
  if (record) record->DestroySelf();
  records->DestroySelf();
  if (image_.empty()) return;
  shared_ = _create_shared_sized(image_.data(), static_cast<uint32_t>(image_.size()));
  // The converter takes its size from the count of shared words, so it can only be made after
  // them.
  if (shared_) converter_ = _create_uintconv(shared_->count());
}

Tkavrel_shared_words::~Tkavrel_shared_words() {
  if (converter_) converter_->DestroySelf();
  if (shared_) shared_->DestroySelf();
}
