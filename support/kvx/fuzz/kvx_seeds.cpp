// Writes the seeds of the targets that read Kvx files, from the seed works (scripts/fuzz-works.sh):
//   kvx_open_fuzzer    the engine's cache.dat of the seed works as it is (form byte 0), a database
//                      holding the records of each compiled work (.KDR) that fit its sections,
//                      and scripts (form byte 1) with the sections, keys and sizes of those
//                      records
//   kvx_volume_fuzzer  a volume holding the compiler sources of the seed works in two folders
//                      (form byte 0), and scripts (form byte 1) naming as many entries
//   cache_fuzzer       the records of cache.dat in the fuzzer's form: section, key, length
//                      (up to 255 bytes of each record), bytes
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kvl.h"
#include "platform/files.h"
#include "seed_files.h"
#include "work_records.h"
#include "xfs.h"

namespace {

namespace fs = std::filesystem;

fs::path find_cache(const fs::path& works) {
  std::error_code error;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(works / "root", error))
    if (e.is_regular_file() && e.path().filename() == "cache.dat") return e.path();
  seed_files::fail("the seed works hold no cache.dat");
}

struct Tkvx_record {
  int32_t section, key;
  std::string bytes;
};

// Every record of a Kvx database in sections 0 to 3 and keys 0 to 31, where the cache keeps its.
std::vector<Tkvx_record> kvx_records(const fs::path& file) {
  TUEC status{0, 0};
  TKavrel_DB* db = kvx::Open_Database(file.c_str(), 0, &status);
  if (!db || status.Code != 0) seed_files::fail("cannot open " + file.string());
  std::vector<Tkvx_record> out;
  for (int32_t section = 0; section < 4; ++section)
    for (int32_t key = 0; key < 32; ++key) {
      const int32_t size = db->Record_Size(section, key);
      if (size < 0) continue;
      std::string bytes(size_t(size), '\0');
      if (db->Read(section, key, bytes.data(), size).Code == 0) out.push_back({section, key, bytes});
    }
  db->Terminate();
  return out;
}

fs::path scratch(const char* name) {
  static const fs::path folder = [] {
    std::string templ = (fs::temp_directory_path() / "kvx-seeds-XXXXXX").string();
    if (!::mkdtemp(templ.data())) seed_files::fail("no scratch folder");
    return fs::path(templ);
  }();
  fs::remove(folder / name);
  return folder / name;
}

void open_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  seeds.add('\0' + seed_files::read_file(find_cache(args.works)));
  for (const fs::path& work : seed_files::files(args.works / "works", ".KDR")) {
    const std::vector<seed_files::Trecord> records = seed_files::array_records(work, 0, 88, 8);
    // The fuzzer's script: {section, key, length / 8} until 0xFF.
    std::string script(1, '\1');
    for (const seed_files::Trecord& r : records)
      if (r.row < 70 && r.key < 250 && r.bytes.size() / 8 < 256)
        script += {char(r.row), char(r.key), char(r.bytes.size() / 8)};
    seeds.add(script + '\xFF');
    const fs::path file = scratch("work.dat");
    TUEC status{0, 0};
    TKavrel_DB* db = kvx::Open_Database(file.c_str(), 0, &status);
    if (!db || status.Code != 0) seed_files::fail("cannot make a database");
    for (const seed_files::Trecord& r : records)
      if (r.row < 70) db->Add(r.row, int32_t(r.key), r.bytes.data(), int32_t(r.bytes.size()));
    db->Terminate();
    seeds.add('\0' + seed_files::read_file(file));
  }
}

void volume_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  const std::vector<fs::path> sources = seed_files::files(args.works / "sources", ".KTX");
  for (size_t first = 0; first < sources.size(); first += 6) {
    const fs::path file = scratch("volume.xfs");
    std::string script(1, '\1');
    {
      kvx::TXFile_System volume;
      volume.Counted_Attach();
      if (!volume.Create_Volume(file.string(), "SEEDS", 0)) seed_files::fail("cannot make a volume");
      volume.Make_Directory("\\D");
      for (size_t i = first; i < sources.size() && i < first + 6; ++i) {
        const std::string text = seed_files::read_file(sources[i]);
        // The fuzzer's entries: {kind (2: in \D), letter, length / 16}.
        const char letter = char('A' + i % 26);
        script += {char(i % 2 ? 2 : 0), char(i % 26), char(std::min<size_t>(text.size() / 16, 255))};
        const std::string name = std::string(i % 2 ? "\\D\\" : "\\") + letter;
        const int32_t handle = volume.Create(name, 0);
        int32_t done = 0;
        if (handle) volume.Write(handle, 0, done, text.data(), int32_t(text.size()));
        volume.Close(handle);
      }
      volume.Done();
    }
    seeds.add('\0' + seed_files::read_file(file));
    seeds.add(script + '\xFF');
  }
}

void cache_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  std::string all;
  for (const Tkvx_record& r : kvx_records(find_cache(args.works))) {
    const size_t length = std::min<size_t>(r.bytes.size(), 255);
    const std::string record = std::string{char(r.section), char(r.key), char(length)} + r.bytes.substr(0, length);
    seeds.add(record);
    all += record;
  }
  seeds.add(all);
}

}  // namespace

int main(int argc, char** argv) {
  const seed_files::Targs args = seed_files::arguments(argc, argv);
  seed_files::Twriter seeds(args, 1 << 20);
  if (args.fuzzer == "kvx_open_fuzzer")
    open_seeds(args, seeds);
  else if (args.fuzzer == "kvx_volume_fuzzer")
    volume_seeds(args, seeds);
  else if (args.fuzzer == "cache_fuzzer")
    cache_seeds(args, seeds);
  else
    seed_files::fail("no seeds for " + args.fuzzer);
  return seeds.finish();
}
