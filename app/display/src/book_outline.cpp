/*
 * Puts an engine outline, a tree of numbered nodes, behind calls that accept a missing outline or
 * a negative node, and offers its nodes as iterators with a name, a path and children. Node
 * numbers are unsigned in the engine and signed here, with -1 for no node. The outline object owns
 * the engine's one, and iterators share it by attaching and detaching, so it has to outlive each
 * iterator that holds it.
 */
#include "app_display/book_outline.h"

#include <vector>

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_navigate/outline_interface.h"
#include "foundation/emancipated_object.h"
#include "foundation/utility_numbers.h"
#include "kvutil/intset.h"

namespace display {

namespace {

// First and Last compare the engine's answer with this value. In the other lookups it is only a
// starting value, and the engine's bool decides.
constexpr uint32_t NONE = 0xFFFFFFFFu;

// The engine's answer read only after its call has run (the call fills the node in).
int32_t Node_Or_None(bool found, uint32_t node) { return found ? int32_t(node) : -1; }

}  // namespace

TBook_Outline::TBook_Outline(Toutline_interface_api* outline)
    : outline_(outline), serial_(foundation::utility::Next_Serial_Number()) {}

TBook_Outline::~TBook_Outline() { app_core::Destroy_Engine_Object(outline_); }

TBook_Outline* TBook_Outline::Of_Work(int32_t work) {
  // Refused before the cast, which would turn -1 into 4294967295.
  if (work < 0) return nullptr;
  Toutline_interface_api* outline = app_core::Get_Engine().outline_interface(uint32_t(work));
  return outline ? new TBook_Outline(outline) : nullptr;
}

foundation::TEmancipated_Object* TBook_Outline::Attach() {
  // The counter is made by the first Attach. Until then Detach does nothing, so an outline that
  // was never attached has to be deleted directly.
  if (!counter_) counter_ = new foundation::TEmancipated_Object;
  return counter_->Attach(" in TBook_Outline.Attach");
}

void TBook_Outline::Detach() {
  if (counter_) counter_->Detach(this, " in TBook_Outline.Detach");
}

int32_t TBook_Outline::Children_Count(int32_t node) {
  return outline_ && node >= 0 ? int32_t(outline_->api_children_count(uint32_t(node))) : 0;
}

int32_t TBook_Outline::First() {
  const uint32_t node = outline_ ? outline_->api_first() : NONE;
  return node == NONE ? -1 : int32_t(node);
}

bool TBook_Outline::Get_Children(int32_t node, Tuint_array_api_base* children) {
  return outline_ && node >= 0 && children && outline_->api_get_children(uint32_t(node), children);
}

// On failure id is set to -1, so the caller's earlier value does not survive.
bool TBook_Outline::Get_Id(const std::string& path, int32_t& id) {
  uint32_t node = NONE;
  const bool found = outline_ && outline_->api_get_id(path.c_str(), node);
  id = Node_Or_None(found, node);
  return found;
}

int32_t TBook_Outline::Get_Next(int32_t node) {
  uint32_t next = NONE;
  const bool found = outline_ && node >= 0 && outline_->api_get_next(uint32_t(node), next);
  return Node_Or_None(found, next);
}

int32_t TBook_Outline::Get_Parent(int32_t node) {
  uint32_t parent = NONE;
  const bool found = outline_ && node >= 0 && outline_->api_get_parent(uint32_t(node), parent);
  return Node_Or_None(found, parent);
}

std::string TBook_Outline::Get_Path(int32_t node) {
  if (!outline_ || node < 0) return {};
  const uint32_t size = outline_->api_path_size(uint32_t(node));
  if (size == 0) return {};
  // One byte more than the engine's size, all zero, so the text is terminated even if that size
  // leaves the terminator out: a size of 5 gets 6 bytes. Get_Title reads the same way.
  std::vector<char> buffer(size_t(size) + 1, '\0');
  if (!outline_->api_get_path(uint32_t(node), buffer.data())) return {};
  return std::string(buffer.data());
}

bool TBook_Outline::Get_Index_Path(int32_t node, Tuint_array_api_base* index_path) {
  return outline_ && node >= 0 && index_path && outline_->api_get_index_path(uint32_t(node), index_path);
}

int32_t TBook_Outline::Get_Prior(int32_t node) {
  uint32_t prior = NONE;
  const bool found = outline_ && node >= 0 && outline_->api_get_prior(uint32_t(node), prior);
  return Node_Or_None(found, prior);
}

std::string TBook_Outline::Get_Title(int32_t node) {
  if (!outline_ || node < 0) return {};
  const uint32_t size = outline_->api_title_size(uint32_t(node));
  if (size == 0) return {};
  std::vector<char> buffer(size_t(size) + 1, '\0');
  if (!outline_->api_get_title(uint32_t(node), buffer.data())) return {};
  return std::string(buffer.data());
}

bool TBook_Outline::Has_Children(int32_t node) {
  return outline_ && node >= 0 && outline_->api_has_children(uint32_t(node));
}

bool TBook_Outline::Is_Valid(int32_t node) { return outline_ && node >= 0 && outline_->api_is_valid(uint32_t(node)); }

int32_t TBook_Outline::Last() {
  const uint32_t node = outline_ ? outline_->api_last() : NONE;
  return node == NONE ? -1 : int32_t(node);
}

int32_t TBook_Outline::Reference_Work_Id() {
  return outline_ ? int32_t(outline_->api_reference_work_id()) : -1;
}

TBook_Outline_Iterator::~TBook_Outline_Iterator() {
  app_core::Destroy_Engine_Object(children_);
  if (outline_) outline_->Detach();
}

void TBook_Outline_Iterator::Set_Outline(TBook_Outline* outline, int32_t node) {
  // The new outline is attached before the old one is detached. When both are the same object, the
  // other order could drop its last reference before it is taken again.
  if (outline) outline->Attach();
  if (outline_) outline_->Detach();
  outline_ = outline;
  node_ = node;
  app_core::Destroy_Engine_Object(children_);
  // Made afresh even when there is no outline or the node is invalid, so that Count gives 0 and
  // not the children of the node before.
  children_ = app_core::Get_Engine().uint_array1(0, 8);
  Set_Name("");
  path_.clear();
  if (!outline_ || !outline_->Is_Valid(node)) return;
  Set_Name(outline_->Get_Title(node).c_str());
  path_ = outline_->Get_Path(node);
  // Only the direct children are read here; a deeper level is read when Child sets up an iterator
  // for it.
  outline_->Get_Children(node, children_);
}

int32_t TBook_Outline_Iterator::Count() { return children_ ? int32_t(children_->get_count()) : 0; }

// Returns a new iterator on each call, which the caller must free. With children 4, 7 and 9, index
// 1 gives an iterator on node 7, while index 3 gives one with no outline set, not null, so a
// caller cannot detect a bad index by testing the pointer.
TDebug_Iterator* TBook_Outline_Iterator::Child(int32_t index) {
  auto* child = new TBook_Outline_Iterator;
  if (index >= 0 && index < Count()) child->Set_Outline(outline_, int32_t(children_->get_element(uint32_t(index))));
  return child;
}

}  // namespace display
