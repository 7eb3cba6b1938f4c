#pragma once
// The record store: a four-level radix index over a file heap of 16-byte units.
//
// A (section, key) pair is split into four 16-bit digits d3 d2 (section) d1 d0 (key); the
// root node is indexed by d3, a level-2 node by d2, a level-1 node by d1 and a level-0 node by
// d0, whose entry is the address of the record block {u32 length, bytes}. The heap's root block
// holds the header {Allocation_Size, Root, Version, Extension}; Extension is the address of the
// identification record {22, 0, 13, "Larkmoors KVL"}.
//
// Every address read from the file is checked before it is followed: a damaged index gives
// {17, 6} and leaves the file as it is.
//
// Changes never overwrite what a crash could still need: a new record or node is written whole
// before an entry points at it, and a changed record or a grown node goes to a new block and the
// old one is released only after the entry has been switched. So a killed process leaves every
// record it was told was stored. The commit points are Terminate and Commit (and an allocation
// that must wait for released space): until the next one, the heap's file keeps what the
// changes overwrite of the last one, so that a power loss leaves every record as the last commit
// left it, and no entry whose block is not marked in use.
#include <array>
#include <cstdint>
#include <string>

#include "dbapi/kavrel_db.h"
#include "file_heap.h"

namespace kvx {

constexpr uint32_t KVL_FACILITY = 17;
constexpr int32_t KVL_RESOLUTION = 16;
constexpr int32_t HEADER_SIZE = 16;
constexpr int32_t IDENTIFICATION_SIZE = 22;
constexpr char IDENTIFICATION_STRING[] = "Larkmoors KVL";
constexpr int32_t CACHE_SLOTS = 65;     // slot 64 always stays empty
constexpr int32_t CACHE_DATA_SIZE = 256;
// The largest count a node can have: a level-0 node grown for digit 65535.
constexpr uint32_t MAX_NODE_COUNT = 65536 + 128;

struct T4L_Header {
  uint32_t Allocation_Size = 16;
  uint32_t Root = 0;
  uint32_t Version = 0;
  uint32_t Extension = 0;
};

struct T4L_Identification {
  uint32_t Size = 0;
  uint32_t ID = 0;
  uint8_t ID_String[14] = {};  // length byte, then up to 13 characters
};

struct T4L_Cache_Slot {
  uint8_t Data[CACHE_DATA_SIZE];
  int32_t Section = 0;
  int32_t Key = 0;
  int32_t Size = -1;
};

class T4_Level_Index_Kavrel_DRW final : public TKavrel_DB {
 public:
  // Opens (or initializes) the database file; status tells how it went. A failed open still
  // gives an object, which the caller ends with Terminate.
  T4_Level_Index_Kavrel_DRW(const char* file_name, uint32_t flags, TUEC& status);

  TUEC Add(int32_t section, int32_t key, const void* data, int32_t length) override;
  foundation::TDebug_Interface* Debugger() override;
  TUEC Delete(int32_t section, int32_t key) override;
  int32_t First_Key(int32_t section) override;
  int32_t First_Section() override;
  int32_t Last_Key(int32_t section) override;
  int32_t Last_Section() override;
  TUEC Read(int32_t section, int32_t key, void* buffer, int32_t length) override;
  bool Record_Exists(int32_t section, int32_t key) override;
  int32_t Record_Size(int32_t section, int32_t key) override;
  int32_t Stats_Error_Count() override { return static_cast<int32_t>(Error_Count_); }
  int32_t Stats_Add_Count() override { return static_cast<int32_t>(Add_Count_); }
  int32_t Stats_Delete_Count() override { return static_cast<int32_t>(Delete_Count_); }
  int32_t Stats_Read_Count() override { return static_cast<int32_t>(Read_Count_); }
  int32_t Stats_Update_Count() override { return static_cast<int32_t>(Update_Count_); }
  int32_t Stats_Bytes_Written() override { return static_cast<int32_t>(Bytes_Written_); }
  int32_t Stats_Bytes_Read() override { return static_cast<int32_t>(Bytes_Read_); }
  int32_t Stats_Extension_Count() override;
  int32_t Stats_Cache_Hits() override { return static_cast<int32_t>(Cache_Hits_); }
  void Terminate() override;
  TUEC Update(int32_t section, int32_t key, const void* data, int32_t length) override;
  int32_t Version() override { return 0; }

  // Writes every change through to the disk: after a power loss the file holds the records as
  // they are now. Terminate commits too.
  bool Commit();
  // The heap under the database (none when the open failed early).
  TFile_Handle* Heap() const { return heap_; }
  bool Is_Open() const { return open_; }

