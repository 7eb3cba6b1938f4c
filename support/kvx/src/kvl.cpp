/*
 * Stores records under a section and key pair in a heap file and finds them through a four-level
 * index. The two numbers are cut into four 16-bit digits, and each digit selects an entry in one
 * node on the way from the root to the record block. A node is a count word followed by that many
 * 32-bit block addresses, with 0 for no entry; a record is a length word followed by its bytes.
 * Changes write a new block first, then switch the entry that refers to it, and release the old
 * block last. Lookups are shortened by the last record found, by remembered nodes for low sections
 * and by a small cache of whole records, so changes must keep all three in step. Open has to
 * succeed before other operations do any work, and Commit asks the heap to sync what was changed.
 */
#include "kvl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/error_master.h"
#include "foundation/trace.h"
#include "platform/byte_order.h"
#include "platform/files.h"

namespace kvx {

namespace {

// Digit 3 is used at the root and digit 0 at the node that holds record addresses. Section 70000
// gives d[3] = 1 and d[2] = 4464, since 65536 + 4464 = 70000. The casts to unsigned make negative
// numbers usable: key -1 gives 65535 for both of its digits.
struct Digits {
  uint32_t d[4];
  Digits(int32_t section, int32_t key) {
    uint32_t s = static_cast<uint32_t>(section), k = static_cast<uint32_t>(key);
    d[3] = s >> 16;
    d[2] = s & 0xFFFF;
    d[1] = k >> 16;
    d[0] = k & 0xFFFF;
  }
};

// The count a node of the level is given so that n entries fit.
uint32_t Capacity(int level, uint32_t n) {
  // Level 2 gets at least 63 entries, which with the count word makes 256 bytes. Level 0 goes up
  // to the next multiple of 128 above n, so 10 gives 128 and 128 gives 256, leaving room for
  // neighbouring keys. Levels 1 and 3 get exactly n.
  switch (level) {
    case 2:
      return n <= 63 ? 63 : n;
    case 0:
      return (n & ~127u) + 128;
    default:
      return n;
  }
}

// This test guards the index into section_pointers_, so its range must stay within that array;
// negative sections fail it.
bool Small_Section(int32_t section) { return section >= 0 && section <= 63; }

// Owned by the unit from initialization to finalization; null when registration was refused.
TKVL_EI* kvl_interface = nullptr;

}  // namespace

void Kvx_Trace(const std::string& text) {
  foundation::Write_Trace_Line_As(KVX_TRACE_NAME, KVX_TRACE_VERSION, text);
}

// --- open and end ------------------------------------------------------------------------

T4_Level_Index_Kavrel_DRW::T4_Level_Index_Kavrel_DRW(const char* file_name, uint32_t flags,
                                                     TUEC& status) {
  // order_ lists slot numbers from most to least recently used. The cache rearranges these numbers
  // and leaves the slots in place, so order_ must remain a permutation.
  for (int32_t i = 0; i < CACHE_SLOTS; ++i) order_[i] = i;
  Cache_Clear();
  Open(file_name, flags, status);
}

T4_Level_Index_Kavrel_DRW::~T4_Level_Index_Kavrel_DRW() {
  // The heap can exist even though the database never opened, because Open may fail after creating
  // it. Done runs first so that the heap can let go of what it holds.
  if (heap_) {
    heap_->Done();
    delete heap_;
    heap_ = nullptr;
  }
}

// The object must have been created with new, and no pointer to it may be used after this call.
void T4_Level_Index_Kavrel_DRW::Terminate() { delete this; }

void T4_Level_Index_Kavrel_DRW::Open(const char* file_name, uint32_t flags, TUEC& status) {
  // open_ is set only at the very end, so an early return leaves an object whose operations refuse
  // to work and which still has to be terminated.
  status = TUEC{0, 0};
  if (!file_name || !*file_name) {
    status = TUEC{FACILITY_RUNTIME_IO, platform::ERR_FILE_NOT_FOUND};
    return;
  }
  const std::string path(file_name);
  // A series of changes that a stopped machine left unfinished is undone before the probe.
  status = TUndo_Journal::Recover(path);
  // The file is not examined further when its unfinished changes could not be undone.
  if (status.Code != 0) return;

  // Probe the file: a file of at least 32 bytes is an existing database; an empty or missing
  // file is a new one. A file of 1 to 31 bytes is neither and is refused untouched. An existing
  // file is opened once, for its header and then for its heap.
  bool existing = false;
  uint8_t head[HEADER_SIZE] = {};
  uint32_t err = 0;
  std::unique_ptr<TKvx_File> file;
  if (platform::file_exists(path)) {
    file = std::make_unique<TKvx_File>();
    if (!file->Open(path, true)) {
      // Not to be opened for writing: read only, it shows whether it is a database at all, which
      // decides what the refusal says.
      const TUEC refused = file->Error;
      platform::File probe;
      if (!probe.open(path, platform::ACCESS_READ, platform::SHARE_READ_WRITE,
                      platform::OPEN_EXISTING, &err)) {
        status = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_GEN_FAILURE};
        return;
      }
      uint64_t size = probe.size(&err);
      if (size == UINT64_MAX) {
        status = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_READ_FAULT};
        return;
      }
      // A file of 1 to 31 bytes is reported as a wrong format; an empty one, or one of 32 bytes or
      // more, gets the error of the first attempt to open it.
      status = size > 0 && size < 32 ? TUEC{KVL_FACILITY, KVX_INVALID_FILE_FORMAT} : refused;
      return;
    }
    // The size test comes first so that the header read is tried only on a file long enough to be
    // a database.
    if (file->Size() >= 32) {
      TUEC read{0, 0};
      if (file->Read(0, head, sizeof head, read) != int64_t(sizeof head)) {
        status = read.Code != 0 ? read : TUEC{FACILITY_RUNTIME_IO, platform::ERR_READ_FAULT};
        return;
      }
      existing = true;
    } else if (file->Size() > 0) {
      status = TUEC{KVL_FACILITY, KVX_INVALID_FILE_FORMAT};
      return;
    }
  } else {
    platform::File created;
    // CREATE_NEW fails if the file has appeared since the check above, so another process's file
    // is not mistaken for a new one.
    if (!created.open(path, platform::ACCESS_READ_WRITE, platform::SHARE_READ_WRITE,
                      platform::CREATE_NEW, &err)) {
      status = TUEC{FACILITY_RUNTIME_IO, err ? err : platform::ERR_GEN_FAILURE};
      return;
    }
  }

  // A file made with another resolution is opened with it. The 16-byte header must fit in the
  // root block, so resolutions below 16 are not a database of this kind.
  int32_t resolution = KVL_RESOLUTION;
  if (existing) {
    // The first header word is the resolution. It is needed before the heap exists, so it is taken
    // from the bytes read directly rather than from the root block.
    uint32_t allocation_size = platform::get_le32(head);
    if (allocation_size < 16) {
      status = TUEC{KVL_FACILITY, KVX_INVALID_FILE_FORMAT};
      return;
    }
    // A value above 2147483647 does not fit the signed type and is passed on as -1.
    resolution = allocation_size > 0x7FFFFFFF ? -1 : static_cast<int32_t>(allocation_size);
  }
  auto* memory = new TMemory_Heap();
  heap_ = new TFile_Handle();
  heap_->Own_Allocator = true;
  // The open file, not the existing flag, decides here: an empty file is already open too, and its
  // handle goes to the heap in the same way. Only a file created just now is passed by path.
  bool made = file ? heap_->Create(resolution, memory, status, std::move(file), 0)
                   : heap_->Create(resolution, memory, status, path, 0);
  heap_->Own_Allocator = true;  // the heap frees the memory heap when it ends
  if (!made) return;

  // The buffer covers the whole root block although the header takes 16 bytes. Write_Header
  // changes only those 16, so whatever else was read from the block is written back unchanged.
  root_block_.assign(static_cast<size_t>(heap_->Resolution), '\0');
  uint8_t* rb = reinterpret_cast<uint8_t*>(root_block_.data());
  if (existing) {
    if (!heap_->Read_Root(rb)) {
      status = TUEC{KVL_FACILITY, KVX_INVALID_FILE_FORMAT};
      return;
    }
    header_.Allocation_Size = platform::get_le32(rb);
    header_.Root = platform::get_le32(rb + 4);
    header_.Version = platform::get_le32(rb + 8);
    header_.Extension = platform::get_le32(rb + 12);
  } else {
    header_ = T4L_Header{};
    THeap_Address ext = heap_->Allocate(IDENTIFICATION_SIZE);
    if (ext == 0) {
      status = TUEC{KVL_FACILITY, KVX_CANNOT_INITIALIZE};
      return;
    }
    header_.Extension = static_cast<uint32_t>(ext);
    uint8_t id[IDENTIFICATION_SIZE] = {};
    // The record is 22 bytes long: a size word, an ID word of 0, a length byte of 13 and 13
    // characters.
    platform::put_le32(id, IDENTIFICATION_SIZE);
    platform::put_le32(id + 4, 0);
    id[8] = 13;
    std::memcpy(id + 9, IDENTIFICATION_STRING, 13);
    // The new database commits as soon as it is whole: until then (the heap formatted, the
    // header not yet written) it does not hold together, and the undo journal takes a file
    // stopped on the way back to empty.
    if (!heap_->Write(ext, IDENTIFICATION_SIZE, id) || !Write_Header() || !heap_->Sync()) {
      status = TUEC{KVL_FACILITY, KVX_CANNOT_INITIALIZE};
      return;
    }
  }

  // Checks of the header and the identification record.
  if (header_.Version >= 1) {
    status = TUEC{KVL_FACILITY, KVX_ADVANCED_VERSION};
    return;
  }
  uint8_t id[IDENTIFICATION_SIZE] = {};
  // The order matters: the address is tested before anything is read through it.
  bool ok = header_.Extension != 0 &&
            heap_->Block_Plausible(header_.Extension, IDENTIFICATION_SIZE) &&
            heap_->Read(header_.Extension, IDENTIFICATION_SIZE, id);
  if (ok) {
    // Only the 22 bytes the object keeps are read, whatever larger size is stored.
    ident_.Size = platform::get_le32(id);
    ident_.ID = platform::get_le32(id + 4);
    std::memcpy(ident_.ID_String, id + 8, sizeof ident_.ID_String);
    // A stored size above 22 is accepted and a smaller one is not.
    ok = ident_.Size >= static_cast<uint32_t>(IDENTIFICATION_SIZE) && ident_.ID == 0 &&
         ident_.ID_String[0] == 13 && std::memcmp(ident_.ID_String + 1, IDENTIFICATION_STRING, 13) == 0;
  }
  uint32_t count = 0;
  // A root of 0 is a valid database with no records yet; any other root must lead to a plausible
  // node.
  if (ok && header_.Root != 0) ok = Node_Count(header_.Root, count);
  if (!ok) {
    status = TUEC{KVL_FACILITY, KVX_INVALID_FILE_FORMAT};
    return;
  }

  heap_->Extension_Resolution = 10;
  root_ = header_.Root;
  last_key_ = -1;
  // The 0 here is what disables the shortcut in Find. The -1 in last_key_ would not be enough,
  // because -1 is also a legal key.
  key_ptr_ = 0;
  Cache_Clear();
  open_ = true;
  if (status.Code == 0 && (flags & 0xFF & OPEN_DB_RESET_HEAP_OPTIONS)) heap_->Flags = 4;
}

