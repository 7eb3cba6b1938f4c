#pragma once
// Debug listings: every main class of the program has a companion listing of its fields for the
// program's internals window, one item per field, named as the field's name, " = " and the
// value ("Insertion_Offset = 12"), with sub-items for owned lists and objects. A viewer walks a
// listing as a tree through the foundation's dump interface.
//
// TDebug_Iterator is the base of every listing: a name, an integer kept for the caller, a serial
// number, a sorted list of lines (each may keep an item) and an on-destroy event. Its eleven
// operations, in order: Count, Name, Set_Name, Expandable, Image_Index, Child, Release, Command,
// Data, Set_Data, Fill.
//
// Lifetime: an iterator is counted. Whoever makes one holds it and gives it back with Release;
// an item kept in a sorted list is held by the list as well, so that Child can hand the kept
// item out (held once more) and both the caller's Release and the end of the list are safe in
// either order.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/debug.h"

namespace display {

class EDebug_Iterator : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TDebug_Iterator : public foundation::TDebug_Interface {
 public:
  explicit TDebug_Iterator(std::string name = std::string());
  TDebug_Iterator(const TDebug_Iterator&) = delete;
  TDebug_Iterator& operator=(const TDebug_Iterator&) = delete;

  // 1: the number of child items; 0 here.
  virtual int32_t Count();
  // 2, 3.
  virtual const char* Name();
  virtual void Set_Name(const char* name);
  // 4: what Fill answers.
  virtual bool Expandable();
  // 5: 0.
  virtual int32_t Image_Index();
  // 6: the item kept with line i of the sorted list, held once more for the caller (nullptr for a
  // line without an item); raises "Call to TDebug_Iterator.Child" when i is outside the list.
  TDebug_Iterator* Child(int32_t index) override;
  // 7: gives the caller's hold back; the last one frees the iterator.
  void Release() override;
  // 8: 0.
  virtual int32_t Command(int32_t a, int32_t b, int32_t c);
  // 9, 10: the kept integer.
  intptr_t Get_Data() override { return data_; }
  void Set_Data(intptr_t value) override { data_ = value; }
  // 11: nothing here; a descendant computes its items or carries out its action.
  virtual bool Fill();

  // The foundation's names of the same operations.
  int32_t Child_Count() override { return Count(); }
  const char* Get_Text() override { return Name(); }
  void Set_Text(const char* text) override { Set_Name(text); }
  void Refresh() override { Expandable(); }

  int32_t Serial_Number() const { return serial_; }
  const std::string& Name_Text() const { return name_; }
  // Raised with the iterator when it is destroyed, after its list is freed.
  std::function<void(TDebug_Iterator& sender)> On_Destroy;

 protected:
  // Released through Release only.
  ~TDebug_Iterator() override;
  // Puts a line into the sorted list (ordered without regard to case) and keeps the item with
  // it (the list takes over the maker's hold; nullptr for none). A line already there raises
  // "Duplicate text in sorted Outline iterator: " + the line, and the item is released.
  void Add_Line(const std::string& line, TDebug_Iterator* item = nullptr);
  int32_t Line_Count() const { return int32_t(lines_.size()); }
  const std::string& Line(int32_t index) const { return lines_[size_t(index)].Text; }
  // Forgets every line, releasing the kept items.
  void Clear_Lines();

 private:
  struct TLine {
    std::string Text;
    TDebug_Iterator* Item;
  };
  std::string name_;
  intptr_t data_ = 0;
  int32_t serial_;
  std::vector<TLine> lines_;
  int32_t holds_ = 1;
};

// A listing with a sorted list of named children: Count is the list's size, Child (i) a new
// plain item named after line i; beyond the list it raises "Call to
// TOutline_Iterator.Get_Child".
class TOutline_Iterator : public TDebug_Iterator {
 public:
  using TDebug_Iterator::TDebug_Iterator;
  int32_t Count() override { return Line_Count(); }
  TDebug_Iterator* Child(int32_t index) override;
  void Add_Child(const std::string& name) { Add_Line(name); }
};

// A listing whose items are computed from the listed object whenever they are asked for: one
// field per item, each a plain line or a line that opens a sub-listing.
class TField_Listing : public TDebug_Iterator {
 public:
  struct TField {
    std::string Line;
    // Makes the sub-listing; empty for a plain line.
    std::function<TDebug_Iterator*()> Open;
  };
  using TDebug_Iterator::TDebug_Iterator;
  int32_t Count() override { return int32_t(Fields().size()); }
  // A new item named after field i (the sub-listing when the field opens one); beyond the
  // fields, the base's refusal.
  TDebug_Iterator* Child(int32_t index) override;

 protected:
  virtual std::vector<TField> Fields() = 0;
};

// Releases an iterator when it goes out of scope.
struct TRelease_Iterator {
  void operator()(TDebug_Iterator* iterator) const {
    if (iterator) iterator->Release();
  }
};

// The names of an iterator's children, in order (each child made and released).
std::vector<std::string> Child_Names(TDebug_Iterator& iterator);
// The iterator's tree below it, one line per item, indented two blanks per level, at most
// `depth` levels deep.
std::vector<std::string> Listing_Tree(TDebug_Iterator& iterator, int32_t depth = 8);

}  // namespace display
