/*
 * Keeps named values in a stack of scopes, each an unbalanced binary tree ordered by name, and
 * finds them by name or wildcard pattern. New names go into the innermost scope, while searches
 * run from the innermost scope outwards, so an inner symbol hides an outer one of the same name. A
 * shared cursor remembers the symbol last defined, found or stepped to, and Next goes on from it.
 * The table owns its nodes and tells the owner, if there is one, before each is freed.
 */
#include "app_display/symbol_table.h"

#include <algorithm>
#include <cctype>

#include "foundation/paths.h"

namespace display {

std::string Symbol_Error_Text(int32_t code) {
  switch (code) {
    case Symbol_Success: return "Success";
    case Symbol_Invalid_Name: return "?Invalid symbol name";
    case Symbol_Reserved_Name: return "?Reserved name";
    case Symbol_Multiply_Defined: return "?Multiply defined symbol";
    case Symbol_Undefined: return "?Undefined reference";
    case Symbol_No_More_Matches: return "?No more matches";
    default: return "?Unknown symbol error";
  }
}

TSymbol_Table::TSymbol_Table(TSymbol_Owner* owner) : owner_(owner) {}

// Popping the scopes calls the owner for each symbol, so a non-null owner must outlive the table.
TSymbol_Table::~TSymbol_Table() { Pop_All(); }

std::string TSymbol_Table::Key(std::string_view name) const {
  // Longer names are cut, so two names that differ only past the limit are the same symbol.
  size_t length = std::min({name.size(), Maximum_Name_Length, size_t{255}});
  std::string key(name.substr(0, length));
  if (!Case_Sensitive)
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

int32_t TSymbol_Table::Define(std::string_view name, const TSymbol_Values& values) {
  if (scopes_.empty()) Push_Scope();
  auto symbol = std::make_unique<TSymbol>();
  symbol->Name = Key(name);
  symbol->Values = values;
  // Find compares this index with the scope it is searching before it tries the cursor.
  symbol->Scope = scopes_.size() - 1;
  TSymbol*& root = scopes_.back();
  if (root == nullptr) {
    root = symbol.release();
  } else {
    TSymbol* node = root;
    for (;;) {
      // Only the innermost scope is checked for duplicates. The new node is then freed by its
      // unique_ptr and the cursor stays where it was.
      if (node->Name == symbol->Name) return Symbol_Multiply_Defined;
      TSymbol*& child = node->Name > symbol->Name ? node->Left : node->Right;
      if (child == nullptr) {
        symbol->Parent = node;
        child = symbol.release();
        cursor_ = child;
        return Symbol_Success;
      }
      node = child;
    }
  }
  cursor_ = root;
  return Symbol_Success;
}

TSymbol* TSymbol_Table::Find(const std::string& pattern) {
  if (scopes_.empty()) Push_Scope();
  for (size_t scope = scopes_.size(); scope-- > 0;) {
    if (cursor_ != nullptr && cursor_->Scope == scope &&
        foundation::Wildcard_Path_Match(pattern, cursor_->Name))
      return cursor_;
    for (TSymbol* node = scopes_[scope]; node != nullptr;
         node = node->Name > pattern ? node->Left : node->Right) {
      if (foundation::Wildcard_Path_Match(pattern, node->Name)) return node;
    }
  }
  return nullptr;
}

int32_t TSymbol_Table::Lookup(std::string_view name, TSymbol_Values& values) {
  TSymbol* found = Find(Key(name));
  if (found == nullptr) return Symbol_Undefined;
  values = found->Values;
  cursor_ = found;
  return Symbol_Success;
}

int32_t TSymbol_Table::Update(std::string_view name, const TSymbol_Values& values) {
  TSymbol* found = Find(Key(name));
  if (found == nullptr) return Symbol_Undefined;
  found->Values = values;
  cursor_ = found;
  return Symbol_Success;
}

int32_t TSymbol_Table::Next(TSymbol_Values& values) {
  if (cursor_ == nullptr) return Lookup("*", values);
  TSymbol* node = cursor_;
  // The next name in order is the leftmost node of the right subtree, or else the first ancestor
  // reached from its left side. With B, A and C defined in that order, A leads to B, B to C, and C
  // to no more matches.
  if (node->Right != nullptr) {
    node = node->Right;
    while (node->Left != nullptr) node = node->Left;
  } else {
    while (node->Parent != nullptr && node->Parent->Right == node) node = node->Parent;
    node = node->Parent;
  }
  if (node == nullptr) return Symbol_No_More_Matches;
  values = node->Values;
  cursor_ = node;
  return Symbol_Success;
}

void TSymbol_Table::Push_Scope() { scopes_.push_back(nullptr); }

void TSymbol_Table::Free_Tree(TSymbol* node) {
  // Children before parents, without recursion: a macro's variables defined in name order make
  // a tree as deep as their number.
  while (node != nullptr) {
    if (node->Left != nullptr) {
      node = node->Left;
    } else if (node->Right != nullptr) {
      node = node->Right;
    } else {
      TSymbol* parent = node->Parent;
      // Clearing the parent's link keeps the walk from going down into the freed node again.
      if (parent != nullptr) (parent->Left == node ? parent->Left : parent->Right) = nullptr;
      if (cursor_ == node) cursor_ = nullptr;
      if (owner_ != nullptr) owner_->Symbol_Freed(*node);
      delete node;
      node = parent;
    }
  }
}

void TSymbol_Table::Pop_Scope() {
  if (scopes_.empty()) return;
  Free_Tree(scopes_.back());
  scopes_.pop_back();
}

void TSymbol_Table::Pop_All() {
  while (!scopes_.empty()) Pop_Scope();
}

}  // namespace display
