// The version information of a program file, read from its ELF section table.
#include "platform/version_resource.h"

#include "platform/byte_order.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "result.h"

namespace platform {
namespace {

constexpr size_t kHeaderSize = 64;          // ELF64 file header
constexpr size_t kSectionHeaderSize = 64;   // ELF64 section header
// Both caps bound a buffer whose size comes from the file itself: 1 MiB for the section names, 64
// KiB for the version block. Lying inside the file is not enough, since a very large file could
// then ask for a very large allocation.
constexpr uint64_t kMaxSectionNames = 1 << 20;
constexpr uint64_t kMaxBlock = 64 * 1024;
constexpr uint32_t kNoBits = 8;             // a section without bytes in the file

struct Section {
  uint32_t name = 0;
  uint32_t type = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Reads exactly n bytes at offset, or fails.
bool read_exact(File& file, uint64_t offset, void* buffer, size_t n) {
  // read_at may succeed with fewer bytes at the end of the file, so the count is compared as well.
  size_t done = 0;
  return file.read_at(offset, buffer, n, &done) && done == n;
}

// Offset and size lie inside a file of file_size bytes.
bool fits(uint64_t offset, uint64_t size, uint64_t file_size) {
  // Subtracting keeps the check from wrapping: offset 16 with size UINT64_MAX would add up to 15
  // and seem to fit. In a file of 100 bytes, offset 90 allows sizes up to 10.
  return offset <= file_size && size <= file_size - offset;
}

}  // namespace

bool read_version_info(std::string_view program_path, std::string& block, uint32_t* err) {
  block.clear();
  File file;
  if (!file.open(program_path, ACCESS_READ, SHARE_READ_WRITE, OPEN_EXISTING, err)) return false;
  const uint64_t file_size = file.size(err);
  if (file_size == UINT64_MAX) return false;
  auto bad = [err] { return detail::fail(ERR_INVALID_DATA, err); };

  uint8_t header[kHeaderSize];
  if (file_size < kHeaderSize || !read_exact(file, 0, header, kHeaderSize)) return bad();
  if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F' ||
      header[4] != 2 /* 64-bit */ || header[5] != 1 /* little-endian */)
    return bad();
  const uint64_t table = get_le64(header + 0x28);
  const uint16_t entry_size = get_le16(header + 0x3A);
  const uint16_t count = get_le16(header + 0x3C);
  const uint16_t names_index = get_le16(header + 0x3E);
  // Entries may be longer than the 64 bytes read from each, so entry_size is the stride. The
  // product is taken in 64 bits because two 16-bit values can exceed an int.
  if (entry_size < kSectionHeaderSize || count == 0 || names_index >= count ||
      !fits(table, static_cast<uint64_t>(entry_size) * count, file_size))
    return bad();

  // Sections of type kNoBits skip the range check, as their offset and size describe no bytes in
  // the file. Callers therefore have to turn that type away before reading.
  auto section_at = [&](uint16_t index, Section& s) {
    uint8_t raw[kSectionHeaderSize];
    if (!read_exact(file, table + static_cast<uint64_t>(index) * entry_size, raw, sizeof raw))
      return false;
    s.name = get_le32(raw);
    s.type = get_le32(raw + 4);
    s.offset = get_le64(raw + 24);
    s.size = get_le64(raw + 32);
    return s.type == kNoBits || fits(s.offset, s.size, file_size);
  };

  Section names;
  if (!section_at(names_index, names) || names.type == kNoBits || names.size > kMaxSectionNames)
    return bad();
  std::string name_table(static_cast<size_t>(names.size), '\0');
  if (!read_exact(file, names.offset, name_table.data(), name_table.size())) return bad();

  for (uint16_t i = 0; i < count; ++i) {
    Section s;
    if (!section_at(i, s)) return bad();
    // A name that starts outside the table or has no terminator only rules out its own section;
    // the search goes on.
    if (s.name >= name_table.size()) continue;
    size_t end = name_table.find('\0', s.name);
    if (end == std::string::npos) continue;
    if (std::string_view(name_table).substr(s.name, end - s.name) != kVersionSection) continue;
    // Once the name matches, an unusable section ends the search as invalid data.
    // ERR_RESOURCE_TYPE_NOT_FOUND is kept for files where no section matched.
    if (s.type == kNoBits || s.size == 0 || s.size > kMaxBlock) return bad();
    block.assign(static_cast<size_t>(s.size), '\0');
    if (!read_exact(file, s.offset, block.data(), block.size())) {
      block.clear();
      return bad();
    }
    return detail::ok(err);
  }
  return detail::fail(ERR_RESOURCE_TYPE_NOT_FOUND, err);
}

// The block is a run of name, NUL, text, NUL. In "A\0x\0\0B\0y\0" a search for B steps from 0 to
// 4, skips the padding there, and finds the name at 5 and the text at 7. The first exact match
// wins, and an empty text still returns true, which tells it from a missing name.
bool query_version_value(std::string_view block, std::string_view name, std::string& value) {
  value.clear();
  size_t at = 0;
  while (at < block.size()) {
    size_t name_end = block.find('\0', at);
    if (name_end == std::string_view::npos) return false;
    std::string_view entry = block.substr(at, name_end - at);
    size_t text_end = block.find('\0', name_end + 1);
    if (text_end == std::string_view::npos) return false;
    if (!entry.empty() && entry == name) {
      value.assign(block.substr(name_end + 1, text_end - name_end - 1));
      return true;
    }
    at = entry.empty() ? name_end + 1 : text_end + 1;  // padding is skipped byte by byte
  }
  return false;
}

}  // namespace platform
