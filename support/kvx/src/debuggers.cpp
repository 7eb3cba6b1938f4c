// Text debuggers of the file heap, its allocation table and the record store. Each lists an
// object's fields as text nodes ("Offset = 128"); nodes with children are debuggers of their own.
// A debugger reads its object when asked, so the object must outlive it.
#include <set>
#include <string>
#include <vector>

#include "file_heap.h"
#include "foundation/text_filter.h"
#include "kvl.h"

namespace kvx {

using foundation::Boolean_Word;
using foundation::Number_Text;
using foundation::Object_Address_Hex;
using foundation::TDebug_Interface;
using foundation::TText_Debugger;

namespace {

// Number_Text takes a double, so integers are exact up to 2^53 in size.
std::string Num(int64_t v) { return Number_Text(static_cast<double>(v)); }

TDebug_Interface* Leaf(const std::string& text) { return new TText_Debugger(text); }

// A debugger given its text (for items that have children of their own).
template <typename T>
TDebug_Interface* Titled(T* debugger, const std::string& text) {
  // Replaces the text the debugger was constructed with and hands back the same object, so a call
  // can wrap a new expression directly.
  debugger->Set_Text(text.c_str());
  return debugger;
}

// Bytes below 32 or above 127 show as ".".
std::string Printable(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  // One character per byte, so a position in the text is also the byte's offset in the data. 127
  // itself passes unchanged.
  for (unsigned char c : bytes) out.push_back(c < 32 || c > 127 ? '.' : static_cast<char>(c));
  return out;
}

// Owns a copy of the bytes, so the nodes keep showing the page as it was when this debugger was
// made, even after the table moves to another segment. A child reads like "5 : 255", index first.
class TByte_Array_Debugger : public TText_Debugger {
 public:
  explicit TByte_Array_Debugger(std::vector<uint8_t> bytes)
      : TText_Debugger("AT"), bytes_(std::move(bytes)) {}
  int32_t Child_Count() override { return static_cast<int32_t>(bytes_.size()); }
  TDebug_Interface* Child(int32_t i) override {
    if (i < 0 || i >= Child_Count()) return nullptr;
    return Leaf(Num(i) + " : " + Num(bytes_[static_cast<size_t>(i)]));
  }

 private:
  std::vector<uint8_t> bytes_;
};

class TAT_Debugger : public TText_Debugger {
 public:
  explicit TAT_Debugger(TAllocation_Table* table) : TText_Debugger("AT"), t_(table) {}
  // Must equal the number of cases in Child: a smaller count hides fields from a caller that loops
  // up to it, a larger one makes that caller meet null children.
  int32_t Child_Count() override { return 8; }
  TDebug_Interface* Child(int32_t i) override {
    switch (i) {
      case 0: {
        std::vector<uint8_t> page;
        // Without a current page the vector stays empty and the node simply has no children.
        // Otherwise Segment_Size bytes are copied, so the page must be at least that long.
        if (const uint8_t* p = t_->Current_Page()) page.assign(p, p + t_->Segment_Size());
        return new TByte_Array_Debugger(std::move(page));
      }
      case 1: return Leaf(std::string("Modified = ") + Boolean_Word(t_->Modified()));
      case 2: return Leaf("Offset = " + Num(t_->Offset()));
      case 3: return Leaf("Segment = " + Num(t_->Segment()));
      case 4: return Leaf("Segment_Size = " + Num(t_->Segment_Size()));
      case 5: return Leaf("Size = " + Num(t_->Table_Size()));
      case 6: return Leaf("Lowest_Free_Space = " + Num(t_->Lowest_Free_Space));
      case 7: return Leaf("Segment_Mapping = " + Num(t_->Segment_Mapping()));
      default: return nullptr;
    }
  }

