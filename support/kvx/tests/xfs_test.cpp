// The file system in a heap file: volumes, files, directories, searches, the lock, and
// damaged volumes.
#include <algorithm>
#include <cstring>

#include "foundation/file_search.h"
#include "foundation/files.h"
#include "test_support.h"
#include "xfs.h"

namespace {

using kvx::TXFile_System;
using kvx_test::Bytes;
using platform::read_file_bytes;
using platform::le32;

class Kvx_XFS : public kvx_test::Temp_Folder_Test {
 protected:
  void SetUp() override {
    Temp_Folder_Test::SetUp();
    volume_ = Path("volume.xfs");
    ASSERT_TRUE(fs_.Create_Volume(volume_, "BOOKS", 0)) << fs_.Last_Code();
  }
  void TearDown() override {
    fs_.Done();
    Temp_Folder_Test::TearDown();
  }
  void Remount(uint32_t options = 0) {
    fs_.Done();
    ASSERT_TRUE(fs_.Mount(volume_, options)) << fs_.Last_Code();
  }
  int32_t Write_File(const std::string& path, const std::string& data) {
    int32_t h = fs_.Create(path, foundation::FSOM_Output);
    EXPECT_NE(h, 0) << path << " code " << fs_.Last_Code();
    int32_t done = 0;
    fs_.Write(h, 0, done, data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(done, static_cast<int32_t>(data.size()));
    fs_.Close(h);
    return h;
  }
  std::string Read_Whole(const std::string& path) {
    int32_t h = fs_.Open(path, foundation::FSOM_Input);
    EXPECT_NE(h, 0) << path << " code " << fs_.Last_Code();
    std::string data(static_cast<size_t>(std::max<int64_t>(fs_.File_Size(h), 0)), '\0');
    int32_t done = 0;
    fs_.Read(h, 0, done, data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(done, static_cast<int32_t>(data.size()));
    fs_.Close(h);
    return data;
  }
  std::vector<std::string> List(const std::string& pattern, uint32_t attributes = 0) {
    std::vector<std::string> names;
    foundation::TFind_Record find;
    for (bool more = fs_.First_Entry(pattern, attributes, find); more; more = fs_.Next_Entry(find))
      names.push_back(find.Name);
    return names;
  }
  std::string volume_;
  TXFile_System fs_;
};

TEST_F(Kvx_XFS, NewVolumeLayout) {
  std::string label;
  ASSERT_TRUE(fs_.Volume_Label(label));
  EXPECT_EQ(label, "BOOKS");
  fs_.Done();
  Bytes f = read_file_bytes(volume_);
  const uint32_t volume_entry = le32(f, 64);
  EXPECT_EQ(f.at(68) | (f.at(69) << 8), 256);
  EXPECT_EQ(f.at(volume_entry), 5);
  EXPECT_EQ(std::string(f.begin() + volume_entry + 1, f.begin() + volume_entry + 6), "BOOKS");
  const uint32_t root = le32(f, volume_entry + 128);
  EXPECT_EQ(f.at(root), 0);                 // empty name
  EXPECT_EQ(le32(f, root + 188), 1u);        // a directory
  EXPECT_EQ(le32(f, root + 192), 256u);      // block size
  EXPECT_EQ(le32(f, root + 132), 256u);      // allocated size
  EXPECT_NE(le32(f, root + 228), 0u);        // its children's head block
  Remount();
  EXPECT_TRUE(fs_.Check_Volume());
}

TEST_F(Kvx_XFS, FilesAcrossIndexBlocksSurviveRemount) {
  std::string big(70000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13 + i / 256);
  Write_File("\\BIG.DAT", big);  // 274 blocks: five index blocks
  Write_File("\\small.txt", "hello");
  Write_File("\\empty", "");
  Remount();
  EXPECT_EQ(Read_Whole("\\big.dat"), big);
  EXPECT_EQ(Read_Whole("\\SMALL.TXT"), "hello");
  EXPECT_EQ(Read_Whole("\\empty"), "");

  // A write in the middle and past the end; a read past the end is cut.
  int32_t h = fs_.Open("\\small.txt", 0), done = 0;
  fs_.Write(h, 3, done, "p me", 4);
  EXPECT_EQ(fs_.File_Size(h), 7);
  char buf[16] = {};
  fs_.Read(h, 2, done, buf, 16);
  EXPECT_EQ(done, 5);
  EXPECT_EQ(std::string(buf, 5), "lp me");
  fs_.Read(h, 8, done, buf, 1);
  EXPECT_EQ(fs_.Last_Code(), 25u);  // starts past the end
  fs_.Close(h);

  // Shrinking gives the blocks back.
  const int64_t free_small = fs_.Disk_Free("");
  h = fs_.Open("\\big.dat", 0);
  fs_.Set_Size(h, 100);
  EXPECT_EQ(fs_.File_Size(h), 100);
  fs_.Close(h);
  EXPECT_GE(fs_.Disk_Free(""), free_small + 270 * 256);
  EXPECT_EQ(Read_Whole("\\big.dat"), big.substr(0, 100));
  EXPECT_TRUE(fs_.Check_Volume());
}

TEST_F(Kvx_XFS, DirectoriesRenameAndSearch) {
  EXPECT_EQ(fs_.Make_Directory("\\NOTES"), 0);
  EXPECT_EQ(fs_.Make_Directory("\\notes"), 14);
  EXPECT_EQ(fs_.Make_Directory("\\NOTES\\2026"), 0);
  for (const char* n : {"m.txt", "c.txt", "x.txt", "a.doc", "e.txt", "d.txt"})
    Write_File(std::string("\\NOTES\\") + n, n);
  EXPECT_EQ(List("\\NOTES\\*"), (std::vector<std::string>{"a.doc", "c.txt", "d.txt", "e.txt", "m.txt", "x.txt"}));
  EXPECT_EQ(List("\\NOTES\\*", foundation::FA_Directory).front(), "2026");
  EXPECT_EQ(List("\\notes\\?.TXT").size(), 5u);
  EXPECT_TRUE(List("\\NOTES\\zz*").empty());
  EXPECT_EQ(fs_.Last_Code(), 2u);

  // Removing nodes of every shape keeps the tree sound and every other file reachable.
  fs_.Erase("\\NOTES\\m.txt");  // the first child, with both subtrees
  EXPECT_TRUE(fs_.Check_Volume());
  fs_.Erase("\\NOTES\\c.txt");
  fs_.Erase("\\NOTES\\x.txt");
  EXPECT_TRUE(fs_.Check_Volume());
  EXPECT_EQ(List("\\NOTES\\*"), (std::vector<std::string>{"a.doc", "d.txt", "e.txt"}));
  EXPECT_EQ(Read_Whole("\\NOTES\\e.txt"), "e.txt");

  fs_.Erase("\\NOTES");
  EXPECT_EQ(fs_.Last_Code(), 12u);  // not empty
  fs_.Rename("\\NOTES\\d.txt", "\\NOTES\\2026\\moved.txt");
  EXPECT_EQ(fs_.Last_Code(), 0u);
  EXPECT_EQ(Read_Whole("\\NOTES\\2026\\moved.txt"), "d.txt");
  fs_.Rename("\\NOTES\\e.txt", "\\NOTES\\a.doc");
  EXPECT_EQ(fs_.Last_Code(), 14u);
  fs_.Rename("\\NOTES", "\\NOTES\\2026\\inner");
  EXPECT_EQ(fs_.Last_Code(), 15u);  // not below itself
  EXPECT_EQ(fs_.Get_Attributes("\\NOTES\\2026") & 1u, 1u);
  fs_.Set_Attributes("\\NOTES\\2026", 0);
  EXPECT_EQ(fs_.Last_Code(), 12u);  // a directory with files stays one
  fs_.Set_Attributes("\\NOTES\\a.doc", 1);
  EXPECT_EQ(fs_.Last_Code(), 11u);  // a file with data cannot become one
  Remount();
  EXPECT_TRUE(fs_.Check_Volume());
  EXPECT_EQ(Read_Whole("\\NOTES\\2026\\moved.txt"), "d.txt");
}

TEST_F(Kvx_XFS, ErrorCodes) {
  Write_File("\\f", "data");
  fs_.Make_Directory("\\d");
  char buf[4];
  int32_t done = 0;
  fs_.Read(0, 0, done, buf, 1);
  EXPECT_EQ(fs_.Last_Code(), 1u) << "handle 0";
  fs_.Read(9, 0, done, buf, 1);
  EXPECT_EQ(fs_.Last_Code(), 27u) << "unknown handle";
  int32_t dh = fs_.Open("\\d", 0);
  fs_.Read(dh, 0, done, buf, 1);
  EXPECT_EQ(fs_.Last_Code(), 9u) << "read of a directory";
  fs_.Close(dh);
  EXPECT_EQ(fs_.Open("\\missing", 0), 0);
  EXPECT_EQ(fs_.Last_Code(), 2u);
  EXPECT_EQ(fs_.Open("\\nodir\\x", 0), 0);
  EXPECT_EQ(fs_.Last_Code(), 6u);
  EXPECT_EQ(fs_.Open("\\f\\x", 0), 0);
  EXPECT_EQ(fs_.Last_Code(), 7u);
  EXPECT_EQ(fs_.Create("\\bad*name", 0), 0);
  EXPECT_EQ(fs_.Last_Code(), 5u);
  EXPECT_EQ(fs_.Create("\\" + std::string(128, 'n'), 0), 0);
  EXPECT_EQ(fs_.Last_Code(), 4u);
  int32_t h = fs_.Open("\\f", 0);
  fs_.Erase("\\f");
  EXPECT_EQ(fs_.Last_Code(), 9u) << "an open file stays";
  fs_.Close(h);

  Remount(kvx::XFS_OPTION_READ_ONLY);
  EXPECT_EQ(Read_Whole("\\f"), "data");
  h = fs_.Open("\\f", 0);
  fs_.Write(h, 0, done, "x", 1);
  EXPECT_EQ(fs_.Last_Code(), 29u);
  fs_.Close(h);
  EXPECT_EQ(fs_.Make_Directory("\\e"), 29);

  TXFile_System none;
  EXPECT_EQ(none.Open("\\f", 0), 0);
  EXPECT_EQ(none.Last_Code(), 17u);
}

// Writes that would end past the largest file, or with a negative position or count, are
// refused before anything is written.
TEST_F(Kvx_XFS, WritesOutsideAnyFileSizeAreRefused) {
  Write_File("\\f", "data");
  int32_t h = fs_.Open("\\f", 0);
  ASSERT_NE(h, 0);
  char buf[100] = {};
  struct Case {
    int64_t position;
    int32_t bytes;
    uint32_t code;
  };
  const Case cases[] = {
      {INT64_MAX - 10, 100, kvx::XFS_NO_ROOM}, {0x7FFFFFFF, 1, kvx::XFS_NO_ROOM},
      {0x7FFFFFF0, 100, kvx::XFS_NO_ROOM},    {-1, 1, kvx::XFS_INVALID_RECORD_SIZE},
      {0, -1, kvx::XFS_INVALID_RECORD_SIZE},
  };
  for (const Case& c : cases) {
    int32_t done = 7;
    fs_.Write(h, c.position, done, buf, c.bytes);
    EXPECT_EQ(fs_.Last_Code(), c.code) << c.position << " " << c.bytes;
    EXPECT_EQ(done, 0);
  }
  EXPECT_EQ(fs_.File_Size(h), 4);
  fs_.Close(h);
  EXPECT_EQ(Read_Whole("\\f"), "data");
}

TEST_F(Kvx_XFS, LockStampsAndTimeout) {
  bool unchanged = true;
  ASSERT_TRUE(fs_.Lock(unchanged));
  EXPECT_FALSE(unchanged);  // first time: the volume may have changed since
  fs_.Unlock();
  ASSERT_TRUE(fs_.Lock(unchanged));
  EXPECT_TRUE(unchanged);   // it held the volume last
  fs_.Unlock();

  // Another holder's stamp: the lock is waited for and then given up with "Timeout".
  Remount();
  kvx::TFile_Handle* heap = fs_.Heap();
  uint8_t root[256];
  ASSERT_TRUE(heap->Read_Root(root));
  const uint32_t volume = root[64] | (root[65] << 8) | (root[66] << 16) | (root[67] << 24);
  uint8_t v[256];
  ASSERT_TRUE(heap->Read(volume, 256, v));
  const uint8_t holder[] = {1, 0, 0, 0};
  std::memcpy(v + 158, holder, 4);    // a day number
  std::memset(v + 174, 0x77, 4);      // another module
  ASSERT_TRUE(heap->Write(volume, 256, v));
  fs_.Lock_Timeout_Hundredths = 15;
  EXPECT_FALSE(fs_.Lock(unchanged));
  EXPECT_EQ(fs_.Last_Code(), 26u);
}

TEST_F(Kvx_XFS, ThroughTheFileLayersFileObject) {
  fs_.Counted_Attach();  // the owner's reference: file objects attach and release the device
  foundation::TFile* file = fs_.New_File_Object(foundation::FSOM_Output);
  file->Create("\\layer.txt");
  EXPECT_EQ(file->Error().Code, 0u);
  int32_t done = 0;
  file->Write_Block_At("abcdef", 6, done);
  EXPECT_EQ(done, 6);
  file->Close();
  file->Done();
  EXPECT_EQ(Read_Whole("\\layer.txt"), "abcdef");
}

TEST_F(Kvx_XFS, DamagedVolumesAreRefused) {
  Write_File("\\a", "1");
  Write_File("\\b", "2");
  Write_File("\\c", "3");
  fs_.Done();
  const Bytes good = read_file_bytes(volume_);
  const uint32_t volume_entry = le32(good, 64);
  const uint32_t root = le32(good, volume_entry + 128);
  const uint32_t head = le32(good, root + 228);
  const uint32_t a = le32(good, head + 242);  // the first file made sits right of the head

  auto with = [&](auto change) {
    Bytes f = good;
    change(f);
    platform::write_file_bytes(volume_, f);
  };
  with([&](Bytes& f) { kvx_test::Put_U32(f, 64, 0x7FFFFF00); });
  EXPECT_FALSE(fs_.Mount(volume_, 0));
  EXPECT_EQ(fs_.Last_Code(), 13u);
  EXPECT_EQ(read_file_bytes(volume_), [&] { Bytes f = good; kvx_test::Put_U32(f, 64, 0x7FFFFF00); return f; }());

  // A link that points back up the tree: lookups and searches stop with code 13.
  with([&](Bytes& f) { kvx_test::Put_U32(f, a + 242, head); });
  ASSERT_TRUE(fs_.Mount(volume_, 0));
  EXPECT_EQ(fs_.Open("\\zzz", 0), 0);
  EXPECT_EQ(fs_.Last_Code(), 13u);
  EXPECT_FALSE(fs_.Check_Volume());
  fs_.Done();

  // Names out of order are found by the check.
  with([&](Bytes& f) { f.at(a + 1) = 'z'; });
  ASSERT_TRUE(fs_.Mount(volume_, 0));
  EXPECT_FALSE(fs_.Check_Volume());
  EXPECT_EQ(fs_.Last_Code(), 13u);
  fs_.Done();

  // A file whose data link leaves the data area cannot be read.
  with([&](Bytes& f) {
    uint32_t index = le32(f, a + 228);
    kvx_test::Put_U32(f, index, 0x10);
  });
  ASSERT_TRUE(fs_.Mount(volume_, 0));
  int32_t h = fs_.Open("\\a", 0), done = 0;
  char c = 0;
  fs_.Read(h, 0, done, &c, 1);
  EXPECT_EQ(fs_.Last_Code(), 13u);
}

TEST_F(Kvx_XFS, FactoryMountsAVolumeFile) {
  fs_.Done();
  kvx::TXFS_Factory factory;
  foundation::TError_Pair status;
  EXPECT_TRUE(factory.Create_Volume(Path("second.xfs"), "TWO", status, 0));
  EXPECT_EQ(status.Code, 0u);
  foundation::TFile* volume = foundation::Disk_Device()->New_File_Object(foundation::FSOM_Input);
  volume->Open(Path("second.xfs"));
  bool keeps = true;
  foundation::TFile_System* device = factory.Mount(volume, true, keeps);
  EXPECT_FALSE(keeps);
  volume->Done();
  ASSERT_NE(device, nullptr);
  EXPECT_STREQ(device->Type_Name(), "TXFile_System");
  EXPECT_EQ(device->Make_Directory("\\x"), 0);
  device->Counted_Release();
}

}  // namespace
