/*
 * Keeps a heap of blocks inside one file: a root block, a descriptor, the data area, and at the
 * end a table with one bit per unit of space. Opening a heap mounts the file, which checks the
 * descriptor and places the table, and then loads the table's bytes. Allocation searches the bits
 * and, failing that, commits waiting releases, then grows the file and moves the table to its new
 * end. Space that the last commit still needs is freed only at the next sync, so syncing and
 * releasing depend on each other. The error texts and the list of open heaps live between the
 * unit's start and end.
 */
#include "file_heap.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/error_master.h"
#include "foundation/text_filter.h"
#include "foundation/trace.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace kvx {

using foundation::Number_Text;
using foundation::TDebug_Interface;
using foundation::TText_Debugger;

namespace {

// Meant for values of zero or more: 33 with a unit of 16 gives (33 + 15) / 16 * 16 = 48, and 48
// stays 48.
int64_t Round_Up(int64_t value, int64_t unit) { return (value + unit - 1) / unit * unit; }

bool Power_Of_Two_Resolution(int32_t r) {
  for (int i = 0; i < 16; ++i)
    if (static_cast<uint32_t>(r) == foundation::Powers_Of_Two[i]) return true;
  return false;
}

// The file heaps that are open.
std::mutex open_heaps_lock;
// Null before the unit starts and after it ends. The lock guards the pointer as well as the list,
// and adding or removing a heap while it is null does nothing.
std::vector<TFile_Handle*>* open_heaps = nullptr;

void Add_Open_Heap(TFile_Handle* heap) {
  std::lock_guard<std::mutex> guard(open_heaps_lock);
  if (open_heaps) open_heaps->push_back(heap);
}
// A heap that is not in the list is ignored, so ending a heap after the list was rebuilt does no
// harm.
void Remove_Open_Heap(TFile_Handle* heap) {
  std::lock_guard<std::mutex> guard(open_heaps_lock);
  if (!open_heaps) return;
  auto it = std::find(open_heaps->begin(), open_heaps->end(), heap);
  if (it != open_heaps->end()) open_heaps->erase(it);
}

// Owned by this unit. Each stays null if its registration was refused, and the end of the unit
// then skips it.
tFH_EI* fh_interface = nullptr;
tFS_EI* fs_interface = nullptr;

}  // namespace

