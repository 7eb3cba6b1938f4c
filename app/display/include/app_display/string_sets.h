#pragma once
// Sets of strings: the interface IString_Set and two abstract classes that build the set
// operations on a few primitive ones. TString_Set_Base does everything by enumeration
// (Reset_Cursor, then Next_Item until it answers false); TString_Set_Indexed_Base supplies the
// enumeration, Add and Delete_Current over three storage operations (Append_Item, Get_Item,
// Delete_Item) and Count, which a concrete class gives. TString_Set keeps its items in a list in
// the order they came. Items compare exactly (case matters); a set filled through Add holds each
// text once. Toolbar buttons keep their categories in such a set (";main" for the main toolbar).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display {

class IString_Set {
 public:
  virtual ~IString_Set() = default;
  // True when the text was new.
  virtual bool Add(const std::string& text) = 0;
  virtual void Reset_Cursor(int32_t& cursor) = 0;
  // The next item after the cursor (the cursor moves to it); false at the end (the text is
  // emptied, the cursor stays).
  virtual bool Next_Item(int32_t& cursor, std::string& text) = 0;
  // Deletes the item at the cursor; the next Next_Item gives the one that followed it.
  virtual void Delete_Current(int32_t& cursor) = 0;
  virtual bool Add_Set(IString_Set* other) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() = 0;
  virtual bool Includes(const std::string& text) = 0;
  virtual bool Includes_Any(IString_Set* other) = 0;
  virtual bool Remove(const std::string& text) = 0;
  virtual bool Remove_Set(IString_Set* other) = 0;
};

// The set operations by enumeration.
class TString_Set_Base : public IString_Set {
 public:
  bool Add_Set(IString_Set* other) override;
  void Clear() override;
  int32_t Count() override;
  bool Includes(const std::string& text) override;
  bool Includes_Any(IString_Set* other) override;
  bool Remove(const std::string& text) override;
  bool Remove_Set(IString_Set* other) override;
};

// The enumeration over indexed storage. A concrete class gives the three storage operations and
// Count (the indexed Next_Item asks Count, and the base's Count enumerates).
class TString_Set_Indexed_Base : public TString_Set_Base {
 public:
  bool Add(const std::string& text) override;
  void Reset_Cursor(int32_t& cursor) override { cursor = -1; }
  bool Next_Item(int32_t& cursor, std::string& text) override;
  void Delete_Current(int32_t& cursor) override;
  int32_t Count() override = 0;

 protected:
  virtual void Append_Item(const std::string& text) = 0;
  virtual void Get_Item(int32_t index, std::string& text) = 0;
  virtual void Delete_Item(int32_t index) = 0;
};

// The program's set: its items in a list.
class TString_Set : public TString_Set_Indexed_Base {
 public:
  int32_t Count() override { return int32_t(items_.size()); }

 protected:
  void Append_Item(const std::string& text) override { items_.push_back(text); }
  void Get_Item(int32_t index, std::string& text) override { text = items_.at(size_t(index)); }
  void Delete_Item(int32_t index) override { items_.erase(items_.begin() + index); }

 private:
  std::vector<std::string> items_;
};

// Adds the pieces of a delimited text: its first character is the delimiter, the rest is cut at
// each delimiter and every piece that is not empty is added. True when any piece was new; false
// for an empty text.
bool Add_Delimited_Strings(IString_Set* set, const std::string& text);
// The worker of the above: the first `length` characters, cut at the delimiter; false when the
// length is 0 or there is no set.
bool Add_Delimited_Chars(IString_Set* set, const char* characters, char delimiter, int32_t length);
// A new set of the class T filled from the delimited text (empty for an empty text).
template <class T = TString_Set>
std::shared_ptr<IString_Set> Make_String_Set(const std::string& text) {
  std::shared_ptr<IString_Set> set = std::make_shared<T>();
  Add_Delimited_Strings(set.get(), text);
  return set;
}

}  // namespace display