bool T4_Level_Index_Kavrel_DRW::Write_Header() {
  // The fields are stored in little-endian order at offsets 0, 4, 8 and 12, the same places Open
  // reads them from.
  uint8_t* rb = reinterpret_cast<uint8_t*>(root_block_.data());
  platform::put_le32(rb, header_.Allocation_Size);
  platform::put_le32(rb + 4, header_.Root);
  platform::put_le32(rb + 8, header_.Version);
  platform::put_le32(rb + 12, header_.Extension);
  return heap_->Write_Root(rb);
}

TUEC T4_Level_Index_Kavrel_DRW::Fail(uint32_t code) {
  // Failed operations are counted here; errors found while opening do not pass through this
  // method.
  Error_Count_ += 1;
  return TUEC{KVL_FACILITY, code};
}

int32_t T4_Level_Index_Kavrel_DRW::Stats_Extension_Count() {
  return heap_ ? static_cast<int32_t>(heap_->Stats.Extensions) : 0;
}

// --- index walking -----------------------------------------------------------------------

bool T4_Level_Index_Kavrel_DRW::Read_U32(uint32_t address, uint32_t& value) {
  uint8_t b[4];
  if (!heap_->Read(address, 4, b)) return false;
  value = platform::get_le32(b);
  return true;
}