// Cuts the text to fit and ends it with a zero byte: "Success" in a buffer of 4 becomes "Suc". A
// size of 0 writes nothing at all, not even the zero.
void Copy_Text(char* buffer, size_t size, const std::string& text) {
  if (size == 0) return;
  size_t n = std::min(size - 1, text.size());
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

// --- allocation table --------------------------------------------------------------------

static_assert(AT_PAGE_SIZE % TFree_Runs::LEAF_BYTES == 0, "a leaf of the free runs lies in one page");

TAllocation_Table::TAllocation_Table(int32_t resolution) { Set_Resolution(resolution); }

TAllocation_Table::~TAllocation_Table() { pages_.clear(); }

// The flush comes first because it needs the pages, the size and the file. The owner must
// therefore end the table before it closes the file.
void TAllocation_Table::Done() {
  if (modified_) Flush();
  pages_.clear();
  size_ = 0;
  runs_.Reset(*this, 0);
  segment_ = -1;
  segment_size_ = 0;
  dirty_lo_ = dirty_hi_ = 0;
}

// r_ is the number of bytes in a unit and bm_ the number of data bytes that one table byte maps,
// being eight units: a resolution of 16 gives 128. Zero or a negative value falls back to 16.
void TAllocation_Table::Set_Resolution(int32_t resolution) {
  r_ = resolution > 0 ? resolution : 16;
  bm_ = 8 * r_;
}

void TAllocation_Table::Set_Offset(int64_t offset) {
  if (offset == offset_) return;
  offset_ = offset;
  // The table now belongs somewhere else in the file: all of it must be written there.
  Mark_Dirty(0, size_);
}

// Passing false forgets pending changes without writing them. Mounting relies on this to keep a
// table that was not read yet from being written over the one in the file.
void TAllocation_Table::Set_Modified(bool modified) {
  modified_ = modified;
  if (modified)
    Mark_Dirty(0, size_);
  else
    dirty_lo_ = dirty_hi_ = 0;
}

// Keeps one half-open range that covers all changes. Marking 10 to 12 and then 500 to 501 leaves
// 10 to 501. The untouched bytes between are written too, with the values they already have. The
// range is empty when its end is not above its start.
void TAllocation_Table::Mark_Dirty(int64_t first_byte, int64_t end_byte) {
  if (end_byte <= first_byte) return;
  if (dirty_hi_ <= dirty_lo_) {
    dirty_lo_ = first_byte;
    dirty_hi_ = end_byte;
  } else {
    dirty_lo_ = std::min(dirty_lo_, first_byte);
    dirty_hi_ = std::max(dirty_hi_, end_byte);
  }
  modified_ = true;
}

// Grows or shrinks the table by whole pages. New bytes are zero, so the units they map start out
// free. If memory runs out it returns false with the size cut to the pages it got, and the caller
// has to set a size it can live with.
bool TAllocation_Table::Set_Table_Size(int64_t size) {
  if (size < 0) size = 0;
  if (size == size_) return true;
  modified_ = true;
  int64_t pages_needed = (size + AT_PAGE_SIZE - 1) / AT_PAGE_SIZE;
  bool ok = true;
  if (static_cast<int64_t>(pages_.size()) > pages_needed) {
    pages_.resize(static_cast<size_t>(pages_needed));
    if (segment_ >= pages_needed) segment_ = -1;
  } else {
    while (static_cast<int64_t>(pages_.size()) < pages_needed) {
      uint8_t* page = new (std::nothrow) uint8_t[AT_PAGE_SIZE];
      if (!page) {
        ok = false;
        break;
      }
      std::memset(page, 0, AT_PAGE_SIZE);
      pages_.emplace_back(page);
    }
  }
  int64_t old = size_;
  // After a failed page allocation there are fewer pages than asked for, and the size must not
  // reach past them.
  size_ = std::min(size, static_cast<int64_t>(pages_.size()) * AT_PAGE_SIZE);
  if (size_ < old) {
    // Bytes past the new end of the last page are cleared so that a later growth finds zeros.
    if (size_ % AT_PAGE_SIZE)
      std::memset(&Byte_Ref(size_), 0, static_cast<size_t>(AT_PAGE_SIZE - size_ % AT_PAGE_SIZE));
    // Bytes past the new end no longer exist, so they must not be written. If the whole range lay
    // there, it now counts as empty.
    dirty_hi_ = std::min(dirty_hi_, size_);
  } else {
    Mark_Dirty(old, size_);
  }
  // The free runs are rebuilt for the new number of bytes before anything searches them again.
  runs_.Reset(*this, size_);
  // The current page may be the last one, whose count of valid bytes has just changed.
  if (segment_ >= 0) Select_Page(segment_);
  return ok;
}

const uint8_t* TAllocation_Table::Current_Page() const {
  return segment_ >= 0 && segment_ < static_cast<int32_t>(pages_.size()) ? pages_[segment_].get()
                                                                          : nullptr;
}

// Makes a page current. Pending changes are written first when the page changes, or on every call
// if Write_Through is set. A negative number does only that and keeps the selection, while a page
// at or past the table's end clears it.
void TAllocation_Table::Select_Page(int32_t s) {
  if ((Write_Through || s != segment_) && modified_) Flush();
  if (s < 0) return;
  if (static_cast<int64_t>(s) * AT_PAGE_SIZE >= size_) {
    segment_ = -1;
    segment_size_ = 0;
    return;
  }
  segment_ = s;
  // The last page may be partly used: a table of one full page and 10 bytes gives 10 for page 1.
  segment_size_ =
      static_cast<int32_t>(std::min<int64_t>(AT_PAGE_SIZE, size_ - int64_t{AT_PAGE_SIZE} * s));
}

// Marks units as used or free, a byte at a time where eight whole units fit. Units 6 to 17 set two
// bits in byte 0, all of byte 1 and two bits in byte 2, and bytes 0 to 3 (end excluded) are marked
// dirty. The range is not checked here, so callers must have kept it within the table.
void TAllocation_Table::Set_Units(int64_t first_unit, int64_t count, bool used) {
  int64_t u = first_unit;
  int64_t end = first_unit + count;
  if (u >= end) return;
  Mark_Dirty(u / 8, (end + 7) / 8);
  while (u < end) {
    if (u % 8 == 0 && end - u >= 8) {
      Byte_Ref(u / 8) = used ? 0xFF : 0x00;
      u += 8;
      continue;
    }
    const uint8_t mask = static_cast<uint8_t>(foundation::Powers_Of_Two[u % 8]);
    uint8_t& b = Byte_Ref(u / 8);
    b = used ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
    ++u;
  }
  // The free runs are given the table to work from, so this must follow the last change to its
  // bytes.
  runs_.Update(*this, first_unit / 8, (end + 7) / 8);
}

// Turns the hint into a table byte: with 16-byte units, address 300 lies in byte 300 / 128 = 2.
// The table must not be empty, since the clamp's upper limit would then be below its lower one.
// Callers check that first.
int64_t TAllocation_Table::Scan_Start_Byte() const {
  return std::clamp<int64_t>(Lowest_Free_Space / bm_, 0, size_ - 1);
}

// Returns the address of the block, or 0 if no run is long enough. Zero is free to mean failure
// because formatting reserves the first units. With 16-byte units, 40 bytes become 48, which is 3
// units, and a run found at unit 18 gives address 288.
int64_t TAllocation_Table::Allocate(int64_t size) {
  if (size < 1 || size_ <= 0) return 0;
  size = Round_Up(size, r_);
  // First fit from the byte that holds Lowest_Free_Space, found through the free runs.
  const int64_t k = Scan_Start_Byte();
  Select_Page(static_cast<int32_t>(k / AT_PAGE_SIZE));
  const int64_t first = runs_.Find(*this, k * 8, size / r_);
  if (first < 0) return 0;
  Select_Page(static_cast<int32_t>(first / 8 / AT_PAGE_SIZE));
  Set_Units(first, size / r_, true);
  const int64_t answer = first * r_;
  // The hint moves only if the block starts exactly at it, so it steps over nothing but the units
  // just taken.
  if (answer == Lowest_Free_Space) Lowest_Free_Space += size;
  return answer;
}

// Takes a given place or nothing: all units are tested before the first is marked. The address
// must be a multiple of the unit, and the table is not enlarged to reach it.
bool TAllocation_Table::Allocate_At(int64_t address, int64_t size) {
  if (size <= 0 || address < 0 || address % r_ != 0) return false;
  size = Round_Up(size, r_);
  int64_t first = address / r_, count = size / r_;
  if (first + count > size_ * 8) return false;
  for (int64_t u = first; u < first + count; ++u)
    if (Byte(u / 8) & foundation::Powers_Of_Two[u % 8]) return false;
  Set_Units(first, count, true);
  if (address == Lowest_Free_Space) Lowest_Free_Space += size;
  return true;
}

// Changes the bits in memory and leaves the writing to the caller, so that a sync can release many
// blocks and write once. It checks the range but not whether the units were in use.
bool TAllocation_Table::Release(int64_t address, int64_t size) {
  if (size == 0) return true;
  if (size < 0 || address < 0) return false;
  size = Round_Up(size, r_);
  int64_t first = address / r_, count = size / r_;
  if (first + count > size_ * 8) return false;
  // Searches start at the hint, so it must come down or the freed space below it would not be
  // found.
  if (address < Lowest_Free_Space) Lowest_Free_Space = first * r_;
  Set_Units(first, count, false);
  return true;
}

// Releases and writes at once, for a single block that need not wait for a sync.
bool TAllocation_Table::Free(int64_t address, int64_t size) { return Release(address, size) && Flush(); }

// Here the last unit is included, unlike the count used for allocating. Address 0 with 32 bytes
// and 16-byte units tests units 0 and 1. A range that leaves the table counts as not used.
bool TAllocation_Table::Range_Used(int64_t address, int64_t size) const {
  if (address < 0 || size <= 0) return false;
  int64_t first = address / r_, last = (address + size - 1) / r_;
  if (last >= size_ * 8) return false;
  for (int64_t u = first; u <= last; ++u) {
    if (u % 8 == 0 && last - u >= 7) {
      if (Byte(u / 8) != 0xFF) return false;
      // Together with the loop's own step this moves on by eight units, a whole byte.
      u += 7;
      continue;
    }
    if (!(Byte(u / 8) & foundation::Powers_Of_Two[u % 8])) return false;
  }
  return true;
}

// Any address within a unit will do, not just its start. Addresses outside the table count as not
// used.
bool TAllocation_Table::Unit_Used(int64_t address) const {
  if (address < 0) return false;
  int64_t u = address / r_;
  if (u >= size_ * 8) return false;
  return (Byte(u / 8) & foundation::Powers_Of_Two[u % 8]) != 0;
}

// Gives bytes, not units. The search begins at the byte of the lowest-free hint, as allocation
// does, so it reports what an allocation could find.
int64_t TAllocation_Table::Largest_Free() {
  return size_ > 0 ? runs_.Longest_From(*this, Scan_Start_Byte() * 8) * r_ : 0;
}

int64_t TAllocation_Table::Total_Free() {
  return size_ > 0 ? runs_.Free_From(*this, Scan_Start_Byte() * 8) * r_ : 0;
}

// Fills the pages from the file; the size and offset must be set before. Without a file or with an
// empty table there is nothing to read and it succeeds. The dirty state is cleared first, so a
// table that was read only in part is not written back when the heap ends.
bool TAllocation_Table::Load() {
  modified_ = false;
  dirty_lo_ = dirty_hi_ = 0;
  if (!file_ || size_ <= 0) return true;
  for (int64_t done = 0; done < size_;) {
    int64_t n = std::min<int64_t>(AT_PAGE_SIZE, size_ - done);
    TUEC status;
    if (file_->Read(offset_ + done, pages_[done / AT_PAGE_SIZE].get(), n, status) != n)
      return false;
    done += n;
  }
  // The free runs were last built from the zeroed pages and must be rebuilt from the bytes just
  // read.
  runs_.Reset(*this, size_);
  return true;
}

// Writes the dirty range to the table's place in the file. With no file, no change, or a flush
// already under way it reports success without doing anything.
bool TAllocation_Table::Flush() {
  if (flushing_ || !file_ || !modified_) return true;
  flushing_ = true;
  bool ok = true;
  TUEC status;
  // The file must be long enough to hold the whole table, even if only a part of it is written
  // now.
  if (file_->Size() < offset_ + size_) ok = file_->Set_Size(offset_ + size_, status);
  int64_t k = std::max<int64_t>(dirty_lo_, 0);
  int64_t end = std::min(dirty_hi_, size_);
  while (ok && k < end) {
    int64_t in_page = k % AT_PAGE_SIZE;
    // Pages are separate pieces of memory, so a write must stop at the end of a page and go on in
    // the next one.
    int64_t n = std::min<int64_t>(AT_PAGE_SIZE - in_page, end - k);
    ok = file_->Write(offset_ + k, pages_[k / AT_PAGE_SIZE].get() + in_page, n, status) == n;
    k += n;
  }
  if (ok) {
    modified_ = false;
    dirty_lo_ = dirty_hi_ = 0;
  } else {
    dirty_lo_ = k;  // what is left stays to be written
  }
  flushing_ = false;
  return ok;
}

// --- file heap ---------------------------------------------------------------------------

TFile_Handle::TFile_Handle() = default;

// Ending the heap clears both pointers, so nothing is done twice if the owner has already ended
// it.
TFile_Handle::~TFile_Handle() {
  if (FH_Store || Memory) Done();
}

// Keeps the code for the caller to look up, counts it and reports it. It does not stop the
// operation: the caller still has to return its own failure value.
void TFile_Handle::Record_Error(uint32_t code, int32_t severity) {
  Last_Error = TUEC{FH_FACILITY, code};
  Stats.Error_Count += 1;
  int32_t mode = foundation::Get_Report_Mode();
  // A corrupted structure is shown as well as recorded; the process's own mode comes back after.
  if (code == FH_CORRUPTED) foundation::Set_Report_Mode(foundation::REPORT_SHOW);
  foundation::Report_Error(foundation::TError_Pair{FH_FACILITY, code}, "TFile_Handle", severity);
  if (code == FH_CORRUPTED) foundation::Set_Report_Mode(mode);
}

bool TFile_Handle::Create(int32_t resolution, TMemory_Heap* memory, TUEC& status,
                          std::string_view path, uint32_t options) {
  return Create_On(resolution, memory, status, path, nullptr, options);
}

bool TFile_Handle::Create(int32_t resolution, TMemory_Heap* memory, TUEC& status,
                          std::unique_ptr<TKvx_File> file, uint32_t options) {
  // The name is copied before the file is moved into the call. A null file gives an empty path,
  // and the call then goes on as if only a path had been given.
  const std::string path = file ? file->Name() : std::string();
  return Create_On(resolution, memory, status, path, std::move(file), options);
}

// Does the work of both forms of creation. Until the file is handed to FH_Store, a failure closes
// it on return. After that a failed heap still holds it, and ending the heap lets it go.
bool TFile_Handle::Create_On(int32_t resolution, TMemory_Heap* memory, TUEC& status,
                             std::string_view path, std::unique_ptr<TKvx_File> opened,
                             uint32_t options) {
  Memory = memory;
  Own_Allocator = false;
  Stats = THeap_Statistics{};
  Allow_Cache = true;
  Extension_Resolution = 0;
  Lowest_Dynamic = 0;
  Flags = options;
  // Set in advance as the answer for a resolution that is refused below. Later steps overwrite it.
  status = TUEC{FH_FACILITY, FH_BAD_MINIMUM};
  Last_Error = status;
  int32_t r = resolution == 0 ? 16 : resolution;
  if (!Power_Of_Two_Resolution(r)) return false;

  std::string full = platform::full_path(path);
  // The drive as a number, with A as 1: for "c:" it is 67 - 64 = 3. Paths without a drive letter
  // keep 0.
  Device = 0;
  if (full.size() >= 2 && full[1] == ':' && std::isalpha(static_cast<unsigned char>(full[0])))
    Device = platform::ascii_upper(full[0]) - 64;

  if (!opened) {
    opened = std::make_unique<TKvx_File>();
    if (!opened->Open(path)) {
      status = opened->Error;
      Last_Error = status;
      return false;
    }
  } else if (!opened->Is_Open()) {
    status = opened->Error.Code != 0 ? opened->Error : TUEC{FACILITY_RUNTIME_IO, platform::ERR_INVALID_HANDLE};
    Last_Error = status;
    return false;
  }
  // From here the heap holds the plain pointer and has to delete it itself when it ends, unless
  // told to keep the file.
  TKvx_File* file = opened.release();
  if (options & FH_OPTION_NO_EXTENSION) file->Extendable = false;
  Add_Open_Heap(this);
  FH_Store = file;
  // Asking for no bytes is a probe: an answer of -1 marks the file as one that cannot grow, and
  // allocation then gives up instead of trying to extend it.
  if (FH_Store->Extend(0) == -1) Flags |= FH_OPTION_NO_EXTENSION;
  if (FH_Store->Option_Flag) Flags |= FH_OPTION_FILE_FLAG;
  Resolution = r;
  Byte_Mapping = 8 * r;
  Table.Set_Resolution(r);
  Table.Write_Through = Allow_Cache;
  Table.Set_File(FH_Store);
  // Mounting needs the resolution and mapping set above, and it settles the table's size and
  // offset that loading relies on.
  if (!Mount(status)) {
    Last_Error = status;
    return false;
  }
  if (!Table.Load()) {
    status = TUEC{FH_FACILITY, FH_READ_SIZE_ERROR};
    Last_Error = status;
    return false;
  }
  // The units of the root block and the descriptor are always in use in a sound table.
  if (Table.Offset() > 0 && !Table.Range_Used(0, 2 * int64_t{Resolution})) {
    // A table found to be damaged must not be written back when the heap ends.
    Table.Set_Modified(false);
    status = TUEC{FH_FACILITY, FH_CORRUPTED};
    Last_Error = status;
    return false;
  }
  status = TUEC{FH_FACILITY, FH_SUCCESS};
  Last_Error = status;
  Serial_Number = foundation::Next_Serial_Number();
  Stats = THeap_Statistics{};
  Cache = nullptr;
  return true;
}

// Finds the table through the descriptor and sets its size and offset, but does not read its
// contents. An offset of 0 afterwards means the file is not formatted, which the allocating calls
// test for.
bool TFile_Handle::Mount(TUEC& status) {
  status = TUEC{0, 0};
  const int64_t fsz = FH_Store->Size();
  const int64_t bm = Byte_Mapping;
  if (fsz == 0) {
    // A new, empty file: not formatted yet.
    Table.Set_Offset(0);
    Table.Set_Table_Size(0);
    Table.Set_Modified(false);
    return true;
  }
  // The descriptor must describe a table of Offset / 8R bytes behind a data area that starts
  // above the descriptor, within the file. Anything else is a damaged file, which is refused and
  // left as it is.
  uint8_t d[DESCRIPTOR_SIZE];
  TUEC read_status;
  // A file too short for a descriptor is not read at all. The fields then become 0 and the checks
  // below refuse the file.
  bool ok = fsz >= int64_t{Resolution} + DESCRIPTOR_SIZE &&
            FH_Store->Read(Resolution, d, DESCRIPTOR_SIZE, read_status) == DESCRIPTOR_SIZE;
  int64_t offset = ok ? platform::get_le32(d + 4) : 0;
  int64_t size = ok ? platform::get_le32(d + 8) : 0;
  // With 16-byte units, a table of 8 bytes must start at 8 * 128 = 1024, and the file must hold at
  // least 1032 bytes.
  ok = ok && platform::get_le16(d) == 0xFFFF && d[2] == 1 && offset >= 2 * int64_t{Resolution} &&
       size > 0 && size * bm == offset && offset + size <= fsz;
  // The table ends the file. A file longer than that by whole extension steps (n table bytes
  // and the n × 8R bytes they map) is one whose extension was cut short before the descriptor
  // was rewritten: the table is whole at its old place, and the file is cut back to it.
  const int64_t excess = fsz - (offset + size);
  if (ok && excess > 0) {
    // With 16-byte units one step is 129 bytes: an excess of 258 is two table bytes and the 256
    // bytes they map, and is cut off. An excess of 100 fits no extension, so the file is refused.
    ok = excess % (bm + 1) == 0;
    TUEC cut_status;
    if (ok && !FH_Store->Set_Size(offset + size, cut_status)) {
      status = cut_status;
      return false;
    }
  }
  if (!ok) {
    status = TUEC{FH_FACILITY, FH_CORRUPTED};
    return false;
  }
  if (!Table.Set_Table_Size(size)) {
    // Gives back the pages that were obtained before memory ran out.
    Table.Set_Table_Size(0);
    status = TUEC{FH_FACILITY, FH_NO_ROOM};
    return false;
  }
  Table.Set_Offset(offset);
  // Setting the size and offset marked the table dirty, but its pages hold zeros so far. Written
  // now, they would wipe the real table in the file.
  Table.Set_Modified(false);
  return true;
}

// Writes the fields that mounting checks, in the unit after the root block. It takes them from the
// table as it stands, so the table must already have its final size and place, and callers write
// the table itself first.
bool TFile_Handle::Write_Descriptor() {
  uint8_t d[DESCRIPTOR_SIZE] = {};
  platform::put_le16(d, 0xFFFF);
  d[2] = 1;
  d[3] = 0;
  platform::put_le32(d + 4, static_cast<uint32_t>(Table.Offset()));
  platform::put_le32(d + 8, static_cast<uint32_t>(Table.Table_Size()));
  platform::put_le32(d + 12, 0);
  TUEC status;
  return FH_Store->Write(Resolution, d, DESCRIPTOR_SIZE, status) == DESCRIPTOR_SIZE;
}

// Lays out an empty file so that a block of the given size fits behind the root block and
// descriptor. It refuses a file that has any contents or a heap that is already formatted.
bool TFile_Handle::Format(int64_t size) {
  if (!FH_Store || Table.Offset() != 0 || FH_Store->Size() != 0) return false;
  const int64_t bm = Byte_Mapping;
  // Rounds down after adding a whole table byte's worth, so the result is always above the space
  // needed. With 16-byte units and a size of 112: (128 + 112 + 32) / 128 * 128 = 256, which takes
  // 2 table bytes and makes a file of 258.
  int64_t offset = (bm + size + 2 * int64_t{Resolution}) / bm * bm;
  int64_t table = offset / bm;
  if (offset + table > MAX_HEAP_FILE_SIZE) {
    Record_Error(FH_NO_ROOM, foundation::SEVERITY_WARNING);
    return false;
  }
  if (!Table.Set_Table_Size(table)) {
    Table.Set_Table_Size(0);
    Record_Error(FH_NO_ROOM, foundation::SEVERITY_WARNING);
    return false;
  }
  int64_t need = offset + table - FH_Store->Size();
  if (need > 0 && FH_Store->Extend(need) < need) {
    Table.Set_Table_Size(0);
    Table.Set_Modified(false);
    Record_Error(FH_NO_ROOM, foundation::SEVERITY_WARNING);
    return false;
  }
  // An offset other than 0 marks the heap as formatted, so it is set only once the file has the
  // space.
  Table.Set_Offset(offset);
  Table.Lowest_Free_Space = 0;
  // Reserves the root block and the descriptor. This moves the lowest free space behind them and
  // keeps address 0 from ever being a block.
  Table.Allocate_At(0, 2 * int64_t{Resolution});
  Stats.Extensions += 1;
  // The series that began with the file empty goes on until its maker (the record store, the
  // volume) has written its own first structures and commits: undo_journal.h.
  return Table.Flush() && Write_Descriptor();
}

// Extension_Resolution is a percentage of the file's size; below 1 the growth is just the request.
// At 10 percent, a file of 100000 bytes grows by 10000 for a request of 48, and by 20000 for a
// request of 20000.
int64_t TFile_Handle::Growth_For(int64_t size) {
  int64_t grow = size;
  if (Extension_Resolution >= 1) {
    int64_t fs = FH_Store->Size();
    grow = Extension_Resolution * fs / 100;
    if (grow <= 0) grow = fs / 100 * Extension_Resolution;
    // The cap limits only the growth beyond the request: a growth cut below the request would
    // make the file larger without ever giving the block.
    grow = std::min(grow, int64_t{0x3FFFFFFF} - fs);
    grow = std::max(grow, size);
  }
  return grow;
}

// Adds table bytes together with the data they map. With 16-byte units, a table of 8 bytes at 1024
// extended by 8 adds 8 + 1024 bytes: the file goes from 1032 to 2064, and the table has 16 bytes
// at 2048.
bool TFile_Handle::Extend_Table(int64_t table_bytes) {
  const int64_t bm = Byte_Mapping;
  int64_t old_file = FH_Store->Size();
  int64_t add = table_bytes + table_bytes * bm;
  if (table_bytes <= 0 || old_file + add > MAX_HEAP_FILE_SIZE) return false;
  // The old table becomes data space: the last commit's table is kept before blocks go there.
  if (!FH_Store->Keep(Table.Offset(), Table.Table_Size())) return false;
  if (FH_Store->Extend(add) < add) return false;
  int64_t old_size = Table.Table_Size();
  if (!Table.Set_Table_Size(old_size + table_bytes)) {
    // Not enough memory for the larger table: give the file its old size back.
    Table.Set_Table_Size(old_size);
    TUEC status;
    FH_Store->Set_Size(old_file, status);
    return false;
  }
  // The table stays at the very end of the file, as mounting expects. Its old place is now
  // ordinary data space, mapped by the new bytes, which are zero and so free.
  Table.Set_Offset(FH_Store->Size() - Table.Table_Size());
  Stats.Extensions += 1;
  // The table is written whole at its new place before the descriptor points there: a process
  // killed at any moment leaves the old layout (in a file longer by the extension, which
  // mounting cuts off) or the new one. A power loss goes back to the last commit.
  return Table.Flush() && Write_Descriptor();
}

// The heap's commit. The order matters: the waiting releases go into the table, the table goes to
// the file, and then the file is synced.
bool TFile_Handle::Sync() {
  if (!FH_Store) return false;
  // The blocks released since the last commit are not used by this one: their units are free
  // in the table it writes.
  for (const auto& [address, size] : released_since_sync_) Table.Release(address, size);
  released_since_sync_.clear();
  if (!Table.Flush() || !FH_Store->Sync()) {
    Record_Error(FH_WRITE_SIZE_ERROR, foundation::SEVERITY_ERROR);
    return false;
  }
  unsynced_ = false;
  // All blocks now belong to the commit just made, so none counts as new. Releasing one has to
  // wait again.
  std::fill(fresh_.begin(), fresh_.end(), 0);
  return true;
}

// Tells whether the whole range was allocated since the last commit; a single older unit makes it
// false. With 16-byte units, address 64 and 40 bytes cover units 4 to 6, the bits 0x70 of byte 0.
// Units past the end of the bits count as old.
bool TFile_Handle::Fresh(THeap_Address address, int64_t size) const {
  if (address < 0 || size <= 0) return false;
  const int64_t first = address / Resolution, last = (address + size - 1) / Resolution;
  if (last / 8 >= static_cast<int64_t>(fresh_.size())) return false;
  for (int64_t u = first; u <= last; ++u) {
    if (u % 8 == 0 && last - u >= 7) {
      if (fresh_[static_cast<size_t>(u / 8)] != 0xFF) return false;
      u += 7;
      continue;
    }
    if (!(fresh_[static_cast<size_t>(u / 8)] & (1u << (u % 8)))) return false;
  }
  return true;
}

// Sets one bit for each unit of a new block, in the same order as the table. The bits stay set if
// the block is released before a commit, since that space still holds nothing the last commit
// needs.
void TFile_Handle::Remember_Allocation(THeap_Address address, int64_t size) {
  unsynced_ = true;
  const int64_t first = address / Resolution, end = (address + size + Resolution - 1) / Resolution;
  // Grows to the table's size at once, so that later blocks in the same table need no further
  // resizing.
  if (static_cast<int64_t>(fresh_.size()) < (end + 7) / 8)
    fresh_.resize(static_cast<size_t>(std::max<int64_t>((end + 7) / 8, Table.Table_Size())), 0);
  for (int64_t u = first; u < end; ++u) {
    if (u % 8 == 0 && end - u >= 8) {
      fresh_[static_cast<size_t>(u / 8)] = 0xFF;
      u += 7;
      continue;
    }
    fresh_[static_cast<size_t>(u / 8)] |= static_cast<uint8_t>(1u << (u % 8));
  }
}

// True only if releases were waiting and the commit succeeded, so a caller searches again only
// when that may help. Note that it commits everything written so far, not just the releases.
bool TFile_Handle::Settle_Releases() {
  if (released_since_sync_.empty()) return false;
  return Sync();
}

// Tries the cheapest way first: a free run in the table, then the space of waiting releases, then
// a larger file. A new file is formatted on the first call. Returns 0 on failure.
THeap_Address TFile_Handle::Allocate(int32_t size_in) {
  if (size_in < 1 || !FH_Store) return 0;
  const int64_t size = Round_Up(size_in, Resolution);
  int64_t grow = Growth_For(size);
  if (Table.Offset() == 0) {
    if (Flags & FH_OPTION_NO_EXTENSION) {
      Record_Error(FH_NO_ROOM, foundation::SEVERITY_WARNING);
      return 0;
    }
    if (!Format(grow)) return 0;
  }
  int64_t a = Table.Allocate(size);
  // Blocks that wait for a sync to be released come back before the file grows.
  if (a == 0 && Settle_Releases()) a = Table.Allocate(size);
  if (a == 0) {
    if (Flags & FH_OPTION_NO_EXTENSION) return 0;
    grow = std::max(grow, Table.Table_Size());
    // Rounds up to whole table bytes: with 16-byte units, a growth of 304 needs (304 + 127) / 128
    // = 3 table bytes, which map 384.
    int64_t n = (grow + Byte_Mapping - 1) / Byte_Mapping;
    if (!Extend_Table(n)) {
      Record_Error(FH_NO_ROOM, foundation::SEVERITY_WARNING);
      return 0;
    }
    a = Table.Allocate(size);
    if (a == 0) {
      // Even the grown file has no run that long (the growth was capped): no room.
      Record_Error(FH_NO_ROOM, foundation::SEVERITY_WARNING);
      return 0;
    }
  }
  // Formatting reserves these two units, so an address among them means the table has lost their
  // bits.
  if (a < 2 * int64_t{Resolution}) {
    Record_Error(FH_CORRUPTED, foundation::SEVERITY_ERROR);
    return 0;
  }
  Table.Flush();
  Remember_Allocation(a, size);
  Stats.Allocations += 1;
  Stats.Bytes_Allocated += size;
  return static_cast<THeap_Address>(a);
}

// Places a block at a given address, with the same steps as the ordinary allocation. It returns
// false if the place is taken.
bool TFile_Handle::Allocate_At(THeap_Address address, int32_t size_in) {
  if (size_in < 1 || !FH_Store) return false;
  const int64_t size = Round_Up(size_in, Resolution);
  int64_t grow = Growth_For(size);
  if (Table.Offset() == 0) {
    if (Flags & FH_OPTION_NO_EXTENSION) {
      Record_Error(FH_NO_ROOM, foundation::SEVERITY_WARNING);
      return false;
    }
    if (!Format(grow)) return false;
  }
  bool placed = Table.Allocate_At(address, size);
  if (!placed && Settle_Releases()) placed = Table.Allocate_At(address, size);
  if (!placed) {
    // If the block ends within the present data area, its units are in use or the address is not
    // on a unit. A larger file would change neither.
    if ((Flags & FH_OPTION_NO_EXTENSION) || address + size <= Table.Offset()) return false;
    // The growth must reach the block's end. With 16-byte units, data ending at 1024 and 64 bytes
    // wanted at 1104, it is 1168 - 1024 = 144, or 2 table bytes. The units skipped between stay
    // free.
    grow = std::max({grow, Table.Table_Size(), address + size - Table.Offset()});
    int64_t n = (grow + Byte_Mapping - 1) / Byte_Mapping;
    if (!Extend_Table(n)) return false;
    if (!Table.Allocate_At(address, size)) return false;
  }
  Table.Flush();
  Remember_Allocation(address, size);
  Stats.Allocations += 1;
  Stats.Bytes_Allocated += size;
  return true;
}

// Checks that a range lies in the data area, below the table. Reading passes one unit as the
// lowest address, so the descriptor can be read, while writing and releasing pass two. The sum is
// made in 64 bits so that it cannot wrap. It does not ask whether the units are in use.
bool TFile_Handle::Range_Ok(THeap_Address address, int64_t size, THeap_Address lowest) const {
  return size > 0 && address >= lowest && address >= Lowest_Dynamic &&
         static_cast<int64_t>(address) + size <= Table.Offset();
}

// A quick test for an address of doubtful origin. It looks at the first and last unit only, so
// true does not prove that the range is one block. It records no error.
bool TFile_Handle::Block_Plausible(THeap_Address address, int64_t size) const {
  const int64_t r = Resolution;
  if (size <= 0 || address < 2 * r || address % r != 0) return false;
  if (static_cast<int64_t>(address) + size > Table.Offset()) return false;
  return Table.Unit_Used(address) && Table.Unit_Used(address + size - 1);
}

// Releases a block, at once if it is new since the last commit and otherwise at the next sync.
// With FH_OPTION_NO_RELEASE the call is counted, but the space stays in use.
bool TFile_Handle::Deallocate(THeap_Address address, int32_t size) {
  if (Flags & FH_OPTION_NO_RELEASE) size = 0;
  if (size == 0) {
    Stats.Deallocations += 1;
    return true;
  }
  // Blocks start on a unit above the descriptor; a release anywhere else would free the
  // descriptor's or another block's units.
  if (!Range_Ok(address, size, 2 * THeap_Address{Resolution}) || address % Resolution != 0) {
    Record_Error(FH_INVALID_POINTER, foundation::SEVERITY_ERROR);
    return false;
  }
  Stats.Deallocations += 1;
  Stats.Bytes_Deallocated += size;
  unsynced_ = true;
  // A block in use at the last commit stays as it is until the next one, which a power loss
  // may go back to: its units are handed out again only after that.
  if (!Fresh(address, size)) {
    // The units stay marked as used in the table until the sync, though the statistics already
    // count the release.
    released_since_sync_.emplace_back(address, size);
    return true;
  }
  return Table.Free(address, size);
}

// A size of 0 succeeds whatever the address is. A short read fails, and the buffer may then be
// partly filled.
bool TFile_Handle::Read(THeap_Address address, int32_t size, void* buffer) {
  if (size == 0) {
    Stats.Reads += 1;
    return true;
  }
  if (!FH_Store || !Range_Ok(address, size, Resolution)) {
    Record_Error(FH_INVALID_POINTER, foundation::SEVERITY_ERROR);
    return false;
  }
  Stats.Reads += 1;
  // A hit in the cache counts as a read but adds nothing to the bytes read, which count only what
  // came from the file.
  if (Cache && Cache->Fetch(address, size, buffer)) return true;
  TUEC status;
  int64_t n = FH_Store->Read(address, buffer, size, status);
  Stats.Bytes_Read += n;
  if (n != size) {
    Record_Error(FH_READ_SIZE_ERROR, foundation::SEVERITY_ERROR);
    return false;
  }
  return true;
}

bool TFile_Handle::Write(THeap_Address address, int32_t size, const void* buffer) {
  if (size == 0) {
    Stats.Writes += 1;
    return true;
  }
  // Writes never reach the root block or the descriptor (they have their own operations).
  if (!FH_Store || !Range_Ok(address, size, 2 * THeap_Address{Resolution})) {
    Record_Error(FH_INVALID_POINTER, foundation::SEVERITY_ERROR);
    return false;
  }
  Stats.Writes += 1;
  // Makes the end of the heap commit this change if nobody does so before.
  unsynced_ = true;
  TUEC status;
  // A block allocated since the last commit holds nothing that commit needs.
  int64_t n = FH_Store->Write(address, buffer, size, status, !Fresh(address, size));
  Stats.Bytes_Written += n;
  if (Cache) Cache->Store(address, size, buffer);
  if (n != size) {
    Record_Error(FH_WRITE_SIZE_ERROR, foundation::SEVERITY_ERROR);
    return false;
  }
  return true;
}

// Without a cache the file copies within itself. With one, the data goes through the heap's own
// reading and writing, since a direct copy would leave the cache with old contents of the
// destination.
bool TFile_Handle::Copy(THeap_Address source, THeap_Address destination, int32_t size) {
  Stats.Copies += 1;
  Stats.Bytes_Copied += size;
  if (size <= 0) return size == 0;
  if (!Cache) {
    // Within the file, without a buffer between.
    if (!FH_Store || !Range_Ok(source, size, Resolution) ||
        !Range_Ok(destination, size, 2 * THeap_Address{Resolution})) {
      Record_Error(FH_INVALID_POINTER, foundation::SEVERITY_ERROR);
      return false;
    }
    Stats.Reads += 1;
    Stats.Writes += 1;
    unsynced_ = true;
    TUEC status;
    const int64_t n = FH_Store->Copy(source, destination, size, status, !Fresh(destination, size));
    Stats.Bytes_Read += n;
    Stats.Bytes_Written += n;
    if (n != size) {
      Record_Error(FH_WRITE_SIZE_ERROR, foundation::SEVERITY_ERROR);
      return false;
    }
    return true;
  }
  // Works in pieces of at most 32768 bytes: 100000 bytes take three full pieces and one of 1696.
  // If a piece fails, those before it stay written.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(size, 32768)));
  for (int32_t done = 0; done < size;) {
    int32_t n = std::min(size - done, 32768);
    if (!Read(source + done, n, buffer.data()) || !Write(destination + done, n, buffer.data()))
      return false;
    done += n;
  }
  return true;
}

// Goes through the ordinary write, so each piece is checked against the data area and reaches the
// cache. A negative size fails and 0 succeeds.
bool TFile_Handle::Fill(THeap_Address address, int32_t size, uint8_t byte) {
  Stats.Fills += 1;
  Stats.Bytes_Filled += size;
  if (size <= 0) return size == 0;
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(size, 32768)), byte);
  for (int32_t done = 0; done < size;) {
    int32_t n = std::min(size - done, 32768);
    if (!Write(address + done, n, buffer.data())) return false;
    done += n;
  }
  return true;
}

