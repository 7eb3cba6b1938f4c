#include "app_display/object_manager.h"

#include "app_display/display.h"
#include "app_display/display_object.h"
#include "foundation_ui/shared_handles.h"

namespace display {

TObject_Manager::~TObject_Manager() { Release_All(); }

TObject_Manager::TEntry* TObject_Manager::Entry(int32_t index) const {
  if (index <= LAST_BARE_TYPE) return nullptr;
  const size_t at = size_t(index - (LAST_BARE_TYPE + 1));
  if (at >= entries_.size() || entries_[at]->Type == OT_Unused) return nullptr;
  return entries_[at].get();
}

int32_t TObject_Manager::Free_Slot() {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->Type == OT_Unused) return int32_t(i);
  entries_.push_back(std::make_unique<TEntry>());
  return int32_t(entries_.size() - 1);
}

int32_t TObject_Manager::Add_Object(TObject_Type type, TObject_Data data) {
  if (type <= LAST_BARE_TYPE) return type;
  int32_t index = Find_Object(type, data);
  if (index < 0) {
    const int32_t slot = Free_Slot();
    TEntry& e = *entries_[slot];
    e.Type = type;
    e.Data = data;
    e.Reference_Count = 0;
    index = slot + LAST_BARE_TYPE + 1;
  }
  TEntry& e = *Entry(index);
  ++e.Reference_Count;
  switch (type) {
    case OT_Background:
      if (data) reinterpret_cast<foundation::TXBrush*>(data)->Attach();
      break;
    case OT_Bitmap:
      if (data) reinterpret_cast<foundation::TXBitmap*>(data)->Attach();
      break;
    case OT_Font:
      if (data) reinterpret_cast<foundation::TXFont*>(data)->Attach();
      break;
    case OT_Control:
      if (data) reinterpret_cast<TDisplay_Object*>(data)->Attach();
      break;
    default:
      break;
  }
  return index;
}

// The holders are pointers to their most-derived class: each type keeps one class.
void TObject_Manager::Let_Go(TEntry& e) {
  switch (e.Type) {
    case OT_Background:
      if (e.Data) reinterpret_cast<foundation::TXBrush*>(e.Data)->Detach();
      break;
    case OT_Bitmap:
      if (e.Data) reinterpret_cast<foundation::TXBitmap*>(e.Data)->Detach();
      break;
    case OT_Font:
      if (e.Data) reinterpret_cast<foundation::TXFont*>(e.Data)->Detach();
      break;
    case OT_Control:
      if (e.Data) reinterpret_cast<TDisplay_Object*>(e.Data)->Detach();
      break;
    case OT_Block:
      delete reinterpret_cast<TDisplay*>(e.Data);
      e.Data = 0;
      break;
    case OT_Comment_Start:
      delete reinterpret_cast<TComment*>(e.Data);
      e.Data = 0;
      break;
    case OT_Embedding:
      delete reinterpret_cast<TEmbedding_Object*>(e.Data);
      e.Data = 0;
      break;
    default:
      break;
  }
}

void TObject_Manager::Release_Object(int32_t index) {
  TEntry* e = Entry(index);
  if (!e) return;
  --e->Reference_Count;
  Let_Go(*e);
  if (e->Reference_Count < 1) *e = TEntry{};
}

void TObject_Manager::Drop_Reference(int32_t index) {
  TEntry* e = Entry(index);
  if (!e) return;
  if (--e->Reference_Count < 1) *e = TEntry{};
}

int32_t TObject_Manager::Find_Object(TObject_Type type, TObject_Data data) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->Type == type && entries_[i]->Type != OT_Unused && entries_[i]->Data == data)
      return int32_t(i) + LAST_BARE_TYPE + 1;
  return -1;
}

int TObject_Manager::Object_Type(int32_t index) const {
  if (index >= 0 && index <= LAST_BARE_TYPE) return index;
  const TEntry* e = Entry(index);
  return e ? e->Type : OT_Unused;
}

TObject_Data TObject_Manager::Object_Data(int32_t index) const {
  const TEntry* e = Entry(index);
  return e ? e->Data : 0;
}

int32_t TObject_Manager::Reference_Count(int32_t index) const {
  const TEntry* e = Entry(index);
  return e ? e->Reference_Count : 0;
}

namespace {
template <class T>
T* typed(const TObject_Manager& m, int32_t index, int type) {
  return m.Object_Type(index) == type ? reinterpret_cast<T*>(m.Object_Data(index)) : nullptr;
}
}  // namespace

foundation::TXBitmap* TObject_Manager::Bitmap_Of(int32_t index) const { return typed<foundation::TXBitmap>(*this, index, OT_Bitmap); }
foundation::TXBrush* TObject_Manager::Background_Of(int32_t index) const { return typed<foundation::TXBrush>(*this, index, OT_Background); }
TDisplay* TObject_Manager::Block_Of(int32_t index) const { return typed<TDisplay>(*this, index, OT_Block); }
TComment* TObject_Manager::Comment_Of(int32_t index) const { return typed<TComment>(*this, index, OT_Comment_Start); }
TDisplay_Object* TObject_Manager::Control_Of(int32_t index) const { return typed<TDisplay_Object>(*this, index, OT_Control); }
TEmbedding_Object* TObject_Manager::Embedding_Of(int32_t index) const { return typed<TEmbedding_Object>(*this, index, OT_Embedding); }
foundation::TXFont* TObject_Manager::Font_Of(int32_t index) const { return typed<foundation::TXFont>(*this, index, OT_Font); }

bool TObject_Manager::Tag_Of(int32_t index, TTag& tag) const {
  const TTag* record = typed<const TTag>(*this, index, OT_Tag);
  if (!record) return false;
  tag = *record;
  return true;
}

void TObject_Manager::Set_Object_Data(int32_t index, TObject_Data data) {
  if (TEntry* e = Entry(index)) e->Data = data;
}

void TObject_Manager::Set_Object_Type(int32_t index, TObject_Type type) {
  if (TEntry* e = Entry(index)) e->Type = type;
}

int32_t TObject_Manager::Find_Tag(const TTag& query, int32_t n) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TEntry& e = *entries_[i];
    if (e.Type != OT_Tag || !e.Data) continue;
    const TTag& t = *reinterpret_cast<const TTag*>(e.Data);
    if (t.type != query.type) continue;
    const bool by_value = t.type == TAG_KEYS || t.type == TAG_SEARCH_ITEM || t.type == TAG_TARGET;
    if (by_value ? t.value != query.value : t.offset != query.offset) continue;
    if (n-- == 0) return int32_t(i) + LAST_BARE_TYPE + 1;
  }
  return -1;
}

int32_t TObject_Manager::Find_Tag_At_Offset(const TTag& query) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TEntry& e = *entries_[i];
    if (e.Type != OT_Tag || !e.Data) continue;
    const TTag& t = *reinterpret_cast<const TTag*>(e.Data);
    if ((query.type == TAG_ANY || t.type == query.type) && t.offset == query.offset)
      return int32_t(i) + LAST_BARE_TYPE + 1;
  }
  return -1;
}

void TObject_Manager::Release_All() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    TEntry& e = *entries_[i];
    while (e.Type != OT_Unused && e.Reference_Count > 0) Release_Object(int32_t(i) + LAST_BARE_TYPE + 1);
    e = TEntry{};
  }
  entries_.clear();
}

}  // namespace display