bool T4_Level_Index_Kavrel_DRW::Write_U32(uint32_t address, uint32_t value) {
  uint8_t b[4];
  platform::put_le32(b, value);
  return heap_->Write(address, 4, b);
}

bool T4_Level_Index_Kavrel_DRW::Node_Count(uint32_t node, uint32_t& count) {
  // The count word is checked before it is read, and then the whole node is checked using the
  // count: 63 entries need 4 + 252 = 256 bytes. A count of 0 means damage, since nodes are created
  // with at least one entry. The 64-bit product cannot overflow.
  if (!heap_->Block_Plausible(node, 4)) return false;
  if (!Read_U32(node, count)) return false;
  return count >= 1 && count <= MAX_NODE_COUNT &&
         heap_->Block_Plausible(node, 4 + 4 * int64_t{count});
}

bool T4_Level_Index_Kavrel_DRW::Node_Entry(uint32_t node, uint32_t index, uint32_t& entry) {
  // The caller must already have compared index with the node's count. Entry 2 lies at node + 12,
  // after the count word and two entries.
  return Read_U32(node + 4 + 4 * index, entry);
}

bool T4_Level_Index_Kavrel_DRW::Node_Entries(uint32_t node, std::vector<uint32_t>& entries) {
  uint32_t count = 0;
  if (!Node_Count(node, count)) return false;
  // All entries are fetched with one heap read, which suits the scans that go through a whole
  // node.
  std::vector<uint8_t> bytes(4 * size_t{count});
  if (!heap_->Read(node + 4, static_cast<int32_t>(bytes.size()), bytes.data())) return false;
  entries.resize(count);
  for (uint32_t i = 0; i < count; ++i) entries[i] = platform::get_le32(bytes.data() + 4 * size_t{i});
  return true;
}

bool T4_Level_Index_Kavrel_DRW::Record_Length(uint32_t block, uint32_t& length) {
  if (!heap_->Block_Plausible(block, 4) || !Read_U32(block, length)) return false;
  // The limit is INT32_MAX - 4, so callers can add the length word and still have a valid int32_t
  // block size.
  return length <= 0x7FFFFFFB && heap_->Block_Plausible(block, 4 + int64_t{length});
}

T4_Level_Index_Kavrel_DRW::Walk T4_Level_Index_Kavrel_DRW::Find_Level0(int32_t section,
                                                                       int32_t key,
                                                                       uint32_t& node_out,
                                                                       uint32_t& d0_out) {
  // Section 5 with key 70000 has the digits 0, 5, 1 and 4464 from level 3 down. The walk takes
  // entry 0 of the root, entry 5 below it, then entry 1, and answers the level 0 node together
  // with digit 4464.
  Digits dg(section, key);
  uint32_t node;
  int level;
  // A remembered level 1 node saves the two upper steps. A stored 0 means nothing is known, and
  // the walk starts at the root.
  if (Small_Section(section) && section_pointers_[section] != 0) {
    node = section_pointers_[section];
    level = 1;
  } else {
    node = root_;
    level = 3;
  }
  for (; level >= 1; --level) {
    if (node == 0) return Walk::Missing;
    uint32_t count = 0, entry = 0;
    if (!Node_Count(node, count)) return Walk::Damaged;
    // A digit beyond the count is an ordinary miss, not damage, because nodes are only made as
    // large as their entries have needed.
    if (dg.d[level] >= count) return Walk::Missing;
    if (!Node_Entry(node, dg.d[level], entry)) return Walk::Damaged;
    // The entry read at level 2 is the address of the section's level 1 node, so it is kept for
    // later walks.
    if (level == 2 && Small_Section(section)) section_pointers_[section] = entry;
    node = entry;
  }
  if (node == 0) return Walk::Missing;
  uint32_t count = 0;
  if (!Node_Count(node, count)) return Walk::Damaged;
  if (dg.d[0] >= count) return Walk::Missing;
  // Only the position is answered; the entry there may still be 0, which each caller has to test.
  node_out = node;
  d0_out = dg.d[0];
  return Walk::Found;
}