THeap_Address TFile_Handle::Reallocate(THeap_Address address, int32_t old_size,
                                       int32_t new_size) {
  const int64_t r = Resolution;
  // Compares the last byte's unit for both sizes, which works because the resolution is a power of
  // two. With 16, sizes 40 and 48 both give 32 and the block stays. Sizes 48 and 49 give 32 and
  // 48, so it is reallocated. A size of 0 gives -16, which matches no positive size.
  if ((-r & (int64_t{old_size} - 1)) == (-r & (int64_t{new_size} - 1))) {
    Stats.Reallocations_In_Place += 1;
    return address;
  }
  return Generic_Reallocate(address, old_size, new_size);
}

// The buffer must hold one unit. Before the file is formatted the root reads as zeros and the call
// succeeds, so a new heap looks like one with an empty root.
bool TFile_Handle::Read_Root(void* buffer) {
  Stats.Root_Reads += 1;
  if (!FH_Store || Table.Offset() == 0) {
    std::memset(buffer, 0, static_cast<size_t>(Resolution));
    return true;
  }
  TUEC status;
  int64_t n = FH_Store->Read(0, buffer, Resolution, status);
  Stats.Bytes_Read += n;
  if (n != Resolution) {
    Record_Error(FH_READ_SIZE_ERROR, foundation::SEVERITY_ERROR);
    return false;
  }
  return true;
}

