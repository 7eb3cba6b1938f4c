#pragma once
// The file heap: a block heap over one file. Blocks are ranges of file offsets handed out in
// units of a fixed size (the resolution R). The file holds, in this order:
//
//   offset 0        R bytes   root block (the user's)
//   offset R        16 bytes  descriptor {u16 0xFFFF, u8 1, u8 0, u32 Offset, u32 table size, u32 0}
//   offset 2R ...   data area (the blocks), up to Offset
//   offset Offset   allocation table: one bit per unit of [0, Offset), 1 = used
//
// The table always maps exactly the data area (table size × 8R = Offset) and ends the file.
// When the table has no free run long enough, the file grows and the table moves to the new
// end: the file is extended, the table written whole at its new place, then the descriptor
// rewritten. A file longer than its descriptor says by a whole number of extension steps
// (n + 8Rn bytes) is one whose extension was cut short before the descriptor was rewritten:
// mounting cuts it back to the table, which is still whole at the old place. A file whose
// descriptor does not describe it otherwise is refused ({5, 2}) and left untouched.
//
// What reaches the disk: Sync is the commit point. It writes the table and syncs the file;
// until then the file object's undo journal keeps what the changes overwrite of the last
// commit, except in blocks allocated since (which that commit does not use). Blocks released
// since the last commit that were in use at it are only handed out again after the next one
// (they count as free space meanwhile, and an allocation that finds no room commits before the
// file grows), so that their old contents stay as the last commit left them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/error_master.h"
#include "free_runs.h"
#include "heap.h"
#include "kvx_file.h"

namespace kvx {

// Facility and codes of the file heap.
constexpr uint32_t FH_FACILITY = 5;
enum : uint32_t {
  FH_SUCCESS = 0,
  FH_NO_ROOM = 1,
  FH_CORRUPTED = 2,
  FH_INVALID_POINTER = 3,
  FH_DEALLOCATION_ERROR = 4,
  FH_SIZE_MISMATCH = 5,
  FH_READ_OUT_OF_RANGE = 6,
  FH_READ_SIZE_ERROR = 7,
  FH_WRITE_OUT_OF_RANGE = 8,
  FH_WRITE_SIZE_ERROR = 9,
  FH_BAD_MINIMUM = 10,
};

// Option bits of a file heap.
enum : uint32_t {
  FH_OPTION_NO_EXTENSION = 1,  // the file must not grow
  FH_OPTION_KEEP_FILE = 2,     // Done does not end the file object
  FH_OPTION_NO_RELEASE = 8,    // Deallocate releases nothing (it only counts)
  FH_OPTION_FILE_FLAG = 16,    // set when the file object reports it; nothing tests it
};

constexpr int32_t AT_PAGE_SIZE = 32768;
constexpr int32_t DESCRIPTOR_SIZE = 16;

// The allocation table: the whole bitmap in memory, in pages of 32768 bytes. Only the bytes
// changed since the last write are written back. The free runs of the bitmap are kept beside it,
// so that first-fit allocation from Lowest_Free_Space costs O(log n) whatever the holes.
class TAllocation_Table : private TFree_Runs::Bitmap {
 public:
  explicit TAllocation_Table(int32_t resolution = 16);
  ~TAllocation_Table();
  TAllocation_Table(const TAllocation_Table&) = delete;
  TAllocation_Table& operator=(const TAllocation_Table&) = delete;

  // Writes the table when modified and frees the pages.
  void Done();
  int64_t Offset() const { return offset_; }
  int32_t Resolution() const { return r_; }
  int64_t Table_Size() const { return size_; }
  TKvx_File* File() const { return file_; }
  void Set_Offset(int64_t offset);
  void Set_Resolution(int32_t resolution);
  // Grows with zero pages or shrinks; false when memory runs out (the size then stops at the
  // pages made).
  bool Set_Table_Size(int64_t size);
  void Set_File(TKvx_File* file) { file_ = file; }
  // Writes the changed part of a modified table at Offset; false on a write failure.
  bool Flush();
  // First fit from Lowest_Free_Space; answers the address, 0 when nothing fits.
  int64_t Allocate(int64_t size);
  bool Allocate_At(int64_t address, int64_t size);
  // Clears the units of the block and writes the table.
  bool Free(int64_t address, int64_t size);
  // Clears the units of the block; the next Flush writes them.
  bool Release(int64_t address, int64_t size);
  foundation::TDebug_Interface* Debugger();
  // Reads the whole table from the file at Offset; false when it cannot be read whole.
  bool Load();
  int64_t Largest_Free();
  int64_t Total_Free();
  bool Modified() const { return modified_; }
  void Set_Modified(bool modified);

