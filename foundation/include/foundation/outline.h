#pragma once
// Outline trees: small trees of named nodes for the program's command and menu outlines.
//
// A tree is made of levels; a level is an ordered list of nodes; every node carries a name and
// its own child level. Every operation of a level takes a node argument: nullptr means this
// level, and a node means that node's child level, so one call reaches any level of the tree.
// Nodes and levels are counted objects; subclasses make their own kinds of node and level by
// overriding New_Node and New_Level.
//
// A node is made in two steps: construct it, then Create it (Create asks the node's own kind for
// its child level). A level frees the nodes it holds when it is cleared or done; a node taken
// out with Delete is no longer the level's and must be freed by the caller.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/counted.h"
#include "foundation/export.h"
#include "foundation/lists.h"

namespace foundation {

class TOutline_List;

class FOUNDATION_API TOutline_Node : public TCounted_Object {
 public:
  TOutline_Node() = default;
  ~TOutline_Node() override;
  // Count 0, the child level from New_Level, no parent, word 0, empty name.
  void Create();

  // The child level's Done and its memory freed; when the node has a parent level, it is taken
  // out of that level's list; then the counted object's own Done.
  void Done() override;
  // These pass to the child level, with nullptr as the node.
  virtual TOutline_Node* Add(std::string_view name);
  virtual TOutline_Node* Adopt(TOutline_Node* other);
  virtual void Clear();
  virtual int32_t Count();
  // A new, empty level of the kind this node's children live in.
  virtual TOutline_List* New_Level();
  virtual void Delete(int32_t index);
  virtual TOutline_Node* Find_Path(std::string_view path, std::string_view delimiter,
                                   bool wildcard);
  virtual TOutline_Node* Get(int32_t index);
  virtual TOutline_Node* Insert(int32_t index, std::string_view name);

  TOutline_List* Level = nullptr;   // its child level
  TOutline_List* Parent = nullptr;  // the level that holds it, or none
  uintptr_t Word = 0;               // for the owner's use
  std::string Name;
};

class FOUNDATION_API TOutline_List : public TCounted_Object {
 public:
  // Count 0, an empty node list of capacity 4.
  TOutline_List();
  ~TOutline_List() override;

  // Clear, then free the node list.
  void Done() override;
  // A new node with the name, whose parent is this level, appended.
  virtual TOutline_Node* Add(TOutline_Node* node, std::string_view name);
  // Appends the other node, taking it out of the level it was in; its parent becomes this level.
  virtual TOutline_Node* Adopt(TOutline_Node* node, TOutline_Node* other);
  // Like Add; a node whose parent is another level passes the call to that level instead.
  virtual TOutline_Node* Add_Sibling(TOutline_Node* node, std::string_view name);
  // From the last node to the first: the node's Done, then it is freed; then the list is empty.
  virtual void Clear(TOutline_Node* node);
  // A new node of the kind this level holds (made and created).
  virtual TOutline_Node* New_Node();
  virtual int32_t Count(TOutline_Node* node);
  // When 0 <= index < count, takes the node at the index out of the list (it is not freed).
  virtual void Delete(TOutline_Node* node, int32_t index);
  // Cuts the first part off the path at the delimiter (quotes respected) and finds it; when it
  // is found and the rest of the path is not empty, that node's Find_Path of the rest.
  virtual TOutline_Node* Find_Path(TOutline_Node* node, std::string_view path,
                                   std::string_view delimiter, bool wildcard);
  // The node at the index; nullptr outside 0 .. count - 1.
  virtual TOutline_Node* Get(TOutline_Node* node, int32_t index);
  // nullptr: the first node. A node of this level (or one without a parent): the node after it,
  // nullptr after the last. A node of another level: that level's Next.
  virtual TOutline_Node* Next(TOutline_Node* node);
  // A new node with the name inserted at the index; an index past the end appends, one below 0
  // inserts first.
  virtual TOutline_Node* Insert(TOutline_Node* node, int32_t index, std::string_view name);
  // As Next, backwards: nullptr gives the last node.
  virtual TOutline_Node* Previous(TOutline_Node* node);
  // The first node whose name equals the name, ignoring case; with wildcard, the first whose name
  // the name matches as a pattern (Wildcard_Path_Match, in upper case).
  virtual TOutline_Node* Find(std::string_view name, bool wildcard);

  // Every node of the other level, in order, gets this level as parent and is appended here;
  // the other level's list is then emptied.
  void Adopt_All(TOutline_List* other);

  TList_Holder Nodes;
};

// Takes the node out of the level's list; the node no longer has a parent.
FOUNDATION_API void Remove_From_Level(TOutline_List* level, TOutline_Node* node);

}  // namespace foundation