// Writing the root formats a new file, so it can be the first thing done with a heap.
bool TFile_Handle::Write_Root(const void* buffer) {
  if (!FH_Store) return false;
  if (Table.Offset() == 0 && !Format(Resolution)) return false;
  TUEC status;
  unsynced_ = true;
  bool ok = FH_Store->Write(0, buffer, Resolution, status) == Resolution;
  Stats.Root_Writes += 1;
  if (!ok) Record_Error(FH_WRITE_SIZE_ERROR, foundation::SEVERITY_ERROR);
  return ok;
}

int64_t TFile_Handle::Free_Space() {
  // Blocks that wait for the next sync to be released count as free.
  int64_t waiting = 0;
  // The list holds the sizes as callers gave them, while the table frees whole units.
  for (const auto& [address, size] : released_since_sync_) waiting += Round_Up(size, Resolution);
  return Table.Total_Free() + waiting;
}

// Commits waiting releases first: once free they may join their neighbours into a longer run,
// which adding up sizes could not show.
int64_t TFile_Handle::Largest_Free() {
  Settle_Releases();
  return Table.Largest_Free();
}

// Adds to the free space what the file could still grow by, limited by both the largest heap file
// and the drive.
int64_t TFile_Handle::Available() {
  int64_t answer = Free_Space();
  if (FH_Store && !(Flags & FH_OPTION_NO_EXTENSION) && FH_Store->Extendable) {
    uint64_t drive = platform::free_space(FH_Store->Name());
    int64_t room = MAX_HEAP_FILE_SIZE - FH_Store->Size();
    // Each 8R bytes of data also cost one table byte.
    int64_t data_room = room > 0 ? room / (Byte_Mapping + 1) * Byte_Mapping : 0;
    // A value of UINT64_MAX gives no usable figure, so no growth is counted then.
    if (drive != UINT64_MAX) answer += std::min<int64_t>(data_room, static_cast<int64_t>(drive));
  }
  return answer;
}

