#pragma once
// The iterator through which a pane reads the text of a reference work: one engine section
// iterator (one work, one section), to which nearly every operation passes unchanged. Positions
// are the engine's (a key and a paragraph in it). The engine iterator is owned and ended with the
// iterator; made with work -1 (the in-memory iterators) there is none, and nothing is asked of
// the engine.
//
// Attached lists are the engine attachment lists woven into the text (search hits, notes, verse
// numbers); each is kept at the index equal to its own priority, with empty places below it, and
// the iterator holds one reference on each until it is detached or the iterator ends.
//
// Embeddings: Get_Next_Embedding and Get_Previous_Embedding ask the engine for the next or
// previous embedding of a tag type from a position and offset (both updated in place). They move
// the engine iterator, so the key range from before the call is set again afterwards, and a
// restart is pending: the next Move_To_Next goes to the first position of the range.
#include <cstdint>
#include <vector>

#include "app_display/iterator.h"

class Tattachment_list_api;
class Tsection_iterator_api;

namespace display {

class TText_Section_Iterator : public TReference_Work_Iterator {
 public:
  // Over the section of the data kind. Raises "Could not create Kavrel section iterator for " and
  // the work's engine name when the engine has none for the work and section (the use taken of
  // the entry is then given back).
  TText_Section_Iterator(int32_t work, uint8_t data_kind);
  // Over an engine iterator made elsewhere for the work, which this one then owns (nullptr: none).
  TText_Section_Iterator(int32_t work, Tsection_iterator_api* engine_iterator);
  ~TText_Section_Iterator() override;

  // Passed to the engine iterator.
  uint32_t Get_Key() override;
  Tkey_range Get_Key_Range() override;
  Titerator_range Get_Paragraphs_Range() override;
  Titerator_position Get_Position() override;
  Titerator_range Get_Range() override;
  bool _Move_To_First() override;
  bool _Move_To_Last() override;
  bool _Move_To_Next() override;
  bool _Move_To_Prior() override;
  void _Set_Key(uint32_t key) override;
  void _Set_Key_Range(Tkey_range range) override;
  void _Set_Position(Titerator_position position) override;
  void _Set_Range(Titerator_range range) override;
  int32_t Compare_Keys(uint32_t a, uint32_t b) override;
  int32_t Position_Index() override;
  Titerator_position Index_To_Position(int32_t index) override;
  // The engine's position count.
  int32_t Key_Count() override;
  int32_t Position_To_Index(Titerator_position position) override;
  int32_t Position_Count() override;
  bool Get_Paragraph_Key_Sync() override;
  void Set_Paragraph_Key_Sync(bool on) override;
  bool Get_Read_Only() override;
  void Set_Read_Only(bool flag) override;
  // The data kind of the engine iterator's section.
  uint8_t Get_Data_Kind() override;
  void Invalidate_Cache() override;
  void Set_Search(uint32_t key, uint32_t offset) override;
  // Render the current position (as source for Render_As_Source); true.
  bool Render(TRender_Interface* ri) override;
  bool Render_As_Source(TRender_Interface* ri) override;
  // False for the three commentary kinds, true otherwise.
  bool Paragraph_Key_Sync_Supported() override;

  // Deletes the data at the current key.
  virtual void Delete_Key();
  // Renders the popup a tag of the current key names; the engine's answer.
  virtual bool Render_Tag(TRender_Interface* ri, const Ttag& tag);
  // The engine's answer to the attachment; the list is kept at its priority and held.
  virtual bool Attach_List(Tattachment_list_api* list);
  // Raises "Detaching an unattached attachment list" for a list not attached here; true.
  virtual bool Detach_List(Tattachment_list_api* list);
  // Detaches the list kept at the priority, when one is; nothing is asked of the engine
  // otherwise. True.
  virtual bool Detach_By_Priority(uint32_t priority);
  virtual void Get_Next_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type);
  virtual void Get_Previous_Embedding(Titerator_position& position, uint32_t& offset, Ttag_type& type);
  // False at once for TAG_INVALID and TAG_BITMAP.
  virtual bool Has_Next_Embedding(Titerator_position position, uint32_t offset, Ttag_type type);
  virtual bool Has_Previous_Embedding(Titerator_position position, uint32_t offset, Ttag_type type);

  // The attached lists by priority (nullptr where none is).
  const std::vector<Tattachment_list_api*>& Attached_Lists() const { return attached_lists_; }
  Tsection_iterator_api* Engine_Iterator() const { return engine_iterator_; }

 protected:
  // The engine iterator; raises EIterator when there is none (an iterator made with work -1).
  Tsection_iterator_api& Engine() const;

 private:
  void Bind(Tsection_iterator_api* engine_iterator);
  void Release_Engine_Objects() noexcept;
  // A position equal to the current one is applied again (clearing a pending restart) before an
  // embedding is looked for from it.
  void Reapply_If_Current(Titerator_position position);

  Tsection_iterator_api* engine_iterator_ = nullptr;
  std::vector<Tattachment_list_api*> attached_lists_;
};

}  // namespace display
