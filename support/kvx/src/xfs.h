#pragma once
// A hierarchical file system whose volume is one file heap of 256-byte units. Every directory
// entry, index block and the volume entry is a 256-byte block:
//
//   root block (the heap's)  u32 volume entry at 64, u16 resolution at 68
//   volume entry             label (length byte + up to 127 characters), u32 root directory
//                            entry at 128, lock stamps at 158..189
//   directory entry          name at 0, u16 1 at 128 and 130, allocated size at 132 and 204,
//                            time stamps at 144/152/160/168/176, attributes at 188 (bit 0 =
//                            directory), block size at 192, size at 196, first index block
//                            (file) or children's head block (directory) at 228, left/right/
//                            parent links of its directory's tree at 238/242/246
//   index block              63 data block addresses, then the next index block
//
// A directory's children form a binary search tree by upper-cased name under a head block
// with an empty name (all of them in its right subtree). Every link read from the volume is
// checked before it is followed; a damaged volume gives code 13 and is never repaired.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_heap.h"
#include "foundation/files.h"

namespace kvx {

constexpr uint32_t FS_FACILITY = 3;
constexpr int32_t XFS_BLOCK = 256;

// Codes of the file system (facility 3).
enum : uint32_t {
  XFS_SUCCESS = 0,
  XFS_UNOPENED = 1,
  XFS_LOOKUP_FAILED = 2,
  XFS_READ_PAST_END = 3,
  XFS_NAME_SIZE = 4,
  XFS_NAME_CONTENTS = 5,
  XFS_DIRECTORY_LOOKUP = 6,
  XFS_NOT_DIRECTORY = 7,
  XFS_NO_ROOM = 8,
  XFS_PROTECTION = 9,
  XFS_DIRECTORY_EXISTS = 10,
  XFS_FILE_NOT_EMPTY = 11,
  XFS_DIRECTORY_NOT_EMPTY = 12,
  XFS_CORRUPTION = 13,
  XFS_FILE_EXISTS = 14,
  XFS_ILLEGAL_OPERATION = 15,
  XFS_INVALID_DEVICE = 17,
  XFS_DUPLICATE = 18,
  XFS_ADD_ERROR = 23,
  XFS_INVALID_RECORD_SIZE = 24,
  XFS_INTERNAL_CORRUPTION = 25,
  XFS_TIMEOUT = 26,
  XFS_INVALID_HANDLE = 27,
  XFS_READ_ONLY = 29,
};

// Option bits of a file system.
enum : uint32_t { XFS_OPTION_NO_GROWTH = 1, XFS_OPTION_READ_ONLY = 2 };

class TXFile_System : public foundation::TFile_System {
 public:
  // A file system without a volume (for creating one), or mounted on a volume file.
  explicit TXFile_System(uint32_t options = 0);
  TXFile_System(std::string_view volume_path, uint32_t options);
  ~TXFile_System() override;

  // Closes every open file, last first, and ends the heaps.
  void Done() override;

  // --- the file layer's device operations (paths are inside the volume: "\DIR\FILE") ---
  const char* Type_Name() const override { return "TXFile_System"; }
  void Close(int32_t handle) override;
  int32_t Create(std::string_view name, uint32_t mode) override;
  void Erase(std::string_view name) override;
  void Name(int32_t handle, std::string& name) override;
  foundation::TSystem_File_Record* File_Record(int32_t) override { return nullptr; }
  uint32_t Handle_Attributes(int32_t handle) override;
  foundation::TFile* New_File_Object(uint32_t mode) override;
  int64_t File_Size(int32_t handle) override;
  void Flush(int32_t handle) override;
  int32_t Open(std::string_view name, uint32_t mode) override;
  void Read(int32_t handle, int64_t position, int32_t& count, void* buffer,
            int32_t bytes) override;
  void Rename(std::string_view old_name, std::string_view new_name) override;
  void Set_Handle_Attributes(int32_t handle, uint32_t attributes) override;
  void Set_Size(int32_t handle, int64_t bytes) override;
  void Write(int32_t handle, int64_t position, int32_t& count, const void* buffer,
             int32_t bytes) override;
  void Get_Error(foundation::TError_Pair& pair) override;
  int64_t Disk_Size(std::string_view path) override;
  int64_t Disk_Free(std::string_view path) override;
  int32_t Make_Directory(std::string_view path) override;
  uint32_t Get_Attributes(std::string_view name) override;
  void Set_Attributes(std::string_view name, uint32_t attributes) override;
  bool First_Entry(std::string_view pattern, uint32_t attributes,
                   foundation::TFind_Record& find) override;
  bool Next_Entry(foundation::TFind_Record& find) override;
  void Close_Search(foundation::TFind_Record& find) override;
  void Root_Text(std::string& text) override { text.clear(); }