  // Whether every unit of [address, address + size) is inside the table and marked used.
  bool Range_Used(int64_t address, int64_t size) const;
  // Whether the unit holding address is marked used (false outside the table).
  bool Unit_Used(int64_t address) const;

  bool Write_Through = true;
  int64_t Lowest_Free_Space = 0;

  // For the debugger.
  int32_t Segment() const { return segment_; }
  int32_t Segment_Size() const { return segment_size_; }
  int64_t Segment_Mapping() const { return static_cast<int64_t>(bm_) * AT_PAGE_SIZE; }
  const uint8_t* Current_Page() const;

 private:
  uint8_t Byte(int64_t k) const { return pages_[k / AT_PAGE_SIZE][k % AT_PAGE_SIZE]; }
  uint8_t& Byte_Ref(int64_t k) { return pages_[k / AT_PAGE_SIZE][k % AT_PAGE_SIZE]; }
  uint8_t Bitmap_Byte(int64_t k) const override { return Byte(k); }
  // A leaf of the free runs never crosses a page.
  const uint8_t* Bitmap_Bytes(int64_t k) const override { return &pages_[k / AT_PAGE_SIZE][k % AT_PAGE_SIZE]; }
  // The table byte where the scans from Lowest_Free_Space begin.
  int64_t Scan_Start_Byte() const;
  void Select_Page(int32_t s);
  void Set_Units(int64_t first_unit, int64_t count, bool used);
  void Mark_Dirty(int64_t first_byte, int64_t end_byte);

  int32_t bm_ = 128;
  bool flushing_ = false;
  std::vector<std::unique_ptr<uint8_t[]>> pages_;
  int32_t segment_ = -1;
  int64_t offset_ = 0;
  int64_t size_ = 0;
  TKvx_File* file_ = nullptr;
  bool modified_ = false;
  int32_t r_ = 16;
  int32_t segment_size_ = 0;
  int64_t dirty_lo_ = 0;  // changed bytes not yet written: [dirty_lo_, dirty_hi_)
  int64_t dirty_hi_ = 0;
  TFree_Runs runs_;
};

class TFile_Handle : public THeap {
 public:
  TFile_Handle();
  ~TFile_Handle() override;

  // Opens the heap on an existing file: resolution (0 = 16), the memory heap handed in by the
  // creator, status, path and option bits. status ends as {5, 0} on success; otherwise it holds
  // the reason ({5, 10} bad resolution, {5, 2} damaged layout, the file object's pair).
  bool Create(int32_t resolution, TMemory_Heap* memory, TUEC& status, std::string_view path,
              uint32_t options);
  // The same on a file its caller has opened already (to read its header); the heap takes the
  // file over, also when it fails.
  bool Create(int32_t resolution, TMemory_Heap* memory, TUEC& status, std::unique_ptr<TKvx_File> file,
              uint32_t options);

  void Done() override;
  int32_t Heap_Kind() override { return HEAP_KIND_FILE; }
  foundation::TDebug_Interface* Debugger() override;
  int64_t Capacity() override { return Available(); }
  THeap_Address Allocate(int32_t size) override;
  bool Allocate_At(THeap_Address address, int32_t size) override;
  bool Copy(THeap_Address source, THeap_Address destination, int32_t size) override;
  bool Deallocate(THeap_Address address, int32_t size) override;
  bool Fill(THeap_Address address, int32_t size, uint8_t byte) override;
  THeap_Address Reallocate(THeap_Address address, int32_t old_size, int32_t new_size) override;
  bool Read(THeap_Address address, int32_t size, void* buffer) override;
  bool Write(THeap_Address address, int32_t size, const void* buffer) override;
  int64_t Free_Space() override;
  int64_t Available() override;
  int64_t Largest_Free() override;
  bool Read_Root(void* buffer) override;
  bool Write_Root(const void* buffer) override;
  int32_t Resolution_Bytes() const override { return Resolution; }

