#pragma once
// What the kvdb tests that work through the library share: the library loaded by its Windows
// name and the records of a database read back.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "dbapi/kavrel_db.h"
#include "platform/loader.h"
#include "platform/test_support.h"

namespace kvdb_test_support {

using key = std::pair<int32_t, int32_t>;
using records = std::map<key, std::string>;

struct library {
  platform::LibraryHandle handle = nullptr;
  TOpen_DB open_db = nullptr;
  TCreate_DB create_db = nullptr;
  library() {
    handle = platform::load_library("kvdb.dll");
    if (handle == nullptr) return;
    open_db = platform::get_proc<TOpen_DB>(handle, OPEN_DB_EXPORT);
    create_db = platform::get_proc<TCreate_DB>(handle, CREATE_DB_EXPORT);
  }
  ~library() {
    if (handle != nullptr) platform::free_library(handle);
  }
  library(const library&) = delete;
  library& operator=(const library&) = delete;
  bool loaded() const { return open_db != nullptr && create_db != nullptr; }
};

// Every record of the sections and keys given, read through the database object.
inline records read_records(TKavrel_DB* db, int32_t sections, int32_t keys) {
  records out;
  for (int32_t s = 0; s < sections; ++s)
    for (int32_t k = 0; k < keys; ++k) {
      int32_t n = db->Record_Size(s, k);
      if (n < 0) continue;
      std::string v(static_cast<size_t>(n), '\0');
      if (db->Read(s, k, v.data(), n).Code != 0) v = "<unreadable>";
      out[{s, k}] = v;
    }
  return out;
}

}  // namespace kvdb_test_support
