#pragma once
// Where the layout checks read a sparse blob array from: a view in memory, or the file itself
// through positioned reads (in blocks, so that walking the records costs few system calls).
#include <cstring>
#include <vector>

#include "dTools/interfaces.h"
#include "layout.h"

namespace dTools {

class view_source : public layout::source {
 public:
  view_source(const uint8_t* base, uint64_t size) : _base(base), _size(size) {}
  void read(uint64_t offset, void* buffer, uint32_t n) override {
    uint32_t done = 0;
    if (offset < _size) {
      uint64_t avail = _size - offset;
      done = static_cast<uint32_t>(avail < n ? avail : n);
      std::memcpy(buffer, _base + offset, done);
    }
    if (done < n) std::memset(static_cast<uint8_t*>(buffer) + done, 0, n - done);
  }
  const uint8_t* in_place(uint64_t offset, uint64_t n) override {
    return offset <= _size && n <= _size - offset ? _base + offset : nullptr;
  }

 private:
  const uint8_t* _base;
  uint64_t _size;
};

class file_source : public layout::source {
 public:
  explicit file_source(file_handle f) : _file(f) {}
  void read(uint64_t offset, void* buffer, uint32_t n) override {
    auto* out = static_cast<uint8_t*>(buffer);
    while (n > 0) {
      if (offset < _start || offset >= _start + _block.size()) {
        if (n >= BLOCK) {
          read_at(_file, offset, out, n);
          return;
        }
        _start = offset;
        _block.resize(BLOCK);
        read_at(_file, offset, _block.data(), BLOCK);
      }
      uint64_t in = offset - _start;
      uint32_t take = static_cast<uint32_t>(n < _block.size() - in ? n : _block.size() - in);
      std::memcpy(out, _block.data() + in, take);
      out += take;
      offset += take;
      n -= take;
    }
  }

 private:
  static constexpr uint32_t BLOCK = 65536;
  file_handle _file;
  uint64_t _start = 0;
  std::vector<uint8_t> _block;
};

}  // namespace dTools
