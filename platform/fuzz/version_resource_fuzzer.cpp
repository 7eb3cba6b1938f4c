// Reads the version information of damaged program files. The input is the file, except that an
// input starting with "ELF" builds a sound file around the rest as its version block and then
// lets byte changes {u8 offset into the section table, u8 value} spoil the tables. Reading must
// not crash or read outside the file, and a block that comes back lies within the file.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "platform/version_resource.h"

namespace {

std::string file_name() {
  static std::string name = [] {
    char tmpl[] = "/tmp/veldaro-version-fuzz-XXXXXX";
    int fd = ::mkstemp(tmpl);
    if (fd >= 0) ::close(fd);
    return std::string(tmpl);
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  if (size >= 3 && data[0] == 'E' && data[1] == 'L' && data[2] == 'F') {
    size_t block_size = size > 3 ? data[3] : 0;
    size_t end = std::min(size, 4 + block_size);
    std::string block(reinterpret_cast<const char*>(data) + 4, end > 4 ? end - 4 : 0);
    file = platform::elf_with_version_block(block);
    const size_t table = file.size() - 3 * 64;
    for (size_t i = end; i + 1 < size; i += 2) {
      size_t at = data[i] < 0x40 ? data[i] : table + (data[i] - 0x40);
      if (at < file.size()) file[at] = data[i + 1];
    }
  }
  platform::write_file_bytes(file_name(), file);
  std::string block, value;
  if (platform::read_version_info(file_name(), block)) {
    if (block.size() > file.size()) abort();
    platform::query_version_value(block, platform::kFileVersionValue, value);
    if (value.size() > block.size()) abort();
  }
  return 0;
}
