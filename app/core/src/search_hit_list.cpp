/*
 * Wraps an engine hit list, passing most calls straight on while translating between the program's
 * catalogue indexes and data kinds and the engine's work ids and sections. A list either owns its
 * engine object and destroys it at the end or only borrows it, and it can be shared through a
 * reference counter made at the first Attach. Beside it, TRSK_List keeps its own copies of records
 * that name a work, a kind and a key.
 */
#include "app_core/search_hit_list.h"

#include <cstring>
#include <memory>

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"
#include "foundation/emancipated_object.h"
#include "foundation/lists.h"
#include "foundation/utility_numbers.h"

namespace app_core {

namespace {

int32_t short_name_index(const std::string& name) { return name.empty() ? -1 : Find_Reference_Work_By_Short_Name(name); }

[[noreturn]] void out_of_bounds(int32_t index) {
  throw foundation::EList_Error("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// The engine's list is made in the argument of the delegated constructor, so the check for null
// can come only after the other members have been set.
TSearch_Hit_List::TSearch_Hit_List() : TSearch_Hit_List(Get_Engine().section_hits(), true) {
  if (!hits_) throw EApi("The engine could not make a hit list");
}

// The list made here borrows the hits: its destructor leaves them alone, so they must stay alive
// for as long as it is used.
TSearch_Hit_List* TSearch_Hit_List::Create_On_Hits(Tsection_hits_api* hits) { return new TSearch_Hit_List(hits, false); }

// The interlinear works are looked up once, so these indexes keep the state of the catalogue at
// construction. Englishmans_Attachment_List does not rely on them and asks by name again.
TSearch_Hit_List::TSearch_Hit_List(Tsection_hits_api* hits, bool owns)
    : hits_(hits),
      serial_(foundation::utility::Next_Serial_Number()),
      hebrew_interlinear_(short_name_index(Hebrew_Interlinear_Name())),
      greek_interlinear_(short_name_index(Greek_Interlinear_Name())),
      hebrew_strongs_(Find_Reference_Work_By_Short_Name("BHS (Strong's)")),
      owns_hits_(owns) {}

TSearch_Hit_List::~TSearch_Hit_List() {
  if (owns_hits_) Destroy_Engine_Object(hits_);
}

TSearch_Hit_List* TSearch_Hit_List::Attach() {
  // A list that was never attached has no counter, which is why Reference_Count answers 0 for it
  // and Detach throws.
  if (!counter_) counter_ = new foundation::TEmancipated_Object;
  counter_->Attach(" in TSearch_Hit_List.Attach");
  return this;
}

void TSearch_Hit_List::Detach() {
  if (!counter_) throw std::logic_error("Detach of a hit list that was never attached");
  counter_->Detach(this, " in TSearch_Hit_List.Detach");
}

int32_t TSearch_Hit_List::Reference_Count() const { return counter_ ? counter_->Reference_Count() : 0; }

Tsection_hit_base* TSearch_Hit_List::Get_Hit(uint32_t index) { return hits_->get_hit(index); }

int32_t TSearch_Hit_List::Hit_Key(uint32_t index) {
  if (index >= Count()) return -1;
  // Get_Hit hands over an object that the caller has to delete; the smart pointer does so on each
  // way out of this function.
  std::unique_ptr<Tsection_hit_base> hit(Get_Hit(index));
  if (!hit) return -1;
  const int32_t key = int32_t(hit->key());
  // Timeline keys are one higher in the engine than in the program: 5 becomes 4, and 0 becomes -1,
  // the same answer as for an index past the end or a missing hit.
  if (foundation::Section_Data_Kind(uint32_t(hit->section())) == foundation::DK_Timeline) return key >= 1 ? key - 1 : -1;
  return key;
}

int32_t TSearch_Hit_List::Reference_Work() {
  return Catalogue_Index_Of_Engine_Id(int32_t(hits_->get_reference_work()));
}

uint8_t TSearch_Hit_List::Data_Kind() { return foundation::Section_Data_Kind(hits_->get_section()); }

void TSearch_Hit_List::Set_Hit(uint32_t index, const Tsection_hit_base* hit) { hits_->set_hit(index, hit); }

void TSearch_Hit_List::Set_Reference_Work(int32_t work) { hits_->set_reference_work(uint32_t(Engine_Work_Id(work))); }

void TSearch_Hit_List::Set_Data_Kind(uint8_t kind) { hits_->set_section(uint32_t(foundation::Data_Kind_Section(kind))); }

std::string TSearch_Hit_List::Hit_Text(uint32_t index, uint32_t style) {
  const char* text = hits_->as_string(index, style);
  // A std::string must not be built from a null pointer, so a null answer from the engine becomes
  // an empty text.
  return text ? std::string(text) : std::string();
}

Tattachment_list_api* TSearch_Hit_List::Attachment_List(uint32_t value) {
  // For this data kind the engine wants the interlinear work to map through, which depends on the
  // list's work; other kinds need only the value and the hits.
  if (Data_Kind() == foundation::DK_Englishmans) return Englishmans_Attachment_List(Reference_Work(), value);
  return Get_Engine().search_attachment_list(value, hits_);
}

Tattachment_list_api* TSearch_Hit_List::Englishmans_Attachment_List(int32_t work, uint32_t value) {
  // The interlinear works are looked up by name at this moment.
  const bool hebrew = work >= 0 && work == Find_Reference_Work_By_Short_Name("BHS (Strong's)");
  const int32_t map = short_name_index(hebrew ? Hebrew_Interlinear_Name() : Greek_Interlinear_Name());
  return Get_Engine().englishmans_attachment_list(uint32_t(Engine_Work_Id(map)), value, hits_);
}

void TSearch_Hit_List::Clear() { hits_->clear(); }
uint32_t TSearch_Hit_List::Count() { return hits_->count(); }
bool TSearch_Hit_List::Has_Data() { return hits_->has_data(); }
bool TSearch_Hit_List::Is_Empty() { return hits_->is_empty(); }
void TSearch_Hit_List::Append(const Tsection_hit_base* hit) { hits_->append(hit); }

void TSearch_Hit_List::Combine(TSearch_Hit_List& other) { hits_->combine(other.hits_->hits()); }

void TRSK_List::Get_Record(int32_t index, TRSK_Record& record) const {
  if (index < 0 || index >= Count()) out_of_bounds(index);
  record = *records_[size_t(index)];
}

void TRSK_List::Put_Record(int32_t index, const TRSK_Record& record) {
  if (index < 0 || index >= Count()) out_of_bounds(index);
  // The list stores a copy of its own, so the caller may change or drop the record afterwards.
  auto copy = std::make_unique<TRSK_Record>();
  std::memset(copy.get(), 0, sizeof(TRSK_Record));
  *copy = record;
  records_[size_t(index)] = std::move(copy);
}

int32_t TRSK_List::Add_Record(const TRSK_Record& record) {
  // Put_Record refuses an index outside the list, so an empty slot is appended first and then
  // filled.
  records_.push_back(nullptr);
  Put_Record(Count() - 1, record);
  return Count() - 1;
}

int32_t TRSK_List::Add(int32_t work, uint8_t kind, uint32_t key) {
  TRSK_Record record;
  // A record added this way has the same key in Key and First.
  Make_RSK(work, kind, key, key, record);
  return Add_Record(record);
}

void Make_RSK(int32_t work, uint8_t kind, uint32_t key, uint32_t first, TRSK_Record& record) {
  // Clears whatever fields the record has besides the four set below, so that no leftover bytes
  // stay in them.
  std::memset(&record, 0, sizeof record);
  record.Work = work;
  record.Kind = kind;
  record.Key = key;
  record.First = first;
}

std::string Command_Number_Text(uint32_t number) {
  static const char* const names[] = {"CBCOMMAND_Data_Source_Change", "CBCOMMAND_Caret_Movement",
                                      "CBCOMMAND_Selection_Change",   "CBCOMMAND_Scroll",
                                      "CBCOMMAND_Ended_Selection",    "CBCOMMAND_Started_Selection",
                                      "CBCOMMAND_Activate",           "CBCOMMAND_Select",
                                      "CBCOMMAND_Properties"};
  // The nine highest 16-bit numbers have names, picked by their distance from 65527: 65530 gives
  // names[3], CBCOMMAND_Scroll. The bounds and the array must change together. Other numbers come
  // out as decimal digits.
  if (number >= 65527 && number <= 65535) return names[number - 65527];
  return std::to_string(number);
}

}  // namespace app_core