 private:
  TAllocation_Table* t_;
};

// Fields are read from the heap at each Child call, so two nodes fetched at different times can
// show different states of it. The table and the memory allocator appear as debuggers of their
// own, and so does the statistics block.
class TFH_Debugger : public TText_Debugger {
 public:
  explicit TFH_Debugger(TFile_Handle* heap) : TText_Debugger("TFile_Handle"), h_(heap) {}
  int32_t Child_Count() override { return 14; }
  TDebug_Interface* Child(int32_t i) override {
    switch (i) {
      case 0: return Leaf(std::string("Allow_Cache = ") + Boolean_Word(h_->Allow_Cache));
      case 1: return h_->Table.Debugger();
      case 2: return Leaf("Byte_Mapping = " + Num(h_->Byte_Mapping));
      case 3: return Leaf("Device = " + Num(h_->Device));
      case 4: return Leaf("Extension_Resolution = " + Num(h_->Extension_Resolution));
      case 5: {
        std::string text = "FH_Store = " + Object_Address_Hex(h_->FH_Store);
        // The name is asked for only behind the null test; without a store the node shows just the
        // address text.
        if (h_->FH_Store) text += " \"" + h_->FH_Store->Name() + "\"";
        return Leaf(text);
      }
      case 6: return Leaf("Flags = " + Num(h_->Flags));
      case 7: return Leaf("Lowest_Dynamic = " + Num(h_->Lowest_Dynamic));
      case 8:
        // The allocator's own debugger is retitled so that its line names the field and address
        // while its children stay reachable. Without an allocator there is nothing to expand,
        // hence a plain leaf.
        if (h_->Memory)
          return Titled(h_->Memory->Debugger(), "Memory = " + Object_Address_Hex(h_->Memory));
        return Leaf("Memory = 0");
      case 9: return Leaf(std::string("Own_Allocator = ") + Boolean_Word(h_->Own_Allocator));
      case 10: return Leaf("Resolution = " + Num(h_->Resolution));
      case 11: return Leaf("Serial_Number = " + Num(h_->Serial_Number));
      case 12: return new THeap_Statistics_Debugger(h_->Stats, true);
      case 13: return Leaf(std::string("Track_FH = ") + Boolean_Word(h_->Track_FH));
      default: return nullptr;
    }
  }

 private:
  TFile_Handle* h_;
};

// --- record store ------------------------------------------------------------------------

using DB = T4_Level_Index_Kavrel_DRW;

class TCache_Entry_Debug_Interface : public TText_Debugger {
 public:
  // The slot's bytes are copied here, so this node stays valid when the cache later reuses the
  // slot. Size must not be negative: the cast to size_t would turn it into a huge length.
  TCache_Entry_Debug_Interface(const T4L_Cache_Slot& slot)
      : data_(reinterpret_cast<const char*>(slot.Data), static_cast<size_t>(slot.Size)),
        size_(slot.Size) {}
  int32_t Child_Count() override { return 2; }
  TDebug_Interface* Child(int32_t i) override {
    if (i == 0) return Leaf("Cached_Data = \"" + Printable(data_) + "\"");
    if (i == 1) return Leaf("Data_Size = " + Num(size_));
    return nullptr;
  }

 private:
  std::string data_;
  int32_t size_;
};

class TDebug_Cache_Interface : public TText_Debugger {
 public:
  explicit TDebug_Cache_Interface(DB* db) : TText_Debugger("Cache"), db_(db) {}
  int32_t Child_Count() override { return db_->Cache_Count(); }
  TDebug_Interface* Child(int32_t i) override {
    // The count is asked of the database again on each call, so an index is tested against the
    // cache as it is now, not as it was when the caller counted. A slot for section 2, key 5 at
    // index 0 is titled "0 = 2,5".
    if (i < 0 || i >= Child_Count()) return nullptr;
    const T4L_Cache_Slot& slot = db_->Cache_Slot(i);
    return Titled(new TCache_Entry_Debug_Interface(slot),
                  Num(i) + " = " + Num(slot.Section) + "," + Num(slot.Key));
  }