T4_Level_Index_Kavrel_DRW::Walk T4_Level_Index_Kavrel_DRW::Find(int32_t section, int32_t key,
                                                                uint32_t& block, uint32_t& length) {
  // Repeated access to one record skips the index, but its length is still read from the block and
  // checked.
  if (last_key_ == key && last_section_ == section && key_ptr_ != 0) {
    if (!Record_Length(key_ptr_, length)) return Walk::Damaged;
    block = key_ptr_;
    return Walk::Found;
  }
  uint32_t node = 0, d0 = 0;
  Walk w = Find_Level0(section, key, node, d0);
  if (w != Walk::Found) return w;
  uint32_t entry = 0;
  if (!Node_Entry(node, d0, entry)) return Walk::Damaged;
  // An entry of 0 inside the node means that the key was never added or has been deleted.
  if (entry == 0) return Walk::Missing;
  if (!Record_Length(entry, length)) return Walk::Damaged;
  // Remembered only after the block has passed its check, so a damaged address does not become the
  // shortcut.
  Remember(section, key, entry);
  block = entry;
  return Walk::Found;
}

uint32_t T4_Level_Index_Kavrel_DRW::Find_Leaf(int32_t section, int32_t key) {
  if (!open_) return 0;
  uint32_t block = 0, length = 0;
  // Missing and damaged both become 0 here; use Find where the difference matters.
  return Find(section, key, block, length) == Walk::Found ? block : 0;
}

void T4_Level_Index_Kavrel_DRW::Remember(int32_t section, int32_t key, uint32_t block) {
  last_section_ = section;
  last_key_ = key;
  key_ptr_ = block;
}

bool T4_Level_Index_Kavrel_DRW::Peek_Record(uint32_t block, std::string& bytes) {
  uint32_t length = 0;
  // Works from a block address such as Find_Leaf answers, and leaves the record cache and this
  // object's read counters alone.
  if (!open_ || !Record_Length(block, length)) return false;
  bytes.assign(length, '\0');
  return length == 0 || heap_->Read(block + 4, static_cast<int32_t>(length), bytes.data());
}

// --- changes -----------------------------------------------------------------------------

uint32_t T4_Level_Index_Kavrel_DRW::New_Node(uint32_t digit, int level) {
  // The node must hold entries 0 to digit, hence digit + 1. At level 2, digit 5 asks for 6 entries
  // and receives 63.
  uint32_t c = Capacity(level, digit + 1);
  int32_t bytes = static_cast<int32_t>(4 + 4 * c);
  THeap_Address a = heap_->Allocate(bytes);
  if (a == 0) return 0;
  // Clearing comes first so that entries not yet used read as 0 when the count takes them in.
  if (!heap_->Fill(a, bytes, 0) || !Write_U32(static_cast<uint32_t>(a), c)) {
    heap_->Deallocate(a, bytes);
    return 0;
  }
  return static_cast<uint32_t>(a);
}

bool T4_Level_Index_Kavrel_DRW::Write_Record(uint32_t block, const void* data, int32_t length) {
  // The length word and data are joined in one buffer and go out in a single heap write. The block
  // must have room for 4 + length bytes.
  std::vector<uint8_t> bytes(4 + static_cast<size_t>(length));
  platform::put_le32(bytes.data(), static_cast<uint32_t>(length));
  if (length > 0) std::memcpy(bytes.data() + 4, data, static_cast<size_t>(length));
  return heap_->Write(block, static_cast<int32_t>(bytes.size()), bytes.data());
}

uint32_t T4_Level_Index_Kavrel_DRW::Grow_Node(uint32_t node, uint32_t n, uint32_t e) {
  const int32_t old_bytes = static_cast<int32_t>(4 + 4 * n), new_bytes = static_cast<int32_t>(4 + 4 * e);
  const int64_t r = heap_->Resolution;
  // For a resolution that is a power of two, each side is the start of the unit holding the
  // block's last byte. With 256, sizes 20 and 256 both give 0 and can share a unit, while 260
  // gives 256 and needs another.
  if ((-r & (int64_t{old_bytes} - 1)) == (-r & (int64_t{new_bytes} - 1))) {
    // The larger node still fits in its units: the new entries are cleared before the count
    // takes them in.
    heap_->Stats.Reallocations_In_Place += 1;
    return heap_->Fill(node + old_bytes, new_bytes - old_bytes, 0) && Write_U32(node, e) ? node : 0;
  }
  THeap_Address grown = heap_->Allocate(new_bytes);
  heap_->Stats.Reallocations += 1;
  if (grown == 0) return 0;
  const uint32_t g = static_cast<uint32_t>(grown);
  // The old node is only read here. When a different address is answered, the caller must switch
  // the parent to it and then release the old node.
  if (!heap_->Copy(node, g, old_bytes) || !heap_->Fill(g + old_bytes, new_bytes - old_bytes, 0) ||
      !Write_U32(g, e)) {
    heap_->Deallocate(grown, new_bytes);
    return 0;
  }
  return g;
}

// A parent of 0 stands for the header, whose root field then plays the part of the entry.
bool T4_Level_Index_Kavrel_DRW::Switch(uint32_t parent, uint32_t digit, uint32_t new_block) {
  // The new block is written whole before the entry points at it, so that a process killed at
  // any moment leaves the entry with the old block or the new one. A power loss goes back to the
  // last commit: the file object keeps the entry's old bytes before they are overwritten.
  if (parent == 0) return Set_Root(new_block);
  return Write_U32(parent + 4 + 4 * digit, new_block);
}

bool T4_Level_Index_Kavrel_DRW::Commit() {
  // Add, Update and Delete do not sync by themselves, so a caller can group several changes before
  // one commit.
  if (!open_ || !heap_) return false;
  return heap_->Sync();
}

bool T4_Level_Index_Kavrel_DRW::Set_Root(uint32_t address) {
  // An unchanged root costs no header write. Otherwise root_ and header_.Root are set together, as
  // walks use the first and the file receives the second.
  if (address == root_) return true;
  root_ = address;
  header_.Root = address;
  return Write_Header();
}

