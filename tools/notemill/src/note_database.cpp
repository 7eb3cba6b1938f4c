/*
 * Reads a whole note file into memory, checks its layout and hands out the records through a
 * cursor in ascending key order. Opening builds a local list and moves it into the members only
 * after the last check, so a failed open leaves the database closed and empty. Taking the first
 * record just rewinds the cursor and then follows the same path as taking the next. The encoder
 * writes the same layout in the order it is given, without sorting.
 */
#include "note_database.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace notemill {

namespace {

constexpr std::string_view kSignature = "VLDRNOTE";
constexpr size_t kHeaderSize = 12;
constexpr size_t kRecordHeaderSize = 8;

}  // namespace

uint32_t TNoteDatabase::open(std::string_view path) {
  close();
  std::string bytes;
  uint32_t error = platform::ERR_SUCCESS;
  if (!platform::read_whole_file(path, bytes, &error)) return error ? error : platform::ERR_READ_FAULT;
  if (bytes.size() < kHeaderSize || std::string_view(bytes).substr(0, 8) != kSignature)
    return platform::ERR_INVALID_DATA;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint32_t count = platform::get_le32(data + 8);
  // Each record takes at least 8 bytes, so the file's size bounds the count before reserve asks
  // for memory: a 28-byte file can hold at most (28 - 12) / 8 = 2 records.
  if (count > (bytes.size() - kHeaderSize) / kRecordHeaderSize) return platform::ERR_INVALID_DATA;
  std::vector<note_record> records;
  records.reserve(count);
  size_t at = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (bytes.size() - at < kRecordHeaderSize) return platform::ERR_INVALID_DATA;
    const uint32_t key = platform::get_le32(data + at);
    const uint32_t length = platform::get_le32(data + at + 4);
    at += kRecordHeaderSize;
    // Comparing with the bytes left, rather than adding length to at, cannot overflow; at never
    // passes the end of the file here.
    if (length >= kRecordBufferSize || length > bytes.size() - at) return platform::ERR_INVALID_DATA;
    std::string_view text(bytes.data() + at, length);
    text = text.substr(0, text.find('\0'));
    records.push_back(note_record{key, std::string(text)});
    at += length;
  }
  if (at != bytes.size()) return platform::ERR_INVALID_DATA;
  std::stable_sort(records.begin(), records.end(),
                   [](const note_record& a, const note_record& b) { return a.key < b.key; });
  records_ = std::move(records);
  position_ = 0;
  open_ = true;
  return platform::ERR_SUCCESS;
}

uint32_t TNoteDatabase::first(note_record& record) {
  position_ = 0;
  return next(record);
}

uint32_t TNoteDatabase::next(note_record& record) {
  if (!open_) return platform::ERR_INVALID_HANDLE;
  if (position_ >= records_.size()) return platform::ERR_NO_MORE_ITEMS;
  record = records_[position_++];
  return platform::ERR_SUCCESS;
}

uint32_t TNoteDatabase::close() {
  records_.clear();
  position_ = 0;
  open_ = false;
  return platform::ERR_SUCCESS;
}

std::string Encode_Note_Database(const std::vector<note_record>& records) {
  std::string out(kSignature);
  platform::append_le32(out, uint32_t(records.size()));
  for (const note_record& r : records) {
    platform::append_le32(out, r.key);
    platform::append_le32(out, uint32_t(r.text.size()));
    out += r.text;
  }
  return out;
}

}  // namespace notemill