 private:
  DB* db_;
};

class T4L_Header_Debugger : public TText_Debugger {
 public:
  explicit T4L_Header_Debugger(DB* db) : TText_Debugger("Header"), db_(db) {}
  int32_t Child_Count() override { return 7; }
  TDebug_Interface* Child(int32_t i) override {
    const T4L_Header& h = db_->Header();
    const T4L_Identification& id = db_->Identification();
    switch (i) {
      case 0: return Leaf("Allocation_Size = " + Num(h.Allocation_Size));
      case 1: return Leaf("Root = " + Num(h.Root));
      case 2: return Leaf("Version = " + Num(h.Version));
      case 3: return Leaf("Extension = " + Num(h.Extension));
      case 4: return Leaf("Size = " + Num(id.Size));
      case 5: return Leaf("ID = " + Num(id.ID));
      case 6: {
        // The first byte of ID_String is the length of the text after it: 5 takes the next five
        // bytes. The length comes from stored data, so it is capped at the bytes that follow in
        // the field, which keeps the read inside the array. The shown text is then cut to 26
        // characters.
        size_t n = std::min<size_t>(id.ID_String[0], sizeof id.ID_String - 1);
        std::string s(reinterpret_cast<const char*>(id.ID_String + 1), n);
        return Leaf("ID_String = \"" + s.substr(0, 26) + "\"");
      }
      default: return nullptr;
    }
  }

 private:
  DB* db_;
};

class T4L_Statistics_Debugger : public TText_Debugger {
 public:
  explicit T4L_Statistics_Debugger(DB* db) : TText_Debugger("Statistics"), db_(db) {}
  int32_t Child_Count() override { return 7; }
  TDebug_Interface* Child(int32_t i) override {
    switch (i) {
      case 0: return Leaf("_Error_Count = " + Num(db_->Stats_Error_Count()));
      case 1: return Leaf("_Add_Count = " + Num(db_->Stats_Add_Count()));
      case 2: return Leaf("_Delete_Count = " + Num(db_->Stats_Delete_Count()));
      case 3: return Leaf("_Read_Count = " + Num(db_->Stats_Read_Count()));
      case 4: return Leaf("_Bytes_Read = " + Num(db_->Stats_Bytes_Read()));
      case 5: return Leaf("_Bytes_Written = " + Num(db_->Stats_Bytes_Written()));
      case 6: return Leaf("_Update_Count = " + Num(db_->Stats_Update_Count()));
      default: return nullptr;
    }
  }

 private:
  DB* db_;
};

class T4L_Section_Pointers_Debugger : public TText_Debugger {
 public:
  explicit T4L_Section_Pointers_Debugger(DB* db) : TText_Debugger("Section pointers"), db_(db) {}
  int32_t Child_Count() override { return 64; }
  TDebug_Interface* Child(int32_t i) override {
    if (i < 0 || i >= 64) return nullptr;
    return Leaf(Num(i) + " = " + Num(db_->Section_Pointer(i)));
  }

 private:
  DB* db_;
};

// Has no text of its own; T4L_Keys_Debugger titles it. The record is looked up again for each
// child, so the three nodes follow later changes to the record.
class T4L_Key_Debugger : public TText_Debugger {
 public:
  T4L_Key_Debugger(DB* db, int32_t section, int32_t key) : db_(db), section_(section), key_(key) {}
  int32_t Child_Count() override { return 3; }
  TDebug_Interface* Child(int32_t i) override {
    uint32_t block = db_->Find_Leaf(section_, key_);
    std::string bytes;
    // Block 0 means no leaf was found, and the record is then not read. Size shows -1 when there
    // is no readable record, which keeps that case apart from an empty record of size 0.
    bool ok = block && db_->Peek_Record(block, bytes);
    switch (i) {
      case 0: return Leaf("Address = " + Num(block));
      case 1: return Leaf("Data = \"" + Printable(bytes) + "\"");
      case 2: return Leaf("Size = " + Num(ok ? static_cast<int64_t>(bytes.size()) : -1));
      default: return nullptr;
    }
  }

