#pragma once
// The block heap: hands out blocks by address, reads and writes bytes at an address, copies,
// fills, resizes and frees blocks, keeps one fixed root block and counts what it does.
// THeap fixes the operations and the statistics; TMemory_Heap implements them over process
// memory; TFile_Handle (file_heap.h) implements them over a file.
//
// Addresses are pointer-sized: a memory heap's addresses are memory addresses, a file heap's
// are byte offsets into its file. Address 0 means "no block".
#include <cstdint>

#include "foundation/counted.h"
#include "foundation/debug.h"
#include "kvutil/uec.h"

namespace kvx {

using THeap_Address = intptr_t;

// A block cache that a heap may consult before reading its storage and that it hands every
// written range. Reference counted: the heap holds one reference while it is attached.
class TBlock_Cache : public foundation::TCounted_Object {
 public:
  // Answers true and fills buffer when the cache holds all size bytes at address.
  virtual bool Fetch(THeap_Address address, int32_t size, void* buffer) = 0;
  // Takes a copy of bytes just written at address.
  virtual void Store(THeap_Address address, int32_t size, const void* buffer) = 0;
  // The two closing calls made before the heap lets the cache go.
  virtual void Flush() = 0;
  virtual void Close() = 0;
};

// The heap's counters (statistics).
struct THeap_Statistics {
  int64_t Bytes_Read = 0;
  int64_t Bytes_Written = 0;
  int64_t Reads = 0;
  int64_t Writes = 0;
  int64_t Error_Count = 0;
  int64_t Bytes_Allocated = 0;
  int64_t Bytes_Deallocated = 0;
  int64_t Allocations = 0;
  int64_t Deallocations = 0;
  int64_t Reallocations = 0;
  int64_t Reallocations_In_Place = 0;
  int64_t Root_Writes = 0;
  int64_t Root_Reads = 0;
  int64_t Copies = 0;
  int64_t Bytes_Copied = 0;
  int64_t Fills = 0;
  int64_t Bytes_Filled = 0;
  int64_t Extensions = 0;
};

// What Heap_Kind answers.
enum : int32_t { HEAP_KIND_FILE = 1, HEAP_KIND_MEMORY = 16 };

class THeap {
 public:
  THeap() = default;
  THeap(const THeap&) = delete;
  THeap& operator=(const THeap&) = delete;
  virtual ~THeap();

  // Ends the heap (releases what it holds); the owner then deletes the object.
  virtual void Done();
  // status := {0, 0}, then Read; answers size (status holds the heap's error on a failure).
  virtual int32_t Read_Status(THeap_Address address, void* buffer, int32_t size, TUEC& status);
  virtual int32_t Write_Status(THeap_Address address, const void* buffer, int32_t size,
                               TUEC& status);
  // Largest_Free as a 64-bit number.
  virtual int64_t Size64();
  virtual int32_t Heap_Kind() = 0;
  // -1 when n is 0, else 0.
  virtual int32_t Extend_Check(int32_t n);
  // Clears the read, write and error counters and forgets the cache without releasing it.
  virtual void Reset();
  virtual const char* Name();
  // A new text debugger of the heap; the caller releases it.
  virtual foundation::TDebug_Interface* Debugger() = 0;
  TBlock_Cache* Get_Cache() const { return Cache; }
  // Attaches a new cache (one reference) and lets the old one go after its closing calls.
  virtual void Set_Cache(TBlock_Cache* cache);
  virtual void Status_Pair(TUEC& pair);
  virtual int64_t Capacity() = 0;
  // A new block of at least size bytes; 0 when size < 1 or there is no room.
  virtual THeap_Address Allocate(int32_t size) = 0;
  // Marks [address, address + size) as used when it is free; answers whether it did.
  virtual bool Allocate_At(THeap_Address address, int32_t size) = 0;
  virtual bool Copy(THeap_Address source, THeap_Address destination, int32_t size) = 0;
  virtual bool Deallocate(THeap_Address address, int32_t size) = 0;
  virtual bool Fill(THeap_Address address, int32_t size, uint8_t byte) = 0;
  // The block's new address (possibly the same); 0 on failure, the old block then stays.
  virtual THeap_Address Reallocate(THeap_Address address, int32_t old_size, int32_t new_size) = 0;
  // Copy size bytes between the heap and the buffer; false when the range is refused or the
  // storage fails (nothing is then written).
  virtual bool Read(THeap_Address address, int32_t size, void* buffer) = 0;
  virtual bool Write(THeap_Address address, int32_t size, const void* buffer) = 0;
  virtual int64_t Free_Space() = 0;
  virtual int64_t Available() = 0;
  virtual int64_t Largest_Free() = 0;
  // The root block (Resolution bytes).
  virtual bool Read_Root(void* buffer) = 0;
  virtual bool Write_Root(const void* buffer) = 0;
  virtual int32_t Resolution_Bytes() const = 0;

  // Reallocation by allocating anew, copying min(old, new) bytes and releasing the old block.
  THeap_Address Generic_Reallocate(THeap_Address address, int32_t old_size, int32_t new_size);

  int32_t Reference_Count = 0;  // of the counted-object base; the heap does not use it
  THeap_Statistics Stats;
  TBlock_Cache* Cache = nullptr;
};

// The heap over process memory.
class TMemory_Heap : public THeap {
 public:
  TMemory_Heap() = default;
  ~TMemory_Heap() override;

  int32_t Heap_Kind() override { return HEAP_KIND_MEMORY; }
  foundation::TDebug_Interface* Debugger() override;
  int64_t Capacity() override { return Size64(); }
  THeap_Address Allocate(int32_t size) override;
  bool Allocate_At(THeap_Address address, int32_t size) override;
  bool Copy(THeap_Address source, THeap_Address destination, int32_t size) override;
  bool Deallocate(THeap_Address address, int32_t size) override;
  bool Fill(THeap_Address address, int32_t size, uint8_t byte) override;
  THeap_Address Reallocate(THeap_Address address, int32_t old_size, int32_t new_size) override;
  bool Read(THeap_Address address, int32_t size, void* buffer) override;
  bool Write(THeap_Address address, int32_t size, const void* buffer) override;
  int64_t Free_Space() override { return 2147483647; }
  int64_t Available() override { return 2147483647; }
  int64_t Largest_Free() override { return 2147483647; }
  bool Read_Root(void* buffer) override;
  bool Write_Root(const void*) override { return true; }
  int32_t Resolution_Bytes() const override { return Resolution; }

  void* Root = nullptr;
  int32_t Resolution = 1;
};

// Debuggers of the heaps.
class THeap_Debugger : public foundation::TText_Debugger {
 public:
  explicit THeap_Debugger(TMemory_Heap* heap);
  int32_t Child_Count() override { return 3; }
  foundation::TDebug_Interface* Child(int32_t index) override;

 private:
  TMemory_Heap* heap_;
};

class THeap_Statistics_Debugger : public foundation::TText_Debugger {
 public:
  // With_Index adds the file heap's three index counters (always 0) after "Fills = ".
  THeap_Statistics_Debugger(const THeap_Statistics& stats, bool with_index);
  int32_t Child_Count() override;
  foundation::TDebug_Interface* Child(int32_t index) override;

 private:
  THeap_Statistics stats_;
  bool with_index_;
};

}  // namespace kvx