TUEC T4_Level_Index_Kavrel_DRW::Add(int32_t section, int32_t key, const void* data,
                                    int32_t length) {
  // Walks down from the root and creates what is missing. In an empty database, section 5 with key
  // 9 makes a root of 1 entry, a level 2 node of 63, a level 1 node of 1 and a level 0 node of
  // 128, and then the record block.
  if (!open_) return Fail(KVX_INVALID_FILE_FORMAT);
  if (length < 0 || (length > 0 && !data)) return Fail(KVX_INVALID_RECORD_SIZE);
  // A record block holds its length word too: a length whose block size does not fit in 32
  // bits can never be stored, and nothing of the caller's buffer is read.
  if (length > INT32_MAX - 4) return Fail(KVX_CANNOT_EXTEND);
  if (Small_Section(section)) section_pointers_[section] = 0;  // its level-1 node may move
  Digits dg(section, key);
  if (root_ == 0) {
    uint32_t r = New_Node(dg.d[3], 3);
    if (r == 0) return Fail(KVX_CANNOT_EXTEND);
    if (!Switch(0, 0, r)) {
      // The size released must equal the size New_Node allocated, so it is worked out from the
      // same level and digit.
      heap_->Deallocate(r, static_cast<int32_t>(4 + 4 * Capacity(3, dg.d[3] + 1)));
      return Fail(KVX_CANNOT_EXTEND);
    }
  }
  // parent and parent_digit name the entry that refers to node, so that a node which moves can be
  // relinked. At the root there is no such entry and parent is 0.
  uint32_t parent = 0, parent_digit = 0, node = root_;
  for (int level = 3; level >= 0; --level) {
    const uint32_t d = dg.d[level];
    uint32_t n = 0;
    if (!Node_Count(node, n)) return Fail(KVX_INVALID_FILE_FORMAT);
    if (d >= n) {
      // Grow the node so that the digit fits. A node that moves is written whole at its new
      // place, the parent is switched to it, and only then is the old one released.
      uint32_t e = level == 3 ? d + 1 : Capacity(level, d + 1);
      uint32_t g = Grow_Node(node, n, e);
      if (g == 0) return Fail(KVX_CANNOT_EXTEND);
      if (g != node) {
        if (!Switch(parent, parent_digit, g)) {
          heap_->Deallocate(g, static_cast<int32_t>(4 + 4 * e));
          return Fail(KVX_CANNOT_EXTEND);
        }
        heap_->Deallocate(node, static_cast<int32_t>(4 + 4 * n));
      }
      // From here on, node has an entry for d whether it grew, moved or was large enough already.
      node = g;
    }
    uint32_t child = 0;
    if (!Node_Entry(node, d, child)) return Fail(KVX_INVALID_FILE_FORMAT);
    if (level == 0) {
      // An existing record is left as it is; replacing it is the work of Update.
      if (child != 0) return Fail(KVX_RECORD_EXISTS);
      THeap_Address block = heap_->Allocate(4 + length);
      if (block == 0) return Fail(KVX_CANNOT_EXTEND);
      uint32_t b = static_cast<uint32_t>(block);
      // The record is written whole before the index points at it.
      if (!Write_Record(b, data, length) || !Write_U32(node + 4 + 4 * d, b)) {
        heap_->Deallocate(block, 4 + length);
        return Fail(KVX_CANNOT_EXTEND);
      }
      Add_Count_ += 1;
      Bytes_Written_ += static_cast<uint32_t>(length);
      // The new record becomes the lookup shortcut but is not placed in the record cache; a later
      // Read does that.
      Remember(section, key, b);
      return TUEC{KVL_FACILITY, KVX_SUCCESS};
    }
    if (child == 0) {
      // The child is sized for the next digit at once, so the next turn of the loop does not have
      // to grow it.
      child = New_Node(dg.d[level - 1], level - 1);
      if (child == 0) return Fail(KVX_CANNOT_EXTEND);
      // The child is complete and empty before it is linked, so the index stays readable even if a
      // later step of this call fails.
      if (!Switch(node, d, child)) {
        heap_->Deallocate(child, static_cast<int32_t>(4 + 4 * Capacity(level - 1, dg.d[level - 1] + 1)));
        return Fail(KVX_CANNOT_EXTEND);
      }
    }
    parent = node;
    parent_digit = d;
    node = child;
  }
  return Fail(KVX_INVALID_FILE_FORMAT);  // not reached
}

TUEC T4_Level_Index_Kavrel_DRW::Delete(int32_t section, int32_t key) {
  if (!open_) return Fail(KVX_INVALID_FILE_FORMAT);
  uint32_t node = 0, d0 = 0, block = 0, length = 0;
  // Find would give only the record's block; clearing the entry also needs the node and digit that
  // hold it.
  Walk w = Find_Level0(section, key, node, d0);
  if (w == Walk::Damaged) return Fail(KVX_INVALID_FILE_FORMAT);
  if (w == Walk::Missing) return Fail(KVX_RECORD_NOT_FOUND);
  if (!Node_Entry(node, d0, block)) return Fail(KVX_INVALID_FILE_FORMAT);
  if (block == 0) return Fail(KVX_RECORD_NOT_FOUND);
  if (!Record_Length(block, length)) return Fail(KVX_INVALID_FILE_FORMAT);
  // The index lets go of the record before its block is released.
  if (!Write_U32(node + 4 + 4 * d0, 0)) return Fail(KVX_INVALID_FILE_FORMAT);
  heap_->Deallocate(block, static_cast<int32_t>(4 + length));
  Delete_Count_ += 1;
  // The released block may be handed out again for something else, so the shortcut must not keep
  // its address.
  if (key_ptr_ == block || (last_key_ == key && last_section_ == section)) {
    last_key_ = -1;
    key_ptr_ = 0;
  }
  int32_t pos = Cache_Find(section, key);
  // Without this, Read would go on answering the deleted record from memory.
  if (pos >= 0) Cache_Remove(pos);
  return TUEC{KVL_FACILITY, KVX_SUCCESS};
}

