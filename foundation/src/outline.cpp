// Outline trees.
#include "foundation/outline.h"

#include <string>

#include "foundation/options.h"
#include "foundation/paths.h"
#include "platform/paths.h"

namespace foundation {
namespace {

constexpr int32_t kInitialCapacity = 4;

// Does no range check of its own. Next and Previous can pass an index one past either end and
// leave that case to List_Item.
TOutline_Node* node_at(const TList_Holder& nodes, int32_t index) {
  return static_cast<TOutline_Node*>(List_Item(nodes, index));
}

}  // namespace

// Nodes.

TOutline_Node::~TOutline_Node() {
  // A node freed without its Done still leaves its level and frees its children.
  if (Level) {
    Level->Done();
    delete Level;
    Level = nullptr;
  }
  // Keeps the level from holding a pointer to a freed node. After Done this does nothing, since
  // Remove_From_Level has already cleared Parent.
  if (Parent) Remove_From_Level(Parent, this);
}

// Must run before the node can take children: without a Level, Add, Adopt and Insert return null.
// It overwrites Level and Parent, so it belongs on a fresh node, as in New_Node.
void TOutline_Node::Create() {
  Counted_Init();
  Level = New_Level();
  Parent = nullptr;
  Word = 0;
  Name.clear();
}

// Frees the whole subtree, then unlinks the node from its parent level. The node object itself
// remains for the caller to delete, as TOutline_List::Clear does.
void TOutline_Node::Done() {
  if (Level) {
    Level->Done();
    delete Level;
    Level = nullptr;
  }
  if (Parent) Remove_From_Level(Parent, this);
  TCounted_Object::Done();
}

// The node methods pass null to their own Level, which there means "this level itself". The level
// methods pass a non-null node back to that node's method, so the null is what ends the exchange.
TOutline_Node* TOutline_Node::Add(std::string_view name) {
  return Level ? Level->Add(nullptr, name) : nullptr;
}

TOutline_Node* TOutline_Node::Adopt(TOutline_Node* other) {
  return Level ? Level->Adopt(nullptr, other) : nullptr;
}

void TOutline_Node::Clear() {
  if (Level) Level->Clear(nullptr);
}

int32_t TOutline_Node::Count() { return Level ? Level->Count(nullptr) : 0; }

TOutline_List* TOutline_Node::New_Level() { return new TOutline_List(); }

void TOutline_Node::Delete(int32_t index) {
  if (Level) Level->Delete(nullptr, index);
}

TOutline_Node* TOutline_Node::Find_Path(std::string_view path, std::string_view delimiter,
                                        bool wildcard) {
  return Level ? Level->Find_Path(nullptr, path, delimiter, wildcard) : nullptr;
}

TOutline_Node* TOutline_Node::Get(int32_t index) {
  return Level ? Level->Get(nullptr, index) : nullptr;
}

TOutline_Node* TOutline_Node::Insert(int32_t index, std::string_view name) {
  return Level ? Level->Insert(nullptr, index, name) : nullptr;
}

// Levels.

TOutline_List::TOutline_List() {
  Counted_Init();
  List_Create(Nodes, kInitialCapacity);
}

TOutline_List::~TOutline_List() {
  if (Nodes.List) Done();
}

// The children go first because each child's Done takes itself out of Nodes, which must still
// exist at that time.
void TOutline_List::Done() {
  Clear(nullptr);
  List_Free(Nodes);
}

// With a node the new entry goes below that node, without one to the end of this level. The level
// owns the result and frees it in Clear.
TOutline_Node* TOutline_List::Add(TOutline_Node* node, std::string_view name) {
  if (node) return node->Add(name);
  TOutline_Node* added = New_Node();
  added->Name = name;
  added->Parent = this;
  List_Add(Nodes, added);
  return added;
}

TOutline_Node* TOutline_List::Adopt(TOutline_Node* node, TOutline_Node* other) {
  if (node) return node->Adopt(other);
  if (!other) return nullptr;
  // Unlinking comes first because it also nulls Parent, which is set again below. Adopting a node
  // that is already on this level moves it to the end.
  if (other->Parent) Remove_From_Level(other->Parent, other);
  List_Add(Nodes, other);
  other->Parent = this;
  return other;
}

// Goes to the level that really holds the node. The new entry is appended at the end of that
// level, not placed right after the node.
TOutline_Node* TOutline_List::Add_Sibling(TOutline_Node* node, std::string_view name) {
  if (node && node->Parent && node->Parent != this) return node->Parent->Add_Sibling(node, name);
  return Add(nullptr, name);
}

void TOutline_List::Clear(TOutline_Node* node) {
  if (node) return node->Clear();
  // Runs backwards because child->Done removes the child from Nodes. With three children the
  // indexes 2, 1, 0 stay valid, while a forward loop would skip entries as the rest move down.
  for (int32_t i = List_Count(Nodes) - 1; i >= 0; --i) {
    TOutline_Node* child = node_at(Nodes, i);
    if (!child) continue;
    child->Done();
    delete child;
  }
  // Drops whatever Done did not unlink, such as null entries.
  List_Clear(Nodes);
}

TOutline_Node* TOutline_List::New_Node() {
  auto* node = new TOutline_Node();
  node->Create();
  return node;
}

int32_t TOutline_List::Count(TOutline_Node* node) {
  return node ? node->Count() : List_Count(Nodes);
}

// Unlinks without freeing, unlike Clear. The caller must get hold of the pointer beforehand and
// becomes responsible for the node. An index out of range is ignored.
void TOutline_List::Delete(TOutline_Node* node, int32_t index) {
  if (node) return node->Delete(index);
  if (index < 0 || index >= List_Count(Nodes)) return;
  TOutline_Node* taken = node_at(Nodes, index);
  List_Delete(Nodes, index);
  // The node lives on outside the tree; it must not point at a level that may be freed first.
  if (taken && taken->Parent == this) taken->Parent = nullptr;
}

// Takes one name off the path, finds it on this level and lets the found node search for the rest:
// "A/B/C" with "/" looks for "A" here and "B/C" below it. The first match is final; if the rest
// fails below it, later matches are not tried. Splitting follows Split_First_Word, so a delimiter
// inside quotes does not split.
TOutline_Node* TOutline_List::Find_Path(TOutline_Node* node, std::string_view path,
                                        std::string_view delimiter, bool wildcard) {
  if (node) return node->Find_Path(path, delimiter, wildcard);
  std::string rest(path);
  std::string first;
  Split_First_Word(delimiter, rest, first);
  TOutline_Node* found = Find(first, wildcard);
  // A trailing delimiter leaves an empty rest, so "A/" finds the same node as "A".
  if (found && !rest.empty()) return found->Find_Path(rest, delimiter, wildcard);
  return found;
}

TOutline_Node* TOutline_List::Get(TOutline_Node* node, int32_t index) {
  if (node) return node->Get(index);
  return node_at(Nodes, index);
}

TOutline_Node* TOutline_List::Next(TOutline_Node* node) {
  if (!node) return node_at(Nodes, 0);
  if (node->Parent && node->Parent != this) return node->Parent->Next(node);
  return node_at(Nodes, List_Index_Of(Nodes, node) + 1);
}

TOutline_Node* TOutline_List::Insert(TOutline_Node* node, int32_t index, std::string_view name) {
  if (node) return node->Insert(index, name);
  TOutline_Node* added = New_Node();
  added->Name = name;
  added->Parent = this;
  const int32_t count = List_Count(Nodes);
  // An index at or past the end appends, and a negative one inserts at the front.
  if (index >= count) List_Add(Nodes, added);
  else List_Insert(Nodes, index < 0 ? 0 : index, added);
  return added;
}

TOutline_Node* TOutline_List::Previous(TOutline_Node* node) {
  if (!node) return node_at(Nodes, List_Count(Nodes) - 1);
  if (node->Parent && node->Parent != this) return node->Parent->Previous(node);
  int32_t index = List_Index_Of(Nodes, node);
  // A negative index means the node was not found in this list; stepping back from it would make
  // no sense.
  return index < 0 ? nullptr : node_at(Nodes, index - 1);
}

TOutline_Node* TOutline_List::Find(std::string_view name, bool wildcard) {
  // Both sides are upper-cased since the comparisons below are case-sensitive. With wildcard set,
  // names are matched as paths, with folder and extension parts.
  const std::string wanted = platform::ascii_upper(name);
  for (int32_t i = 0; i < List_Count(Nodes); ++i) {
    TOutline_Node* node = node_at(Nodes, i);
    if (!node) continue;
    const std::string upper = platform::ascii_upper(node->Name);
    if (wildcard ? Wildcard_Path_Match(wanted, upper) : upper == wanted) return node;
  }
  return nullptr;
}

void TOutline_List::Adopt_All(TOutline_List* other) {
  // With other equal to this, every List_Add would raise the count the loop runs to, and it would
  // not end.
  if (!other || other == this) return;
  for (int32_t i = 0; i < List_Count(other->Nodes); ++i) {
    TOutline_Node* node = node_at(other->Nodes, i);
    if (!node) continue;
    node->Parent = this;
    List_Add(Nodes, node);
  }
  // The nodes now belong to this level. Left in the other list, they would be deleted a second
  // time by its Clear.
  List_Clear(other->Nodes);
}

void Remove_From_Level(TOutline_List* level, TOutline_Node* node) {
  if (!level || !node) return;
  List_Remove(level->Nodes, node);
  // Parent is cleared just when it still names this level, so a node that already moved elsewhere
  // keeps its new parent.
  if (node->Parent == level) node->Parent = nullptr;
}

}  // namespace foundation
