// Mutated sparse blob array files: opened mapped and through positioned reads, every record read
// and every lookup asked; a file that opens for writing is changed, closed and must open again.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "dTools/file_spblbarr.h"
#include "dTools/spblbarr.h"

namespace {

std::string folder;
std::ostringstream sink;

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void put_file(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Rows worth asking about: those the index names, and a few around them.
std::set<int32_t> rows_of(const uint8_t* data, size_t size) {
  std::set<int32_t> rows = {-1, 0, 1, 2, 3};
  if (size < 8) return rows;
  uint32_t count = le32(data);
  for (uint32_t i = 0; i < count && i < 64 && 8 + 12ull * i + 12 <= size; ++i) {
    int32_t r = static_cast<int32_t>(le32(data + 8 + 12 * i));
    rows.insert(r);
    if (r != INT32_MAX) rows.insert(r + 1);
  }
  return rows;
}

void ask(dTools::sparse_blob_array_base& a, const std::set<int32_t>& rows) {
  volatile uint32_t sum = 0;
  for (int32_t r : rows) {
    sum = sum + a.count(r) + a.has_row(r);
    int32_t c = 0, last = 0;
    sum = sum + a.get_last(last, r);
    if (!a.get_first(c, r)) continue;
    sum = sum + a.count(r, c, last) + a.count(r, INT32_MIN, INT32_MAX);
    for (int steps = 0; steps < 256; ++steps) {
      dTools::blob_interface v;
      if (a.read(v, r, c))
        for (uint32_t i = 0; i < v.size(); ++i) sum = sum + v[i];
      int32_t p = 0;
      sum = sum + a.find_previous(p, r, c, 1) + a.find_next(p, r, c, 3);
      if (!a.find_next(c, r, c, 1)) break;
    }
  }
  a.print_contents(sink);
  sink.str("");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A memory file system when there is one: flushing a mapping there costs nothing.
  std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/spblbarr-fuzz-XXXXXX" : "/tmp/spblbarr-fuzz-XXXXXX";
  char* made = mkdtemp(tmpl.data());
  if (made == nullptr) abort();
  folder = made;
  std::cout.rdbuf(sink.rdbuf());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file = folder + "/input.kix";
  put_file(file, data, size);
  std::set<int32_t> rows = rows_of(data, size);
  try {
    {
      dTools::sparse_blob_array a(file.c_str(), false, 4096);
      ask(a, rows);
    }
    {
      dTools::file_sparse_blob_array f(file.c_str(), false);
      ask(f, rows);
    }
    bool usable = false;
    {
      dTools::sparse_blob_array w(file.c_str(), true, 64);
      usable = w.get_last_error().Code == 0;
      if (usable) {
        ask(w, rows);
        w.enable_write(true);
        uint8_t bytes[40];
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + size);
        int n = 0;
        for (int32_t r : rows) {
          if (++n > 6) break;
          w.write(r, static_cast<int32_t>(size % 5), dTools::blob_interface(bytes, 1 + size % 39));
          w.write(r, 100, dTools::blob_interface(bytes, 40));
          int32_t c = 0;
          if (w.get_first(c, r)) w.remove(r, c);
        }
        w.enable_write(false);
      }
    }
    if (usable) {
      // What this layer wrote must read back as a valid file.
      dTools::sparse_blob_array again(file.c_str(), false, 4096);
      if (again.get_last_error().Code != 0) abort();
      ask(again, rows);
    }
  } catch (const dTools::dTools_error&) {
  }
  return 0;
}