TUEC T4_Level_Index_Kavrel_DRW::Update(int32_t section, int32_t key, const void* data,
                                       int32_t length) {
  if (!open_) return Fail(KVX_INVALID_FILE_FORMAT);
  if (length < 0 || (length > 0 && !data)) return Fail(KVX_INVALID_RECORD_SIZE);
  if (length > INT32_MAX - 4) return Fail(KVX_REALLOCATION_FAILED);  // no block that large
  uint32_t node = 0, d0 = 0, block = 0, old_length = 0;
  Walk w = Find_Level0(section, key, node, d0);
  if (w == Walk::Damaged) return Fail(KVX_INVALID_FILE_FORMAT);
  if (w == Walk::Missing) return Fail(KVX_RECORD_NOT_FOUND);
  if (!Node_Entry(node, d0, block)) return Fail(KVX_INVALID_FILE_FORMAT);
  if (block == 0) return Fail(KVX_RECORD_NOT_FOUND);
  if (!Record_Length(block, old_length)) return Fail(KVX_INVALID_FILE_FORMAT);

  // The new value is written whole in a block of its own, the index is switched to it, and only
  // then is the old block released: a crash leaves the old record or the new one, never a mix
  // (also when both would fit in the same units, where the old bytes would otherwise be
  // overwritten in place).
  const int32_t old_bytes = static_cast<int32_t>(4 + old_length), new_bytes = 4 + length;
  // The old block is still allocated at this point, so the heap needs room for both versions for a
  // while.
  THeap_Address fresh = heap_->Allocate(new_bytes);
  heap_->Stats.Reallocations += 1;
  if (fresh == 0) return Fail(KVX_REALLOCATION_FAILED);
  const uint32_t target = static_cast<uint32_t>(fresh);
  // A failed write of the new record skips the switch, so the entry still refers to the old block
  // when the new one is given back.
  if (!Write_Record(target, data, length) || !Switch(node, d0, target)) {
    heap_->Deallocate(fresh, new_bytes);
    return Fail(KVX_REALLOCATION_FAILED);
  }
  heap_->Deallocate(block, old_bytes);
  Update_Count_ += 1;
  Bytes_Written_ += static_cast<uint32_t>(length);
  // This also replaces a shortcut that may still hold the address of the block just released.
  Remember(section, key, target);
  int32_t pos = Cache_Find(section, key);
  if (pos >= 0) {
    // A value too large for a slot drops out of the cache. A smaller one overwrites the cached
    // copy, whose place in the order stays the same.
    if (length > CACHE_DATA_SIZE) {
      Cache_Remove(pos);
    } else {
      T4L_Cache_Slot& slot = slots_[order_[pos]];
      slot.Size = length;
      if (length > 0) std::memcpy(slot.Data, data, static_cast<size_t>(length));
    }
  }
  return TUEC{KVL_FACILITY, KVX_SUCCESS};
}

// --- reading -----------------------------------------------------------------------------

TUEC T4_Level_Index_Kavrel_DRW::Read(int32_t section, int32_t key, void* buffer, int32_t length) {
  if (!open_) return Fail(KVX_INVALID_FILE_FORMAT);
  int32_t pos = Cache_Find(section, key);
  if (pos >= 0) {
    const T4L_Cache_Slot& slot = slots_[order_[pos]];
    // A negative length asks for the whole record, and a longer one is cut to what exists. For a
    // record of 10 bytes, -1 copies 10, 4 copies 4 and 20 copies 10, all with success.
    int32_t n = length < 0 ? slot.Size : std::min(length, slot.Size);
    // A null buffer is accepted when there is nothing to copy.
    if (n > 0 && !buffer) return Fail(KVX_INVALID_RECORD_SIZE);
    Cache_Hits_ += 1;
    if (n > 0) std::memcpy(buffer, slot.Data, static_cast<size_t>(n));
    Cache_Touch(pos);
    return TUEC{KVL_FACILITY, KVX_SUCCESS};
  }
  uint32_t block = 0, e = 0;
  Walk w = Find(section, key, block, e);
  if (w == Walk::Damaged) return Fail(KVX_INVALID_FILE_FORMAT);
  if (w == Walk::Missing) return Fail(KVX_RECORD_NOT_FOUND);
  const int32_t size = static_cast<int32_t>(e);
  const int32_t count = (length < 0 || size < length) ? size : length;
  if (count > 0 && !buffer) return Fail(KVX_INVALID_RECORD_SIZE);
  if (count > 0 && !heap_->Read(block + 4, count, buffer)) return Fail(KVX_INVALID_FILE_FORMAT);
  // Read_Count_ and Bytes_Read_ cover reads that went to the heap; those served from memory raise
  // Cache_Hits_ instead.
  Read_Count_ += 1;
  Bytes_Read_ += static_cast<uint32_t>(count);
  // A partial read is not cached, because a slot's Size is taken as the full record length by
  // Record_Size and later reads. Empty records qualify: their Size of 0 differs from the -1 of a
  // free slot.
  if (count == size && size <= CACHE_DATA_SIZE) Cache_Insert(section, key, buffer, size);
  return TUEC{KVL_FACILITY, KVX_SUCCESS};
}

bool T4_Level_Index_Kavrel_DRW::Record_Exists(int32_t section, int32_t key) {
  if (!open_) return false;
  // A hit here or in Record_Size does not move the entry to the front; only Read does that.
  if (Cache_Find(section, key) >= 0) {
    Cache_Hits_ += 1;
    return true;
  }
  uint32_t block = 0, length = 0;
  return Find(section, key, block, length) == Walk::Found;
}

