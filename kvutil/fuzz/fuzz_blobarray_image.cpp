// Treats arbitrary bytes as a blob-array image, in memory and in a file: every blob, span and
// lookup must stay inside the image, and both forms must hand out the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "kvutil/blob.h"
#include "kvutil/blobarray.h"
#include "kvutil/filepointer.h"
#include "platform/files.h"

namespace {

std::string image_path() {
  static const std::string path = [] {
    // A memory-backed folder when there is one: the image is rewritten for every input.
    const std::string folder =
        platform::directory_exists("/dev/shm") ? std::string("/dev/shm") : platform::temp_directory();
    return folder + "/kvutil_fuzz_image_" + std::to_string(::getpid());
  }();
  // Removed when the fuzzer ends.
  static const struct Remover {
    ~Remover() { std::remove(path.c_str()); }
  } remover;
  return path;
}

bool same(Tblob_base* a, Tblob_base* b) {
  return a->size() == b->size() &&
         (a->size() == 0 || std::memcmp(a->get_buffer(), b->get_buffer(), a->size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  std::vector<uint8_t> image(data, data + size);
  Tblobarray_base* memory =
      _create_blobarray_sized(image.data(), static_cast<uint32_t>(image.size()));

  {
    // Written directly: the harness only needs the bytes on disk.
    std::ofstream f(image_path(), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!f) std::abort();
  }
  Ifile_pointer* file = _create_file_pointer(image_path().c_str());
  Tblobarray_base* on_file = _create_file_blobarray(file, 0);
  // Both forms accept or refuse an image alike.
  if ((memory == nullptr) != (on_file == nullptr)) std::abort();

  if (memory != nullptr) {
    Tblob_base* a = _create_blob(0, 16);
    Tblob_base* b = _create_blob(0, 16);
    const uint32_t count = memory->blob_count();
    if (count != on_file->blob_count()) std::abort();
    const uint32_t limit = count < 64 ? count : 64;
    const auto* begin = image.data();
    const auto* end = image.data() + image.size();
    for (uint32_t i = 0; i <= limit; ++i) {
      memory->get(i, *a);
      on_file->get(i, *b);
      if (!same(a, b) || a->size() != memory->size(i)) std::abort();
      if (a->size() != 0 && (a->get_buffer() < begin || a->get_buffer() + a->size() > end))
        std::abort();
      for (uint32_t j = i; j <= limit && j < i + 3; ++j) {
        memory->get(i, j, *a);
        on_file->get(i, j, *b);
        if (!same(a, b)) std::abort();
        if (a->size() != 0 && (a->get_buffer() < begin || a->get_buffer() + a->size() > end))
          std::abort();
      }
      uint32_t index = 0, offset = 0;
      memory->get(memory->pointer(i), index, offset);
      on_file->get(i * 3u, index, offset);
    }
    memory->get(*a);
    on_file->get(*b);
    if (!same(a, b)) std::abort();
    Tblobarray_base* copy = _copy_blobarray(memory);
    copy->get(0, *a);
    copy->DestroySelf();
    a->DestroySelf();
    b->DestroySelf();
    memory->DestroySelf();
    on_file->DestroySelf();
  }
  file->DestroySelf();

  // The same bytes as the values of a range table: lookups end inside the table.
  if (size >= 8) {
    const uint32_t n = static_cast<uint32_t>(size / 4);
    std::vector<uint32_t> values(n);
    std::memcpy(values.data(), data, static_cast<size_t>(n) * 4);
    Trangetbl_base* t = _create_rangetbl(n + 1, values.data());
    for (uint32_t x : {0u, values[0], values[n - 1], 0xFFFFFFFFu, values[0] / 2 + values[n - 1] / 2}) {
      if (t->range_binary(x) > n || t->range_guess(x) > n || t->range_linear(x, n / 2) > n)
        std::abort();
    }
    t->DestroySelf();
  }
  return 0;
}
