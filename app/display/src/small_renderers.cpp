#include "app_display/small_renderers.h"

#include <cstring>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/string_list.h"
#include "foundation/data_kinds.h"
#include "foundation_ui/shared_handles.h"
#include "kvutil/intset.h"

namespace display {

namespace {

app_core::TReference_Work_Info* entry_of(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

}  // namespace

// ---- string list ----

TUEC TStringList_Renderer::add_eol() {
  list_->Add("");
  return {0, 0};
}

void TStringList_Renderer::begin_paragraph(const Tparagraph_style_api*) { list_->Add(""); }

TUEC TStringList_Renderer::add_text(char* text, uint32_t length) {
  if (!text) return {0, 0};
  if (list_->Count() == 0) list_->Add("");
  const size_t size = length == 0xFFFFFFFFu ? std::strlen(text) : size_t(length);
  const int32_t last = list_->Count() - 1;
  void* object = list_->Objects(last);
  const std::string line = list_->Strings(last) + std::string(text, size);
  list_->Delete(last);
  list_->Add(line, object);
  return {0, 0};
}

void TStringList_Renderer::add_tag(Ttag tag) {
  if (tag.type == TAG_WORDS) {
    if (list_->Count() == 0) return;
    const int32_t last = list_->Count() - 1;
    if (auto* object = static_cast<TTag_Object*>(list_->Objects(last)))
      object->End = int32_t(list_->Strings(last).size());
    return;
  }
  if (list_->Count() == 0) list_->Add("");
  const int32_t last = list_->Count() - 1;
  auto object = std::make_unique<TTag_Object>();
  object->Type = tag.type;
  object->Value = tag.value;
  object->Offset = tag.offset;
  object->Work = tag.reference_work_id;
  object->Start = int32_t(list_->Strings(last).size()) + 1;
  if (resolver_) resolver_(tag, object->Target_Work, object->Target_Kind, object->Target_Key);
  // A later tag on the same line takes the place of the one before.
  const std::string line = list_->Strings(last);
  list_->Delete(last);
  list_->Add(line, object.get());
  objects_.push_back(std::move(object));
}

// ---- conversion ----

int32_t TConversion_Renderer::Target_Topic(uint32_t source_topic) {
  app_core::TReference_Work_Info* source = entry_of(source_work_);
  app_core::TReference_Work_Info* target = entry_of(target_work_);
  if (!source || !target) return -1;
  const std::string name = source->Key_As_Text(foundation::DK_Encyclopedia, int32_t(source_topic));
  if (name.empty()) return -1;
  return target->Key_Of_Text(name, foundation::DK_Encyclopedia);
}

void TConversion_Renderer::add_tag(Ttag tag) {
  if (tag.type == TAG_TOPICS) tag.value = uint32_t(Target_Topic(tag.value));
  target_->add_tag(tag);
}

// ---- bitmaps ----

void TBMP_Render_Interface::Set_Pick_Largest(bool flag) {
  pick_largest_ = flag;
  picked_size_ = flag ? 0 : 2147483647u;
}

uint32_t TBMP_Render_Interface::Bitmap_Size(int32_t work, int32_t index) {
  app_core::TReference_Work_Info* entry = entry_of(work);
  return entry && index >= 0 ? entry->Data_Size(foundation::DK_Bitmap, uint32_t(index)) : 0;
}

std::string TBMP_Render_Interface::Value_Name(int32_t work, uint32_t value) {
  app_core::TReference_Work_Info* entry = entry_of(work);
  if (!entry) return std::string();
  const std::vector<std::string> names = entry->Topic_Names();
  return value < names.size() ? names[value] : std::string();
}

foundation::TXBitmap* TBMP_Render_Interface::Load_Picked(int32_t work, int32_t index) { return Work_Bitmap(work, index); }

void TBMP_Render_Interface::add_bitmap_index(int32_t index, uint32_t work) {
  work_ = int32_t(work);
  const uint32_t size = Bitmap_Size(work_, index);
  if ((pick_largest_ && size > picked_size_) || (!pick_largest_ && size < picked_size_)) {
    picked_index_ = index;
    picked_size_ = size;
  }
}

void TBMP_Render_Interface::add_hot_spot(const tagRECT* rectangle, const Tuint_array_api_base* given) {
  if (!rectangle || !view_) return;
  auto* values = const_cast<Tuint_array_api_base*>(given);
  std::vector<std::string> names;
  const uint32_t count = values ? values->get_count() : 0;
  const int32_t work = Reference_Work >= 0 ? Reference_Work : work_;
  for (uint32_t i = 0; i < count; ++i) names.push_back(Value_Name(work, values->get_element(i)));
  const int32_t first = count > 0 ? int32_t(values->get_element(0)) : -1;
  const bool caret = !names.empty() && !names[0].empty() && names[0][0] == '^';
  view_->Add_Hot_Spot(*rectangle, first, caret, names);
}

void TBMP_Render_Interface::set_scale(int32_t x, int32_t y) {
  if (view_) view_->Set_Scale(x, y);
}

void TBMP_Render_Interface::render_complete() {
  if (view_ && picked_index_ >= 0) {
    foundation::TXBitmap* picture = Load_Picked(work_, picked_index_);
    if (picture) picture->Attach();
    view_->Set_Picture(picture);
    if (picture) picture->Detach();
    view_->Refresh();
  }
  picked_index_ = -1;
  Set_Pick_Largest(pick_largest_);
}

}  // namespace display