int32_t T4_Level_Index_Kavrel_DRW::Record_Size(int32_t section, int32_t key) {
  if (!open_) return -1;
  int32_t pos = Cache_Find(section, key);
  if (pos >= 0) {
    Cache_Hits_ += 1;
    return slots_[order_[pos]].Size;
  }
  uint32_t block = 0, length = 0;
  // An empty record answers 0, while a missing or damaged one answers -1.
  if (Find(section, key, block, length) != Walk::Found) return -1;
  return static_cast<int32_t>(length);
}

// --- first and last ----------------------------------------------------------------------

int32_t T4_Level_Index_Kavrel_DRW::Scan_Two_Levels(uint32_t node, bool first) {
  // Serves levels 3 and 2 for sections and levels 1 and 0 for keys, since both pairs split a
  // number the same way. The order is that of the unsigned value, so negative numbers come after
  // positive ones.
  std::vector<uint32_t> upper, lower;
  if (!Node_Entries(node, upper)) return -1;
  const int64_t nu = static_cast<int64_t>(upper.size());
  for (int64_t k = 0; k < nu; ++k) {
    int64_t i = first ? k : nu - 1 - k;
    // A lower node that cannot be read is passed over like an absent one, and the scan goes on
    // with the next.
    if (upper[i] == 0 || !Node_Entries(upper[i], lower)) continue;
    const int64_t nl = static_cast<int64_t>(lower.size());
    for (int64_t m = 0; m < nl; ++m) {
      int64_t j = first ? m : nl - 1 - m;
      // The two positions are the number's digits: i = 1 and j = 4464 give 70000. The step through
      // uint32_t brings values from 2147483648 up back as negative numbers.
      if (lower[j] != 0) return static_cast<int32_t>(static_cast<uint32_t>(i * 65536 + j));
    }
  }
  return -1;
}

int32_t T4_Level_Index_Kavrel_DRW::Scan_Section(bool first) {
  if (!open_ || root_ == 0) return -1;
  // A section counts as present while its level 2 entry is set. Delete clears only level 0
  // entries, so a section stays listed after its last record is gone.
  return Scan_Two_Levels(root_, first);
}

T4_Level_Index_Kavrel_DRW::Walk T4_Level_Index_Kavrel_DRW::Level1_Node(int32_t section,
                                                                       uint32_t& node) {
  node = 0;
  // Takes the upper two steps of the walk in Find_Level0 and shares its remembered nodes, so Add's
  // reset of a section's pointer covers both.
  if (Small_Section(section) && section_pointers_[section] != 0) {
    node = section_pointers_[section];
    return Walk::Found;
  }
  Digits dg(section, 0);
  uint32_t n = root_;
  for (int level = 3; level >= 2; --level) {
    if (n == 0) return Walk::Missing;
    uint32_t count = 0, entry = 0;
    if (!Node_Count(n, count)) return Walk::Damaged;
    if (dg.d[level] >= count) return Walk::Missing;
    if (!Node_Entry(n, dg.d[level], entry)) return Walk::Damaged;
    n = entry;
  }
  // n may be 0 here, which the array treats as not known, so a section added later is still found.
  if (Small_Section(section)) section_pointers_[section] = n;
  node = n;
  return n ? Walk::Found : Walk::Missing;
}

int32_t T4_Level_Index_Kavrel_DRW::Scan_Key(int32_t section, bool first) {
  if (!open_) return -1;
  uint32_t l1 = 0;
  if (Level1_Node(section, l1) != Walk::Found) return -1;
  return Scan_Two_Levels(l1, first);
}

int32_t T4_Level_Index_Kavrel_DRW::First_Section() { return Scan_Section(true); }
int32_t T4_Level_Index_Kavrel_DRW::Last_Section() { return Scan_Section(false); }
int32_t T4_Level_Index_Kavrel_DRW::First_Key(int32_t section) { return Scan_Key(section, true); }
int32_t T4_Level_Index_Kavrel_DRW::Last_Key(int32_t section) { return Scan_Key(section, false); }

// --- record cache ------------------------------------------------------------------------

void T4_Level_Index_Kavrel_DRW::Cache_Clear() {
  // Size -1 marks a free slot. order_ needs no reset, because with every slot free its arrangement
  // has no meaning.
  for (auto& slot : slots_) slot.Size = -1;
}

int32_t T4_Level_Index_Kavrel_DRW::Cache_Count() const {
  // Used slots always stand before free ones in order_, so counting can stop at the first free
  // slot. The last position is outside the range that the cache operations use.
  int32_t n = 0;
  while (n < CACHE_SLOTS - 1 && slots_[order_[n]].Size != -1) ++n;
  return n;
}

int32_t T4_Level_Index_Kavrel_DRW::Cache_Find(int32_t section, int32_t key) const {
  for (int32_t p = 0; p < CACHE_SLOTS - 1; ++p) {
    const T4L_Cache_Slot& slot = slots_[order_[p]];
    // Relies on the same rule: nothing used can follow a free slot.
    if (slot.Size == -1) break;
    if (slot.Section == section && slot.Key == key) return p;
  }
  return -1;
}

void T4_Level_Index_Kavrel_DRW::Cache_Touch(int32_t position) {
  // Moves one slot number to the front and shifts those before it back by one: with position 3,
  // the order 0 1 2 3 becomes 3 0 1 2.
  std::rotate(order_.begin(), order_.begin() + position, order_.begin() + position + 1);
}