  // --- volume operations ---
  // Opens the heap on the volume file and reads its root block.
  bool Mount(std::string_view volume_path, uint32_t options);
  // Creates the volume file and formats it.
  bool Create_Volume(std::string_view path, std::string_view label, uint32_t flags);
  // Writes the root block, the volume entry with the label, the root directory and its head.
  bool Format(std::string_view label);
  // Walks the whole tree: names in order, links inside the data area.
  bool Check_Volume();
  bool Volume_Label(std::string& label);
  bool Set_Volume_Label(std::string_view label);
  // Time stamps of an open file (kind 0 to 4) and setting the kind-0 stamp.
  uint32_t Time_Of_Handle(int32_t handle, int32_t kind);
  void Set_Time_Stamp(int32_t handle, uint32_t value);
  // 0 when the name is valid, else the code (4 or 5).
  static uint32_t Valid_Name(std::string_view name);
  // Takes the volume's lock; answers whether this file system was its last holder. A lock
  // that another holder keeps is waited for (sleeping between tries) up to the timeout.
  bool Lock(bool& unchanged);
  void Unlock();

  TFile_Handle* Heap() const { return heap_; }
  uint32_t Last_Code() const { return error_.Code; }
  uint32_t Serial_Number() const { return serial_; }
  int32_t Lock_Timeout_Hundredths = 3000;

 private:
  struct Entry;  // a directory entry read into memory
  struct Open_File {
    std::string Name;
    uint32_t Address = 0;
    bool Used = false;
  };

  bool Fail(uint32_t code);
  bool Ok();
  bool Need_Volume(bool changing);
  bool Read_Block(uint32_t address, uint8_t* block);
  bool Write_Block(uint32_t address, const uint8_t* block);
  uint32_t New_Block();  // a cleared block, 0 when the heap is full (code 8 kept)
  bool Plausible(uint32_t address) const;
  // Finds a path: the entry and its directory's entry; code 2 / 6 / 7 / 13 on failure.
  bool Lookup(std::string_view path, uint32_t& entry, uint32_t& directory, std::string& last);
  bool Find_Child(uint32_t directory, std::string_view name, uint32_t& entry);
  bool Insert(uint32_t head, std::string_view name, uint8_t* block, uint32_t& address);
  bool Remove(uint32_t address);
  bool Directory_Empty(uint32_t directory, bool& empty);
  bool Data_Block(const uint8_t* entry, int64_t index, uint32_t& address);
  bool Resize(uint32_t address, uint8_t* entry, int64_t size);
  bool Release_Contents(uint8_t* entry);
  Open_File* Checked(int32_t handle);
  bool Collect(uint32_t node, int depth, std::vector<std::pair<std::string, uint32_t>>& out);
  bool Check_Tree(uint32_t node, const std::string* low, const std::string* high, int depth);
  bool Make_Entry(std::string_view path, bool directory, uint32_t& address);
  bool Set_Directory(uint32_t address, uint8_t* entry, bool directory);

  TFile_Handle* heap_ = nullptr;
  uint32_t options_ = 0;
  uint32_t volume_entry_ = 0;
  uint32_t root_entry_ = 0;
  uint32_t serial_ = 0;
  uint32_t module_ = 0;
  foundation::TError_Pair error_{FS_FACILITY, 0};
  std::vector<Open_File> files_;
  int64_t step_limit_ = 0;  // walks stop here (a damaged volume can hold cycles)
};

// The file-system class for the file processor: mounts a volume file as a TXFile_System and
// creates volumes.
class TXFS_Factory : public foundation::TDevice_Factory {
 public:
  foundation::TFile_System* Mount(foundation::TFile* volume, bool writing,
                                  bool& keeps_volume) override;
  bool Create_Volume(std::string_view path, std::string_view label,
                     foundation::TError_Pair& status, uint32_t flags) override;
};

// Day number (days since 30 December 1899) and time of day in hundredths of a second.
void Lock_Clock(uint32_t& day, uint32_t& hundredths);

}  // namespace kvx