 private:
  DB* db_;
  int32_t section_, key_;
};

// The numbers (high digit × 65536 + low digit) below a two-level part of the index whose
// lower-level entries are set; for keys, a level-0 entry must hold a record. A lower node that
// a damaged index reaches twice is listed once, so the list stays within the file's size.
std::vector<int32_t> Numbers_Below(DB* db, uint32_t node) {
  std::vector<int32_t> numbers;
  std::vector<uint32_t> high, low;
  std::set<uint32_t> seen;
  // Node 0, or a node that can't be read, gives an empty list, so callers may pass an index entry
  // without testing it.
  if (!node || !db->Node_Entries(node, high)) return numbers;
  for (size_t i = 0; i < high.size(); ++i) {
    // The order of the tests matters: zero entries are skipped before they reach the set, and a
    // node already seen is not read again. A lower node that can't be read is passed over and the
    // rest are still listed.
    if (!high[i] || !seen.insert(high[i]).second || !db->Node_Entries(high[i], low)) continue;
    // Entry 4464 below high digit 1 is number 1 × 65536 + 4464 = 70000. The casts wrap, so high
    // digits from 32768 up give negative numbers: 65535 and 65535 give -1.
    for (size_t j = 0; j < low.size(); ++j)
      if (low[j]) numbers.push_back(static_cast<int32_t>(static_cast<uint32_t>(i * 65536 + j)));
  }
  return numbers;
}

// The key list is collected on first use and then kept, so keys added or deleted later don't alter
// it; the records below are still read live.
class T4L_Keys_Debugger : public TText_Debugger {
 public:
  T4L_Keys_Debugger(DB* db, int32_t section) : db_(db), section_(section) {}
  int32_t Child_Count() override {
    Load();
    return static_cast<int32_t>(keys_.size());
  }
  TDebug_Interface* Child(int32_t i) override {
    // Child_Count also loads the list, so this test has to come before keys_ is indexed.
    if (i < 0 || i >= Child_Count()) return nullptr;
    int32_t key = keys_[static_cast<size_t>(i)];
    return Titled(new T4L_Key_Debugger(db_, section_, key), "Key " + Num(key));
  }

 private:
  void Load() {
    if (loaded_) return;
    // Set before the early returns below, so a section that can't be reached keeps an empty list
    // and isn't searched for again.
    loaded_ = true;
    // The section's level-1 node, reached from the root through its two section digits.
    std::vector<uint32_t> top, level2;
    // Unsigned, so the shift gives a digit from 0 to 65535 for negative sections too. Section
    // 70000 splits into 1 and 4464, the reverse of the sum in Numbers_Below.
    uint32_t s = static_cast<uint32_t>(section_);
    // Each digit is checked against the size of the node just read, since a damaged node may hold
    // fewer entries than the digit needs.
    if (!db_->Root() || !db_->Node_Entries(db_->Root(), top) || (s >> 16) >= top.size()) return;
    if (!top[s >> 16] || !db_->Node_Entries(top[s >> 16], level2) || (s & 0xFFFF) >= level2.size())
      return;
    keys_ = Numbers_Below(db_, level2[s & 0xFFFF]);
  }
  DB* db_;
  int32_t section_;
  bool loaded_ = false;
  std::vector<int32_t> keys_;
};

class T4L_Sections_Debugger : public TText_Debugger {
 public:
  explicit T4L_Sections_Debugger(DB* db) : TText_Debugger("Sections"), db_(db) {}
  int32_t Child_Count() override {
    if (!loaded_) {
      loaded_ = true;
      // Below the root the numbers are sections. One whose index entries remain but for which
      // First_Key returns -1 is left out.
      for (int32_t s : Numbers_Below(db_, db_->Root()))
        if (db_->First_Key(s) != -1) sections_.push_back(s);
    }
    return static_cast<int32_t>(sections_.size());
  }
  TDebug_Interface* Child(int32_t i) override {
    if (i < 0 || i >= Child_Count()) return nullptr;
    int32_t s = sections_[static_cast<size_t>(i)];
    return Titled(new T4L_Keys_Debugger(db_, s), "Section " + Num(s));
  }

