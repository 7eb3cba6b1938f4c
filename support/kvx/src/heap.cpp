/*
 * Supplies the operations common to all heaps and the heap that works directly on process memory,
 * together with the text debuggers that display it. The status calls of the base class run the
 * virtual Read and Write and turn a refusal into a status pair, while Generic_Reallocate is built
 * from Allocate, Copy and Deallocate. The memory heap maps its operations onto the C allocator and
 * memory functions and updates the shared counters in Stats as it goes. The debuggers form a small
 * tree whose statistics node works on its own copy of those counters.
 */
#include "heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/text_filter.h"

namespace kvx {

using foundation::Number_Text;
using foundation::TDebug_Interface;
using foundation::TText_Debugger;

THeap::~THeap() = default;

// Passing null makes Set_Cache run the closing calls and give up the heap's reference.
void THeap::Done() { Set_Cache(nullptr); }

int32_t THeap::Read_Status(THeap_Address address, void* buffer, int32_t size, TUEC& status) {
  status = TUEC{0, 0};
  // The answer is size even when Read fails, so a caller learns of the failure from status alone.
  if (!Read(address, size, buffer)) Status_Pair(status);
  return size;
}

int32_t THeap::Write_Status(THeap_Address address, const void* buffer, int32_t size,
                            TUEC& status) {
  status = TUEC{0, 0};
  if (!Write(address, size, buffer)) Status_Pair(status);
  return size;
}

int64_t THeap::Size64() { return Largest_Free(); }

int32_t THeap::Extend_Check(int32_t n) { return n == 0 ? -1 : 0; }

void THeap::Reset() {
  // Only these five counters restart; those for allocations, copies, fills, extensions and the
  // root block run on.
  Stats.Bytes_Read = 0;
  Stats.Bytes_Written = 0;
  Stats.Reads = 0;
  Stats.Writes = 0;
  Stats.Error_Count = 0;
  Cache = nullptr;
}

const char* THeap::Name() { return ""; }

void THeap::Set_Cache(TBlock_Cache* cache) {
  // Without this test, setting the same cache again would close it and drop the heap's reference,
  // perhaps the last one, before attaching it anew.
  if (cache == Cache) return;
  if (Cache) {
    // The closing calls come before Detach because the object may be gone once its reference is
    // given up.
    Cache->Flush();
    Cache->Close();
    Cache->Detach();
  }
  Cache = cache;
  if (Cache) Cache->Attach();
}

// The base class has one fixed pair for every failure; being virtual, the method lets a derived
// heap report its own.
void THeap::Status_Pair(TUEC& pair) { pair = TUEC{48, 1}; }

THeap_Address THeap::Generic_Reallocate(THeap_Address address, int32_t old_size,
                                        int32_t new_size) {
  // The old block is not touched until the new one exists. Going from 100 to 40 bytes copies 40;
  // going from 40 to 100 also copies 40 and leaves the other 60 as Allocate delivered them.
  THeap_Address fresh = Allocate(new_size);
  // Counted before the result is tested, so failed attempts are included.
  Stats.Reallocations += 1;
  if (fresh == 0) return 0;
  int32_t keep = std::min(old_size, new_size);
  if (keep > 0 && !Copy(address, fresh, keep)) {
    // The old block could not be read: keep it where it is and give the new one back.
    Deallocate(fresh, new_size);
    return 0;
  }
  Deallocate(address, old_size);
  return fresh;
}

// --- memory heap ------------------------------------------------------------------------

TMemory_Heap::~TMemory_Heap() = default;

THeap_Address TMemory_Heap::Allocate(int32_t size) {
  // malloc(0) may return either null or a pointer, so sizes below 1 are refused here to keep the
  // answer definite.
  if (size < 1) return 0;
  void* p = std::malloc(static_cast<size_t>(size));
  if (!p) return 0;
  Stats.Allocations += 1;
  Stats.Bytes_Allocated += size;
  return reinterpret_cast<THeap_Address>(p);
}

bool TMemory_Heap::Allocate_At(THeap_Address, int32_t size) {
  // Process memory cannot be placed; answer whether a block of that size can be had.
  if (size < 1) return false;
  // The trial block is given back at once: nothing stays reserved, and the address argument plays
  // no part.
  void* p = std::malloc(static_cast<size_t>(size));
  std::free(p);
  return p != nullptr;
}

bool TMemory_Heap::Copy(THeap_Address source, THeap_Address destination, int32_t size) {
  // Zero bytes succeed whatever the addresses are, without being counted; a negative size or a
  // zero address with bytes to move fails. Fill, Read and Write use the same rule.
  if (size <= 0 || !source || !destination) return size == 0;
  // memmove allows source and destination to overlap.
  std::memmove(reinterpret_cast<void*>(destination), reinterpret_cast<const void*>(source),
               static_cast<size_t>(size));
  Stats.Copies += 1;
  Stats.Bytes_Copied += size;
  return true;
}

bool TMemory_Heap::Deallocate(THeap_Address address, int32_t size) {
  std::free(reinterpret_cast<void*>(address));
  Stats.Deallocations += 1;
  // The size serves the statistics only, so it must be the size the block was allocated with for
  // the totals to agree.
  Stats.Bytes_Deallocated += size;
  return true;
}

bool TMemory_Heap::Fill(THeap_Address address, int32_t size, uint8_t byte) {
  if (size <= 0 || !address) return size == 0;
  std::memset(reinterpret_cast<void*>(address), byte, static_cast<size_t>(size));
  Stats.Fills += 1;
  Stats.Bytes_Filled += size;
  return true;
}

THeap_Address TMemory_Heap::Reallocate(THeap_Address address, int32_t old_size,
                                       int32_t new_size) {
  if (new_size < 1) return 0;
  // When realloc fails it leaves the old block valid, which is what the answer 0 promises the
  // caller.
  void* p = std::realloc(reinterpret_cast<void*>(address), static_cast<size_t>(new_size));
  if (!p) return 0;
  THeap_Address fresh = reinterpret_cast<THeap_Address>(p);
  // A block that moves counts as one allocation and one deallocation with their full sizes. One
  // that stays put, say growing from 100 to 120 bytes, leaves the byte totals alone.
  if (fresh != address) {
    Stats.Reallocations += 1;
    Stats.Allocations += 1;
    Stats.Deallocations += 1;
    Stats.Bytes_Allocated += new_size;
    Stats.Bytes_Deallocated += old_size;
  } else {
    Stats.Reallocations_In_Place += 1;
  }
  return fresh;
}

bool TMemory_Heap::Read(THeap_Address address, int32_t size, void* buffer) {
  if (size <= 0 || !address) return size == 0;
  std::memcpy(buffer, reinterpret_cast<const void*>(address), static_cast<size_t>(size));
  Stats.Reads += 1;
  Stats.Bytes_Read += size;
  return true;
}

bool TMemory_Heap::Write(THeap_Address address, int32_t size, const void* buffer) {
  if (size <= 0 || !address) return size == 0;
  std::memcpy(reinterpret_cast<void*>(address), buffer, static_cast<size_t>(size));
  Stats.Writes += 1;
  Stats.Bytes_Written += size;
  return true;
}

bool TMemory_Heap::Read_Root(void* buffer) {
  // With no root block set, the caller gets Resolution zero bytes.
  if (Root)
    std::memcpy(buffer, Root, static_cast<size_t>(Resolution));
  else
    std::memset(buffer, 0, static_cast<size_t>(Resolution));
  Stats.Root_Reads += 1;
  Stats.Bytes_Read += Resolution;
  return true;
}

TDebug_Interface* TMemory_Heap::Debugger() { return new THeap_Debugger(this); }

// --- debuggers ---------------------------------------------------------------------------

THeap_Debugger::THeap_Debugger(TMemory_Heap* heap) : TText_Debugger("TMemory_Heap"), heap_(heap) {}

TDebug_Interface* THeap_Debugger::Child(int32_t index) {
  // Each call creates a new object from the heap's present values, so the heap must outlive this
  // debugger.
  switch (index) {
    case 0:
      return new TText_Debugger("Root = " + foundation::Object_Address_Hex(heap_->Root));
    case 1:
      return new TText_Debugger("Resolution = " + Number_Text(heap_->Resolution));
    case 2: {
      auto* d = new THeap_Statistics_Debugger(heap_->Stats, false);
      d->Set_Text("Statistics");
      return d;
    }
    default:
      return nullptr;
  }
}

THeap_Statistics_Debugger::THeap_Statistics_Debugger(const THeap_Statistics& stats,
                                                     bool with_index)
    : TText_Debugger("Statistics"), stats_(stats), with_index_(with_index) {}

int32_t THeap_Statistics_Debugger::Child_Count() { return with_index_ ? 21 : 18; }

TDebug_Interface* THeap_Statistics_Debugger::Child(int32_t index) {
  struct Item {
    const char* name;
    int64_t value;
  };
  const THeap_Statistics& s = stats_;
  // Alphabetical order; the file heap's index counters follow "Fills = " and stay 0.
  Item items[21] = {{"Allocations = ", s.Allocations},
                    {"Bytes_Allocated = ", s.Bytes_Allocated},
                    {"Bytes_Copied = ", s.Bytes_Copied},
                    {"Bytes_Deallocated = ", s.Bytes_Deallocated},
                    {"Bytes_Filled = ", s.Bytes_Filled},
                    {"Bytes_Read = ", s.Bytes_Read},
                    {"Bytes_Written = ", s.Bytes_Written},
                    {"Copies = ", s.Copies},
                    {"Deallocations = ", s.Deallocations},
                    {"Error_Count = ", s.Error_Count},
                    {"Extensions = ", s.Extensions},
                    {"Fills = ", s.Fills},
                    {"Index_Cache_Hits = ", 0},
                    {"Index_Reads = ", 0},
                    {"Index_Writes = ", 0},
                    {"Reads = ", s.Reads},
                    {"Reallocations = ", s.Reallocations},
                    {"Reallocations_In_Place = ", s.Reallocations_In_Place},
                    {"Root_Reads = ", s.Root_Reads},
                    {"Root_Writes = ", s.Root_Writes},
                    {"Writes = ", s.Writes}};
  if (index < 0 || index >= Child_Count()) return nullptr;
  int32_t i = index;
  // Without the index counters, positions 12 to 17 map to items 15 to 20: 12 shows Reads and 17
  // shows Writes.
  if (!with_index_ && i >= 12) i += 3;  // skip the index counters
  return new TText_Debugger(std::string(items[i].name) +
                            Number_Text(static_cast<double>(items[i].value)));
}

}  // namespace kvx
