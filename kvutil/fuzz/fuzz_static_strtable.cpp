// Static string tables over arbitrary images, in memory and read from a file: whatever the bytes,
// lookups, wildcard searches and string reads stay inside the image.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kvutil/shared.h"
#include "kvutil/statictable.h"
#include "platform/files.h"

namespace {

// A file that is not held in memory, so that the table reads its strings from the file.
class FileOnDisk final : public Ifile_pointer {
 public:
  FileOnDisk() {
    fd_ = memfd_create("strtable-image", 0);
    if (fd_ >= 0) file_.open("/proc/self/fd/" + std::to_string(fd_), platform::ACCESS_READ,
                             platform::SHARE_READ_WRITE, platform::OPEN_EXISTING);
  }
  bool fill(const uint8_t* data, size_t size) {
    if (fd_ < 0 || !file_.is_open() || ftruncate(fd_, 0) != 0) return false;
    return size == 0 || pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size);
  }
  operator void*() override { return nullptr; }
  void* operator+(uint32_t) override { return nullptr; }
  uint32_t size() override { return static_cast<uint32_t>(file_.size()); }
  void DestroySelf() override {}
  TUEC get_last_error() override { return TUEC{0, 0}; }
  Tfile_handle get_handle() override { return &file_; }

 private:
  int fd_ = -1;
  platform::File file_;
};

void exercise(Tstrtable_base& t, bool as_typed) {
  uint32_t n = t.count();
  uint32_t limit = n < 200 ? n : 200;
  std::string s;
  for (uint32_t i = 0; i < limit; ++i) {
    s = t[i];
    uint32_t k = t.index(s.c_str());
    if (k != 0xFFFFFFFFu && k >= n) __builtin_trap();
    t.search_binary(s.c_str());
    const char* a = t.address(i);
    if (a) s = a;
  }
  static const char* const patterns[] = {"*", "a*", "?b*", "[a-z]*", "Z*", "*x", ""};
  Tnumeric_array_base* hits = nullptr;
  for (const char* p : patterns) {
    t.wildcard_find(p, as_typed, hits, 64);
    if (hits && hits->count() > 64) __builtin_trap();
  }
  t.find_wildcard("a", hits);
  t.find_wildcard(s.c_str(), hits);
  if (hits) hits->DestroySelf();
  t.longest(3);
  t.best_fit(2);
  t.index("zzz");
  if (n < 500) t.as_string('|');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  // Exactly the image's bytes, so that any read past them is caught.
  std::vector<uint8_t> image(data + 1, data + size);
  const bool case_sensitive = flags & 1, as_typed = flags & 2;

  Istatic_string_table* t = _create_ststrtbl_sized(nullptr, image.data(),
                                                   static_cast<uint32_t>(image.size()),
                                                   case_sensitive, flags & 4);
  if (t) {
    exercise(*t, as_typed);
    t->DestroySelf();
  }
  Ishared* w = _create_shared_sized(image.data(), static_cast<uint32_t>(image.size()));
  if (w) {
    for (uint32_t i = 0; i < w->count() && i < 50; ++i) (void)(*w)[i];
    w->includes("the");
    w->DestroySelf();
  }

  static FileOnDisk file;
  if (file.fill(image.data(), image.size())) {
    // The image at offset 0, or further in when the flags say so.
    uintptr_t offset = (flags >> 4) % 8;
    Istatic_string_table* f = _create_ststrtbl(&file, reinterpret_cast<const void*>(offset),
                                               case_sensitive, 0);
    if (f) {
      exercise(*f, as_typed);
      f->DestroySelf();
    }
  }
  return 0;
}
