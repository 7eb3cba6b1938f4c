#pragma once
// The stored records of a real work file for the seed makers: a compiled work (.KDR) and a
// presearch index (.KIX) are sparse blob arrays, whose rows are read here key by key.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dTools/database.h"
#include "kvutil/blob.h"

namespace seed_files {

struct Trecord {
  int32_t row;  // the section of a work
  uint32_t key;
  std::string bytes;
};

// The records of rows first to last, at most per_row of each, in key order; none when the file
// does not open.
inline std::vector<Trecord> array_records(const std::filesystem::path& file, int32_t first, int32_t last,
                                          size_t per_row) {
  std::vector<Trecord> out;
  dTools::db_array a = dTools::db_open(file.c_str(), false);
  if (dTools::db_last_error(a).Code == 0) {
    Tblob_base* blob = _create_blob(0, 1024);
    for (int32_t row = first; row <= last; ++row) {
      size_t n = 0;
      for (uint32_t key = dTools::db_first_key(a, row); key != dTools::DB_NO_KEY && n < per_row;
           key = dTools::db_next(a, row, key), ++n)
        if (dTools::db_get_blob(a, row, key, blob))
          out.push_back({row, key, std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size())});
    }
    blob->DestroySelf();
  }
  dTools::db_close(a);
  return out;
}

}  // namespace seed_files