  // Reads the file's layout from its descriptor (an empty file has none yet).
  bool Mount(TUEC& status);
  // Lays out an empty file with room for size bytes of blocks.
  bool Format(int64_t size);
  // The commit: hands the blocks released since the last one back to the table, writes the
  // table and syncs the file to disk. False when the file could not be written or synced.
  bool Sync();
  // Whether the block was allocated after the last commit (the state a power loss goes back
  // to does not use it, so that it may be changed or released at once).
  bool Allocated_Since_Sync(THeap_Address address) const { return Fresh(address, 1); }

  // End of the data area (where the allocation table starts); 0 before the first format.
  int64_t Data_End() const { return Table.Offset(); }
  // Whether [address, address + size) is a plausible block: aligned, inside the data area
  // above the descriptor, with its first and last units marked used.
  bool Block_Plausible(THeap_Address address, int64_t size) const;

  TAllocation_Table Table;
  int32_t Byte_Mapping = 128;
  TKvx_File* FH_Store = nullptr;
  bool Allow_Cache = true;
  int32_t Device = 0;
  uint32_t Flags = 0;
  TMemory_Heap* Memory = nullptr;
  bool Own_Allocator = false;
  int32_t Resolution = 16;
  bool Track_FH = false;
  uint32_t Serial_Number = 0;
  int32_t Extension_Resolution = 0;
  TUEC Last_Error{0, 0};
  THeap_Address Lowest_Dynamic = 0;

 private:
  // Both Creates: opened is the caller's open file, or null to open the one at path.
  bool Create_On(int32_t resolution, TMemory_Heap* memory, TUEC& status, std::string_view path,
                 std::unique_ptr<TKvx_File> opened, uint32_t options);
  void Record_Error(uint32_t code, int32_t severity);
  void Remember_Allocation(THeap_Address address, int64_t size);
  // Whether every unit of [address, address + size) was allocated after the last commit.
  bool Fresh(THeap_Address address, int64_t size) const;
  // A sync, when blocks wait to be released, so that they are free again; whether it did.
  bool Settle_Releases();
  int64_t Growth_For(int64_t size);
  bool Extend_Table(int64_t table_bytes);
  bool Write_Descriptor();
  bool Range_Ok(THeap_Address address, int64_t size, THeap_Address lowest) const;

  bool unsynced_ = false;  // changed since the last commit
  // One bit per unit: allocated since the last commit.
  std::vector<uint8_t> fresh_;
  std::vector<std::pair<THeap_Address, int64_t>> released_since_sync_;
};

// Error interfaces of the file heap (id 5, "FH") and of the file system in a heap file
// (id 3, "FS"); both rank (0, 10).
class tFH_EI : public foundation::tError_Interface {
 public:
  int32_t Get_Id() override { return 5; }
  const char* Get_Name() override { return "FH"; }
  const char* Get_Text(uint32_t code) override;
  void Release() override {}
  int32_t Get_Version() override { return 0; }
  int32_t Get_Revision() override { return 10; }

 private:
  char text_[128] = {};
};

class tFS_EI : public foundation::tError_Interface {
 public:
  int32_t Get_Id() override { return 3; }
  const char* Get_Name() override { return "FS"; }
  const char* Get_Text(uint32_t code) override;
  void Release() override {}
  int32_t Get_Version() override { return 0; }
  int32_t Get_Revision() override { return 10; }

 private:
  char text_[128] = {};
};

// Start and end of the file heap's unit: the list of open heaps and the FS and FH error
// interfaces.
void File_Heap_Unit_Initialize();
void File_Heap_Unit_Finalize();
// Number of file heaps open in the process.
int32_t Open_File_Heap_Count();

// Copies text into a fixed buffer, cut and always NUL-terminated.
void Copy_Text(char* buffer, size_t size, const std::string& text);

}  // namespace kvx
