// The block heaps: the file heap over its file, its allocation table, and the memory heap.
#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "file_heap.h"
#include "foundation/debug.h"
#include "test_support.h"

namespace {

using kvx::TFile_Handle;
using kvx::TMemory_Heap;
using kvx_test::Bytes;

class Kvx_File_Heap : public kvx_test::Temp_Folder_Test {
 protected:
  void SetUp() override {
    Temp_Folder_Test::SetUp();
    file_ = Path("heap.dat");
    platform::write_file_bytes(file_, {});
  }
  void TearDown() override {
    Close();
    Temp_Folder_Test::TearDown();
  }
  // Opens a heap on the file; status is the creation's pair.
  TFile_Handle* Open(TUEC& status, int32_t resolution = 16, uint32_t options = 0,
                     const std::string& path = "") {
    Close();
    heap_ = new TFile_Handle();
    heap_->Create(resolution, new TMemory_Heap(), status, path.empty() ? file_ : path, options);
    heap_->Own_Allocator = true;
    return heap_;
  }
  TFile_Handle* Open_Ok() {
    TUEC status{0, 0};
    Open(status);
    EXPECT_EQ(status.Facility, 5u);
    EXPECT_EQ(status.Code, 0u);
    return heap_;
  }
  void Close() {
    if (heap_) {
      heap_->Done();
      delete heap_;
      heap_ = nullptr;
    }
  }
  std::string file_;
  TFile_Handle* heap_ = nullptr;
};

TEST_F(Kvx_File_Heap, FirstAllocationFormatsTheFile) {
  TFile_Handle* h = Open_Ok();
  EXPECT_EQ(h->Data_End(), 0);
  EXPECT_EQ(h->Allocate(22), 32);
  EXPECT_EQ(h->Data_End(), 128);
  EXPECT_EQ(h->Table.Table_Size(), 1);
  EXPECT_EQ(h->Stats.Extensions, 1);
  Close();
  Bytes f = platform::read_file_bytes(file_);
  ASSERT_EQ(f.size(), 129u);
  EXPECT_EQ(Bytes(f.begin() + 16, f.begin() + 32),
            (Bytes{0xFF, 0xFF, 1, 0, 128, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f[128], 15);
}

TEST_F(Kvx_File_Heap, GrowthMovesTheTableToTheNewEnd) {
  TFile_Handle* h = Open_Ok();
  ASSERT_EQ(h->Allocate(22), 32);
  // 2000 bytes need 125 units; the table maps 8. The file grows by n + 128n bytes for
  // n = 16 table bytes, the table moves to the new end and the descriptor follows it.
  EXPECT_EQ(h->Allocate(2000), 64);
  EXPECT_EQ(h->Stats.Extensions, 2);
  EXPECT_EQ(h->Data_End(), 128 + 16 * 128);
  Close();
  Bytes f = platform::read_file_bytes(file_);
  ASSERT_EQ(f.size(), 129u + 16 + 16 * 128);
  EXPECT_EQ(platform::le32(f, 20), 2176u);
  EXPECT_EQ(platform::le32(f, 24), 17u);
  // Units 0 to 3 and 4 to 128 (2000 bytes rounded to 2000 + 0 = 125 units) are used.
  EXPECT_EQ(f[2176], 0xFF);
  for (int k = 1; k < 16; ++k) EXPECT_EQ(f[2176 + k], 0xFF) << k;
  EXPECT_EQ(f[2176 + 16], 0x01);

  TFile_Handle* again = Open_Ok();
  EXPECT_TRUE(again->Table.Range_Used(64, 2000));
  EXPECT_FALSE(again->Table.Unit_Used(2064));
}

TEST_F(Kvx_File_Heap, FullPageTableIsLoadedWhole) {
  TFile_Handle* h = Open_Ok();
  // Room for a data area of 32768 × 128 bytes: a table of exactly one page.
  ASSERT_TRUE(h->Format(32768 * 128 - 128));
  EXPECT_EQ(h->Table.Table_Size(), 32768);
  ASSERT_TRUE(h->Allocate_At(32768 * 128 - 16, 16));
  const int64_t free_before = h->Free_Space();
  Close();
  TFile_Handle* again = Open_Ok();
  EXPECT_EQ(again->Table.Table_Size(), 32768);
  EXPECT_TRUE(again->Table.Unit_Used(32768 * 128 - 16));
  EXPECT_FALSE(again->Table.Unit_Used(32768 * 128 - 32));
  EXPECT_EQ(again->Free_Space(), free_before);
  EXPECT_EQ(again->Free_Space(), 32768 * 128 - 32 - 16);
}

TEST_F(Kvx_File_Heap, ReleasedBlockIsReusedFirst) {
  TFile_Handle* h = Open_Ok();
  kvx::THeap_Address a = h->Allocate(100), b = h->Allocate(100), c = h->Allocate(100);
  ASSERT_TRUE(a && b && c);
  ASSERT_TRUE(h->Deallocate(b, 100));
  EXPECT_EQ(h->Allocate(100), b);
  EXPECT_EQ(h->Allocate(0), 0);
  EXPECT_EQ(h->Stats.Allocations, 4);
  EXPECT_EQ(h->Stats.Deallocations, 1);
}

// After a sync, a released block stays where it was until the next sync: a crash before that
// must still find its bytes. It counts as free space meanwhile, and comes back when no other
// room is left before the file would grow.
TEST_F(Kvx_File_Heap, ABlockSyncedBeforeItsReleaseIsReusedOnlyAfterTheNextSync) {
  TFile_Handle* h = Open_Ok();
  ASSERT_TRUE(h->Format(100000));
  kvx::THeap_Address a = h->Allocate(100), b = h->Allocate(100);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(h->Allocated_Since_Sync(b));
  ASSERT_TRUE(h->Sync());
  EXPECT_FALSE(h->Allocated_Since_Sync(b));
  const int64_t free_before = h->Free_Space();
  ASSERT_TRUE(h->Deallocate(b, 100));
  EXPECT_EQ(h->Free_Space(), free_before + 112);
  EXPECT_TRUE(h->Table.Unit_Used(b));
  const kvx::THeap_Address c = h->Allocate(100);
  EXPECT_NE(c, b);
  ASSERT_TRUE(h->Sync());
  EXPECT_FALSE(h->Table.Unit_Used(b));
  EXPECT_EQ(h->Allocate(100), b);
  // With no other room left, the waiting block comes back before the file grows.
  ASSERT_TRUE(h->Sync());
  ASSERT_TRUE(h->Deallocate(c, 100));
  while (h->Table.Allocate(16) != 0) {
  }
  const int64_t extensions = h->Stats.Extensions;
  EXPECT_EQ(h->Allocate(100), c);
  EXPECT_EQ(h->Stats.Extensions, extensions);
}

// First fit from the byte that holds Lowest_Free_Space, as the table's plain scan finds it,
// over random allocations and releases; the hint moves only when a block lands on it.
TEST_F(Kvx_File_Heap, AllocationIsFirstFitFromTheLowestFreeMark) {
  TFile_Handle* h = Open_Ok();
  ASSERT_TRUE(h->Format(200000));
  std::mt19937 rng(5);
  std::vector<std::pair<kvx::THeap_Address, int32_t>> blocks;
  for (int step = 0; step < 2000; ++step) {
    if (!blocks.empty() && rng() % 3 == 0) {
      const size_t i = rng() % blocks.size();
      ASSERT_TRUE(h->Table.Free(blocks[i].first, blocks[i].second));
      blocks.erase(blocks.begin() + static_cast<long>(i));
      continue;
    }
    const int32_t size = static_cast<int32_t>(1 + rng() % (rng() % 10 == 0 ? 3000 : 200));
    const int64_t units = (size + 15) / 16;
    // The plain scan: from bit 0 of the byte that holds the hint, the first run of free units.
    const int64_t hint = h->Table.Lowest_Free_Space;
    int64_t expected = 0, run = 0;
    for (int64_t u = std::min(hint / 128, h->Table.Table_Size() - 1) * 8; u < h->Table.Table_Size() * 8; ++u) {
      run = h->Table.Unit_Used(u * 16) ? 0 : run + 1;
      if (run == units) {
        expected = (u + 1 - units) * 16;
        break;
      }
    }
    const int64_t got = h->Table.Allocate(size);
    ASSERT_EQ(got, expected) << "step " << step;
    if (got == 0) continue;
    EXPECT_EQ(h->Table.Lowest_Free_Space, got == hint ? hint + units * 16 : hint);
    blocks.push_back({got, size});
  }
  EXPECT_EQ(h->Free_Space(), h->Table.Total_Free());
}

// Growing the file extends it, writes the table at the new end and then the descriptor. A file
// left longer than its descriptor by whole extension steps (a crash before the descriptor was
// rewritten) is cut back to its table when opened; any other tail is damage and is refused.
TEST_F(Kvx_File_Heap, AnExtensionCutShortIsUndoneAndOtherTailsAreRefused) {
  TFile_Handle* h = Open_Ok();
  const kvx::THeap_Address a = h->Allocate(1000);
  ASSERT_NE(a, 0);
  ASSERT_TRUE(h->Write(a, 5, "kept!"));
  Close();
  const Bytes good = platform::read_file_bytes(file_);
  const size_t table = platform::le32(good, 20), table_size = platform::le32(good, 24);
  ASSERT_EQ(good.size(), table + table_size);
  auto extended = [&](size_t steps, bool table_moved) {
    Bytes f = good;
    f.resize(good.size() + steps * 129, 0);
    // The table as the extension writes it at the new end (the new bytes map free units).
    if (table_moved) std::copy(good.begin() + long(table), good.end(), f.end() - long(table_size + steps));
    return f;
  };
  struct Case {
    const char* what;
    Bytes file;
    bool opens;
  } cases[] = {
      {"file grown by one step", extended(1, false), true},
      {"file grown by 16 steps", extended(16, false), true},
      {"file grown, table written at the new end", extended(16, true), true},
      {"one byte after the table", extended(0, false), false},
      {"a step and a byte", extended(1, false), false},
  };
  cases[3].file.push_back(0);
  cases[4].file.push_back(0);
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::write_file_bytes(file_, c.file);
    TUEC status{0, 0};
    TFile_Handle* again = Open(status);
    if (!c.opens) {
      EXPECT_EQ(status.Facility, 5u);
      EXPECT_EQ(status.Code, 2u);
      Close();
      EXPECT_EQ(platform::read_file_bytes(file_), c.file);
      continue;
    }
    ASSERT_EQ(status.Code, 0u);
    char kept[5] = {};
    ASSERT_TRUE(again->Read(a, 5, kept));
    EXPECT_EQ(std::string(kept, 5), "kept!");
    EXPECT_TRUE(again->Table.Range_Used(a, 1000));
    Close();
    EXPECT_EQ(platform::read_file_bytes(file_), good);
  }
}

TEST_F(Kvx_File_Heap, ReallocationCopiesFillsAndCounts) {
  TFile_Handle* h = Open_Ok();
  kvx::THeap_Address a = h->Allocate(100);
  std::string pattern(100, '\0');
  for (int i = 0; i < 100; ++i) pattern[i] = static_cast<char>(i);
  ASSERT_TRUE(h->Write(a, 100, pattern.data()));
  // Same number of units: the block stays.
  EXPECT_EQ(h->Reallocate(a, 100, 112), a);
  EXPECT_EQ(h->Stats.Reallocations_In_Place, 1);
  // Fewer units: a new block with only the new size copied.
  kvx::THeap_Address b = h->Reallocate(a, 100, 40);
  ASSERT_NE(b, 0);
  EXPECT_NE(b, a);
  EXPECT_EQ(h->Stats.Bytes_Copied, 40);
  EXPECT_EQ(h->Stats.Reallocations, 1);
  std::string got(40, '\0');
  ASSERT_TRUE(h->Read(b, 40, got.data()));
  EXPECT_EQ(got, pattern.substr(0, 40));

  kvx::THeap_Address big = h->Allocate(70000);
  const int64_t writes = h->Stats.Writes;
  ASSERT_TRUE(h->Fill(big, 70000, 0x5A));
  EXPECT_EQ(h->Stats.Writes - writes, 3);  // 32768 + 32768 + 4464
  EXPECT_EQ(h->Stats.Fills, 1);
  EXPECT_EQ(h->Stats.Bytes_Filled, 70000);
  std::string all(70000, '\0');
  ASSERT_TRUE(h->Read(big, 70000, all.data()));
  EXPECT_EQ(all, std::string(70000, '\x5A'));
}

TEST_F(Kvx_File_Heap, RangesOutsideTheDataAreaAreRefused) {
  TFile_Handle* h = Open_Ok();
  kvx::THeap_Address a = h->Allocate(64);
  ASSERT_NE(a, 0);
  const uint8_t root[16] = {1, 2, 3};
  ASSERT_TRUE(h->Write_Root(root));
  Close();
  const Bytes before = platform::read_file_bytes(file_);
  h = Open_Ok();
  const int64_t end = h->Data_End();
  char buf[64] = {};
  struct Case {
    const char* what;
    bool ok;
  };
  const Case cases[] = {
      {"read below the descriptor", h->Read(8, 4, buf)},
      {"read past the data area", h->Read(end - 4, 8, buf)},
      {"read of a negative size", h->Read(a, -1, buf)},
      {"write over the descriptor", h->Write(16, 4, buf)},
      {"write into the table", h->Write(end, 4, buf)},
      {"release of the descriptor", h->Deallocate(16, 16)},
      {"release past the data area", h->Deallocate(end - 16, 64)},
      {"release off a unit", h->Deallocate(a + 1, 16)},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.ok) << c.what;
  EXPECT_EQ(h->Last_Error.Facility, 5u);
  EXPECT_EQ(h->Last_Error.Code, 3u);
  EXPECT_EQ(h->Stats.Error_Count, static_cast<int64_t>(std::size(cases)));
  Close();
  EXPECT_EQ(platform::read_file_bytes(file_), before);
}

TEST_F(Kvx_File_Heap, ResolutionsAndOptions) {
  TUEC status{0, 0};
  for (int32_t r : {3, 65536, -16, 48}) {
    Open(status, r);
    EXPECT_EQ(status.Facility, 5u) << r;
    EXPECT_EQ(status.Code, 10u) << r;
  }
  Open(status, 0);
  EXPECT_EQ(heap_->Resolution, 16);
  Open(status, 256);
  EXPECT_EQ(status.Code, 0u);
  EXPECT_EQ(heap_->Allocate(1), 512);
  EXPECT_EQ(heap_->Byte_Mapping, 2048);
  Close();

  // A heap that must not grow cannot format an empty file.
  platform::write_file_bytes(file_, {});
  Open(status, 16, kvx::FH_OPTION_NO_EXTENSION);
  EXPECT_EQ(heap_->Allocate(16), 0);
  EXPECT_EQ(heap_->Last_Error.Code, kvx::FH_NO_ROOM);
  Close();
  EXPECT_EQ(platform::read_file_bytes(file_).size(), 0u);

  // Option bit 3: releases only count.
  Open(status, 16, kvx::FH_OPTION_NO_RELEASE);
  kvx::THeap_Address a = heap_->Allocate(16);
  EXPECT_TRUE(heap_->Deallocate(a, 16));
  EXPECT_TRUE(heap_->Table.Unit_Used(a));
}

TEST_F(Kvx_File_Heap, DriveOfTheHeapPath) {
  ASSERT_TRUE(std::filesystem::create_directories(dir_ + "/c/data"));
  platform::write_file_bytes(dir_ + "/c/data/x.dat", {});
  TUEC status{0, 0};
  Open(status, 16, 0, "C:\\data\\x.dat");
  EXPECT_EQ(status.Code, 0u);
  EXPECT_EQ(heap_->Device, 3);
  Open(status, 16, 0, file_);
  EXPECT_EQ(heap_->Device, 0);
}

TEST_F(Kvx_File_Heap, MissingFileGivesTheFileError) {
  TUEC status{0, 0};
  Open(status, 16, 0, Path("missing.dat"));
  EXPECT_EQ(status.Facility, 1u);
  EXPECT_EQ(status.Code, 2u);
}

TEST_F(Kvx_File_Heap, Debugger) {
  TFile_Handle* h = Open_Ok();
  h->Allocate(22);
  foundation::TDebug_Interface* d = h->Debugger();
  ASSERT_EQ(d->Child_Count(), 14);
  auto text = [](foundation::TDebug_Interface* parent, int i) {
    foundation::TDebug_Interface* c = parent->Child(i);
    std::string t = c->Get_Text();
    c->Release();
    return t;
  };
  EXPECT_EQ(text(d, 0), "Allow_Cache = true");
  EXPECT_EQ(text(d, 2), "Byte_Mapping = 128");
  foundation::TDebug_Interface* at = d->Child(1);
  ASSERT_EQ(at->Child_Count(), 8);
  EXPECT_EQ(text(at, 2), "Offset = 128");
  EXPECT_EQ(text(at, 5), "Size = 1");
  at->Release();
  foundation::TDebug_Interface* stats = d->Child(12);
  ASSERT_EQ(stats->Child_Count(), 21);
  EXPECT_EQ(text(stats, 0), "Allocations = 1");
  EXPECT_EQ(text(stats, 11), "Fills = 0");
  EXPECT_EQ(text(stats, 12), "Index_Cache_Hits = 0");
  EXPECT_EQ(text(stats, 20), "Writes = 0");
  stats->Release();
  d->Release();
}

TEST(Kvx_Memory_Heap, BlocksAndCounters) {
  TMemory_Heap m;
  EXPECT_EQ(m.Heap_Kind(), 16);
  EXPECT_EQ(m.Allocate(0), 0);
  EXPECT_EQ(m.Stats.Allocations, 0);
  kvx::THeap_Address a = m.Allocate(10);
  ASSERT_NE(a, 0);
  ASSERT_TRUE(m.Write(a, 6, "hello"));
  a = m.Reallocate(a, 10, 100000);
  ASSERT_NE(a, 0);
  char got[6];
  ASSERT_TRUE(m.Read(a, 6, got));
  EXPECT_STREQ(got, "hello");
  EXPECT_EQ(m.Stats.Reallocations + m.Stats.Reallocations_In_Place, 1);
  EXPECT_TRUE(m.Deallocate(a, 100000));
  EXPECT_EQ(m.Free_Space(), 2147483647);
  uint8_t root = 0xEE;
  EXPECT_TRUE(m.Read_Root(&root));
  EXPECT_EQ(root, 0);
  EXPECT_EQ(m.Stats.Root_Reads, 1);
}

}  // namespace