// Ends the heap in the order its parts need: the commit and the table's last flush come while the
// file is still open. A later call finds the pointers null and leaves the file and memory alone.
void TFile_Handle::Done() {
  // What the heap was told to store reaches the disk before it ends.
  if (FH_Store && unsynced_) Sync();
  THeap::Done();
  Table.Done();
  if (FH_Store) {
    // With FH_OPTION_KEEP_FILE the heap only lets go of the file object, which is neither ended
    // nor deleted here.
    if (!(Flags & FH_OPTION_KEEP_FILE)) {
      FH_Store->Done();
      delete FH_Store;
    }
    FH_Store = nullptr;
    Table.Set_File(nullptr);
    Remove_Open_Heap(this);
  }
  // The memory heap given at creation belongs to the caller, and Own_Allocator is false for it.
  if (Own_Allocator && Memory) {
    Memory->Done();
    delete Memory;
  }
  Memory = nullptr;
}

// --- error interfaces --------------------------------------------------------------------

const char* tFH_EI::Get_Text(uint32_t code) {
  // The position in the list is the error code, so the order must not change.
  static const char* const texts[] = {"Success",
                                      "No Room On Device",
                                      "Corrupted File Structure",
                                      "Invalid Pointer Operation",
                                      "Deallocation Error",
                                      "Size Mismatch",
                                      "Read Out Of Range",
                                      "Read Size Error",
                                      "Write Out Of Range",
                                      "Write Size Error",
                                      "Bad minimum"};
  if (code <= 10)
    Copy_Text(text_, sizeof text_, texts[code]);
  else
    Copy_Text(text_, sizeof text_, "Unknown error code " + std::to_string(code));
  // The text lives in this object and is overwritten by the next call, so a caller that needs it
  // longer must copy it.
  return text_;
}

