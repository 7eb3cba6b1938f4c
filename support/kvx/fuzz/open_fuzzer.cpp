// Opens damaged database files. The first input byte picks how the file is made:
//   even: the rest of the input is the file;
//   odd:  the input is a script that builds a sound database (records of a few sections and
//         keys), followed by byte changes {u16 offset, u8 value} applied to the finished file.
// Opening the file and reading everything that can be reached must not crash, must never read
// past the file's end, and must leave the file as it was (but for cutting back an extension cut
// short, the one repair an open makes). Writes are then tried on the damaged file, which must not
// crash either.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/debug.h"
#include "platform/byte_order.h"
#include "fuzz_support.h"
#include "kvl.h"
#include "kvx_file.h"

namespace {

std::string folder;

void Check(bool ok, const char* what) { kvx_fuzz::Stop_Unless(ok, "kvx fuzz", what); }

// Walks a debugger a few levels deep, a few children per level.
void Walk(foundation::TDebug_Interface* d, int depth) {
  if (!d) return;
  (void)d->Get_Text();
  int32_t n = d->Child_Count();
  if (depth < 4)
    for (int32_t i = 0; i < n && i < 4; ++i) Walk(d->Child(i), depth + 1);
  d->Release();
}

// Reads what can be reached: sections, their first and last keys, those records.
void Read_Everything(TKavrel_DB* db) {
  int32_t sections[] = {db->First_Section(), db->Last_Section(), 0, 1, 2, 3, 63, 64};
  std::vector<uint8_t> buffer;
  for (int32_t s : sections) {
    for (int32_t k : {db->First_Key(s), db->Last_Key(s), 0, 1, 128}) {
      int32_t size = db->Record_Size(s, k);
      (void)db->Record_Exists(s, k);
      if (size < 0) continue;
      buffer.assign(static_cast<size_t>(size) + 1, 0);
      db->Read(s, k, buffer.data(), static_cast<int32_t>(buffer.size()));
      db->Read(s, k, buffer.data(), size / 2);
    }
  }
  Walk(db->Debugger(), 0);
}

std::string Build_From_Script(const uint8_t* data, size_t size, const std::string& path) {
  std::remove(path.c_str());
  TUEC st{0, 0};
  TKavrel_DB* db = kvx::Open_Database(path.c_str(), 0, &st);
  size_t at = 0;
  std::vector<uint8_t> payload(2048);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  // Records: {section, key, length / 8} until a section byte of 0xFF.
  while (db && st.Code == 0 && at + 3 <= size && data[at] != 0xFF) {
    int32_t section = data[at] % 70;
    int32_t key = data[at + 1] < 250 ? data[at + 1] : 70000 + data[at + 1];
    int32_t length = data[at + 2] * 8;
    db->Add(section, key, payload.data(), length);
    at += 3;
  }
  if (db) db->Terminate();
  if (at < size) ++at;  // the end mark
  kvx_fuzz::Damage_File(path, data, at, size);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = kvx_fuzz::Make_Root("kvx-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string path = folder + "/db.dat";
  if ((data[0] & 1) == 0)
    platform::write_file_bytes(path, data + 1, size - 1);
  else
    Build_From_Script(data + 1, size - 1, path);

  const std::vector<uint8_t> before = platform::read_file_bytes(path);
  kvx::TKvx_File::Reads_Past_End = 0;
  TUEC status{0, 0};
  TKavrel_DB* db = kvx::Open_Database(path.c_str(), 0, &status);
  Check(db != nullptr, "no object from an open");
  if (status.Code == 0) Read_Everything(db);
  db->Terminate();
  Check(kvx::TKvx_File::Reads_Past_End == 0, "read past the end of the file");
  // An empty file is a new database and is initialized; every other file stays as it was, but
  // for the one repair an open makes: a file longer than its allocation table by whole extension
  // steps (the table's n bytes and the n x 8R bytes they map, R the resolution the header names)
  // is an extension cut short and is cut back to the table.
  if (!before.empty()) {
    const std::vector<uint8_t> after = platform::read_file_bytes(path);
    const uint64_t step = 8ull * platform::get_le32(before.data()) + 1;
    const bool cut_back = after.size() < before.size() && (before.size() - after.size()) % step == 0 &&
                          std::equal(after.begin(), after.end(), before.begin());
    Check(after == before || cut_back, "opening changed the file");
  }

  db = kvx::Open_Database(path.c_str(), 0, &status);
  if (status.Code == 0) {
    const char bytes[300] = {1, 2, 3};
    for (int32_t s : {0, 1, 2, 64}) {
      db->Add(s, 5, bytes, 300);
      db->Update(s, 1, bytes, 20);
      db->Update(s, 0, bytes, 300);
      db->Delete(s, 0);
    }
    Read_Everything(db);
  }
  db->Terminate();
  Check(kvx::TKvx_File::Reads_Past_End == 0, "read past the end of the file");
  return 0;
}
