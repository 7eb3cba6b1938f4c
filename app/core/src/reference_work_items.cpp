// The catalogue entry's readers of general-data items that hold tables: every entry is read
// only when the item's bytes hold it whole.
#include <algorithm>
#include <cstring>

#include "app_core/reference_work_info.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {

// Builds the value lowest byte first, so 01 02 00 00 gives 513. The uint8_t cast keeps a byte such
// as FF from spreading its sign over the higher bits. Nothing is checked here: the caller must
// already know that all four bytes are present.
int32_t i32_at(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[offset + i])) << (8 * i);
  return int32_t(value);
}

// Entry `index` of a table of 32-bit integers; -1 when it is not there whole.
int32_t integer_at(const std::string& bytes, int32_t index) {
  // Dividing the size instead of multiplying the index drops a partial tail: 10 bytes hold two
  // entries, so index 2 gives -1. A stored -1 cannot be told from a missing entry.
  if (index < 0 || size_t(index) >= bytes.size() / 4) return -1;
  return i32_at(bytes, size_t(index) * 4);
}

}  // namespace

void TReference_Work_Info::range_entry(uint32_t item, int32_t index, uint8_t& kind, int32_t& value1,
                                       int32_t& value2) const {
  const std::string bytes = general_item(item);
  // An entry is three integers, 12 bytes. With 30 bytes, indexes 0 and 1 are read, and index 2
  // gets kind 0 with the values -1 and 0.
  if (index < 0 || size_t(index) >= bytes.size() / 12) {
    kind = 0;
    value1 = -1;
    value2 = 0;
    return;
  }
  const size_t at = size_t(index) * 12;
  // The table holds a section number, which is turned into the data kind that callers work with.
  kind = uint8_t(foundation::Section_Data_Kind(uint32_t(i32_at(bytes, at))));
  value1 = i32_at(bytes, at + 4);
  value2 = i32_at(bytes, at + 8);
}

void TReference_Work_Info::Range_Entry_51(int32_t index, uint8_t& kind, int32_t& value1, int32_t& value2) const {
  range_entry(51, index, kind, value1, value2);
}

void TReference_Work_Info::Range_Entry_52(int32_t index, uint8_t& kind, int32_t& value1, int32_t& value2) const {
  range_entry(52, index, kind, value1, value2);
}

int32_t TReference_Work_Info::Table_Entry_Count() const {
  if (!Has_Kind(foundation::DK_Footnote)) return 0;
  // An entry takes 8 bytes and a partial one is not counted, so 20 bytes give 2.
  return int32_t(general_item(44).size() / 8);
}

void TReference_Work_Info::Get_Table_Entry(int32_t n, int32_t out[4]) const {
  const std::string bytes = general_item(44);
  // Filled in before the range check, so out[0] does not tell whether the entry exists; a missing
  // one shows as zeros in the other three.
  out[0] = engine_index_;
  if (n < 0 || size_t(n) >= bytes.size() / 8) {
    out[1] = out[2] = out[3] = 0;
    return;
  }
  out[1] = foundation::Section_Data_Kind(uint32_t(i32_at(bytes, size_t(n) * 8)));
  out[2] = out[3] = i32_at(bytes, size_t(n) * 8 + 4);
}

int32_t TReference_Work_Info::lookup(uint32_t item, int32_t index) const { return integer_at(general_item(item), index); }

int32_t TReference_Work_Info::Lookup_42(int32_t index) const { return lookup(42, index); }

int32_t TReference_Work_Info::Lookup_43(int32_t index) const { return lookup(43, index); }

// The metrics record is keyed by the section number of the kind, not by the kind itself, and is
// then read as a table of 32-bit integers with -1 for a missing entry.
int32_t TReference_Work_Info::Metric(uint8_t kind, int32_t index) const {
  return integer_at(Read_Data(SECTION_METRICS, uint32_t(foundation::Data_Kind_Section(kind))), index);
}

}  // namespace app_core

namespace app_core {

std::vector<std::string> TReference_Work_Info::Kind_Entries() const {
  const std::string bytes = general_item(54);
  std::vector<std::string> entries;
  // The delimiter alone is an empty list.
  if (bytes.size() < 2) return entries;
  // The item chooses its own delimiter with its first byte: "/a/b" gives "a" and "b".
  const char delimiter = bytes[0];
  size_t from = 1;
  // Letting from equal the size keeps the empty entry after a trailing delimiter: "/a/" gives "a"
  // and "".
  while (from <= bytes.size()) {
    const size_t next = bytes.find(delimiter, from);
    const size_t end = next == std::string::npos ? bytes.size() : next;
    entries.push_back(bytes.substr(from, end - from));
    if (next == std::string::npos) break;
    from = next + 1;
  }
  return entries;
}

std::vector<std::string> TReference_Work_Info::Sorted_Song_Names() const {
  // The kept list is reused only while the work is read-only; otherwise the names are fetched and
  // sorted again on each call.
  if (sorted_song_names_ && Is_Read_Only()) return *sorted_song_names_;
  std::vector<std::string> names = Song_Names();
  // Only A to Z are folded, and other bytes compare as unsigned values. Names that differ only in
  // the case of those letters count as equal, and the stable sort leaves them in the order
  // Song_Names gave.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
      return uint8_t(lower(x)) < uint8_t(lower(y));
    });
  });
  sorted_song_names_ = std::make_unique<std::vector<std::string>>(names);
  return names;
}

}  // namespace app_core
