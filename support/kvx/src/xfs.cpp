#include "xfs.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/file_search.h"
#include "foundation/text_filter.h"
#include "foundation/trace.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace kvx {

namespace {

using Block = std::array<uint8_t, XFS_BLOCK>;

// Offsets in the root block, the volume entry and a directory entry.
constexpr int ROOT_VOLUME_ENTRY = 64, ROOT_RESOLUTION = 68;
constexpr int VOLUME_ROOT_DIRECTORY = 128;
constexpr int LOCK_DAY = 158, LOCK_TIME = 162, LOCK_MODULE = 174, LOCK_SERIAL = 182;
constexpr int LAST_DAY = 170, LAST_MODULE = 178, LAST_SERIAL = 186;
constexpr int E_ALLOCATED = 132, E_ATTRIBUTES = 188, E_BLOCK_SIZE = 192, E_SIZE = 196,
              E_DIRECTORY_BLOCK = 200, E_ALLOCATED_2 = 204, E_FIRST = 228, E_LEFT = 238,
              E_RIGHT = 242, E_PARENT = 246;
constexpr int TIME_OFFSETS[5] = {152, 144, 160, 168, 176};  // kinds 0 to 4
constexpr int INDEX_SLOTS = 63, INDEX_NEXT = 252;
constexpr uint32_t ATTR_DIRECTORY = 1;
constexpr int MAX_NAME = 127;

uint32_t Get32(const uint8_t* b, int at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
void Put32(uint8_t* b, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* b, int at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
uint16_t Get16(const uint8_t* b, int at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::string Entry_Name(const uint8_t* b) {
  size_t n = std::min<size_t>(b[0], MAX_NAME);
  return std::string(reinterpret_cast<const char*>(b + 1), n);
}
void Set_Entry_Name(uint8_t* b, std::string_view name) {
  size_t n = std::min<size_t>(name.size(), MAX_NAME);
  b[0] = static_cast<uint8_t>(n);
  std::memset(b + 1, 0, MAX_NAME);
  std::memcpy(b + 1, name.data(), n);
}

int Compare_Names(std::string_view a, std::string_view b) {
  std::string ua = platform::ascii_upper(a), ub = platform::ascii_upper(b);
  return ua < ub ? -1 : (ua == ub ? 0 : 1);
}

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string Join(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) path += "\\" + parts[i];
  return path;
}

// '?' matches one character, '*' the rest of the name; letters match in either case.
bool Name_Matches(std::string_view mask, std::string_view name) {
  size_t i = 0;
  for (; i < mask.size(); ++i) {
    if (mask[i] == '*') return true;
    if (i >= name.size()) return false;
    if (mask[i] != '?' && platform::ascii_upper(mask[i]) != platform::ascii_upper(name[i]))
      return false;
  }
  return i == name.size();
}

// A date and time packed in the DOS manner.
uint32_t Now_Stamp() {
  platform::LocalTime t = platform::local_time();
  return (static_cast<uint32_t>(std::max(t.year - 1980, 0)) << 25) |
         (static_cast<uint32_t>(t.month) << 21) | (static_cast<uint32_t>(t.day) << 16) |
         (static_cast<uint32_t>(t.hour) << 11) | (static_cast<uint32_t>(t.minute) << 5) |
         static_cast<uint32_t>(t.second / 2);
}

int64_t Days_From_Civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

void Lock_Clock(uint32_t& day, uint32_t& hundredths) {
  platform::LocalTime t = platform::local_time();
  day = static_cast<uint32_t>(Days_From_Civil(t.year, t.month, t.day) -
                              Days_From_Civil(1899, 12, 30));
  hundredths = static_cast<uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 +
                                     t.millisecond / 10);
}

// --- making and ending ---------------------------------------------------------------------

TXFile_System::TXFile_System(uint32_t options) : options_(options) {
  serial_ = foundation::Next_Serial_Number();
  module_ = platform::process_id();
}

TXFile_System::TXFile_System(std::string_view volume_path, uint32_t options)
    : TXFile_System(options) {
  Mount(volume_path, options);
}

TXFile_System::~TXFile_System() { Done(); }

void TXFile_System::Done() {
  for (size_t i = files_.size(); i-- > 0;) files_[i].Used = false;
  files_.clear();
  if (heap_) {
    heap_->Done();
    delete heap_;
    heap_ = nullptr;
  }
  volume_entry_ = root_entry_ = 0;
}

bool TXFile_System::Fail(uint32_t code) {
  error_ = foundation::TError_Pair{FS_FACILITY, code};
  return false;
}

bool TXFile_System::Ok() {
  error_ = foundation::TError_Pair{FS_FACILITY, 0};
  return true;
}

void TXFile_System::Get_Error(foundation::TError_Pair& pair) { pair = error_; }

bool TXFile_System::Need_Volume(bool changing) {
  if (!heap_ || !root_entry_) return Fail(XFS_INVALID_DEVICE);
  if (changing && (options_ & XFS_OPTION_READ_ONLY)) return Fail(XFS_READ_ONLY);
  return true;
}

bool TXFile_System::Plausible(uint32_t address) const {
  return heap_ && heap_->Block_Plausible(address, XFS_BLOCK);
}

bool TXFile_System::Read_Block(uint32_t address, uint8_t* block) {
  if (!Plausible(address) || !heap_->Read(address, XFS_BLOCK, block)) return Fail(XFS_CORRUPTION);
  return true;
}

bool TXFile_System::Write_Block(uint32_t address, const uint8_t* block) {
  if (!Plausible(address) || !heap_->Write(address, XFS_BLOCK, block)) return Fail(XFS_CORRUPTION);
  return true;
}

uint32_t TXFile_System::New_Block() {
  THeap_Address a = heap_->Allocate(XFS_BLOCK);
  if (a == 0) {
    Fail(XFS_NO_ROOM);
    return 0;
  }
  static const Block zeros{};
  if (!heap_->Write(a, XFS_BLOCK, zeros.data())) {
    heap_->Deallocate(a, XFS_BLOCK);
    Fail(XFS_CORRUPTION);
    return 0;
  }
  return static_cast<uint32_t>(a);
}

bool TXFile_System::Mount(std::string_view volume_path, uint32_t options) {
  Done();
  options_ = options;
  int32_t resolution = XFS_BLOCK;
  for (int attempt = 0; attempt < 2; ++attempt) {
    TUEC status{0, 0};
    heap_ = new TFile_Handle();
    bool made = heap_->Create(resolution, new TMemory_Heap(), status, volume_path,
                              (options & XFS_OPTION_NO_GROWTH) ? uint32_t{FH_OPTION_NO_EXTENSION} : 0u);
    heap_->Own_Allocator = true;
    if (!made) {
      Done();
      error_ = foundation::TError_Pair{status.Facility, status.Code};
      return false;
    }
    step_limit_ = heap_->Data_End() / heap_->Resolution + 16;
    if (heap_->Data_End() == 0) return Ok();  // an empty volume file: not formatted yet
    std::vector<uint8_t> root(static_cast<size_t>(heap_->Resolution));
    if (!heap_->Read_Root(root.data())) {
      Done();
      return Fail(XFS_CORRUPTION);
    }
    uint32_t named = Get16(root.data(), ROOT_RESOLUTION);
    if (static_cast<int32_t>(named) != heap_->Resolution && attempt == 0 && named >= XFS_BLOCK &&
        (named & (named - 1)) == 0) {
      // The volume was made with another resolution: open it again with that one.
      resolution = static_cast<int32_t>(named);
      Done();
      continue;
    }
    volume_entry_ = Get32(root.data(), ROOT_VOLUME_ENTRY);
    Block v{}, r{};
    if (static_cast<int32_t>(named) != heap_->Resolution ||
        volume_entry_ < static_cast<uint32_t>(heap_->Resolution) || !Read_Block(volume_entry_, v.data()) ||
        !Read_Block(Get32(v.data(), VOLUME_ROOT_DIRECTORY), r.data()) ||
        !(Get32(r.data(), E_ATTRIBUTES) & ATTR_DIRECTORY)) {
      Done();
      return Fail(XFS_CORRUPTION);
    }
    root_entry_ = Get32(v.data(), VOLUME_ROOT_DIRECTORY);
    return Ok();
  }
  Done();
  return Fail(XFS_CORRUPTION);
}

bool TXFile_System::Create_Volume(std::string_view path, std::string_view label, uint32_t flags) {
  Done();
  {
    platform::File file;
    uint32_t err = 0;
    if (!file.open(path, platform::ACCESS_READ_WRITE, platform::SHARE_NONE,
                   platform::CREATE_ALWAYS, &err)) {
      error_ = foundation::TError_Pair{FACILITY_RUNTIME_IO, err ? err : platform::ERR_GEN_FAILURE};
      return false;
    }
  }
  return Mount(path, flags) && Format(label);
}

bool TXFile_System::Format(std::string_view label) {
  if (!heap_) return Fail(XFS_INVALID_DEVICE);
  if (options_ & XFS_OPTION_READ_ONLY) return Fail(XFS_READ_ONLY);
  // Only a volume file that holds nothing yet is formatted (a formatted one keeps its data).
  if (root_entry_ || heap_->Data_End() != 0) return Fail(XFS_ILLEGAL_OPERATION);
  if (label.size() > MAX_NAME) return Fail(XFS_NAME_SIZE);
  std::vector<uint8_t> root(static_cast<size_t>(heap_->Resolution), 0);
  if (!heap_->Write_Root(root.data())) return Fail(XFS_NO_ROOM);
  step_limit_ = heap_->Data_End() / heap_->Resolution + 16;
  uint32_t volume = New_Block(), directory = volume ? New_Block() : 0,
           head = directory ? New_Block() : 0;
  if (!head) return false;
  Block v{}, d{};
  Set_Entry_Name(v.data(), label);
  Put32(v.data(), VOLUME_ROOT_DIRECTORY, directory);
  Put16(v.data(), 140, 0);
  Put16(v.data(), 142, 1);
  Put16(d.data(), 128, 1);
  Put16(d.data(), 130, 1);
  Put32(d.data(), E_ATTRIBUTES, ATTR_DIRECTORY);
  Put32(d.data(), E_BLOCK_SIZE, XFS_BLOCK);
  Put32(d.data(), E_ALLOCATED, XFS_BLOCK);
  Put32(d.data(), E_ALLOCATED_2, XFS_BLOCK);
  Put32(d.data(), E_DIRECTORY_BLOCK, XFS_BLOCK);
  Put32(d.data(), E_FIRST, head);
  for (int off : TIME_OFFSETS) Put32(d.data(), off, Now_Stamp());
  Put32(root.data(), ROOT_VOLUME_ENTRY, volume);
  Put16(root.data(), ROOT_RESOLUTION, static_cast<uint16_t>(heap_->Resolution));
  // The volume commits as soon as it is whole: until then it does not hold together, and the
  // undo journal takes a file stopped on the way back to empty.
  if (!Write_Block(volume, v.data()) || !Write_Block(directory, d.data()) ||
      !heap_->Write_Root(root.data()) || !heap_->Sync())
    return Fail(XFS_CORRUPTION);
  volume_entry_ = volume;
  root_entry_ = directory;
  step_limit_ = heap_->Data_End() / heap_->Resolution + 16;
  return Ok();
}

// --- lookup and the directory trees --------------------------------------------------------

bool TXFile_System::Find_Child(uint32_t directory, std::string_view name, uint32_t& entry) {
  entry = 0;
  Block d{}, n{};
  if (!Read_Block(directory, d.data())) return false;
  if (!(Get32(d.data(), E_ATTRIBUTES) & ATTR_DIRECTORY)) return Fail(XFS_NOT_DIRECTORY);
  if (!Read_Block(Get32(d.data(), E_FIRST), n.data())) return false;
  uint32_t node = Get32(n.data(), E_RIGHT);
  for (int64_t steps = 0; node != 0; ++steps) {
    if (steps > step_limit_ || !Read_Block(node, n.data())) return Fail(XFS_CORRUPTION);
    int c = Compare_Names(name, Entry_Name(n.data()));
    if (c == 0) {
      entry = node;
      return Ok();
    }
    node = Get32(n.data(), c < 0 ? E_LEFT : E_RIGHT);
  }
  return Ok();  // not there: entry stays 0
}

bool TXFile_System::Lookup(std::string_view path, uint32_t& entry, uint32_t& directory,
                           std::string& last) {
  entry = root_entry_;
  directory = 0;
  last.clear();
  std::vector<std::string> parts = Components(path);
  for (size_t i = 0; i < parts.size(); ++i) {
    uint32_t child = 0;
    if (!Find_Child(entry, parts[i], child)) return false;
    if (child == 0) return Fail(i + 1 == parts.size() ? XFS_LOOKUP_FAILED : XFS_DIRECTORY_LOOKUP);
    directory = entry;
    entry = child;
    last = parts[i];
  }
  return Ok();
}

bool TXFile_System::Insert(uint32_t head, std::string_view name, uint8_t* block,
                           uint32_t& address) {
  if (head == 0) return Fail(XFS_ADD_ERROR);
  Block n{};
  uint32_t node = head;
  bool to_left = false;
  for (int64_t steps = 0;; ++steps) {
    if (steps > step_limit_ || !Read_Block(node, n.data())) return Fail(XFS_CORRUPTION);
    int c = Compare_Names(name, Entry_Name(n.data()));
    if (c == 0) return Fail(XFS_DUPLICATE);
    to_left = c < 0;
    uint32_t next = Get32(n.data(), to_left ? E_LEFT : E_RIGHT);
    if (next == 0) break;
    node = next;
  }
  uint32_t fresh = New_Block();
  if (!fresh) return false;
  Put32(block, E_LEFT, 0);
  Put32(block, E_RIGHT, 0);
  Put32(block, E_PARENT, node);
  // The entry is written whole before its parent links to it.
  if (!Write_Block(fresh, block)) return false;
  Put32(n.data(), to_left ? E_LEFT : E_RIGHT, fresh);
  if (!Write_Block(node, n.data())) return false;
  address = fresh;
  return Ok();
}

bool TXFile_System::Remove(uint32_t address) {
  Block e{}, p{}, x{};
  if (!Read_Block(address, e.data())) return false;
  const uint32_t parent = Get32(e.data(), E_PARENT), left = Get32(e.data(), E_LEFT),
                 right = Get32(e.data(), E_RIGHT);
  if (!Read_Block(parent, p.data())) return false;
  int side = Get32(p.data(), E_LEFT) == address ? E_LEFT
             : Get32(p.data(), E_RIGHT) == address ? E_RIGHT
                                                   : 0;
  if (side == 0) return Fail(XFS_CORRUPTION);
  uint32_t replacement = right;
  if (left != 0) {
    replacement = left;
    if (right != 0) {
      // The right subtree hangs below the rightmost node of the left subtree.
      uint32_t last = left;
      for (int64_t steps = 0;; ++steps) {
        if (steps > step_limit_ || !Read_Block(last, x.data())) return Fail(XFS_CORRUPTION);
        uint32_t next = Get32(x.data(), E_RIGHT);
        if (next == 0) break;
        last = next;
      }
      Put32(x.data(), E_RIGHT, right);
      if (!Write_Block(last, x.data()) || !Read_Block(right, x.data())) return false;
      Put32(x.data(), E_PARENT, last);
      if (!Write_Block(right, x.data())) return false;
    }
  }
  if (replacement != 0) {
    if (!Read_Block(replacement, x.data())) return false;
    Put32(x.data(), E_PARENT, parent);
    if (!Write_Block(replacement, x.data())) return false;
  }
  Put32(p.data(), side, replacement);
  if (!Write_Block(parent, p.data())) return false;
  heap_->Deallocate(address, XFS_BLOCK);
  return Ok();
}

bool TXFile_System::Directory_Empty(uint32_t directory, bool& empty) {
  Block d{}, h{};
  if (!Read_Block(directory, d.data()) || !Read_Block(Get32(d.data(), E_FIRST), h.data()))
    return false;
  empty = Get32(h.data(), E_RIGHT) == 0;
  return true;
}

// --- file contents -------------------------------------------------------------------------

bool TXFile_System::Data_Block(const uint8_t* entry, int64_t index, uint32_t& address) {
  uint32_t ix = Get32(entry, E_FIRST);
  Block b{};
  for (int64_t k = index / INDEX_SLOTS;; --k) {
    if (ix == 0) return Fail(XFS_LOOKUP_FAILED);
    if (!Read_Block(ix, b.data())) return false;
    if (k == 0) break;
    if (index / INDEX_SLOTS - k > step_limit_) return Fail(XFS_CORRUPTION);
    ix = Get32(b.data(), INDEX_NEXT);
  }
  address = Get32(b.data(), static_cast<int>(4 * (index % INDEX_SLOTS)));
  if (address == 0) return Fail(XFS_LOOKUP_FAILED);
  if (!Plausible(address)) return Fail(XFS_CORRUPTION);
  return true;
}

bool TXFile_System::Resize(uint32_t address, uint8_t* entry, int64_t size) {
  if (size < 0 || size > 0x7FFFFFFF) return Fail(XFS_NO_ROOM);
  if (Get32(entry, E_BLOCK_SIZE) != XFS_BLOCK) return Fail(XFS_CORRUPTION);
  const int64_t have = (int64_t{Get32(entry, E_ALLOCATED)} + XFS_BLOCK - 1) / XFS_BLOCK;
  const int64_t want = (size + XFS_BLOCK - 1) / XFS_BLOCK;
  if (have > step_limit_ * INDEX_SLOTS) return Fail(XFS_CORRUPTION);
  // The chain of index blocks as far as it is needed.
  std::vector<uint32_t> chain;
  std::vector<Block> blocks;
  const int64_t chain_needed = (std::max(have, want) + INDEX_SLOTS - 1) / INDEX_SLOTS;
  for (uint32_t ix = Get32(entry, E_FIRST); ix != 0 && static_cast<int64_t>(chain.size()) < chain_needed;) {
    Block b{};
    if (!Read_Block(ix, b.data())) return false;
    chain.push_back(ix);
    blocks.push_back(b);
    ix = Get32(b.data(), INDEX_NEXT);
  }
  if (static_cast<int64_t>(chain.size()) * INDEX_SLOTS < have) return Fail(XFS_CORRUPTION);
  std::vector<bool> changed(chain.size(), false);
  int64_t count = have;
  bool ok = true;
  for (; count < want && ok; ++count) {
    size_t k = static_cast<size_t>(count / INDEX_SLOTS);
    if (k == chain.size()) {
      uint32_t ix = New_Block();
      if (!ix) {
        ok = false;
        break;
      }
      if (k == 0) {
        Put32(entry, E_FIRST, ix);
      } else {
        Put32(blocks[k - 1].data(), INDEX_NEXT, ix);
        changed[k - 1] = true;
      }
      chain.push_back(ix);
      blocks.push_back(Block{});
      changed.push_back(true);
    }
    uint32_t data = New_Block();
    if (!data) {
      ok = false;
      break;
    }
    Put32(blocks[k].data(), static_cast<int>(4 * (count % INDEX_SLOTS)), data);
    changed[k] = true;
  }
  for (; count > want; --count) {
    size_t k = static_cast<size_t>((count - 1) / INDEX_SLOTS);
    int slot = static_cast<int>(4 * ((count - 1) % INDEX_SLOTS));
    uint32_t data = Get32(blocks[k].data(), slot);
    if (data && Plausible(data)) heap_->Deallocate(data, XFS_BLOCK);
    Put32(blocks[k].data(), slot, 0);
    changed[k] = true;
  }
  // Index blocks past the last data block are released.
  size_t keep = static_cast<size_t>((count + INDEX_SLOTS - 1) / INDEX_SLOTS);
  if (keep < chain.size()) {
    for (size_t k = keep; k < chain.size(); ++k) heap_->Deallocate(chain[k], XFS_BLOCK);
    if (keep == 0)
      Put32(entry, E_FIRST, 0);
    else {
      Put32(blocks[keep - 1].data(), INDEX_NEXT, 0);
      changed[keep - 1] = true;
    }
    chain.resize(keep);
  }
  for (size_t k = 0; k < chain.size(); ++k)
    if (changed[k] && !Write_Block(chain[k], blocks[k].data())) return false;
  const uint32_t allocated = static_cast<uint32_t>(count * XFS_BLOCK);
  Put32(entry, E_ALLOCATED, allocated);
  Put32(entry, E_ALLOCATED_2, allocated);
  if (ok) Put32(entry, E_SIZE, static_cast<uint32_t>(size));
  if (!Write_Block(address, entry)) return false;
  return ok ? Ok() : Fail(XFS_NO_ROOM);
}

// --- open files ----------------------------------------------------------------------------

TXFile_System::Open_File* TXFile_System::Checked(int32_t handle) {
  if (handle == 0) {
    Fail(XFS_UNOPENED);
    return nullptr;
  }
  if (handle < 0 || handle > static_cast<int32_t>(files_.size()) || !files_[handle - 1].Used) {
    Fail(XFS_INVALID_HANDLE);
    return nullptr;
  }
  return &files_[static_cast<size_t>(handle - 1)];
}

int32_t TXFile_System::Open(std::string_view name, uint32_t) {
  if (!Need_Volume(false)) return 0;
  uint32_t entry = 0, directory = 0;
  std::string last;
  if (!Lookup(name, entry, directory, last)) return 0;
  files_.push_back(Open_File{std::string(name), entry, true});
  Ok();
  return static_cast<int32_t>(files_.size());
}

void TXFile_System::Close(int32_t handle) {
  if (!Checked(handle)) return;
  files_[static_cast<size_t>(handle - 1)] = Open_File{};
  while (!files_.empty() && !files_.back().Used) files_.pop_back();
  Ok();
}

void TXFile_System::Name(int32_t handle, std::string& name) {
  if (Open_File* f = Checked(handle)) {
    name = f->Name;
    Ok();
  }
}

bool TXFile_System::Make_Entry(std::string_view path, bool directory, uint32_t& address) {
  std::vector<std::string> parts = Components(path);
  if (parts.empty()) return Fail(XFS_NAME_SIZE);
  if (uint32_t code = Valid_Name(parts.back())) return Fail(code);
  if (heap_->Available() <= 255) return Fail(XFS_NO_ROOM);
  uint32_t parent = 0, grand = 0;
  std::string last;
  if (!Lookup(Join(parts, parts.size() - 1), parent, grand, last)) return false;
  Block p{}, e{};
  if (!Read_Block(parent, p.data())) return false;
  if (!(Get32(p.data(), E_ATTRIBUTES) & ATTR_DIRECTORY)) return Fail(XFS_NOT_DIRECTORY);
  Set_Entry_Name(e.data(), parts.back());
  Put16(e.data(), 128, 1);
  Put16(e.data(), 130, 1);
  Put32(e.data(), E_BLOCK_SIZE, XFS_BLOCK);
  for (int off : TIME_OFFSETS) Put32(e.data(), off, Now_Stamp());
  if (!Insert(Get32(p.data(), E_FIRST), parts.back(), e.data(), address)) return false;
  if (directory) {
    if (!Read_Block(address, e.data())) return false;
    return Set_Directory(address, e.data(), true);
  }
  return Ok();
}

bool TXFile_System::Set_Directory(uint32_t address, uint8_t* entry, bool directory) {
  const bool is_directory = Get32(entry, E_ATTRIBUTES) & ATTR_DIRECTORY;
  if (directory == is_directory) return Ok();
  if (directory) {
    if (Get32(entry, E_SIZE) != 0 || Get32(entry, E_FIRST) != 0) return Fail(XFS_FILE_NOT_EMPTY);
    uint32_t head = New_Block();
    if (!head) return false;
    Put32(entry, E_FIRST, head);
    Put32(entry, E_ATTRIBUTES, Get32(entry, E_ATTRIBUTES) | ATTR_DIRECTORY);
    Put32(entry, E_ALLOCATED, XFS_BLOCK);
    Put32(entry, E_ALLOCATED_2, XFS_BLOCK);
    Put32(entry, E_DIRECTORY_BLOCK, XFS_BLOCK);
  } else {
    bool empty = false;
    if (!Directory_Empty(address, empty)) return false;
    if (!empty) return Fail(XFS_DIRECTORY_NOT_EMPTY);
    heap_->Deallocate(Get32(entry, E_FIRST), XFS_BLOCK);
    Put32(entry, E_FIRST, 0);
    Put32(entry, E_ATTRIBUTES, Get32(entry, E_ATTRIBUTES) & ~ATTR_DIRECTORY);
    Put32(entry, E_ALLOCATED, 0);
    Put32(entry, E_ALLOCATED_2, 0);
    Put32(entry, E_DIRECTORY_BLOCK, 0);
  }
  return Write_Block(address, entry) && Ok();
}

int32_t TXFile_System::Create(std::string_view name, uint32_t mode) {
  if (!Need_Volume(true)) return 0;
  uint32_t entry = 0, directory = 0;
  std::string last;
  if (Lookup(name, entry, directory, last)) {
    if (entry == root_entry_) return Fail(XFS_ILLEGAL_OPERATION), 0;
    Block e{};
    if (!Read_Block(entry, e.data())) return 0;
    if (Get32(e.data(), E_ATTRIBUTES) & ATTR_DIRECTORY) return Fail(XFS_ILLEGAL_OPERATION), 0;
    if (!Resize(entry, e.data(), 0)) return 0;  // an existing file is emptied
  } else if (error_.Code != XFS_LOOKUP_FAILED || !Make_Entry(name, false, entry)) {
    return 0;
  }
  return Open(name, mode);
}

void TXFile_System::Erase(std::string_view name) {
  if (!Need_Volume(true)) return;
  uint32_t entry = 0, directory = 0;
  std::string last;
  if (!Lookup(name, entry, directory, last)) return;
  if (entry == root_entry_) return (void)Fail(XFS_ILLEGAL_OPERATION);
  for (const Open_File& f : files_)
    if (f.Used && f.Address == entry) return (void)Fail(XFS_PROTECTION);
  Block e{};
  if (!Read_Block(entry, e.data())) return;
  if (Get32(e.data(), E_ATTRIBUTES) & ATTR_DIRECTORY) {
    bool empty = false;
    if (!Directory_Empty(entry, empty)) return;
    if (!empty) return (void)Fail(XFS_DIRECTORY_NOT_EMPTY);
    heap_->Deallocate(Get32(e.data(), E_FIRST), XFS_BLOCK);
  } else if (!Resize(entry, e.data(), 0)) {
    return;
  }
  if (Remove(entry)) Ok();
}

void TXFile_System::Rename(std::string_view old_name, std::string_view new_name) {
  if (!Need_Volume(true)) return;
  uint32_t entry = 0, directory = 0, other = 0, other_dir = 0;
  std::string last;
  if (!Lookup(old_name, entry, directory, last)) return;
  if (entry == root_entry_) return (void)Fail(XFS_ILLEGAL_OPERATION);
  if (Lookup(new_name, other, other_dir, last)) return (void)Fail(XFS_FILE_EXISTS);
  if (error_.Code != XFS_LOOKUP_FAILED) return;
  std::vector<std::string> from = Components(old_name), to = Components(new_name);
  if (uint32_t code = Valid_Name(to.back())) return (void)Fail(code);
  // A directory cannot move below itself.
  if (to.size() > from.size() &&
      std::equal(from.begin(), from.end(), to.begin(),
                 [](const std::string& a, const std::string& b) { return Compare_Names(a, b) == 0; }))
    return (void)Fail(XFS_ILLEGAL_OPERATION);
  uint32_t parent = 0, grand = 0;
  Block p{}, e{};
  if (!Lookup(Join(to, to.size() - 1), parent, grand, last) || !Read_Block(parent, p.data()) ||
      !Read_Block(entry, e.data()))
    return;
  if (!(Get32(p.data(), E_ATTRIBUTES) & ATTR_DIRECTORY)) return (void)Fail(XFS_NOT_DIRECTORY);
  if (!Remove(entry)) return;
  Set_Entry_Name(e.data(), to.back());
  uint32_t fresh = 0;
  if (!Insert(Get32(p.data(), E_FIRST), to.back(), e.data(), fresh)) return;
  for (Open_File& f : files_)
    if (f.Used && f.Address == entry) {
      f.Address = fresh;
      f.Name = std::string(new_name);
    }
  Ok();
}

uint32_t TXFile_System::Handle_Attributes(int32_t handle) {
  Open_File* f = Checked(handle);
  Block e{};
  if (!f || !Read_Block(f->Address, e.data())) return 0xFFFFFFFF;
  Ok();
  return Get32(e.data(), E_ATTRIBUTES);
}

void TXFile_System::Set_Handle_Attributes(int32_t handle, uint32_t attributes) {
  if (!Need_Volume(true)) return;
  Open_File* f = Checked(handle);
  Block e{};
  if (!f || !Read_Block(f->Address, e.data())) return;
  if (!Set_Directory(f->Address, e.data(), attributes & ATTR_DIRECTORY)) return;
  Put32(e.data(), E_ATTRIBUTES, attributes);
  if (Write_Block(f->Address, e.data())) Ok();
}

uint32_t TXFile_System::Get_Attributes(std::string_view name) {
  uint32_t entry = 0, directory = 0;
  std::string last;
  Block e{};
  if (!Need_Volume(false) || !Lookup(name, entry, directory, last) || !Read_Block(entry, e.data()))
    return 0xFFFFFFFF;
  Ok();
  return Get32(e.data(), E_ATTRIBUTES);
}

void TXFile_System::Set_Attributes(std::string_view name, uint32_t attributes) {
  uint32_t entry = 0, directory = 0;
  std::string last;
  Block e{};
  if (!Need_Volume(true) || !Lookup(name, entry, directory, last) || !Read_Block(entry, e.data()))
    return;
  if (entry == root_entry_ && !(attributes & ATTR_DIRECTORY)) return (void)Fail(XFS_ILLEGAL_OPERATION);
  if (!Set_Directory(entry, e.data(), attributes & ATTR_DIRECTORY)) return;
  Put32(e.data(), E_ATTRIBUTES, attributes);
  if (Write_Block(entry, e.data())) Ok();
}

foundation::TFile* TXFile_System::New_File_Object(uint32_t mode) {
  return new foundation::TFile(this, mode, 1);
}

int64_t TXFile_System::File_Size(int32_t handle) {
  Open_File* f = Checked(handle);
  if (!f) return -1;
  if (f->Address == 0) return XFS_BLOCK;
  Block e{};
  if (!Read_Block(f->Address, e.data())) return -1;
  Ok();
  return Get32(e.data(), E_SIZE);
}

void TXFile_System::Flush(int32_t handle) {
  if (Checked(handle)) Ok();  // every change is written at once
}

void TXFile_System::Read(int32_t handle, int64_t position, int32_t& count, void* buffer,
                         int32_t bytes) {
  count = 0;
  Open_File* f = Checked(handle);
  Block e{}, b{};
  if (!f || !Read_Block(f->Address, e.data())) return;
  if (Get32(e.data(), E_ATTRIBUTES) & ATTR_DIRECTORY) return (void)Fail(XFS_PROTECTION);
  if (Get32(e.data(), E_BLOCK_SIZE) != XFS_BLOCK) return (void)Fail(XFS_CORRUPTION);
  const int64_t size = Get32(e.data(), E_SIZE);
  if (bytes < 0 || position < 0 || size - position < 0 || (bytes > 0 && !buffer))
    return (void)Fail(XFS_INTERNAL_CORRUPTION);
  const int64_t n = std::min<int64_t>(bytes, size - position);
  auto* out = static_cast<uint8_t*>(buffer);
  for (int64_t done = 0; done < n;) {
    int64_t at = position + done, off = at % XFS_BLOCK;
    int64_t chunk = std::min<int64_t>(XFS_BLOCK - off, n - done);
    uint32_t data = 0;
    if (!Data_Block(e.data(), at / XFS_BLOCK, data) || !Read_Block(data, b.data())) return;
    std::memcpy(out + done, b.data() + off, static_cast<size_t>(chunk));
    done += chunk;
    count = static_cast<int32_t>(done);
  }
  Ok();
}

void TXFile_System::Write(int32_t handle, int64_t position, int32_t& count, const void* buffer,
                          int32_t bytes) {
  count = 0;
  if (!Need_Volume(true)) return;
  Open_File* f = Checked(handle);
  Block e{}, b{};
  if (!f || !Read_Block(f->Address, e.data())) return;
  if (Get32(e.data(), E_ATTRIBUTES) & ATTR_DIRECTORY) return (void)Fail(XFS_PROTECTION);
  if (bytes < 0 || position < 0 || (bytes > 0 && !buffer)) return (void)Fail(XFS_INVALID_RECORD_SIZE);
  if (position > 0x7FFFFFFF - int64_t{bytes}) return (void)Fail(XFS_NO_ROOM);  // past any file
  if (position + bytes > Get32(e.data(), E_SIZE) && !Resize(f->Address, e.data(), position + bytes))
    return;
  auto* in = static_cast<const uint8_t*>(buffer);
  for (int64_t done = 0; done < bytes;) {
    int64_t at = position + done, off = at % XFS_BLOCK;
    int64_t chunk = std::min<int64_t>(XFS_BLOCK - off, bytes - done);
    uint32_t data = 0;
    if (!Data_Block(e.data(), at / XFS_BLOCK, data)) return;
    if (chunk < XFS_BLOCK && !Read_Block(data, b.data())) return;
    std::memcpy(b.data() + off, in + done, static_cast<size_t>(chunk));
    if (!Write_Block(data, b.data())) return;
    done += chunk;
    count = static_cast<int32_t>(done);
  }
  Ok();
}

void TXFile_System::Set_Size(int32_t handle, int64_t bytes) {
  if (!Need_Volume(true)) return;
  Open_File* f = Checked(handle);
  Block e{};
  if (!f || !Read_Block(f->Address, e.data())) return;
  if (Get32(e.data(), E_ATTRIBUTES) & ATTR_DIRECTORY) return (void)Fail(XFS_PROTECTION);
  Resize(f->Address, e.data(), bytes);
}

int64_t TXFile_System::Disk_Size(std::string_view) {
  if (!Need_Volume(false)) return -1;
  Ok();
  return heap_->Data_End();
}

int64_t TXFile_System::Disk_Free(std::string_view) {
  if (!Need_Volume(false)) return -1;
  Ok();
  return heap_->Capacity();
}

int32_t TXFile_System::Make_Directory(std::string_view path) {
  if (!Need_Volume(true)) return static_cast<int32_t>(error_.Code);
  uint32_t entry = 0, directory = 0;
  std::string last;
  if (Lookup(path, entry, directory, last)) {
    Fail(XFS_FILE_EXISTS);
  } else if (error_.Code == XFS_LOOKUP_FAILED) {
    Make_Entry(path, true, entry);
  }
  return static_cast<int32_t>(error_.Code);
}

// --- searching -----------------------------------------------------------------------------

bool TXFile_System::Collect(uint32_t node, int depth,
                            std::vector<std::pair<std::string, uint32_t>>& out) {
  if (node == 0) return true;
  if (depth > step_limit_ || static_cast<int64_t>(out.size()) > step_limit_)
    return Fail(XFS_CORRUPTION);
  Block n{};
  if (!Read_Block(node, n.data())) return false;
  if (!Collect(Get32(n.data(), E_LEFT), depth + 1, out)) return false;
  out.emplace_back(Entry_Name(n.data()), node);
  return Collect(Get32(n.data(), E_RIGHT), depth + 1, out);
}

bool TXFile_System::First_Entry(std::string_view pattern, uint32_t attributes,
                                foundation::TFind_Record& find) {
  Close_Search(find);
  if (!Need_Volume(false)) return false;
  std::vector<std::string> parts = Components(pattern);
  std::string mask = parts.empty() ? "*" : parts.back();
  std::string folder = Join(parts, parts.empty() ? 0 : parts.size() - 1);
  uint32_t dir = 0, grand = 0;
  std::string last;
  Block d{}, h{};
  if (!Lookup(folder, dir, grand, last) || !Read_Block(dir, d.data())) return false;
  if (!(Get32(d.data(), E_ATTRIBUTES) & ATTR_DIRECTORY)) return Fail(XFS_NOT_DIRECTORY);
  if (!Read_Block(Get32(d.data(), E_FIRST), h.data())) return false;
  std::vector<std::pair<std::string, uint32_t>> children;
  if (!Collect(Get32(h.data(), E_RIGHT), 0, children)) return false;
  find.Data.Folder = folder + "\\";
  for (const auto& [name, address] : children) {
    Block e{};
    if (!Name_Matches(mask, name) || !Read_Block(address, e.data())) continue;
    uint32_t attr = Get32(e.data(), E_ATTRIBUTES);
    if ((attr & ATTR_DIRECTORY) && !(attributes & foundation::FA_Directory)) continue;
    platform::FindData entry;
    entry.name = name;
    entry.size = Get32(e.data(), E_SIZE);
    entry.attributes = foundation::To_System_Attributes(attr);
    find.Data.Entries.push_back(entry);
  }
  find.Data.Open = true;
  return Next_Entry(find);
}

bool TXFile_System::Next_Entry(foundation::TFind_Record& find) {
  if (!find.Data.Open || find.Data.Next >= find.Data.Entries.size()) return Fail(XFS_LOOKUP_FAILED);
  const platform::FindData& e = find.Data.Entries[find.Data.Next++];
  find.Data.Current = e;
  find.Full_Name = find.Data.Folder + e.name;
  find.Name = e.name;
  find.Attributes = foundation::From_System_Attributes(e.attributes);
  return Ok();
}

void TXFile_System::Close_Search(foundation::TFind_Record& find) {
  find.Data.Entries.clear();
  find.Data.Next = 0;
  find.Data.Open = false;
}

// --- checking, labels, time stamps, names --------------------------------------------------

bool TXFile_System::Check_Tree(uint32_t node, const std::string* low, const std::string* high,
                               int depth) {
  if (node == 0) return true;
  if (depth > step_limit_) return Fail(XFS_CORRUPTION);
  Block n{};
  if (!Read_Block(node, n.data())) return false;
  const std::string name = Entry_Name(n.data());
  if ((low && Compare_Names(name, *low) <= 0) || (high && Compare_Names(name, *high) >= 0))
    return Fail(XFS_CORRUPTION);
  for (int side : {E_LEFT, E_RIGHT}) {
    uint32_t child = Get32(n.data(), side);
    Block c{};
    if (child != 0 && (!Read_Block(child, c.data()) || Get32(c.data(), E_PARENT) != node))
      return Fail(XFS_CORRUPTION);
  }
  if ((Get32(n.data(), E_ATTRIBUTES) & ATTR_DIRECTORY) && n[250] == 0) {
    Block h{};
    if (!Read_Block(Get32(n.data(), E_FIRST), h.data()) ||
        !Check_Tree(Get32(h.data(), E_RIGHT), nullptr, nullptr, depth + 1))
      return false;
  }
  return Check_Tree(Get32(n.data(), E_LEFT), low, &name, depth + 1) &&
         Check_Tree(Get32(n.data(), E_RIGHT), &name, high, depth + 1);
}

bool TXFile_System::Check_Volume() {
  if (!Need_Volume(false)) return false;
  Block r{}, h{};
  if (!Read_Block(root_entry_, r.data()) || !Read_Block(Get32(r.data(), E_FIRST), h.data()))
    return false;
  return Check_Tree(Get32(h.data(), E_RIGHT), nullptr, nullptr, 0) && Ok();
}

bool TXFile_System::Volume_Label(std::string& label) {
  Block v{};
  if (!Need_Volume(false) || !Read_Block(volume_entry_, v.data())) return false;
  label = Entry_Name(v.data());
  return Ok();
}

bool TXFile_System::Set_Volume_Label(std::string_view label) {
  Block v{};
  if (!Need_Volume(true) || !Read_Block(volume_entry_, v.data())) return false;
  if (label.size() > MAX_NAME) return Fail(XFS_NAME_SIZE);
  Set_Entry_Name(v.data(), label);
  return Write_Block(volume_entry_, v.data()) && Ok();
}

uint32_t TXFile_System::Time_Of_Handle(int32_t handle, int32_t kind) {
  Open_File* f = Checked(handle);
  Block e{};
  if (!f || kind < 0 || kind > 4 || !Read_Block(f->Address, e.data())) return 0;
  Ok();
  return Get32(e.data(), TIME_OFFSETS[kind]);
}

void TXFile_System::Set_Time_Stamp(int32_t handle, uint32_t value) {
  if (!Need_Volume(true)) return;
  Open_File* f = Checked(handle);
  Block e{};
  if (!f || !Read_Block(f->Address, e.data())) return;
  Put32(e.data(), TIME_OFFSETS[0], value);
  if (Write_Block(f->Address, e.data())) Ok();
}

uint32_t TXFile_System::Valid_Name(std::string_view name) {
  if (name.empty() || name.size() > MAX_NAME) return XFS_NAME_SIZE;
  std::string normal = foundation::Edit_Text(
      name, foundation::ES_DROP_CONTROLS | foundation::ES_DROP_LEADING | foundation::ES_DROP_TRAILING);
  if (normal != name || name.find_first_of("*?\\/:") != std::string_view::npos)
    return XFS_NAME_CONTENTS;
  return XFS_SUCCESS;
}

// --- the lock ------------------------------------------------------------------------------

bool TXFile_System::Lock(bool& unchanged) {
  unchanged = false;
  if (!Need_Volume(true)) return false;
  uint32_t day0 = 0, start = 0;
  Lock_Clock(day0, start);
  Block v{};
  for (;;) {
    uint32_t day = 0, now = 0;
    Lock_Clock(day, now);
    if (!Read_Block(volume_entry_, v.data())) return false;
    const bool free = Get32(v.data(), LOCK_DAY) == 0;
    const bool mine = Get32(v.data(), LOCK_MODULE) == module_ && Get32(v.data(), LOCK_SERIAL) == serial_;
    if (free || mine) {
      Put32(v.data(), LOCK_DAY, day);
      Put32(v.data(), LOCK_TIME, now);
      Put32(v.data(), LOCK_MODULE, module_);
      Put32(v.data(), LOCK_SERIAL, serial_);
      Block back{};
      if (!Write_Block(volume_entry_, v.data()) || !Read_Block(volume_entry_, back.data()))
        return false;
      if (Get32(back.data(), LOCK_MODULE) == module_ && Get32(back.data(), LOCK_SERIAL) == serial_)
        break;
    }
    // Another holder has it: wait. A time of day below the start counts as the next day.
    int64_t elapsed = static_cast<int64_t>(now) - start;
    if (day != day0 || elapsed < 0) elapsed += 8640000;
    if (elapsed >= Lock_Timeout_Hundredths) return Fail(XFS_TIMEOUT);
    platform::sleep_ms(10);
  }
  unchanged = Get32(v.data(), LAST_MODULE) == module_ && Get32(v.data(), LAST_SERIAL) == serial_;
  if (!unchanged) {
    Put32(v.data(), LAST_DAY, Get32(v.data(), LOCK_DAY));
    Put32(v.data(), LAST_MODULE, module_);
    Put32(v.data(), LAST_SERIAL, serial_);
    if (!Write_Block(volume_entry_, v.data())) return false;
  }
  return Ok();
}

void TXFile_System::Unlock() {
  Block v{};
  if (!Need_Volume(true) || !Read_Block(volume_entry_, v.data())) return;
  if (Get32(v.data(), LOCK_MODULE) == module_ && Get32(v.data(), LOCK_SERIAL) == serial_) {
    Put32(v.data(), LOCK_DAY, 0);
    if (!Write_Block(volume_entry_, v.data())) return;
  }
  Ok();
}

// --- the file-system class -----------------------------------------------------------------

foundation::TFile_System* TXFS_Factory::Mount(foundation::TFile* volume, bool writing,
                                              bool& keeps_volume) {
  keeps_volume = false;
  if (!volume) return nullptr;
  std::string path = volume->File_Name();
  volume->Close();  // the volume's heap opens the file itself
  auto* fs = new TXFile_System(path, writing ? 0 : 4);
  if (fs->Last_Code() != 0 || !fs->Heap()) {
    delete fs;
    return nullptr;
  }
  fs->Counted_Attach();
  return fs;
}

bool TXFS_Factory::Create_Volume(std::string_view path, std::string_view label,
                                 foundation::TError_Pair& status, uint32_t flags) {
  status = {};
  TXFile_System fs;
  bool ok = fs.Create_Volume(path, label, flags);
  fs.Get_Error(status);
  fs.Done();
  return ok;
}

}  // namespace kvx
