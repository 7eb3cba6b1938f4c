// Mounts damaged volumes of the file system in a heap file. The first input byte picks how
// the volume is made:
//   even: the rest of the input is the volume file;
//   odd:  the input builds a sound volume (directories and files named by the script), then
//         byte changes {u16 offset, u8 value} are applied to the finished file.
// Mounting, checking, listing and reading must not crash, must never read past the file's end
// and must leave the file as it was; writes are then tried and must not crash either.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/file_search.h"
#include "fuzz_support.h"
#include "kvx_file.h"
#include "xfs.h"

namespace {

std::string folder;

void Check(bool ok, const char* what) { kvx_fuzz::Stop_Unless(ok, "kvx volume fuzz", what); }

void Build(const uint8_t* data, size_t size, const std::string& path) {
  kvx::TXFile_System fs;
  fs.Counted_Attach();
  size_t at = 0;
  if (fs.Create_Volume(path, "FUZZ", 0)) {
    // Entries: {kind, name letter, length / 16} until a kind byte of 0xFF.
    std::vector<char> bytes(4096, 'd');
    for (; at + 3 <= size && data[at] != 0xFF; at += 3) {
      std::string name = std::string(data[at] & 2 ? "\\D\\" : "\\") + static_cast<char>('A' + data[at + 1] % 26);
      if (data[at] & 1) {
        fs.Make_Directory(name);
      } else {
        int32_t h = fs.Create(name, 0), done = 0;
        if (h) fs.Write(h, 0, done, bytes.data(), data[at + 2] * 16);
        fs.Close(h);
      }
    }
  }
  fs.Done();
  if (at < size) ++at;
  kvx_fuzz::Damage_File(path, data, at, size);
}

void Walk(kvx::TXFile_System& fs, const std::string& dir, int depth) {
  foundation::TFind_Record find;
  std::vector<std::pair<std::string, uint32_t>> entries;
  for (bool more = fs.First_Entry(dir + "\\*", foundation::FA_Directory, find); more && entries.size() < 64;
       more = fs.Next_Entry(find))
    entries.emplace_back(find.Name, find.Attributes);
  std::vector<char> buffer(8192);
  for (const auto& [name, attributes] : entries) {
    const std::string path = dir + "\\" + name;
    if ((attributes & foundation::FA_Directory) && depth < 4) {
      Walk(fs, path, depth + 1);
      continue;
    }
    int32_t h = fs.Open(path, 0), done = 0;
    if (!h) continue;
    fs.Read(h, 0, done, buffer.data(), static_cast<int32_t>(buffer.size()));
    fs.Read(h, 300, done, buffer.data(), 10);
    (void)fs.Time_Of_Handle(h, 2);
    fs.Close(h);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = kvx_fuzz::Make_Root("kvx-vfuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string path = folder + "/volume.xfs";
  if ((data[0] & 1) == 0)
    platform::write_file_bytes(path, data + 1, size - 1);
  else
    Build(data + 1, size - 1, path);
  const std::vector<uint8_t> before = platform::read_file_bytes(path);
  kvx::TKvx_File::Reads_Past_End = 0;
  {
    kvx::TXFile_System fs;
    fs.Counted_Attach();
    if (fs.Mount(path, 0)) {
      (void)fs.Check_Volume();
      std::string label;
      (void)fs.Volume_Label(label);
      Walk(fs, "", 0);
    }
    fs.Done();
  }
  Check(kvx::TKvx_File::Reads_Past_End == 0, "read past the end of the file");
  Check(platform::read_file_bytes(path) == before, "mounting and reading changed the volume");
  {
    kvx::TXFile_System fs;
    fs.Counted_Attach();
    if (fs.Mount(path, 0)) {
      fs.Make_Directory("\\NEW");
      int32_t h = fs.Create("\\D\\Q", 0), done = 0;
      char bytes[600] = {};
      fs.Write(h, 100, done, bytes, 600);
      fs.Close(h);
      fs.Erase("\\A");
      fs.Rename("\\B", "\\D\\B2");
      fs.Set_Attributes("\\C", 1);
      Walk(fs, "", 0);
    }
    fs.Done();
  }
  Check(kvx::TKvx_File::Reads_Past_End == 0, "read past the end of the file");
  return 0;
}