const char* tFS_EI::Get_Text(uint32_t code_in) {
  static const char* const texts[] = {"Success",
                                      "I/O operation on unopened channel",
                                      "File lookup failed",
                                      "Attempt to read past end of file",
                                      "Error in size of file name",
                                      "Error in file name contents",
                                      "Directory lookup failed",
                                      "Path contained reference to non-directory",
                                      "Device has no room",
                                      "Protection violation",
                                      "Directory already exists",
                                      "File is not empty",
                                      "Directory is not empty",
                                      "File structure corruption found",
                                      "File already exists",
                                      "Illegal operation for file type",
                                      "Text line is too long",
                                      "Invalid device",
                                      "Internal Duplicate",
                                      "Invalid Open Mode",
                                      "Unsupported File System",
                                      "Device In Use",
                                      "Unknown Device Type",
                                      "Internal error on add",
                                      "Invalid record size",
                                      "Internal corruption",
                                      "Timeout",
                                      "Invalid handle",
                                      "Data format error",
                                      "File system is read-only"};
  // The code is read as signed to tell its family: 0xFFFFFFFE is -2 and becomes DOS code 2, while
  // 65541 becomes Windows code 5. The wider type lets even the lowest 32-bit value be negated.
  // Exactly 65536 belongs to neither family and gets the unknown text.
  const int64_t code = static_cast<int32_t>(code_in);
  std::string text;
  // Gives an empty text if no interface is registered for that family.
  auto family_text = [](int32_t id, uint32_t c) -> std::string {
    foundation::tError_Interface* ei = foundation::Find_Error_Interface(id);
    const char* t = ei ? ei->Get_Text(c) : nullptr;
    return t ? std::string(t) : std::string();
  };
  if (code < 0)
    text = family_text(foundation::EI_DOS, static_cast<uint32_t>(-code));  // DOS codes
  else if (code > 65536)
    text = family_text(foundation::EI_WINDOWS, static_cast<uint32_t>(code - 65536));  // Windows
  else if (code <= 29)
    text = texts[code];
  else
    text = "Unknown error number " + std::to_string(code);
  Copy_Text(text_, sizeof text_, text);
  return text_;
}

