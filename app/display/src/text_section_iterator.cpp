/*
 * Presents one section of a reference work as an iterator by forwarding moves, ranges, rendering
 * and searches to an engine section iterator. Construction either asks the engine for that
 * iterator or takes one ready made, and both routes go through Bind. Later calls reach it through
 * Engine(), which throws when there is none. Attachment lists are held by priority beside the
 * engine iterator, and the destructor lets go of the lists before it destroys the iterator.
 */
#include "app_display/text_section_iterator.h"

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/reference_work_info.h"
#include "app_display/render_interface.h"
#include "engine_navigate/attachment_manager.h"
#include "engine_navigate/section_iterator_api.h"
#include "foundation/data_kinds.h"

namespace display {

using namespace foundation;

// A work of -1 gives an iterator with no engine object behind it. It can be built and destroyed,
// but calls that go through Engine() throw EIterator.
TText_Section_Iterator::TText_Section_Iterator(int32_t work, uint8_t data_kind) : TReference_Work_Iterator(work) {
  if (work == -1) return;
  const uint32_t section = uint32_t(Data_Kind_Section(data_kind));
  Tsection_iterator_api* made = app_core::Get_Kavrel_Interface().Section_Iterator(work, section);
  // Raising here leaves the base's destructor to give the entry's use back.
  if (!made) throw EIterator("Could not create Kavrel section iterator for " + Entry().Work_Name());
  Bind(made);
}

// A null engine iterator is accepted and leaves the object unbound, as a work of -1 does in the
// other constructor. A non-null one is taken over: Release_Engine_Objects destroys it, so the
// caller must not.
TText_Section_Iterator::TText_Section_Iterator(int32_t work, Tsection_iterator_api* engine_iterator)
    : TReference_Work_Iterator(work) {
  if (engine_iterator) Bind(engine_iterator);
}

// The pointer has to be stored before Restart(), because the overrides in this class reach the
// engine through Engine(), which throws while the pointer is null.
void TText_Section_Iterator::Bind(Tsection_iterator_api* engine_iterator) {
  engine_iterator_ = engine_iterator;
  Restart();
  Set_Restart(false);
}

TText_Section_Iterator::~TText_Section_Iterator() { Release_Engine_Objects(); }

// Each api_detach here balances the api_attach made in Attach_List. Pointers are nulled as they
// are dealt with, so a second call finds nothing to release.
void TText_Section_Iterator::Release_Engine_Objects() noexcept {
  for (Tattachment_list_api*& list : attached_lists_) {
    if (list) list->api_detach();
    list = nullptr;
  }
  attached_lists_.clear();
  if (engine_iterator_) {
    // The function is noexcept and runs from the destructor, so an exception escaping from the
    // engine would end the program. It is swallowed, and the pointer is cleared either way.
    try {
      app_core::Destroy_Engine_Object(engine_iterator_);
    } catch (...) {
    }
    engine_iterator_ = nullptr;
  }
}

// Turns a missing engine iterator into an EIterator the caller can catch, where a direct use of
// the member would dereference null.
Tsection_iterator_api& TText_Section_Iterator::Engine() const {
  if (!engine_iterator_) throw EIterator("The iterator has no engine section iterator");
  return *engine_iterator_;
}

uint32_t TText_Section_Iterator::Get_Key() { return Engine().api_get_key(); }
Tkey_range TText_Section_Iterator::Get_Key_Range() { return Engine().api_get_key_range(); }
Titerator_range TText_Section_Iterator::Get_Paragraphs_Range() { return Engine().api_paragraphs_range(); }
Titerator_position TText_Section_Iterator::Get_Position() { return Engine().api_get_position(); }
Titerator_range TText_Section_Iterator::Get_Range() { return Engine().api_get_range(); }
bool TText_Section_Iterator::_Move_To_First() { return Engine().api_move_to_first(); }
bool TText_Section_Iterator::_Move_To_Last() { return Engine().api_move_to_last(); }
bool TText_Section_Iterator::_Move_To_Next() { return Engine().api_move_to_next(); }
bool TText_Section_Iterator::_Move_To_Prior() { return Engine().api_move_to_prior(); }
void TText_Section_Iterator::_Set_Key(uint32_t key) { Engine().api_set_key(key); }
void TText_Section_Iterator::_Set_Key_Range(Tkey_range range) { Engine().api_set_key_range(range); }
void TText_Section_Iterator::_Set_Position(Titerator_position position) { Engine().api_set_position(position); }
void TText_Section_Iterator::_Set_Range(Titerator_range range) { Engine().api_set_range(range); }
int32_t TText_Section_Iterator::Compare_Keys(uint32_t a, uint32_t b) { return Engine().api_compare_keys(a, b); }
int32_t TText_Section_Iterator::Position_Index() { return int32_t(Engine().api_position_index()); }
Titerator_position TText_Section_Iterator::Index_To_Position(int32_t index) {
  return Engine().api_index_to_position(index);
}
int32_t TText_Section_Iterator::Key_Count() { return int32_t(Engine().api_position_count()); }
int32_t TText_Section_Iterator::Position_To_Index(Titerator_position position) {
  // The engine wants an address and gets that of the by-value parameter, so the caller's own
  // position cannot be changed through it.
  return int32_t(Engine().api_position_to_index(&position));
}
int32_t TText_Section_Iterator::Position_Count() { return int32_t(Engine().api_position_count()); }
bool TText_Section_Iterator::Get_Paragraph_Key_Sync() { return Engine().api_get_paragraph_key_synch(); }
void TText_Section_Iterator::Set_Paragraph_Key_Sync(bool on) { Engine().api_set_paragraph_key_synch(on); }
bool TText_Section_Iterator::Get_Read_Only() { return Engine().api_get_read_only(); }
void TText_Section_Iterator::Set_Read_Only(bool flag) { Engine().api_set_read_only(flag); }
// Maps the engine's section back to a data kind, the opposite direction to the Data_Kind_Section
// call in the constructor.
uint8_t TText_Section_Iterator::Get_Data_Kind() { return uint8_t(Section_Data_Kind(uint32_t(Engine().api_section()))); }
void TText_Section_Iterator::Invalidate_Cache() { Engine().api_invalidate_cache(); }
void TText_Section_Iterator::Set_Search(uint32_t key, uint32_t offset) { Engine().api_set_search(key, offset); }

// The flag passed to api_render is all that separates this from Render_As_Source. The result is
// true whenever the engine call returns, so failure can show itself only as an exception.
bool TText_Section_Iterator::Render(TRender_Interface* ri) {
  Engine().api_render(ri, false);
  return true;
}

bool TText_Section_Iterator::Render_As_Source(TRender_Interface* ri) {
  Engine().api_render(ri, true);
  return true;
}

bool TText_Section_Iterator::Paragraph_Key_Sync_Supported() {
  const uint8_t kind = Get_Data_Kind();
  return kind != DK_Commentary_Book && kind != DK_Commentary_Chapter && kind != DK_Commentary_Verse;
}

void TText_Section_Iterator::Delete_Key() { Engine().api_delete(); }

bool TText_Section_Iterator::Render_Tag(TRender_Interface* ri, const Ttag& tag) {
  Tsection_iterator_api& engine = Engine();
  // The tag is rendered against the key the iterator stands on now, so move to the wanted key
  // first.
  return engine.api_render_tag(engine.api_get_key(), tag, ri);
}

bool TText_Section_Iterator::Attach_List(Tattachment_list_api* list) {
  Tsection_iterator_api& engine = Engine();
  // Nothing is no attachment list.
  if (!list) return false;
  const bool attached = engine.api_attach_list(list);
  // Every attachment list the engine hands out is one of its Tattachment_list objects; the
  // priority is asked through the object's own table.
  const uint32_t priority = static_cast<Tattachment_list*>(list)->api_priority();
  // The priority is the index into the vector, and gaps are filled with null. With an empty vector
  // and priority 3 the size becomes 4, slots 0 to 2 stay null and the list goes into slot 3.
  // Widening to size_t before adding 1 keeps the largest 32-bit priority from wrapping to 0 where
  // size_t has 64 bits.
  if (attached_lists_.size() <= priority) attached_lists_.resize(size_t(priority) + 1, nullptr);
  attached_lists_[priority] = list;
  list->api_attach();
  return attached;
}

bool TText_Section_Iterator::Detach_List(Tattachment_list_api* list) {
  // Empty slots hold null, so the test on list stops a null argument from matching one of them. A
  // null or unknown list therefore ends at the throw below.
  for (Tattachment_list_api*& kept : attached_lists_)
    if (list && kept == list) {
      kept = nullptr;
      Engine().api_detach_list(list);
      list->api_detach();
      return true;
    }
  throw EIterator("Detaching an unattached attachment list");
}

// Unlike Detach_List, an empty or out-of-range priority is not an error here: nothing happens and
// the result is still true.
bool TText_Section_Iterator::Detach_By_Priority(uint32_t priority) {
  if (priority < attached_lists_.size() && attached_lists_[priority]) {
    Tattachment_list_api* list = attached_lists_[priority];
    Engine().api_detach_by_priority(priority);
    list->api_detach();
    attached_lists_[priority] = nullptr;
  }
  return true;
}

// Sets the position again only when it is the one the iterator already has. The embedding calls
// run this before they hand the same position to the engine.
void TText_Section_Iterator::Reapply_If_Current(Titerator_position position) {
  if (position == Get_Position()) Set_Position(position);
}

void TText_Section_Iterator::Get_Next_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type) {
  Reapply_If_Current(position);
  // The key range is saved before the engine searches and set again afterwards, so the caller
  // keeps its range whatever the search does to it. Position, offset and type are passed on by
  // reference, so the engine can write its answer into them.
  const Tkey_range saved = Get_Key_Range();
  Engine().api_get_next_embedding(position, offset, type);
  Set_Key_Range(saved);
}

void TText_Section_Iterator::Get_Previous_Embedding(Titerator_position& position, uint32_t& offset,
                                                    Ttag_type& type) {
  Reapply_If_Current(position);
  const Tkey_range saved = Get_Key_Range();
  Engine().api_get_previous_embedding(position, offset, type);
  Set_Key_Range(saved);
}

bool TText_Section_Iterator::Has_Next_Embedding(Titerator_position position, uint32_t offset, Ttag_type type) {
  // These two tag types are answered with false before the iterator or the engine is touched.
  if (type == TAG_INVALID || type == TAG_BITMAP) return false;
  Reapply_If_Current(position);
  return Engine().api_has_next_embedding(position, offset, type);
}

bool TText_Section_Iterator::Has_Previous_Embedding(Titerator_position position, uint32_t offset, Ttag_type type) {
  if (type == TAG_INVALID || type == TAG_BITMAP) return false;
  Reapply_If_Current(position);
  return Engine().api_has_previous_embedding(position, offset, type);
}

}  // namespace display
