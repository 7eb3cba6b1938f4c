// Mutated kvdb database files opened through Open_DB: read only, every record that the index
// names is read; with writing enabled, records are added, grown and removed, the session ends,
// and the file must open again with every record as the session left it.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "dbapi/kavrel_db.h"
#include "platform/byte_order.h"

extern "C" TKavrel_DB* Open_DB(const char* file_name, uint32_t flags, TUEC* status);

namespace {

std::string file;

using key = std::pair<int32_t, int32_t>;

// Addresses worth asking about: those the index names, and one beside each.
std::set<key> keys_of(const uint8_t* data, size_t size) {
  std::set<key> keys = {{0, 0}, {10, 19}, {1, 1}};
  if (size < 8) return keys;
  uint32_t count = platform::get_le32(data);
  for (uint32_t i = 0; i < count && i < 64 && 8 + 12ull * i + 12 <= size; ++i) {
    key k{static_cast<int32_t>(platform::get_le32(data + 8 + 12 * i)),
          static_cast<int32_t>(platform::get_le32(data + 12 + 12 * i))};
    keys.insert(k);
    if (k.second != INT32_MAX) keys.insert({k.first, k.second + 1});
  }
  return keys;
}

// The records at the addresses, read through the database object.
std::map<key, std::string> read_all(TKavrel_DB* db, const std::set<key>& keys) {
  std::map<key, std::string> out;
  for (const key& k : keys) {
    volatile int32_t walk = db->First_Key(k.first) + db->Last_Key(k.first);
    (void)walk;
    int32_t n = db->Record_Size(k.first, k.second);
    if (n < 0) continue;
    if (n > (64 << 20)) abort();  // a size the file cannot hold
    std::string v(static_cast<size_t>(n), '\0');
    if (db->Read(k.first, k.second, v.data(), n).Code != 0) abort();  // a record it sized but cannot read
    out[k] = v;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/kvdb-fuzz-XXXXXX" : "/tmp/kvdb-fuzz-XXXXXX";
  char* made = mkdtemp(tmpl.data());
  if (made == nullptr) abort();
  file = std::string(made) + "/input.kdr";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::set<key> keys = keys_of(data, size);
  TUEC status{0, 0};
  TKavrel_DB* db = Open_DB(file.c_str(), 0, &status);
  if (db == nullptr) return 0;
  if (status.Code == 0) read_all(db, keys);
  db->Terminate();

  db = Open_DB(file.c_str(), OPEN_DB_WRITABLE, &status);
  if (db == nullptr) return 0;
  if (status.Code != 0) {
    db->Terminate();
    return 0;
  }
  std::string grown(1 + size % 300, static_cast<char>(size));
  int n = 0;
  for (const key& k : keys) {
    if (++n > 6) break;
    db->Update(k.first, k.second, grown.data(), static_cast<int32_t>(grown.size()));
    if (n % 3 == 0) db->Delete(k.first, k.second);
  }
  std::map<key, std::string> after = read_all(db, keys);
  db->Terminate();

  // What the session stored opens again, record for record.
  db = Open_DB(file.c_str(), 0, &status);
  if (db == nullptr || status.Code != 0) abort();
  if (read_all(db, keys) != after) abort();
  db->Terminate();
  return 0;
}