// --- unit start and end ------------------------------------------------------------------

void File_Heap_Unit_Initialize() {
  {
    std::lock_guard<std::mutex> guard(open_heaps_lock);
    if (!open_heaps) open_heaps = new std::vector<TFile_Handle*>();
  }
  fs_interface = new tFS_EI();
  // If the registration is refused, the object is dropped at once, and the null pointer tells the
  // end of the unit that there is nothing to take back.
  if (!foundation::Register_Error_Interface(fs_interface)) {
    delete fs_interface;
    fs_interface = nullptr;
  }
  fh_interface = new tFH_EI();
  if (!foundation::Register_Error_Interface(fh_interface)) {
    delete fh_interface;
    fh_interface = nullptr;
  }
}

void File_Heap_Unit_Finalize() {
  {
    std::lock_guard<std::mutex> guard(open_heaps_lock);
    // Deletes the list but not the heaps in it, which belong to others. A heap that ends later
    // finds no list and skips its removal.
    delete open_heaps;
    open_heaps = nullptr;
  }
  if (fs_interface) {
    // Unregisters only if this object is still the one registered under the number, so another's
    // registration is left in place. This comes before the delete so that a lookup cannot return a
    // deleted object.
    if (foundation::Find_Error_Interface(3) == fs_interface) foundation::Unregister_Error_Interface(3);
    delete fs_interface;
    fs_interface = nullptr;
  }
  if (fh_interface) {
    if (foundation::Find_Error_Interface(5) == fh_interface) foundation::Unregister_Error_Interface(5);
    delete fh_interface;
    fh_interface = nullptr;
  }
}

// Gives 0 before the unit starts and after it ends. Heaps whose creation failed after the file was
// taken over still count until they are ended.
int32_t Open_File_Heap_Count() {
  std::lock_guard<std::mutex> guard(open_heaps_lock);
  return open_heaps ? static_cast<int32_t>(open_heaps->size()) : 0;
}

}  // namespace kvx