 private:
  DB* db_;
  bool loaded_ = false;
  std::vector<int32_t> sections_;
};

// Shows the raw index, one node per debugger. Entries are read when the node is first asked for
// its children, so opening the tree doesn't read the whole index at once, and they are kept from
// then on.
class T4L_Structure_Debugger : public TText_Debugger {
 public:
  T4L_Structure_Debugger(DB* db, uint32_t node, int level)
      : TText_Debugger("Structure"), db_(db), node_(node), level_(level) {}
  int32_t Child_Count() override {
    if (!loaded_) {
      loaded_ = true;
      if (node_) db_->Node_Entries(node_, entries_);
    }
    return static_cast<int32_t>(entries_.size());
  }
  TDebug_Interface* Child(int32_t i) override {
    if (i < 0 || i >= Child_Count()) return nullptr;
    uint32_t entry = entries_[static_cast<size_t>(i)];
    std::string text = Num(i) + ": " + Num(entry);
    // The root is level 1, and two section digits and two key digits make four levels of nodes. An
    // entry at level 4 is a record's block, not a node, so it isn't expanded. The limit also ends
    // the descent when a damaged index points back to itself.
    if (entry == 0 || level_ >= 4) return Leaf(text);
    return Titled(new T4L_Structure_Debugger(db_, entry, level_ + 1), text);
  }

 private:
  DB* db_;
  uint32_t node_;
  int level_;
  bool loaded_ = false;
  std::vector<uint32_t> entries_;
};

class T4_Level_Index_Kavrel_DRW_Debugger : public TText_Debugger {
 public:
  explicit T4_Level_Index_Kavrel_DRW_Debugger(DB* db)
      : TText_Debugger("T4_Level_Index_Kavrel_DRW"), db_(db) {}
  int32_t Child_Count() override { return 11; }
  TDebug_Interface* Child(int32_t i) override {
    switch (i) {
      case 0: return new TDebug_Cache_Interface(db_);
      case 1: return new T4L_Header_Debugger(db_);
      case 2: {
        std::string text = "_Heap = " + Object_Address_Hex(db_->Heap());
        // Without a heap the node is a leaf showing only the address text.
        return db_->Heap() ? Titled(db_->Heap()->Debugger(), text) : Leaf(text);
      }
      case 3: return Leaf("Key_PTR = " + Num(db_->Key_Ptr()));
      case 4: return Leaf("_Last_Section = " + Num(db_->Last_Section_Memo()));
      case 5: return Leaf("_Last_Key = " + Num(db_->Last_Key_Memo()));
      case 6: return Leaf("_Root = " + Num(db_->Root()));
      case 7: return new T4L_Sections_Debugger(db_);
      case 8: return new T4L_Section_Pointers_Debugger(db_);
      case 9: return new T4L_Statistics_Debugger(db_);
      case 10: return new T4L_Structure_Debugger(db_, db_->Root(), 1);
      default: return nullptr;
    }
  }

 private:
  DB* db_;
};

}  // namespace

TDebug_Interface* TAllocation_Table::Debugger() { return new TAT_Debugger(this); }

TDebug_Interface* TFile_Handle::Debugger() { return new TFH_Debugger(this); }

// Each call makes a new debugger, which the caller gives up with Release. It keeps a plain pointer
// to this database, so it must be released before the database is terminated.
TDebug_Interface* T4_Level_Index_Kavrel_DRW::Debugger() {
  return new T4_Level_Index_Kavrel_DRW_Debugger(this);
}

}  // namespace kvx
