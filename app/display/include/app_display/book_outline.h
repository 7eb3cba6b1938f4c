#pragma once
// Book outlines: the outline tree of a book-like reference work, as the engine keeps it, held for
// the panes and dialogs that show it, and walked as a tree of debug items.
//
// Node ids are the engine's; -1 stands for "none" (an answer the engine could not give).
#include <cstdint>
#include <string>

#include "app_display/debug_iterator.h"

class Toutline_interface_api;
class Tuint_array_api_base;

namespace foundation {
class TEmancipated_Object;
}

namespace display {

// Holds one engine outline and passes each call to it. A shared object: its users Attach and
// Detach it, and the last Detach frees it (and releases the engine outline).
class TBook_Outline {
 public:
  // Takes over the engine outline (nullptr: an outline without nodes).
  explicit TBook_Outline(Toutline_interface_api* outline);
  // The outline of a work (by its engine id), made through the engine; nullptr when it has none.
  static TBook_Outline* Of_Work(int32_t work);
  TBook_Outline(const TBook_Outline&) = delete;
  TBook_Outline& operator=(const TBook_Outline&) = delete;

  foundation::TEmancipated_Object* Attach();
  void Detach();

  int32_t Children_Count(int32_t node);
  int32_t First();
  // Fills the array (an engine unsigned-integer array) with the node's children.
  bool Get_Children(int32_t node, Tuint_array_api_base* children);
  // The id of the node at a path; false when there is none.
  bool Get_Id(const std::string& path, int32_t& id);
  // -1 when the engine answers that there is none.
  int32_t Get_Next(int32_t node);
  int32_t Get_Parent(int32_t node);
  // The node's path ("\Part One\Chapter A"); empty when the engine gives none.
  std::string Get_Path(int32_t node);
  bool Get_Index_Path(int32_t node, Tuint_array_api_base* index_path);
  int32_t Get_Prior(int32_t node);
  // The node's title; empty when the engine gives none.
  std::string Get_Title(int32_t node);
  bool Has_Children(int32_t node);
  bool Is_Valid(int32_t node);
  int32_t Last();
  int32_t Reference_Work_Id();
  int32_t Serial_Number() const { return serial_; }

 private:
  // Freed by the last Detach.
  ~TBook_Outline();
  friend class foundation::TEmancipated_Object;

  Toutline_interface_api* outline_;
  foundation::TEmancipated_Object* counter_ = nullptr;
  int32_t serial_;
};

// An outline node as a debug item: named after the node's title, one child per child node.
class TBook_Outline_Iterator : public TOutline_Iterator {
 public:
  TBook_Outline_Iterator() = default;

  // Remembers the outline (holding it) and the node, starts a new empty child array and clears
  // name and path; for a valid node takes its title as the name, its path, and its children.
  void Set_Outline(TBook_Outline* outline, int32_t node);
  // The number of child nodes (0 without an array).
  int32_t Count() override;
  // A new iterator set to child i, named after its title; past the children an empty one.
  TDebug_Iterator* Child(int32_t index) override;

  int32_t Node() const { return node_; }
  const std::string& Path() const { return path_; }

 protected:
  ~TBook_Outline_Iterator() override;

 private:
  TBook_Outline* outline_ = nullptr;
  int32_t node_ = -1;
  std::string path_;
  Tuint_array_api_base* children_ = nullptr;
};

}  // namespace display
