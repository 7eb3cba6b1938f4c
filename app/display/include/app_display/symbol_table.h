#pragma once
// A small symbol table with nested scopes: names of at most 16 significant characters, each with
// five 32-bit values, kept per scope in a binary tree and looked up from the innermost scope
// outwards. Results are numeric codes; Symbol_Error_Text gives their texts.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace display {

enum : int32_t {
  Symbol_Success = 0,
  Symbol_Invalid_Name = 1,  // for the caller's own checks
  Symbol_Reserved_Name = 2,  // for the caller's own checks
  Symbol_Multiply_Defined = 3,
  Symbol_Undefined = 4,
  Symbol_No_More_Matches = 5,
};

// "Success", "?Invalid symbol name", "?Reserved name", "?Multiply defined symbol",
// "?Undefined reference", "?No more matches"; any other code "?Unknown symbol error".
std::string Symbol_Error_Text(int32_t code);

using TSymbol_Values = std::array<int32_t, 5>;

struct TSymbol {
  std::string Name;  // at most 255 characters
  TSymbol_Values Values{};
  TSymbol* Parent = nullptr;
  TSymbol* Left = nullptr;   // names that sort lower
  TSymbol* Right = nullptr;  // names that sort higher
  size_t Scope = 0;          // index of the scope that holds it
};

// Told about every symbol the table frees.
class TSymbol_Owner {
 public:
  virtual void Symbol_Freed(const TSymbol& symbol) = 0;

 protected:
  ~TSymbol_Owner() = default;
};

class TSymbol_Table {
 public:
  explicit TSymbol_Table(TSymbol_Owner* owner = nullptr);
  ~TSymbol_Table();
  TSymbol_Table(const TSymbol_Table&) = delete;
  TSymbol_Table& operator=(const TSymbol_Table&) = delete;

  // Adds the name to the innermost scope (opening a first scope when there is none); 3 when the
  // scope holds the name already. The new symbol becomes the cursor.
  int32_t Define(std::string_view name, const TSymbol_Values& values);
  // Searches the scopes from the innermost outwards; in each, the cursor first, then the tree
  // along the path that whole-name comparison takes, matching the name as a wildcard pattern
  // ("*", "?"). A match writes its values and becomes the cursor; 4 when none matches (a table
  // without a scope gets its first scope).
  int32_t Lookup(std::string_view name, TSymbol_Values& values);
  // The symbol after the cursor in name order within the cursor's scope; without a cursor,
  // Lookup("*"); 5 at the end.
  int32_t Next(TSymbol_Values& values);
  // As Lookup, but the match's values are overwritten.
  int32_t Update(std::string_view name, const TSymbol_Values& values);

  void Push_Scope();
  // Frees every symbol of the innermost scope (telling the owner of each, children first) and
  // removes the scope; the cursor is cleared when it was one of them.
  void Pop_Scope();
  void Pop_All();

  size_t Scope_Count() const { return scopes_.size(); }
  const TSymbol* Cursor() const { return cursor_; }

  size_t Maximum_Name_Length = 16;
  bool Case_Sensitive = false;

 private:
  std::string Key(std::string_view name) const;
  TSymbol* Find(const std::string& pattern);
  void Free_Tree(TSymbol* node);

  TSymbol_Owner* owner_;
  TSymbol* cursor_ = nullptr;
  std::vector<TSymbol*> scopes_;  // tree roots, innermost last
};

}  // namespace display
