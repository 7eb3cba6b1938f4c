#pragma once
// Where styles read the user's stored defaults: the engine's persistent data manager. Its default
// character style record (little-endian, n the length of the font name):
//   offset 0      1      bold (0 or 1)
//   offset 1      n + 1  font name, NUL-terminated
//   offset n + 2  1      italic
//   offset n + 3  4      size (signed)
//   offset n + 7  4      script
//   offset n + 11 1      strike-through
//   offset n + 12 4      underline
// and its default paragraph style record:
//   offset 0  4 each  alignment, direction, first-line indent, margin left, right, top, bottom
//   offset 28 1       whether the tab set counts as set
//   offset 29 n + 1   text type name, NUL-terminated
// The records are outside input: a field that is not there whole is read as zero (or empty).
#include <cstdint>
#include <memory>
#include <string>

#include "kvpdm/pdm.h"

// The manager the styles read: the one set here, else the one the engine started its references
// with; null when there is none, and styles then read every stored default as zero or empty.
Tpersistent_data_manager_base* style_settings();
void set_style_settings(Tpersistent_data_manager_base* pdm);

// A blob made for the holder, destroyed with it.
struct Tblob_destroyer {
  void operator()(Tblob_base* blob) const {
    if (blob) blob->DestroySelf();
  }
};
using Towned_blob = std::unique_ptr<Tblob_base, Tblob_destroyer>;

// Reads the fields of a manager's style record in order; a field that is not there whole reads
// as zero or empty, and so does every field of a missing record.
class Tsettings_record {
 public:
  explicit Tsettings_record(const Tblob_base* blob)
      : data_(blob ? blob->get_buffer() : nullptr), size_(blob ? blob->size() : 0) {}
  bool flag() { return position_ < size_ && data_[position_++] != 0; }
  uint32_t number();
  std::string text();

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t position_ = 0;
};