void T4_Level_Index_Kavrel_DRW::Cache_Insert(int32_t section, int32_t key, const void* data,
                                             int32_t size) {
  // The entry in the last usable slot drops out and every other moves one back.
  std::rotate(order_.begin(), order_.begin() + (CACHE_SLOTS - 2), order_.begin() + (CACHE_SLOTS - 1));
  // The slot brought to the front is the one that was least recently used, and its old contents
  // are overwritten. The caller must have found the pair absent and the size within
  // CACHE_DATA_SIZE.
  T4L_Cache_Slot& slot = slots_[order_[0]];
  slot.Section = section;
  slot.Key = key;
  slot.Size = size;
  if (size > 0) std::memcpy(slot.Data, data, static_cast<size_t>(size));
}

void T4_Level_Index_Kavrel_DRW::Cache_Remove(int32_t position) {
  // The entries behind the removed one move forward and its slot goes to the last usable position,
  // where it is marked free. This keeps the used slots together at the front.
  std::rotate(order_.begin() + position, order_.begin() + position + 1,
              order_.begin() + (CACHE_SLOTS - 1));
  slots_[order_[CACHE_SLOTS - 2]].Size = -1;
}

// --- error interface, unit, exports ------------------------------------------------------

const char* TKVL_EI::Get_Text(uint32_t code) {
  // The position in this table is the error code, so the order of the texts must follow the codes
  // 0 to 7.
  static const char* const texts[] = {"Success",
                                      "Invalid record size",
                                      "Record already exists",
                                      "Record not found",
                                      "Cannot extend",
                                      "Advanced version",
                                      "Invalid file format",
                                      "Cannot initialize file"};
  if (code <= 7)
    Copy_Text(text_, sizeof text_, texts[code]);
  else
    Copy_Text(text_, sizeof text_,
              "Unknown error code " + std::to_string(static_cast<int32_t>(code)));
  // The text lives in this object and is replaced by the next call.
  return text_;
}

void KVL_Unit_Initialize() {
  Kvx_Trace("Entering KVL.initialization");
  kvl_interface = new TKVL_EI();
  // A refused registration leaves the pointer null, so finalization has nothing to undo.
  if (!foundation::Register_Error_Interface(kvl_interface)) {
    delete kvl_interface;
    kvl_interface = nullptr;
  }
  Kvx_Trace("Exiting KVL.initialization");
}

void KVL_Unit_Finalize() {
  Kvx_Trace("Entering KVL.finalization");
  if (kvl_interface) {
    // The registration is withdrawn only if it still refers to this object, and before the object
    // is deleted, so the registry keeps no pointer to freed memory.
    if (foundation::Find_Error_Interface(17) == kvl_interface)
      foundation::Unregister_Error_Interface(17);
    delete kvl_interface;
    kvl_interface = nullptr;
  }
  Kvx_Trace("Exiting KVL.finalization");
}

TKavrel_DB* Open_Database(const char* file_name, uint32_t flags, TUEC* status) {
  TUEC local{0, 0};
  // A caller may pass a null status; the result then goes to a local variable and is dropped.
  TUEC& st = status ? *status : local;
  try {
    // An object is returned even when opening failed, so a caller must look at the status and not
    // only at the pointer, and terminate the object either way. Null is returned only after an
    // exception.
    return new T4_Level_Index_Kavrel_DRW(file_name, flags, st);
  } catch (const std::bad_alloc&) {
    st = TUEC{FACILITY_RUNTIME_IO, platform::ERR_NOT_ENOUGH_MEMORY};
  } catch (...) {
    st = TUEC{KVL_FACILITY, KVX_CANNOT_INITIALIZE};
  }
  return nullptr;
}

void Create_Database(TUEC* status, const char* file_name, int32_t size) {
  TUEC local{0, 0};
  TUEC& st = status ? *status : local;
  st = TUEC{KVL_FACILITY, 0};
  try {
    if (!file_name || !*file_name) {
      st.Code = platform::ERR_FILE_NOT_FOUND;
      return;
    }
    {
      // A file that another handle has open is refused (a sharing violation), so the journal
      // beside it, discarded while the file is held, is never a live writer's.
      platform::File file;
      uint32_t err = 0;
      if (!file.open(file_name, platform::ACCESS_READ_WRITE, platform::SHARE_NONE,
                     platform::CREATE_ALWAYS, &err)) {
        st.Code = err ? err : platform::ERR_GEN_FAILURE;
        return;
      }
      // The file is made anew: a journal of the old one beside it must never be applied to it.
      TUndo_Journal::Discard(file_name);
    }
    // Without a size the file is left empty, and the first open formats it. The exclusive handle
    // belongs to the block above, so it does not stand in the way of the open below.
    if (size <= 0) return;
    TUEC open_status{0, 0};
    auto* db = new T4_Level_Index_Kavrel_DRW(file_name, 0, open_status);
    if (open_status.Code != 0 || !db->Heap()) {
      // The new file could not be initialized: say why rather than report success.
      st = open_status.Code != 0 ? open_status : TUEC{KVL_FACILITY, KVX_CANNOT_INITIALIZE};
    } else {
      // The block is allocated only to find out whether the heap can provide size bytes, and it is
      // released at once.
      THeap_Address a = db->Heap()->Allocate(size);
      if (a == 0) {
        st = TUEC{KVL_FACILITY, KVX_CANNOT_EXTEND};
      } else {
        db->Heap()->Deallocate(a, size);
        st = TUEC{KVL_FACILITY, 0};
      }
    }
    // Reached after success and failure alike, so the object does not outlive this call.
    db->Terminate();
  } catch (const std::bad_alloc&) {
    st = TUEC{FACILITY_RUNTIME_IO, platform::ERR_NOT_ENOUGH_MEMORY};
  } catch (...) {
    st = TUEC{KVL_FACILITY, KVX_CANNOT_INITIALIZE};
  }
}

}  // namespace kvx