  // For the debuggers.
  const T4L_Header& Header() const { return header_; }
  const T4L_Identification& Identification() const { return ident_; }
  uint32_t Root() const { return root_; }
  uint32_t Key_Ptr() const { return key_ptr_; }
  int32_t Last_Section_Memo() const { return last_section_; }
  int32_t Last_Key_Memo() const { return last_key_; }
  uint32_t Section_Pointer(int i) const { return section_pointers_[i]; }
  // Cache slots in use, most recently used first.
  int32_t Cache_Count() const;
  const T4L_Cache_Slot& Cache_Slot(int32_t position) const { return slots_[order_[position]]; }
  // The address of the record block, 0 when there is none (or the index is damaged).
  uint32_t Find_Leaf(int32_t section, int32_t key);
  // The record's bytes, read without touching the statistics or the cache.
  bool Peek_Record(uint32_t block, std::string& bytes);
  // A node's entries; false for a damaged node.
  bool Node_Entries(uint32_t node, std::vector<uint32_t>& entries);

 private:
  ~T4_Level_Index_Kavrel_DRW();

  enum class Walk { Found, Missing, Damaged };

  void Open(const char* file_name, uint32_t flags, TUEC& status);
  TUEC Fail(uint32_t code);
  bool Read_U32(uint32_t address, uint32_t& value);
  bool Write_U32(uint32_t address, uint32_t value);
  // The node's count, checked: a plausible block of 4 + 4 × count bytes.
  bool Node_Count(uint32_t node, uint32_t& count);
  bool Node_Entry(uint32_t node, uint32_t index, uint32_t& entry);
  // The record block's length, checked against the heap.
  bool Record_Length(uint32_t block, uint32_t& length);
  // The record block and its length (checked).
  Walk Find(int32_t section, int32_t key, uint32_t& block, uint32_t& length);
  // Walks from the root to the level-0 node; node and d0 answer the entry's place.
  Walk Find_Level0(int32_t section, int32_t key, uint32_t& node, uint32_t& d0);
  // The section's level-1 node (0 when none), storing it for sections 0 to 63.
  Walk Level1_Node(int32_t section, uint32_t& node);
  uint32_t New_Node(uint32_t digit, int level);
  // Writes {length, bytes} as the record block at block.
  bool Write_Record(uint32_t block, const void* data, int32_t length);
  // The node of n entries grown to e entries: the same address when it still fits in its
  // units, else a new block with its entries copied (the old one stays until released); 0 when
  // there is no room.
  uint32_t Grow_Node(uint32_t node, uint32_t n, uint32_t e);
  // Points entry digit of parent (the root when parent is 0) at the node or record new_block,
  // written whole.
  bool Switch(uint32_t parent, uint32_t digit, uint32_t new_block);
  bool Set_Root(uint32_t address);
  bool Write_Header();
  void Remember(int32_t section, int32_t key, uint32_t block);
  int32_t Cache_Find(int32_t section, int32_t key) const;
  void Cache_Touch(int32_t position);
  void Cache_Insert(int32_t section, int32_t key, const void* data, int32_t size);
  void Cache_Remove(int32_t position);
  void Cache_Clear();
  // The first (or last) used entry two levels below node, as upper index * 65536 + lower
  // index; -1 when there is none.
  int32_t Scan_Two_Levels(uint32_t node, bool first);
  int32_t Scan_Section(bool first);
  int32_t Scan_Key(int32_t section, bool first);

  TFile_Handle* heap_ = nullptr;
  bool open_ = false;
  uint32_t root_ = 0;
  T4L_Header header_;
  std::string root_block_;  // the heap's whole root block (the header is its start)
  T4L_Identification ident_;
  std::array<uint32_t, 64> section_pointers_{};
  int32_t last_section_ = 0;
  int32_t last_key_ = -1;
  uint32_t key_ptr_ = 0;
  std::array<T4L_Cache_Slot, CACHE_SLOTS> slots_;
  std::array<int32_t, CACHE_SLOTS> order_;  // order_[position] = slot; position 0 most recent
  uint32_t Error_Count_ = 0, Add_Count_ = 0, Delete_Count_ = 0, Read_Count_ = 0,
           Update_Count_ = 0, Bytes_Written_ = 0, Bytes_Read_ = 0, Cache_Hits_ = 0;
};

// Error interface of the database (id 17, "KVL", ranking (0, 11)).
class TKVL_EI : public foundation::tError_Interface {
 public:
  int32_t Get_Id() override { return 17; }
  const char* Get_Name() override { return "KVL"; }
  const char* Get_Text(uint32_t code) override;
  void Release() override {}
  int32_t Get_Version() override { return 0; }
  int32_t Get_Revision() override { return 11; }

 private:
  char text_[128] = {};
};

// The library's trace name and version.
constexpr const char* KVX_TRACE_NAME = "Kvx.DLL";
constexpr const char* KVX_TRACE_VERSION = "1.1";
void Kvx_Trace(const std::string& text);

void KVL_Unit_Initialize();
void KVL_Unit_Finalize();

// The exports' work (the library's C-linkage functions call these).
TKavrel_DB* Open_Database(const char* file_name, uint32_t flags, TUEC* status);
void Create_Database(TUEC* status, const char* file_name, int32_t size);

}  // namespace kvx
